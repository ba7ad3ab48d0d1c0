// Document protection and range permissions through the DOCX reader and writer. The hashes of
// the password "velmo" with the salt 10 11 .. 1F come from tests/model/protection/password_hashes.py.
#include "core/unicode_text.h"
#include "formats/docx_test_support.h"
#include "formats/interval_mark_collector.h"
#include "formats/zip/zip_stream_reader.h"
#include "model/document_model.h"
#include "model/history/document_history.h"
#include "model/protection/range_editing_permissions.h"
#include "model/protection/range_permission_collection.h"
#include "model/story/piece_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::formats {
namespace {

using testing::loadDocx;
using testing::makeDocx;
using testing::saveDocx;

constexpr const char* kSalt = "EBESExQVFhcYGRobHB0eHw==";
constexpr const char* kSha1Hash = "kWQCaUBcDkrcJcUMdQgB7vVOjYU="; // 100000 rounds

std::string settingsPart(const std::string& protection)
{
    return std::string("<w:settings ") + testing::kWordNamespaces + ">" + protection + "</w:settings>";
}

std::string protectedSettings()
{
    return settingsPart(std::string(R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:cryptProviderType="rsaFull" )") +
                        R"(w:cryptAlgorithmClass="hash" w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="4" )" +
                        R"(w:cryptSpinCount="100000" w:hash=")" + kSha1Hash + R"(" w:salt=")" + kSalt + R"("/>)");
}

/// Two permissions: everyone's over "open" in the body, Alice's over the cell's "mine".
constexpr const char* kBody =
    R"(<w:p><w:r><w:t>Fixed </w:t></w:r><w:permStart w:id="0" w:edGrp="everyone"/><w:r><w:t>open</w:t></w:r>)"
    R"(<w:permEnd w:id="0"/><w:r><w:t> text</w:t></w:r></w:p>)"
    R"(<w:tbl><w:tr><w:tc><w:p><w:permStart w:id="1" w:ed="alice@example.org"/><w:r><w:t>mine</w:t></w:r>)"
    R"(<w:permEnd w:id="1"/></w:p></w:tc></w:tr></w:tbl><w:p/>)";

std::string partText(const std::vector<uint8_t>& package, const std::string& name)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ZIPStreamReader(package).extract(name, bytes));
    return std::string(bytes.begin(), bytes.end());
}

/// "user/group start..end" of each permission of the story.
std::vector<std::string> describe(const model::PieceTable& story)
{
    std::vector<std::string> result;
    const model::RangePermissionCollection& permissions = story.rangePermissions();
    for (int32_t index = 0; index < permissions.count(); ++index) {
        const model::RangePermission& permission = permissions[index];
        result.push_back(core::utf16ToUtf8(permission.userName()) + "/" + core::utf16ToUtf8(permission.group()) + " " +
                         std::to_string(permission.start().value()) + ".." + std::to_string(permission.end().value()));
    }
    return result;
}

TEST(DocxProtectionTest, ProtectedDocumentWithPermissionsReadsAndRoundTrips)
{
    model::DocumentModel document;
    loadDocx(document, makeDocx(kBody, {{"word/settings.xml", protectedSettings()}}));
    document.setDocumentFormat(model::DocumentFormat::OpenXml);
    EXPECT_TRUE(document.isDocumentProtectionEnabled());
    EXPECT_EQ(document.protectionProperties().hashAlgorithmType(), model::HashAlgorithmType::SHA1);
    EXPECT_EQ(document.protectionProperties().hashIterationCount(), 100000);
    EXPECT_EQ(document.protectionProperties().passwordPrefix().size(), 16u);
    EXPECT_TRUE(document.checkDocumentProtectionPassword(u"velmo"));
    EXPECT_FALSE(document.checkDocumentProtectionPassword(u"velmO"));
    EXPECT_EQ(describe(document.mainPieceTable()), (std::vector<std::string>{"/Everyone 6..10", "alice@example.org/ 16..20"}));
    EXPECT_FALSE(document.history().canUndo());

    model::PieceTable& main = document.mainPieceTable();
    EXPECT_TRUE(model::canEditRange(main, DocumentLogPosition(6), DocumentLogPosition(10)));
    EXPECT_FALSE(model::canEditRange(main, DocumentLogPosition(16), DocumentLogPosition(20)));
    document.authenticationOptions().eMail = u"Alice@Example.org";
    EXPECT_TRUE(model::canEditRange(main, DocumentLogPosition(16), DocumentLogPosition(20)));

    testing::expectRoundTrip(document);
    EXPECT_TRUE(document.removeDocumentProtection(u"velmo"));
}

TEST(DocxProtectionTest, WrittenWhereTheSchemaPutsIt)
{
    model::DocumentModel document;
    loadDocx(document, makeDocx(kBody, {{"word/settings.xml", protectedSettings()}}));
    const std::vector<uint8_t> package = saveDocx(document);
    const std::string settings = partText(package, "word/settings.xml");
    EXPECT_NE(settings.find(std::string(R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:cryptProviderType="rsaFull" )") +
                            R"(w:cryptAlgorithmClass="hash" w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="4" )" +
                            R"(w:cryptSpinCount="100000" w:hash=")" + kSha1Hash + R"(" w:salt=")" + kSalt + R"("/><w:defaultTabStop)"),
              std::string::npos)
        << settings;
    const std::string body = partText(package, "word/document.xml");
    EXPECT_NE(body.find(R"(<w:permStart w:id="0" w:edGrp="everyone"/>)"), std::string::npos) << body;
    EXPECT_NE(body.find(R"(<w:permStart w:id="1" w:ed="alice@example.org"/>)"), std::string::npos) << body;
    EXPECT_NE(body.find(R"(<w:permEnd w:id="1"/>)"), std::string::npos) << body;

    // No protection, no element; protection without a password, no hash attributes; enforcement
    // of another kind of protection is kept as no protection.
    model::DocumentModel plain;
    EXPECT_EQ(partText(saveDocx(plain), "word/settings.xml").find("documentProtection"), std::string::npos);
    model::DocumentModel forms;
    loadDocx(forms, makeDocx("<w:p/>", {{"word/settings.xml", settingsPart(R"(<w:documentProtection w:edit="forms" w:enforcement="1"/>)")}}));
    const std::string formsSettings = partText(saveDocx(forms), "word/settings.xml");
    EXPECT_NE(formsSettings.find(R"(<w:documentProtection w:edit="none" w:enforcement="1"/>)"), std::string::npos) << formsSettings;
    testing::expectRoundTrip(forms);
    plain.enforceDocumentProtection(u"");
    const std::string unprotected = partText(saveDocx(plain), "word/settings.xml");
    EXPECT_NE(unprotected.find(R"(<w:documentProtection w:edit="readOnly" w:enforcement="1"/>)"), std::string::npos) << unprotected;
}

TEST(DocxProtectionTest, ProtectionAttributes)
{
    struct Case {
        const char* name;
        std::string element;
        const char* dump; // the dump's protection line
    };
    const Case cases[] = {
        {"read-only without a password", R"(<w:documentProtection w:edit="readOnly" w:enforcement="true"/>)",
         "protection enforce=1 read-only algorithm=0 spin=1"},
        {"other kinds of protection are not read-only", R"(<w:documentProtection w:edit="forms" w:enforcement="on"/>)",
         "protection enforce=1 algorithm=0 spin=1"},
        {"the older spelling, not enforced", R"(<w:documentProtection w:edit="read-only" w:enforcement="0"/>)",
         "protection enforce=0 read-only algorithm=0 spin=1"},
        {"the newer form names the digest",
         std::string(R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:algorithmName="SHA-512" w:spinCount="3" )") +
             R"(w:hashValue="AAEC" w:saltValue=")" + kSalt + R"("/>)",
         "protection enforce=1 read-only algorithm=14 spin=3 hash=000102 salt=101112131415161718191A1B1C1D1E1F"},
        {"the legacy key, its bytes reversed", R"(<w:documentProtection w:edit="readOnly" w:unprotectPassword="66C7AD2A"/>)",
         "protection enforce=0 read-only algorithm=0 spin=1 legacy=2AADC766"},
        {"a zero legacy key is none", R"(<w:documentProtection w:edit="readOnly" w:unprotectPassword="00000000"/>)",
         "protection enforce=0 read-only algorithm=0 spin=1"},
        {"an unknown digest name", R"(<w:documentProtection w:edit="readOnly" w:algorithmName="WHIRLPOOL" w:hashValue="AAEC"/>)",
         "protection enforce=0 read-only algorithm=-1 spin=1 hash=000102"},
        {"unreadable hash and key are left out", R"(<w:documentProtection w:edit="readOnly" w:hash="%%" w:unprotectPassword="xyz"/>)",
         "protection enforce=0 read-only algorithm=0 spin=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        loadDocx(document, makeDocx("<w:p/>", {{"word/settings.xml", settingsPart(c.element)}}));
        const std::string dump = model::dumpDocument(document);
        const size_t line = dump.find("\nprotection ");
        ASSERT_NE(line, std::string::npos) << dump;
        EXPECT_EQ(dump.substr(line + 1, dump.find('\n', line + 1) - line - 1), c.dump);
    }
}

TEST(DocxProtectionTest, UnmatchedOrBackwardsMarksAreDropped)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> permissions;
    };
    const Case cases[] = {
        {"an end without a start, a start without an end",
         R"(<w:p><w:permEnd w:id="5"/><w:r><w:t>ab</w:t></w:r><w:permStart w:id="6" w:edGrp="everyone"/></w:p>)", {}},
        {"an end before its start, marks without ids",
         R"(<w:p><w:permEnd w:id="1"/><w:r><w:t>ab</w:t></w:r><w:permStart w:id="1" w:ed="x"/><w:permStart w:ed="y"/><w:permEnd/></w:p>)",
         {}},
        {"a group of the format's own, and one it does not know",
         R"(<w:p><w:permStart w:id="1" w:edGrp="editors"/><w:permStart w:id="2" w:edGrp="team"/><w:r><w:t>ab</w:t></w:r>)"
         R"(<w:permEnd w:id="1"/><w:permEnd w:id="2"/></w:p>)",
         {"/Editors 0..2", "/team 0..2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::DocumentModel document;
        loadDocx(document, makeDocx(c.body));
        EXPECT_EQ(describe(document.mainPieceTable()), c.permissions);
        EXPECT_THAT(model::findIntegrityProblems(document), ::testing::IsEmpty());
    }
}

TEST(DocxProtectionTest, AStoryTakesABoundedNumberOfPermissions)
{
    const size_t count = RangePermissionCollector::kMaxIntervals + 1000;
    std::string body = "<w:p><w:r><w:t>x</w:t></w:r>";
    body.reserve(count * 70);
    for (size_t index = 0; index < count; ++index) {
        const std::string id = std::to_string(index);
        body += R"(<w:permStart w:id=")" + id + R"(" w:edGrp="everyone"/><w:permEnd w:id=")" + id + R"("/>)";
    }
    body += "</w:p>";
    model::DocumentModel document;
    loadDocx(document, makeDocx(body));
    EXPECT_EQ(static_cast<size_t>(document.mainPieceTable().rangePermissions().count()), RangePermissionCollector::kMaxIntervals);
}

} // namespace
} // namespace velmo::formats
