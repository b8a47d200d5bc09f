// Groups 2, 20, 21, 23, 54 and 55 (packs_program.cpp) booted, the scripts in a pack on a test disc:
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

// The parent's four words and s0-s60; the programs' four words and s61-s86; the two paths.
constexpr std::size_t kHead = 4, kPrograms = kHead + 61, kPaths = kPrograms + 4 + 26;

struct PacksRun {
  std::vector<u32> words;
  std::string printed;
};

const PacksRun& packs_run() {
  static const PacksRun result = [] {
    PacksRun r;
    test_support::TempDir dir;
    const auto path = test_support::write_image(
        dir.path() / "disc.iso", script_tests::scripts_disc(SCRIPT_PACKS_BUILT, {"parent", "listener", "programs"}));
    testing::internal::CaptureStderr();
    const auto run = test_support::run_booted_on_disc(game_script_packs_program_program(), path, 400000000);
    r.printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
    r.words.resize(run.result.size() / 4);
    std::memcpy(r.words.data(), run.result.data(), r.words.size() * 4);
    return r;
  }();
  return result;
}

TEST(GameScriptPacks, TaskMemoryPackAndResourceCommands) {
  const std::vector<u32>& w = packs_run().words;
  const std::string& printed = packs_run().printed;
  ASSERT_GE(w.size(), kPaths + 16);
  EXPECT_EQ(w[0], 1u) << "the parent started";
  EXPECT_EQ(w[1], 1u) << "every task ended within the frames";
  EXPECT_EQ(w[3], 0u) << "the main heap's blocks as before";
  const std::vector<u32> s(w.begin() + kHead, w.begin() + kHead + 61);
  // The path commands wrote what the builders give for category 2, id 5 and variant 0.
  const std::vector<u32> paths(w.begin() + kHead + 40, w.begin() + kHead + 56);
  EXPECT_EQ(paths, std::vector<u32>(w.begin() + kPaths, w.begin() + kPaths + 16));
  // Group 54: no task for a missing name; script tasks by name, by a register's name and by
  // offset, each its header's owner; the new one's layout clock not advanced yet.
  EXPECT_EQ(std::vector<u32>(w.begin() + kHead + 56, w.begin() + kHead + 61), (std::vector<u32>{0, 0, 0, 0, 0}));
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
  EXPECT_EQ(std::vector<u32>(s.begin(), s.begin() + 40), expected) << printed;
}

TEST(GameScriptPacks, TwoDProgramsOfTheScriptsOwnFileRunAndEndByIdAndByList) {
  const std::vector<u32>& w = packs_run().words;
  ASSERT_GE(w.size(), kPaths);
  EXPECT_EQ(std::vector<u32>(w.begin() + kPrograms, w.begin() + kPrograms + 4), (std::vector<u32>{1, 1, 8, 0}))
      << "the 2D programs' script started and ended; every instance's pool item back; the main heap's "
         "blocks as before the 2D module's start";
  // s61-s86: an instance of this file's program at (0, 0, 0) scale 100, its variable and
  // registers set and read back, kills by id and by list, the end events run; 54/15 with
  // popped limits.
  const u32 f100 = 0x42C80000u, f2_5 = 0x40200000u;
  const std::vector<u32> programs = {
      0, 0, 0, 0, 0, f100, f100, 0x402,  // three words popped; r21 as r19; part 0's place
      0x1234, 77, f2_5, 52,              // variable 3, r2, r3; the bindings at +52
      77, 0, 0, 0,                       // header register 30; 55/9 inside and outside; no instance
      1,                                 // 55/3's end event
      0, 2, 5, 4, 3, 4, 5,               // another target: none; limit 2; both counts at the end; limit 0
      1, 3};                             // 54/15 with limits 1 and 0
  EXPECT_EQ(std::vector<u32>(w.begin() + kPrograms + 4, w.begin() + kPaths), programs) << packs_run().printed;
}

}  // namespace
