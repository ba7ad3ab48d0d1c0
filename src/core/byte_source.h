#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmo::core {

/// A forward-only source of bytes read in pieces, such as a package member inflating: what reads
/// it never needs the whole of it in memory.
class IByteSource {
public:
    virtual ~IByteSource() = default;

    /// Fills the start of `buffer` (not empty) with the next bytes and says how many; 0 only at the
    /// end. A source that finds its data damaged throws, and keeps throwing.
    [[nodiscard]] virtual size_t read(std::span<uint8_t> buffer) = 0;
};

} // namespace velmo::core
