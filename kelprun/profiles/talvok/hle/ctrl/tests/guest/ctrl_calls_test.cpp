// The controller calls as a guest program on the booted kernel makes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ctrl_calls_program.h"
#include "support/booted_run.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kCentred = 0x80808080;
constexpr u32 kGuard = 0xA5A5A5A5;

struct Sample {
  u32 time, buttons, sticks, zero;
};

// The result words as the program wrote them, read one by one.
class Results {
 public:
  explicit Results(const std::vector<kelprun::u8>& bytes) : words_(bytes.size() / 4) {
    std::memcpy(words_.data(), bytes.data(), words_.size() * 4);
  }
  u32 word() { return words_.at(next_++); }
  Sample sample() { return {word(), word(), word(), word()}; }

 private:
  std::vector<u32> words_;
  std::size_t next_ = 0;
};

test_support::RecompiledRun run_program(const char* script, bool forced) {
  reset_input_hooks();
  if (script != nullptr) setenv("TALVOK_INPUT_SCRIPT", script, 1);
  test_support::RecompiledRun run = test_support::run_booted(ctrl_calls_program(), [&](kelprun::Runtime& rt) {
    install_input(rt);
    if (forced) force_pad_input(true, kPspSquare, 10, 250);
  });
  unsetenv("TALVOK_INPUT_SCRIPT");
  return run;
}

void expect_sample(const Sample& s, u32 time, u32 buttons, u32 sticks = kCentred) {
  EXPECT_EQ(s.time, time);
  EXPECT_EQ(s.buttons, buttons) << "at " << time;
  EXPECT_EQ(s.sticks, sticks) << "at " << time;
  EXPECT_EQ(s.zero, 0u);
}

TEST(ControllerCalls, ResultsAndSamplesFollowTheSampleClock) {
  ::testing::internal::CaptureStdout();
  const test_support::RecompiledRun run = run_program("0-1:CROSS,16-17:CIRCLE+L,x", false);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[input] ignored script item \"x\"\n");
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  Results r(run.result);
  constexpr u32 kSecond = 16684;  // the start of vertical blank 1
  const u32 script = kPspCircle | kPspL;

  EXPECT_EQ(r.word(), 1u);  // sample 1 at once
  expect_sample(r.sample(), 0, kPspCross);
  EXPECT_EQ(r.word(), 1u);  // sample 2 after a wait
  expect_sample(r.sample(), kSecond, script);
  EXPECT_EQ(r.word(), 3u);  // Peek(3) at sample 2: 1, 1, 2
  expect_sample(r.sample(), 0, kPspCross);
  expect_sample(r.sample(), 0, kPspCross);
  expect_sample(r.sample(), kSecond, script);

  const u32 codes[] = {0x80000107, 0, 1, 0x800001FE, 0x800001FE, 0, 5555, 20000, 0x80000104, 0x80000104};
  for (u32 code : codes) EXPECT_EQ(r.word(), code);

  EXPECT_EQ(r.word(), 0u);  // peek outside RAM
  EXPECT_EQ(r.word(), 0u);  // peek at 0
  EXPECT_EQ(r.word(), 0u);  // the read outside RAM waited and wrote nothing

  EXPECT_EQ(r.word(), 0u);  // Read(buffer, 0)
  EXPECT_EQ(r.word(), kGuard);
  EXPECT_EQ(r.word(), kGuard);

  EXPECT_EQ(r.word(), 63u);  // after a long pause

  // Both readers wait for the one next sample (vertical blank 125).
  constexpr u32 kReserved = (125ull * 1001000 + 59) / 60;
  EXPECT_EQ(r.word(), 1u);
  expect_sample(r.sample(), kReserved, 0);
  EXPECT_EQ(r.word(), 1u);
  expect_sample(r.sample(), kReserved, 0);

  EXPECT_EQ(r.word(), 0u);  // the old cycle
  EXPECT_EQ(r.word(), 1u);
  const Sample origin = r.sample();
  EXPECT_GE(origin.time, kReserved);
  EXPECT_EQ(r.word(), 1u);
  expect_sample(r.sample(), origin.time + 10000, 0);
  EXPECT_EQ(r.word(), 1u);
  expect_sample(r.sample(), origin.time + 20000, 0);

  const ControllerState& s = controller_state();
  EXPECT_EQ(s.cycle_us, 10000u);
  EXPECT_EQ(s.waits, 7u);
  EXPECT_EQ(s.reads, 9u);  // the refused calls are not counted
  EXPECT_EQ(s.peeks, 4u);
}

TEST(ControllerCalls, ForcedInputReplacesEverySample) {
  ::testing::internal::CaptureStdout();
  const test_support::RecompiledRun run = run_program("0-100000:CROSS", true);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  Results r(run.result);
  const u32 forced_sticks = 10 | (250 << 8) | 0x80800000u;
  EXPECT_EQ(r.word(), 1u);
  expect_sample(r.sample(), 0, kPspSquare, forced_sticks);
  EXPECT_EQ(r.word(), 1u);
  expect_sample(r.sample(), 16684, kPspSquare, forced_sticks);
  u32 buttons = 0;
  kelprun::u8 x = 0, y = 0;
  last_pad_sample(buttons, x, y);
  EXPECT_EQ(buttons, kPspSquare);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 250);
}

}  // namespace
}  // namespace talvok
