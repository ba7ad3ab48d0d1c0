#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace velmo::layout {

/// A sequence that only grows and whose elements never move, so that readers on any thread
/// index it without a lock while appends go on. Appends must be serialised by the owner; an
/// element is visible to readers once append() has returned. Storage comes in chunks of
/// kChunkSize elements, at most kMaxChunks of them.
template <typename T, size_t kChunkSize, size_t kMaxChunks>
class AppendOnlyArray {
public:
    AppendOnlyArray() = default;
    AppendOnlyArray(const AppendOnlyArray&) = delete;
    AppendOnlyArray& operator=(const AppendOnlyArray&) = delete;
    ~AppendOnlyArray()
    {
        for (auto& chunk : chunks_)
            delete[] chunk.load(std::memory_order_relaxed);
    }

    [[nodiscard]] static constexpr size_t capacity() noexcept { return kChunkSize * kMaxChunks; }
    [[nodiscard]] size_t size() const noexcept { return size_.load(std::memory_order_acquire); }

    /// The element at `index`, or nullptr when there is none (yet).
    [[nodiscard]] const T* find(size_t index) const noexcept
    {
        if (index >= size())
            return nullptr;
        // The chunk pointer was stored before the size that covers it was released.
        return &chunks_[index / kChunkSize].load(std::memory_order_relaxed)[index % kChunkSize];
    }

    /// Appends `value` and returns its index, or returns capacity() when full.
    size_t append(T value)
    {
        const size_t index = size_.load(std::memory_order_relaxed);
        if (index >= capacity())
            return capacity();
        std::atomic<T*>& chunk = chunks_[index / kChunkSize];
        if (chunk.load(std::memory_order_relaxed) == nullptr)
            chunk.store(new T[kChunkSize], std::memory_order_relaxed);
        chunk.load(std::memory_order_relaxed)[index % kChunkSize] = std::move(value);
        size_.store(index + 1, std::memory_order_release);
        return index;
    }

private:
    std::array<std::atomic<T*>, kMaxChunks> chunks_{};
    std::atomic<size_t> size_{0};
};

} // namespace velmo::layout
