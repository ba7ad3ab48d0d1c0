// libFuzzer entry: any bytes make a document of several sections (column counts, spacing and start
// types of their own), paragraphs with page and column breaks, keep rules and widow control,
// tables and floating objects, on pages of any size. It is paginated with the fixed-metrics font
// and must give back every paragraph's text once, in order, on pages that each hold a row; then
// one edit is made and the layout re-formatted from it must equal a layout from scratch.
#include "core/editor_exception.h"
#include "layout/background/background_formatter.h"
#include "layout/background/document_changes_handler.h"
#include "layout/background/document_formatting_target.h"
#include "layout/fonts/fixed_font_measurer.h"
#include "layout/pages/document_layout_dump.h"
#include "model/document_model.h"
#include "model/pictures/floating_object.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/picture_editing.h"
#include "model/sections/section.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/property_modifiers.h"
#include "model/tables/table_cells_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace velmo;

/// Reads small numbers off the input, from its start or from its end; zeros once it is used up.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size, bool fromTheEnd) : data_(data), size_(size), fromTheEnd_(fromTheEnd) {}
    [[nodiscard]] bool atEnd() const noexcept { return position_ >= size_; }
    [[nodiscard]] uint32_t next() noexcept
    {
        if (atEnd())
            return 0;
        const size_t at = position_++;
        return data_[fromTheEnd_ ? size_ - 1 - at : at];
    }
    [[nodiscard]] int32_t below(int32_t bound) noexcept
    {
        return bound <= 0 ? 0 : static_cast<int32_t>((next() << 8 | next()) % static_cast<uint32_t>(bound));
    }

private:
    const uint8_t* data_;
    size_t size_;
    bool fromTheEnd_;
    size_t position_ = 0;
};

constexpr size_t kMaxInput = 4096;
constexpr int32_t kMaxParagraphs = 40;
constexpr int32_t kMaxCharacters = 2000;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "pagination_fuzzer: %s\n", what);
    std::abort();
}

void writeParagraphs(model::PieceTable& story, int32_t count, ByteReader& reader)
{
    int32_t budget = kMaxCharacters;
    for (int32_t index = 0; index < count && budget > 0; ++index) {
        std::u16string text;
        for (int32_t length = std::min(budget, reader.below(120)); length > 0; --length) {
            const uint32_t byte = reader.next();
            switch (byte % 24) {
            case 0:
            case 1:
            case 2: text += u' '; break;
            case 3: text += u'\f'; break;
            case 4: text += u'\x000E'; break;
            case 5: text += u'\v'; break;
            case 6: text += u'\t'; break;
            default: text += static_cast<char16_t>(u'a' + byte % 26);
            }
        }
        budget -= static_cast<int32_t>(text.size()) + 1;
        if (index > 0)
            story.insertParagraph(story.documentEndLogPosition());
        story.insertText(story.documentEndLogPosition(), text);
    }
}

void formatParagraphs(model::PieceTable& story, ByteReader& reader)
{
    for (ParagraphIndex index(0); index.value() < story.paragraphCount(); ++index) {
        const uint32_t flags = reader.next();
        const int32_t before = reader.below(600);
        const int32_t after = reader.below(600);
        const model::Paragraph& paragraph = story.paragraph(index);
        story.applyParagraphFormatting(paragraph.logPosition(), paragraph.length(), model::ParagraphFormattingModifier([&](model::ParagraphProperties& p) {
            p.setKeepWithNext((flags & 1) != 0);
            p.setKeepLinesTogether((flags & 2) != 0);
            p.setWidowOrphanControl((flags & 4) != 0);
            p.setPageBreakBefore((flags & 0x38) == 0x38);
            p.setContextualSpacing((flags & 0x40) != 0);
            p.setLineSpacingType((flags & 0x80) != 0 ? model::ParagraphLineSpacing::Double : model::ParagraphLineSpacing::Single);
            p.setSpacingBefore(before);
            p.setSpacingAfter(after);
        }));
    }
}

void insertTables(model::PieceTable& story, ByteReader& reader)
{
    for (int32_t count = reader.below(3); count > 0; --count) {
        const ParagraphIndex at(reader.below(story.paragraphCount()));
        if (story.tableCellsManager().isInCell(at))
            continue;
        story.insertTable(story.paragraph(at).logPosition(), 1 + reader.below(4), 1 + reader.below(4));
    }
    // Text into some cells (and anywhere else), from the back so that positions stay valid.
    for (ParagraphIndex index(story.paragraphCount() - 1); index.value() >= 0; --index) {
        if (story.tableCellsManager().isInCell(index) && reader.below(2) == 1)
            story.insertText(story.paragraph(index).logPosition(), std::u16string(static_cast<size_t>(1 + reader.below(60)), u'c'));
    }
}

void insertFloatingObjects(model::PieceTable& story, ByteReader& reader)
{
    for (int32_t count = reader.below(4); count > 0; --count) {
        const DocumentLogPosition at(reader.below(story.documentEndLogPosition().value() + 1));
        model::FloatingObjectAnchorRun& anchor = model::insertFloatingObjectAnchor(story, at);
        const int32_t width = 1 + reader.below(6000);
        const int32_t height = 1 + reader.below(6000);
        const int32_t wrap = reader.below(6);
        const int32_t horizontal = reader.below(8);
        const int32_t vertical = reader.below(8);
        const int32_t alignment = reader.below(6);
        const model::Point offset{reader.below(8000) - 2000, reader.below(8000) - 2000};
        anchor.floatingObject().changeProperties([&](model::FloatingObjectFormatting& formatting) {
            using Info = model::FloatingObjectInfo;
            using Option = model::UseFloatingObjectOption;
            formatting.setActualSize({width, height});
            formatting.set(&Info::textWrapType, static_cast<model::FloatingObjectTextWrapType>(wrap), Option::UseTextWrapType);
            formatting.set(&Info::horizontalPositionType, static_cast<model::ShapeRelativeHorizontalPosition>(horizontal),
                           Option::UseHorizontalPositionType);
            formatting.set(&Info::verticalPositionType, static_cast<model::ShapeRelativeVerticalPosition>(vertical),
                           Option::UseVerticalPositionType);
            formatting.set(&Info::horizontalPositionAlignment, static_cast<model::ShapeHorizontalAlignment>(alignment),
                           Option::UseHorizontalPositionAlignment);
            formatting.set(&Info::offset, offset, Option::UseOffset);
        });
    }
}

void insertSections(model::DocumentModel& document, ByteReader& reader)
{
    model::PieceTable& story = document.mainPieceTable();
    for (int32_t count = reader.below(4); count > 0; --count) {
        const ParagraphIndex at(1 + reader.below(std::max(1, story.paragraphCount() - 1)));
        if (at.value() >= story.paragraphCount() || story.tableCellsManager().isInCell(at))
            continue;
        try {
            document.insertSection(story.paragraph(at).logPosition());
        } catch (const core::EditorException&) {
            // Refused where a section cannot end; the document stays as it was.
        }
    }
    for (SectionIndex index(0); index.value() < document.sectionCount(); ++index) {
        model::Section& section = document.section(index);
        const int32_t columns = reader.below(5); // 0 stands for one column
        const int32_t space = reader.below(3000);
        const int32_t start = reader.below(5);
        const int32_t width = 100 + reader.below(15000);
        const int32_t height = 100 + reader.below(15000);
        const int32_t margin = reader.below(2500);
        section.changeColumns([&](model::ColumnsInfo& info) {
            info.columnCount = columns;
            info.space = space;
        });
        section.changeGeneralSettings([&](model::GeneralSectionInfo& info) { info.startType = static_cast<model::SectionStartType>(start); });
        section.changePage([&](model::PageInfo& page) {
            page.width = width;
            page.height = height;
        });
        section.changeMargins([&](model::MarginsInfo& margins) { margins.left = margins.right = margins.top = margins.bottom = margin; });
    }
}

/// The text a paragraph's boxes must give back (hyphens added and anchors left out): its text
/// runs, marks and objects left out.
std::u16string expectedText(const model::PieceTable& story, const model::Paragraph& paragraph)
{
    std::u16string text;
    for (RunIndex run = paragraph.firstRunIndex(); run < paragraph.lastRunIndex(); ++run) {
        if (story.run(run).kind() == model::RunKind::Text)
            text += story.runText(run);
    }
    return text;
}

void checkPagination(const layout::DocumentLayout& laidOut, const model::PieceTable& story)
{
    std::vector<std::u16string> texts(static_cast<size_t>(story.paragraphCount()));
    int32_t lastOutsideTables = -1;
    for (const layout::Page& page : laidOut.pages) {
        if (layout::rowCount(page) == 0)
            fail("a page without rows");
        layout::forEachRow(page, [&](const layout::Row& row) {
            const int32_t paragraph = row.paragraphIndex.value();
            if (row.boxes.empty() || paragraph < 0 || paragraph >= story.paragraphCount())
                fail("an empty row or one of no paragraph");
            if (!story.tableCellsManager().isInCell(row.paragraphIndex)) {
                if (paragraph < lastOutsideTables)
                    fail("paragraphs out of order");
                lastOutsideTables = paragraph;
            }
            for (const layout::Box& box : row.boxes) {
                if (box.kind != layout::BoxKind::Hyphen && box.kind != layout::BoxKind::FloatingObjectAnchor)
                    texts[static_cast<size_t>(paragraph)] += layout::boxText(story, box);
            }
        });
    }
    for (ParagraphIndex index(0); index.value() < story.paragraphCount(); ++index) {
        if (texts[static_cast<size_t>(index.value())] != expectedText(story, story.paragraph(index)))
            fail("a paragraph's text is not given back once");
    }
}

/// One edit as a user makes it: typing, deleting, splitting a paragraph or changing its keep rules.
void editOnce(model::DocumentModel& document, ByteReader& reader)
{
    model::PieceTable& story = document.mainPieceTable();
    const DocumentLogPosition at(reader.below(story.documentEndLogPosition().value() + 1));
    try {
        switch (reader.below(4)) {
        case 0: story.insertText(at, u"typed \f"); break;
        case 1: story.deleteContent(at, 1 + reader.below(50)); break;
        case 2: story.insertParagraph(at); break;
        default: {
            const model::Paragraph& paragraph = story.paragraph(story.findParagraphIndex(at));
            const bool on = reader.below(2) == 1;
            story.applyParagraphFormatting(paragraph.logPosition(), paragraph.length(), model::ParagraphFormattingModifier([on](model::ParagraphProperties& p) {
                p.setKeepWithNext(on);
                p.setKeepLinesTogether(!on);
            }));
        }
        }
    } catch (const core::EditorException&) {
        // A refused edit leaves the document as it was.
    }
}

std::string freshLayout(const model::DocumentModel& document, layout::IFontMeasurer& measurer)
{
    layout::DocumentFormattingTarget fresh(document, measurer);
    while (fresh.formatNextRow()) {
    }
    checkPagination(fresh.layout(), document.mainPieceTable());
    return layout::dumpLayoutJson(fresh.layout(), document.mainPieceTable());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The document's plan comes from the input's start and its text from its end, so that short
    // inputs have both.
    size = std::min(size, kMaxInput);
    ByteReader reader(data, size, false);
    ByteReader textReader(data, size, true);
    model::DocumentModel document;
    model::PieceTable& story = document.mainPieceTable();
    writeParagraphs(story, 1 + reader.below(kMaxParagraphs), textReader);
    insertSections(document, reader);
    insertTables(story, reader);
    insertFloatingObjects(story, reader);
    formatParagraphs(story, reader);

    layout::FixedFontMeasurer measurer;
    layout::DocumentFormattingTarget target(document, measurer);
    layout::BackgroundFormatter background(target);
    layout::DocumentChangesHandler changes(document, background, target);
    if (background.waitForPrimaryLayoutComplete() != layout::BackgroundWaitResult::Reached)
        fail("the layout did not complete");
    checkPagination(target.layout(), story);

    editOnce(document, reader);
    if (background.waitForPrimaryLayoutComplete() != layout::BackgroundWaitResult::Reached)
        fail("the layout did not complete after the edit");
    if (layout::dumpLayoutJson(target.layout(), story) != freshLayout(document, measurer))
        fail("the layout re-formatted after the edit differs from one made from scratch");
    return 0;
}
