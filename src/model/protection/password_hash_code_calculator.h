#pragma once

#include "model/protection/document_protection_info.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velmo::model {

/// The password hashes document protection stores. A hash algorithm outside those that can
/// be computed (an unknown code, or a digest this system's crypto library does not offer, as
/// MD2 and MD4 often are) fails with "Unsupported hash algorithm (Code: %d).".
class PasswordHashCodeCalculator {
public:
    /// Spin counts above this are refused: a file could otherwise make a check run for hours.
    static constexpr int32_t kMaxSpinCount = 10'000'000;

    /// The legacy 4-byte key (high word's high and low byte, then the low word's) of at most the
    /// first 15 characters; empty for an empty password.
    [[nodiscard]] static std::vector<uint8_t> calculateLegacyPasswordHash(std::u16string_view password);
    /// The protection hash: with no algorithm, the legacy key itself (0 for an empty password);
    /// otherwise the key as 8 upper-case hex digits in UTF-16LE, hashed with salt and spin count.
    [[nodiscard]] static std::vector<uint8_t> calculateEditorPasswordHash(std::u16string_view password, std::span<const uint8_t> salt,
                                                                          HashAlgorithmType algorithm, int32_t spinCount);
    /// SHA-1 of the password in UTF-16LE.
    [[nodiscard]] static std::vector<uint8_t> calculateOpenOfficePasswordHash(std::u16string_view password);
    /// H(salt + password), then spinCount times H(hash + iteration as 32-bit little endian).
    /// With no algorithm the password bytes come back unhashed.
    [[nodiscard]] static std::vector<uint8_t> calculatePasswordHash(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                                                    HashAlgorithmType algorithm, int32_t spinCount);
};

} // namespace velmo::model
