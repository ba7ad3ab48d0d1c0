#pragma once

#include "core/byte_source.h"
#include "formats/zip/zip_file_entry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct z_stream_s;

namespace velmo::formats {

/// The data of one stored or deflated package member, unpacked piece by piece as it is read, so
/// that a member is never held whole. It never yields more than the member's declared size, and at
/// its end checks that size and the CRC-32; a damaged member throws PackedStreamReaderError
/// ("<name> is corrupted." on a CRC-32 mismatch), again on every later read.
class ZIPMemberStream final : public core::IByteSource {
public:
    /// `entry` (its method already checked) and `packed`, its data, must outlive the stream.
    ZIPMemberStream(const ZIPFileEntry& entry, std::span<const uint8_t> packed);
    ~ZIPMemberStream() override;
    ZIPMemberStream(const ZIPMemberStream&) = delete;
    ZIPMemberStream& operator=(const ZIPMemberStream&) = delete;

    [[nodiscard]] size_t read(std::span<uint8_t> buffer) override;

    [[nodiscard]] const ZIPFileEntry& entry() const noexcept { return entry_; }

private:
    [[nodiscard]] size_t readStored(std::span<uint8_t> buffer);
    [[nodiscard]] size_t readDeflated(std::span<uint8_t> buffer);
    /// Inflates into `buffer`, at most its size; true when the deflate data has ended.
    [[nodiscard]] bool inflateInto(std::span<uint8_t> buffer, size_t& produced);
    /// The declared size and the CRC-32 of all that was read.
    void finish();
    [[noreturn]] void fail(std::string message);

    const ZIPFileEntry& entry_; // in the package reader's directory, which outlives the stream
    std::span<const uint8_t> packed_;
    std::unique_ptr<z_stream_s> inflater_; // deflated members with data only
    bool dataEnded_ = false; // the deflate data said it ended
    size_t packedRead_ = 0; // stored members only
    uint64_t produced_ = 0;
    uint32_t crc_ = 0;
    bool finished_ = false;
    std::optional<std::string> failure_;
};

} // namespace velmo::formats
