/*
 * Reads the numbering part and turns it into the document's abstract lists and list instances.
 * NumberingPartReader walks the XML once and collects each "abstractNum" and "num" into plain
 * records, storing level formatting in the document cache as it goes. createLists then builds the
 * model lists from those records once the whole part is known. It settles duplicate ids, levels
 * taken through numbering-style links and lists without an nsid, and returns a map from "numId" to
 * list instance index. OpenXmlNumberingReader::read fills that map and fixes up the styles read
 * earlier, so it must run before applyParagraphNumbering, which looks each paragraph's "numId" up
 * in it.
 */
#include "formats/docx/open_xml_numbering_reader.h"

#include "core/unicode_text.h"
#include "formats/docx/open_xml_numbering_values.h"
#include "formats/docx/open_xml_reading.h"
#include "formats/docx/open_xml_styles_reader.h"
#include "formats/story_builder.h"
#include "model/document_model.h"
#include "model/numbering/document_numbering.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace velmo::formats {

namespace {

using model::kListLevelCount;

/// Abstract lists and list instances read at most, each: documents hold a few hundred.
constexpr size_t kMaxNumberingLists = 32'767;
/// Level texts are short ("%1.%2."); longer ones are cut so that every number text stays small.
constexpr size_t kMaxLevelTextLength = 256;

using LevelArray = std::array<std::optional<model::ListLevel>, kListLevelCount>;

/// What one "abstractNum" gives.
struct AbstractNumberingListRead {
    // Taken from the "abstractNumId" attribute; a record without one is dropped, so every stored
    // record has it set.
    int32_t abstractNumberingId = 0;
    // The raw hexadecimal value; absoluteId turns it into the list id, and a list without one gets
    // an id above all others in createLists.
    std::optional<uint32_t> nsid;
    std::optional<uint32_t> templateCode;
    // Style names as written; createLists resolves them to numbering style indices, -1 when no
    // style has that name.
    std::string styleLink;
    std::string numberingStyleLink;
    // Indexed by "ilvl"; a slot left empty keeps the model list's own level there.
    LevelArray levels;
};

/// What one "num" gives.
struct NumberingListRead {
    int32_t numberingId = 0;
    // Unset or naming an unknown abstract list means no instance is made for this "num".
    std::optional<int32_t> abstractNumberingId;
    // Values read are never negative: a negative or missing "val" becomes 0.
    std::array<std::optional<int32_t>, kListLevelCount> startOverrides;
    // A whole level redefined through "lvlOverride"/"lvl".
    LevelArray levelOverrides;
};

struct NumberingPartRead {
    std::vector<AbstractNumberingListRead> abstractLists;
    std::vector<NumberingListRead> lists;
};

/// Reads the elements of the numbering part into plain records; the lists are made from them
/// once the whole part is known.
class NumberingPartReader {
public:
    // `emptyParagraph` is kept and copied fresh for every level "pPr", so levels never share a
    // record.
    NumberingPartReader(const OpenXmlAttributes& attributes, const OpenXmlPropertyReader& properties, const OpenXmlStyleIds& styleIds,
                        model::DocumentCache& cache, OpenXmlParagraphProperties emptyParagraph) noexcept
        : attributes_(attributes), properties_(properties), styleIds_(styleIds), cache_(cache), emptyParagraph_(std::move(emptyParagraph))
    {
    }

    // Records are kept in document order with duplicates, and createLists resolves those; elements
    // outside the Word namespace are skipped whole.
    [[nodiscard]] NumberingPartRead read(XmlReader& reader) const
    {
        NumberingPartRead part;
        forEachChildElement(reader, [&] {
            const std::string_view name = reader.localName();
            if (!isWordElement(reader)) {
                reader.skipSubtree();
            } else if (name == "abstractNum" && part.abstractLists.size() < kMaxNumberingLists) {
                if (std::optional<AbstractNumberingListRead> list = readAbstractList(reader))
                    part.abstractLists.push_back(std::move(*list));
            } else if (name == "num" && part.lists.size() < kMaxNumberingLists) {
                if (std::optional<NumberingListRead> list = readList(reader))
                    part.lists.push_back(std::move(*list));
            } else {
                reader.skipSubtree();
            }
        });
        return part;
    }

private:
    // A missing "ilvl" reads as 0; an index the model rejects gives no level at all.
    [[nodiscard]] std::optional<int32_t> levelIndexOf(const XmlReader& reader) const
    {
        const int32_t index = attributes_.integer(reader, "ilvl", 0);
        return model::isListLevelIndexValid(index) ? std::optional<int32_t>(index) : std::nullopt;
    }

    [[nodiscard]] std::string valueText(const XmlReader& reader) const
    {
        return std::string(trimBlanks(OpenXmlAttributes::text(reader, "val").value_or("")));
    }

    [[nodiscard]] std::optional<AbstractNumberingListRead> readAbstractList(XmlReader& reader) const
    {
        // The id is taken first, but a list without one is still walked to its end so the reader
        // stays in step, and only then dropped.
        const std::optional<int32_t> id = attributes_.integer(reader, "abstractNumId");
        AbstractNumberingListRead list;
        forEachChildElement(reader, [&] {
            const std::string_view name = reader.localName();
            if (!isWordElement(reader)) {
                reader.skipSubtree();
                return;
            }
            if (name == "lvl") {
                const std::optional<int32_t> index = levelIndexOf(reader);
                // The level is read even when its index is invalid, so that its subtree is
                // consumed; the result is then thrown away.
                model::ListLevel level = readLevel(reader, index.value_or(0));
                // The first definition of a level counts.
                if (index && !list.levels[static_cast<size_t>(*index)])
                    list.levels[static_cast<size_t>(*index)] = std::move(level);
                return;
            }
            if (name == "nsid")
                list.nsid = attributes_.hexInteger(reader, "val");
            else if (name == "tmpl")
                list.templateCode = attributes_.hexInteger(reader, "val");
            else if (name == "styleLink")
                list.styleLink = valueText(reader);
            else if (name == "numStyleLink")
                list.numberingStyleLink = valueText(reader);
            // Value elements are left here; "lvl" returned earlier because readLevel already
            // consumed its children.
            reader.skipSubtree();
        });
        if (!id)
            return std::nullopt;
        list.abstractNumberingId = *id;
        return list;
    }

    [[nodiscard]] std::optional<NumberingListRead> readList(XmlReader& reader) const
    {
        const std::optional<int32_t> id = attributes_.integer(reader, "numId");
        NumberingListRead list;
        forEachChildElement(reader, [&] {
            const std::string_view name = reader.localName();
            if (name == "abstractNumId" && isWordElement(reader)) {
                list.abstractNumberingId = attributes_.integer(reader, "val");
            } else if (name == "lvlOverride" && isWordElement(reader)) {
                // For overrides the last definition of a level counts, unlike abstract lists where
                // the first one does.
                const std::optional<int32_t> index = levelIndexOf(reader);
                forEachChildElement(reader, [&] {
                    // With an invalid "ilvl" everything inside the override is skipped.
                    if (!index || !isWordElement(reader)) {
                        reader.skipSubtree();
                    } else if (reader.localName() == "startOverride") {
                        // A missing or negative "val" becomes 0.
                        list.startOverrides[static_cast<size_t>(*index)] = std::max(attributes_.integer(reader, "val", 0), 0);
                        reader.skipSubtree();
                    } else if (reader.localName() == "lvl") {
                        list.levelOverrides[static_cast<size_t>(*index)] = readLevel(reader, *index);
                    } else {
                        reader.skipSubtree();
                    }
                });
                return;
            }
            reader.skipSubtree();
        });
        // numId 0 stands for "no list" in paragraphs and cannot name one.
        if (!id || *id <= 0)
            return std::nullopt;
        list.numberingId = *id;
        return list;
    }

    /// A "lvl" element; `index` is the level it defines.
    [[nodiscard]] model::ListLevel readLevel(XmlReader& reader, int32_t index) const
    {
        model::ListLevel level;
        model::ListLevelInfo& info = level.listLevelProperties;
        // What a level leaves out is zero or empty, not the model's defaults for new lists.
        info.start = 0;
        info.displayFormatString.clear();
        // The hexadecimal code is kept as its bit pattern: "FFFFFFFF" becomes -1.
        if (const std::optional<uint32_t> code = attributes_.hexInteger(reader, "tplc"))
            info.templateCode = static_cast<int32_t>(*code);
        forEachChildElement(reader, [&] {
            const std::string_view name = reader.localName();
            if (!isWordElement(reader)) {
                reader.skipSubtree();
                return;
            }
            if (name == "pPr") {
                // Paragraph formatting and tabs are added to the document cache, and the level
                // keeps only their indices.
                OpenXmlParagraphProperties paragraph = emptyParagraph_;
                properties_.readParagraphProperties(reader, paragraph);
                level.paragraphPropertiesIndex = cache_.paragraphFormattingCache().add(paragraph.formatting);
                level.tabsIndex = cache_.tabFormattingInfoCache().add(paragraph.tabs);
                return;
            }
            if (name == "rPr") {
                // Run properties start from the cache's empty entry, so only what "rPr" sets
                // differs from it.
                model::CharacterFormattingBase character = cache_.characterFormattingCache()[model::DocumentCache::kEmptyPropertiesIndex];
                properties_.readRunProperties(reader, character, nullptr);
                level.characterPropertiesIndex = cache_.characterFormattingCache().add(character);
                return;
            }
            // Any other element goes to readLevelValue, which ignores names it does not know.
            readLevelValue(reader, index, level);
            reader.skipSubtree();
        });
        return level;
    }

    /// One of the value elements of a "lvl".
    void readLevelValue(const XmlReader& reader, int32_t index, model::ListLevel& level) const
    {
        model::ListLevelInfo& info = level.listLevelProperties;
        const std::string_view name = reader.localName();
        if (name == "start") {
            // Negative or missing starts become 0.
            info.start = std::max(attributes_.integer(reader, "val", 0), 0);
        } else if (name == "numFmt") {
            // A format word that is not known reads as decimal.
            info.format = numberingFormatOf(valueText(reader)).value_or(model::NumberingFormat::Decimal);
        } else if (name == "lvlRestart") {
            // 0: never restarts; n: restarts after level n (counted from 1) advanced, which must
            // be a level above this one.
            const std::optional<int32_t> value = attributes_.integer(reader, "val");
            if (value && *value == 0) {
                info.suppressRestart = true;
            } else if (value && *value > 0) {
                // The value is capped at the level count. For index 2 and "val" 1, after is 1 and
                // relativeRestartLevel becomes 1; for index 0 and "val" 1 the restart is ignored,
                // since no level lies above the first.
                const int32_t after = std::min(*value, kListLevelCount);
                if (after <= index)
                    info.relativeRestartLevel = index - after;
            }
        } else if (name == "pStyle") {
            // An unknown style name leaves the level without a paragraph style (-1).
            level.paragraphStyleIndex = OpenXmlStyleIds::find(styleIds_.paragraph, valueText(reader), -1);
        } else if (name == "isLgl") {
            // With no usable value the flag keeps what it had.
            if (const std::optional<bool> value = attributes_.toggle(reader))
                info.convertPreviousLevelNumberingToDecimal = *value;
        } else if (name == "suff") {
            // An unknown suffix word gives a tab.
            info.separator = valueOf(kListSeparatorWords, valueText(reader)).value_or(u'\t');
        } else if (name == "lvlText") {
            // The cut counts UTF-16 code units, taken before the text becomes a display format.
            std::u16string text = core::utf8ToUtf16(OpenXmlAttributes::text(reader, "val").value_or(""));
            if (text.size() > kMaxLevelTextLength)
                text.resize(kMaxLevelTextLength);
            info.displayFormatString = displayFormatFromLevelText(text);
        } else if (name == "legacy") {
            info.legacy = attributes_.onOff(reader, "legacy", false);
            // The space is kept non-negative; the indent may be negative but stays within
            // kMaxOpenXmlLength either way.
            info.legacySpace = std::clamp(attributes_.integer(reader, "legacySpace", 0), 0, kMaxOpenXmlLength);
            info.legacyIndent = std::clamp(attributes_.integer(reader, "legacyIndent", 0), -kMaxOpenXmlLength, kMaxOpenXmlLength);
        } else if (name == "lvlJc") {
            // An unknown alignment word gives left.
            info.alignment = valueOf(kListNumberAlignmentWords, valueText(reader)).value_or(model::ListNumberAlignment::Left);
        }
    }

    // Held by reference: the reader must not outlive these objects, and cache_ grows while levels
    // are read.
    const OpenXmlAttributes& attributes_;
    const OpenXmlPropertyReader& properties_;
    const OpenXmlStyleIds& styleIds_;
    model::DocumentCache& cache_;
    OpenXmlParagraphProperties emptyParagraph_;
};

/// The list id a "nsid" stands for: its value as a signed 32-bit number, without the sign.
int32_t absoluteId(uint32_t nsid) noexcept
{
    // Widened to 64 bits so that INT32_MIN can be negated. For example, nsid FFFFFFFE is -2 and
    // gives 2, while 80000000 is INT32_MIN, whose absolute value 2147483648 is capped to
    // INT32_MAX.
    const auto value = static_cast<int64_t>(static_cast<int32_t>(nsid));
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(value), INT32_MAX));
}

/// Lists linked to a numbering style ("numStyleLink") take their levels from the list that style
/// names; a chain of such links is followed a few steps, a loop gives up.
void takeLevelsOfLinkedStyles(std::vector<std::unique_ptr<model::AbstractNumberingList>>& lists,
                              const std::unordered_map<int32_t, int32_t>& styleNumberingIds,
                              const std::unordered_map<int32_t, size_t>& abstractOfNumberingId)
{
    // Lists are handled in order, so a source earlier in the vector may already carry levels it
    // took from its own link.
    for (size_t index = 0; index < lists.size(); ++index) {
        size_t source = index;
        // At most kListLevelCount links are followed; a loop that does not return to `index` just
        // stops there.
        for (int32_t step = 0; step < kListLevelCount; ++step) {
            const int32_t style = lists[source]->numberingStyleReferenceIndex();
            const auto numberingId = styleNumberingIds.find(style);
            // The chain ends at a list without a numbering style link, or at a style that names no
            // "numId".
            if (style < 0 || numberingId == styleNumberingIds.end())
                break;
            const auto next = abstractOfNumberingId.find(numberingId->second);
            // The chain also ends when the "numId" has no abstract list, or when it leads back to
            // the list being filled.
            if (next == abstractOfNumberingId.end() || next->second == index)
                break;
            source = next->second;
        }
        // No link resolved, so the list keeps its own levels.
        if (source == index)
            continue;
        for (int32_t level = 0; level < kListLevelCount; ++level)
            lists[index]->setLevel(level, lists[source]->level(level));
    }
}

/// Makes the lists of the part in the document and returns the list index of each "numId".
std::unordered_map<int32_t, int32_t> createLists(model::DocumentNumbering& numbering, const NumberingPartRead& part,
                                                 const OpenXmlStyleIds& styleIds,
                                                 const std::unordered_map<int32_t, int32_t>& styleNumberingIds)
{
    std::vector<std::unique_ptr<model::AbstractNumberingList>> abstractLists;
    std::vector<bool> hasId;
    std::unordered_map<int32_t, size_t> abstractIndices; // "abstractNumId" to index, the first one counting
    for (const AbstractNumberingListRead& read : part.abstractLists) {
        // A repeated "abstractNumId" is skipped whole, so hasId stays in step with abstractLists.
        if (!abstractIndices.emplace(read.abstractNumberingId, abstractLists.size()).second)
            continue;
        auto& list = abstractLists.emplace_back(std::make_unique<model::AbstractNumberingList>());
        for (int32_t level = 0; level < kListLevelCount; ++level) {
            if (read.levels[static_cast<size_t>(level)])
                list->setLevel(level, *read.levels[static_cast<size_t>(level)]);
        }
        if (read.nsid)
            list->setId(absoluteId(*read.nsid));
        if (read.templateCode)
            list->setTemplateCode(static_cast<int32_t>(*read.templateCode));
        // Both links resolve against numbering style ids; an unknown name gives -1.
        list->setStyleLinkIndex(OpenXmlStyleIds::find(styleIds.numbering, read.styleLink, -1));
        list->setNumberingStyleReferenceIndex(OpenXmlStyleIds::find(styleIds.numbering, read.numberingStyleLink, -1));
        hasId.push_back(read.nsid.has_value());
    }

    std::unordered_map<int32_t, size_t> abstractOfNumberingId;
    for (const NumberingListRead& read : part.lists) {
        // A "num" without "abstractNumId", or naming one that was not kept, gets no entry and so
        // no instance below; for a repeated "numId" the first entry counts.
        const auto found = read.abstractNumberingId ? abstractIndices.find(*read.abstractNumberingId) : abstractIndices.end();
        if (found != abstractIndices.end())
            abstractOfNumberingId.emplace(read.numberingId, found->second);
    }
    takeLevelsOfLinkedStyles(abstractLists, styleNumberingIds, abstractOfNumberingId);

    std::vector<std::unique_ptr<model::NumberingList>> lists;
    std::unordered_map<int32_t, int32_t> listIndices;
    for (const NumberingListRead& read : part.lists) {
        const auto abstract = abstractOfNumberingId.find(read.numberingId);
        // A repeated "numId" makes only one instance.
        if (abstract == abstractOfNumberingId.end() || listIndices.contains(read.numberingId))
            continue;
        // The instance refers to its abstract list by that list's position in abstractLists.
        auto& list = lists.emplace_back(std::make_unique<model::NumberingList>(static_cast<int32_t>(abstract->second)));
        // Writers number lists by position, so ids by position read back the same.
        list->setId(static_cast<int32_t>(lists.size()));
        for (int32_t level = 0; level < kListLevelCount; ++level) {
            model::NumberingListReferenceLevel& reference = list->level(level);
            // Only levels with a "startOverride" get overrideStart; the others keep the abstract
            // list's start.
            if (const std::optional<int32_t> start = read.startOverrides[static_cast<size_t>(level)]) {
                reference.overrideStart = true;
                reference.newStart = *start;
            }
            // A redefined level keeps counting with the other instances of the abstract list.
            reference.overrideLevel = read.levelOverrides[static_cast<size_t>(level)];
        }
        // The instance's position in `lists`: the third instance kept gets index 2 and, above, id
        // 3.
        listIndices.emplace(read.numberingId, static_cast<int32_t>(lists.size() - 1));
    }

    // Lists without an id of their own get ids above all others.
    int32_t nextId = 0;
    // For example, nsid ids 5 and 12 plus two lists without one give those two lists ids 13 and
    // 14; at INT32_MAX the counter stops rising.
    for (size_t index = 0; index < abstractLists.size(); ++index) {
        if (hasId[index])
            nextId = std::max(nextId, abstractLists[index]->id());
    }
    for (size_t index = 0; index < abstractLists.size(); ++index) {
        if (!hasId[index])
            abstractLists[index]->setId(nextId < INT32_MAX ? ++nextId : INT32_MAX);
    }
    // Lists are handed to `numbering` only after every id is final, in the order they were built.
    for (std::unique_ptr<model::AbstractNumberingList>& list : abstractLists)
        numbering.appendAbstractNumberingListCore(std::move(list));
    for (std::unique_ptr<model::NumberingList>& list : lists)
        numbering.appendNumberingListCore(std::move(list));
    return listIndices;
}

} // namespace

// "numPr" is read here, beside the lists it names, rather than with the other paragraph properties.
OpenXmlNumberingReference OpenXmlPropertyReader::readNumberingReference(XmlReader& reader) const
{
    // "ilvl" is clamped into range here, unlike levelIndexOf, which rejects it; "numId" is kept as
    // read, 0 included, and either child may stay unset.
    OpenXmlNumberingReference reference;
    forEachChildElement(reader, [&] {
        if (!isWordElement(reader)) {
            reader.skipSubtree();
            return;
        }
        if (reader.localName() == "ilvl") {
            if (const std::optional<int32_t> level = attributes_.integer(reader, "val"))
                reference.levelIndex = std::clamp(*level, 0, model::kListLevelCount - 1);
        } else if (reader.localName() == "numId") {
            reference.numberingId = attributes_.integer(reader, "val");
        }
        reader.skipSubtree();
    });
    return reference;
}

OpenXmlNumberingReader::OpenXmlNumberingReader(model::DocumentModel& documentModel, const OpenXmlAttributes& attributes,
                                               const OpenXmlPropertyReader& properties, const OpenXmlStyleIds& styleIds) noexcept
    : documentModel_(documentModel), attributes_(attributes), properties_(properties), styleIds_(styleIds)
{
}

// A null reader still goes through createLists with an empty part, so styles naming lists then
// find none.
void OpenXmlNumberingReader::read(XmlReader* reader, const OpenXmlStyleNumbering& styleNumbering, OpenXmlParagraphProperties emptyParagraph)
{
    NumberingPartRead part;
    if (reader) {
        const NumberingPartReader partReader(attributes_, properties_, styleIds_, documentModel_.cache(), std::move(emptyParagraph));
        part = partReader.read(*reader);
    }
    model::DocumentNumbering& numbering = documentModel_.numbering();
    // Numbering style index to "numId"; for a repeated style index the first pair counts.
    std::unordered_map<int32_t, int32_t> styleNumberingIds(styleNumbering.numberingStyles.begin(), styleNumbering.numberingStyles.end());
    listIndices_ = createLists(numbering, part, styleIds_, styleNumberingIds);

    // Styles were read before the lists they name.
    const auto listIndexOf = [&](int32_t numberingId) -> std::optional<int32_t> {
        // "numId" 0 means no numbering rather than an unknown list.
        if (numberingId == 0)
            return model::kNumberingListIndexNoNumbering;
        const auto found = listIndices_.find(numberingId);
        return found == listIndices_.end() ? std::nullopt : std::optional<int32_t>(found->second);
    };
    for (const auto& [styleIndex, numberingId] : styleNumbering.numberingStyles) {
        // Numbering styles only take a list index of 0 or more; an unknown "numId" leaves the
        // style as it was.
        if (const std::optional<int32_t> list = listIndexOf(numberingId); list && *list >= 0)
            numbering.numberingListStyles()[styleIndex].setNumberingListIndex(*list);
    }
    // Paragraph styles take the no-numbering value too, and their level is set whether or not the
    // list resolved.
    for (const auto& [styleIndex, reference] : styleNumbering.paragraphStyles) {
        model::ParagraphStyle& style = documentModel_.styles().paragraphStyles()[styleIndex];
        if (reference.numberingId) {
            if (const std::optional<int32_t> list = listIndexOf(*reference.numberingId))
                style.setNumberingListIndex(*list);
        }
        if (reference.levelIndex)
            style.setListLevelIndex(*reference.levelIndex);
    }
}

// Needs read to have filled listIndices_ first. Cases: a level alone, "numId" 0, an unknown
// "numId", which changes nothing, and a known one.
void OpenXmlNumberingReader::applyParagraphNumbering(OpenXmlParagraphProperties& properties, ParagraphEnd& end) const
{
    if (!properties.numbering)
        return;
    const OpenXmlNumberingReference& reference = *properties.numbering;
    const model::DocumentNumbering& numbering = documentModel_.numbering();
    const auto& styles = documentModel_.styles().paragraphStyles();
    // The list the paragraph's style gives, or "not set" when the style index is out of range.
    const int32_t styleList = styles.isIndexValid(properties.styleIndex) ? styles[properties.styleIndex].numberingListIndex()
                                                                         : model::kNumberingListIndexNotSet;
    if (!reference.numberingId) {
        // A level alone moves the paragraph within the list its style gives.
        if (reference.levelIndex && numbering.isValidNumberingListIndex(styleList)) {
            end.numberingListIndex = styleList;
            end.listLevelIndex = *reference.levelIndex;
        }
        return;
    }
    // "numId" 0 only matters when the style gives a list; otherwise the paragraph already has
    // none.
    if (*reference.numberingId == 0) {
        if (!numbering.isValidNumberingListIndex(styleList))
            return;
        // The indents the style's list gave go with it, unless the paragraph sets its own.
        end.numberingListIndex = model::kNumberingListIndexNoNumbering;
        using Option = model::UsedParagraphFormattingOption;
        model::ParagraphFormattingBase& formatting = properties.formatting;
        if (!formatting.uses(Option::UseLeftIndent))
            formatting.set(Option::UseLeftIndent, [](model::ParagraphFormattingInfo& info) { info.setLeftIndent(0); });
        if (!formatting.uses(Option::UseFirstLineIndent)) {
            formatting.set(Option::UseFirstLineIndent, [](model::ParagraphFormattingInfo& info) {
                info.setFirstLineIndentType(model::ParagraphFirstLineIndent::None);
                info.setFirstLineIndent(0);
            });
        }
        return;
    }
    const auto found = listIndices_.find(*reference.numberingId);
    if (found == listIndices_.end())
        return;
    end.numberingListIndex = found->second;
    // A "numPr" without "ilvl" puts the paragraph on the first level.
    end.listLevelIndex = reference.levelIndex.value_or(0);
}

} // namespace velmo::formats
