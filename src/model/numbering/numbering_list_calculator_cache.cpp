/*
 * Works out the list counters of a paragraph by walking the paragraphs forward from the last one
 * asked about. It keeps one calculator per abstract list, so queries made in increasing paragraph
 * order cost only the paragraphs between them. A change of the document's content revision, or a
 * query for an earlier paragraph, drops all state and counting starts again from paragraph 0.
 */
#include "model/numbering/numbering_list_calculator_cache.h"

#include "model/document_model.h"
#include "model/numbering/document_numbering.h"
#include "model/story/piece_table.h"

namespace velmo::model {

const std::vector<int64_t>& NumberingListCalculatorCache::rangeListCounters(const PieceTable& pieceTable,
                                                                          ParagraphIndex paragraphIndex)
{
    const uint64_t revision = pieceTable.documentModel().contentRevision();
    // Any content change makes every stored counter stale, so all state is dropped.
    if (revision != contentRevision_) {
        clear();
        contentRevision_ = revision;
    }
    if (paragraphIndex.value() == lastParagraphIndex_)
        return lastCounters_;
    // Counters cannot be stepped backwards. clear sets the last index to -1, so the loop below
    // recounts from paragraph 0.
    if (paragraphIndex.value() < lastParagraphIndex_)
        clear();
    for (int32_t index = lastParagraphIndex_ + 1; index <= paragraphIndex.value(); ++index) {
        // A paragraph outside any list leaves the previous paragraph's counters in place while
        // walking, and empties them only when it is the paragraph asked for. e.g. a query for 5
        // after 2 counts 3, 4 and 5.
        if (!countParagraph(pieceTable, ParagraphIndex(index)) && index == paragraphIndex.value())
            lastCounters_.clear();
    }
    lastParagraphIndex_ = paragraphIndex.value();
    return lastCounters_;
}

bool NumberingListCalculatorCache::countParagraph(const PieceTable& pieceTable, ParagraphIndex paragraphIndex)
{
    const Paragraph& paragraph = pieceTable.paragraph(paragraphIndex);
    const int32_t numberingListIndex = paragraph.numberingListIndex();
    const DocumentNumbering& numbering = pieceTable.documentModel().numbering();
    const AbstractNumberingList* abstractList = numbering.abstractNumberingListOf(numberingListIndex);
    // A paragraph without a valid instance, or whose instance's abstract list is missing, does not
    // count.
    if (!abstractList)
        return false;
    const NumberingList& list = numbering.numberingList(numberingListIndex);
    const auto abstractIndex = static_cast<size_t>(list.abstractNumberingListIndex());
    // Calculators are indexed by abstract list and created on first use, so instances sharing an
    // abstract list share one calculator.
    if (abstractIndex >= calculators_.size())
        calculators_.resize(abstractIndex + 1);
    if (!calculators_[abstractIndex])
        calculators_[abstractIndex].emplace(*abstractList);
    const std::span<const int64_t> counters =
        calculators_[abstractIndex]->calculateNextCounters(numberingListIndex, list, paragraph.listLevelIndex());
    // Copied because the span points into the calculator's own storage.
    lastCounters_.assign(counters.begin(), counters.end());
    return true;
}

void NumberingListCalculatorCache::clear() noexcept
{
    calculators_.clear();
    lastParagraphIndex_ = -1;
    lastCounters_.clear();
}

} // namespace velmo::model
