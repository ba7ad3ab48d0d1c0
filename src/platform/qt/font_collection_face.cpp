#include "platform/qt/font_collection_face.h"

#include <cstring>

namespace velmo::platform {

namespace {

constexpr size_t kCollectionHeaderSize = 12;
constexpr size_t kDirectoryHeaderSize = 12;
constexpr size_t kTableRecordSize = 16;
/// Fonts have a few dozen tables; more means the directory is garbage.
constexpr uint32_t kMaxTables = 256;

uint32_t readUint32(std::span<const uint8_t> data, size_t offset) noexcept
{
    return static_cast<uint32_t>(data[offset]) << 24 | static_cast<uint32_t>(data[offset + 1]) << 16
        | static_cast<uint32_t>(data[offset + 2]) << 8 | data[offset + 3];
}

uint16_t readUint16(std::span<const uint8_t> data, size_t offset) noexcept
{
    return static_cast<uint16_t>(data[offset] << 8 | data[offset + 1]);
}

void writeUint32(std::vector<uint8_t>& data, size_t offset, uint32_t value) noexcept
{
    data[offset] = static_cast<uint8_t>(value >> 24);
    data[offset + 1] = static_cast<uint8_t>(value >> 16);
    data[offset + 2] = static_cast<uint8_t>(value >> 8);
    data[offset + 3] = static_cast<uint8_t>(value);
}

} // namespace

std::optional<std::vector<uint8_t>> extractCollectionFace(std::span<const uint8_t> collection, int32_t faceIndex)
{
    if (collection.size() < kCollectionHeaderSize || std::memcmp(collection.data(), "ttcf", 4) != 0 || faceIndex < 0)
        return std::nullopt;
    const uint32_t faceCount = readUint32(collection, 8);
    const size_t offsetField = kCollectionHeaderSize + static_cast<size_t>(faceIndex) * 4;
    if (static_cast<uint32_t>(faceIndex) >= faceCount || offsetField + 4 > collection.size())
        return std::nullopt;
    const size_t directory = readUint32(collection, offsetField);
    if (directory > collection.size() || collection.size() - directory < kDirectoryHeaderSize)
        return std::nullopt;
    const uint16_t tableCount = readUint16(collection, directory + 4);
    const size_t directorySize = kDirectoryHeaderSize + tableCount * kTableRecordSize;
    if (tableCount > kMaxTables || collection.size() - directory < directorySize)
        return std::nullopt;

    std::vector<uint8_t> face(collection.begin() + static_cast<ptrdiff_t>(directory),
                              collection.begin() + static_cast<ptrdiff_t>(directory + directorySize));
    for (uint16_t table = 0; table < tableCount; ++table) {
        const size_t record = kDirectoryHeaderSize + table * kTableRecordSize;
        const size_t offset = readUint32(face, record + 8);
        const size_t length = readUint32(face, record + 12);
        if (offset > collection.size() || collection.size() - offset < length)
            return std::nullopt;
        // One face's tables are distinct stretches of the file; more than the file means a
        // directory that names the same bytes over and over.
        if (length > collection.size() + directorySize + 4u * tableCount - face.size())
            return std::nullopt;
        writeUint32(face, record + 8, static_cast<uint32_t>(face.size()));
        face.insert(face.end(), collection.begin() + static_cast<ptrdiff_t>(offset),
                    collection.begin() + static_cast<ptrdiff_t>(offset + length));
        face.resize((face.size() + 3) & ~size_t{3}); // tables start on 4-byte boundaries
    }
    return face;
}

} // namespace velmo::platform
