// Protecting the document against editing, and lifting that protection.
#include "model/document_model.h"

#include "core/editor_exception.h"
#include "model/protection/password_hash_code_calculator.h"

#include <openssl/rand.h>

#include <vector>

namespace velmo::model {

namespace {

constexpr int32_t kSpinCount = 100'000;
constexpr size_t kSaltLength = 16;

std::vector<uint8_t> randomSalt()
{
    std::vector<uint8_t> salt(kSaltLength);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw core::EditorException::internalError(); // no entropy: better no protection than a guessable salt
    return salt;
}

/// The hashes a record may carry, each compared only when stored. `legacyFirst` lets the legacy
/// key decide before the protection hash (formats that store it as their own).
bool matchesStoredHashes(const DocumentProtectionInfo& info, std::u16string_view password, bool legacyFirst)
{
    using Calculator = PasswordHashCodeCalculator;
    const bool hasLegacyKey = !info.word2003PasswordHash.empty();
    if (legacyFirst && hasLegacyKey)
        return Calculator::calculateLegacyPasswordHash(password) == info.word2003PasswordHash;
    if (!info.passwordHash.empty())
        return Calculator::calculateEditorPasswordHash(password, info.passwordPrefix, info.hashAlgorithmType, info.hashIterationCount) ==
               info.passwordHash;
    // Without a protection hash the other hashes still guard the document.
    if (hasLegacyKey)
        return Calculator::calculateLegacyPasswordHash(password) == info.word2003PasswordHash;
    if (!info.openOfficePasswordHash.empty())
        return Calculator::calculateOpenOfficePasswordHash(password) == info.openOfficePasswordHash;
    return true;
}

} // namespace

void DocumentModel::enforceDocumentProtection(std::u16string_view password)
{
    DocumentProtectionInfo info = protectionProperties_.info();
    info.enforceProtection = true;
    info.protectionType = DocumentProtectionType::ReadOnly;
    if (password.empty()) {
        info.hashAlgorithmType = HashAlgorithmType::None;
        info.hashIterationCount = 0;
        info.passwordHash.clear();
        info.passwordPrefix.clear();
        info.word2003PasswordHash.clear();
        info.openOfficePasswordHash.clear();
    } else {
        info.hashAlgorithmType = HashAlgorithmType::SHA1;
        info.hashIterationCount = kSpinCount;
        info.passwordPrefix = randomSalt();
        info.passwordHash =
            PasswordHashCodeCalculator::calculateEditorPasswordHash(password, info.passwordPrefix, info.hashAlgorithmType, kSpinCount);
        info.word2003PasswordHash = PasswordHashCodeCalculator::calculateLegacyPasswordHash(password);
        info.openOfficePasswordHash = PasswordHashCodeCalculator::calculateOpenOfficePasswordHash(password);
    }
    BatchUpdateScope batch(*this);
    protectionProperties_.setInfo(info);
    batch.commit();
}

bool DocumentModel::removeDocumentProtection(std::u16string_view password)
{
    if (!checkDocumentProtectionPassword(password))
        return false;
    forceRemoveDocumentProtection();
    return true;
}

void DocumentModel::forceRemoveDocumentProtection()
{
    BatchUpdateScope batch(*this);
    protectionProperties_.setEnforceProtection(false);
    batch.commit();
}

bool DocumentModel::checkDocumentProtectionPassword(std::u16string_view password) const
{
    const DocumentProtectionInfo& info = protectionProperties_.info();
    switch (documentFormat_) {
    case DocumentFormat::OpenXml:
        return matchesStoredHashes(info, password, false);
    case DocumentFormat::Rtf:
        return matchesStoredHashes(info, password, true);
    case DocumentFormat::Undefined:
    case DocumentFormat::PlainText:
    case DocumentFormat::Html:
    case DocumentFormat::Doc:
        return matchesStoredHashes(info, password, info.openOfficePasswordHash.empty());
    }
    return matchesStoredHashes(info, password, false);
}

} // namespace velmo::model
