#include "platform/qt/font_collection_face.h"

#include "platform/qt/font_test_support.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRawFont>

#include <fstream>
#include <iterator>
#include <vector>

namespace velmo::platform {
namespace {

using Bytes = std::vector<uint8_t>;

void putUint32(Bytes& data, size_t offset, uint32_t value)
{
    for (int shift = 24, index = 0; shift >= 0; shift -= 8, ++index)
        data[offset + static_cast<size_t>(index)] = static_cast<uint8_t>(value >> shift);
}

uint32_t getUint32(const Bytes& data, size_t offset)
{
    return static_cast<uint32_t>(data[offset]) << 24 | static_cast<uint32_t>(data[offset + 1]) << 16
        | static_cast<uint32_t>(data[offset + 2]) << 8 | data[offset + 3];
}

/// A collection of `faceCount` faces that all share the one font file `font`.
Bytes collectionOf(const Bytes& font, uint32_t faceCount)
{
    const size_t header = 12 + 4 * static_cast<size_t>(faceCount);
    Bytes collection(header);
    collection[0] = 't', collection[1] = 't', collection[2] = 'c', collection[3] = 'f';
    putUint32(collection, 4, 0x00010000);
    putUint32(collection, 8, faceCount);
    for (uint32_t face = 0; face < faceCount; ++face)
        putUint32(collection, 12 + 4 * face, static_cast<uint32_t>(header));
    collection.insert(collection.end(), font.begin(), font.end());
    const uint16_t tableCount = static_cast<uint16_t>(font[4] << 8 | font[5]);
    for (size_t table = 0; table < tableCount; ++table) {
        const size_t record = header + 12 + table * 16;
        putUint32(collection, record + 8, getUint32(collection, record + 8) + static_cast<uint32_t>(header));
    }
    return collection;
}

/// A font file with one four-byte table: enough structure for the directory to be walked.
Bytes tinyFont()
{
    Bytes font(12 + 16 + 4);
    putUint32(font, 0, 0x00010000);
    font[5] = 1; // one table
    font[12] = 'a', font[13] = 'b', font[14] = 'c', font[15] = 'd';
    putUint32(font, 12 + 8, 28);
    putUint32(font, 12 + 12, 4);
    font[28] = 1, font[29] = 2, font[30] = 3, font[31] = 4;
    return font;
}

TEST(FontCollectionFaceTest, FaceOfACollectionBecomesAFileTheFontEngineReads)
{
    const std::string path = testing::installedFontFile();
    if (path.empty())
        GTEST_SKIP() << "no font installed";
    std::ifstream file(path, std::ios::binary);
    const Bytes font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const QRawFont original(QString::fromStdString(path), 12);
    const auto face = extractCollectionFace(collectionOf(font, 2), 1);
    ASSERT_TRUE(face.has_value());
    const QRawFont loaded(QByteArray(reinterpret_cast<const char*>(face->data()), static_cast<qsizetype>(face->size())), 12);
    ASSERT_TRUE(loaded.isValid());
    EXPECT_EQ(loaded.familyName(), original.familyName());
    EXPECT_EQ(loaded.glyphIndexesForString("Hello"), original.glyphIndexesForString("Hello"));
}

TEST(FontCollectionFaceTest, DamagedCollectionsGiveNothing)
{
    const Bytes good = collectionOf(tinyFont(), 1);
    ASSERT_TRUE(extractCollectionFace(good, 0).has_value());
    EXPECT_EQ(*extractCollectionFace(good, 0), tinyFont());

    Bytes hugeTableCount = good;
    hugeTableCount[16 + 4] = 0xFF, hugeTableCount[16 + 5] = 0xFF;
    Bytes tableOutside = good;
    putUint32(tableOutside, 16 + 12 + 8, 0xFFFFFFF0);
    Bytes longTable = good;
    putUint32(longTable, 16 + 12 + 12, 0x7FFFFFFF);
    Bytes directoryOutside = good;
    putUint32(directoryOutside, 12, 0xFFFFFFFF);
    Bytes manyFaces = good;
    putUint32(manyFaces, 8, 0xFFFFFFFF);
    struct Case {
        const char* name;
        Bytes data;
        int32_t face;
    };
    const Case cases[] = {
        {"a plain font file", tinyFont(), 0},
        {"empty", {}, 0},
        {"face out of range", good, 1},
        {"negative face", good, -1},
        {"truncated directory", Bytes(good.begin(), good.begin() + 30), 0},
        {"table count beyond the data", hugeTableCount, 0},
        {"table beyond the data", tableOutside, 0},
        {"table longer than the data", longTable, 0},
        {"directory beyond the data", directoryOutside, 0},
        {"face count beyond its offsets", manyFaces, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(extractCollectionFace(c.data, c.face).has_value());
    }
}

} // namespace
} // namespace velmo::platform
