#include "model/protection/password_hash_code_calculator.h"

#include "core/editor_exception.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace velmo::model {

namespace {

constexpr size_t kMaxLegacyPasswordLength = 15;

// The legacy key tables of the Office Open XML standard's document protection: the high word
// starts from kInitialCodeArray[length - 1], and each set bit 0-6 of byte i of an n-byte password
// XORs in kEncryptionMatrix[15 - n + i][bit].
constexpr std::array<uint16_t, 15> kInitialCodeArray = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                                        0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};

constexpr std::array<std::array<uint16_t, 7>, 15> kEncryptionMatrix = {{
    {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09},
    {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
    {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0},
    {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
    {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5},
    {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
    {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9},
    {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
    {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC},
    {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
    {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168},
    {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
    {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD},
    {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
    {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4},
}};

[[noreturn]] void throwUnsupported(HashAlgorithmType algorithm)
{
    char message[64];
    std::snprintf(message, sizeof message, "Unsupported hash algorithm (Code: %d).", static_cast<int>(algorithm));
    throw core::EditorException(message);
}

/// The digest's name for the crypto library; null for codes that name no digest.
const char* digestName(HashAlgorithmType algorithm) noexcept
{
    switch (algorithm) {
    case HashAlgorithmType::MD2:
        return "MD2";
    case HashAlgorithmType::MD4:
        return "MD4";
    case HashAlgorithmType::MD5:
        return "MD5";
    case HashAlgorithmType::SHA1:
        return "SHA1";
    case HashAlgorithmType::SHA256:
        return "SHA256";
    case HashAlgorithmType::SHA384:
        return "SHA384";
    case HashAlgorithmType::SHA512:
        return "SHA512";
    case HashAlgorithmType::None:
    case HashAlgorithmType::MAC:
    case HashAlgorithmType::Ripemd:
    case HashAlgorithmType::Ripemd160:
    case HashAlgorithmType::Reserved1:
    case HashAlgorithmType::HMAC:
    case HashAlgorithmType::Reserved2:
    case HashAlgorithmType::Reserved3:
        return nullptr;
    }
    return nullptr; // a code read from a file that is no member
}

using DigestPointer = std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)>;
using DigestContextPointer = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

/// Hashes the concatenation of `first` and `second` into `result` (its size already the digest's).
bool digestOf(const EVP_MD* digest, EVP_MD_CTX* context, std::span<const uint8_t> first, std::span<const uint8_t> second,
              std::vector<uint8_t>& result)
{
    unsigned int length = 0;
    return EVP_DigestInit_ex(context, digest, nullptr) == 1 && EVP_DigestUpdate(context, first.data(), first.size()) == 1 &&
           EVP_DigestUpdate(context, second.data(), second.size()) == 1 &&
           EVP_DigestFinal_ex(context, result.data(), &length) == 1 && length == result.size();
}

std::vector<uint8_t> utf16LittleEndian(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> PasswordHashCodeCalculator::calculateLegacyPasswordHash(std::u16string_view password)
{
    if (password.empty())
        return {};
    const size_t length = std::min(password.size(), kMaxLegacyPasswordLength);
    std::array<uint8_t, kMaxLegacyPasswordLength> bytes{};
    for (size_t index = 0; index < length; ++index) {
        const char16_t unit = password[index];
        bytes[index] = static_cast<uint8_t>((unit & 0xFF) != 0 ? unit & 0xFF : unit >> 8);
    }
    uint16_t highWord = kInitialCodeArray[length - 1];
    for (size_t index = 0; index < length; ++index) {
        const std::array<uint16_t, 7>& row = kEncryptionMatrix[kMaxLegacyPasswordLength - length + index];
        for (size_t bit = 0; bit < row.size(); ++bit) {
            if ((bytes[index] >> bit) & 1)
                highWord ^= row[bit];
        }
    }
    uint16_t lowWord = 0;
    const auto step = [&lowWord](uint8_t value) {
        lowWord = static_cast<uint16_t>((((lowWord >> 14) & 1) | ((lowWord << 1) & 0x7FFF)) ^ value);
    };
    for (size_t index = length; index-- > 0;)
        step(bytes[index]);
    step(static_cast<uint8_t>(length));
    lowWord ^= 0xCE4B;
    return {static_cast<uint8_t>(highWord >> 8), static_cast<uint8_t>(highWord & 0xFF), static_cast<uint8_t>(lowWord >> 8),
            static_cast<uint8_t>(lowWord & 0xFF)};
}

std::vector<uint8_t> PasswordHashCodeCalculator::calculateEditorPasswordHash(std::u16string_view password, std::span<const uint8_t> salt,
                                                                             HashAlgorithmType algorithm, int32_t spinCount)
{
    const std::vector<uint8_t> key = calculateLegacyPasswordHash(password);
    uint32_t value = 0;
    for (size_t index = 0; index < key.size(); ++index)
        value |= static_cast<uint32_t>(key[index]) << (8 * index); // the key's bytes read little endian
    if (algorithm == HashAlgorithmType::None)
        return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                static_cast<uint8_t>(value >> 24)};
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned int>(value));
    const std::u16string text(digits, digits + 8);
    return calculatePasswordHash(utf16LittleEndian(text), salt, algorithm, spinCount);
}

std::vector<uint8_t> PasswordHashCodeCalculator::calculateOpenOfficePasswordHash(std::u16string_view password)
{
    return calculatePasswordHash(utf16LittleEndian(password), {}, HashAlgorithmType::SHA1, 0);
}

std::vector<uint8_t> PasswordHashCodeCalculator::calculatePasswordHash(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                                                       HashAlgorithmType algorithm, int32_t spinCount)
{
    if (algorithm == HashAlgorithmType::None)
        return std::vector<uint8_t>(password.begin(), password.end());
    if (spinCount < 0 || spinCount > kMaxSpinCount)
        throw core::EditorException::invalidValue(spinCount, "spinCount");
    const char* name = digestName(algorithm);
    if (!name)
        throwUnsupported(algorithm);
    const DigestPointer digest(EVP_MD_fetch(nullptr, name, nullptr), EVP_MD_free);
    const DigestContextPointer context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!digest || !context || EVP_MD_get_size(digest.get()) <= 0)
        throwUnsupported(algorithm); // not offered by the crypto library here (MD2 and MD4 often are not)
    std::vector<uint8_t> hash(static_cast<size_t>(EVP_MD_get_size(digest.get())));
    if (!digestOf(digest.get(), context.get(), salt, password, hash))
        throwUnsupported(algorithm);
    std::vector<uint8_t> next(hash.size());
    for (int32_t iteration = 0; iteration < spinCount; ++iteration) {
        const auto counter = static_cast<uint32_t>(iteration);
        const std::array<uint8_t, 4> counterBytes = {static_cast<uint8_t>(counter), static_cast<uint8_t>(counter >> 8),
                                                     static_cast<uint8_t>(counter >> 16), static_cast<uint8_t>(counter >> 24)};
        if (!digestOf(digest.get(), context.get(), hash, counterBytes, next))
            throwUnsupported(algorithm);
        hash.swap(next);
    }
    return hash;
}

} // namespace velmo::model
