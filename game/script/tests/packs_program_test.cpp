// Groups 2, 20, 21, 23 and 54 (packs_program.cpp) booted, the scripts in a pack on a test disc:
// starts by offset and by name, id waits, messages with limits, blocks, the system flags, a
// background pack read, bank requests and the resource cache, each result as the rules say.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_script_packs_program_program.h"
#include "script_disc.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"

namespace {

using kelprun::u32;

TEST(GameScriptPacks, TaskMemoryPackAndResourceCommands) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", script_tests::scripts_disc(SCRIPT_PACKS_BUILT, {"parent", "listener"}));
  testing::internal::CaptureStderr();
  const auto run = test_support::run_booted_on_disc(game_script_packs_program_program(), path, 400000000);
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded) << printed;
  std::vector<u32> w(run.result.size() / 4);
  std::memcpy(w.data(), run.result.data(), w.size() * 4);
  ASSERT_GE(w.size(), 81u);
  EXPECT_EQ(w[0], 1u) << "the parent started";
  EXPECT_EQ(w[1], 1u) << "every task ended within the frames";
  EXPECT_EQ(w[3], 0u) << "the main heap's blocks as before";
  const std::vector<u32> s(w.begin() + 4, w.begin() + 44);
  // The path commands wrote what the builders give for category 2, id 5 and variant 0.
  const std::vector<u32> paths(w.begin() + 44, w.begin() + 60);
  EXPECT_EQ(paths, std::vector<u32>(w.begin() + 65, w.begin() + 81));
  // Group 54: no task for a missing name; script tasks by name, by a register's name and by
  // offset, each its header's owner; the new one's layout clock not advanced yet.
  EXPECT_EQ(std::vector<u32>(w.begin() + 60, w.begin() + 65), (std::vector<u32>{0, 0, 0, 0, 0}));
  EXPECT_NE(paths[0], 0u);
  EXPECT_NE(paths[8], 0u);
  EXPECT_GE(s[25], 1u) << "the read took a frame or more";
  const std::vector<u32> expected = {
      1, 1, 4, 0, 1, 0, 1,           // id list, waits, running scripts by name
      6, 0, 0,                       // messages handled; header and task records
      0xABABABABu, 0xABABABABu, 0,   // a reallocated block keeps its bytes; no room
      1, 2, 3, 0,                    // an overlapping copy; no dump
      0x13, 2, 77, 8, 0x10, 0,       // flag modes; the listeners' count (s20) with the stops (group
                                     // 54's two stopped before their first frame: not counted)
      w[2],                          // the system heap's blocks
      0, s[25], s[26], 0xFFFFFFFFu,  // the read started, polled and finished; no 2D name
      0xFFFFFFFFu, 1, 1, 0, 0,       // a queued request, counted by mask, released
      0, 0, 0, 0x00100000, 0, 0, 0};  // the cache: own entry, nothing released, the flags set
  EXPECT_EQ(s, expected) << printed;
}

}  // namespace
