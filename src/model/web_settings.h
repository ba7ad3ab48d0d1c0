#pragma once

#include <cstdint>

namespace velmo::model {

/// How the document looks as a web page: the margins of its body (twips), which web formats
/// keep and the print layout does not use.
struct WebSettings {
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t topMargin = 0;
    int32_t bottomMargin = 0;

    [[nodiscard]] bool isBodyMarginsSet() const noexcept
    {
        return leftMargin != 0 || rightMargin != 0 || topMargin != 0 || bottomMargin != 0;
    }
    bool operator==(const WebSettings&) const = default;
};

} // namespace velmo::model
