#pragma once

#include "core/positions.h"

#include <cstdint>

namespace velmo::layout {

/// A place inside a paragraph as the formatters walk it: a run, a character offset within it, and
/// the index of the box there in the paragraph's box collection. Positions compare by run and
/// offset only.
struct FormatterPosition {
    RunIndex runIndex;
    int32_t offset = 0;
    int32_t boxIndex = 0;

    friend bool operator==(const FormatterPosition& a, const FormatterPosition& b) noexcept
    {
        return a.runIndex == b.runIndex && a.offset == b.offset;
    }
    friend bool operator<(const FormatterPosition& a, const FormatterPosition& b) noexcept
    {
        return a.runIndex < b.runIndex || (a.runIndex == b.runIndex && a.offset < b.offset);
    }
};

} // namespace velmo::layout
