// The game's spine booted: one case of the spine program per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game_spine_program_program.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/audio/audio.h"
#include "talvok/ctrl/controller.h"
#include "talvok/display/display.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/io/disc_state.h"
#include "talvok/system/system.h"
#include "talvok/utility/utility.h"

namespace {

using kelprun::u32;

struct SpineRun {
  test_support::RecompiledRun run;
  std::vector<u32> words;
  std::string printed;
};

// The test packs without a playable script, so that the loop's own tasks and blocks are all
// the loop makes: the boot's and each loop's script starts fail and say so. Written once.
std::string placeholder_disc() {
  static const test_support::TempDir dir;
  static const std::string path = [] {
    std::ifstream font(TALVOK_FONT_MODULE_PATH, std::ios::binary);
    test_support::GameDiscSpec spec;
    spec.game_data = true;
    spec.font_module.assign(std::istreambuf_iterator<char>(font), {});
    return test_support::write_image(dir.path() / "placeholder.iso", test_support::build_game_disc(spec)).string();
  }();
  return path;
}

SpineRun run_case(u32 spine_case) {
  testing::internal::CaptureStderr();
  SpineRun out;
  try {
    out.run =
        test_support::run_booted(game_spine_program_program(), [&](kelprun::Runtime& runtime) {
          talvok::install_system(runtime);
          talvok::install_ge(runtime);
          talvok::install_display(runtime);
          talvok::install_input(runtime);
          // The start-up reads the common packs and loads the system modules from the disc.
          test_support::install_disc(runtime, placeholder_disc());
          talvok::install_utility(runtime);
          // The boot starts the sound library, whose output reserves audio channels.
          talvok::install_audio(runtime);
          runtime.memory.store32(recompiled_game_spine_program::symbols::sym_spine_case,
                                 spine_case);
        });
  } catch (const std::exception& error) {
    // A fatal stop: the store to an address outside guest memory.
    out.run.stop_reason = error.what();
  }
  talvok::close_disc_image();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  // What the guest printed, without the GE's own trace of its callbacks and lists.
  std::istringstream printed(testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(printed, line);) {
    if (line.rfind("[ge] ", 0) != 0) out.printed += line + "\n";
  }
  out.words.resize(out.run.result.size() / 4);
  if (!out.words.empty()) {
    std::memcpy(out.words.data(), out.run.result.data(), out.words.size() * 4);
  }
  return out;
}

constexpr u32 kEnd = 0xF00000FFu;   // the program got past its case
constexpr u32 kReset = 0xE1D0000u;  // the stand-in was asked to end and started over
constexpr u32 kPowerWaited = 1;     // the power wait lasted 50-100 ms

// The words a frame's tasks log: {task, message, options frame counter}; 1 is the stand-in
// on list 0, 18 and 22 loggers on their lists.
std::vector<u32> frame(u32 n) {
  return {1, 0, n, 18, 0, n, 22, 0, n, 22, 0x80, n, 18, 0x400000, n};
}

std::vector<u32> loop_end(u32 n) { return {1, 0, n, kReset, 18, 0, n, 22, 0, n}; }

void append(std::vector<u32>& to, const std::vector<u32>& words) {
  to.insert(to.end(), words.begin(), words.end());
}

TEST(GameSpine, StateLoopRunsTwiceAndLeavesTheHeapAndTasksAsItFoundThem) {
  const SpineRun r = run_case(1);
  EXPECT_EQ(r.run.stop_reason, "Guest called sceKernelExitGame");
  ASSERT_GE(r.words.size(), 6u);
  const u32 tasks = 4;
  const u32 blocks = r.words[3];
  const u32 largest = r.words[4];
  // Paced frames; the disc ready since the boot loaded the font module.
  std::vector<u32> expected = {1, 0x102000, tasks, blocks, largest, 0xF0000001u};
  append(expected, frame(1));
  append(expected, frame(2));
  // The third step ends the run through the battle-phase task: a broadcast of message 2
  // reaches everyone before the frame goes on.
  append(expected,
         {1, 0, 3, 1, 2, 3, 18, 2, 3, 22, 2, 3, 18, 0, 3, 22, 0, 3, 22, 0x80, 3, 18, 0x400000, 3});
  append(expected, loop_end(3));
  append(expected, {0xFFFFFFFFu, tasks, blocks, largest, 100, 0xF0000002u});
  // 999 keeps the options, their frame counter too; the frames the power flags hold are
  // not run at all.
  append(expected, frame(4));
  append(expected, {1, 0, 5, kPowerWaited, 18, 0, 5, 22, 0, 5, 22, 0x80, 5, 18, 0x400000, 5});
  append(expected, loop_end(5));
  append(expected, {tasks, blocks, largest, 55, 11, kEnd});
  ASSERT_GE(r.words.size(), expected.size());
  EXPECT_EQ(std::vector<u32>(r.words.begin(),
                             r.words.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  // The disc's scripts are placeholder bytes: the boot's and each loop's starts fail and say so.
  const std::string loop_scripts =
      "[guest printf] [game] script cmn/game_cmn_data did not start\n"
      "[guest printf] [game] script cmn/0000 did not start\n"
      "[guest printf] [game] script cmn/fade did not start\n";
  EXPECT_EQ(r.printed, "[guest printf] [game] script cmn/boot did not start\n" + loop_scripts +
                           loop_scripts);
}

TEST(GameSpine, MainHeapSettlesLowerInStepsOf4096) {
  const SpineRun r = run_case(2);
  EXPECT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded);
  // The largest hole holds 3,000,064 bytes: the first size 17,612,800 - 4096 k whose block
  // (with the 64 bytes in front, in steps of 256) fits is 2,998,272; the heap keeps 16 back.
  const std::vector<u32> expected = {0, 2998272 - 16, 0x80000, 1, kEnd};
  EXPECT_EQ(std::vector<u32>(r.words.begin(), r.words.begin() + 5), expected);
}

TEST(GameSpine, FatalStopsPrintOneLineAndStop) {
  struct Case {
    u32 spine_case;
    const char* line;
  } cases[] = {
      {3, "no memory for the main heap"},
      {4, "MainState 6 has no action"},
      {5, "task list 30 outside 0-29"},
      {6, "node list at 0x"},
      {7, "button preset 3 or player 0 outside the tables"},
      {8, "heap block at 0x"},
      {10, "no memory for the fighters' team list heads"},
  };
  for (const Case& c : cases) {
    const SpineRun r = run_case(c.spine_case);
    EXPECT_NE(r.run.stop_reason.find("outside PSP RAM/EDRAM at 0x00000004"), std::string::npos)
        << c.spine_case << ": " << r.run.stop_reason;
    EXPECT_EQ(r.printed.rfind(std::string("[guest printf] [game] ") + c.line, 0), 0u)
        << c.spine_case << ": " << r.printed;
    EXPECT_EQ(std::count(r.printed.begin(), r.printed.end(), '\n'), 1) << r.printed;
  }
}

// The scene draws through the current camera when it owns the scene: its word +0x210 goes to
// the task message block, then the passes' messages go to their lists in order.
TEST(GameSpine, FrameDrawsTheSceneThroughTheCameraThatOwnsIt) {
  const SpineRun r = run_case(9);
  constexpr u32 kMarker = 0xF0000004u;
  std::vector<std::vector<std::pair<u32, u32>>> draws;
  std::vector<std::pair<u32, u32>> blocks;
  size_t i = std::find(r.words.begin(), r.words.end(), kMarker) - r.words.begin();
  while (i < r.words.size() && r.words[i] == kMarker) {
    ++i;
    std::vector<std::pair<u32, u32>> sent;
    // Logged triples {list, message, frame} until the two words of the message block.
    for (; i + 3 < r.words.size() && r.words[i + 2] != kMarker && r.words[i + 2] != kEnd; i += 3) {
      const u32 message = r.words[i + 1];
      if (message >= 0x10 && message <= 0x80) sent.emplace_back(r.words[i], message);
    }
    ASSERT_LE(i + 2, r.words.size());
    blocks.emplace_back(r.words[i], r.words[i + 1]);
    i += 2;
    draws.push_back(sent);
  }
  ASSERT_EQ(draws.size(), 2u) << r.run.stop_reason;
  std::vector<std::pair<u32, u32>> want;
  for (u32 list : {10, 11, 17, 18, 19, 21}) want.emplace_back(list, 0x10);
  want.emplace_back(19, 0x20);
  for (u32 list : {11, 13, 17, 18, 19, 21}) want.emplace_back(list, 0x40);
  for (u32 list : {6, 11, 17, 18, 19, 21}) want.emplace_back(list, 0x80);
  EXPECT_EQ(draws[0], want);
  EXPECT_TRUE(draws[1].empty()) << "a camera that does not own the scene draws nothing";
  EXPECT_EQ(blocks[0], std::make_pair(0x1234u, 0u));
  EXPECT_EQ(blocks[1], std::make_pair(0x1234u, 0u));
}

}  // namespace
