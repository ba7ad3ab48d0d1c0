#pragma once

#include <QByteArray>
#include <QRawFont>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace velmo::platform {

/// The font faces glyph runs name, loaded from their files once and kept at each pixel size asked
/// for, so that a document's pages share them. Not thread-safe: one cache per drawing thread.
class RawFontCache {
public:
    /// The face `faceIndex` of `fontFile` at `pixelSize`, unhinted so that the glyphs keep their
    /// design shapes at the layout's positions; null when the file cannot be read as a font.
    [[nodiscard]] const QRawFont* font(const std::string& fontFile, int32_t faceIndex, double pixelSize);

private:
    using FaceKey = std::pair<std::string, int32_t>;
    [[nodiscard]] const QByteArray& faceData(const FaceKey& face);

    std::map<FaceKey, QByteArray> faceData_; // empty for a face that could not be read
    std::map<std::tuple<std::string, int32_t, double>, QRawFont> fonts_;
};

} // namespace velmo::platform
