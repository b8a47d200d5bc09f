// The character queries recompiled: every word of the info table against char_info.csv
// through its accessors with the missing-row answers, the Part's telling rows, the bases
// and same-person tests against the groups of characters.csv, the selectable test, the
// partners, and the set table's flag words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data_csv.h"
#include "data_guest.h"

namespace data_test {
namespace {

class CharInfoTest : public ::testing::Test {
 protected:
  // Arguments travel as unsigned words and the answer comes back as a signed one, so a negative id
  // keeps its bit pattern and an answer of 0xFFFFFFFF compares equal to -1.
  int call(u32 f, std::initializer_list<u32> args) { return static_cast<int>(guest.call(f, args)); }
  int call(u32 f, int a) { return call(f, {static_cast<u32>(a)}); }
  int call(u32 f, int a, int b) { return call(f, {static_cast<u32>(a), static_cast<u32>(b)}); }
  int call(u32 f, int a, int b, int c) { return call(f, {static_cast<u32>(a), static_cast<u32>(b), static_cast<u32>(c)}); }
  float angle(int c) {
    const u32 bits = guest.call(symbols::sym_data_char_float, {static_cast<u32>(c)});
    float value;
    // The answer holds the bits of a float, not a number to convert: a cast from u32 would turn
    // 0x3F800000 into about 1.07e9 instead of 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  DataGuest guest;
};

TEST_F(CharInfoTest, EveryWordOfTheTableThroughItsAccessors) {
  const auto rows = read_data_csv("char_info.csv");
  // Fatal on a mismatch, because the loop indexes the rows up to 91.
  ASSERT_EQ(rows.size(), 92u);
  for (int c = 0; c < 92; ++c) {
    const CsvRow& r = rows[c];
    EXPECT_EQ(call(symbols::sym_ProgCharClassMask, c), static_cast<int>(std::stoul(r.at("class"), nullptr, 0))) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharVariantCount, c), std::stoi(r.at("variants"))) << c;
    // The flags word packs three columns, the variants lowest: 3 variants with byte1 1 and byte2 2
    // would make 0x020103.
    const int word1 = std::stoi(r.at("variants")) | std::stoi(r.at("byte1")) << 8 | std::stoi(r.at("byte2")) << 16;
    EXPECT_EQ(call(symbols::sym_GdCharFlags, c), word1) << c;
    // The second argument picks the neighbour, 0 for `prev` and 1 for `next`; GdCharAltId takes no
    // such choice and gives `next`.
    EXPECT_EQ(call(symbols::sym_ProgCharAltId, c, 0), std::stoi(r.at("prev"))) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharAltId, c, 1), std::stoi(r.at("next"))) << c;
    EXPECT_EQ(call(symbols::sym_GdCharAltId, c), std::stoi(r.at("next"))) << c;
    // Narrowed to u32 before the comparison, since a negative int widened to a 64-bit unsigned
    // long would no longer equal the parsed value.
    EXPECT_EQ(static_cast<u32>(call(symbols::sym_ProgCharInfoWord4, c)), std::stoul(r.at("body"), nullptr, 0)) << c;
    const int flags = static_cast<int>(std::stoul(r.at("flags"), nullptr, 0));
    // The accessor returns the masked bits rather than 0 or 1, so a mask of -1 reads the whole
    // flags word.
    EXPECT_EQ(call(symbols::sym_ProgCharHasFlag, c, -1), flags) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharHasFlag, c, 0x200), flags & 0x200) << c;
    for (int l = 0; l < 2; ++l) {
      std::vector<int> list = numbers(r.at(l == 0 ? "actions0" : "actions1"));
      // The csv lists only the actions in use; the slots after them, up to six, answer -1.
      list.resize(6, -1);
      for (int n = 0; n < 6; ++n) EXPECT_EQ(call(symbols::sym_ProgCharActionList, c, l, n), list[n]) << c << " " << l << " " << n;
    }
    EXPECT_FLOAT_EQ(angle(c), std::stof(r.at("angle"))) << c;
  }
}

TEST_F(CharInfoTest, TellingRowsAndMissingRows) {
  EXPECT_EQ(call(symbols::sym_ProgCharClassMask, 1), 0x51);
  EXPECT_EQ(call(symbols::sym_ProgCharVariantCount, 1), 3);
  EXPECT_EQ(call(symbols::sym_ProgCharActionList, 1, 0, 4), -1);
  EXPECT_EQ(call(symbols::sym_ProgCharActionList, 1, 0, 3), 146);
  // Lists 2 and -1 and slot 6 lie just outside the two lists of six, and answer -1 like an empty
  // slot.
  EXPECT_EQ(call(symbols::sym_ProgCharActionList, 1, 2, 0), -1);
  EXPECT_EQ(call(symbols::sym_ProgCharActionList, 1, -1, 0), -1);
  EXPECT_EQ(call(symbols::sym_ProgCharActionList, 1, 0, 6), -1);
  EXPECT_EQ(call(symbols::sym_ProgCharAltId, 23, 0), 1);
  EXPECT_EQ(call(symbols::sym_ProgCharAltId, 23, 1), 84);
  EXPECT_EQ(call(symbols::sym_ProgCharClassMask, 69), 0x8824);
  EXPECT_EQ(call(symbols::sym_ProgCharHasFlag, 69, -1), 0x1D6F);
  EXPECT_EQ(call(symbols::sym_ProgCharAltId, 69, 0), 58);
  EXPECT_EQ(call(symbols::sym_ProgCharHasFlag, 91, 0x200), 0x200);
  // Both bits of the mask must be set: one alone would answer 1 or 2, not 3.
  for (const int c : {67, 68, 69, 70, 76, 77, 79}) EXPECT_EQ(call(symbols::sym_ProgCharHasFlag, c, 3), 3) << c;
  for (const int c : {77, 79}) EXPECT_EQ(call(symbols::sym_ProgCharHasFlag, c, 0x2040), 0x2040) << c;
  // -1 and 92 border the valid ids 0 to 91. A missing row answers 0, except for the action list's
  // -1 and the angle's 48.9988.
  for (const int c : {-1, 92, 1000}) {
    EXPECT_EQ(call(symbols::sym_ProgCharClassMask, c), 0) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharVariantCount, c), 0) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharAltId, c, 1), 0) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharInfoWord4, c), 0) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharHasFlag, c, -1), 0) << c;
    EXPECT_EQ(call(symbols::sym_ProgCharActionList, c, 0, 0), -1) << c;
    EXPECT_EQ(call(symbols::sym_GdCharFlags, c), 0) << c;
    EXPECT_FLOAT_EQ(angle(c), 48.9988f) << c;
  }
}

TEST_F(CharInfoTest, BasesAndPersonsAgreeWithTheGroups) {
  EXPECT_EQ(call(symbols::sym_GdBaseCharId, 84), 66);
  EXPECT_EQ(call(symbols::sym_GdBaseCharId, 0), 0);
  // The last argument widens the test from equal ids to the same group: 2 and 74 differ with 0 and
  // match with 1.
  EXPECT_EQ(call(symbols::sym_GdCharSame, 2, 74, 0), 0);
  EXPECT_EQ(call(symbols::sym_GdCharSame, 2, 74, 1), 1);
  EXPECT_EQ(call(symbols::sym_GdCharSame, 5, 5, 0), 1);
  EXPECT_EQ(call(symbols::sym_GdCharSame, 0, 0, 0), 1);
  EXPECT_EQ(call(symbols::sym_GdCharSame, 1, 2, 1), 0);
  EXPECT_EQ(call(symbols::sym_GdCharSame, -1, 300, 1), 0);
  const auto chars = read_data_csv("characters.csv");
  for (int a = 1; a < 92; ++a) {
    const std::vector<int> group = numbers(chars[a].at("group"));
    // A group's first entry is the base of all its members, as with 84, whose base is 66.
    EXPECT_EQ(call(symbols::sym_GdBaseCharId, a), group[0]) << a;
    EXPECT_EQ(call(symbols::sym_GdCharLoadout, a), std::stoi(chars[a].at("loadout"))) << a;
    for (int b = 1; b < 92; ++b) {
      const bool same = std::find(group.begin(), group.end(), b) != group.end();
      // Each pair is asked in both orders, 91 x 91 calls in all; the assert ends the test at the
      // first wrong one instead of printing thousands.
      ASSERT_EQ(call(symbols::sym_GdCharSame, a, b, 1), same ? 1 : 0) << a << " " << b;
    }
  }
  EXPECT_EQ(call(symbols::sym_GdCharFirstForm, 1), 66);
  EXPECT_EQ(call(symbols::sym_GdCharFirstForm, 66), 66);
  EXPECT_EQ(call(symbols::sym_GdCharFirstForm, 5), 5);
  EXPECT_EQ(call(symbols::sym_GdCharLoadout, 92), 0);
  EXPECT_EQ(call(symbols::sym_GdCharLoadout, -1), 0);
}

TEST_F(CharInfoTest, SelectableCharactersAreUnlockedAndOnTheRoster) {
  // The expected answers are those of the reset unlock state, in which 8 and 85 are still locked
  // and 1 and 84 are open.
  guest.call(symbols::sym_UnlockReset, {});
  const struct {
    int id, expected;
  } cases[] = {{1, 1}, {8, 0}, {79, 0}, {84, 1}, {85, 0}, {91, 0}, {0, 0}, {92, 0}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(call(symbols::sym_GdCharSelectable, c.id), c.expected) << c.id;
  // A character's unlock number is 340 plus its id, so these are 348, 425 and 431.
  for (const int id : {8, 85, 91}) guest.call(symbols::sym_ProgSetUnlock, {static_cast<u32>(340 + id)});
  EXPECT_EQ(call(symbols::sym_GdCharSelectable, 8), 1);
  EXPECT_EQ(call(symbols::sym_GdCharSelectable, 85), 1);
  // The roster flag keeps 91 out however it is unlocked.
  EXPECT_EQ(call(symbols::sym_GdCharSelectable, 91), 0);
}

TEST_F(CharInfoTest, PartnersAreTheTwentyOnePairs) {
  // The pairs run one way: 1 leads to 23, but 23 leads on to 84 and not back to 1.
  const int pairs[][2] = {{1, 23},  {2, 28},  {3, 46},  {4, 24},  {5, 25},  {6, 26},  {23, 84},
                          {27, 76}, {30, 47}, {31, 51}, {36, 48}, {37, 49}, {40, 45}, {44, 58},
                          {50, 35}, {56, 67}, {57, 68}, {58, 69}, {63, 80}, {64, 70}, {66, 1}};
  // Shifted by 100 so that ids -100 to 99 fit the indices 0 to 199; entries left at 0 are the
  // expected answer for an id with no partner.
  std::vector<int> partner(200, 0);
  for (const auto& p : pairs) partner[p[0] + 100] = p[1];
  for (int id = -100; id < 100; ++id) EXPECT_EQ(call(symbols::sym_ChrGetBuddyCharId, id), partner[id + 100]) << id;
}

TEST_F(CharInfoTest, SetFlagWordsComeFromTheBuiltRecords) {
  constexpr u32 kSource = GuestCall::kInput + 0x8000;
  for (u32 i = 0; i < 464; ++i) {
    const u32 at = kSource + 28 * i;
    guest.runtime().memory.store16(at, static_cast<kelprun::u16>(i + 1));
    guest.runtime().memory.store8(at + 22, static_cast<kelprun::u8>(i));
    // Every record gets flags of its own, so a read from the wrong one shows: record 5 holds
    // 0x100000F. The largest product, 463 * 3 = 0x56D, stays clear of the high bit.
    guest.set_word(at + 24, 0x1000000u | i * 3);
  }
  // A source shorter than the 464 records is refused and builds nothing.
  EXPECT_EQ(guest.call(symbols::sym_AttachBuildLoadouts, {kSource, 464 * 28 - 1}), 0u);
  // Asked before the full build below, since only then does a 0 show that the refused source, one
  // byte short of 12992, left no record behind.
  EXPECT_EQ(guest.call(symbols::sym_AttachGetLoadoutFlags, {5}), 0u);
  EXPECT_EQ(guest.call(symbols::sym_AttachBuildLoadouts, {kSource, 464 * 28}), 1u);
  // 463 is the last record built; ids from 464 on, and -1, answer 0.
  const struct {
    int id;
    u32 flags;
  } cases[] = {{0, 0x1000000u}, {5, 0x100000Fu}, {463, 0x1000000u | 463 * 3}, {464, 0}, {478, 0}, {479, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(guest.call(symbols::sym_AttachGetLoadoutFlags, {static_cast<u32>(c.id)}), c.flags) << c.id;
}

}  // namespace
}  // namespace data_test
