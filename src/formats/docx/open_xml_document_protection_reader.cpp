// The protection record of the settings part ("documentProtection").
#include "formats/docx/open_xml_base64.h"
#include "formats/docx/open_xml_importer.h"
#include "model/document_model.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace velmo::formats {

namespace {

using model::HashAlgorithmType;

/// The digest names of the newer attribute form ("algorithmName").
constexpr std::array<std::pair<std::string_view, HashAlgorithmType>, 7> kAlgorithmNames = {{
    {"MD2", HashAlgorithmType::MD2},
    {"MD4", HashAlgorithmType::MD4},
    {"MD5", HashAlgorithmType::MD5},
    {"SHA-1", HashAlgorithmType::SHA1},
    {"SHA-256", HashAlgorithmType::SHA256},
    {"SHA-384", HashAlgorithmType::SHA384},
    {"SHA-512", HashAlgorithmType::SHA512},
}};

/// An algorithm name no digest answers to; checking a password then fails with its code.
constexpr auto kUnknownAlgorithm = static_cast<HashAlgorithmType>(-1);

HashAlgorithmType algorithmNamed(std::string_view name)
{
    for (const auto& [candidate, algorithm] : kAlgorithmNames) {
        if (candidate == name)
            return algorithm;
    }
    return kUnknownAlgorithm;
}

std::optional<int> hexDigit(char character) noexcept
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    return std::nullopt;
}

/// The legacy key of "unprotectPassword": eight hex digits, the key's bytes in reverse order;
/// "00000000" means no key.
std::optional<std::vector<uint8_t>> legacyKey(std::string_view digits)
{
    if (digits.size() != 8)
        return std::nullopt;
    std::vector<uint8_t> key(4);
    for (size_t index = 0; index < 4; ++index) {
        const std::optional<int> high = hexDigit(digits[index * 2]);
        const std::optional<int> low = hexDigit(digits[index * 2 + 1]);
        if (!high || !low)
            return std::nullopt;
        key[3 - index] = static_cast<uint8_t>(*high << 4 | *low);
    }
    if (key == std::vector<uint8_t>(4, 0))
        return std::vector<uint8_t>{};
    return key;
}

} // namespace

std::optional<std::vector<uint8_t>> OpenXmlImporter::base64Attribute(const XmlReader& reader, std::string_view name) const
{
    const std::optional<std::string_view> text = OpenXmlAttributes::text(reader, name);
    if (!text)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = decodeBase64(*text);
    if (!bytes)
        attributes_.invalidValue();
    return bytes;
}

void OpenXmlImporter::readDocumentProtection(const XmlReader& reader)
{
    model::DocumentProtectionInfo info;
    const std::string_view edit = trimBlanks(OpenXmlAttributes::text(reader, "edit").value_or(""));
    if (edit == "readOnly" || edit == "read-only")
        info.protectionType = model::DocumentProtectionType::ReadOnly;
    info.enforceProtection = attributes_.onOff(reader, "enforcement", false);
    info.hashAlgorithmType = static_cast<HashAlgorithmType>(attributes_.integer(reader, "cryptAlgorithmSid", 0));
    info.hashIterationCount = attributes_.integer(reader, "cryptSpinCount", 1);
    if (std::optional<std::vector<uint8_t>> hash = base64Attribute(reader, "hash"))
        info.passwordHash = std::move(*hash);
    if (std::optional<std::vector<uint8_t>> salt = base64Attribute(reader, "salt"))
        info.passwordPrefix = std::move(*salt);
    // The newer form names the digest; where a file has both, it is the one to trust.
    if (const std::optional<std::string_view> name = OpenXmlAttributes::text(reader, "algorithmName"))
        info.hashAlgorithmType = algorithmNamed(trimBlanks(*name));
    if (const std::optional<int32_t> spinCount = attributes_.integer(reader, "spinCount"))
        info.hashIterationCount = *spinCount;
    if (std::optional<std::vector<uint8_t>> hash = base64Attribute(reader, "hashValue"))
        info.passwordHash = std::move(*hash);
    if (std::optional<std::vector<uint8_t>> salt = base64Attribute(reader, "saltValue"))
        info.passwordPrefix = std::move(*salt);
    if (const std::optional<std::string_view> digits = OpenXmlAttributes::text(reader, "unprotectPassword")) {
        if (std::optional<std::vector<uint8_t>> key = legacyKey(trimBlanks(*digits)))
            info.word2003PasswordHash = std::move(*key);
        else
            attributes_.invalidValue();
    }
    documentModel_.protectionProperties().setInfo(info);
}

} // namespace velmo::formats
