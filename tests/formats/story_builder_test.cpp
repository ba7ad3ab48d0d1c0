#include "formats/story_builder.h"

#include "model/bookmarks/bookmark_collection.h"
#include "model/document_model.h"
#include "model/fields/field.h"
#include "model/fields/field_collection.h"
#include "model/model_integrity_checker.h"
#include "model/story/piece_table.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace velmo::formats {
namespace {

/// Builds the main story as a reader would, in a load of its own, and checks the model is sound.
void buildMainStory(model::DocumentModel& document, const std::function<void(StoryBuilder&)>& script)
{
    document.beginSetContent();
    StoryBuilder story(document.mainPieceTable());
    script(story);
    story.finish();
    document.endSetContent(model::DocumentModelChangeType::LoadNewDocument, false);
    EXPECT_THAT(model::findIntegrityProblems(document), ::testing::IsEmpty());
}

void paragraph(StoryBuilder& story, std::u16string_view text, bool endsSection = false)
{
    story.insertText(text);
    ParagraphEnd end;
    end.endsSection = endsSection;
    story.endParagraph(end);
}

/// One row of one cell holding `content`.
void singleCellTable(StoryBuilder& story, const std::function<void()>& content)
{
    story.beginTable();
    story.beginRow(0, 0);
    story.beginCell(model::TableCellPropertiesInfo{});
    content();
    story.endCell();
    story.endRow();
    story.endTable(0, 0, {});
}

// The contract every reader relies on: what a sequence of builder calls makes of a story. Marks
// show as the model stores them: "{" "}" "›" for a field's start, separator and end, "\x1D" for a
// section break.
TEST(StoryBuilderTest, CallsMakeTheStoryReadersExpect)
{
    struct Case {
        const char* name;
        std::function<void(StoryBuilder&)> script;
        std::u16string text;
        int32_t sections = 1;
        int32_t tables = 0;
        int32_t fields = 0;
        int32_t bookmarks = 0;
        int32_t lockedFields = 0;
    };
    const Case cases[] = {
        {"an empty story keeps its one paragraph", [](StoryBuilder&) {}, u"\r"},
        {"the last paragraph read is the story's own, not followed by an empty one",
         [](StoryBuilder& story) {
             paragraph(story, u"a");
             paragraph(story, u"b");
         },
         u"a\rb\r"},
        {"content after the last paragraph end joins the story's last paragraph",
         [](StoryBuilder& story) {
             paragraph(story, u"a");
             story.insertText(u"b");
         },
         u"a\rb\r"},
        {"a paragraph of the main story may end a section",
         [](StoryBuilder& story) {
             paragraph(story, u"a", true);
             paragraph(story, u"b");
         },
         u"a\x1D" u"b\r", 2},
        {"a paragraph in a table cannot end a section, and the table keeps the paragraph after it",
         [](StoryBuilder& story) { singleCellTable(story, [&] { paragraph(story, u"x", true); }); }, u"x\r\r", 1, 1},
        {"a cell read without a paragraph gets an empty one",
         [](StoryBuilder& story) { singleCellTable(story, [] {}); }, u"\r\r", 1, 1},
        {"fields still open close at the end",
         [](StoryBuilder& story) {
             story.beginField();
             story.insertText(u"PAGE");
         },
         u"{PAGE}\u203A\r", 1, 0, 1},
        {"a locked field keeps its lock, also when it closes at the end",
         [](StoryBuilder& story) {
             story.beginField(true);
             story.insertText(u"DATE");
             story.separateField();
             story.insertText(u"x");
             story.endField();
             story.beginField();
             story.insertText(u"PAGE");
             story.endField();
             story.beginField(true);
             story.insertText(u"TIME");
         },
         u"{DATE}x\u203A{PAGE}\u203A{TIME}\u203A\r", 1, 0, 3, 0, 2},
        {"fields nested too deep are left out in pairs",
         [](StoryBuilder& story) {
             for (int32_t depth = 0; depth <= StoryBuilder::kMaxFieldDepth; ++depth)
                 story.beginField();
             for (int32_t depth = 0; depth <= StoryBuilder::kMaxFieldDepth; ++depth)
                 story.endField();
         },
         std::u16string(StoryBuilder::kMaxFieldDepth, u'{') + [] {
             std::u16string ends;
             for (int32_t depth = 0; depth < StoryBuilder::kMaxFieldDepth; ++depth)
                 ends += u"}\u203A";
             return ends;
         }() + u"\r",
         1, 0, StoryBuilder::kMaxFieldDepth},
        {"bookmarks are made at the end from the marks met",
         [](StoryBuilder& story) {
             story.bookmarks().start("1", u"whole", story.currentLogPosition());
             paragraph(story, u"a");
             story.insertText(u"b");
             story.bookmarks().end("1", story.currentLogPosition());
             story.bookmarks().start("2", u"unended", story.currentLogPosition());
         },
         u"a\rb\r", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        buildMainStory(document, c.script);
        const model::PieceTable& story = document.mainPieceTable();
        EXPECT_EQ(story.storyText(), c.text);
        EXPECT_EQ(document.sectionCount(), c.sections);
        EXPECT_EQ(story.tableCellsManager().tableCount(), c.tables);
        EXPECT_EQ(story.fields().count(), c.fields);
        EXPECT_EQ(story.bookmarkCollection().count(), c.bookmarks);
        int32_t locked = 0;
        for (int32_t index = 0; index < story.fields().count(); ++index)
            locked += story.fields()[index].isLocked() ? 1 : 0;
        EXPECT_EQ(locked, c.lockedFields);
    }
}

TEST(StoryBuilderTest, TablesNestedTooDeepGoInAsParagraphsOfTheDeepestCell)
{
    constexpr int32_t kDepth = model::kMaxTableNestingLevel + 5;
    model::DocumentModel document;
    buildMainStory(document, [&](StoryBuilder& story) {
        const std::function<void(int32_t)> nest = [&](int32_t depth) {
            if (depth == kDepth) {
                paragraph(story, u"deep");
                return;
            }
            singleCellTable(story, [&] { nest(depth + 1); });
        };
        nest(0);
    });
    const model::PieceTable& story = document.mainPieceTable();
    EXPECT_EQ(story.storyText().substr(0, 5), u"deep\r");
    EXPECT_EQ(story.tableCellsManager().tableCount(), model::kMaxTableNestingLevel - 1);
}

} // namespace
} // namespace velmo::formats
