#pragma once

#include "layout/boxes/paragraph_box_collection.h"
#include "layout/boxes/row.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/formatter/text_areas_source.h"
#include "layout/spacing/line_spacing_calculator.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/tab_formatting_info.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
}

namespace velmo::layout {

class IColumnHost;
class IFontMeasurer;

/// What the rows controller needs of a paragraph, resolved by whoever walks the story.
struct ParagraphLayoutSettings {
    model::ParagraphFormattingInfo formatting;
    model::TabFormattingInfo tabs;
    int32_t columnLeft = 0;   // layout units, page coordinates
    int32_t columnRight = 0;
    int32_t spacingBefore = 0; // layout units, with contextual spacing applied
    int32_t spacingAfter = 0;
    int32_t defaultTabWidth = 720; // twips
    bool inTableCell = false;
    bool hyphenate = false; // the document hyphenates and the paragraph does not suppress it
};

/// Builds the rows of one paragraph after another: row bounds from the paragraph's indents,
/// boxes placed left to right, tab stops, row heights under the paragraph's line-spacing rule,
/// paragraph spacing and line numbers. Finished rows go to the column host.
class RowsController {
public:
    /// What carries over from one paragraph to the next.
    struct Continuation {
        int32_t currentY = 0;
        int32_t lineNumber = 1;
        int32_t lineNumberStep = 0;
        int32_t previousSpacingAfter = 0;
        bool previousSpacingAfterRecorded = false;
    };

    /// The host, measurer and converter outlive the controller.
    RowsController(IColumnHost& host, const IFontMeasurer& measurer, const model::DocumentModelUnitToLayoutUnitConverter& converter);

    void beginParagraph(const ParagraphBoxCollection& collection, const ParagraphLayoutSettings& settings);
    /// Adds the spacing after to the paragraph's last row.
    void endParagraph();
    /// A paragraph that opens with a page or column break keeps no spacing before.
    void resetSpacingBefore();
    /// Line numbers start at `start` and show on every `step`-th row (none for a step of 0).
    void setLineNumbering(int32_t start, int32_t step) noexcept
    {
        lineNumber_ = start;
        lineNumberStep_ = step;
    }

    /// How the document writes numbers, for decimal tabs ("." and "," until told otherwise).
    void setNumberSeparators(std::u16string decimal, std::u16string group)
    {
        decimalSeparator_ = std::move(decimal);
        groupSeparator_ = std::move(group);
    }

    /// Taken between paragraphs; resuming from it goes on as if the paragraphs after it had not
    /// been formatted.
    [[nodiscard]] Continuation continuation() const noexcept
    {
        return {currentY_, lineNumber_, lineNumberStep_, previousSpacingAfter_, previousSpacingAfterRecorded_};
    }
    void resume(const Continuation& continuation) noexcept
    {
        currentY_ = continuation.currentY;
        lineNumber_ = continuation.lineNumber;
        lineNumberStep_ = continuation.lineNumberStep;
        previousSpacingAfter_ = continuation.previousSpacingAfter;
        previousSpacingAfterRecorded_ = continuation.previousSpacingAfterRecorded;
    }
    /// Floating objects and frames the rows flow around; the source outlives its use here. Without
    /// one (the default) every row is one part, the whole row.
    void setTextAreasSource(const ITextAreasSource* source) noexcept { textAreasSource_ = source; }
    /// Continues the current row in its next text area, after an object or a frame; false when
    /// the row has no area left.
    [[nodiscard]] bool moveToNextArea();
    /// Whether the row grew taller than the band its text areas were found for and the areas
    /// there differ: the row must be laid again from its start (restartRow).
    [[nodiscard]] bool textAreasChanged() const noexcept { return textAreasChanged_; }
    /// Empties the current row and finds its text areas again, over the taller band.
    void restartRow();
    /// Whether the current row may still be laid again: a few times at most.
    [[nodiscard]] bool canRestartRow() const noexcept { return rowRestarts_ < kMaxRowRestarts; }

    [[nodiscard]] const Row& currentRow() const noexcept { return row_; }
    [[nodiscard]] int32_t boxCount() const noexcept { return static_cast<int32_t>(row_.boxes.size()); }
    /// Whether a box this wide still fits the row (always, while overflow is allowed up to the
    /// paper's edge after a stop beyond the right indent, as long as it ends before that edge).
    [[nodiscard]] bool canFitBox(int32_t width) const noexcept { return int64_t{x_} + width <= effectiveRight(); }
    [[nodiscard]] int32_t maxBoxWidth() const noexcept;
    [[nodiscard]] bool haveAvailableSpaceInRow() const noexcept { return x_ < effectiveRight(); }

    /// Appends the characters startText..endText (inclusive) of `source` as a box `width` wide.
    void addBox(const Box& source, int32_t startText, int32_t endText, int32_t width);
    /// Appends a hyphen in the font of `preceding`, whose last character it follows.
    void addHyphenBox(const Box& preceding);
    /// The next tab stop from the current position; pending aligned tabs are expanded first.
    [[nodiscard]] TabStop nextTab();
    void addTabBox(const Box& source, const TabStop& stop);
    /// Places the list marker at the start of the paragraph's first row.
    void addNumberingListBox();
    /// Drops the row's boxes from `count` on.
    void rollbackTo(int32_t count);
    /// Removes a tab ending the row when the row has room and keeps other boxes.
    [[nodiscard]] bool tryToRemoveLastTabBox();
    /// Finishes the current row, hands it to the host and starts the next one below it.
    void endRow();
    /// Puts a section mark that forms a paragraph of its own at the end of the previous row;
    /// false when there is no previous row to take it.
    [[nodiscard]] bool appendToPreviousRow(const Box& sectionMark);
    void startNextPage();
    void startNextColumn();

private:
    static constexpr int32_t kMaxRowRestarts = 4;

    /// Where boxes must end: the current area's right, or past it up to the paper's edge after a
    /// tab stop beyond the right indent when that area reaches the indent.
    [[nodiscard]] int64_t effectiveRight() const noexcept
    {
        return suppressOverflow_ && areaRight_ == paragraphRight_ ? overflowRight_ : areaRight_;
    }
    void initRow(int32_t indent);
    /// Moves the paragraph's frame to the column the host now fills, when that changed.
    void followColumn();
    /// Finds the row's text areas; with none, moves the row down until some appear.
    void placeRowInTextAreas();
    void findTextAreas(int32_t top, int32_t height, std::vector<TextArea>& areas) const;
    /// At least one unit, so that a row starting inside an object finds it before its first box.
    [[nodiscard]] int32_t bandHeight() const noexcept { return std::max({rowHeight_, minBandHeight_, 1}); }
    void enterArea(size_t index);
    /// Flags the areas as changed when the row outgrew their band and the taller band differs.
    void checkTextAreas();
    /// Drops the parts a rollback emptied and returns to the area of the last part kept.
    void rollbackTextAreas();
    void updateRowHeight(const Box& box);
    void recomputeRowHeight();
    void expandLastAlignedTab();
    [[nodiscard]] int32_t decimalPointX(int32_t firstBox) const;
    void placeBoxesVertically(Row& row) const;
    void setLeaderCount(Box& tabBox, model::TabLeaderType leader) const;

    IColumnHost& host_;
    const IFontMeasurer& measurer_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    const ParagraphBoxCollection* collection_ = nullptr; // the paragraph being formatted
    model::ParagraphFormattingInfo formatting_;
    std::unique_ptr<LineSpacingCalculatorBase> lineSpacing_;
    TabsController tabs_;
    Row row_;
    bool inTableCell_ = false;
    int32_t x_ = 0;
    int32_t contentStartX_ = 0; // where boxes start: the row's left, or after the list marker
    int32_t hostColumnLeft_ = 0;  // the host's column the frame below was set for
    int32_t hostColumnRight_ = 0;
    int32_t paragraphLeft_ = 0;
    int32_t paragraphRight_ = 0;
    int32_t firstRowIndent_ = 0;
    int32_t spacingAfter_ = 0;
    int32_t currentY_ = 0;
    int32_t maxAscentAndFree_ = 0;
    int32_t maxDescent_ = 0;
    int32_t maxPictureHeight_ = 0;
    int32_t rowHeight_ = 0;
    int32_t heightRunIndex_ = -1; // the run whose fonts the height last took in
    bool suppressOverflow_ = false;
    int32_t suppressedFromBox_ = 0;
    int64_t overflowRight_ = 0;
    int32_t lineNumber_ = 1;
    int32_t lineNumberStep_ = 0;
    int32_t previousSpacingAfter_ = 0;
    bool previousSpacingAfterRecorded_ = false;
    bool paragraphHasRow_ = false;
    const ITextAreasSource* textAreasSource_ = nullptr;
    std::vector<TextArea> areas_;        // the current row's text areas, when a source gives any
    std::vector<TextArea> scratchAreas_; // the areas of a taller band, to compare with
    size_t areaIndex_ = 0;
    int32_t areaRight_ = 0;              // the current area's right: the paragraph's right without areas
    int32_t minBandHeight_ = 0;          // the band height the row's areas were found for
    int32_t rowRestarts_ = 0;
    bool textAreasChanged_ = false;
    std::u16string decimalSeparator_ = u".";
    std::u16string groupSeparator_ = u",";
};

} // namespace velmo::layout
