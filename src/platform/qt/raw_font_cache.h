#pragma once

#include <QByteArray>
#include <QRawFont>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace velmo::platform {

/// The font faces glyph runs name, loaded from their files once and kept at each pixel size asked
/// for, so that a document's pages share them. A face comes through the application's font
/// database when it can (PDF output embeds only fonts it knows by file, and draws others as
/// shapes without text), else straight from the file's bytes. GUI thread only.
class RawFontCache {
public:
    /// The face `faceIndex` of `fontFile` at `pixelSize`, unhinted so that the glyphs keep their
    /// design shapes at the layout's positions; null when the file cannot be read as a font.
    [[nodiscard]] const QRawFont* font(const std::string& fontFile, int32_t faceIndex, double pixelSize);

private:
    using FaceKey = std::pair<std::string, int32_t>;
    [[nodiscard]] const QByteArray& faceData(const FaceKey& face);
    /// The database's face of the family and style of `fromData` once the file is registered,
    /// when it is the very face of the file (same 'head' table); otherwise an invalid font.
    [[nodiscard]] QRawFont databaseFont(const std::string& fontFile, const QRawFont& fromData, double pixelSize);

    std::map<FaceKey, QByteArray> faceData_; // empty for a face that could not be read
    std::map<std::tuple<std::string, int32_t, double>, QRawFont> fonts_;
    std::set<std::string> registeredFiles_;
};

} // namespace velmo::platform
