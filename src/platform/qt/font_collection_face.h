#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmo::platform {

/// The standalone font file of face `faceIndex` of a font collection (a "ttcf" file): its table
/// directory with the tables it names copied after it. Nothing for a file that is no collection,
/// an index out of range or a damaged directory; every offset is checked against the data.
[[nodiscard]] std::optional<std::vector<uint8_t>> extractCollectionFace(std::span<const uint8_t> collection,
                                                                        int32_t faceIndex);

} // namespace velmo::platform
