/*
 * Drives answer_net_call at chosen GPU frames and checks what a call leaves behind: v0, the
 * console line, the notice, and the recorded frame and time. The fixture supplies the hooks, so
 * frame stands in for the graphics service and notices collects what the overlay would show.
 * Sequences of steps place calls on either side of the 600-frame limit, and further tests replace
 * the hooks. The answer state is process-wide and is therefore reset around each test.
 */
#include "talvok/net/net_answers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

struct Notice {
  std::string text;
  kelprun::i32 frames;
  bool operator==(const Notice&) const = default;
};

// One network call at a GPU frame, and whether it must tell the player.
struct Step {
  u64 frame;
  const char* name;
  u32 v0;
  bool notice;
};

class NetAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_kernel();
    reset_net_answers();
    set_net_answer_hooks({[this] { return frame; },
                          [this](const std::string& text, kelprun::i32 frames) {
                            notices.push_back({text, frames});
                          },
                          {}});
  }
  // The hooks hold this and the state outlives the test, so they must be dropped before the
  // fixture is destroyed.
  void TearDown() override { reset_net_answers(); }

  const NetCallEntry& row(std::string_view name) {
    for (const NetCallEntry& entry : net_call_table()) {
      if (name == entry.name) return entry;
    }
    throw std::runtime_error("no row");
  }
  // Runs the steps in order and checks each one's answer, line and notice.
  void run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      frame = step.frame;
      notices.clear();
      // No row gives this value, so an answer of 0 has to be written to pass.
      rt.context.v0() = 0xFFFFFFFF;
      testing::internal::CaptureStdout();
      answer_net_call(rt, rt.context, row(step.name));
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(rt.context.v0(), step.v0) << step.name << " at " << step.frame;
      if (step.notice) {
        EXPECT_EQ(out, "[net] " + std::string(step.name) + ": network play is not available\n");
        const std::vector<Notice> expected = {
            {"Network play is not available in this version", 120}};
        EXPECT_EQ(notices, expected) << step.name << " at " << step.frame;
      } else {
        EXPECT_EQ(out, "") << step.name << " at " << step.frame;
        EXPECT_TRUE(notices.empty()) << step.name << " at " << step.frame;
      }
      // Silent, refused and hook-served calls alike must move the start of the quiet spell.
      EXPECT_EQ(net_answer_state().last_call_frame, step.frame);
    }
  }

  kelprun::Runtime rt{0x2000000};
  u64 frame = 0;
  std::vector<Notice> notices;
};

// The limit counts from the latest call, not from the latest notice: 1700 is 700 frames after the
// notice but 600 after the call at 1100, so it stays silent, and 2301 is 601 after 1700. The
// second call at 2301 finds a spell of 0 frames.
TEST_F(NetAnswersTest, NoticeOnlyAfterMoreThan600QuietFrames) {
  run({
      {1000, "sceNetAdhocctlInit", 0x80410B08, true},  // the first failing call
      {1100, "sceNetAdhocInit", 0x80410712, false},    // 100 frames later
      {1700, "sceHttpInit", 0x80431001, false},        // exactly 600 after the latest call
      {2301, "sceSslInit", 0x80435001, true},          // 601 after
      {2301, "sceNpAuthInit", 0x80550302, false},
  });
  EXPECT_EQ(net_answer_state().calls_answered, 5u);
}

// The call at 605 is silent because sceNetInit at 5 began a new spell. The two tear-downs come 601
// frames after their predecessors, yet answer 0; the second also puts 2407 at exactly 600, and
// 3008 is 601 later.
TEST_F(NetAnswersTest, TearDownAndNetInitResetTheSpellWithoutANotice) {
  advance_virtual_time(123456);
  run({
      {5, "sceNetInit", 0x8041020B, false},  // never tells, even as the first call
      {605, "sceNetApctlInit", 0x80410A05, false},
      {1206, "sceNetAdhocTerm", 0, false},  // a success never tells
      {1807, "sceNetAdhocctlTerm", 0, false},
      {2407, "sceNetAdhocMatchingInit", 0x80410813, false},
      {3008, "sceNetResolverInit", 0x80410408, true},
  });
  EXPECT_EQ(net_init_time(), 123456u);
}

// A time of 0 is a valid record, so kNetNever rather than 0 marks that no start was seen.
TEST_F(NetAnswersTest, InitTimeStartsAtNeverAndFollowsTheLatestInit) {
  EXPECT_EQ(net_init_time(), kNetNever);
  run({{0, "sceNetInit", 0x8041020B, false}});
  EXPECT_EQ(net_init_time(), 0u);
  advance_virtual_time(5000);
  run({{1, "sceNetInit", 0x8041020B, false}});
  EXPECT_EQ(net_init_time(), 5000u);
}

TEST_F(NetAnswersTest, WithoutHooksFrameZeroAndNoNotice) {
  set_net_answer_hooks({});
  testing::internal::CaptureStdout();
  answer_net_call(rt, rt.context, row("sceHttpInit"));
  // Both calls read frame 0: the first finds no earlier call and prints, the second is 0 frames
  // after it and stays silent.
  answer_net_call(rt, rt.context, row("sceHttpInit"));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[net] sceHttpInit: network play is not available\n");
  EXPECT_EQ(net_answer_state().last_call_frame, 0u);
}

// An answer hook that takes the HTTP rows: those get its answer without a notice, counted and
// timed like the others; the rows it leaves, and sceNetInit's time, stay the table's.
TEST_F(NetAnswersTest, AnswerHookTakesTheRowsItWantsAndLeavesTheRest) {
  std::vector<std::string> asked;
  set_net_answer_hooks({[this] { return frame; }, [this](const std::string& text, kelprun::i32 frames) {
                          notices.push_back({text, frames});
                        },
                        [&asked](kelprun::Runtime&, kelprun::AllegrexContext& ctx, const NetCallEntry& entry) {
                          // Noted before the row is chosen, so asked shows that the hook sees
                          // declined rows too.
                          asked.push_back(entry.name);
                          if (std::string_view(entry.module) != "sceHttp") return false;
                          ctx.v0() = 7;
                          return true;
                        }});
  advance_virtual_time(777);
  // Frame 2700 is 700 after sceNetInit, so the refused row tells the player; 3400 is as far from
  // its predecessor, but the hook answers it and no notice follows.
  run({
      {1000, "sceHttpInit", 7, false},
      {2000, "sceNetInit", 0x8041020B, false},
      {2700, "sceSslInit", 0x80435001, true},
      {3400, "sceHttpSendRequest", 7, false},
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"sceHttpInit", "sceNetInit", "sceSslInit", "sceHttpSendRequest"}));
  EXPECT_EQ(net_answer_state().calls_answered, 4u);
  EXPECT_EQ(net_init_time(), 777u);
}

// Returning true ends the call before the time is stored, hence kNetNever although virtual time
// stands at 500.
TEST_F(NetAnswersTest, AServedNetworkStartIsNotTimed) {
  set_net_answer_hooks({{}, {}, [](kelprun::Runtime&, kelprun::AllegrexContext& ctx, const NetCallEntry&) {
                          ctx.v0() = 0;
                          return true;
                        }});
  advance_virtual_time(500);
  testing::internal::CaptureStdout();
  answer_net_call(rt, rt.context, row("sceNetInit"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(rt.context.v0(), 0u);
  EXPECT_EQ(net_init_time(), kNetNever);
}

TEST_F(NetAnswersTest, StatisticsLine) {
  EXPECT_EQ(network_statistics_text(), "Network: 0 calls answered (no network play)\n");
  run({{0, "sceNetTerm", 0, false}, {1, "sceSslEnd", 0, false}});
  testing::internal::CaptureStdout();
  print_network_statistics();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Network: 2 calls answered (no network play)\n");
}

}  // namespace
}  // namespace talvok
