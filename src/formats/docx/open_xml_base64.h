#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::formats {

/// Base64 of binary attribute values (protection hashes and salts), through the crypto
/// library's coder. Values longer than kMaxBase64Length are refused: nothing stored in an
/// attribute needs more.
constexpr size_t kMaxBase64Length = 4096;

/// The bytes of a base64 value (white space around it ignored); none when it is not base64.
[[nodiscard]] std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);
[[nodiscard]] std::string encodeBase64(std::span<const uint8_t> bytes);

} // namespace velmo::formats
