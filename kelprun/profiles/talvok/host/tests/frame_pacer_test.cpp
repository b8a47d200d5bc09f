/*
 * Tests pace_frame and SixtyFpsFallback on made-up time, so nothing waits for real and results are
 * exact to the nanosecond. pace_frame turns a frame's virtual time into a target on the host
 * clock, counted from a PacingBase, then sleeps, spins or moves the base, and FakePaceClock
 * records what it did. The fallback is fed frame by frame and judged by the state it has after
 * whole windows. Log text is compared in full.
 */
#include "talvok/host/frame_pacer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "talvok/host/sixty_fps_fallback.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u64;

// A clock that moves only when slept on or yielded (100 us a yield).
class FakePaceClock : public PaceClock {
 public:
  explicit FakePaceClock(i64 now) : now_(now) {}
  i64 now_ns() override { return now_; }
  // The time asked for is recorded even when it is already past, but the clock does not run
  // backwards.
  void sleep_until_ns(i64 time_ns) override {
    sleeps.push_back(time_ns);
    if (time_ns > now_) now_ = time_ns;
  }
  // A yield has to move the clock, or a loop that yields until its target would not end. The last
  // 2 ms take 20 yields of 100 us and land exactly on the target.
  void yield() override {
    ++yields;
    now_ += 100'000;
  }
  std::vector<i64> sleeps;
  int yields = 0;

 private:
  i64 now_;
};

// Speeds are in tenths, with 10 as normal. The values fit 166'833 us divided by the speed: 166'833
// / 15 = 11'122.2 gives 11'122 us, and 166'833 / 80 = 2'085.4 gives 2'085 us.
TEST(FramePeriod, TruncatesTheTenthsOfASixtiethToMicroseconds) {
  EXPECT_EQ(frame_period_ns(10), 16'683'000);
  EXPECT_EQ(frame_period_ns(15), 11'122'000);
  EXPECT_EQ(frame_period_ns(80), 2'085'000);
}

constexpr i64 kBaseNs = 5'000'000'000;
constexpr u64 kBaseUs = 1'000'000;

// One call of pace_frame from a base of kBaseNs and kBaseUs: the inputs first, then what it must
// leave behind. A base that did not move still holds those two constants.
struct PaceCase {
  const char* name;
  u64 virtual_us;    // the frame's virtual time
  i64 now;           // the clock when it is paced
  int speed;
  bool wait;
  std::vector<i64> sleeps;  // the sleeps it makes
  bool spins;               // whether it yields until the time
  i64 now_after;            // the clock when it returns
  bool target_valid;
  i64 base_ns_after;
  u64 base_us_after;
  // Being more than 100 ms late adds one when wait is set. The same lateness without wait moves
  // the base and adds none, and so does a virtual time before the base.
  u64 restarts;
  const char* log;
};

const i64 kTarget = kBaseNs + 16'683'000;  // one frame after the base at normal speed

// The limits are tested one nanosecond apart: at exactly 2 ms ahead there is no sleep, and at
// exactly 100 ms late the base stays. At double speed the span of 16'683 us becomes 8'341.5 us and
// is cut to 8'341.
const PaceCase kPaceCases[] = {
    {"OnTimeSleepsToTwoMillisecondsBeforeThenSpins", kBaseUs + 16'683, kBaseNs, 10, true, {kTarget - 2'000'000},
     true, kTarget, true, kBaseNs, kBaseUs, 0, ""},
    {"ExactlyTwoMillisecondsAheadOnlySpins", kBaseUs + 16'683, kTarget - 2'000'000, 10, true, {}, true, kTarget, true,
     kBaseNs, kBaseUs, 0, ""},
    {"TwoMillisecondsAndANanosecondAheadSleepsFirst", kBaseUs + 16'683, kTarget - 2'000'001, 10, true,
     {kTarget - 2'000'000}, true, kTarget, true, kBaseNs, kBaseUs, 0, ""},
    {"ExactlyHundredMillisecondsLateShowsAtOnce", kBaseUs + 16'683, kTarget + 100'000'000, 10, true, {}, false,
     kTarget + 100'000'000, true, kBaseNs, kBaseUs, 0, ""},
    {"HundredMillisecondsAndANanosecondLateRestartsTheClock", kBaseUs + 16'683, kTarget + 100'000'001, 10, true, {},
     false, kTarget + 100'000'001, false, kTarget + 100'000'001, kBaseUs + 16'683, 1, ""},
    {"WithoutWaitMoreThanHundredMillisecondsLateMovesTheBaseUncounted", kBaseUs + 16'683, kTarget + 100'000'001, 10,
     false, {}, false, kTarget + 100'000'001, false, kTarget + 100'000'001, kBaseUs + 16'683, 0, ""},
    {"WithoutWaitSleepsToTheTime", kBaseUs + 16'683, kBaseNs, 10, false, {kTarget}, false, kTarget, true, kBaseNs,
     kBaseUs, 0, ""},
    {"DoubleSpeedHalvesTheSpan", kBaseUs + 16'683, kBaseNs, 20, false, {kBaseNs + 8'341'000}, false,
     kBaseNs + 8'341'000, true, kBaseNs, kBaseUs, 0, ""},
    {"SpeedZeroPacesAtNormalSpeed", kBaseUs + 16'683, kBaseNs, 0, false, {kTarget}, false, kTarget, true, kBaseNs,
     kBaseUs, 0, "[host] pacing at normal speed: the speed 0 is not above 0\n"},
    {"NegativeSpeedPacesAtNormalSpeed", kBaseUs + 16'683, kBaseNs, -4, false, {kTarget}, false, kTarget, true,
     kBaseNs, kBaseUs, 0, "[host] pacing at normal speed: the speed -4 is not above 0\n"},
    {"VirtualTimeBeforeTheBaseRestartsItAndShowsAtOnce", kBaseUs - 1, kBaseNs + 1'000, 10, true, {}, false,
     kBaseNs + 1'000, false, kBaseNs + 1'000, kBaseUs - 1, 0, ""},
};

class PaceFrame : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceFrame, WaitsAsTheCaseSays) {
  const PaceCase& c = GetParam();
  FakePaceClock clock(c.now);
  PacingBase base{kBaseNs, kBaseUs, true};
  PaceContext frame{0, c.virtual_us, false};
  std::ostringstream log;
  pace_frame(base, frame, c.speed, c.wait, clock, log);
  EXPECT_EQ(clock.sleeps, c.sleeps);
  EXPECT_EQ(clock.yields > 0, c.spins);
  EXPECT_EQ(clock.now_ns(), c.now_after);
  EXPECT_EQ(frame.target_valid, c.target_valid);
  EXPECT_EQ(base.base_ns, c.base_ns_after);
  EXPECT_EQ(base.base_virtual_us, c.base_us_after);
  EXPECT_EQ(base.clock_restarts, c.restarts);
  EXPECT_EQ(log.str(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaceFrame, ::testing::ValuesIn(kPaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaceFrameBase, NothingHappensWithoutABase) {
  FakePaceClock clock(kBaseNs);
  // A default base is not yet valid, so there is nothing to count from and the frame gets no
  // target.
  PacingBase base;
  PaceContext frame{0, kBaseUs, false};
  std::ostringstream log;
  pace_frame(base, frame, 10, true, clock, log);
  EXPECT_FALSE(frame.target_valid);
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(clock.yields, 0);
}

TEST(PaceFrameBase, ABadSpeedIsReportedOnceAndTheRestoredBaseKeepsPacing) {
  FakePaceClock clock(kBaseNs);
  PacingBase base{kBaseNs, kBaseUs, true};
  std::ostringstream log;
  // The three frames share base, clock and log, so just the first may write the line. Each still
  // gets its own target at normal speed.
  for (int frame_index = 1; frame_index <= 3; ++frame_index) {
    PaceContext frame{0, kBaseUs + 16'683 * static_cast<u64>(frame_index), false};
    pace_frame(base, frame, 0, false, clock, log);
  }
  EXPECT_EQ(log.str(), "[host] pacing at normal speed: the speed 0 is not above 0\n");
  EXPECT_EQ(clock.now_ns(), kBaseNs + 3 * 16'683'000);
  // A snapshot restore goes back in virtual time: the next frames count from the new base.
  PaceContext restored{0, kBaseUs - 500, false};
  // This frame lies 500 us before the base, so the base moves to the clock's time, three periods
  // in. The next frame is 16'683 us later and therefore due at four periods.
  pace_frame(base, restored, 10, false, clock, log);
  PaceContext next{0, kBaseUs - 500 + 16'683, false};
  pace_frame(base, next, 10, false, clock, log);
  EXPECT_EQ(next.target_ns, kBaseNs + 4 * 16'683'000);
}

struct FallbackCase {
  const char* name;
  std::vector<int> late_per_window;  // late frames in each window of 120
  bool hold;
  u64 count;
  // The length of the next fallback, not of the one just begun: it starts at 600 and is doubled as
  // soon as a bad window ends.
  u64 span_after;
  u64 resume_frame;  // with the frames counted so far as the presented count
};

// Six bad windows use spans of 600, 1200, 2400, 4800, 9600 and 9600. In the fourth case the window
// without late frames brings 2400 back to 600, so the final fallback ends at 480 + 600.
const FallbackCase kFallbackCases[] = {
    {"ThirtyLateIsFine", {30}, false, 0, 600, 0},
    {"ThirtyOneLateFallsBackForSixHundred", {31}, false, 1, 1200, 120 + 600},
    {"BadWindowsDoubleTheSpanUpTo9600", {31, 31, 31, 31, 31, 31}, false, 6, 9600, 720 + 9600},
    {"AGoodWindowResetsTheSpan", {120, 120, 0, 31}, false, 3, 1200, 480 + 600},
    {"HoldKeepsSixtyFps", {120}, true, 0, 600, 0},
};

class SixtyFpsFallbackCases : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(SixtyFpsFallbackCases, CountsWindowsOf120) {
  const FallbackCase& c = GetParam();
  SixtyFpsFallback fallback;
  std::ostringstream log;
  u64 presented = 0;
  for (int late : c.late_per_window) {
    // The presented count runs on across windows because resume_frame is measured on it.
    for (int i = 0; i < SixtyFpsFallback::kWindowFrames; ++i) fallback.count_frame(i < late, ++presented, c.hold, log);
  }
  EXPECT_EQ(fallback.count, c.count);
  EXPECT_EQ(fallback.span, c.span_after);
  EXPECT_EQ(fallback.resume_frame, c.resume_frame);
  EXPECT_EQ(fallback.window_frames, 0);
  // In the cases that fell back, the resume frame lies beyond the last frame fed, so 60 fps must
  // still be refused there.
  EXPECT_EQ(fallback.allowed(presented), c.count == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SixtyFpsFallbackCases, ::testing::ValuesIn(kFallbackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SixtyFpsFallbackLog, SaysHowManyWereLateAndForHowLong) {
  SixtyFpsFallback fallback;
  std::ostringstream log;
  // The presented count stays at 1000, so the resume frame is 1000 + 600.
  for (int i = 0; i < SixtyFpsFallback::kWindowFrames; ++i) fallback.count_frame(i < 40, 1000, false, log);
  EXPECT_EQ(log.str(), "[host] 60 fps: 40 of the last 120 frames were not ready in time; 30 fps for the next 600 frames\n");
  EXPECT_EQ(fallback.resume_frame, 1600u);
}

}  // namespace
}  // namespace talvok
