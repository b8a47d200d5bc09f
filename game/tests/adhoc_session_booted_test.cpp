// The wireless session's connection watch on the booted copy: the frame's watch and a wait's
// timed watch, and the connection-lost dialog they end the session with; the session's end
// when a wireless battle leaves network play.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "adhoc_test_station.h"
#include "game_adhoc_stream_booted_program_program.h"

namespace {

using namespace adhoc_test;

constexpr u8 kWatchOnTheAir = 5;
constexpr u8 kWatchWithoutTheAir = 6;
constexpr u32 kShownLost = 1, kShownSwitch = 2, kShownDiffers = 3;
constexpr u32 kSessionLostFlag = 0x100;

// One end of a session as the copy recorded it.
void expect_session_end(Words& w, u32 text, const char* why) {
  SCOPED_TRACE(why);
  EXPECT_EQ(w.next(), 0u) << "the watch answers that the session ended";
  EXPECT_EQ(w.next(), text) << "the dialog's text";
  EXPECT_EQ(w.next(), 0u) << "the dialog's options: one OK button";
  EXPECT_EQ(w.next(), 0u) << "no session stands after the shutdown";
  EXPECT_EQ(w.next(), kSessionLostFlag) << "the battle state's lost flag";
}

TEST(AdhocSessionBooted, ATimedWaitEndsTheSessionAtIts240thCallAndAControlErrorAtOnce) {
  testing::internal::CaptureStdout();
  const CopyRun run = adhoc_test::play(game_adhoc_stream_booted_program_program(), kWatchOnTheAir,
                                       [](TestStation&, u64) {});
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "the frame's watch: the session stands";
  EXPECT_EQ(w.next(), 239u) << "the timed watch stands for 239 calls";
  EXPECT_EQ(w.next(), 239u) << "and counts each";
  expect_session_end(w, kShownLost, "the 240th call");
  expect_session_end(w, kShownLost, "a control error with the switch on");
  expect_session_end(w, kShownDiffers, "a control error after 43 mismatches");
  EXPECT_EQ(w.next(), 0u) << "the mismatch count starts again";
  EXPECT_NE(out.find("[msgdialog] init start: size 708, text \"Connection lost."), std::string::npos) << out;
}

TEST(AdhocSessionBooted, WithoutTheAirTheSwitchReadsOffAndTheWatchEndsWithTheSwitchText) {
  const CopyRun run = run_copy(game_adhoc_stream_booted_program_program(), nullptr, kWatchWithoutTheAir);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 0u) << "no group without the air";
  expect_session_end(w, kShownSwitch, "the switch off");
}

// The end of a wireless battle's scene 12: the links come down, the control layer is waited
// for, ad hoc play ends, and the session's options and speed are handed back before the main
// loop ends. The copy only sleeps between its tries, yet its control handler hears the
// disconnect 100 ms after it was asked for, and the next try ends the wait.
TEST(AdhocSessionBooted, LeavingAWirelessBattleTakesTheLinksDownAndHandsTheOptionsBack) {
  constexpr u8 kLeave = 8;
  constexpr u32 kProgressReset = 0, kSpeed = 4;
  const CopyRun run = adhoc_test::play(game_adhoc_stream_booted_program_program(), kLeave, [](TestStation&, u64) {});
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "the datagram sockets opened";
  EXPECT_EQ(w.next(), 1u) << "the datagram worker started";
  EXPECT_EQ(w.next(), 1u) << "one socket open";
  EXPECT_EQ(w.next(), 6u) << "the give-up request answered at its sixth try, 20 ms apart (of 301 at most)";
  EXPECT_EQ(w.next(), 0u) << "the worker stopped";
  EXPECT_EQ(w.next(), 0u) << "no socket open";
  EXPECT_EQ(w.next(), 0u) << "the link's socket closed";
  EXPECT_EQ(w.next(), 0u) << "no session stands";
  EXPECT_EQ(w.next(), kProgressReset) << "left with reason 8 (13), then reset by the give-up request";
  EXPECT_EQ(w.next(), 0u) << "the options no longer exchanged";
  for (u32 p = 0; p < 2; ++p) {
    for (u32 i = 0; i < 10; ++i) EXPECT_EQ(w.next(), 11 + i) << "player " << p << "'s option " << i;
  }
  EXPECT_EQ(w.next(), kSpeed) << "the speed of system variable 12";
  EXPECT_EQ(std::bit_cast<float>(w.next()), 1.75f) << "and its rate";
  EXPECT_EQ(w.next(), 0xFFFFFFFFu) << "the main loop ends";
}

}  // namespace
