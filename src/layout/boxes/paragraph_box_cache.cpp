#include "layout/boxes/paragraph_box_cache.h"

namespace velmo::layout {

const ParagraphBoxCollection* ParagraphBoxCache::find(ParagraphIndex paragraphIndex) const noexcept
{
    const auto found = collections_.find(paragraphIndex);
    return found == collections_.end() ? nullptr : found->second.get();
}

ParagraphBoxCollection* ParagraphBoxCache::find(ParagraphIndex paragraphIndex) noexcept
{
    const auto found = collections_.find(paragraphIndex);
    return found == collections_.end() ? nullptr : found->second.get();
}

const ParagraphBoxCollection& ParagraphBoxCache::store(std::unique_ptr<ParagraphBoxCollection> collection)
{
    auto& slot = collections_[collection->paragraphIndex];
    slot = std::move(collection);
    return *slot;
}

} // namespace velmo::layout
