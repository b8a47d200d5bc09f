// The id lists recompiled: the list operations, the characters' default names against the
// data file, the pair names (with the C library's draws modelled here), and every kind of the
// name selector over player slots and name files built in guest memory; bad slots stop.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_guest.h"

namespace data_test {
namespace {

using List = std::array<u32, 12>;
// The code that ends a list, and also what the list calls hand back for a refused index or a null
// list. The name files built below end their fields with 0xFFFF instead.
constexpr u32 kEnd = 0xFFFE;
// Three guest lists of twelve 16-bit codes, 24 bytes each, spaced 0x100 apart so that a write
// running past one list does not land in the next.
constexpr u32 kListA = GuestCall::kInput + 0x2000;
constexpr u32 kListB = GuestCall::kInput + 0x2100;
constexpr u32 kListC = GuestCall::kInput + 0x2200;
constexpr u32 kFlag = GuestCall::kInput + 0x2300;
constexpr u32 kNames = GuestCall::kInput + 0x10000;
constexpr u32 kMatNames = GuestCall::kInput + 0x40000;
constexpr u32 kSlotBytes = 372;
constexpr u32 kSlots = 0xC60;
constexpr u32 kPairNames = 0x12FC;

// The glyphs of names in the data files.
List glyphs(const std::string& text) {
  // A code is 0x100 plus the position in this string: 'A' is 0x100, '0' is 0x11A and the space
  // 0x124. Each character of a name has to occur here, since a failed find wraps to 0xFF.
  static const std::string order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";
  List out;
  out.fill(kEnd);
  // Text past twelve characters is dropped, and text of exactly twelve leaves no room for the end
  // code. Callers that need an end cut their text to eleven first.
  for (std::size_t i = 0; i < text.size() && i < 12; ++i) out[i] = 0x100 + static_cast<u32>(order.find(text[i]));
  return out;
}

// The names of characters.csv by variant (0, 2-6), per character.
std::vector<std::array<std::string, 7>> character_names() {
  std::ifstream file(TALVOK_GAME_DATA_DIR "/characters.csv");
  std::vector<std::array<std::string, 7>> out;
  std::string line;
  bool header = true;
  while (std::getline(file, line)) {
    // Blank and '#' lines are skipped before the header test, so the header is the first line that
    // is neither.
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> fields;
    std::stringstream row(line);
    std::string field;
    while (std::getline(row, field, ',')) fields.push_back(field);
    // A row whose last columns are empty splits into fewer fields. Padding to twelve keeps the
    // reads up to fields[11] inside the vector.
    fields.resize(12);
    // The array index is the variant. Variant 1 has no column and stays empty, which the tests
    // read as no name.
    out.push_back({fields[6], "", fields[7], fields[8], fields[9], fields[10], fields[11]});
  }
  return out;
}

// The C library's draws from seed 1.
struct HostRand {
  u32 state = 1;
  int next() {
    // The product wraps at 32 bits, and the draw is bits 16 to 30 of the new state. From state 1
    // the first draws are 16838, 5758, 10113 and 17515.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

class IdListsTest : public ::testing::Test {
 protected:
  IdListsTest() {
    // Matches the starting state of HostRand, so the guest's draws and the modelled ones begin at
    // the same point in each test.
    guest.call(symbols::sym_srand, {1});
    names = character_names();
  }
  void put(u32 at, const List& list) {
    // Codes are stored as halfwords two bytes apart, so the upper half of a u32 entry has no place
    // in guest memory.
    for (u32 i = 0; i < 12; ++i) guest.runtime().memory.store16(at + 2 * i, list[i]);
  }
  List get(u32 at) {
    List out;
    for (u32 i = 0; i < 12; ++i) out[i] = guest.runtime().memory.load16(at + 2 * i);
    return out;
  }
  static List filled(u32 value) {
    List out;
    out.fill(value);
    return out;
  }
  // Slots lie 372 bytes apart: slot 2 starts at 0xC60 + 744 = 0xF48 within sym_GameBattle.
  u32 slot(u32 p) { return symbols::sym_GameBattle + kSlots + kSlotBytes * p; }
  u32 pair(u32 side) { return symbols::sym_GameBattle + kPairNames + 24 * side; }
  // Writes only the fields the selector tests vary. The slot's own name at +0x10 is left alone and
  // has to be put separately. item_a goes to +0x2C, which kinds 1 and 5 use, and item_b to +0x28,
  // which kind 25 uses.
  void set_slot(u32 p, u32 character, u32 flags, u32 first_word, u32 item_a, u32 item_b) {
    guest.runtime().memory.store16(slot(p), first_word);
    guest.runtime().memory.store16(slot(p) + 2, character);
    guest.set_word(slot(p) + 8, flags);
    guest.runtime().memory.store16(slot(p) + 0x2C, item_a);
    guest.runtime().memory.store16(slot(p) + 0x28, item_b);
  }
  // A name file whose entry n, field f holds the codes {base + n, f}, then its end.
  void name_file(u32 at, u32 symbol, u32 size_symbol, u32 base, u32 entries) {
    for (u32 n = 0; n < entries; ++n) {
      for (u32 f = 0; f < 7; ++f) {
        // An entry is seven fields of 24 bytes, 168 in all, so entry 2 field 1 lies at 336 + 24 =
        // 360.
        const u32 field = at + 168 * n + 24 * f;
        guest.runtime().memory.store16(field, base + n);
        // The second code tells the fields apart: 0 for field 0, then 7 to 12 for fields 1 to 6.
        // An answer read from the wrong field therefore fails the comparison.
        guest.runtime().memory.store16(field + 2, f == 0 ? 0 : f + 6);
        guest.runtime().memory.store16(field + 4, 0xFFFF);
      }
    }
    guest.set_word(symbol, at);
    // The size is in bytes and bounds the ids that have a name: 449 entries make ids 0 to 448
    // valid, and 449 gives an empty list.
    guest.set_word(size_symbol, 168 * entries);
  }
  // The list expected after a selection from a name file: two codes and then end codes to the last
  // place, with the file's own 0xFFFF not carried over.
  static List name_of(u32 base, u32 id, u32 field) {
    List out = filled(kEnd);
    out[0] = base + id;
    out[1] = field;
    return out;
  }
  u32 select(u32 p, u32 kind) { return guest.call(symbols::sym_IdListSelect, {p, kind, kFlag}); }

  DataGuest guest;
  std::vector<std::array<std::string, 7>> names;
};

TEST_F(IdListsTest, TheListOperations) {
  List a = filled(kEnd);
  for (u32 i = 0; i < 8; ++i) a[i] = 0x200 + i;
  put(kListA, a);
  put(kListB, a);
  EXPECT_EQ(guest.call(symbols::sym_IdListGet, {kListA, 12}), kEnd);
  // An index of -1 is refused like 12 is, so a negative index does not read in front of the list.
  EXPECT_EQ(guest.call(symbols::sym_IdListGet, {kListA, 0xFFFFFFFFu}), kEnd);
  EXPECT_EQ(guest.call(symbols::sym_IdListGet, {0, 0}), kEnd);
  EXPECT_EQ(guest.call(symbols::sym_IdListGet, {kListA, 7}), 0x207u);
  // Set returns the code it stored, or the end code when it refuses the index or the list. Index
  // 11 is the last one accepted.
  EXPECT_EQ(guest.call(symbols::sym_IdListSet, {kListA, 0x333, 11}), 0x333u);
  EXPECT_EQ(guest.call(symbols::sym_IdListSet, {kListA, 0x333, 12}), kEnd);
  EXPECT_EQ(guest.call(symbols::sym_IdListSet, {0, 0x333, 1}), kEnd);
  a[11] = 0x333;
  // Comparing the whole list shows that the refused calls changed nothing besides entry 11.
  EXPECT_EQ(get(kListA), a);
  // Takes the 0x333 out of entry 11 again, so that both inputs of the join are the same eight
  // codes.
  put(kListA, get(kListB));
  guest.call(symbols::sym_IdListConcat, {kListC, kListA, kListB});
  List joined;
  for (u32 i = 0; i < 8; ++i) joined[i] = 0x200 + i;
  // Eight codes and eight more do not fit: only three of the second list are kept, as the twelfth
  // place is reserved for the end.
  for (u32 i = 0; i < 3; ++i) joined[8 + i] = 0x200 + i;
  joined[11] = kEnd;
  EXPECT_EQ(get(kListC), joined) << "eleven codes and the end";
  guest.call(symbols::sym_IdListCopy, {kListA, kListC});
  EXPECT_EQ(get(kListA), joined);
  guest.call(symbols::sym_IdListClear, {kListA});
  EXPECT_EQ(get(kListA), filled(kEnd));
  // Clearing or copying with a null list stops the guest, whereas Get and Set answer a null list
  // with the end code.
  EXPECT_THROW(guest.call(symbols::sym_IdListClear, {0}), std::runtime_error);
  EXPECT_THROW(guest.call(symbols::sym_IdListCopy, {kListA, 0}), std::runtime_error);
}

TEST_F(IdListsTest, DefaultNamesComeFromTheDataByVariant) {
  ASSERT_EQ(names.size(), 92u);
  for (u32 c = 0; c < 92; ++c) {
    for (u32 v = 0; v < 8; ++v) {
      // The 0x777 filling makes each entry the call does not write visible in the comparison.
      put(kListA, filled(0x777));
      guest.call(symbols::sym_IdListDefault, {kListA, c, v});
      // Variant 1, variant 7 and any empty column leave the list fully untouched; not even an end
      // code is written.
      const bool named = v < 7 && !names[c][v].empty();
      List expected = filled(0x777);
      if (named) {
        const List codes = glyphs(names[c][v]);
        for (u32 i = 0; i < 12; ++i) {
          expected[i] = codes[i];
          // The copy stops once the end code is written. A three-letter name fills entries 0 to 2,
          // ends at entry 3 and leaves 0x777 in entries 4 to 11.
          if (codes[i] == kEnd) break;
        }
      }
      ASSERT_EQ(get(kListA), expected) << "character " << c << " variant " << v;
    }
  }
  // A character outside the 92 gets an end code in the first entry whatever the variant, unlike a
  // known character with an unnamed variant, whose list stays as it was.
  for (const u32 c : {92u, 300u, 0xFFFFFFFFu}) {
    for (const u32 v : {0u, 6u, 9u}) {
      put(kListA, filled(0x777));
      guest.call(symbols::sym_IdListDefault, {kListA, c, v});
      List expected = filled(0x777);
      expected[0] = kEnd;
      EXPECT_EQ(get(kListA), expected) << "character " << static_cast<int>(c) << " variant " << v;
    }
  }
  EXPECT_THROW(guest.call(symbols::sym_IdListDefault, {0, 1, 0}), std::runtime_error);
}

TEST_F(IdListsTest, ItemListsKeepOrEndByItemAndVariant) {
  const struct {
    u32 item, variant;
    // When set, the call writes an end code to the first entry only; otherwise all twelve entries
    // keep their filling.
    bool ended;
  } cases[] = {{0, 7, true}, {50, 8, true}, {50, 9, false}, {0, 0, false}, {51, 9, true}, {400, 0, true}};
  for (const auto& c : cases) {
    put(kListA, filled(0x777));
    guest.call(symbols::sym_IdListForItem, {kListA, c.item, c.variant});
    List expected = filled(0x777);
    if (c.ended) expected[0] = kEnd;
    EXPECT_EQ(get(kListA), expected) << "item " << c.item << " variant " << c.variant;
  }
}

TEST_F(IdListsTest, PairNamesJoinPartsChosenByTheFlagsOrTheDraws) {
  // a's part, b's part: the flags decide, else the lowest bit of a draw (in that order).
  auto part = [&](u32 c, u32 v) { return names[c][v]; };
  // The joined text is cut to eleven characters, so glyphs always leaves an end code in the last
  // place.
  auto pair_of = [&](u32 a, u32 b, u32 v1, u32 v2) { return glyphs((part(a, v1) + part(b, v2)).substr(0, 11)); };
  HostRand host;
  const struct {
    u32 flags;
    int draws;
  } cases[] = {{0x1 | 0x8, 0}, {0x2 | 0x10, 0}, {0x2, 1}, {0x1, 1}, {0, 2}, {0, 2}, {0, 2}, {0x8, 1}};
  for (const auto& c : cases) {
    guest.call(symbols::sym_IdListBuildPair, {kListA, 1, 2, c.flags});
    u32 first = 2, second = 4;
    // Flag 0x1 wins over 0x2, and a draw is made only when neither is set. A needless draw here
    // would shift every later case. With flags 0x2 the first part is 3 without a draw, and the
    // second takes 16838, which is even, giving part 4.
    if ((c.flags & 0x1) == 0) first = (c.flags & 0x2) != 0 || (host.next() & 1) != 0 ? 3 : 2;
    if ((c.flags & 0x8) == 0) second = (c.flags & 0x10) != 0 || (host.next() & 1) != 0 ? 5 : 4;
    EXPECT_EQ(get(kListA), pair_of(1, 2, first, second)) << "flags " << c.flags;
  }
  // One more draw on both sides catches a guest that drew too often or too seldom, even if the
  // names happened to agree.
  EXPECT_EQ(guest.call(symbols::sym_rand, {}), static_cast<u32>(host.next())) << "the draws stay in step";
  // This flag replaces the join: the second character adds nothing to the name.
  guest.call(symbols::sym_IdListBuildPair, {kListA, 1, 2, 0x40});
  EXPECT_EQ(get(kListA), glyphs(names[1][6])) << "flag 0x40: a's team-battle name";
}

TEST_F(IdListsTest, APairNameIsBuiltOnlyForAnEmptySideOfTwoSecondSlots) {
  const struct {
    u32 flags_a, flags_b;
    // A name is built when both slots carry 0x20000000, neither has 0x40000000 as well, and the
    // side's list is empty. Each later row breaks one of these conditions.
    bool empty, built;
  } cases[] = {{0x20000000, 0x20000000, true, true},  {0x20000000, 0, true, false},
               {0x60000000, 0x20000000, true, false}, {0x20000000, 0x20000000, false, false}};
  for (const auto& c : cases) {
    set_slot(0, 1, c.flags_a, 0, 0, 0);
    set_slot(2, 2, c.flags_b, 0, 0, 0);
    put(pair(1), c.empty ? filled(kEnd) : glyphs("KEPT"));
    // Flags 0x1 and 0x8 fix the parts to variants 2 and 4, so the result does not depend on a
    // draw.
    guest.call(symbols::sym_IdListPairIfEmpty, {1, slot(0), slot(2), 0x1 | 0x8});
    const List expected = c.built ? glyphs((names[1][2] + names[2][4]).substr(0, 11)) : (c.empty ? filled(kEnd) : glyphs("KEPT"));
    EXPECT_EQ(get(pair(1)), expected) << std::hex << c.flags_a << " " << c.flags_b << " empty " << c.empty;
  }
  guest.call(symbols::sym_IdListClearPair, {1});
  EXPECT_EQ(get(pair(1)), filled(kEnd));
  EXPECT_THROW(guest.call(symbols::sym_IdListClearPair, {2}), std::runtime_error);
  EXPECT_THROW(guest.call(symbols::sym_IdListClearPair, {0xFFFFFFFFu}), std::runtime_error);
}

TEST_F(IdListsTest, EverySelectorKind) {
  // The two files differ in base code and length, so the first code of an answer shows which file
  // it came from and which entry was read.
  name_file(kNames, symbols::sym_AttachNameTable, symbols::sym_AttachNameTableSize, 0x1000, 310);
  name_file(kMatNames, symbols::sym_AttachMatNameTable, symbols::sym_AttachMatNameTableSize, 0x2000, 449);
  set_slot(0, 5, 0, 0, 7, 9);
  set_slot(1, 0, 0, 0, 0xFD, 0);
  set_slot(2, 2, 0x20000000, 0x100, 0, 0);
  set_slot(3, 3, 0, 0, 0x1D0, 0);
  put(slot(0) + 0x10, filled(kEnd));  // the default name is copied up to its end only
  put(slot(1) + 0x10, glyphs("SLOTONE"));
  put(slot(3) + 0x10, glyphs("SLOTTHREE"));
  put(pair(0), glyphs("PAIRZERO"));
  put(pair(1), glyphs("PAIRONE"));
  const u32 scratch = symbols::sym_IdListScratch;
  // For kinds 0, 1, 3 to 5, 24 and 25 p is a player slot; for kinds such as 6, 7 and 9 to 15 it is
  // an entry of a name file. Kinds 9 to 15 step through the seven fields: kind 10 reads field 1,
  // whose second code is 7, and kind 15 field 6, with 12.
  const struct {
    u32 p, kind;
    u32 at;  // where the answer lies: 0 the scratch name
    List list;
    int flag;  // -1 untouched
  } cases[] = {
      {0, 0, pair(0), glyphs("PAIRZERO"), -1},
      {1, 0, pair(1), glyphs("PAIRONE"), -1},
      {0, 1, 0, name_of(0x1000, 7, 0), -1},          // item 7 of slot 0 has its own name
      {1, 1, slot(1) + 0x10, glyphs("SLOTONE"), -1},  // item 0xFD has none
      {3, 1, 0, filled(kEnd), -1},                    // item 0x1D0: named, past the file's sets
      {2, 1, slot(2) + 0x10, {}, -1},                 // below: slot 0's side has no pair mark
      {3, 3, slot(3) + 0x10, glyphs("SLOTTHREE"), 0},
      {1, 4, pair(1), glyphs("PAIRONE"), 0},
      {0, 5, 0, name_of(0x1000, 7, 0), -1},
      {0, 25, 0, name_of(0x1000, 9, 0), -1},
      {40, 6, 0, name_of(0x1000, 40, 0), -1},
      {40, 8, 0, name_of(0x1000, 40, 0), 0},
      {448, 7, 0, name_of(0x2000, 448, 0), -1},
      {3, 9, 0, name_of(0x2000, 3, 0), 0},
      {3, 10, 0, name_of(0x2000, 3, 7), 0},
      {3, 15, 0, name_of(0x2000, 3, 12), 0},
      {449, 12, 0, filled(kEnd), 0},
      {3, 16, 0, filled(kEnd), 0},
      {3, 18, 0, filled(kEnd), 0},
      {60, 18, 0, filled(kEnd), 0},
      {8, 22, 0, glyphs("TEAM B"), 0},
      {10, 23, 0, glyphs("RIVAL"), 1},
      {0, 24, slot(0) + 0x10, glyphs(names[5][0]), -1},
      {1, 24, 0, {0x333, 0x334, 0x335, 0x336, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd}, -1},
  };
  for (const auto& c : cases) {
    // A value that no expected answer writes, so an untouched flag can be told from one set to 0
    // or 1.
    guest.runtime().memory.store8(kFlag, 0x55);
    const u32 answer = select(c.p, c.kind);
    const u32 at = c.at == 0 ? scratch : c.at;
    EXPECT_EQ(answer, at) << "p " << c.p << " kind " << c.kind;
    // Only the address is checked for this row, as slot 2's own name was never filled in.
    if (c.p == 2 && c.kind == 1) continue;
    EXPECT_EQ(get(answer), c.list) << "p " << c.p << " kind " << c.kind;
    EXPECT_EQ(guest.runtime().memory.load8(kFlag), c.flag < 0 ? 0x55u : static_cast<u32>(c.flag)) << "p " << c.p << " kind " << c.kind;
  }
  // Slot 0 gets the mark: side 0's pair name answers for slot 2.
  set_slot(0, 5, 0x20000000, 0x100, 7, 9);
  EXPECT_EQ(select(2, 1), pair(0));
  // The saved names lie 56 bytes apart, so index 3 is 168 bytes past the first. Index 10 is
  // answered with 0 and does not stop.
  EXPECT_EQ(select(3, 2), symbols::sym_GameSave + 0x2E08 + 56 * 3) << "the saved setup's name";
  EXPECT_EQ(select(10, 2), 0u);
  // A kind past the known ones also answers 0 without stopping, so 0 has to be told apart from a
  // stop.
  EXPECT_EQ(select(0, 26), 0u);
  EXPECT_EQ(select(0, 0xFFFFFFFFu), 0u);
  for (const auto& [p, kind] : std::vector<std::pair<u32, u32>>{{4, 3}, {0xFFFFFFFFu, 5}, {2, 0}, {3, 22}, {4, 24}}) {
    EXPECT_THROW(select(p, kind), std::runtime_error) << "p " << static_cast<int>(p) << " kind " << kind;
  }
  // The question asked before selecting answers exactly where the selector goes on.
  for (const int32_t p : {-2, -1, 0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 0x7FFFFFFF}) {
    for (u32 kind = 0; kind <= 27; ++kind) {
      const u32 player = static_cast<u32>(p);
      bool stops = false;
      try {
        // Only a stop counts. An answer of 0, as for kinds 26 and 27, is still accepted, and the
        // guest is called again after each stop.
        select(player, kind);
      } catch (const std::runtime_error&) {
        stops = true;
      }
      EXPECT_EQ(guest.call(symbols::sym_IdListAccepts, {player, kind}), stops ? 0u : 1u) << "p " << p << " kind " << kind;
    }
  }
}

TEST_F(IdListsTest, LoadoutIndexesOfTheSlots) {
  guest.call(symbols::sym_LoadoutSetIndex, {2, 9});
  EXPECT_EQ(guest.call(symbols::sym_LoadoutGetIndex, {2}), 9u);
  // The index is a whole word at +0x0C of the slot, and reading it there checks the setter apart
  // from the getter. Index 9 is accepted and 10 is refused.
  EXPECT_EQ(guest.word(slot(2) + 0x0C), 9u);
  for (const auto& [p, index] : std::vector<std::pair<u32, u32>>{{2, 10}, {4, 1}, {0xFFFFFFFFu, 1}}) {
    EXPECT_THROW(guest.call(symbols::sym_LoadoutSetIndex, {p, index}), std::runtime_error) << p << " " << index;
  }
  EXPECT_THROW(guest.call(symbols::sym_LoadoutGetIndex, {4}), std::runtime_error);
}

}  // namespace
}  // namespace data_test
