#pragma once

#include "core/positions.h"
#include "layout/boxes/paragraph_box_cache.h"
#include "layout/formatter/rows_controller.h"
#include "layout/pages/document_layout.h"
#include "layout/pages/floating_objects_layout.h"
#include "layout/pages/header_footer_layout.h"
#include "layout/pages/line_number_layout.h"
#include "layout/pages/page_controller.h"
#include "layout/tables/paragraph_layout_source.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
class Table;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
class IHyphenationService;
class ParagraphBoxFormatter;
class ParagraphCharacterFormatter;
class TableStripBuilder;

/// Lays the main story out on pages, one row per step: the character pass per paragraph (kept in
/// the box cache), the row pass, and the rows distributed over the sections' pages, areas and
/// columns. After an edit, resetFrom() keeps the layout before the changed paragraph and the next
/// steps rebuild the rest; the result equals a layout made from scratch. A top-level table is laid
/// out in one step, row by row across columns and pages, and restarts as a whole.
class DocumentFormatter final : public IParagraphLayoutSource {
public:
    /// Runs over each page once its primary formatting is complete: the final pass (baselines,
    /// alignment, character lines, highlights, shading). Without one, rows keep what the row pass
    /// gave them: boxes laid from the left and a baseline under the row's tallest ascent.
    using PageFinalPass = std::function<void(Page& page)>;

    /// The document, measurer and hyphenation service (may be null) outlive the formatter.
    DocumentFormatter(const model::DocumentModel& document, IFontMeasurer& measurer, const IHyphenationService* hyphenation = nullptr);
    ~DocumentFormatter() override;
    DocumentFormatter(const DocumentFormatter&) = delete;
    DocumentFormatter& operator=(const DocumentFormatter&) = delete;

    void setPageFinalPass(PageFinalPass pass) { finalPass_ = std::move(pass); }
    /// Model units to the layout unit the formatter works in.
    [[nodiscard]] const model::DocumentModelUnitToLayoutUnitConverter& converter() const noexcept { return *converter_; }

    /// Lays out the whole main story from its start; paragraphs whose boxes are cached are only
    /// re-flowed.
    const DocumentLayout& format();

    /// Drops the layout: the next step begins the story's first paragraph.
    void reset();
    /// Formats one more row; false once the story is laid out.
    bool formatNextRow();
    [[nodiscard]] bool isComplete() const noexcept { return complete_; }
    /// Drops the layout from the paragraph `changed` on (from an earlier one when the layout of
    /// that paragraph depends on it) and returns the paragraph the next step begins. Paragraphs
    /// not laid out yet are left alone. The caller invalidates the edited paragraphs' boxes.
    ParagraphIndex resetFrom(ParagraphIndex changed);
    /// The paragraph being formatted, or the next one to begin.
    [[nodiscard]] ParagraphIndex currentParagraph() const noexcept { return paragraph_; }
    [[nodiscard]] const DocumentLayout& layout() const noexcept { return layout_; }
    [[nodiscard]] DocumentLayout& layout() noexcept { return layout_; }

    /// The box collection of a paragraph of the main story, made by the character pass when the
    /// cache has none or its note references were numbered from other numbers than
    /// `noteNumbers`. A cached one follows its runs when an edit before the paragraph moved them.
    [[nodiscard]] const ParagraphBoxCollection& paragraphBoxes(ParagraphIndex paragraphIndex, NoteNumbers noteNumbers = {});
    /// What the row pass needs of a paragraph placed in a column from columnLeft to columnRight.
    [[nodiscard]] ParagraphLayoutSettings paragraphSettings(ParagraphIndex paragraphIndex, int32_t columnLeft,
                                                            int32_t columnRight) const override;
    [[nodiscard]] const ParagraphBoxCollection& boxesToFormat(ParagraphIndex paragraphIndex) override;
    [[nodiscard]] const ParagraphBoxCollection& boxesToMeasure(ParagraphIndex paragraphIndex) override;
    /// Drop a paragraph's boxes after it was edited.
    [[nodiscard]] ParagraphBoxCache& boxCache() noexcept { return boxCache_; }

private:
    /// Where formatting stood when a paragraph began.
    struct ParagraphStart {
        PageController::State pages;
        RowsController::Continuation rows;
        NoteNumbers noteNumbers;
        int32_t nextSection = 1;
    };

    /// Records where formatting stands as the start of the paragraphs first..last.
    void recordStart(ParagraphIndex first, ParagraphIndex last);
    /// Begins the section that starts at the current paragraph, if one does.
    void beginSectionIfDue();
    void beginParagraph();
    /// Lays out the whole top-level table and moves on to the paragraph after it.
    void formatTable(const model::Table& table);
    /// The outermost table holding `paragraphIndex`; null outside tables.
    [[nodiscard]] const model::Table* topLevelTable(ParagraphIndex paragraphIndex) const;
    /// Truncates the layout to where paragraph `from` began; floating objects anchored from
    /// `dropObjectsFrom` on leave the last page kept.
    void restoreTo(ParagraphIndex from, std::optional<ParagraphIndex> dropObjectsFrom);
    /// Note numbers start again at a section that restarts them (and at the first section).
    void restartNoteNumbers(SectionIndex sectionIndex);
    /// Note references of sections that number them per page count from the start again on
    /// `page`, complete now, in the order they stand (measured with the numbers they ran on with).
    void renumberNotesOfPage(Page& page) const;
    /// The last of the paragraphs that share the frame `first` begins; none when `first` is not
    /// framed (or stands in a table).
    [[nodiscard]] std::optional<ParagraphIndex> lastFramedParagraph(ParagraphIndex first) const;
    /// The first paragraph of the outermost table holding `paragraphIndex`, or the paragraph itself.
    [[nodiscard]] ParagraphIndex topLevelParagraph(ParagraphIndex paragraphIndex) const;

    const model::DocumentModel& document_;
    const model::PieceTable& pieceTable_;
    IFontMeasurer& measurer_;
    const IHyphenationService* hyphenation_;
    std::unique_ptr<model::DocumentModelUnitToLayoutUnitConverter> converter_;
    std::unique_ptr<ParagraphCharacterFormatter> characterFormatter_;
    ParagraphBoxCache boxCache_;
    PageFinalPass finalPass_;

    DocumentLayout layout_;
    HeaderFooterLayout headersFooters_;
    LineNumberLayout lineNumbers_;
    PageController pages_;
    RowsController rows_;
    FloatingObjectsLayout floating_;
    std::unique_ptr<ParagraphBoxFormatter> boxFormatter_;
    std::unique_ptr<TableStripBuilder> tables_;
    std::vector<ParagraphStart> starts_; // by paragraph index, for the paragraphs begun so far
    ParagraphIndex paragraph_;
    NoteNumbers noteNumbers_; // what the next note references show
    int32_t nextSection_ = 1;
    bool inParagraph_ = false;
    bool complete_ = false;
};

} // namespace velmo::layout
