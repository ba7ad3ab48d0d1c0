/*
 * Exercises the character formatting value type and the cache that removes duplicates of it.
 * CharacterFormattingInfo packs its properties into shared storage, so the first test sets several
 * at once and checks that none overwrote another. UniqueItemsCache returns the index of an equal
 * item it already holds instead of storing a copy, and the item passed to its constructor sits at
 * index 0. Each entry in DocumentCache's character cache pairs an info with a mask of the
 * properties that a layer sets. MergedCharacterProperties folds layers in order, so the earliest
 * layer that sets a property decides its value.
 */
#include "model/formatting/character_formatting_info.h"

#include "model/formatting/document_cache.h"
#include "model/formatting/merged_character_properties.h"
#include "model/formatting/unique_items_cache.h"

#include <gtest/gtest.h>

namespace velmo::model {
namespace {

TEST(CharacterFormattingInfoTest, PackedPropertiesDoNotDisturbEachOther)
{
    CharacterFormattingInfo info;
    info.setDoubleFontSize(72);
    info.setFontUnderlineType(UnderlineType::DashSmallGap);
    info.setFontStrikeoutType(StrikeoutType::Double);
    info.setScript(CharacterFormattingScript::Superscript);
    info.setFontBold(true);
    info.setHidden(true);
    info.setNoProof(true);
    EXPECT_EQ(info.doubleFontSize(), 72);
    EXPECT_EQ(info.fontUnderlineType(), UnderlineType::DashSmallGap);
    EXPECT_EQ(info.fontStrikeoutType(), StrikeoutType::Double);
    EXPECT_EQ(info.script(), CharacterFormattingScript::Superscript);
    EXPECT_TRUE(info.fontBold());
    // Properties that were never set keep their defaults, and packing must not disturb them
    // either.
    EXPECT_FALSE(info.fontItalic());
    EXPECT_FALSE(info.allCaps());
    info.setFontBold(false);
    info.setDoubleFontSize(70000); // beyond 16 bits: kept at the largest size
    EXPECT_EQ(info.doubleFontSize(), 0xFFFF);
    EXPECT_FALSE(info.fontBold());
    EXPECT_TRUE(info.hidden());
    // Colours that were left unset read back as two separate values: the transparent back colour
    // and the empty fore colour.
    EXPECT_EQ(info.backColor(), kTransparentColor);
    EXPECT_EQ(info.foreColor(), kEmptyColor);
}

TEST(CharacterFormattingInfoTest, FontNamesCompareIgnoringCaseAndTheFirstSpellingStays)
{
    UniqueItemsCache<CharacterFormattingInfo> cache(CharacterFormattingInfo::documentDefault());
    CharacterFormattingInfo arial;
    arial.setFontName(u"Arial");
    CharacterFormattingInfo shouting = arial;
    shouting.setFontName(u"ARIAL");
    const int32_t first = cache.add(arial);
    // The names differ only in case, so the two infos count as equal and the cache returns the
    // first index without storing the second.
    EXPECT_EQ(cache.add(shouting), first);
    // The stored item is the first one added, so its spelling is the one kept.
    EXPECT_EQ(cache[first].fontName(), u"Arial");
    shouting.setForeColor(opaqueColor(255, 0, 0));
    // A different colour makes the item distinct, even though its name still matches without
    // regard to case.
    EXPECT_NE(cache.add(shouting), first);
    // The default given to the constructor already holds index 0, so adding an equal item returns
    // 0.
    EXPECT_EQ(cache.add(CharacterFormattingInfo::documentDefault()), 0);
}

TEST(CharacterFormattingInfoTest, MasksRecordWhatALayerSetsAndMergingTakesTheFirst)
{
    DocumentCache caches;
    auto& cache = caches.characterFormattingCache();
    // The empty entry sets nothing (mask 0) and the default entry sets every property, so a merge
    // that ends with the default always has a full mask.
    EXPECT_EQ(cache[DocumentCache::kEmptyPropertiesIndex].mask(), 0);
    EXPECT_EQ(cache[DocumentCache::kDefaultPropertiesIndex].mask(), kCharacterPropertiesMaskAll);

    CharacterFormattingBase run = cache[DocumentCache::kEmptyPropertiesIndex];
    run.setFontBold(false); // set to the default value: still a layer that says "not bold"
    EXPECT_TRUE(run.uses(UsedCharacterFormattingOption::UseFontBold));
    // The mask differs from the empty entry's, so this is a separate cache entry even though every
    // value is the same.
    EXPECT_NE(cache.add(run), DocumentCache::kEmptyPropertiesIndex);

    CharacterFormattingBase style = cache[DocumentCache::kEmptyPropertiesIndex];
    style.setFontBold(true);
    style.setFontItalic(true);
    style.setFontName(u"Georgia");
    // Layers merge from most specific to least: the run, then its style, then the document
    // default; a value taken from an earlier layer is never overwritten by a later one.
    MergedCharacterProperties merged(run);
    merged.merge(style);
    merged.merge(cache[DocumentCache::kDefaultPropertiesIndex]);
    EXPECT_FALSE(merged.info().fontBold()) << "the run's own setting wins";
    EXPECT_TRUE(merged.info().fontItalic());
    EXPECT_EQ(merged.info().fontName(), u"Georgia");
    // Neither the run nor the style sets the size, so it comes from the default entry.
    EXPECT_EQ(merged.info().doubleFontSize(), 22);
    EXPECT_EQ(merged.mask(), kCharacterPropertiesMaskAll);

    style.resetUse(UsedCharacterFormattingOption::UseFontItalic | UsedCharacterFormattingOption::UseFontName);
    EXPECT_TRUE(style.info().fontItalic()) << "the value stays";
    EXPECT_FALSE(style.uses(UsedCharacterFormattingOption::UseFontItalic));
    EXPECT_TRUE(style.usesAll(static_cast<CharacterPropertiesMask>(UsedCharacterFormattingOption::UseFontBold)));
}

TEST(UniqueItemsCacheTest, ManyDistinctItemsKeepTheirIndices)
{
    UniqueItemsCache<CharacterFormattingInfo> cache(CharacterFormattingInfo::documentDefault());
    constexpr int kItems = 20000;
    for (int item = 0; item < kItems; ++item) {
        CharacterFormattingInfo info;
        info.setDoubleFontSize(item % 400);
        // With item % 400 and item / 400, each of the 20000 items gets its own size and colour
        // pair, so each one gets the next index after the default's 0.
        info.setForeColor(static_cast<AlphaColor>(item / 400));
        ASSERT_EQ(cache.add(info), item + 1);
    }
    // Re-adding every 97th item must find the stored copy and return its original index without
    // growing the cache.
    for (int item = 0; item < kItems; item += 97) {
        CharacterFormattingInfo info;
        info.setDoubleFontSize(item % 400);
        info.setForeColor(static_cast<AlphaColor>(item / 400));
        ASSERT_EQ(cache.add(info), item + 1);
    }
    EXPECT_EQ(cache.count(), kItems + 1);
}

} // namespace
} // namespace velmo::model
