#pragma once

#include "core/positions.h"
#include "layout/boxes/paragraph_box_cache.h"
#include "layout/formatter/rows_controller.h"
#include "layout/pages/document_layout.h"

#include <functional>
#include <memory>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
class IHyphenationService;
class ParagraphCharacterFormatter;

/// Lays the main story out on pages: the character pass per paragraph (kept in the box cache),
/// the row pass, and rows stacked onto pages of the first section's size and margins. Until the
/// page formatter exists this is the whole of pagination: one column, page breaks and sections
/// that start a new page honoured, table cell paragraphs one after another at the cell's width.
class DocumentFormatter {
public:
    /// Runs over each page once its rows are placed: the final pass (baselines, alignment,
    /// character lines, highlights, shading). Without one, rows keep what the row pass gave them:
    /// boxes laid from the left and a baseline under the row's tallest ascent.
    using PageFinalPass = std::function<void(Page& page)>;

    /// The document, measurer and hyphenation service (may be null) outlive the formatter.
    DocumentFormatter(const model::DocumentModel& document, IFontMeasurer& measurer, const IHyphenationService* hyphenation = nullptr);
    ~DocumentFormatter();
    DocumentFormatter(const DocumentFormatter&) = delete;
    DocumentFormatter& operator=(const DocumentFormatter&) = delete;

    void setPageFinalPass(PageFinalPass pass) { finalPass_ = std::move(pass); }
    /// Model units to the layout unit the formatter works in.
    [[nodiscard]] const model::DocumentModelUnitToLayoutUnitConverter& converter() const noexcept { return *converter_; }
    /// Lays out the whole main story; paragraphs whose boxes are cached are only re-flowed.
    [[nodiscard]] DocumentLayout format();

    /// The box collection of a paragraph of the main story, made by the character pass when the
    /// cache has none.
    [[nodiscard]] const ParagraphBoxCollection& paragraphBoxes(ParagraphIndex paragraphIndex);
    /// What the row pass needs of a paragraph placed in a column from columnLeft to columnRight.
    [[nodiscard]] ParagraphLayoutSettings paragraphSettings(ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight) const;
    /// Drop a paragraph's boxes after it was edited.
    [[nodiscard]] ParagraphBoxCache& boxCache() noexcept { return boxCache_; }

private:
    /// Where a table cell paragraph's column ends: at the cell's preferred width when it has one.
    [[nodiscard]] int32_t cellColumnRight(ParagraphIndex paragraphIndex, int32_t columnLeft, int32_t columnRight) const;

    const model::DocumentModel& document_;
    const model::PieceTable& pieceTable_;
    IFontMeasurer& measurer_;
    const IHyphenationService* hyphenation_;
    std::unique_ptr<model::DocumentModelUnitToLayoutUnitConverter> converter_;
    std::unique_ptr<ParagraphCharacterFormatter> characterFormatter_;
    ParagraphBoxCache boxCache_;
    PageFinalPass finalPass_;
};

} // namespace velmo::layout
