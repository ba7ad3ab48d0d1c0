#include "core/symbol_font_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmo::core {
namespace {

TEST(SymbolFontCharactersTest, CodesOfKnownFontsBecomeTheCharactersTheyShow)
{
    struct Case {
        const char* name;
        std::u16string font;
        char16_t character;
        char16_t expected;
    };
    const Case cases[] = {
        {"Symbol bullet as a private-use character", u"Symbol", u'\uF0B7', u'\u2022'},
        {"Symbol bullet as its code", u"Symbol", u'\u00B7', u'\u2022'},
        {"font names ignore letter case", u"SYMBOL", u'\uF0B7', u'\u2022'},
        {"Symbol letters are Greek", u"Symbol", u'a', u'\u03B1'},
        {"first code", u"Symbol", u'\uF020', u' '},
        {"a code with two characters takes the Greek letter", u"Symbol", u'\uF044', u'\u0394'},
        {"euro sign", u"Symbol", u'\uF0A0', u'\u20AC'},
        {"black diamond suit", u"Symbol", u'\uF0A8', u'\u2666'},
        {"serif registered sign is the ordinary one", u"Symbol", u'\uF0D2', u'\u00AE'},
        {"sans-serif trade mark sign is the ordinary one", u"Symbol", u'\uF0E4', u'\u2122'},
        {"bracket piece", u"Symbol", u'\uF0E6', u'\u239B'},
        {"last code", u"Symbol", u'\uF0FE', u'\u23AD'},
        {"Symbol code without a character", u"Symbol", u'\uF094', u'\uF094'},
        {"radical extender has no character", u"Symbol", u'\uF060', u'\uF060'},
        {"Symbol code 0xF0 is empty", u"Symbol", u'\uF0F0', u'\uF0F0'},
        {"Wingdings small square", u"Wingdings", u'\uF0A7', u'\u25AA'},
        {"Wingdings small square as its code", u"wingdings", u'\u00A7', u'\u25AA'},
        {"Wingdings black circle", u"Wingdings", u'\uF06C', u'\u25CF'},
        {"Wingdings arrowhead", u"Wingdings", u'\uF0D8', u'\u27A2'},
        {"Wingdings check mark", u"Wingdings", u'\uF0FC', u'\u2713'},
        {"Wingdings bullet at the top of the C1 range", u"Wingdings", u'\uF09F', u'\u2022'},
        {"Wingdings picture that is no bullet", u"Wingdings", u'\uF041', u'\uF041'},
        {"another font", u"Arial", u'\uF0B7', u'\uF0B7'},
        {"a font whose name starts like a known one", u"Wingdings 2", u'\uF0A7', u'\uF0A7'},
        {"no font", u"", u'\u00B7', u'\u00B7'},
        {"control characters are no codes", u"Symbol", u'\u001F', u'\u001F'},
        {"below the private-use codes", u"Symbol", u'\uF01F', u'\uF01F'},
        {"above the private-use codes", u"Symbol", u'\uF161', u'\uF161'},
        {"above the codes", u"Symbol", u'\u0161', u'\u0161'},
        {"a Unicode bullet stays", u"Symbol", u'\u2022', u'\u2022'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(symbolFontCharacter(c.font, c.character), c.expected);
    }
}

TEST(SymbolFontCharactersTest, BothFormsOfEveryCodeAgreeAndLeaveNoPrivateUseCharacter)
{
    struct Font {
        const char* name;
        std::u16string_view font;
    };
    for (const Font& font : {Font{"Symbol", u"Symbol"}, Font{"Wingdings", u"Wingdings"}}) {
        for (char16_t code = 0x20; code <= 0xFF; ++code) {
            SCOPED_TRACE(testing::Message() << font.name << " code " << static_cast<int>(code));
            const char16_t privateUse = static_cast<char16_t>(0xF000 + code);
            const char16_t shown = symbolFontCharacter(font.font, privateUse);
            EXPECT_EQ(symbolFontCharacter(font.font, code), shown == privateUse ? code : shown);
            if (shown != privateUse) {
                EXPECT_FALSE(shown >= 0xE000 && shown <= 0xF8FF) << "a private-use character shows nothing in plain text";
            }
        }
    }
}

} // namespace
} // namespace velmo::core
