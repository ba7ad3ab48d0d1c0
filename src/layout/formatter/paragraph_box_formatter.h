#pragma once

#include "layout/boxes/paragraph_box_collection.h"
#include "layout/formatter/rows_controller.h"

#include <cstdint>

namespace velmo::layout {

class IFloatingObjectAnchorObserver;
class IFontMeasurer;
class IHyphenationService;

/// The states of the row pass. A row state says what the row holds so far and so what happens
/// when the next box does not fit.
enum class ParagraphBoxFormatterState : uint8_t {
    ParagraphStart,
    ParagraphStartAfterBreak,
    RowEmpty,
    RowWithSpacesOnly,
    RowWithTextOnly,
    RowWithInlineObjectOnly,
    RowWithDashOnly,
    RowWithTextOnlyAfterFirstLeadingTab,
    RowSpaces,
    RowText,
    RowDashAfterText,
    RowDash,
    RowWithDashAfterTextOnly,
    RowTextSplit,
    RowTextSplitAfterFirstLeadingTab,
    RowDashSplit,
    RowEmptyHyphenation,
    RowFirstLeadingTab,
    RowLeadingTab,
    RowTab,
    RowLineBreak,
    RowPageBreak,
    RowPageBreakAtParagraphStart,
    RowColumnBreak,
    RowColumnBreakAtParagraphStart,
    SectionBreakAfterParagraphMark,
    Final,
};

/// What one call of formatNextRow achieved.
enum class FormattingProcess : uint8_t { ContinueFromParagraph, Continue, RestartFromTheStartOfRow, Finish };

/// The row pass: fills rows from a paragraph's box collection, left to right, deciding where
/// rows break, cutting words wider than a row, and hyphenating when a service is given.
class ParagraphBoxFormatter {
public:
    /// The rows controller, measurer and hyphenation service (may be null) outlive the formatter.
    ParagraphBoxFormatter(RowsController& rows, const IFontMeasurer& measurer, const IHyphenationService* hyphenation) noexcept
        : rows_(rows), measurer_(measurer), hyphenation_(hyphenation)
    {
    }

    /// Told of each floating-object anchor the rows pass; the observer outlives its use here. None
    /// by default: anchors then only take their place (no room) in the rows.
    void setAnchorObserver(IFloatingObjectAnchorObserver* observer) noexcept { anchorObserver_ = observer; }
    /// Starts `collection`'s paragraph; the collection outlives its formatting.
    void beginParagraph(const ParagraphBoxCollection& collection, const ParagraphLayoutSettings& settings);
    /// Runs until a row is finished (Continue) or the paragraph is done (Finish).
    FormattingProcess formatNextRow();

private:
    /// A place to roll back to: the position and the row's box count there.
    struct Mark {
        int32_t boxIndex = 0;
        int32_t textIndex = 0;
        int32_t rowBoxCount = 0;
    };
    enum class BoxClass : uint8_t { Text, Dash, Space, Tab, InlineObject, LineBreak, PageBreak, ColumnBreak, Anchor, Mark };

    void step();
    [[nodiscard]] BoxClass classify(const Box& box) const noexcept;
    [[nodiscard]] ParagraphBoxFormatterState nextState(BoxClass boxClass) const noexcept;
    void enterState(ParagraphBoxFormatterState state) noexcept;
    void processBox(const Box& box);
    void finishParagraph(const Box& mark);
    void finishBreak(const Box& box, bool page);
    void addTab(const Box& box, bool leading);
    void wrapLine();
    void splitBox(const Box& box);
    [[nodiscard]] bool tryHyphenate();
    void addRemainder(const Box& box, int32_t width);
    void addPart(const Box& box, int32_t length);
    void endRow();
    void rollbackToStartOfWord();
    /// Lays the row again from its start, in the text areas of its taller band.
    void restartRow();
    [[nodiscard]] bool rowHasContent() const noexcept;
    [[nodiscard]] int32_t boxStart(const Box& box) const noexcept { return collection_->textIndex(box.startPos); }
    [[nodiscard]] int32_t boxEnd(const Box& box) const noexcept { return collection_->textIndex(box.endPos); }
    [[nodiscard]] int32_t remainderWidth(const Box& box) const { return partWidth(box, textIndex_, boxEnd(box)); }
    /// The width of the characters start..end (inclusive) of `box`.
    [[nodiscard]] int32_t partWidth(const Box& box, int32_t start, int32_t end) const;
    /// The width of the characters start..end (inclusive), from the box at the iterator on.
    [[nodiscard]] int32_t rangeWidth(int32_t start, int32_t end) const;

    RowsController& rows_;
    const IFontMeasurer& measurer_;
    const IHyphenationService* hyphenation_;
    IFloatingObjectAnchorObserver* anchorObserver_ = nullptr;
    const ParagraphBoxCollection* collection_ = nullptr;
    ParagraphBoxFormatterState state_ = ParagraphBoxFormatterState::Final;
    int32_t boxIndex_ = 0;  // the box at the iterator
    int32_t textIndex_ = 0; // the iterator: where the rest of that box starts in the paragraph's text
    Mark wordStart_;
    Mark rowStart_;                                  // where the current row began
    ParagraphBoxFormatterState rowStartState_ = ParagraphBoxFormatterState::Final;
    bool hyphenate_ = false;
    bool rowEnded_ = false;
};

} // namespace velmo::layout
