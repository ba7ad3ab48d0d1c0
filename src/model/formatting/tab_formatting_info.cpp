/*
 * Keeps tab stops in a vector sorted by position, with at most one entry per position; every
 * lookup and insertion finds its place by binary search. merge lays a child's list over its
 * parent's so that the child's deleted entries cancel the parent's tabs. normalizeTabs goes the
 * other way and works out what a child must store for merge over the parent to give this list
 * back.
 */
#include "model/formatting/tab_formatting_info.h"

#include <algorithm>

namespace velmo::model {

namespace {

// Used with lower_bound, it finds the first tab whose position is not less than the searched one.
auto byPosition = [](const TabInfo& tab, int32_t position) { return tab.position < position; };

} // namespace

void TabFormattingInfo::add(const TabInfo& tab)
{
    const auto found = std::lower_bound(tabs_.begin(), tabs_.end(), tab.position, byPosition);
    // A tab at an existing position replaces that entry, so the list stays one per position and
    // sorted.
    if (found != tabs_.end() && found->position == tab.position)
        *found = tab;
    else
        tabs_.insert(found, tab);
}

void TabFormattingInfo::remove(int32_t position)
{
    const auto found = std::lower_bound(tabs_.begin(), tabs_.end(), position, byPosition);
    // Removing a position with no tab does nothing.
    if (found != tabs_.end() && found->position == position)
        tabs_.erase(found);
}

bool TabFormattingInfo::contains(const TabInfo& tab) const noexcept
{
    const int32_t index = findTabItemIndexByPosition(tab.position);
    // The whole tab must match under TabInfo's equality, which ignores isDefault.
    return index >= 0 && tabs_[static_cast<size_t>(index)] == tab;
}

int32_t TabFormattingInfo::findTabItemIndexByPosition(int32_t position) const noexcept
{
    const auto found = std::lower_bound(tabs_.begin(), tabs_.end(), position, byPosition);
    if (found == tabs_.end() || found->position != position)
        return -1;
    return static_cast<int32_t>(found - tabs_.begin());
}

std::optional<TabInfo> TabFormattingInfo::findNextTab(int32_t position) const noexcept
{
    // Only tabs strictly after position count: with tabs at 720 and 1440, position 720 gives 1440,
    // and 1440 gives nullopt.
    const auto found = std::upper_bound(tabs_.begin(), tabs_.end(), position,
                                        [](int32_t value, const TabInfo& tab) { return value < tab.position; });
    if (found == tabs_.end())
        return std::nullopt;
    return *found;
}

TabFormattingInfo TabFormattingInfo::merge(const TabFormattingInfo& slave) const
{
    TabFormattingInfo result;
    for (const TabInfo& tab : slave.tabs_) {
        if (!tab.deleted)
            result.add(tab);
    }
    // Example: slave 720 and 1440, this list deleted 1440 and 2160; the deleted 1440 replaces the
    // slave's, and the erase below leaves 720 and 2160.
    for (const TabInfo& tab : tabs_)
        result.add(tab);
    std::erase_if(result.tabs_, [](const TabInfo& tab) { return tab.deleted; });
    return result;
}

TabFormattingInfo TabFormattingInfo::normalizeTabs(const TabFormattingInfo& parentTabs) const
{
    TabFormattingInfo result;
    // With no parent tabs the list is returned as it is, deleted entries included.
    if (parentTabs.isEmpty())
        return *this;
    size_t own = 0;
    size_t parent = 0;
    // Walks both sorted lists at once, taking the lower position each time.
    while (own < tabs_.size() || parent < parentTabs.tabs_.size()) {
        const TabInfo* mine = own < tabs_.size() ? &tabs_[own] : nullptr;
        const TabInfo* theirs = parent < parentTabs.tabs_.size() ? &parentTabs.tabs_[parent] : nullptr;
        if (mine && (!theirs || mine->position < theirs->position)) {
            result.add(*mine); // only here
            ++own;
        } else if (theirs && (!mine || theirs->position < mine->position)) {
            if (!theirs->deleted) {
                // Only the parent has it: cancel it.
                TabInfo cancel = *theirs;
                cancel.deleted = true;
                // The cancelling entry is stored as a real tab, never as a default one.
                cancel.isDefault = false;
                result.add(cancel);
            }
            ++parent;
        } else {
            // An identical tab is left out, as merge brings it in from the parent.
            if (!(*mine == *theirs))
                result.add(*mine); // an equal one comes from the parent
            ++own;
            ++parent;
        }
    }
    return result;
}

size_t TabFormattingInfo::hash() const noexcept
{
    size_t hash = tabs_.size();
    for (const TabInfo& tab : tabs_) {
        // Packs position above bit 8, alignment at bit 4, leader at bit 1 and deleted at bit 0;
        // isDefault is left out, matching equality.
        const auto bits = static_cast<size_t>(static_cast<uint32_t>(tab.position)) << 8 | static_cast<size_t>(tab.alignment) << 4 |
                          static_cast<size_t>(tab.leader) << 1 | static_cast<size_t>(tab.deleted);
        hash = hash * 31 + bits;
    }
    return hash;
}

} // namespace velmo::model
