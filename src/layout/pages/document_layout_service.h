#pragma once

#include "core/positions.h"
#include "model/fields/document_field_services.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmo::model {
class PieceTable;
}

namespace velmo::layout {

struct DocumentLayout;
struct Page;

/// What fields learn of the pages of a laid-out main story: the page that holds a position, the
/// number it shows in its section's numbering format, and the page count. Pages are found by
/// the positions their rows had when laid out, so the service answers for the model as it stood
/// then; an edit made since shifts the positions after it until the story is laid out again.
class DocumentLayoutService final : public model::IDocumentLayoutService {
public:
    /// `mainStory` outlives the service; the layout is read once, here.
    DocumentLayoutService(const DocumentLayout& layout, const model::PieceTable& mainStory);

    [[nodiscard]] std::optional<std::u16string> pageNumberText(DocumentLogPosition logPosition) const override;
    /// The page ordinal for a position of the main story; none for other stories (headers and
    /// footers show the number of whichever page they are drawn on: see numberText()).
    [[nodiscard]] std::optional<int32_t> pageNumber(const model::PieceTable& pieceTable, DocumentLogPosition logPosition) const override;

    /// The pages including the blank ones odd and even section starts skip.
    [[nodiscard]] int32_t pageCount() const noexcept { return pageCount_; }
    /// The index in the layout of the page holding `logPosition` of the main story; none beyond
    /// the laid-out part.
    [[nodiscard]] std::optional<int32_t> findPageIndex(DocumentLogPosition logPosition) const;
    /// The number `page` shows, written in the numbering format of the section it begins with.
    [[nodiscard]] std::u16string numberText(const Page& page) const;
    /// Whether both layouts begin their pages at the same positions with the same numbers, so
    /// that every position lies on a page of the same number in both.
    [[nodiscard]] bool hasSamePages(const DocumentLayoutService& other) const noexcept;

private:
    /// Where the rows of one page begin, in story order.
    struct PageStart {
        DocumentLogPosition logPosition;
        int32_t pageIndex = 0;
        int32_t ordinal = 0;
        SectionIndex sectionIndex;

        bool operator==(const PageStart&) const = default;
    };

    [[nodiscard]] const PageStart* findPageStart(DocumentLogPosition logPosition) const;
    [[nodiscard]] std::u16string numberText(int32_t ordinal, SectionIndex sectionIndex) const;

    const model::PieceTable& mainStory_; // outlives the service
    std::vector<PageStart> pageStarts_;  // pages without rows are left out
    DocumentLogPosition laidOutEnd_{-1}; // the last position of the last row
    int32_t pageCount_ = 0;
};

} // namespace velmo::layout
