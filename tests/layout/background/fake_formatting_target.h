#pragma once

#include "layout/background/background_formatting_target.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmo::layout {

/// A story as one string of paragraphs, each ended by '\r'; the last mark is never removed.
/// Paragraphs that begin with '|' stand for table cells.
struct FakeStory {
    std::string text = "\r";

    /// Inserts before `position` (clamped before the last mark); returns where the change starts.
    DocumentLogPosition insert(int32_t position, const std::string& inserted);
    /// Removes up to `length` characters from `position`, never the last mark.
    DocumentLogPosition erase(int32_t position, int32_t length);
    [[nodiscard]] int32_t size() const { return static_cast<int32_t>(text.size()); }
};

/// One formatted row: where it starts in the story and the text it shows.
struct FakeRow {
    int32_t start = 0;
    std::string text;

    friend bool operator==(const FakeRow&, const FakeRow&) = default;
};

/// Cuts paragraphs into rows of a fixed number of characters and rows into pages of a fixed number
/// of rows. Like the real formatter it keeps the text of the paragraph it is in when it begins the
/// paragraph, so a change it is not sent back for shows up as rows with the old text.
class FakeFormattingTarget : public IBackgroundFormattingTarget {
public:
    FakeFormattingTarget(const FakeStory& story, int32_t rowWidth, int32_t rowsPerPage);

    [[nodiscard]] bool formatNextRow() override;
    [[nodiscard]] DocumentLogPosition resetFrom(DocumentLogPosition changeStart) override;
    void restartFrom(DocumentLogPosition paragraphStart) override;
    void resetAll() override;
    [[nodiscard]] PrimaryLayoutProgress progress() const override;

    /// Runs at the start of every step, on the thread that formats.
    void setStepHook(std::function<void()> hook) { stepHook_ = std::move(hook); }
    [[nodiscard]] int32_t stepCount() const { return stepCount_.load(); }
    [[nodiscard]] const std::vector<FakeRow>& rows() const { return rows_; }

    /// The rows of `story` formatted from scratch on this thread.
    [[nodiscard]] static std::vector<FakeRow> formatAll(const FakeStory& story, int32_t rowWidth, int32_t rowsPerPage);

private:
    const FakeStory& story_;
    const int32_t rowWidth_;
    const int32_t rowsPerPage_;
    std::function<void()> stepHook_;
    std::atomic<int32_t> stepCount_ = 0;
    std::vector<FakeRow> rows_;
    int32_t paragraphStart_ = 0;
    std::string paragraphText_; // as it was when the paragraph was begun
    int32_t offset_ = 0;        // into paragraphText_, where the next row starts
    DocumentLogPosition position_{-1};
};

} // namespace velmo::layout
