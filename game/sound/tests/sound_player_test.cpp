// The sound-effect player (sound_player_program.cpp) on the booted kernel: requests refused
// before the first start, the records' fields from creation, pan and volume, a full queue, the
// bank loads over resource entries the program makes (good and bad effect blocks, a short
// effect file, a kept bank, a second load), and twenty stops and starts that give back their
// thread, semaphore, channels and heap blocks.
#include <gtest/gtest.h>

#include <vector>

#include "sound_player_run.h"

namespace {

using kelprun::i32;
using sound_test::run_player_case;

std::vector<i32> run_case(sound_test::Case which) { return run_player_case(which).words; }

TEST(SndPlayer, RefusesRequestsAndBanksBeforeTheFirstStart) {
  EXPECT_EQ(run_case(sound_test::kOff), (std::vector<i32>{0, 0, 0}));
}

TEST(SndPlayer, RequestRecordsTakeStreamPanLevelAndVolume) {
  const std::vector<i32> expected = {
      1, 1, 1, 1,
      // state, id, stream-and-pan, level, extra word, extra byte
      1, 0x1234, 0x4000, 127, -3, 0xFF,  // stream 0: centre whatever the pan
      2, 0x1234, 0x0002, 63, -3, 0xFF,   // stream 2, pan -1
      2, 0x1234, 0x7F03, 127, -3, 0xFF,  // level and pan clamped to 1
      2, 0x1234, 0x5F01, 0, -3, 0xFF,    // level clamped to 0, pan 0.5
      127, 0, 64, 127,                   // pans 1, -1, 0, 3
      16382, 8191, 0,                    // volumes 3, 1, -2
      1,                                 // a null record stays null
      1, 0,                              // a full queue answers 1 and stores nothing
      1, 0,                              // stopping all keeps state 1, frees state 2
      0};                                // the player's stop clears every record
  EXPECT_EQ(run_case(sound_test::kRequests), expected);
}

TEST(SndPlayer, BankLoadsCheckTheEffectBlock) {
  const std::vector<i32> expected = {
      0, 0, 0,        // bank 143, bank -1, missing files
      1, 1, 172, 2,   // good: loaded, the three sizes, header and body kept in the cache
      1, 3, 172, 2,   // good with kind 2: kept
      0, 0, 0, 2,     // wrong tag
      0, 0, 0, 2,     // wrong parameter size
      0, 0, 0, 2,     // wrong version
      0, 0, 0, 2,     // effect file shorter than its block
      1, 1, 0,        // a second load registers again and reads nothing
      3,              // a kept bank is not unloaded
      0, 2};          // an unloaded bank gives its two entries back
  EXPECT_EQ(run_case(sound_test::kBanks), expected);
}

TEST(SndPlayer, StopsAndStartsGiveBackWhatTheyTook) {
  const std::vector<i32> expected = {1, 1, 4, 0, -1, -1, 0, 0};
  EXPECT_EQ(run_case(sound_test::kCycles), expected);
}

}  // namespace
