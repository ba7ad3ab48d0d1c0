#pragma once

#include "layout/fonts/append_only_array.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmo::layout {

class FontFace;
class FontFaceRegistry;
class FontMatcher;

/// A face as a document's font uses it, at any size: the matched face, the fallback faces
/// that supply the characters it lacks, and each character's glyph, face and advance, looked up
/// once. Cached characters are read without a lock; a character met for the first time takes
/// the typeface's lock. A symbol font's codes are drawn as the Unicode characters they stand
/// for, unless the face is itself in the symbol encoding.
class Typeface {
public:
    /// A face the typeface draws with; slot 0 is the matched face, the others fallbacks.
    struct Slot {
        const FontFace* face = nullptr;
        double emsPerUnit = 0; // 1 / units per em
        bool syntheticBold = false;
        bool syntheticItalic = false;
    };
    /// A character as drawn: which slot's face, which glyph, and its advance in that face's units.
    struct Glyph {
        uint32_t slot = 0;
        uint32_t glyphIndex = 0;
        uint32_t advance = 0;
    };

    /// `registry` and `matcher` outlive the typeface. `symbolFamily` names the symbol font whose
    /// private-use codes are mapped, empty for a text font.
    Typeface(const FontFace& face, bool bold, bool italic, std::u16string symbolFamily, FontFaceRegistry& registry,
             const FontMatcher& matcher);
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    ~Typeface();

    [[nodiscard]] const FontFace& face() const noexcept { return *slot(0).face; }
    [[nodiscard]] const Slot& slot(uint32_t index) const noexcept { return *slots_.find(index); }

    [[nodiscard]] Glyph glyph(char32_t character) const
    {
        if (character < kCodeSpace) {
            const Page* page = pages_[character / kPageSize].load(std::memory_order_acquire);
            if (page != nullptr) {
                const uint64_t entry = (*page)[character % kPageSize].load(std::memory_order_acquire);
                if (entry != 0)
                    return decode(entry);
            }
        }
        return resolve(character);
    }

private:
    static constexpr char32_t kCodeSpace = 0x110000;
    static constexpr size_t kPageSize = 256;
    static constexpr size_t kMaxSlots = 256;
    // 0 means "not looked up yet"; a looked-up entry has bit 63 set.
    using Page = std::array<std::atomic<uint64_t>, kPageSize>;

    [[nodiscard]] static uint64_t encode(Glyph glyph) noexcept;
    [[nodiscard]] static Glyph decode(uint64_t entry) noexcept
    {
        return {static_cast<uint32_t>((entry >> 48) & 0xFF), static_cast<uint32_t>((entry >> 32) & 0xFFFF),
                static_cast<uint32_t>(entry)};
    }
    [[nodiscard]] Glyph resolve(char32_t character) const;
    [[nodiscard]] Glyph lookUp(char32_t character) const;
    [[nodiscard]] uint32_t slotOf(const FontFace& face) const;

    bool bold_;
    bool italic_;
    std::u16string symbolFamily_;
    FontFaceRegistry& registry_;
    const FontMatcher& matcher_;

    mutable std::mutex mutex_; // serialises first look-ups: page allocation, new slots
    mutable AppendOnlyArray<Slot, kMaxSlots, 1> slots_;
    // The character cache, one page of 256 code points per block, allocated on first use.
    mutable std::array<std::atomic<Page*>, kCodeSpace / kPageSize> pages_{};
    mutable std::vector<std::unique_ptr<Page>> ownedPages_;
};

} // namespace velmo::layout
