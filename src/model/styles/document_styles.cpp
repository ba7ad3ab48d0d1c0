/*
 * Owns a document's paragraph, character and table style collections and the links between
 * paragraph and character styles. Construction builds the built-in styles directly, with no
 * history. Later additions, deletions and copies run inside a BatchUpdateScope, execute history
 * items and commit at the end. A style's effective look is its own formatting merged with each
 * ancestor's and then the document defaults; copying from another document compares these looks.
 * Deleted styles stay in their collection with a flag, so the indexes that runs and paragraphs
 * hold keep pointing at the same items.
 */
#include "model/styles/document_styles.h"

#include "core/editor_exception.h"
#include "model/document_model.h"
#include "model/formatting/merged_character_properties.h"
#include "model/history/document_history.h"
#include "model/history/functional_history_item.h"
#include "model/numbering/numbering_list_copier.h"
#include "model/story/piece_table.h"
#include "model/styles/character_properties.h"
#include "model/styles/paragraph_properties.h"
#include "model/styles/tab_properties.h"

#include <array>

namespace velmo::model {

namespace {

// Adds a style as one undoable step and returns its index; a parent must already be in the
// collection. The shared holder keeps ownership between the two actions. Redo moves the style from
// the holder into the collection, and undo takes the last style back, so undo expects the added
// style to still be last.
template <typename Style>
int32_t addStyle(DocumentModel& document, StyleCollection<Style>& collection, std::unique_ptr<Style> style)
{
    if (style->parent() && collection.indexOf(style->parent()) < 0)
        throw core::EditorException::invalidValue("a style outside the document", "Parent");
    // Kept before ownership moves, so that the index can be found after execute.
    Style* const added = style.get();
    // The style lives in this holder while its addition is undone.
    auto holder = std::make_shared<std::unique_ptr<Style>>(std::move(style));
    BatchUpdateScope batch(document);
    document.history().execute(std::make_unique<FunctionalHistoryItem>(
        document.mainPieceTable(), [&collection, holder] { collection.append(std::move(*holder)); },
        [&collection, holder] { *holder = collection.removeLast(); }));
    batch.commit();
    return collection.indexOf(added);
}

/// Sets a style flag as an undoable step.
void recordDeleted(DocumentModel& document, StyleBase& style, bool deleted)
{
    // Undo writes the opposite of deleted, so the flag must have held the other value before; both
    // delete methods check it first.
    document.history().execute(std::make_unique<FunctionalHistoryItem>(
        document.mainPieceTable(), [&style, deleted] { style.setDeletedCore(deleted); },
        [&style, deleted] { style.setDeletedCore(!deleted); }));
}

// Font size, weight, slant and color of one heading level.
struct HeadingLook {
    int32_t doubleFontSize; // 0: not set
    bool bold;
    bool italic;
    AlphaColor color;
};

// Row level - 1 holds the look of that heading level, for levels 1 to 9; rows with size 0 keep the
// inherited size.
constexpr std::array<HeadingLook, 9> kHeadingLooks = {
    HeadingLook{28, true, false, opaqueColor(54, 95, 145)},  HeadingLook{26, true, false, opaqueColor(79, 129, 189)},
    HeadingLook{0, true, false, opaqueColor(79, 129, 189)},  HeadingLook{0, true, true, opaqueColor(79, 129, 189)},
    HeadingLook{0, false, false, opaqueColor(36, 63, 96)},   HeadingLook{0, false, true, opaqueColor(36, 63, 96)},
    HeadingLook{0, false, true, opaqueColor(64, 64, 64)},    HeadingLook{20, false, false, opaqueColor(64, 64, 64)},
    HeadingLook{20, false, true, opaqueColor(64, 64, 64)},
};

// Appends the decimal level: prefix "Heading " with level 3 and suffix " Char" gives "Heading 3
// Char". The digits are widened one char at a time, which works because to_string yields only
// ASCII.
std::u16string numbered(std::u16string_view prefix, int32_t level, std::u16string_view suffix = {})
{
    const std::string digits = std::to_string(level);
    return std::u16string(prefix) + std::u16string(digits.begin(), digits.end()) + std::u16string(suffix);
}

} // namespace

DocumentStyles::DocumentStyles(DocumentModel& documentModel) : documentModel_(documentModel)
{
    createBuiltInStyles();
}

// Rebuilds the built-in styles from scratch, bypassing history. Normal becomes the first paragraph
// style and Default Paragraph Font the first character style; these are the index-0 items that
// deletion refuses to remove.
void DocumentStyles::createBuiltInStyles()
{
    links_.clear();
    characterStyles_.clear();
    paragraphStyles_.clear();
    paragraphStyles_.append(std::make_unique<ParagraphStyle>(documentModel_, u"Normal"));

    auto defaultFont = std::make_unique<CharacterStyle>(documentModel_, u"Default Paragraph Font");
    defaultFont->setSemihidden(true);
    // A reference taken before the move lets Line Number name this style as its parent.
    CharacterStyle& defaultFontStyle = *defaultFont;
    characterStyles_.append(std::move(defaultFont));
    auto lineNumber = std::make_unique<CharacterStyle>(documentModel_, u"Line Number");
    lineNumber->setParentCore(&defaultFontStyle);
    lineNumber->setSemihidden(true);
    characterStyles_.append(std::move(lineNumber));
    auto hyperlink = std::make_unique<CharacterStyle>(documentModel_, u"Hyperlink");
    auto& cache = documentModel_.cache().characterFormattingCache();
    // Starts from the cache's empty formatting, so only the fore color and underline are set; the
    // cache returns the index of the stored look.
    CharacterFormattingBase look = cache[DocumentCache::kEmptyPropertiesIndex];
    look.setForeColor(opaqueColor(0, 0, 255));
    look.setFontUnderlineType(UnderlineType::Single);
    hyperlink->setCharacterPropertiesIndexInitial(cache.add(look));
    characterStyles_.append(std::move(hyperlink));
    createBuiltInTableStyles();
}

// Builds Normal Table and its child Table Simple 1, each pointing at a table properties entry
// added to the cache.
void DocumentStyles::createBuiltInTableStyles()
{
    tableStyles_.clear();
    tableCellStyles_.clear();
    auto& tables = documentModel_.cache().tablePropertiesCache();
    // Cell margins of 108 twips left and right, none above and below.
    TablePropertiesInfo normal;
    constexpr int32_t kCellMargin = 108;
    normal.cellMargins = {{WidthUnitType::ModelUnits, kCellMargin}, {WidthUnitType::ModelUnits, kCellMargin},
                          {WidthUnitType::ModelUnits, 0}, {WidthUnitType::ModelUnits, 0}};
    // Marks the four margins as set.
    for (const auto option : {TablePropertiesOptions::UseLeftMargin, TablePropertiesOptions::UseRightMargin,
                              TablePropertiesOptions::UseTopMargin, TablePropertiesOptions::UseBottomMargin})
        normal.use(option);
    auto normalTable = std::make_unique<TableStyle>(documentModel_, u"Normal Table");
    normalTable->formattingCore().tablePropertiesIndex = tables.add(normal);
    TableStyle& normalStyle = *normalTable;
    tableStyles_.append(std::move(normalTable));

    TablePropertiesInfo simple = normal;
    // Clearing the mask drops every flag copied from normal, including the top and bottom margins,
    // while the margin values stay in the info.
    simple.mask = 0;
    simple.use(TablePropertiesOptions::UseLeftMargin);
    simple.use(TablePropertiesOptions::UseRightMargin);
    constexpr int32_t kSimpleBorderWidth = 10;
    // Every border becomes a single line of width 10; UseBorders then marks them as set.
    for (BorderInfo& border : simple.borders) {
        border.style = BorderLineStyle::Single;
        border.width = kSimpleBorderWidth;
    }
    simple.use(TablePropertiesOptions::UseBorders);
    auto tableSimple = std::make_unique<TableStyle>(documentModel_, u"Table Simple 1");
    tableSimple->setParentCore(&normalStyle);
    tableSimple->formattingCore().tablePropertiesIndex = tables.add(simple);
    tableStyles_.append(std::move(tableSimple));
}

int32_t DocumentStyles::addCharacterStyle(std::unique_ptr<CharacterStyle> style)
{
    return addStyle(documentModel_, characterStyles_, std::move(style));
}

int32_t DocumentStyles::addParagraphStyle(std::unique_ptr<ParagraphStyle> style)
{
    return addStyle(documentModel_, paragraphStyles_, std::move(style));
}

// Deletes by flagging rather than removing, so every index stays valid. Index 0, a style outside
// the collection (index -1) and a style already deleted are left alone. Children move up to the
// deleted style's parent, and runs that used the style fall back to the default, all in one batch.
void DocumentStyles::deleteCharacterStyle(CharacterStyle& style)
{
    const int32_t index = characterStyles_.indexOf(&style);
    if (index <= 0 || style.deleted())
        return;
    BatchUpdateScope batch(documentModel_);
    for (int32_t child = 0; child < characterStyles_.count(); ++child) {
        CharacterStyle& candidate = characterStyles_[child];
        if (candidate.parent() != &style)
            continue;
        // The deleted style's properties are merged into each child first, so the child keeps them
        // once its parent chain skips the deleted style.
        CharacterProperties(candidate).merge(CharacterProperties(style));
        candidate.setParent(style.parent());
    }
    // Every run of every story that pieceTables returns is checked by its stored style index.
    for (PieceTable* story : documentModel_.pieceTables(true)) {
        for (int32_t run = 0; run < story->runCount(); ++run) {
            if (story->run(RunIndex(run)).characterStyleIndex() == index)
                story->setCharacterStyleIndex(RunIndex(run), StyleCollection<CharacterStyle>::kDefaultItemIndex);
        }
    }
    // Flagged last, after children and runs have let go of the style.
    recordDeleted(documentModel_, style, true);
    batch.commit();
}

// Same steps as for character styles, except that paragraph and character properties are both
// merged into children, and paragraphs rather than runs fall back to the default style.
void DocumentStyles::deleteParagraphStyle(ParagraphStyle& style)
{
    const int32_t index = paragraphStyles_.indexOf(&style);
    if (index <= 0 || style.deleted())
        return;
    BatchUpdateScope batch(documentModel_);
    for (int32_t other = 0; other < paragraphStyles_.count(); ++other) {
        ParagraphStyle& candidate = paragraphStyles_[other];
        if (candidate.parent() == &style) {
            ParagraphProperties(candidate).merge(ParagraphProperties(style));
            CharacterProperties(candidate).merge(CharacterProperties(style));
            candidate.setParent(style.parent());
        }
        // Checked for every style, not only children: any style naming this one as its next style
        // loses that link.
        if (candidate.nextParagraphStyle() == &style)
            candidate.setNextParagraphStyle(nullptr);
    }
    for (PieceTable* story : documentModel_.pieceTables(true)) {
        for (int32_t paragraph = 0; paragraph < story->paragraphCount(); ++paragraph) {
            if (story->paragraph(ParagraphIndex(paragraph)).paragraphStyleIndex() == index)
                story->setParagraphStyleIndex(ParagraphIndex(paragraph), StyleCollection<ParagraphStyle>::kDefaultItemIndex);
        }
    }
    recordDeleted(documentModel_, style, true);
    batch.commit();
}

// Effective character look of a style: its own properties, then each ancestor's from the nearest
// up, then the document defaults, merged in that order.
CharacterFormattingInfo DocumentStyles::mergedWithDefaultCharacterProperties(const CharacterStyle& style) const
{
    const auto& cache = documentModel_.cache().characterFormattingCache();
    MergedCharacterProperties merged(cache[style.characterPropertiesIndex()]);
    for (const CharacterStyle* parent = style.parentStyle(); parent; parent = parent->parentStyle())
        merged.merge(cache[parent->characterPropertiesIndex()]);
    merged.merge(cache[DocumentCache::kDefaultPropertiesIndex]);
    return merged.info();
}

// The same walk for a paragraph style's character properties.
CharacterFormattingInfo DocumentStyles::mergedWithDefaultCharacterProperties(const ParagraphStyle& style) const
{
    const auto& cache = documentModel_.cache().characterFormattingCache();
    MergedCharacterProperties merged(cache[style.characterPropertiesIndex()]);
    for (const ParagraphStyle* parent = style.parentStyle(); parent; parent = parent->parentStyle())
        merged.merge(cache[parent->characterPropertiesIndex()]);
    merged.merge(cache[DocumentCache::kDefaultPropertiesIndex]);
    return merged.info();
}

// The same walk over paragraph formatting.
ParagraphFormattingInfo DocumentStyles::mergedWithDefaultParagraphProperties(const ParagraphStyle& style) const
{
    const auto& cache = documentModel_.cache().paragraphFormattingCache();
    MergedParagraphProperties merged(cache[style.paragraphPropertiesIndex()]);
    for (const ParagraphStyle* parent = style.parentStyle(); parent; parent = parent->parentStyle())
        merged.merge(cache[parent->paragraphPropertiesIndex()]);
    merged.merge(cache[DocumentCache::kDefaultPropertiesIndex]);
    return merged.info();
}

// Copies a character style from another document, reusing any style of the same name without
// comparing looks. A parent is copied first, recursively, so the copy can point at its counterpart
// here. The source's own properties are added to this document's cache, and differing effective
// properties are then set in one change.
int32_t DocumentStyles::copyCharacterStyleFrom(const CharacterStyle& source)
{
    if (const int32_t existing = characterStyles_.styleIndexByName(source.styleName()); existing >= 0)
        return existing;
    BatchUpdateScope batch(documentModel_);
    const DocumentModel& sourceDocument = source.documentModel();
    auto copy = std::make_unique<CharacterStyle>(documentModel_, source.styleName());
    if (const CharacterStyle* parent = source.parentStyle())
        copy->setParentCore(&characterStyles_[copyCharacterStyleFrom(*parent)]);
    auto& cache = documentModel_.cache().characterFormattingCache();
    copy->setCharacterPropertiesIndexInitial(cache.add(sourceDocument.cache().characterFormattingCache()[source.characterPropertiesIndex()]));
    CharacterStyle& target = *copy;
    const int32_t index = addCharacterStyle(std::move(copy));
    // Other defaults may give the copy another look: set what differs.
    const CharacterFormattingInfo wanted = sourceDocument.styles().mergedWithDefaultCharacterProperties(source);
    const CharacterPropertiesMask differing = mergedWithDefaultCharacterProperties(target).differingProperties(wanted);
    if (differing != 0)
        CharacterProperties(target).change([&](CharacterFormattingBase& f) { f.setProperties(wanted, differing); },
                                           CharacterPropertiesTraits::kAllChangeActions);
    batch.commit();
    return index;
}

// Copies a paragraph style like copyCharacterStyleFrom, also bringing tabs, list level, numbering
// list, auto update and the next style. The style is added before its next style is copied, so a
// style that names itself, or an earlier style in the chain, as next is then found by name and the
// recursion ends.
int32_t DocumentStyles::copyParagraphStyleFrom(const ParagraphStyle& source, NumberingListCopier* lists)
{
    if (const int32_t existing = paragraphStyles_.styleIndexByName(source.styleName()); existing >= 0)
        return existing;
    BatchUpdateScope batch(documentModel_);
    const DocumentModel& sourceDocument = source.documentModel();
    auto copy = std::make_unique<ParagraphStyle>(documentModel_, source.styleName());
    if (const ParagraphStyle* parent = source.parentStyle())
        copy->setParentCore(&paragraphStyles_[copyParagraphStyleFrom(*parent, lists)]);
    copy->setCharacterPropertiesIndexInitial(documentModel_.cache().characterFormattingCache().add(
        sourceDocument.cache().characterFormattingCache()[source.characterPropertiesIndex()]));
    copy->setParagraphPropertiesIndexInitial(documentModel_.cache().paragraphFormattingCache().add(
        sourceDocument.cache().paragraphFormattingCache()[source.paragraphPropertiesIndex()]));
    copy->setAutoUpdate(source.autoUpdate());
    ParagraphStyle& target = *copy;
    const int32_t index = addParagraphStyle(std::move(copy));
    TabProperties(target).setInfo(sourceDocument.cache().tabFormattingInfoCache()[source.tabsIndex()]);
    target.setListLevelIndex(source.ownListLevelIndex());
    const int32_t ownList = source.ownNumberingListIndex();
    // A negative list index is copied as it is. A real one is translated through lists, and
    // without lists it stays as the new style has it; for instance, list 2 with a copier becomes
    // lists->targetNumberingListIndex(2).
    if (ownList < 0 || lists)
        target.setNumberingListIndex(ownList < 0 ? ownList : lists->targetNumberingListIndex(ownList));
    if (const ParagraphStyle* next = source.nextParagraphStyle())
        target.setNextParagraphStyle(&paragraphStyles_[copyParagraphStyleFrom(*next, lists)]);
    const CharacterFormattingInfo wantedCharacters = sourceDocument.styles().mergedWithDefaultCharacterProperties(source);
    const CharacterPropertiesMask differingCharacters =
        mergedWithDefaultCharacterProperties(target).differingProperties(wantedCharacters);
    // Character and paragraph looks are corrected separately, each as one change with all actions.
    if (differingCharacters != 0)
        CharacterProperties(target).change([&](CharacterFormattingBase& f) { f.setProperties(wantedCharacters, differingCharacters); },
                                           CharacterPropertiesTraits::kAllChangeActions);
    const ParagraphFormattingInfo wantedParagraphs = sourceDocument.styles().mergedWithDefaultParagraphProperties(source);
    const ParagraphPropertiesMask differingParagraphs =
        mergedWithDefaultParagraphProperties(target).differingProperties(wantedParagraphs);
    if (differingParagraphs != 0)
        ParagraphProperties(target).change([&](ParagraphFormattingBase& f) { f.setProperties(wantedParagraphs, differingParagraphs); },
                                           ParagraphPropertiesTraits::kAllChangeActions);
    batch.commit();
    return index;
}

// Returns the index of "Heading level", creating the style when absent. A new heading derives from
// Normal and sets spacing after to 0 and spacing before to 480 for level 1 or 200 otherwise.
// Levels 1 to 9 also get an outline level and the row's look; other levels get only the spacing.
// Its next style is Normal, and it is linked to "Heading level Char", which is created hidden
// under the default character style when missing.
int32_t DocumentStyles::headingParagraphStyle(int32_t level)
{
    const std::u16string name = numbered(u"Heading ", level);
    if (const int32_t existing = paragraphStyles_.styleIndexByName(name); existing >= 0)
        return existing;
    BatchUpdateScope batch(documentModel_);
    ParagraphStyle& normal = paragraphStyles_.defaultItem();
    auto heading = std::make_unique<ParagraphStyle>(documentModel_, name);
    heading->setParentCore(&normal);
    ParagraphStyle& headingStyle = *heading;

    auto& paragraphCache = documentModel_.cache().paragraphFormattingCache();
    ParagraphFormattingBase spacing = paragraphCache[DocumentCache::kEmptyPropertiesIndex];
    if (level >= 1 && level <= 9)
        spacing.set(UsedParagraphFormattingOption::UseOutlineLevel, [level](auto& info) { info.setOutlineLevel(level); });
    spacing.set(UsedParagraphFormattingOption::UseSpacingAfter, [](auto& info) { info.setSpacingAfter(0); });
    spacing.set(UsedParagraphFormattingOption::UseSpacingBefore, [level](auto& info) { info.setSpacingBefore(level == 1 ? 480 : 200); });
    heading->setParagraphPropertiesIndexInitial(paragraphCache.add(spacing));

    auto& characterCache = documentModel_.cache().characterFormattingCache();
    CharacterFormattingBase look = characterCache[DocumentCache::kEmptyPropertiesIndex];
    if (level >= 1 && level <= 9) {
        // Level 2 reads row 1: size 26, bold, not italic, and that row's color.
        const HeadingLook& row = kHeadingLooks[static_cast<size_t>(level - 1)];
        if (row.doubleFontSize > 0)
            look.setDoubleFontSize(row.doubleFontSize);
        look.setFontBold(row.bold);
        look.setFontItalic(row.italic);
        look.setForeColor(row.color);
    }
    heading->setCharacterPropertiesIndexInitial(characterCache.add(look));
    const int32_t index = addParagraphStyle(std::move(heading));
    headingStyle.setNextParagraphStyle(&normal);

    const std::u16string characterName = numbered(u"Heading ", level, u" Char");
    int32_t characterIndex = characterStyles_.styleIndexByName(characterName);
    if (characterIndex < 0) {
        auto character = std::make_unique<CharacterStyle>(documentModel_, characterName);
        character->setParentCore(&characterStyles_.defaultItem());
        character->setHidden(true);
        characterIndex = addCharacterStyle(std::move(character));
    }
    CharacterStyle& characterStyle = characterStyles_[characterIndex];
    // A link is made only when neither style is linked yet, so any existing link of either is
    // kept.
    if (!links_.linkedCharacterStyle(headingStyle) && !links_.linkedParagraphStyle(characterStyle))
        links_.createLink(headingStyle, characterStyle);
    batch.commit();
    return index;
}

// Looks up "TOC level" only; nothing is created.
int32_t DocumentStyles::tocStyle(int32_t level) const
{
    return paragraphStyles_.styleIndexByName(numbered(u"TOC ", level), true);
}

// Creates a new "TOC level" under Normal, added through addParagraphStyle: outline level 0,
// spacing after 100 and a left indent of 221 per level past the first, so level 3 gets 442.
int32_t DocumentStyles::createTocStyle(int32_t level)
{
    auto toc = std::make_unique<ParagraphStyle>(documentModel_, numbered(u"TOC ", level));
    toc->setParentCore(&paragraphStyles_.defaultItem());
    auto& cache = documentModel_.cache().paragraphFormattingCache();
    ParagraphFormattingBase look = cache[DocumentCache::kEmptyPropertiesIndex];
    look.set(UsedParagraphFormattingOption::UseOutlineLevel, [](auto& info) { info.setOutlineLevel(0); });
    look.set(UsedParagraphFormattingOption::UseSpacingAfter, [](auto& info) { info.setSpacingAfter(100); });
    look.set(UsedParagraphFormattingOption::UseLeftIndent, [level](auto& info) { info.setLeftIndent((level - 1) * 221); });
    toc->setParagraphPropertiesIndexInitial(cache.add(look));
    return addParagraphStyle(std::move(toc));
}

} // namespace velmo::model
