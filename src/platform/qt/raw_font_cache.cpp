#include "platform/qt/raw_font_cache.h"

#include "platform/qt/font_collection_face.h"

#include <QFile>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <span>

namespace velmo::platform {

const QRawFont* RawFontCache::font(const std::string& fontFile, int32_t faceIndex, double pixelSize)
{
    const auto key = std::make_tuple(fontFile, faceIndex, pixelSize);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        const QByteArray& data = faceData({fontFile, faceIndex});
        QRawFont font;
        if (!data.isEmpty())
            font.loadFromData(data, pixelSize, QFont::PreferNoHinting);
        if (font.isValid()) {
            if (QRawFont registered = databaseFont(fontFile, font, pixelSize); registered.isValid())
                font = registered;
        }
        found = fonts_.emplace(key, font).first;
    }
    return found->second.isValid() ? &found->second : nullptr;
}

QRawFont RawFontCache::databaseFont(const std::string& fontFile, const QRawFont& fromData, double pixelSize)
{
    if (registeredFiles_.insert(fontFile).second)
        QFontDatabase::addApplicationFont(QString::fromStdString(fontFile));
    QFont font(fromData.familyName());
    font.setStyleName(fromData.styleName());
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont candidate = QRawFont::fromFont(font);
    if (!candidate.isValid() || candidate.fontTable("head") != fromData.fontTable("head"))
        return {};
    candidate.setPixelSize(pixelSize);
    return candidate;
}

const QByteArray& RawFontCache::faceData(const FaceKey& face)
{
    auto found = faceData_.find(face);
    if (found != faceData_.end())
        return found->second;
    QByteArray data;
    QFile file(QString::fromStdString(face.first));
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // A collection holds several faces; the font engine reads only the first of one.
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
    if (const auto extracted = extractCollectionFace(bytes, face.second))
        data = QByteArray(reinterpret_cast<const char*>(extracted->data()), static_cast<qsizetype>(extracted->size()));
    else if (data.startsWith("ttcf") && face.second != 0)
        data.clear();
    return faceData_.emplace(face, std::move(data)).first->second;
}

} // namespace velmo::platform
