// The local records recompiled: best values, the default rankings and the places a score
// takes, the statistic tables and their levels, and the new-game flags against a bitmap
// built here from the data file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_guest.h"

namespace data_test {
namespace {

// Guest address where the tests lay out a source table before passing that address to an install
// routine.
constexpr u32 kData = GuestCall::kInput + 0x2000;

// Each test gets a fresh fixture and so its own DataGuest; the helpers put host data into guest
// memory and pass signed arguments and results through the u32 call interface.
class RecordsTest : public ::testing::Test {
 protected:
  // Negative arguments travel as two's complement, so -1 reaches the guest as 0xFFFFFFFF, and the
  // result is cast back so that it can be compared with -1. Lists hold one to three arguments; any
  // other length takes the default branch, which calls with none.
  int call(u32 function, std::initializer_list<int> args) {
    std::vector<u32> words;
    for (const int a : args) words.push_back(static_cast<u32>(a));
    switch (words.size()) {
      case 1: return static_cast<int>(guest.call(function, {words[0]}));
      case 2: return static_cast<int>(guest.call(function, {words[0], words[1]}));
      case 3: return static_cast<int>(guest.call(function, {words[0], words[1], words[2]}));
      default: return static_cast<int>(guest.call(function, {}));
    }
  }
  // Both put helpers write from kData on, so a later call overwrites the start of an earlier table
  // and leaves its tail in place.
  void put_bytes(const std::vector<int>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) guest.runtime().memory.store8(kData + static_cast<u32>(i), static_cast<u32>(bytes[i]));
  }
  void put_halves(const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) guest.runtime().memory.store16(kData + 2 * static_cast<u32>(i), static_cast<u32>(values[i]));
  }
  DataGuest guest;
};

TEST_F(RecordsTest, ABestValueIsKeptUnlessANewOneIsAtLeastAsGood) {
  guest.set_word(symbols::sym_GdBestValues + 4 * 7, 50);
  EXPECT_EQ(call(symbols::sym_GdRecordBest, {7, 50}), 1) << "an equal value is stored";
  EXPECT_EQ(call(symbols::sym_GdRecordBest, {7, 49}), 0);
  EXPECT_EQ(call(symbols::sym_GdRecordGet, {7}), 50);
  EXPECT_EQ(call(symbols::sym_GdRecordBest, {7, 60}), 1);
  EXPECT_EQ(call(symbols::sym_GdRecordGet, {7}), 60);
  // The indexes just outside the accepted range 0-265; even a value of 1000 is refused there.
  for (const int i : {-1, 266}) {
    EXPECT_EQ(call(symbols::sym_GdRecordBest, {i, 1000}), 0) << i;
    EXPECT_EQ(call(symbols::sym_GdRecordGet, {i}), 0) << i;
  }
  std::vector<u32> block;
  // Source word i lands in best value i + 1: 1000 goes to value 1 and 1264 to value 265, while the
  // 77 put in value 0 must survive.
  for (u32 i = 0; i < 265; ++i) guest.set_word(kData + 4 * i, 1000 + i);
  guest.set_word(symbols::sym_GdBestValues, 77);
  guest.call(symbols::sym_GdInstallRewardTable, {kData});
  EXPECT_EQ(call(symbols::sym_GdRecordGet, {0}), 77) << "the block fills words 1-265 only";
  EXPECT_EQ(call(symbols::sym_GdRecordGet, {1}), 1000);
  EXPECT_EQ(call(symbols::sym_GdRecordGet, {265}), 1264);
}

TEST_F(RecordsTest, TheDefaultRankingsAndThePlacesScoresTake) {
  // A nonzero start value, so that the zero read afterwards proves the init cleared it.
  guest.set_word(symbols::sym_GdBestValues, 5);
  guest.call(symbols::sym_GdRankInit, {});
  EXPECT_EQ(guest.word(symbols::sym_GdBestValues), 0u);
  const int overall_characters[10] = {1, 2, 3, 41, 40, 4, 5, 7, 27, 31};
  // Entries are 16 bytes: a byte of 1, a three-character text at 1, the character at 8 and the
  // score at 12, falling from 10 to 1.
  for (u32 i = 0; i < 10; ++i) {
    const u32 entry = symbols::sym_GdRankOverall + 16 * i;
    EXPECT_EQ(guest.runtime().memory.load8(entry), 1u);
    EXPECT_EQ(guest.text(entry + 1, 3).size(), 3u);
    EXPECT_EQ(guest.word(entry + 8), static_cast<u32>(overall_characters[i]));
    EXPECT_EQ(guest.word(entry + 12), 10 - i);
  }
  for (u32 c = 0; c < 92; ++c) {
    for (u32 i = 0; i < 3; ++i) {
      // Three entries of 16 bytes make the 48-byte stride per character; their scores are 10000,
      // 9000 and 8000.
      const u32 entry = symbols::sym_GdRankByCharacter + 48 * c + 16 * i;
      ASSERT_EQ(guest.runtime().memory.load8(entry), 1u);
      ASSERT_EQ(guest.word(entry + 12), 10000 - 1000 * i) << "character " << c;
    }
  }
  // A score takes the first place whose score it strictly beats: in type 5, 6 passes the 5 at
  // place 5, while 1 only ties with the last entry and gets -1. A score of -1 is answered with
  // place 1 in both tables. Type 4 accepts keys 0-91.
  const struct {
    int type, key, score, place;
  } cases[] = {
      {5, 0, 11, 0}, {5, 0, 1, -1}, {5, 0, 2, 9}, {5, 0, 6, 5}, {5, 0, -1, 1},
      {4, 3, 20000, 0}, {4, 3, 9500, 1}, {4, 3, 8001, 2}, {4, 3, 8000, -1}, {4, 91, -1, 1},
      {4, 92, 20000, -1}, {4, -1, 20000, -1}, {3, 0, 20000, 0}, {6, 0, 20000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(symbols::sym_GdRankIndex, {c.type, c.key, c.score}), c.place)
        << "type " << c.type << " key " << c.key << " score " << c.score;
  }
}

TEST_F(RecordsTest, StatisticLevelsComeFromTheLoadedTable) {
  // Twelve rows of eleven signed bytes, indexed row * 11 + column, so the last one is byte 131.
  std::vector<int> table(12 * 11, 0);
  table[0] = 15;
  table[1] = -1 & 0xFF;
  table[2] = -2 & 0xFF;
  table[3] = 3;
  table[11 * 11 + 10] = 127;
  put_bytes(table);
  guest.call(symbols::sym_GdInstallNameTable, {kData});
  const struct {
    // The levels fit 16 * (value + 1) held to 0-255: 0 gives 16, 3 gives 64, 15 would give 256 and
    // becomes 255, -2 would give -16 and becomes 0.
    int row, column, level;
  } cases[] = {{0, 0, 255}, {0, 1, 0}, {0, 2, 0}, {0, 3, 64}, {0, 4, 16}, {11, 10, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(call(symbols::sym_GdStatValue, {c.row, c.column}), c.level) << c.row << ", " << c.column;
  }
  // Row and column are checked separately: {0, 11} would still fall inside the table, on row 1,
  // column 0, yet it must throw.
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{12, 0}, {-1, 0}, {0, 11}, {0, -1}}) {
    EXPECT_THROW(call(symbols::sym_GdStatValue, {row, column}), std::runtime_error) << row << ", " << column;
  }
}

TEST_F(RecordsTest, ValueListsAreCopiedToTheirFirstZeroAndAtMostEightyTwoValues) {
  const u32 list = guest.call(symbols::sym_data_value_list, {1});
  // A hundred values without a zero, so only the limit of 82 can end the copy; byte 164 is where
  // the next list begins.
  put_halves(std::vector<int>(100, 7));
  guest.call(symbols::sym_GdInstallTable, {kData, 6});
  for (u32 i = 0; i < 82; ++i) ASSERT_EQ(guest.runtime().memory.load16(list + 2 * i), 7u) << i;
  EXPECT_NE(guest.runtime().memory.load16(list + 164), 7u) << "the next list is untouched";
  put_halves({4, 5, 0, 9, 9});
  guest.call(symbols::sym_GdInstallTable, {kData, 6});
  // The list still held sevens, so the zeros after 4, 5 show that the old values are cleared and
  // the nines behind the zero are not copied.
  const std::vector<u32> expected = {4, 5, 0, 0, 0};
  for (u32 i = 0; i < expected.size(); ++i) EXPECT_EQ(guest.runtime().memory.load16(list + 2 * i), expected[i]);
  for (const int kind : {0, 9, -1}) EXPECT_THROW(call(symbols::sym_GdInstallTable, {static_cast<int>(kData), kind}), std::runtime_error);
}

// The flags of a set of default_flags.csv.
std::vector<int> flags_of(const std::string& set) {
  std::ifstream file(TALVOK_GAME_DATA_DIR "/default_flags.csv");
  std::vector<int> flags;
  std::string line;
  while (std::getline(file, line)) {
    std::stringstream fields(line);
    std::string name, first, last;
    std::getline(fields, name, ',');
    std::getline(fields, first, ',');
    std::getline(fields, last, ',');
    // Skipping other sets before the number conversion keeps std::stoi, which throws on text, away
    // from their fields.
    if (name != set) continue;
    // Both ends belong to the range: a row with 3 and 5 yields 3, 4 and 5.
    for (int f = std::stoi(first); f <= std::stoi(last); ++f) flags.push_back(f);
  }
  return flags;
}

TEST_F(RecordsTest, NewGameFlagsAreTheDefaultsAndTheModesOwn) {
  for (const int mode : {0, 1, 2}) {
    // One entry per bit of the 176-byte flag bitmap: 176 * 8 = 1408.
    std::vector<bool> expected(1408, false);
    for (const int f : flags_of("default")) expected[f] = true;
    // Mode 2 has no set of its own and must end with the defaults alone.
    if (mode < 2) {
      for (const int f : flags_of(mode == 0 ? "mode0" : "mode1")) expected[f] = true;
    }
    // Without this, flags set for the previous mode would linger in the bitmap.
    for (u32 i = 0; i < 176; ++i) guest.runtime().memory.store8(symbols::sym_GameSysFlags + i, 0);
    guest.call(symbols::sym_GdNewGameFlags, {static_cast<u32>(mode)});
    for (int f = 0; f < 1408; ++f) {
      ASSERT_EQ(guest.call(symbols::sym_BtlTestSysFlag, {static_cast<u32>(f)}) != 0, expected[f]) << "mode " << mode << " flag " << f;
    }
  }
  // An unreadable data file yields an empty list, not an error; this makes sure the comparison
  // above had real defaults to check.
  EXPECT_GT(flags_of("default").size(), 400u);
}

}  // namespace
}  // namespace data_test
