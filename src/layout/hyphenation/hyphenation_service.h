#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmo::layout {

/// Finds where a word may be hyphenated.
class IHyphenationService {
public:
    virtual ~IHyphenationService() = default;
    /// After how many UTF-16 units of `word` a hyphen may stand, ascending, each within
    /// 1..word.size() - 1.
    [[nodiscard]] virtual std::vector<int32_t> hyphenate(std::u16string_view word) const = 0;
};

/// The document's own hyphenator: it knows no patterns, so words are never hyphenated unless
/// another service is supplied.
class EmptyHyphenator final : public IHyphenationService {
public:
    [[nodiscard]] std::vector<int32_t> hyphenate(std::u16string_view) const override { return {}; }
};

} // namespace velmo::layout
