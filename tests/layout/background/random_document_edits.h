#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::layout::testing {

/// What writeRandomDocument() makes.
struct RandomDocumentShape {
    int32_t paragraphCount = 60;
    int32_t maxWordsPerParagraph = 40;
    /// Page size inside the margins, twips.
    int32_t columnWidth = 3000;
    int32_t columnHeight = 3000;
    /// Two more sections (a continuous one in two columns, then one on a new page) and a table.
    bool sectionsAndTable = true;
};

/// Fills an empty document with paragraphs of random words at 10 pt, with a random mix of keep
/// rules, widow control, spacing (contextual too), alignment, indents and page breaks before.
void writeRandomDocument(model::DocumentModel& document, std::mt19937& random, const RandomDocumentShape& shape);

/// Makes one random edit as one batch update of the document: typing, deleting (across
/// paragraphs too), splitting paragraphs, page and column breaks, paragraph and character
/// formatting, or undoing the last edit. Returns what it did, for failure messages. An edit the
/// model refuses is reported as such and leaves the document as it was.
std::string makeRandomEdit(model::DocumentModel& document, std::mt19937& random);

} // namespace velmo::layout::testing
