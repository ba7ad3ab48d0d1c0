#include "formats/docx/open_xml_base64.h"

#include <openssl/evp.h>

namespace velmo::formats {

namespace {

bool isBlank(char character) noexcept
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

} // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.size() % 4 != 0 || text.size() > kMaxBase64Length)
        return std::nullopt;
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        return std::nullopt;
    // The block decoder writes padding as zero bytes: they are not part of the value.
    size_t padding = 0;
    for (auto character = text.rbegin(); character != text.rend() && *character == '=' && padding < 2; ++character)
        ++padding;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

std::string encodeBase64(std::span<const uint8_t> bytes)
{
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0'); // the coder ends it with a terminator
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace velmo::formats
