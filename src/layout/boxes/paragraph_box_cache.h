#pragma once

#include "core/positions.h"
#include "layout/boxes/paragraph_box_collection.h"

#include <memory>
#include <unordered_map>

namespace velmo::layout {

/// The paragraphs' box collections of one story, by paragraph index, so that a re-flow repeats
/// only the row pass. An edit must invalidate the paragraphs it touched (and every later one
/// when paragraphs are inserted or removed, since the keys are indexes).
class ParagraphBoxCache {
public:
    /// The collection of `paragraphIndex`; null when it has none or it was invalidated.
    [[nodiscard]] const ParagraphBoxCollection* find(ParagraphIndex paragraphIndex) const noexcept;
    [[nodiscard]] ParagraphBoxCollection* find(ParagraphIndex paragraphIndex) noexcept;
    const ParagraphBoxCollection& store(std::unique_ptr<ParagraphBoxCollection> collection);
    void invalidate(ParagraphIndex paragraphIndex) noexcept { collections_.erase(paragraphIndex); }
    /// Drops `paragraphIndex`'s collection and every later one: paragraphs were inserted or removed.
    void invalidateFrom(ParagraphIndex paragraphIndex) noexcept
    {
        std::erase_if(collections_, [&](const auto& entry) { return entry.first >= paragraphIndex; });
    }
    void clear() noexcept { collections_.clear(); }
    void reserve(size_t paragraphCount) { collections_.reserve(paragraphCount); }
    [[nodiscard]] size_t size() const noexcept { return collections_.size(); }

private:
    std::unordered_map<ParagraphIndex, std::unique_ptr<ParagraphBoxCollection>> collections_;
};

} // namespace velmo::layout
