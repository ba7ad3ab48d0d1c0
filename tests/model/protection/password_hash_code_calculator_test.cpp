// Password hashes of document protection, against values computed independently by
// password_hashes.py (Python's hashlib and the legacy key written from its description).
#include "model/protection/password_hash_code_calculator.h"

#include "core/editor_exception.h"
#include "core/unicode_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace velmo::model {
namespace {

std::string hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (const uint8_t byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

const std::vector<uint8_t> kSalt = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};

struct PasswordCase {
    const char16_t* password;
    const char* expected;
};

TEST(PasswordHashCodeCalculatorTest, LegacyKey)
{
    const PasswordCase cases[] = {
        {u"", ""}, // no key at all
        {u"a", "9D77CE88"},
        {u"velmo", "2AADC766"},
        {u"Password", "6F1283EF"},
        {u"\u010Ce\u0161tina", "D5EDEDA8"}, // low bytes of the units
        {u"\u4E2D\u6587", "1D52CC0F"},       // low bytes 0x2D, 0x87
        {u"abcdefghijklmnopqrstuvwxyz", "5A05C6BC"},
        {u"abcdefghijklmno", "5A05C6BC"}, // only the first 15 count
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(core::utf16ToUtf8(c.password));
        EXPECT_EQ(hex(PasswordHashCodeCalculator::calculateLegacyPasswordHash(c.password)), c.expected);
    }
}

TEST(PasswordHashCodeCalculatorTest, LegacyKeyTakesTheHighByteOfUnitsWithoutALowOne)
{
    // U+0100 and U+0200 have low byte 0: their high bytes 0x01 and 0x02 stand in.
    EXPECT_EQ(PasswordHashCodeCalculator::calculateLegacyPasswordHash(u"\u0100\u0200"),
              PasswordHashCodeCalculator::calculateLegacyPasswordHash(u"\u0001\u0002"));
}

TEST(PasswordHashCodeCalculatorTest, ProtectionHash)
{
    struct Case {
        const char16_t* password;
        HashAlgorithmType algorithm;
        int32_t spinCount;
        const char* expected;
    };
    const Case cases[] = {
        {u"velmo", HashAlgorithmType::SHA1, 0, "9F05B3F187247FC742601D7154AA69B25FE1A59B"},
        {u"velmo", HashAlgorithmType::SHA1, 1, "2D99B530EEA5C86B8A608C40CD778F662859F5AB"},
        {u"Password", HashAlgorithmType::SHA1, 3, "90178D94098200F6421B5C4985D99583931ECAA7"},
        {u"", HashAlgorithmType::SHA1, 2, "D349D5F06031F32AC6C70C19B77C7BDCA4824700"}, // the digits "00000000"
        {u"abcdefghijklmnopqrstuvwxyz", HashAlgorithmType::SHA1, 5, "70D3B0B61FED82027D8AD7D1B6CEFC1E3DAFF6C4"},
        {u"velmo", HashAlgorithmType::SHA1, 100000, "91640269405C0E4ADC25C50C750801EEF54E8D85"},
        {u"velmo", HashAlgorithmType::SHA512, 3,
         "EB08A3660F749D66D32A9FBC8D2A7CA77F347D9FCD114AB05340D95C50859FD4D58DB65C216F18504721002DB451A4ABF251F7818F8B266A7F041AB5495F7E22"},
        {u"velmo", HashAlgorithmType::SHA256, 2, "82D346B0BF73055592539C8ED82EA39476D9C145148791E8BEAF42FD42FE3092"},
        {u"velmo", HashAlgorithmType::MD5, 2, "68F902BAF2E4783E9BABE244E5AD5DD6"},
        // No algorithm: the key's bytes, read and written back little endian, thus unchanged.
        {u"velmo", HashAlgorithmType::None, 7, "2AADC766"},
        {u"", HashAlgorithmType::None, 0, "00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(core::utf16ToUtf8(c.password) + " algorithm " + std::to_string(static_cast<int>(c.algorithm)) + " spin " +
                     std::to_string(c.spinCount));
        EXPECT_EQ(hex(PasswordHashCodeCalculator::calculateEditorPasswordHash(c.password, kSalt, c.algorithm, c.spinCount)), c.expected);
    }
}

TEST(PasswordHashCodeCalculatorTest, MatchesAHashAnotherWordProcessorStored)
{
    // The salt and hash of a protected document written by another program, whose password is
    // "Example": a check of the legacy tables that does not rest on our own copy of them.
    const std::vector<uint8_t> salt = {0xD9, 0x9F, 0xA2, 0xEE, 0x8F, 0xF4, 0x11, 0x9C, 0x94, 0x35, 0xA9, 0x15, 0x79, 0x6C, 0xD4, 0xFF};
    EXPECT_EQ(hex(PasswordHashCodeCalculator::calculateEditorPasswordHash(u"Example", salt, HashAlgorithmType::SHA1, 100000)),
              "3141DB726A42F409E52EC77DBF7956D23DF4CBA1");
}

TEST(PasswordHashCodeCalculatorTest, CompatibilityHash)
{
    const PasswordCase cases[] = {
        {u"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {u"a", "0A04B971B03DA607CE6C455184037B660CA89F78"},
        {u"velmo", "5CBEBFBD45D24A3720C0486E663C13E9F635CD36"},
        {u"\u010Ce\u0161tina", "236C19545EBABDAE90A752E77FF7A7B943221D62"},
        {u"abcdefghijklmnopqrstuvwxyz", "D644F8B7C1502B17392F84C0C9D25A2C8F97664B"}, // all of it counts here
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(core::utf16ToUtf8(c.password));
        EXPECT_EQ(hex(PasswordHashCodeCalculator::calculateOpenOfficePasswordHash(c.password)), c.expected);
    }
}

TEST(PasswordHashCodeCalculatorTest, AlgorithmsThatCannotBeComputedFailWithTheirCode)
{
    struct Case {
        int32_t code;
        bool maybeAvailable; // MD2 and MD4 depend on what the crypto library offers
    };
    const Case cases[] = {{1, true}, {2, true}, {5, false}, {6, false}, {7, false}, {9, false}, {11, false}, {15, false}, {-3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string expected = "Unsupported hash algorithm (Code: " + std::to_string(c.code) + ").";
        try {
            const std::vector<uint8_t> hash =
                PasswordHashCodeCalculator::calculateEditorPasswordHash(u"velmo", kSalt, static_cast<HashAlgorithmType>(c.code), 1);
            EXPECT_TRUE(c.maybeAvailable);
            EXPECT_EQ(hash.size(), 16u);
        } catch (const core::EditorException& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
}

TEST(PasswordHashCodeCalculatorTest, AbsurdSpinCountsAreRefused)
{
    for (const int32_t spinCount : {-1, PasswordHashCodeCalculator::kMaxSpinCount + 1}) {
        SCOPED_TRACE(spinCount);
        EXPECT_THROW((void)PasswordHashCodeCalculator::calculateEditorPasswordHash(u"velmo", kSalt, HashAlgorithmType::SHA1, spinCount),
                     core::EditorException);
    }
}

} // namespace
} // namespace velmo::model
