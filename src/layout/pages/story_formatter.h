#pragma once

#include "core/positions.h"
#include "layout/boxes/row.h"
#include "model/pictures/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmo::model {
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
class IHyphenationService;
struct HeaderFooterArea;
struct Page;

/// Lays a whole story other than the main one (a header, a footer) out in one column, at once:
/// the character pass and the row pass of each paragraph, rows stacked from the column's top.
/// The story is cut where a row would pass the column's bottom (its first row always stays).
/// Page and column breaks do not move on: the rows after them go on below.
class StoryFormatter {
public:
    /// The document, measurer, converter and hyphenation service (may be null) outlive the formatter.
    StoryFormatter(const model::DocumentModel& document, IFontMeasurer& measurer, const model::DocumentModelUnitToLayoutUnitConverter& converter,
                   const IHyphenationService* hyphenation = nullptr) noexcept
        : document_(document), measurer_(measurer), converter_(converter), hyphenation_(hyphenation)
    {
    }

    /// The rows of `pieceTable` laid out in `column`, in page coordinates. `pageRight` is the
    /// paper's right edge; page fields of the story show the numbers of `pageNumberSource`.
    [[nodiscard]] std::vector<Row> format(const model::PieceTable& pieceTable, const model::Rectangle& column, int32_t pageRight,
                                          const Page& pageNumberSource);
    /// The same for the paragraphs first..last of `pieceTable` only.
    [[nodiscard]] std::vector<Row> formatParagraphs(const model::PieceTable& pieceTable, ParagraphIndex first, ParagraphIndex last,
                                                    const model::Rectangle& column, int32_t pageRight, const Page& pageNumberSource);

    /// The story laid out from the top of `available` and cut to its content: its rows in one
    /// column as an area of section `sectionIndex`; none when it has no row.
    [[nodiscard]] std::optional<HeaderFooterArea> layOutArea(const model::PieceTable& pieceTable, const model::Rectangle& available,
                                                             SectionIndex sectionIndex, const Page& page);

private:
    const model::DocumentModel& document_;
    IFontMeasurer& measurer_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    const IHyphenationService* hyphenation_;
};

} // namespace velmo::layout
