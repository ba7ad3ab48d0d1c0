#pragma once

#include "core/positions.h"
#include "layout/floating/floating_object_size_and_position_controller.h"
#include "layout/floating/floating_objects_current_horizontal_position_controller.h"
#include "layout/floating/paragraph_frame_box_calculator.h"
#include "layout/formatter/floating_object_anchor_observer.h"
#include "layout/formatter/text_areas_source.h"
#include "layout/pages/story_formatter.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
class FloatingObjectAnchorRun;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
class PageController;
class RowsController;
struct Page;
struct TextBoxArea;

/// Places the floating objects of the main story on the page being filled, as the row pass meets
/// their anchors, and gives the rows the text areas the objects that wrap text leave them. An
/// object placed over rows already laid on the page asks for those rows to be laid again, once.
class FloatingObjectsLayout final : public IFloatingObjectAnchorObserver, public ITextAreasSource {
public:
    /// All of them outlive the layout.
    FloatingObjectsLayout(const model::DocumentModel& document, const model::PieceTable& pieceTable, PageController& pages,
                          RowsController& rows, IFontMeasurer& measurer, const model::DocumentModelUnitToLayoutUnitConverter& converter);

    /// The rows now fill `page`: they flow around its objects, and those kept for it.
    void beginPage(Page& page);
    /// Objects placed on page `pageIndex` before formatting went back to before that page: they
    /// stand on it again when it is made.
    void keepForPage(int32_t pageIndex, std::vector<FloatingObjectBox> objects, std::vector<TextBoxArea> textBoxes);
    /// Whether the paragraph being formatted lies in a table cell.
    void setInTable(bool inTable) noexcept { inTable_ = inTable; }
    /// Forgets which objects already had rows laid again (formatting starts over).
    void reset() noexcept;
    /// The paragraph from which formatting must go again because an object now covers its rows.
    [[nodiscard]] std::optional<ParagraphIndex> takeRestart() noexcept;

    /// Lays the framed paragraphs first..last out in their frame on the page being filled, their
    /// frame placed from `rowTop` (where the next row would stand); rows after them flow around it.
    void placeFrame(ParagraphIndex first, ParagraphIndex last, int32_t rowTop);

    [[nodiscard]] bool anchorReached(const Box& anchor, int32_t x, int32_t rowTop) override;
    void textAreas(int32_t left, int32_t right, int32_t top, int32_t height, std::vector<TextArea>& areas) const override;
    [[nodiscard]] int32_t columnBottom() const override;

private:
    /// Lays the text of a text box out in its content bounds, onto `page`; a box that grows with
    /// its text takes the text's height (in the layout only: the model keeps its size).
    void layOutTextBox(const model::FloatingObjectAnchorRun& anchor, FloatingObjectBox& object, Page& page);
    /// The first row of the column being filled that `object` covers.
    [[nodiscard]] std::optional<ParagraphIndex> firstCoveredParagraph(const FloatingObjectBox& object, int32_t rowTop);

    const model::PieceTable& pieceTable_;
    PageController& pages_;
    RowsController& rows_;
    FloatingObjectSizeAndPositionController sizeAndPosition_;
    ParagraphFrameBoxCalculator frames_;
    StoryFormatter stories_;
    FloatingObjectsCurrentHorizontalPositionController areas_;
    std::unordered_set<int32_t> restarted_; // anchor runs whose objects made rows go again
    std::optional<ParagraphIndex> restart_;
    std::vector<FloatingObjectBox> kept_;
    std::vector<TextBoxArea> keptTextBoxes_;
    int32_t keptPage_ = -1;
    bool inTable_ = false;
};

} // namespace velmo::layout
