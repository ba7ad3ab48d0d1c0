// Protecting a document, checking and removing its password, and undoing all of it.
#include "model/document_model.h"

#include "core/editor_exception.h"
#include "model/history/document_history.h"
#include "model/model_test_support.h"
#include "model/protection/password_hash_code_calculator.h"

#include <gtest/gtest.h>

namespace velmo::model {
namespace {

class DocumentProtectionTest : public ::testing::Test {
protected:
    DocumentProtectionTest() { document_.setDocumentFormat(DocumentFormat::OpenXml); }

    const DocumentProtectionInfo& info() const { return document_.protectionProperties().info(); }

    DocumentModel document_;
};

TEST_F(DocumentProtectionTest, EnforcingWithAPasswordStoresItsHashes)
{
    document_.enforceDocumentProtection(u"velmo");
    EXPECT_TRUE(document_.isDocumentProtectionEnabled());
    EXPECT_EQ(info().hashAlgorithmType, HashAlgorithmType::SHA1);
    EXPECT_EQ(info().hashIterationCount, 100000);
    EXPECT_EQ(info().passwordHash.size(), 20u);
    EXPECT_EQ(info().passwordPrefix.size(), 16u);
    EXPECT_EQ(info().word2003PasswordHash, PasswordHashCodeCalculator::calculateLegacyPasswordHash(u"velmo"));
    EXPECT_EQ(info().openOfficePasswordHash, PasswordHashCodeCalculator::calculateOpenOfficePasswordHash(u"velmo"));
    EXPECT_EQ(info().passwordHash, PasswordHashCodeCalculator::calculateEditorPasswordHash(u"velmo", info().passwordPrefix,
                                                                                         HashAlgorithmType::SHA1, 100000));

    const std::vector<uint8_t> firstSalt = info().passwordPrefix;
    document_.forceRemoveDocumentProtection();
    document_.enforceDocumentProtection(u"velmo");
    EXPECT_NE(info().passwordPrefix, firstSalt) << "a new salt each time";
}

TEST_F(DocumentProtectionTest, WrongPasswordLeavesProtectionOn)
{
    document_.enforceDocumentProtection(u"velmo");
    EXPECT_FALSE(document_.checkDocumentProtectionPassword(u"Velmo"));
    EXPECT_FALSE(document_.removeDocumentProtection(u"wrong"));
    EXPECT_FALSE(document_.removeDocumentProtection(u""));
    EXPECT_TRUE(document_.isDocumentProtectionEnabled());
    EXPECT_TRUE(document_.removeDocumentProtection(u"velmo"));
    EXPECT_FALSE(document_.isDocumentProtectionEnabled());
    // The rest of the record stays for the next file written.
    EXPECT_EQ(info().protectionType, DocumentProtectionType::ReadOnly);
    EXPECT_EQ(info().passwordHash.size(), 20u);
}

TEST_F(DocumentProtectionTest, EmptyPasswordClearsTheHashesAndAnyPasswordRemovesIt)
{
    document_.enforceDocumentProtection(u"velmo");
    document_.forceRemoveDocumentProtection();
    document_.enforceDocumentProtection(u"");
    EXPECT_TRUE(document_.isDocumentProtectionEnabled());
    EXPECT_EQ(info().hashAlgorithmType, HashAlgorithmType::None);
    EXPECT_EQ(info().hashIterationCount, 0);
    EXPECT_TRUE(info().passwordHash.empty() && info().passwordPrefix.empty() && info().word2003PasswordHash.empty() &&
                info().openOfficePasswordHash.empty());
    EXPECT_TRUE(document_.checkDocumentProtectionPassword(u""));
    EXPECT_TRUE(document_.removeDocumentProtection(u""));
}

TEST_F(DocumentProtectionTest, EnforcingAndRemovingAreUndoSteps)
{
    const int32_t steps = document_.history().count();
    const std::string unprotected = dumpDocument(document_);
    document_.enforceDocumentProtection(u"velmo");
    const std::string protectedDump = dumpDocument(document_);
    EXPECT_NE(protectedDump, unprotected);
    ASSERT_TRUE(document_.removeDocumentProtection(u"velmo"));
    EXPECT_EQ(document_.history().count(), steps + 2);
    document_.history().undo();
    EXPECT_TRUE(document_.isDocumentProtectionEnabled());
    EXPECT_EQ(dumpDocument(document_), protectedDump);
    document_.history().undo();
    EXPECT_FALSE(document_.isDocumentProtectionEnabled());
    EXPECT_EQ(dumpDocument(document_), unprotected);
    document_.history().redo();
    EXPECT_EQ(dumpDocument(document_), protectedDump);
    document_.history().redo();
    EXPECT_FALSE(document_.isDocumentProtectionEnabled());
}

TEST_F(DocumentProtectionTest, EnabledOnlyWhenEnforcedAndReadOnly)
{
    DocumentProtectionProperties& properties = document_.protectionProperties();
    properties.setEnforceProtection(true);
    EXPECT_FALSE(document_.isDocumentProtectionEnabled());
    properties.setProtectionType(DocumentProtectionType::ReadOnly);
    EXPECT_TRUE(document_.isDocumentProtectionEnabled());
    properties.setEnforceProtection(false);
    EXPECT_FALSE(document_.isDocumentProtectionEnabled());
    document_.history().undo();
    EXPECT_TRUE(document_.isDocumentProtectionEnabled());
}

TEST_F(DocumentProtectionTest, CheckFollowsTheHashesTheFormatStores)
{
    struct Case {
        const char* name;
        DocumentFormat format;
        bool protectionHash;
        bool legacyKey;
        bool compatibilityHash;
    };
    // Whichever hashes a file brought, the right password passes and a wrong one does not; a
    // record with no hash at all takes any password.
    const Case cases[] = {
        {"docx, all hashes", DocumentFormat::OpenXml, true, true, true},
        {"docx, legacy key only", DocumentFormat::OpenXml, false, true, false},
        {"rtf, legacy key only", DocumentFormat::Rtf, false, true, false},
        {"rtf, protection hash only", DocumentFormat::Rtf, true, false, false},
        {"html, compatibility hash only", DocumentFormat::Html, false, false, true},
        {"doc, protection hash only", DocumentFormat::Doc, true, false, false},
        {"plain text, no hash", DocumentFormat::PlainText, false, false, false},
    };
    document_.enforceDocumentProtection(u"velmo");
    const DocumentProtectionInfo full = info();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentProtectionInfo partial = full;
        if (!c.protectionHash)
            partial.passwordHash.clear();
        if (!c.legacyKey)
            partial.word2003PasswordHash.clear();
        if (!c.compatibilityHash)
            partial.openOfficePasswordHash.clear();
        document_.protectionProperties().setInfo(partial);
        document_.setDocumentFormat(c.format);
        const bool anyHash = c.protectionHash || c.legacyKey || c.compatibilityHash;
        EXPECT_TRUE(document_.checkDocumentProtectionPassword(u"velmo"));
        EXPECT_EQ(document_.checkDocumentProtectionPassword(u"wrong"), !anyHash);
    }
}

TEST_F(DocumentProtectionTest, AnUnknownAlgorithmFailsTheCheckWithItsCode)
{
    DocumentProtectionInfo record;
    record.enforceProtection = true;
    record.protectionType = DocumentProtectionType::ReadOnly;
    record.hashAlgorithmType = static_cast<HashAlgorithmType>(42);
    record.passwordHash = {1, 2, 3};
    document_.protectionProperties().setInfo(record);
    try {
        (void)document_.removeDocumentProtection(u"velmo");
        FAIL() << "no error";
    } catch (const core::EditorException& error) {
        EXPECT_STREQ(error.what(), "Unsupported hash algorithm (Code: 42).");
    }
    EXPECT_TRUE(document_.isDocumentProtectionEnabled());
}

TEST_F(DocumentProtectionTest, LoadingResetsProtectionAndTheEncryptionPassword)
{
    document_.enforceDocumentProtection(u"velmo");
    document_.encryptionProperties().password = u"secret";
    document_.beginSetContent();
    document_.endSetContent(DocumentModelChangeType::LoadNewDocument);
    EXPECT_EQ(info(), DocumentProtectionInfo{});
    EXPECT_TRUE(document_.encryptionProperties().password.empty());
}

} // namespace
} // namespace velmo::model
