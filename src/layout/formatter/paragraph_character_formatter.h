#pragma once

#include "core/positions.h"
#include "layout/boxes/paragraph_box_collection.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmo::model {
class CharacterFormattingInfo;
class DocumentModelUnitToLayoutUnitConverter;
class PieceTable;
class TextRunBase;
} // namespace velmo::model

namespace velmo::layout {

class IFontMeasurer;
struct FontDescriptor;

/// The font a measurer is asked for to show text of `formatting` (at its normal size, whatever
/// its script).
[[nodiscard]] FontDescriptor fontDescriptor(const model::CharacterFormattingInfo& formatting);

/// The character pass: cuts a paragraph into boxes (words, runs of spaces, tabs, dash groups,
/// breaks, objects, the mark) and measures them, the list marker first. One formatter serves one
/// thread: it reuses a buffer between paragraphs.
class ParagraphCharacterFormatter {
public:
    /// Text boxes are cut at this many UTF-16 units (never inside a surrogate pair), which bounds
    /// the cost of measuring and cutting one box.
    static constexpr int32_t kMaxTextBoxLength = 3000;

    /// The story, measurer and converter outlive the formatter.
    ParagraphCharacterFormatter(const model::PieceTable& pieceTable, IFontMeasurer& measurer,
                                const model::DocumentModelUnitToLayoutUnitConverter& converter) noexcept
        : pieceTable_(pieceTable), measurer_(measurer), converter_(converter)
    {
    }

    /// The paragraph's boxes; its note references show the numbers from `noteNumbers` on.
    [[nodiscard]] std::unique_ptr<ParagraphBoxCollection> format(ParagraphIndex paragraphIndex, NoteNumbers noteNumbers = {}) const;

    /// The measurer's font of a run's effective character formatting (the smaller script font
    /// when the run is raised or lowered).
    [[nodiscard]] int32_t runFontIndex(RunIndex runIndex) const;

    /// Whether a run shows in print: not hidden text, not the hidden part of a field (its code
    /// while it shows its result, or the other way round), not a field's result end mark.
    [[nodiscard]] bool isRunVisible(RunIndex runIndex) const;

private:
    /// Where the boxes of one run go: its run index and where it starts in the paragraph's text.
    struct RunPlace {
        RunIndex runIndex;
        int32_t start;
    };
    void addRunBoxes(ParagraphBoxCollection& collection, RunPlace run, int32_t end) const;
    void addTextBoxes(const ParagraphBoxCollection& collection, RunPlace run, int32_t end, int32_t fontIndex, BoxKind textKind) const;
    void addBox(RunPlace run, BoxKind kind, int32_t start, int32_t end, int32_t fontIndex, int32_t width, int32_t height) const;
    void addNumberingListMarker(ParagraphBoxCollection& collection, ParagraphIndex paragraphIndex) const;
    [[nodiscard]] int32_t measure(int32_t fontIndex, std::u16string_view text) const;

    const model::PieceTable& pieceTable_;
    IFontMeasurer& measurer_;
    const model::DocumentModelUnitToLayoutUnitConverter& converter_;
    mutable std::vector<Box> scratch_; // boxes while a paragraph is cut; reused so a collection is allocated once, at its size
};

} // namespace velmo::layout
