#pragma once

namespace velmo::layout {

/// How much of the layout a model change invalidates.
enum class DocumentLayoutResetType {
    /// Nothing to lay out again.
    None = 0,
    /// The rows stay; only the final pass of the changed range is redone.
    SecondaryLayout = 1,
    /// The whole story is laid out again from its start.
    AllPrimaryLayout = 2,
    /// The story is laid out again from the paragraph of the change on.
    PrimaryLayoutFormPosition = 3,
};

} // namespace velmo::layout
