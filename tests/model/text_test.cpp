/*
 * Checks the text helpers: conversion between UTF-8 and code page 932 with recovery from broken
 * bytes, byte-order-mark detection when reading file text, and truncation to a byte capacity that
 * never splits a character. It also covers ShortString's cut on assignment, the range and state
 * restore of Rng, and entries of the label tables.
 */
#include <gtest/gtest.h>

#include "model/labels.h"
#include "model/rng.h"
#include "model/short_string.h"
#include "model/text.h"

namespace velmora {
namespace {

TEST(Cp932, RoundTripsJapaneseAndAscii) {
    std::string utf8 = "第一艦隊 Alpha ｱｲｳ";
    std::string sjis = Cp932FromUtf8(utf8);
    EXPECT_EQ(sjis.size(), 8u + 1 + 5 + 1 + 3);  // kanji 2 bytes, half-width kana 1
    EXPECT_EQ(Utf8FromCp932(sjis), utf8);
}

TEST(Cp932, FileTextWithByteOrderMarkIsUtf8) {
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF空母"), "空母");
    EXPECT_EQ(DecodeFileText(Cp932FromUtf8("空母")), "空母");
}

TEST(Cp932, BrokenBytesDoNotStopDecoding) {
    // Only the survival of A and B is checked, not what the bad pair becomes.
    std::string decoded = Utf8FromCp932(std::string("A\x81") + "\x20" + "B");
    EXPECT_NE(decoded.find('A'), std::string::npos);
    EXPECT_NE(decoded.find('B'), std::string::npos);
}

// ASCII is copied past the decoder: a trail byte in the ASCII range
// (0x5C, 0x40) stays part of its character, and a lead byte takes the
// byte after it wherever it stands.
TEST(Cp932, AsciiBetweenOtherCharactersDecodesAsOneText) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    // A lead byte with nothing after it becomes one U+FFFD; one before a newline takes the newline
    // into the replacement.
    const Case cases[] = {
        {"\x83\x5C" "A", "ソA"},
        {"x\x81\x40y", "x　y"},
        {"1 \x82\xA0\xB1 2\r\n", "1 あｱ 2\r\n"},
        {"A\x82", "A\uFFFD"},
        {"\x82\n2", "\uFFFD2"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8FromCp932(c.cp932), c.utf8) << c.cp932;
}

struct TruncationCase {
    const char* text;
    std::size_t capacity;
    const char* expected;
};

class ShortStringTruncation : public ::testing::TestWithParam<TruncationCase> {};

// Capacity counts CP932 bytes: kanji take two, so an odd capacity drops the byte that would split
// one, as 5 keeps 空母 in 4 bytes.
TEST_P(ShortStringTruncation, KeepsWholeCharactersWithinCapacity) {
    const auto& c = GetParam();
    EXPECT_EQ(TruncateCp932(c.text, c.capacity), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    MixedText, ShortStringTruncation,
    ::testing::Values(TruncationCase{"abcdef", 4, "abcd"},
                      TruncationCase{"空母赤城", 4, "空母"},
                      TruncationCase{"空母赤城", 5, "空母"},  // never half a kanji
                      TruncationCase{"a空母", 2, "a"},
                      TruncationCase{"a空母", 3, "a空"},
                      TruncationCase{"ｱｲｳｴｵ", 3, "ｱｲｳ"},    // half-width kana take one byte
                      TruncationCase{"", 3, ""}, TruncationCase{"短い", 10, "短い"}));

TEST(ShortString, AssignmentCutsToCapacity) {
    // Ten bytes hold five two-byte kanji; the rest of the eight is dropped.
    ShortString<10> s = "第一潜水隊司令部";
    EXPECT_EQ(s.str(), "第一潜水隊");
    // Plain ASCII is cut byte for byte: 50 x's become 40.
    ShortString<40> name(std::string(50, 'x'));
    EXPECT_EQ(name.str().size(), 40u);
}

TEST(Rng, RandomIsInRangeAndZeroForNonPositive) {
    Rng rng;
    rng.Seed(7);
    // 1000 draws from seed 7 all fall in [0, 12); zero and negative bounds return 0.
    for (int i = 0; i < 1000; ++i) {
        int r = rng.Random(12);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 12);
    }
    EXPECT_EQ(rng.Random(0), 0);
    EXPECT_EQ(rng.Random(-5), 0);
}

TEST(Rng, StateRestoresTheSameSequence) {
    Rng a;
    a.Seed(12345);
    a.Random(100);
    // A state saved mid-sequence restores into a fresh Rng, which then repeats the next 20 draws.
    RngState saved = a.State();
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(a.Random(1000));
    Rng b;
    ASSERT_TRUE(b.Restore(saved));
    for (int v : expected) EXPECT_EQ(b.Random(1000), v);
    EXPECT_FALSE(b.Restore(RngState{1, 2}));  // even increments are not PCG32 states
}

TEST(Labels, TablesHoldTheirTexts) {
    EXPECT_EQ(ShipTypeLabels[0], "");
    EXPECT_EQ(ShipTypeLabels[7], "対空砲");
    EXPECT_EQ(FleetNameLabels[12], "基地");
    // Index 0 of a table may hold an empty text, and LabelAt gives an empty text for index 4 of
    // DeckStateLabels.
    EXPECT_EQ(LabelAt(DeckStateLabels, 4), "");  // destroyed installation: no text
    EXPECT_EQ(IrohaTable.back(), "ス");
    EXPECT_EQ(ScriptSectionWords[6], "");
    EXPECT_EQ(ScriptCommandWords[18], "setvtfuse");
}

}  // namespace
}  // namespace velmora
