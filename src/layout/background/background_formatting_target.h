#pragma once

#include "core/positions.h"

#include <cstdint>

namespace velmo::layout {

/// How far primary layout has got, as the thread that formats reports it after each step.
struct PrimaryLayoutProgress {
    /// The model position primary layout has reached; -1 before the first row.
    DocumentLogPosition position{-1};
    /// Pages made so far, the last one possibly still filling.
    int32_t pageCount = 0;
    /// Leading pages whose primary formatting is complete.
    int32_t completePageCount = 0;
    /// Inside a table the position jumps between cells, so it says nothing about what lies
    /// before it.
    bool insideTable = false;

    friend bool operator==(const PrimaryLayoutProgress&, const PrimaryLayoutProgress&) = default;
};

/// The formatting a background formatter drives, one row per step. Only the thread that holds the
/// background formatter's baton calls it: the worker during a step, or the user-interface thread
/// while the worker is suspended.
class IBackgroundFormattingTarget {
public:
    virtual ~IBackgroundFormattingTarget() = default;

    /// Formats one more row; returns whether anything remains to format.
    [[nodiscard]] virtual bool formatNextRow() = 0;
    /// Drops the layout from the top-level paragraph holding `changeStart` on, and returns that
    /// paragraph's first position. Where formatting stands is left alone: see restartFrom().
    [[nodiscard]] virtual DocumentLogPosition resetFrom(DocumentLogPosition changeStart) = 0;
    /// Makes the next step begin the paragraph that starts at `paragraphStart`, a position
    /// resetFrom() returned.
    virtual void restartFrom(DocumentLogPosition paragraphStart) = 0;
    /// Drops the whole layout; the next step begins the story's first paragraph.
    virtual void resetAll() = 0;
    [[nodiscard]] virtual PrimaryLayoutProgress progress() const = 0;
};

} // namespace velmo::layout
