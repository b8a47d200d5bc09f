/*
 * Checks how a message dialog is answered: by being routed to the online hub soon after net init,
 * by a button hook, or by a default that follows its options. Hub stands in for the host side, and
 * the hooks connect it to the dialog. Starting a dialog decides the routing and raises the hub's
 * flag; updates then leave the dialog running until that flag is cleared. The virtual clock, net
 * answers and utility state are global, so the fixture resets them around its tests.
 */
#include "talvok/utility/msg_dialog.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "support/hle_call.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/net/net_answers.h"
#include "talvok/utility/utility.h"
#include "talvok/utility/utility_state.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u32 kMessageRequest = 0x08900000;
constexpr u32 kMsgUpdate = 0x95FC253B;

// The online hub's side: whether the window exists and the request flag the hub clears.
struct Hub {
  bool window = true;
  bool requested = false;
  int requests = 0;
};

class MsgDialogHub : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_kernel();
    reset_net_answers();
    reset_utility();
    install_utility(rt);
    // Moves the clock 5 seconds on, so that the tests can place net init up to 2 seconds in the
    // past without the unsigned subtraction wrapping.
    advance_virtual_time(5000000);
    rt.memory.zero(kMessageRequest, 580);
    rt.memory.store32(kMessageRequest, 580);
    rt.memory.store32(kMessageRequest + 52, 1);
  }
  void TearDown() override {
    reset_utility();
    reset_net_answers();
    reset_kernel();
  }

  void set_hooks() {
    UtilityHooks hooks;
    // The hooks hold this fixture's address. TearDown resets the utility and so drops them before
    // hub is destroyed.
    hooks.host_window_open = [this] { return hub.window; };
    hooks.request_online_hub = [this] {
      hub.requested = true;
      hub.requests += 1;
    };
    hooks.online_hub_requested = [this] { return hub.requested; };
    set_utility_hooks(hooks);
  }

  kelprun::Runtime rt{0x2000000};
  Hub hub;
};

TEST_F(MsgDialogHub, RoutedOnlyWithAWindowWithinTwoSecondsOfNetInitAndWithTheHooksSet) {
  // The time limit excludes its end: 1999999 µs after net init is routed, 2000000 is not. The last
  // three cases each take away one other condition.
  const struct {
    const char* name;
    bool hooks;
    bool window;
    u64 since_net_init;  // µs; kNetNever when never called
    bool routed;
  } cases[] = {
      {"just_inside", true, true, 1999999, true},
      {"at_two_seconds", true, true, 2000000, false},
      {"no_window", true, false, 10, false},
      {"never_called", true, true, kNetNever, false},
      {"no_hooks", false, true, 10, false},
  };
  for (const auto& c : cases) {
    // Drops the dialog and hooks of the case before. An open dialog would block the next start,
    // and left-over hooks would spoil the no_hooks case.
    reset_utility();
    install_utility(rt);
    hub = Hub{};
    hub.window = c.window;
    if (c.hooks) set_hooks();
    // kNetNever is a marker and not a time, so it is stored as it is instead of being subtracted
    // from the clock.
    net_answer_state().net_init_time = c.since_net_init == kNetNever ? kNetNever : virtual_time() - c.since_net_init;
    ASSERT_EQ(start_msg(rt, kMessageRequest), 0u) << c.name;
    EXPECT_EQ(utility_state().msg.routed_to_hub, c.routed) << c.name;
    // Counts calls instead of reading the flag, so a hub asked for twice by one start would show.
    EXPECT_EQ(hub.requests, c.routed ? 1 : 0) << c.name;
  }
}

TEST_F(MsgDialogHub, ARoutedDialogWaitsUntilTheHubCloses) {
  set_hooks();
  net_answer_state().net_init_time = virtual_time() - 1000;
  ASSERT_EQ(start_msg(rt, kMessageRequest), 0u);
  utility_state().msg.status = DialogStatus::kRunning;  // as the open delay's event leaves it
  ASSERT_TRUE(test_support::call_handler(rt, "sceUtility", kMsgUpdate, {1}));
  EXPECT_EQ(rt.context.v0(), 0u);
  // The update succeeds but must not finish the dialog, since the hub's flag is still set.
  EXPECT_EQ(utility_state().msg.status, DialogStatus::kRunning);
  hub.requested = false;  // the hub screen returned
  ASSERT_TRUE(test_support::call_handler(rt, "sceUtility", kMsgUpdate, {1}));
  EXPECT_EQ(utility_state().msg.status, DialogStatus::kFinished);
  EXPECT_EQ(rt.memory.load32(kMessageRequest + 576), 1u);
}

// The button a dialog answers with: by its options while no answer is set, else the set
// answer, which sees the dialog's options.
TEST_F(MsgDialogHub, TheButtonIsTheSetAnswerOrFollowsTheOptions) {
  struct Case {
    const char* name;
    bool set;
    u32 options, button;
  };
  // The set answers differ from the defaults where they can: options 0x10 give 2 by default but
  // set_1 answers 1, and options 0 give 1 but set_2 answers 2.
  const Case cases[] = {{"ok", false, 0, 1},     {"yes_no", false, 0x10, 2}, {"set_1", true, 0x10, 1},
                        {"set_2", true, 0, 2},   {"set_3", true, 0x10, 3}};
  for (const Case& c : cases) {
    reset_utility();
    install_utility(rt);
    // Keeps this value when no hook runs, which the last check expects of the cases without a set
    // answer.
    u32 seen = 0xFFFFFFFFu;
    if (c.set) {
      UtilityHooks hooks;
      // Captures this round's locals by reference, so it must not be called after the round; the
      // next reset or TearDown drops it.
      hooks.msg_dialog_button = [&](u32 options) {
        seen = options;
        return c.button;
      };
      set_utility_hooks(hooks);
    }
    rt.memory.store32(kMessageRequest + 572, c.options);
    // Neither a default nor a set answer, so the button read back must have been written by the
    // update.
    rt.memory.store32(kMessageRequest + 576, 0xAA);
    ASSERT_EQ(start_msg(rt, kMessageRequest), 0u) << c.name;
    utility_state().msg.status = DialogStatus::kRunning;  // as the open delay's event leaves it
    ASSERT_TRUE(test_support::call_handler(rt, "sceUtility", kMsgUpdate, {1})) << c.name;
    EXPECT_EQ(utility_state().msg.status, DialogStatus::kFinished) << c.name;
    EXPECT_EQ(rt.memory.load32(kMessageRequest + 576), c.button) << c.name;
    EXPECT_EQ(seen, c.set ? c.options : 0xFFFFFFFFu) << c.name;
  }
}

}  // namespace
}  // namespace talvok
