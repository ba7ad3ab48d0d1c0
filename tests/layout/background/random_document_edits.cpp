#include "random_document_edits.h"

#include "core/editor_exception.h"
#include "core/unicode_text.h"
#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/sections/section.h"
#include "model/story/paragraph.h"
#include "model/story/piece_table.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/property_modifiers.h"
#include "model/tables/table.h"

#include <array>
#include <string_view>

namespace velmo::layout::testing {
namespace {

constexpr int32_t kMargin = 1000;
constexpr std::array<std::u16string_view, 12> kWords = {u"a",      u"layout", u"of",  u"pages", u"keeps", u"rows",
                                                        u"together", u"in",   u"each", u"column", u"word", u"processor"};

int32_t uniform(std::mt19937& random, int32_t low, int32_t high)
{
    return std::uniform_int_distribution<int32_t>(low, high)(random);
}

bool chance(std::mt19937& random, int32_t percent)
{
    return uniform(random, 0, 99) < percent;
}

std::u16string randomWords(std::mt19937& random, int32_t maxWords)
{
    std::u16string text;
    for (int32_t count = uniform(random, 1, maxWords); count > 0; --count) {
        if (!text.empty())
            text += u' ';
        text += kWords[static_cast<size_t>(uniform(random, 0, kWords.size() - 1))];
    }
    return text;
}

/// One random paragraph property; several calls mix them.
void changeParagraphProperty(model::ParagraphProperties& p, int32_t which, bool on, int32_t amount)
{
    switch (which) {
    case 0: p.setKeepWithNext(on); break;
    case 1: p.setKeepLinesTogether(on); break;
    case 2: p.setWidowOrphanControl(on); break;
    case 3: p.setSpacingBefore(amount); break;
    case 4: p.setSpacingAfter(amount); break;
    case 5: p.setContextualSpacing(on); break;
    case 6: p.setPageBreakBefore(on); break;
    case 7: p.setAlignment(static_cast<model::ParagraphAlignment>(amount % 4)); break;
    case 8: p.setLeftIndent(amount); break;
    default: p.setLineSpacingType(on ? model::ParagraphLineSpacing::Double : model::ParagraphLineSpacing::Single); break;
    }
}
constexpr int32_t kParagraphPropertyKinds = 10;

void formatParagraphRandomly(model::PieceTable& story, ParagraphIndex index, std::mt19937& random)
{
    const model::Paragraph& paragraph = story.paragraph(index);
    const int32_t which = uniform(random, 0, kParagraphPropertyKinds - 1);
    // Page breaks before are rarer than the rest, or every page would hold one paragraph.
    if (which == 6 && !chance(random, 30))
        return;
    const bool on = chance(random, 50);
    const int32_t amount = uniform(random, 0, 12) * 50;
    story.applyParagraphFormatting(paragraph.logPosition(), paragraph.length(), model::ParagraphFormattingModifier([=](model::ParagraphProperties& p) {
        changeParagraphProperty(p, which, on, amount);
    }));
}

void addSectionsAndTable(model::DocumentModel& document, std::mt19937& random)
{
    model::PieceTable& story = document.mainPieceTable();
    const int32_t count = story.paragraphCount();
    // A table of 3 x 2 cells a third of the way in.
    model::Table& table = story.insertTable(story.paragraph(ParagraphIndex(count / 3)).logPosition(), 3, 2);
    const ParagraphIndex firstCell = table.startParagraphIndex();
    const ParagraphIndex lastCell = table.endParagraphIndex();
    for (ParagraphIndex cell = lastCell; cell >= firstCell; --cell)
        story.insertText(story.paragraph(cell).logPosition(), randomWords(random, 8));

    // A continuous section in two columns from the middle, then a section on a new page.
    document.insertSection(story.paragraph(ParagraphIndex(story.paragraphCount() / 2)).logPosition());
    document.insertSection(story.paragraph(ParagraphIndex(story.paragraphCount() * 3 / 4)).logPosition());
    model::Section& columns = document.section(SectionIndex(1));
    columns.changeColumns([](model::ColumnsInfo& info) {
        info.columnCount = 2;
        info.space = 200;
    });
    columns.changeGeneralSettings([](model::GeneralSectionInfo& info) { info.startType = model::SectionStartType::Continuous; });
    document.section(SectionIndex(2)).changeGeneralSettings([](model::GeneralSectionInfo& info) {
        info.startType = model::SectionStartType::NextPage;
    });
}

std::string describe(const char* what, int32_t position, int32_t length = -1)
{
    return std::string(what) + " at " + std::to_string(position) + (length >= 0 ? " length " + std::to_string(length) : "");
}

} // namespace

void writeRandomDocument(model::DocumentModel& document, std::mt19937& random, const RandomDocumentShape& shape)
{
    model::PieceTable& story = document.mainPieceTable();
    for (int32_t index = 0; index < shape.paragraphCount; ++index) {
        if (index > 0)
            story.insertParagraph(story.documentEndLogPosition());
        story.insertText(story.documentEndLogPosition(), randomWords(random, shape.maxWordsPerParagraph));
    }
    story.applyCharacterFormatting(DocumentLogPosition(0), story.documentEndLogPosition().value() + 1, model::doubleFontSizeModifier(20));
    story.applyParagraphFormatting(DocumentLogPosition(0), story.documentEndLogPosition().value() + 1,
                                   model::ParagraphFormattingModifier([](model::ParagraphProperties& p) {
                                       p.setLineSpacingType(model::ParagraphLineSpacing::Single);
                                       p.setSpacingBefore(0);
                                       p.setSpacingAfter(0);
                                   }));
    for (ParagraphIndex index(0); index.value() < story.paragraphCount(); ++index) {
        if (chance(random, 40))
            formatParagraphRandomly(story, index, random);
    }
    if (shape.sectionsAndTable)
        addSectionsAndTable(document, random);
    for (SectionIndex index(0); index.value() < document.sectionCount(); ++index) {
        model::Section& section = document.section(index);
        section.changeMargins([](model::MarginsInfo& margins) {
            margins = model::MarginsInfo{};
            margins.left = margins.right = margins.top = margins.bottom = kMargin;
        });
        section.changePage([&](model::PageInfo& page) {
            page.width = shape.columnWidth + 2 * kMargin;
            page.height = shape.columnHeight + 2 * kMargin;
        });
    }
}

std::string makeRandomEdit(model::DocumentModel& document, std::mt19937& random)
{
    const int32_t kind = uniform(random, 0, 9);
    if (kind == 8) {
        // Undo makes a batch of its own.
        if (!document.history().canUndo())
            return "nothing to undo";
        document.history().undo();
        return "undo";
    }
    model::PieceTable& story = document.mainPieceTable();
    // The positions are chosen inside the batch: a background formatter reads the model until
    // the batch holds it.
    model::BatchUpdateScope batch(document);
    const int32_t end = story.documentEndLogPosition().value();
    const int32_t position = uniform(random, 0, end);
    std::string done;
    try {
        switch (kind) {
        case 0:
        case 1: {
            const std::u16string words = u" " + randomWords(random, 6);
            story.insertText(DocumentLogPosition(position), words);
            done = describe("typed", position, static_cast<int32_t>(words.size()));
            break;
        }
        case 2: {
            const int32_t length = uniform(random, 1, 40);
            story.deleteContent(DocumentLogPosition(position), length);
            done = describe("deleted", position, length);
            break;
        }
        case 3:
            story.insertParagraph(DocumentLogPosition(position));
            done = describe("split a paragraph", position);
            break;
        case 4: {
            const bool column = chance(random, 30);
            story.insertText(DocumentLogPosition(position), column ? u"\x000E" : u"\f");
            done = describe(column ? "column break" : "page break", position);
            break;
        }
        case 5:
        case 6: {
            const ParagraphIndex paragraph = story.findParagraphIndex(DocumentLogPosition(position));
            formatParagraphRandomly(story, paragraph, random);
            done = "formatted paragraph " + std::to_string(paragraph.value());
            break;
        }
        case 7: {
            const int32_t length = uniform(random, 1, 60);
            const int32_t property = uniform(random, 0, 3);
            if (property == 0)
                story.applyCharacterFormatting(DocumentLogPosition(position), length, model::doubleFontSizeModifier(uniform(random, 12, 40)));
            else if (property == 1)
                story.applyCharacterFormatting(DocumentLogPosition(position), length, model::fontBoldModifier(chance(random, 50)));
            else if (property == 2)
                story.applyCharacterFormatting(DocumentLogPosition(position), length, model::hiddenModifier(chance(random, 50)));
            else
                story.applyCharacterFormatting(DocumentLogPosition(position), length, model::foreColorModifier(0xFF0000FFu));
            done = describe("character formatting", position, length) + " property " + std::to_string(property);
            break;
        }
        default: {
            const std::u16string word = randomWords(random, 1);
            story.insertText(DocumentLogPosition(position), word);
            done = describe("typed a word", position, static_cast<int32_t>(word.size()));
            break;
        }
        }
    } catch (const core::EditorException& refused) {
        return describe("refused edit", position) + ": " + refused.what();
    }
    batch.commit();
    return done;
}

} // namespace velmo::layout::testing
