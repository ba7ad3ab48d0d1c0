/*
 * Tokenizes a field's code and extracts the visible text of run ranges. The constructor flattens
 * the runs between the code-start and code-end runs into CodeItems. Each character becomes one
 * item, and each nested field becomes a single item covering its whole span, every item carrying
 * its document log position and length. scanFirstToken reads the field type name, then repeated
 * scanNextToken calls read switches, quoted text, plain text and nested fields. These calls share
 * the cursor next_, so the first token must be read before the others. The free functions classify
 * whitespace and field names and collect run text for tokens and callers.
 */
#include "model/fields/field_scanner.h"

#include "model/fields/field.h"
#include "model/fields/field_collection.h"
#include "model/story/piece_table.h"
#include "model/story/runs.h"

#include <unicode/uchar.h>

#include <unordered_map>

namespace velmo::model {

namespace {

// One entry of the name table: an upper-case field name and the kind it is classed as.
struct KnownFieldName {
    std::u16string_view name;
    FieldNameKind kind;
};

// Every name is upper case, so lookups must already be upper-cased. The formula name "=" is not
// listed; fieldNameKind handles it before looking in the table.
constexpr KnownFieldName kKnownFieldNames[] = {
    {u"IF", FieldNameKind::Field}, {u"COMPARE", FieldNameKind::Field}, {u"CREATEDATE", FieldNameKind::Field},
    {u"DATE", FieldNameKind::Field}, {u"EDITTIME", FieldNameKind::Field}, {u"PRINTDATE", FieldNameKind::Field},
    {u"SAVEDATE", FieldNameKind::Field}, {u"TIME", FieldNameKind::Field}, {u"DOCVARIABLE", FieldNameKind::Field},
    {u"GOTOBUTTON", FieldNameKind::Field}, {u"MACROBUTTON", FieldNameKind::Field}, {u"PRINT", FieldNameKind::Field},
    {u"ADVANCE", FieldNameKind::Field}, {u"SYMBOL", FieldNameKind::Field}, {u"INDEX", FieldNameKind::Field},
    {u"RD", FieldNameKind::Field}, {u"TA", FieldNameKind::Field}, {u"TC", FieldNameKind::Field},
    {u"TOA", FieldNameKind::Field}, {u"TOC", FieldNameKind::Field}, {u"XE", FieldNameKind::Field},
    {u"AUTOTEXT", FieldNameKind::Field}, {u"AUTOTEXTLIST", FieldNameKind::Field}, {u"BIBLIOGRAPHY", FieldNameKind::Field},
    {u"CITATION", FieldNameKind::Field}, {u"HYPERLINK", FieldNameKind::Field}, {u"INCLUDEPICTURE", FieldNameKind::Field},
    {u"INCLUDETEXT", FieldNameKind::Field}, {u"LINK", FieldNameKind::Field}, {u"NOTEREF", FieldNameKind::Field},
    {u"PAGEREF", FieldNameKind::Field}, {u"QUOTE", FieldNameKind::Field}, {u"REF", FieldNameKind::Field},
    {u"STYLEREF", FieldNameKind::Field}, {u"ADDRESSBLOCK", FieldNameKind::Field}, {u"ASK", FieldNameKind::Field},
    {u"DATABASE", FieldNameKind::Field}, {u"FILLIN", FieldNameKind::Field}, {u"GREETINGLINE", FieldNameKind::Field},
    {u"MERGEFIELD", FieldNameKind::Field}, {u"MERGEREC", FieldNameKind::Field}, {u"MERGESEQ", FieldNameKind::Field},
    {u"NEXT", FieldNameKind::Field}, {u"SET", FieldNameKind::Field}, {u"SKIPIF", FieldNameKind::Field},
    {u"NEXTIF", FieldNameKind::Field}, {u"AUTONUM", FieldNameKind::Field}, {u"AUTONUMLGL", FieldNameKind::Field},
    {u"AUTONUMOUT", FieldNameKind::Field}, {u"BARCODE", FieldNameKind::Field}, {u"LISTNUM", FieldNameKind::Field},
    {u"PAGE", FieldNameKind::Field}, {u"REVNUM", FieldNameKind::Field}, {u"SECTION", FieldNameKind::Field},
    {u"SECTIONPAGES", FieldNameKind::Field}, {u"SEQ", FieldNameKind::Field}, {u"USERADDRESS", FieldNameKind::Field},
    {u"USERINITIALS", FieldNameKind::Field}, {u"USERNAME", FieldNameKind::Field}, {u"FORMCHECKBOX", FieldNameKind::Field},
    {u"FORMDROPDOWN", FieldNameKind::Field}, {u"FORMTEXT", FieldNameKind::Field},
    {u"AUTHOR", FieldNameKind::SummaryDocumentProperty}, {u"COMMENTS", FieldNameKind::SummaryDocumentProperty},
    {u"KEYWORDS", FieldNameKind::SummaryDocumentProperty}, {u"LASTSAVEDBY", FieldNameKind::SummaryDocumentProperty},
    {u"SUBJECT", FieldNameKind::SummaryDocumentProperty}, {u"TEMPLATE", FieldNameKind::SummaryDocumentProperty},
    {u"TITLE", FieldNameKind::SummaryDocumentProperty},
    {u"BYTES", FieldNameKind::ExtendedDocumentProperty}, {u"CATEGORY", FieldNameKind::ExtendedDocumentProperty},
    {u"CHARACTERS", FieldNameKind::ExtendedDocumentProperty}, {u"CHARACTERSWITHSPACES", FieldNameKind::ExtendedDocumentProperty},
    {u"COMPANY", FieldNameKind::ExtendedDocumentProperty}, {u"CREATETIME", FieldNameKind::ExtendedDocumentProperty},
    {u"HYPERLINKBASE", FieldNameKind::ExtendedDocumentProperty}, {u"LASTPRINTED", FieldNameKind::ExtendedDocumentProperty},
    {u"LASTSAVEDTIME", FieldNameKind::ExtendedDocumentProperty}, {u"LINES", FieldNameKind::ExtendedDocumentProperty},
    {u"MANAGER", FieldNameKind::ExtendedDocumentProperty}, {u"NAMEOFAPPLICATION", FieldNameKind::ExtendedDocumentProperty},
    {u"ODMADOCID", FieldNameKind::ExtendedDocumentProperty}, {u"PAGES", FieldNameKind::ExtendedDocumentProperty},
    {u"PARAGRAPHS", FieldNameKind::ExtendedDocumentProperty}, {u"REVISIONNUMBER", FieldNameKind::ExtendedDocumentProperty},
    {u"SECURITY", FieldNameKind::ExtendedDocumentProperty}, {u"TOTALEDITINGTIME", FieldNameKind::ExtendedDocumentProperty},
    {u"WORDS", FieldNameKind::ExtendedDocumentProperty},
    {u"DOCPROPERTY", FieldNameKind::DocumentProperty},
    {u"FILENAME", FieldNameKind::DocumentInformation}, {u"FILESIZE", FieldNameKind::DocumentInformation},
    {u"INFO", FieldNameKind::DocumentInformation}, {u"NUMCHARS", FieldNameKind::DocumentInformation},
    {u"NUMPAGES", FieldNameKind::DocumentInformation}, {u"NUMWORDS", FieldNameKind::DocumentInformation},
    {u"EQ", FieldNameKind::Equation},
};

// Built from kKnownFieldNames on the first call and kept as a function-local static. The views
// point into string literals, so they stay valid for the program's life.
const std::unordered_map<std::u16string_view, FieldNameKind>& knownFieldNames()
{
    static const std::unordered_map<std::u16string_view, FieldNameKind> table = [] {
        std::unordered_map<std::u16string_view, FieldNameKind> result;
        for (const KnownFieldName& entry : kKnownFieldNames)
            result.emplace(entry.name, entry.kind);
        return result;
    }();
    return table;
}

// ASCII only; switch letters are limited to these.
bool isAsciiLetter(char16_t character) noexcept
{
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

// Changes only 'A' to 'Z'; every other character, including non-ASCII capitals, is returned as it
// is.
char16_t toLowerAscii(char16_t character) noexcept
{
    return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character - u'A' + u'a') : character;
}

} // namespace

// Accepts tab, the line-break range from LF to CR, space, NEL and no-break space directly. Any
// other character counts only if ICU classes it as a space separator.
bool isFieldCodeWhiteSpace(char16_t character) noexcept
{
    if (character == u'\t' || (character >= u'\n' && character <= u'\r') || character == u' ' || character == u'\u0085' ||
        character == u'\u00A0')
        return true;
    return u_charType(character) == U_SPACE_SEPARATOR;
}

// Exact, case-sensitive match, so the caller upper-cases first. An empty name, or one not in the
// table, gives Unrecognized.
FieldNameKind fieldNameKind(std::u16string_view upperCaseName) noexcept
{
    if (upperCaseName == u"=")
        return FieldNameKind::Formula;
    const auto& table = knownFieldNames();
    const auto found = table.find(upperCaseName);
    return found == table.end() ? FieldNameKind::Unrecognized : found->second;
}

// Walks runs first to last inclusive and returns an empty string when first is past last. At a
// nested field's code-start run it jumps to that field's code-end run, so the nested code is
// skipped and the loop goes on through the nested result. That makes a field's text the results of
// its nested fields, at any depth. Paragraph and section marks each add a '\r'. Markers, notes,
// pictures, custom objects and anchors add nothing. A code-start run with no field in the
// collection is simply passed over.
std::u16string visibleText(const PieceTable& pieceTable, RunIndex first, RunIndex last)
{
    std::u16string text;
    for (RunIndex runIndex = first; runIndex <= last; ++runIndex) {
        switch (pieceTable.run(runIndex).kind()) {
        case RunKind::FieldCodeStart:
            if (const Field* nested = pieceTable.fields().findFieldByCodeStart(runIndex))
                runIndex = nested->code().end; // on with its result
            break;
        case RunKind::Text:
        case RunKind::FieldSymbol: text += pieceTable.runText(runIndex); break;
        case RunKind::Paragraph:
        case RunKind::Section: text.push_back(u'\r'); break;
        case RunKind::FieldCodeEnd:
        case RunKind::FieldResultEnd:
        case RunKind::Separator:
        case RunKind::LayoutDependentText:
        case RunKind::FootNote:
        case RunKind::EndNote:
        case RunKind::InlinePicture:
        case RunKind::InlineCustomObject:
        case RunKind::FloatingObjectAnchor: break;
        }
    }
    return text;
}

std::u16string fieldResultText(const PieceTable& pieceTable, const Field& field)
{
    // The run at result().end is left out, so an empty result (start equal to end) gives an empty
    // string.
    return visibleText(pieceTable, field.result().start, field.result().end - 1);
}

std::u16string fieldCodeText(const PieceTable& pieceTable, const Field& field)
{
    // Both the code-start and code-end runs are left out; only the runs between them are read.
    return visibleText(pieceTable, field.code().start + 1, field.code().end - 1);
}

// The code-start run takes one log position, so the first code item sits one past the field's
// start. A nested field becomes a single item with character 0 and the field's total length, and
// the loop jumps to its last run so its inner runs are not read again. For example, a nested field
// of length 7 at position 12 leaves the next item at 19. Every other run adds one item per
// character of its text.
FieldScanner::FieldScanner(const PieceTable& pieceTable, const Field& field) : pieceTable_(pieceTable)
{
    DocumentLogPosition position = field.startLogPosition() + 1;
    for (RunIndex runIndex = field.code().start + 1; runIndex < field.code().end; ++runIndex) {
        const TextRunBase& run = pieceTable.run(runIndex);
        if (run.kind() == RunKind::FieldCodeStart) {
            if (const Field* nested = pieceTable.fields().findFieldByCodeStart(runIndex)) {
                const int32_t length = nested->totalLength();
                items_.push_back(CodeItem{0, position, length, nested});
                position += length;
                runIndex = nested->lastRunIndex();
                continue;
            }
        }
        for (const char16_t character : pieceTable.runText(runIndex)) {
            items_.push_back(CodeItem{character, position, 1, nullptr});
            position += 1;
        }
    }
}

void FieldScanner::skipWhiteSpace() noexcept
{
    // Stops at a nested-field item as well as at the end.
    while (!atEnd() && !items_[next_].nested && isFieldCodeWhiteSpace(items_[next_].character))
        ++next_;
}

// Returns nullopt when the code is empty, holds only whitespace, or starts with a nested field. A
// leading '=' is a token of its own even with text after it: "=2+3" gives Formula here, and the
// next scan reads "2+3". Otherwise the name runs up to whitespace, a backslash or a nested field,
// upper-cased one UTF-16 unit at a time. For example, "date \@ x" gives DATE. A code that starts
// with a backslash gives an empty name, which is Unrecognized.
std::optional<FieldTypeToken> FieldScanner::scanFirstToken()
{
    skipWhiteSpace();
    if (atEnd() || items_[next_].nested)
        return std::nullopt;
    if (items_[next_].character == u'=') {
        ++next_;
        return FieldTypeToken{FieldNameKind::Formula, u"="};
    }
    FieldTypeToken token;
    for (; !atEnd(); ++next_) {
        const CodeItem& item = items_[next_];
        if (item.nested || isFieldCodeWhiteSpace(item.character) || item.character == u'\\')
            break;
        token.name.push_back(static_cast<char16_t>(u_toupper(item.character)));
    }
    token.kind = fieldNameKind(token.name);
    return token;
}

// Expects scanFirstToken to have run, since the cursor goes on from where it stopped. Each branch
// consumes at least one item, so repeated calls always reach the end.
std::optional<FieldToken> FieldScanner::scanNextToken()
{
    skipWhiteSpace();
    if (atEnd())
        return std::nullopt;
    const CodeItem& item = items_[next_];
    if (item.nested) {
        ++next_;
        FieldToken token;
        token.kind = FieldTokenKind::NestedField;
        token.nestedField = item.nested;
        // A nested field's token text is its result, and its interval covers the nested field's
        // whole span.
        token.text = fieldResultText(pieceTable_, *item.nested);
        token.interval = DocumentLogInterval{item.position, item.length};
        return token;
    }
    if (item.character == u'\\')
        return readSwitch();
    if (item.character == u'"')
        return readQuotedText();
    return readText();
}

// A switch is a backslash followed by one of '@', '*', '#' or '!', or by at most two ASCII
// letters, lower-cased. For example, "\MERGEFORMAT" gives "\me", and the next scan reads
// "RGEFORMAT" as text. A backslash before whitespace, a nested field or the end gives "\" alone.
FieldToken FieldScanner::readSwitch()
{
    FieldToken token;
    token.kind = FieldTokenKind::Switch;
    token.interval.start = items_[next_].position;
    token.text.push_back(u'\\');
    ++next_;
    if (!atEnd() && !items_[next_].nested) {
        const char16_t character = items_[next_].character;
        if (character == u'@' || character == u'*' || character == u'#' || character == u'!') {
            token.text.push_back(character);
            ++next_;
        } else {
            for (int32_t letters = 0; letters < 2 && !atEnd() && !items_[next_].nested && isAsciiLetter(items_[next_].character);
                 ++letters, ++next_)
                token.text.push_back(toLowerAscii(items_[next_].character));
        }
    }
    // Each consumed item is one character of length 1, so the text's size is also the span in the
    // document.
    token.interval.length = static_cast<int32_t>(token.text.size());
    return token;
}

// The quotes are not part of the text or the interval. There is no escape: the next quote outside
// a nested field ends the token. A quote with no closing one runs to the end of the code. Nested
// fields inside the quotes add their results to the text.
FieldToken FieldScanner::readQuotedText()
{
    FieldToken token;
    token.kind = FieldTokenKind::QuotedText;
    ++next_; // the opening quote
    // When the opening quote is the last item, start is put just past it and appendItem is never
    // called.
    token.interval.start = atEnd() ? items_.back().position + items_.back().length : items_[next_].position;
    for (; !atEnd(); ++next_) {
        const CodeItem& item = items_[next_];
        if (!item.nested && item.character == u'"') {
            ++next_;
            break;
        }
        appendItem(token, item);
    }
    return token;
}

// A word ends at whitespace or a backslash outside a nested field. Quotes inside a word stay as
// text, and nested fields in it add their results. For example, ab"c stays one token.
// scanNextToken ensures the first item is neither whitespace, a switch, a quote nor a nested
// field, so the word is never empty.
FieldToken FieldScanner::readText()
{
    FieldToken token;
    token.kind = FieldTokenKind::Text;
    token.interval.start = items_[next_].position;
    for (; !atEnd(); ++next_) {
        const CodeItem& item = items_[next_];
        if (!item.nested && (isFieldCodeWhiteSpace(item.character) || item.character == u'\\'))
            break;
        appendItem(token, item);
    }
    return token;
}

// The length is recomputed from the token start to the end of the latest item, so a nested field
// counts with its full length. For example, a start of 10 and a nested field of length 7 at 12
// give 12 + 7 - 10 = 9.
void FieldScanner::appendItem(FieldToken& token, const CodeItem& item) const
{
    if (item.nested)
        token.text += fieldResultText(pieceTable_, *item.nested);
    else
        token.text.push_back(item.character);
    token.interval.length = item.position + item.length - token.interval.start;
}

} // namespace velmo::model
