#include "formats/plain_text_exporter.h"

#include "model/document_model.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/document_cache.h"
#include "model/numbering/list_level.h"
#include "model/numbering/list_test_support.h"
#include "model/pictures/floating_object_anchor_run.h"
#include "model/pictures/paragraph_frames.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/text_box_content_type.h"
#include "model/pictures/text_box_floating_object_content.h"
#include "model/story/content_type.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"
#include "model/styles/property_modifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>

namespace velmo::formats {
namespace {

using model::RunKind;

std::u16string exportText(const model::DocumentModel& document, PlainTextDocumentExporterOptions options = {})
{
    PlainTextExporter exporter(document, std::move(options));
    return exporter.exportText();
}

TEST(PlainTextExporterTest, ParagraphsAreLinesWithoutATrailingBreak)
{
    model::DocumentModel document;
    document.mainPieceTable().insertPlainText(DocumentLogPosition(0), u"A\nB");
    EXPECT_EQ(exportText(document), u"A\r\nB");

    PlainTextDocumentExporterOptions utf8;
    utf8.encoding = core::Encoding::fromCodePage(65001);
    PlainTextExporter exporter(document, utf8);
    const std::vector<uint8_t> bytes = exporter.exportContent();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\xEF\xBB\xBF" "A\r\nB");
}

TEST(PlainTextExporterTest, TextRunsAreWrittenAsTheyShow)
{
    model::DocumentModel document;
    model::PieceTable& story = document.mainPieceTable();
    story.insertText(DocumentLogPosition(0), u"one\vtwo caps");
    story.insertParagraph(DocumentLogPosition(12));
    story.applyCharacterFormatting(DocumentLogPosition(8), 4, model::allCapsModifier(true));
    story.insertText(DocumentLogPosition(13), u"secret");
    story.applyCharacterFormatting(DocumentLogPosition(13), 7, model::hiddenModifier(true));
    story.insertText(DocumentLogPosition(1), u"\x1F"); // an optional hyphen is Unicode's soft hyphen
    EXPECT_EQ(exportText(document), u"o\u00ADne\r\ntwo CAPS") << "a wholly hidden paragraph is left out";
}

TEST(PlainTextExporterTest, FieldsAreWrittenAsTheirResultUnlessHiddenTextIsExported)
{
    model::DocumentModel document;
    model::PieceTable& story = document.mainPieceTable();
    model::InputPosition position = story.createInputPosition(DocumentLogPosition(0));
    story.insertText(position, u"a");
    story.insertObjectRun(position, RunKind::FieldCodeStart);
    story.insertText(position, u"PAGE");
    story.insertObjectRun(position, RunKind::FieldCodeEnd);
    story.insertText(position, u"1");
    story.insertObjectRun(position, RunKind::FieldResultEnd);
    story.insertText(position, u"b");
    EXPECT_EQ(exportText(document), u"a1b");

    PlainTextDocumentExporterOptions withCodes;
    withCodes.exportHiddenText = true;
    withCodes.fieldCodeStartMarker = u"{";
    withCodes.fieldCodeEndMarker = u"}";
    withCodes.fieldResultEndMarker = u"|";
    EXPECT_EQ(exportText(document, withCodes), u"a{PAGE}1|b");
}

TEST(PlainTextExporterTest, NotesFollowTheMainTextBehindASeparator)
{
    model::DocumentModel document;
    model::PieceTable& story = document.mainPieceTable();
    story.insertText(DocumentLogPosition(0), u"Text and more");
    model::InputPosition position = story.createInputPosition(DocumentLogPosition(4));
    document.insertNote(position, RunKind::FootNote).pieceTable().insertText(DocumentLogPosition(0), u"First note");
    position = story.createInputPosition(DocumentLogPosition(14));
    document.insertNote(position, RunKind::FootNote).pieceTable().insertText(DocumentLogPosition(0), u"Second note");
    position = story.createInputPosition(DocumentLogPosition(0));
    document.insertNote(position, RunKind::EndNote).pieceTable().insertText(DocumentLogPosition(0), u"The end");
    const std::u16string hyphens(60, u'-');
    EXPECT_EQ(exportText(document), u"[1]Text[1] and more[2]\r\n" + hyphens + u"\r\nFirst note\r\nSecond note\r\n" + hyphens +
                                         u"\r\nThe end");

    PlainTextDocumentExporterOptions custom;
    custom.footNoteNumberStringFormat = u"(%1:d/%2:d)";
    custom.footNoteSeparator = u"__";
    custom.endNoteNumberStringFormat = u"<%s>";
    EXPECT_EQ(exportText(document, custom), u"<1>Text(1/0) and more(2/1)\r\n__\r\nFirst note\r\nSecond note\r\n" + hyphens +
                                                u"\r\nThe end");
}

/// Paragraphs "p0", "p1"... of which `levels[i]` >= 0 puts paragraph i at that level of list
/// instance `instances[i]`.
void numberParagraphs(model::DocumentModel& document, const std::vector<int32_t>& instances, const std::vector<int32_t>& levels)
{
    model::writeParagraphs(document, static_cast<int32_t>(levels.size()));
    for (size_t index = 0; index < levels.size(); ++index) {
        if (levels[index] >= 0)
            document.mainPieceTable().addNumberingListToParagraph(ParagraphIndex(static_cast<int32_t>(index)),
                                                                  instances[index], levels[index]);
    }
}

TEST(PlainTextExporterTest, ListParagraphsStartWithTheirNumber)
{
    using BuildDocument = void (*)(model::DocumentModel& document);
    struct Case {
        const char* name;
        BuildDocument setup;
        bool exportBulletsAndNumbering;
        std::u16string expected;
    };
    const Case cases[] = {
        {"levels count apart and a second instance starts again",
         [](model::DocumentModel& document) {
             const int32_t first = model::addMultiLevelList(document);
             const int32_t second =
                 model::addListInstance(document, document.numbering().numberingList(first).abstractNumberingListIndex());
             model::NumberingListReferenceLevel& restart = document.numbering().numberingListCore(second).level(0);
             restart.overrideStart = true;
             restart.newStart = 1;
             numberParagraphs(document, {first, first, first, -1, first, second, second}, {0, 1, 1, -1, 0, 0, 1});
         },
         true, u"1.\tp0\r\n1.1.\tp1\r\n1.2.\tp2\r\np3\r\n2.\tp4\r\n1.\tp5\r\n1.1.\tp6"},
        {"bullets",
         [](model::DocumentModel& document) {
             std::mt19937 random(7);
             const int32_t bullets = model::addListInstance(
                 document, model::DefaultNumberingListHelper(random).insertDefaultBulletNumberingList(document, 720));
             numberParagraphs(document, {bullets, bullets}, {0, 1});
         },
         // The default bullets are drawn in Symbol: its bullet, and the Greek omicron that its "o" is.
         true, u"\u2022\tp0\r\n\u03BF\tp1"},
        {"bullets drawn in symbol fonts show as the characters they draw; numbers keep their letters",
         [](model::DocumentModel& document) {
             const int32_t list = model::addMultiLevelList(document);
             const int32_t abstractList = document.numbering().numberingList(list).abstractNumberingListIndex();
             const auto setLevel = [&](int32_t levelIndex, std::u16string_view font, std::u16string_view displayFormat,
                                       model::NumberingFormat format) {
                 model::CharacterFormattingBase formatting;
                 formatting.setFontName(std::u16string(font));
                 const int32_t fontIndex = document.cache().characterFormattingCache().add(formatting);
                 document.numbering().changeListLevel(abstractList, levelIndex, [&](model::ListLevel& level) {
                     level.characterPropertiesIndex = fontIndex;
                     level.listLevelProperties.displayFormatString = displayFormat;
                     level.listLevelProperties.format = format;
                 });
             };
             setLevel(0, u"Symbol", u"\uF0B7", model::NumberingFormat::Bullet);
             setLevel(1, u"WINGDINGS", u"\u00A7", model::NumberingFormat::Bullet);
             setLevel(2, u"Arial", u"\uF0B7", model::NumberingFormat::Bullet);
             setLevel(3, u"Symbol", u"%3:s)", model::NumberingFormat::LowerLetter);
             numberParagraphs(document, {list, list, list, list}, {0, 1, 2, 3});
         },
         true, u"\u2022\tp0\r\n\u25AA\tp1\r\n\uF0B7\tp2\r\na)\tp3"},
        {"a level followed by a space, one followed by nothing, one that shows no number",
         [](model::DocumentModel& document) {
             const int32_t list = model::addMultiLevelList(document);
             const int32_t abstractList = document.numbering().numberingList(list).abstractNumberingListIndex();
             document.numbering().changeListLevel(abstractList, 0, [](model::ListLevel& level) {
                 level.listLevelProperties.separator = u' ';
             });
             document.numbering().changeListLevel(abstractList, 1, [](model::ListLevel& level) {
                 level.listLevelProperties.separator = u'\0';
             });
             document.numbering().changeListLevel(abstractList, 2, [](model::ListLevel& level) {
                 level.listLevelProperties.displayFormatString.clear();
             });
             numberParagraphs(document, {list, list, list}, {0, 1, 2});
         },
         true, u"1. p0\r\n1.1.p1\r\np2"},
        {"switched off",
         [](model::DocumentModel& document) {
             const int32_t list = model::addMultiLevelList(document);
             numberParagraphs(document, {list, list}, {0, 1});
         },
         false, u"p0\r\np1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        c.setup(document);
        PlainTextDocumentExporterOptions options;
        options.exportBulletsAndNumbering = c.exportBulletsAndNumbering;
        EXPECT_EQ(exportText(document, options), c.expected);
    }
}

/// Adds a text box holding `text`, anchored at the start of the paragraph holding `position`;
/// returns the box's story.
model::PieceTable& addTextBox(model::DocumentModel& document, int32_t position, std::u16string_view text)
{
    model::FloatingObjectAnchorRun& anchor = model::insertTextBox(document.mainPieceTable(), DocumentLogPosition(position));
    model::PieceTable& box = static_cast<model::TextBoxFloatingObjectContent&>(anchor.content()).textBox().pieceTable();
    box.insertPlainText(DocumentLogPosition(0), std::u16string(text));
    return box;
}

TEST(PlainTextExporterTest, TextBoxesFollowTheParagraphTheyAreAnchoredIn)
{
    model::DocumentModel document;
    model::PieceTable& story = document.mainPieceTable();
    story.insertPlainText(DocumentLogPosition(0), u"First\nSecond\nLast");
    addTextBox(document, 6, u"Boxed\nin two lines");
    addTextBox(document, 6, u"Anchored before it"); // at the paragraph's start, so ahead of the first box
    addTextBox(document, 0, u"Hidden");
    story.applyCharacterFormatting(DocumentLogPosition(0), 1, model::hiddenModifier(true)); // its anchor
    model::PieceTable& lastBox = addTextBox(document, story.paragraph(ParagraphIndex(2)).logPosition().value(), u"Numbered");
    const std::u16string start = u"First\r\nSecond\r\nAnchored before it\r\nBoxed\r\nin two lines\r\nLast\r\n";
    EXPECT_EQ(exportText(document), start + u"Numbered");

    lastBox.addNumberingListToParagraph(ParagraphIndex(0), model::addMultiLevelList(document), 0);
    EXPECT_EQ(exportText(document), start + u"1.\tNumbered") << "a list item in a box shows its number";
}

TEST(PlainTextExporterTest, ADropCapitalJoinsItsParagraph)
{
    using Frame = model::ParagraphFrameFormattingInfo;
    using O = model::UseParagraphFrameOption;
    const auto dropCapital = [](model::DropCapLocation location) {
        model::ParagraphFrameFormatting frame;
        frame.set(&Frame::dropCap, location, O::UseDropCap);
        frame.set(&Frame::dropCapVerticalHeightInLines, 3, O::UseDropCapVerticalHeightInLines);
        frame.set(&Frame::textWrapType, model::ParagraphFrameTextWrapType::Around, O::UseTextWrapType);
        return frame;
    };
    model::ParagraphFrameFormatting plainFrame;
    plainFrame.set(&Frame::width, 2000, O::UseWidth);
    struct Case {
        const char* name;
        std::u16string text;
        int32_t framedParagraph;
        model::ParagraphFrameFormatting frame;
        bool table; // the first two paragraphs are the two cells of a table
        std::u16string expected;
    };
    const Case cases[] = {
        {"dropped", u"D\nrop cap.\nNext", 0, dropCapital(model::DropCapLocation::Drop), false, u"Drop cap.\r\nNext"},
        {"in the margin", u"D\nrop cap.", 0, dropCapital(model::DropCapLocation::Margin), false, u"Drop cap."},
        {"a frame that is no drop capital", u"Framed\nNext", 0, plainFrame, false, u"Framed\r\nNext"},
        {"the last paragraph has nothing to join", u"Text\nD", 1, dropCapital(model::DropCapLocation::Drop), false,
         u"Text\r\nD"},
        {"nor the last paragraph of a table cell", u"D\nrop\nAfter", 0, dropCapital(model::DropCapLocation::Drop), true,
         u"D\r\nrop\r\nAfter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        model::PieceTable& story = document.mainPieceTable();
        story.insertPlainText(DocumentLogPosition(0), c.text);
        if (c.table)
            story.createTable(ParagraphIndex(0), 1, 2);
        model::setFrameProperties(story.paragraph(ParagraphIndex(c.framedParagraph)), c.frame);
        EXPECT_EQ(exportText(document), c.expected);
    }

    SCOPED_TRACE("a text box anchored in the drop capital follows the whole paragraph");
    model::DocumentModel document;
    document.mainPieceTable().insertPlainText(DocumentLogPosition(0), u"D\nrop cap.");
    addTextBox(document, 0, u"Boxed");
    model::setFrameProperties(document.mainPieceTable().paragraph(ParagraphIndex(0)), dropCapital(model::DropCapLocation::Drop));
    EXPECT_EQ(exportText(document), u"Drop cap.\r\nBoxed");
}

TEST(PlainTextExporterTest, FinalLineBreakTrimming)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {"empty document", u"", u""},
        {"an empty last paragraph keeps the break before it", u"A\n", u"A\r\n\r\n"},
        {"two empty paragraphs", u"\n", u"\r\n\r\n"},
        {"a line break at the end of a run", u"A\v", u"A\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        document.mainPieceTable().insertPlainText(DocumentLogPosition(0), c.text);
        EXPECT_EQ(exportText(document), c.expected);
    }
}

} // namespace
} // namespace velmo::formats

#include "formats/document_file_service.h"

namespace velmo::formats {
namespace {

TEST(PlainTextRoundTripTest, WritingAndReadingAgainKeepsEveryParagraph)
{
    const std::u16string texts[] = {u"", u"a", u"a\n", u"a\n\n", u"\n", u"\n\n", u"a\nb", u"a\n\nb\n", u"\u0159\u00A0x"};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        model::DocumentModel original;
        original.mainPieceTable().insertPlainText(DocumentLogPosition(0), text);
        PlainTextDocumentExporterOptions exportOptions;
        exportOptions.encoding = core::Encoding::fromCodePage(65001);
        const std::vector<uint8_t> bytes = saveDocumentToMemory(original, model::DocumentFormat::PlainText, exportOptions);
        model::DocumentModel reread;
        loadDocument(reread, bytes, model::DocumentFormat::PlainText, PlainTextDocumentImporterOptions{});
        std::u16string expected = original.mainPieceTable().storyText();
        std::replace(expected.begin(), expected.end(), u'\u00A0', u' ');
        EXPECT_EQ(reread.mainPieceTable().storyText(), expected);
    }
}

} // namespace
} // namespace velmo::formats
