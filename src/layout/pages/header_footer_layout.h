#pragma once

#include "core/positions.h"
#include "layout/pages/document_layout.h"
#include "layout/pages/story_formatter.h"

#include <cstdint>
#include <optional>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
class IHyphenationService;

/// Places the header and the footer a page shows and moves the page's body clear of them:
/// - the story: the first-page one on a section's first page when the section has a different
///   first page, the even one on even pages when the document's odd and even pages differ, else
///   the odd one (none is none);
/// - a header is laid out from its offset below the page top, at most half the page high, and its
///   area is cut to its content; the body's top moves below it unless the top margin is negative;
/// - a footer is laid out in at most half the page above its offset from the page bottom and
///   moved down to end there; the body's bottom moves above it unless the bottom margin is
///   negative;
/// - offsets beyond the page are taken as the page's edge;
/// - together they never leave the body less than one line of the document's default font.
class HeaderFooterLayout {
public:
    /// The document, measurer, converter and hyphenation service (may be null) outlive the layout.
    HeaderFooterLayout(const model::DocumentModel& document, IFontMeasurer& measurer,
                       const model::DocumentModelUnitToLayoutUnitConverter& converter, const IHyphenationService* hyphenation = nullptr);

    /// Lays out the header and footer of a new page of section `sectionIndex` (its first page of
    /// the section when `firstPageOfSection`) and moves the page's client bounds.
    void layOut(Page& page, SectionIndex sectionIndex, bool firstPageOfSection);

private:
    [[nodiscard]] std::optional<HeaderFooterArea> layOutStory(const model::PieceTable& pieceTable, const model::Rectangle& available,
                                                              SectionIndex sectionIndex, const Page& page);
    /// The height of one line of the document's default font.
    [[nodiscard]] int32_t minimumBodyHeight();

    const model::DocumentModel& document_;
    IFontMeasurer& measurer_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    StoryFormatter formatter_;
    std::optional<int32_t> minimumBodyHeight_; // found on first use
};

} // namespace velmo::layout
