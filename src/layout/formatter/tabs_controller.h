#pragma once

#include "model/formatting/tab_formatting_info.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmo::model {
class DocumentModelUnitToLayoutUnitConverter;
}

namespace velmo::layout {

struct FontInfo;

/// A tab stop the row pass reached: the stop and its position in layout units.
struct TabStop {
    model::TabInfo tab;
    int32_t position = 0; // layout units, page coordinates (column left + the stop's position)
};

/// A paragraph's tab stops, the default stops beyond them, and the aligned tabs of the current
/// row that wait for the text after them.
class TabsController {
public:
    /// Starts a paragraph. `tabs` are its merged stops (twips from the column's left); a hanging
    /// paragraph also stops at its left indent, where the text of its other rows begins.
    /// A table cell paragraph whose only stop is a decimal one aligns every row on it, as if each
    /// began with a tab (see singleDecimalTab).
    void beginParagraph(const model::TabFormattingInfo& tabs, bool hanging, int32_t leftIndentTwips, int32_t defaultTabWidthTwips,
                        int32_t columnLeft, bool inTableCell,
                        const model::DocumentModelUnitToLayoutUnitConverter& converter);
    /// The paragraph went on in a column `dx` to the side: its stops move with it.
    void moveColumn(int32_t dx) noexcept
    {
        columnLeft_ += dx;
        if (singleDecimalTab_)
            singleDecimalTab_->position += dx;
    }

    /// The first stop strictly right of `x`: a set stop, else a default one.
    [[nodiscard]] TabStop nextTab(int32_t x) const;
    /// The stop every row of a single-decimal-tab cell paragraph aligns on; none otherwise.
    [[nodiscard]] const std::optional<TabStop>& singleDecimalTab() const noexcept { return singleDecimalTab_; }

    /// The box index of the invisible tab that starts a row in single-decimal-tab mode: it has
    /// no box, the row's text offset takes its width.
    static constexpr int32_t kTextOffsetTab = -1;

    /// Pending aligned (centre, right, decimal) tabs of the current row, by box index.
    void pushAlignedTab(int32_t boxIndex, const TabStop& stop) { pending_.push_back({boxIndex, stop}); }
    [[nodiscard]] bool hasAlignedTab() const noexcept { return !pending_.empty(); }
    struct PendingTab {
        int32_t boxIndex;
        TabStop stop;
    };
    [[nodiscard]] PendingTab popAlignedTab()
    {
        PendingTab last = pending_.back();
        pending_.pop_back();
        return last;
    }
    /// Forgets the pending tabs at or after box `boxIndex` (their boxes were rolled back).
    void forgetFrom(int32_t boxIndex);
    void clearPending() noexcept { pending_.clear(); }

    /// The width of the leader character of `leader` in `font`; 0 for none.
    [[nodiscard]] static int32_t leaderCharacterWidth(model::TabLeaderType leader, const FontInfo& font) noexcept;

private:
    model::TabFormattingInfo tabs_;
    std::optional<TabStop> singleDecimalTab_;
    std::vector<PendingTab> pending_;
    const model::DocumentModelUnitToLayoutUnitConverter* converter_ = nullptr;
    int32_t defaultTabWidth_ = 720; // twips
    int32_t columnLeft_ = 0;
};

} // namespace velmo::layout
