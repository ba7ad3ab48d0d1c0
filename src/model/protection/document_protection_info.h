#pragma once

#include <cstdint>
#include <vector>

namespace velmo::model {

enum class DocumentProtectionType : uint8_t { None = 0, ReadOnly = 1 };

/// The hash algorithms a protection password may be stored with, by their file codes.
enum class HashAlgorithmType : int32_t {
    None = 0,
    MD2 = 1,
    MD4 = 2,
    MD5 = 3,
    SHA1 = 4,
    MAC = 5,
    Ripemd = 6,
    Ripemd160 = 7,
    Reserved1 = 8,
    HMAC = 9,
    Reserved2 = 10,
    Reserved3 = 11,
    SHA256 = 12,
    SHA384 = 13,
    SHA512 = 14,
};

/// Whether and how the document is protected against editing. The password itself is never
/// kept, only its hashes.
struct DocumentProtectionInfo {
    bool enforceProtection = false;
    DocumentProtectionType protectionType = DocumentProtectionType::None;
    /// A code read from a file may lie outside the named members; checking then fails.
    HashAlgorithmType hashAlgorithmType = HashAlgorithmType::None;
    int32_t hashIterationCount = 0; // spin count
    std::vector<uint8_t> passwordHash;
    std::vector<uint8_t> passwordPrefix; // the salt
    std::vector<uint8_t> word2003PasswordHash; // the legacy 4-byte key
    std::vector<uint8_t> openOfficePasswordHash;

    bool operator==(const DocumentProtectionInfo&) const = default;
    /// Protection is in force: enforced and read-only.
    [[nodiscard]] bool isEnabled() const noexcept
    {
        return enforceProtection && protectionType == DocumentProtectionType::ReadOnly;
    }
};

} // namespace velmo::model
