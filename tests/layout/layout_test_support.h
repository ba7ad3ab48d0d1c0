#pragma once

#include "layout/fonts/fixed_font_measurer.h"
#include "layout/hyphenation/hyphenation_service.h"
#include "layout/pages/document_formatter.h"
#include "layout/pages/document_layout_dump.h"
#include "model/document_model.h"
#include "model/model_test_support.h"
#include "model/pictures/picture_test_support.h"
#include "model/sections/section.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/property_modifiers.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::layout::testing {

/// Copies of a page's rows in order, whatever areas and columns hold them.
[[nodiscard]] inline std::vector<Row> allRows(const Page& page)
{
    std::vector<Row> rows;
    forEachRow(page, [&](const Row& row) { rows.push_back(row); });
    return rows;
}

/// A document laid out with the fixed-metrics font at 10 pt: every character 100 twips wide,
/// spaces 50, rows 200 high (ascent 160, descent 40), single spacing, no paragraph spacing.
/// Pages are sized so that the text column is `columnWidth` wide and `columnHeight` high, with
/// margins of 1000 twips.
class LayoutFixture {
public:
    static constexpr int32_t kMargin = 1000;

    explicit LayoutFixture(int32_t columnWidth = 2000, int32_t columnHeight = 2000) { setColumn(columnWidth, columnHeight); }

    model::DocumentModel& document() noexcept { return document_; }
    model::PieceTable& story() const noexcept { return document_.mainPieceTable(); }

    void setColumn(int32_t width, int32_t height)
    {
        model::Section& section = document_.section(SectionIndex(0));
        section.changeMargins([](model::MarginsInfo& margins) {
            margins = model::MarginsInfo{};
            margins.left = margins.right = margins.top = margins.bottom = kMargin;
        });
        section.changePage([&](model::PageInfo& page) {
            page.width = width + 2 * kMargin;
            page.height = height + 2 * kMargin;
        });
    }

    /// Replaces the document's text: one paragraph per item, all at 10 pt, single-spaced.
    void write(std::initializer_list<std::u16string_view> paragraphs) { write(story(), paragraphs); }

    /// Replaces the text of `target` (the main story, a header, a footer) the same way.
    static void write(model::PieceTable& target, std::initializer_list<std::u16string_view> paragraphs)
    {
        model::appendParagraphs(target, paragraphs);
        const int32_t length = target.documentEndLogPosition().value() + 1;
        target.applyCharacterFormatting(DocumentLogPosition(0), length, model::doubleFontSizeModifier(20));
        target.applyParagraphFormatting(DocumentLogPosition(0), length, model::ParagraphFormattingModifier([](model::ParagraphProperties& properties) {
            properties.setLineSpacingType(model::ParagraphLineSpacing::Single);
            properties.setSpacingAfter(0);
            properties.setSpacingBefore(0);
        }));
    }

    /// Changes the formatting of paragraphs first..last.
    void formatParagraphs(int32_t first, int32_t last, std::function<void(model::ParagraphProperties&)> change)
    {
        const DocumentLogPosition start = story().paragraph(ParagraphIndex(first)).logPosition();
        const DocumentLogPosition end = story().paragraph(ParagraphIndex(last)).endLogPosition();
        story().applyParagraphFormatting(start, end.value() - start.value() + 1, model::ParagraphFormattingModifier(std::move(change)));
    }

    [[nodiscard]] DocumentLayout layOut(const IHyphenationService* hyphenation = nullptr)
    {
        DocumentFormatter formatter(document_, measurer_, hyphenation);
        return formatter.format();
    }

    /// Each row as the text dump gives it, followed by its boxes: kind, left, width and text.
    [[nodiscard]] std::string dump(const IHyphenationService* hyphenation = nullptr);

    [[nodiscard]] FixedFontMeasurer& measurer() noexcept { return measurer_; }

private:
    model::DocumentModel document_{nullptr, &model::testCodec()};
    FixedFontMeasurer measurer_;
};

} // namespace velmo::layout::testing
