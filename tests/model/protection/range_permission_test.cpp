// Range permissions: who they grant editing, what a protected document lets the user edit, and
// how permissions follow edits, deletions, undo and copies.
#include "model/protection/range_editing_permissions.h"

#include "core/unicode_text.h"
#include "model/copy/insert_content_command.h"
#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/model_test_support.h"
#include "model/protection/range_permission_collection.h"
#include "model/story/piece_table.h"
#include "model/story/selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace velmo::model {
namespace {

DocumentLogPosition at(int32_t position)
{
    return DocumentLogPosition(position);
}

std::pair<int32_t, int32_t> range(const RangePermission& permission)
{
    return {permission.start().value(), permission.end().value()};
}

TEST(RangePermissionGrantTest, MatchesUserEMailOrGroupIgnoringCase)
{
    struct Case {
        const char* name;
        RangePermissionInfo permission;
        AuthenticationOptions user;
        bool granted;
    };
    const Case cases[] = {
        {"everyone, nobody signed in", {u"", u"Everyone"}, {}, true},
        {"everyone in lower case", {u"", u"everyone"}, {}, true},
        {"named user, nobody signed in", {u"alice", u""}, {}, false},
        {"named user, that user", {u"alice", u""}, {u"ALICE", u"", u"", u""}, true},
        {"named user, another user", {u"alice", u""}, {u"bob", u"", u"", u""}, false},
        {"user named by e-mail", {u"alice@example.org", u""}, {u"", u"", u"Alice@Example.org", u""}, true},
        {"group, member", {u"", u"Editors"}, {u"bob", u"editors", u"", u""}, true},
        {"group, no group given", {u"", u"Editors"}, {u"bob", u"", u"", u""}, false},
        {"empty permission, empty user", {u"", u""}, {}, false},
    };
    DocumentModel document;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RangePermission permission(document.mainPieceTable(), at(0), at(0), c.permission);
        EXPECT_EQ(isPermissionGranted(permission, c.user), c.granted);
    }
}

class RangePermissionTest : public ::testing::Test {
protected:
    RangePermissionTest()
    {
        story().insertText(at(0), u"Hello brave new world");
        story().insertParagraph(at(11)); // "Hello brave" | " new world"
    }

    PieceTable& story() { return document_.mainPieceTable(); }
    DocumentHistory& history() { return document_.history(); }
    const RangePermission& permission(int32_t index) { return story().rangePermissions()[index]; }
    void protect() { document_.enforceDocumentProtection(u""); }
    void select(int32_t start, int32_t end) { document_.selection().setRange(story(), at(start), at(end)); }

    DocumentModel document_;
};

TEST_F(RangePermissionTest, UnprotectedEverythingMayBeEdited)
{
    select(0, 5);
    EXPECT_TRUE(canEditRange(story(), at(0), at(20)));
    EXPECT_TRUE(canEditSelection(document_));
    EXPECT_TRUE(canEditSelectedParagraphs(document_));
    EXPECT_TRUE(canEditSelectedSections(document_));
}

TEST_F(RangePermissionTest, EditableOnlyWithinAGrantedPermission)
{
    story().createRangePermission(at(6), 5, {u"", u"Everyone"}); // "brave"
    story().createRangePermission(at(12), 4, {u"alice", u""});   // " new" after the mark at 11
    protect();
    struct Case {
        const char* name;
        int32_t start;
        int32_t end;
        bool editable;
    };
    const Case nobody[] = {
        {"inside everyone's", 7, 9, true},
        {"exactly everyone's", 6, 11, true},
        {"caret at its start", 6, 6, true},
        {"caret at its end", 11, 11, true},
        {"one before", 5, 11, false},
        {"one beyond", 6, 12, false},
        {"outside", 0, 2, false},
        {"named user's, signed out", 12, 16, false},
    };
    for (const Case& c : nobody) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canEditRange(story(), at(c.start), at(c.end)), c.editable);
    }
    document_.authenticationOptions().userName = u"Alice";
    const Case alice[] = {
        {"named user's", 12, 16, true},
        {"named user's, one beyond", 12, 17, false},
        {"named user's, one before", 11, 16, false},
        {"still everyone's", 6, 11, true},
    };
    for (const Case& c : alice) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canEditRange(story(), at(c.start), at(c.end)), c.editable);
    }
}

TEST_F(RangePermissionTest, EndsPastTheStoryAreTakenBackToItsLastMark)
{
    story().createRangePermission(at(12), 100, {u"", u"Everyone"}); // clamped to the last mark, 22
    EXPECT_EQ(range(permission(0)), std::make_pair(12, 22));
    protect();
    EXPECT_TRUE(canEditRange(story(), at(15), at(500)));
}

TEST_F(RangePermissionTest, SelectionGates)
{
    story().createRangePermission(at(0), 12, {u"", u"Everyone"}); // the first paragraph with its mark
    protect();
    select(2, 4);
    EXPECT_TRUE(canEditSelection(document_));
    EXPECT_TRUE(canEditSelectedParagraphs(document_));
    select(2, 12); // up to the start of the second paragraph: that one is not touched
    EXPECT_TRUE(canEditSelectedParagraphs(document_));
    select(2, 13);
    EXPECT_FALSE(canEditSelection(document_));
    EXPECT_FALSE(canEditSelectedParagraphs(document_));
    select(14, 14);
    EXPECT_FALSE(canEditSelection(document_));
    EXPECT_FALSE(canEditSelectedSections(document_)) << "the section holds text no one may edit";

    // Several items: every one must pass.
    document_.selection().setItems(story(), {{at(1), at(2)}, {at(3), at(5)}});
    EXPECT_TRUE(canEditSelectedCharacters(document_));
    document_.selection().setItems(story(), {{at(1), at(2)}, {at(13), at(15)}});
    EXPECT_FALSE(canEditSelectedCharacters(document_));
}

TEST_F(RangePermissionTest, ParagraphsAreWidenedToTheirMarks)
{
    story().createRangePermission(at(0), 11, {u"", u"Everyone"}); // the first paragraph without its mark
    protect();
    select(2, 4);
    EXPECT_TRUE(canEditSelection(document_));
    EXPECT_FALSE(canEditSelectedParagraphs(document_)) << "a paragraph command changes the mark too";
}

TEST_F(RangePermissionTest, FollowsInsertionsBeforeAndDeletionsAcrossIt)
{
    const RangePermission& brave = story().createRangePermission(at(6), 5, {u"", u"Everyone"});
    story().insertText(at(0), u"Oh, ");
    EXPECT_EQ(range(brave), std::make_pair(10, 15));
    story().deleteContent(at(8), 4); // "o br": across the permission's start
    EXPECT_EQ(range(brave), std::make_pair(8, 11));
    expectSound(document_);
    history().undo();
    EXPECT_EQ(range(brave), std::make_pair(10, 15));
    history().undo();
    EXPECT_EQ(range(brave), std::make_pair(6, 11));
    expectSound(document_);
}

TEST_F(RangePermissionTest, EditsAndUndoRetraceTheDump)
{
    const std::vector<std::function<void()>> script = {
        [&] { story().createRangePermission(at(6), 9, {u"bob", u""}); },
        [&] { story().insertText(at(6), u"X"); },
        [&] { story().insertParagraph(at(8)); },
        [&] { story().deleteContent(at(2), 10); },
        [&] { story().createRangePermission(at(1), 0, {u"", u"Everyone"}); },
        [&] { story().deleteRangePermission(0); },
    };
    expectScriptRetracesDumps(document_, script);
}

TEST_F(RangePermissionTest, DeletingItsWholeTextTakesItAway)
{
    story().createRangePermission(at(7), 2, {u"", u"Everyone"});
    const std::string before = dumpDocument(document_);
    story().deleteContent(at(6), 5);
    EXPECT_TRUE(story().rangePermissions().isEmpty());
    history().undo();
    EXPECT_EQ(dumpDocument(document_), before);
}

TEST_F(RangePermissionTest, CopiedAlongWithBookmarks)
{
    DocumentModel source;
    source.mainPieceTable().insertText(at(0), u"abcdef");
    source.mainPieceTable().createRangePermission(at(1), 3, {u"carol", u"Editors"});
    InsertContentFlags flags;
    flags.copyBookmarks = true;
    PieceTableInsertContentConvertedToDocumentModelCommand(story(), at(6), source, InsertOptions::KeepSourceFormatting, flags).execute();
    ASSERT_EQ(story().rangePermissions().count(), 1);
    EXPECT_EQ(range(permission(0)), std::make_pair(7, 10));
    EXPECT_EQ(permission(0).info(), (RangePermissionInfo{u"carol", u"Editors"}));
    expectSound(document_);
}

} // namespace
} // namespace velmo::model
