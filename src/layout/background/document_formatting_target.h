#pragma once

#include "core/positions.h"
#include "layout/background/background_formatting_target.h"
#include "layout/final/paragraph_final_formatter.h"
#include "layout/pages/document_formatter.h"

#include <cstdint>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::layout {

class IFontMeasurer;
class IHyphenationService;

/// The main story's page layout as a background formatter drives it: a DocumentFormatter stepped
/// one row at a time, with the final pass run over each page as its primary formatting completes.
/// Like every target, it is touched only by the thread that holds the background formatter's
/// baton; that includes reading layout().
class DocumentFormattingTarget final : public IBackgroundFormattingTarget {
public:
    /// The document, measurer and hyphenation service (may be null) outlive the target.
    DocumentFormattingTarget(const model::DocumentModel& document, IFontMeasurer& measurer,
                             const IHyphenationService* hyphenation = nullptr);

    [[nodiscard]] bool formatNextRow() override;
    /// Cuts the layout at the top-level paragraph holding `changeStart` (an earlier one when that
    /// paragraph's place depends on it) and returns where the next step begins: that paragraph's
    /// start, or, when formatting has not got there yet, the start of the paragraph it is on.
    [[nodiscard]] DocumentLogPosition resetFrom(DocumentLogPosition changeStart) override;
    /// Nothing left to do: resetFrom() has already sent formatting back to `paragraphStart`.
    void restartFrom(DocumentLogPosition paragraphStart) override;
    void resetAll() override;
    [[nodiscard]] PrimaryLayoutProgress progress() const override;

    /// Runs the final pass over page `pageIndex` (a page on view that is still filling, or one
    /// whose rows changed) and marks it secondary-complete only when its primary formatting is.
    void formatPageSecondary(int32_t pageIndex);
    /// Runs the final pass again over the complete pages that hold rows of paragraphs
    /// first..last, after a change that leaves the rows where they are; pages still filling get
    /// theirs when they complete.
    void formatPagesSecondary(ParagraphIndex first, ParagraphIndex last);

    [[nodiscard]] const DocumentLayout& layout() const noexcept { return formatter_.layout(); }
    /// The formatter itself, for the paragraphs' boxes (their cache is invalidated on edits).
    [[nodiscard]] DocumentFormatter& formatter() noexcept { return formatter_; }

private:
    /// Where the layout's last row ends: the first position not laid out yet; -1 without rows.
    [[nodiscard]] DocumentLogPosition endOfLastRow() const;

    const model::PieceTable& pieceTable_;
    DocumentFormatter formatter_;
    ParagraphFinalFormatter finalFormatter_;
};

} // namespace velmo::layout
