#include "formats/zip/zip_member_stream.h"

#include "formats/zip/zip_errors.h"
#include "formats/zip/zip_format_internal.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>

namespace velmo::formats {

using namespace zip_internal;

namespace {

std::string quoted(std::string_view name)
{
    return "'" + std::string(name) + "'";
}

std::string damaged(const std::string& reason)
{
    return "Damaged ZIP package: " + reason + ".";
}

} // namespace

ZIPMemberStream::ZIPMemberStream(const ZIPFileEntry& entry, std::span<const uint8_t> packed) : entry_(entry), packed_(packed)
{
    assert((entry.method == kMethodStored || entry.method == kMethodDeflated) && "the caller checks the method");
    // An empty member may come with no deflate data at all.
    if (entry.method != kMethodDeflated || packed.empty())
        return;
    auto inflater = std::make_unique<z_stream>();
    if (inflateInit2(inflater.get(), -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    inflater->next_in = const_cast<Bytef*>(packed.data());
    inflater->avail_in = static_cast<uInt>(packed.size());
    inflater_ = std::move(inflater);
}

ZIPMemberStream::~ZIPMemberStream()
{
    if (inflater_)
        inflateEnd(inflater_.get());
}

void ZIPMemberStream::fail(std::string message)
{
    failure_ = message;
    throw PackedStreamReaderError(message);
}

size_t ZIPMemberStream::read(std::span<uint8_t> buffer)
{
    assert(!buffer.empty() && "a read needs room");
    if (failure_)
        throw PackedStreamReaderError(*failure_);
    if (finished_)
        return 0;
    const size_t count = entry_.method == kMethodStored ? readStored(buffer) : readDeflated(buffer);
    if (count == 0) {
        finish();
        return 0;
    }
    produced_ += count;
    crc_ = static_cast<uint32_t>(crc32_z(crc_, buffer.data(), count));
    return count;
}

size_t ZIPMemberStream::readStored(std::span<uint8_t> buffer)
{
    const size_t count = std::min(buffer.size(), packed_.size() - packedRead_);
    std::memcpy(buffer.data(), packed_.data() + packedRead_, count);
    packedRead_ += count;
    return count;
}

size_t ZIPMemberStream::readDeflated(std::span<uint8_t> buffer)
{
    if (!inflater_) {
        if (entry_.originalSize != 0)
            fail(damaged(quoted(entry_.name) + " has no data"));
        return 0;
    }
    if (dataEnded_)
        return 0;
    const uint64_t remaining = entry_.originalSize - produced_;
    size_t produced = 0;
    if (remaining == 0) {
        // Room for one byte more than declared is enough to catch a member that lies about its size.
        uint8_t extra = 0;
        dataEnded_ = inflateInto(std::span(&extra, 1), produced);
        if (produced != 0)
            fail(damaged(quoted(entry_.name) + " unpacks to more than its declared " + std::to_string(entry_.originalSize) +
                         " bytes"));
        return 0;
    }
    dataEnded_ = inflateInto(buffer.first(static_cast<size_t>(std::min<uint64_t>(buffer.size(), remaining))), produced);
    return produced;
}

bool ZIPMemberStream::inflateInto(std::span<uint8_t> buffer, size_t& produced)
{
    z_stream& stream = *inflater_;
    const size_t room = std::min<size_t>(buffer.size(), std::numeric_limits<uInt>::max());
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(room);
    // zlib either makes progress or says it cannot, so this ends.
    while (true) {
        const int status = inflate(&stream, Z_NO_FLUSH);
        produced = room - stream.avail_out;
        if (status == Z_STREAM_END)
            return true;
        if (status == Z_BUF_ERROR)
            fail(damaged("the data of " + quoted(entry_.name) + " ends early"));
        if (status == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (status != Z_OK)
            fail(damaged(quoted(entry_.name) + " cannot be inflated (" +
                         std::string(stream.msg != nullptr ? stream.msg : "invalid data") + ")"));
        if (produced != 0)
            return false;
    }
}

void ZIPMemberStream::finish()
{
    if (produced_ != entry_.originalSize)
        fail(damaged(quoted(entry_.name) + " unpacks to " + std::to_string(produced_) + " bytes, not its declared " +
                     std::to_string(entry_.originalSize)));
    if (crc_ != entry_.crc32)
        fail(entry_.name + " is corrupted.");
    finished_ = true;
}

} // namespace velmo::formats
