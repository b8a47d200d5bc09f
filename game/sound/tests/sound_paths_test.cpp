// The sound slots' data paths recompiled: every role's row, the character codes from the game
// data's table, the stage digits, the system-voice ids and their packs, and the ids and slots
// that have no path.
#include "zqv_guest.h"

#include <gtest/gtest.h>

#include <string>

namespace zqv_test {
namespace {

// Each test gets its own guest, so a character code written into guest memory by one test does not
// reach the next.
class SoundPathsTest : public ::testing::Test {
 protected:
  // The path, or "-" when the slot has none.
  std::string path(kelprun::i32 id, int slot, int variant = 0) {
    // The output buffer is read only after a nonzero result, so a path left there by an earlier
    // row cannot pass for this row's answer.
    if (g.icall(symbols::sym_snd_path, {u32(id), u32(slot), u32(variant)}) == 0) return "-";
    return g.runtime().memory.read_string(symbols::sym_snd_path_out, 256);
  }
  std::string pack(kelprun::i32 set) {
    return g.runtime().memory.read_string(g.call(symbols::sym_SndSysVoicePackPath, {u32(set)}), 64);
  }
  ZqvGuest g;
};

TEST_F(SoundPathsTest, EachSlotRoleHasItsPath) {
  // Table entries are four-byte guest addresses indexed by character, so only characters 5 and 12
  // are given codes here.
  g.set_word(symbols::sym_CharCodeTable + 4 * 5, g.text("abc"));
  g.set_word(symbols::sym_CharCodeTable + 4 * 12, g.text("xyz"));
  struct Case {
    kelprun::i32 id;
    int slot, variant;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, 0, "snd/se/cmn/3000"},     {1, 0, 0, "-"},
      {0, 1, 0, "snd/se/game/3000"},    {5, 11, 0, "-"},
      {5, 2, 0, "snd/se/chr/abc/3000"}, {5, 5, 3, "snd/se/chr/abc/3000_03"},
      {5, 6, 0, "snd/se/chr/abc/3001"}, {5, 9, 2, "snd/se/chr/abc/3002_02"},
      {123, 10, 0, "snd/se/stg/123/3000"}, {7, 10, 0, "snd/se/stg/007/3000"},
      {582, 13, 0, "snd/sysvoice/00"},  {634, 13, 0, "snd/sysvoice/52"},
      {635, 13, 0, "snd/sysvoice/54"},  {700, 13, 0, "snd/sysvoice/00"},
      {0, 16, 0, "snd/sesq"},           {1207, 18, 0, "talk/xyz/text/xyz_07"},
      {4, 19, 0, "talk/story/str04/text/04"}, {4, 20, 0, "talk/story_ce/str04/text/04"},
      {9, 22, 0, "talk/tutorial/09/00"}, {3, 24, 0, "talk/championship/str003/text/00"},
      {12, 27, 0, "exchr/xyz/3000"},    {12, 38, 0, "exchr/xyz/3001"},
      {2, 39, 0, "talk/story_chartheater/02/00"}, {2, 39, 1, "talk/tutorial/02/00"},
      {2, 39, 2, "talk/challenge_missions/02/00"}, {2, 39, 3, "talk/story_narration/02/00"},
      {2, 39, 4, "-"},                  {2, 40, 0, "talk/story_chartheater/02/01"},
      {2, 40, 5, "talk/tutorial/02/01"}, {0, 41, 0, "talk/story_last/str02/text/02"},
      {0, 12, 0, "-"},                  {0, 17, 0, "-"},
      {0, 42, 0, "-"},                  {0, -1, 0, "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(path(c.id, c.slot, c.variant), c.expected) << c.id << " " << c.slot << " " << c.variant;
}

TEST_F(SoundPathsTest, SystemVoiceSetsHaveTheirPacks) {
  // The pack number is 3000 plus the same offset from 582, with the same gap at 635. Sets just
  // outside the range, -1 and 636, fall back to pack 3000.
  const std::pair<kelprun::i32, const char*> cases[] = {
      {582, "fpack/game/3000.fpk"}, {600, "fpack/game/3018.fpk"}, {634, "fpack/game/3052.fpk"},
      {635, "fpack/game/3054.fpk"}, {-1, "fpack/game/3000.fpk"},  {636, "fpack/game/3000.fpk"},
  };
  for (const auto& [set, expected] : cases) EXPECT_EQ(pack(set), expected) << set;
}

}  // namespace
}  // namespace zqv_test
