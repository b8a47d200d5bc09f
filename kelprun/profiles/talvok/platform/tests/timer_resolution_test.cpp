// The timer resolution of a thread: asked for at most some resolution, a coarser one is made
// that fine and a finer one is kept; a resolution that is not positive is refused; threads
// started afterwards take it.
#include <sys/prctl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "talvok/platform/timer_resolution.h"

namespace talvok::platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct ResolutionCase {
  const char* name;
  nanoseconds before;
  nanoseconds asked;
  bool answer;
  nanoseconds after;
};

class TimerResolution : public ::testing::TestWithParam<ResolutionCase> {};

// Each case on a thread of its own, so that the test's own thread keeps its resolution.
TEST_P(TimerResolution, IsMadeAtMostTheAskedOne) {
  const ResolutionCase& c = GetParam();
  std::thread([&c] {
    ASSERT_EQ(prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(c.before.count()), 0, 0, 0), 0);
    ASSERT_EQ(timer_resolution(), c.before);
    EXPECT_EQ(set_timer_resolution(c.asked), c.answer);
    EXPECT_EQ(timer_resolution(), c.after);
  }).join();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerResolution,
    ::testing::Values(ResolutionCase{"coarser_is_made_fine", milliseconds(20), milliseconds(1), true, milliseconds(1)},
                      ResolutionCase{"finer_is_kept", microseconds(50), milliseconds(1), true, microseconds(50)},
                      ResolutionCase{"the_same_is_kept", milliseconds(1), milliseconds(1), true, milliseconds(1)},
                      ResolutionCase{"zero_is_refused", milliseconds(20), nanoseconds(0), false, milliseconds(20)},
                      ResolutionCase{"negative_is_refused", milliseconds(20), milliseconds(-1), false, milliseconds(20)}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return info.param.name; });

TEST(TimerResolution, ThreadsStartedAfterwardsTakeIt) {
  std::thread([] {
    ASSERT_EQ(prctl(PR_SET_TIMERSLACK, 20'000'000ul, 0, 0, 0), 0);
    ASSERT_TRUE(set_timer_resolution(milliseconds(1)));
    nanoseconds inherited{-1};
    std::thread([&inherited] { inherited = timer_resolution(); }).join();
    EXPECT_EQ(inherited, milliseconds(1));
  }).join();
}

}  // namespace
}  // namespace talvok::platform
