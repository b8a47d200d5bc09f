// The failed match's notice on the step clock: its count of seconds, who may go on and when,
// the time-out, the fade to black and a window closed on the way.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screen_test.h"
#include "talvok/host/host_screens.h"
#include "talvok/input/key_codes.h"
#include "talvok/live_switches/feature_hooks.h"

namespace talvok {
namespace {

using kelprun::u32;

// The top byte is alpha, so the colour checks below mask it off. Its three channels let the first
// fade step be worked out by hand: 64, 128 and 192 times 246/256, rounded down, give 61, 123 and
// 184, which is 0x3D7BB8.
constexpr u32 kNoticeColour = 0xFF4080C0;

class MatchFailure : public ScreenTest {
 protected:
  MatchFailure() {
    // The hook paints the whole canvas in one colour and keeps what it was told in sets, so
    // repeated drawings of one message or second collapse to a single entry.
    host_feature_hooks().draw_match_ended = [this](const std::string& message, int seconds, const u32*, int, int,
                                                   u32* canvas) {
      messages.insert(message);
      seconds_shown.insert(seconds);
      std::fill(canvas, canvas + 480 * 272, kNoticeColour);
      return true;
    };
  }
  // The hooks are global and the lambda captures this fixture, so they must be reset before the
  // sets it writes to are destroyed.
  ~MatchFailure() override { reset_host_feature_hooks(); }

  bool run() { return run_match_failure(opening(), "The opponent left"); }
  bool last_present_black() const {
    const std::vector<u32>& pixels = window_->presents().back().pixels;
    return std::all_of(pixels.begin(), pixels.end(), [](u32 p) { return (p & 0xFFFFFF) == 0; });
  }

  std::set<std::string> messages;
  std::set<int> seconds_shown;
};

TEST_F(MatchFailure, TheNoticeCountsDownThenFadesToBlackByItself) {
  ASSERT_TRUE(run());
  EXPECT_EQ(messages, std::set<std::string>{"The opponent left"});
  // An iteration is 16 ms, so the time-out is seen at 219 * 16 = 3504 ms. The count starts at 4
  // and 0 is never drawn.
  EXPECT_EQ(seconds_shown, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(log_.str(),
            "[host] match failure: \"The opponent left\"\n"
            "[host] match failure: the time ran out after 3504 ms\n"
            "[host] match failure: faded to black\n");
  // Drawn on every second of 220 iterations, then 25 fade steps.
  ASSERT_EQ(window_->presents().size(), 110u + 25u);
  EXPECT_EQ(window_->presents()[110].pixels[0] & 0xFFFFFF, 0x3D7BB8u) << "the first step, 246/256";
  EXPECT_TRUE(last_present_black());
}

TEST_F(MatchFailure, EnterGoesOnOnlyAfterHalfASecond) {
  struct Case {
    int key;
    int pressed_at;  // iteration
    const char* line;
  };
  // 32 iterations make 512 ms, the first step past half a second; 31 would make 496.
  const Case cases[] = {{vk::kReturn, 40, "[host] match failure: continued after 640 ms\n"},
                        {vk::kOem1, 32, "[host] match failure: continued after 512 ms\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    log_.str("");
    clock_.iterations = 0;
    clock_.between = [&](int done) {
      key_table().set(c.key, done == 10 || done == c.pressed_at);  // 160 ms: too early
    };
    ASSERT_TRUE(run());
    EXPECT_NE(log_.str().find(c.line), std::string::npos) << log_.str();
    EXPECT_TRUE(last_present_black());
    key_table().release_all();
  }
}

TEST_F(MatchFailure, WithoutADrawingTheFadeIsBlack) {
  // Takes away the fixture's drawing, so the 110 notice pictures disappear and just the 25 fade
  // steps are presented.
  reset_host_feature_hooks();
  ASSERT_TRUE(run());
  EXPECT_EQ(window_->presents().size(), 25u);
  EXPECT_TRUE(last_present_black());
}

TEST_F(MatchFailure, AWindowClosedOnTheNoticeOrInTheFadeEndsIt) {
  // The notice lasts 220 iterations, so 5 falls inside it and 222 inside the fade.
  for (const int closed_at : {5, 222}) {
    SCOPED_TRACE(closed_at);
    open();
    clock_.iterations = 0;
    clock_.between = [&](int done) {
      if (done == closed_at) window_->queue_event({platform::WindowEvent::Kind::close});
    };
    EXPECT_FALSE(run());
    EXPECT_EQ(log_.str().find("faded to black"), std::string::npos);
    log_.str("");
  }
}

}  // namespace
}  // namespace talvok
