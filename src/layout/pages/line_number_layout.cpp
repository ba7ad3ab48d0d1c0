/*
 * Makes the line-number boxes of a finished page. renumberRows first recounts the page's rows when
 * the page's first section restarts numbering on each page. numberPage then makes a box for every
 * row whose number is positive. A row number of 0 marks a row that is not counted, a negative
 * number a row that is counted but not shown, and a positive number a row that is shown. The style
 * font is looked up once and cached.
 */
#include "layout/pages/line_number_layout.h"

#include "layout/fonts/font_measurer.h"
#include "layout/pages/style_font.h"
#include "model/document_model.h"
#include "model/sections/document_model_unit_converter.h"
#include "model/sections/section.h"

#include <algorithm>
#include <string>

namespace velmo::layout {
namespace {

/// Line numbers stand this far left of their column when the section gives no distance: a
/// quarter inch, in twips.
constexpr int32_t kDefaultDistance = 360;

} // namespace

int32_t LineNumberLayout::fontIndex()
{
    // Looked up once, on the first page that shows a number.
    if (!fontIndex_)
        fontIndex_ = styleFontIndex(document_, measurer_, u"Line Number");
    return *fontIndex_;
}

void LineNumberLayout::renumberRows(Page& page) const
{
    if (page.areas.empty())
        return;
    const model::LineNumberingInfo& first = document_.section(page.areas.front().sectionIndex).lineNumbering();
    // Only a per-page restart in the page's first section is redone here; otherwise rows keep the
    // numbers the rows controller gave them.
    if (first.numberingRestartType != model::LineNumberingRestart::NewPage)
        return;
    int32_t number = first.startingLineNumber;
    int32_t step = std::max(0, first.step);
    for (size_t areaIndex = 0; areaIndex < page.areas.size(); ++areaIndex) {
        PageArea& area = page.areas[areaIndex];
        // A section that begins on this page keeps counting when it is continuous; otherwise it
        // starts from its own number and step.
        if (areaIndex > 0 && area.sectionIndex != page.areas[areaIndex - 1].sectionIndex) {
            // A section begun on this page: its own restart rule, as the rows controller applied it.
            const model::LineNumberingInfo& numbering = document_.section(area.sectionIndex).lineNumbering();
            if (numbering.numberingRestartType != model::LineNumberingRestart::Continuous) {
                number = numbering.startingLineNumber;
                step = std::max(0, numbering.step);
            }
        }
        for (Column& column : area.columns) {
            for (Row& row : column.rows) {
                if (row.lineNumber == 0)
                    continue; // not counted
                // Only multiples of the step are shown. For example, with start 1 and step 5, rows
                // get -1 to -4 and then 5; a step of 0 hides every number.
                const bool shown = step > 0 && number % step == 0;
                row.lineNumber = shown ? number : -number;
                ++number;
            }
        }
    }
}

void LineNumberLayout::numberPage(Page& page)
{
    page.lineNumbers.clear();
    renumberRows(page);
    for (const PageArea& area : page.areas) {
        const model::LineNumberingInfo& numbering = document_.section(area.sectionIndex).lineNumbering();
        // Sections with no positive step show no numbers.
        if (numbering.step <= 0)
            continue;
        // The section's distance, or 360 twips when it gives none, converted to layout units.
        const int32_t distance = converter_.toLayoutUnits(numbering.distance > 0 ? numbering.distance : kDefaultDistance);
        for (const Column& column : area.columns) {
            for (const Row& row : column.rows) {
                if (row.lineNumber <= 0)
                    continue;
                LineNumberBox& box = page.lineNumbers.emplace_back();
                box.number = row.lineNumber;
                box.fontIndex = fontIndex();
                const std::string digits = std::to_string(row.lineNumber);
                const std::u16string text(digits.begin(), digits.end());
                const int32_t width = measurer_.textWidth(box.fontIndex, text);
                // The box ends the distance left of the column. For example, column x 1440,
                // distance 360 and width 120 give x 960.
                box.bounds = {column.bounds.x - distance - width, row.bounds.y, width, row.bounds.height};
                box.baseline = row.bounds.y + row.baseLineOffset;
            }
        }
    }
}

} // namespace velmo::layout
