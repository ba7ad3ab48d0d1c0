// Run and paragraph property elements: "rPr", "pPr" and their parts.
#include "core/unicode_text.h"
#include "formats/docx/open_xml_property_elements.h"
#include "formats/docx/open_xml_property_reader.h"
#include "formats/docx/open_xml_theme_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmo::formats {

namespace {

using model::AlphaColor;
using model::opaqueColor;

struct HighlightColor {
    std::string_view name;
    AlphaColor color;
};

constexpr std::array<HighlightColor, 16> kHighlightColors{{
    {"black", opaqueColor(0, 0, 0)},         {"blue", opaqueColor(0, 0, 255)},
    {"cyan", opaqueColor(0, 255, 255)},      {"green", opaqueColor(0, 255, 0)},
    {"magenta", opaqueColor(255, 0, 255)},   {"red", opaqueColor(255, 0, 0)},
    {"yellow", opaqueColor(255, 255, 0)},    {"white", opaqueColor(255, 255, 255)},
    {"darkBlue", opaqueColor(0, 0, 128)},    {"darkCyan", opaqueColor(0, 128, 128)},
    {"darkGreen", opaqueColor(0, 128, 0)},   {"darkMagenta", opaqueColor(128, 0, 128)},
    {"darkRed", opaqueColor(128, 0, 0)},     {"darkYellow", opaqueColor(128, 128, 0)},
    {"darkGray", opaqueColor(128, 128, 128)}, {"lightGray", opaqueColor(192, 192, 192)},
}};

int32_t clampLength(int32_t value, int32_t minimum = -kMaxOpenXmlLength) noexcept
{
    return std::clamp(value, minimum, kMaxOpenXmlLength);
}

} // namespace

AlphaColor shadingResult(model::ShadingPattern pattern, AlphaColor fill, AlphaColor color) noexcept
{
    const int32_t share = shadingPatternShare(pattern);
    const bool fillIsWhiteOrNone = !model::isValidColor(fill) || (fill & 0xFFFFFF) == 0xFFFFFF;
    if (pattern != model::ShadingPattern::Clear && pattern != model::ShadingPattern::Nil && share > 0 && fillIsWhiteOrNone &&
        !model::isValidColor(color)) {
        const auto grey = static_cast<uint8_t>((1000 - share) * 255 / 1000);
        return opaqueColor(grey, grey, grey);
    }
    return pattern == model::ShadingPattern::Solid ? color : fill;
}

void OpenXmlPropertyReader::readShading(const XmlReader& reader, AlphaColor& background, model::ShadingPattern* pattern) const
{
    model::ShadingPattern value = model::ShadingPattern::Clear;
    if (const std::optional<std::string_view> word = OpenXmlAttributes::text(reader, "val")) {
        if (const std::optional<model::ShadingPattern> known = shadingPatternOf(trimBlanks(*word)))
            value = *known;
        else
            attributes_.invalidValue();
    }
    const AlphaColor fill = attributes_.color(reader, "fill").value_or(model::kEmptyColor);
    const AlphaColor color = attributes_.color(reader, "color").value_or(model::kEmptyColor);
    background = shadingResult(value, fill, color);
    if (pattern)
        *pattern = value;
}

void OpenXmlPropertyReader::readRunProperties(XmlReader& reader, model::CharacterFormattingBase& formatting, int32_t* characterStyleIndex) const
{
    const auto readCustom = [&](RunElementKind kind) {
        const std::string_view name = reader.localName();
        switch (kind) {
        case RunElementKind::Style:
            if (characterStyleIndex) {
                const std::string_view id = OpenXmlAttributes::text(reader, "val").value_or("");
                *characterStyleIndex = OpenXmlStyleIds::find(styleIds_.character, id, *characterStyleIndex);
            }
            break;
        case RunElementKind::Fonts: {
            // The model keeps one font: the ASCII slot's, else the high-ANSI slot's. In a slot a
            // theme font wins over the name beside it, which is only what older readers show.
            const auto readSlot = [&](std::string_view themeAttribute, std::string_view nameAttribute) {
                if (const std::optional<std::string_view> word = OpenXmlAttributes::text(reader, themeAttribute)) {
                    if (const std::u16string* themeFont = themeFonts_.find(trimBlanks(*word))) {
                        formatting.setFontName(*themeFont);
                        return true;
                    }
                }
                const std::optional<std::string_view> font = OpenXmlAttributes::text(reader, nameAttribute);
                if (!font || font->empty())
                    return false;
                formatting.setFontName(core::utf8ToUtf16(*font));
                return true;
            };
            if (!readSlot("asciiTheme", "ascii"))
                readSlot("hAnsiTheme", "hAnsi");
            break;
        }
        case RunElementKind::Strike:
            if (const std::optional<bool> value = attributes_.toggle(reader)) {
                const model::StrikeoutType on = name == "strike" ? model::StrikeoutType::Single : model::StrikeoutType::Double;
                formatting.setFontStrikeoutType(*value ? on : model::StrikeoutType::None);
            }
            break;
        case RunElementKind::Underline: {
            const std::optional<std::string_view> word = OpenXmlAttributes::text(reader, "val");
            if (!word) {
                formatting.setFontUnderlineType(model::UnderlineType::None);
            } else if (trimBlanks(*word) == "words") {
                formatting.setFontUnderlineType(model::UnderlineType::Single);
                formatting.setUnderlineWordsOnly(true);
            } else {
                formatting.setFontUnderlineType(valueOf(kUnderlineWords, trimBlanks(*word)).value_or(model::UnderlineType::Single));
            }
            if (const std::optional<AlphaColor> color = attributes_.color(reader, "color"))
                formatting.setUnderlineColor(*color);
            break;
        }
        case RunElementKind::Highlight: {
            const std::string_view word = trimBlanks(OpenXmlAttributes::text(reader, "val").value_or(""));
            const auto found = std::find_if(kHighlightColors.begin(), kHighlightColors.end(),
                                            [&](const HighlightColor& entry) { return entry.name == word; });
            if (found != kHighlightColors.end())
                formatting.setBackColor(found->color);
            break;
        }
        case RunElementKind::Shading: {
            const std::string_view pattern = trimBlanks(OpenXmlAttributes::text(reader, "val").value_or("clear"));
            if ((pattern == "clear" || pattern == "nil") && !formatting.uses(model::UsedCharacterFormattingOption::UseBackColor)) {
                if (const std::optional<AlphaColor> fill = attributes_.color(reader, "fill"); fill && model::isValidColor(*fill))
                    formatting.setBackColor(*fill);
            }
            break;
        }
        }
        reader.skipSubtree();
    };
    forEachChildElement(reader, [&] {
        if (!isWordElement(reader) || !readPropertyElement(kRunPropertyElements, reader, attributes_, formatting, readCustom))
            reader.skipSubtree();
    });
}

model::BorderInfo OpenXmlPropertyReader::readBorder(const XmlReader& reader) const
{
    model::BorderInfo border;
    if (const std::optional<std::string_view> word = OpenXmlAttributes::text(reader, "val")) {
        const std::optional<model::BorderLineStyle> style = borderLineStyleOf(trimBlanks(*word));
        if (style)
            border.style = *style == model::BorderLineStyle::Nil ? model::BorderLineStyle::None : *style;
        else
            attributes_.invalidValue();
    }
    border.color = attributes_.color(reader, "color").value_or(model::kEmptyColor);
    border.frame = attributes_.onOff(reader, "frame", false);
    border.shadow = attributes_.onOff(reader, "shadow", false);
    border.offset = clampLength(attributes_.integer(reader, "space", 0) * 20, 0);
    border.width = clampLength(attributes_.integer(reader, "sz", 0) * 20 / 8, 0);
    return border;
}

void OpenXmlPropertyReader::readParagraphBorders(XmlReader& reader, model::ParagraphFormattingBase& formatting) const
{
    using Option = model::UsedParagraphFormattingOption;
    forEachChildElement(reader, [&] {
        const std::string_view name = reader.localName();
        const model::BorderInfo border = readBorder(reader);
        if (name == "top")
            formatting.set(Option::UseTopBorder, [&](model::ParagraphFormattingInfo& info) { info.setTopBorder(border); });
        else if (name == "bottom")
            formatting.set(Option::UseBottomBorder, [&](model::ParagraphFormattingInfo& info) { info.setBottomBorder(border); });
        else if (name == "left" || name == "start")
            formatting.set(Option::UseLeftBorder, [&](model::ParagraphFormattingInfo& info) { info.setLeftBorder(border); });
        else if (name == "right" || name == "end")
            formatting.set(Option::UseRightBorder, [&](model::ParagraphFormattingInfo& info) { info.setRightBorder(border); });
        reader.skipSubtree();
    });
}

void OpenXmlPropertyReader::readTabs(XmlReader& reader, model::TabFormattingInfo& tabs) const
{
    // Word processors keep at most 64 tab stops a paragraph; more only cost time.
    constexpr int32_t kMaxTabs = 64;
    forEachChildElement(reader, [&] {
        if (reader.localName() == "tab" && tabs.count() < kMaxTabs) {
            const std::optional<int32_t> position = attributes_.integer(reader, "pos");
            if (position) {
                model::TabInfo tab;
                tab.position = clampLength(*position);
                const std::string_view alignment = trimBlanks(OpenXmlAttributes::text(reader, "val").value_or("left"));
                tab.deleted = alignment == "clear";
                tab.alignment = valueOf(kTabAlignmentWords, alignment == "start" ? "left" : alignment == "end" ? "right" : alignment)
                                    .value_or(model::TabAlignmentType::Left);
                tab.leader = valueOf(kTabLeaderWords, trimBlanks(OpenXmlAttributes::text(reader, "leader").value_or("none")))
                                 .value_or(model::TabLeaderType::None);
                tabs.add(tab);
            }
        }
        reader.skipSubtree();
    });
}

void OpenXmlPropertyReader::readParagraphProperties(XmlReader& reader, OpenXmlParagraphProperties& properties) const
{
    using Option = model::UsedParagraphFormattingOption;
    using Info = model::ParagraphFormattingInfo;
    model::ParagraphFormattingBase& formatting = properties.formatting;
    const auto readCustom = [&](ParagraphElementKind kind) {
        switch (kind) {
        case ParagraphElementKind::Style: {
            const std::string_view id = OpenXmlAttributes::text(reader, "val").value_or("");
            properties.styleIndex = OpenXmlStyleIds::find(styleIds_.paragraph, id, properties.styleIndex);
            break;
        }
        case ParagraphElementKind::Frame: properties.frame = readFrameProperties(reader); break;
        case ParagraphElementKind::Numbering: properties.numbering = readNumberingReference(reader); return;
        case ParagraphElementKind::Borders: readParagraphBorders(reader, formatting); return;
        case ParagraphElementKind::Shading: {
            AlphaColor background = model::kEmptyColor;
            readShading(reader, background, nullptr);
            if (background != model::kEmptyColor)
                formatting.set(Option::UseBackColor, [&](Info& info) { info.setBackColor(background); });
            break;
        }
        case ParagraphElementKind::Tabs: readTabs(reader, properties.tabs); return;
        case ParagraphElementKind::Spacing:
            if (const std::optional<int32_t> before = attributes_.integer(reader, "before"))
                formatting.set(Option::UseSpacingBefore, [&](Info& info) { info.setSpacingBefore(clampLength(*before, 0)); });
            if (const std::optional<int32_t> after = attributes_.integer(reader, "after"))
                formatting.set(Option::UseSpacingAfter, [&](Info& info) { info.setSpacingAfter(clampLength(*after, 0)); });
            if (OpenXmlAttributes::text(reader, "beforeAutospacing")) {
                const bool value = attributes_.onOff(reader, "beforeAutospacing", false);
                formatting.set(Option::UseBeforeAutoSpacing, [&](Info& info) { info.setBeforeAutoSpacing(value); });
            }
            if (OpenXmlAttributes::text(reader, "afterAutospacing")) {
                const bool value = attributes_.onOff(reader, "afterAutospacing", false);
                formatting.set(Option::UseAfterAutoSpacing, [&](Info& info) { info.setAfterAutoSpacing(value); });
            }
            if (const std::optional<int32_t> line = attributes_.integer(reader, "line")) {
                const std::string_view rule = trimBlanks(OpenXmlAttributes::text(reader, "lineRule").value_or("auto"));
                formatting.set(Option::UseLineSpacing, [&](Info& info) {
                    if (rule == "atLeast" || rule == "exact") {
                        info.setLineSpacingType(rule == "exact" ? model::ParagraphLineSpacing::Exactly : model::ParagraphLineSpacing::AtLeast);
                        info.setLineSpacing(static_cast<float>(clampLength(std::abs(*line), 0)));
                    } else if (*line == 240 || *line <= 0) {
                        info.setLineSpacingType(model::ParagraphLineSpacing::Single);
                        info.setLineSpacing(0.0f);
                    } else if (*line == 360) {
                        info.setLineSpacingType(model::ParagraphLineSpacing::Sesquialteral);
                        info.setLineSpacing(0.0f);
                    } else if (*line == 480) {
                        info.setLineSpacingType(model::ParagraphLineSpacing::Double);
                        info.setLineSpacing(0.0f);
                    } else {
                        info.setLineSpacingType(model::ParagraphLineSpacing::Multiple);
                        info.setLineSpacing(static_cast<float>(std::min(*line, 240 * 132)) / 240.0f);
                    }
                });
            }
            break;
        case ParagraphElementKind::Indents: {
            std::optional<int32_t> left = attributes_.integer(reader, "left");
            if (!left)
                left = attributes_.integer(reader, "start");
            std::optional<int32_t> right = attributes_.integer(reader, "right");
            if (!right)
                right = attributes_.integer(reader, "end");
            if (left)
                formatting.set(Option::UseLeftIndent, [&](Info& info) { info.setLeftIndent(clampLength(*left)); });
            if (right)
                formatting.set(Option::UseRightIndent, [&](Info& info) { info.setRightIndent(clampLength(*right)); });
            const std::optional<int32_t> hanging = attributes_.integer(reader, "hanging");
            const std::optional<int32_t> firstLine = attributes_.integer(reader, "firstLine");
            if (hanging || firstLine) {
                const int32_t value = hanging ? *hanging : *firstLine;
                formatting.set(Option::UseFirstLineIndent, [&](Info& info) {
                    const bool isHanging = hanging ? value != 0 : value < 0;
                    info.setFirstLineIndentType(value == 0 ? model::ParagraphFirstLineIndent::None
                                                           : isHanging ? model::ParagraphFirstLineIndent::Hanging
                                                                       : model::ParagraphFirstLineIndent::Indented);
                    info.setFirstLineIndent(clampLength(std::abs(value == std::numeric_limits<int32_t>::min() ? 0 : value), 0));
                });
            }
            break;
        }
        case ParagraphElementKind::OutlineLevel: {
            const int32_t level = attributes_.integer(reader, "val", 9);
            formatting.set(Option::UseOutlineLevel, [&](Info& info) { info.setOutlineLevel(level >= 0 && level <= 8 ? level + 1 : 0); });
            break;
        }
        case ParagraphElementKind::MarkFormatting: readRunProperties(reader, properties.markFormatting, &properties.markStyleIndex); return;
        case ParagraphElementKind::Section:
            properties.section = OpenXmlSectionProperties::defaults(cache_);
            readSectionProperties(reader, *properties.section);
            return;
        }
        reader.skipSubtree();
    };
    forEachChildElement(reader, [&] {
        if (!isWordElement(reader) || !readPropertyElement(kParagraphPropertyElements, reader, attributes_, formatting, readCustom))
            reader.skipSubtree();
    });
}

} // namespace velmo::formats
