/*
 * Drives the game data install utility through its guest calls and checks the status steps, the
 * result written into the request, and the refusals. Calls go by function id through the handler
 * table that install_utility fills, as a game's would, and the answer is read from v0. The request
 * lives in guest memory and starts with its own size. The tests move the status to running by
 * hand, standing in for the event that ends the open delay.
 */
#include "talvok/utility/gamedata_install.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "support/hle_call.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/utility/msg_dialog.h"
#include "talvok/utility/utility.h"
#include "talvok/utility/utility_state.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kInstallRequest = 0x08900000;
constexpr u32 kMsgRequest = 0x08901000;
constexpr u32 kInitStart = 0x24AC31EB;
constexpr u32 kGetStatus = 0xB57E95D9;
constexpr u32 kUpdate = 0x4AECD179;
constexpr u32 kShutdownStart = 0x32E32DCB;

class GamedataInstallCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_kernel();
    reset_utility();
    install_utility(rt);
    rt.memory.zero(kInstallRequest, kGamedataInstallRequestBytes);
    rt.memory.store32(kInstallRequest, kGamedataInstallRequestBytes);
    // A recognisable value, so that the result the update writes cannot be mistaken for what was
    // already there.
    rt.memory.store32(kInstallRequest + kGamedataInstallResult, 0x12345678);
  }
  void TearDown() override {
    reset_utility();
    reset_kernel();
  }
  // Returns what the handler left in v0. A missing handler only records a failure, and v0 then
  // still holds an older value.
  u32 call(u32 nid, std::initializer_list<u32> args = {}) {
    EXPECT_TRUE(test_support::call_handler(rt, "sceUtility", nid, args));
    return rt.context.v0();
  }
  u32 status() { return call(kGetStatus); }

  kelprun::Runtime rt{0x2000000};
};

TEST_F(GamedataInstallCalls, TheUtilityRunsItsStepsAndReportsThatNothingIsInstalled) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(call(kInitStart, {kInstallRequest}), 0u);
  EXPECT_EQ(status(), 1u);
  EXPECT_EQ(call(kUpdate, {1}), kUtilityWrongStatus);  // not visible yet
  utility_state().install.status = DialogStatus::kRunning;  // as the open delay's event leaves it
  // A shutdown is accepted only after the update below has finished the utility, so here it must
  // be refused and leave the status running.
  EXPECT_EQ(call(kShutdownStart), kUtilityWrongStatus);
  EXPECT_EQ(call(kUpdate, {1}), 0u);
  EXPECT_EQ(rt.memory.load32(kInstallRequest + kGamedataInstallResult), kGamedataInstallNotOffered);
  EXPECT_EQ(status(), 3u);
  EXPECT_EQ(call(kShutdownStart), 0u);
  EXPECT_EQ(status(), 4u);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[utility] game data install is not offered\n"), std::string::npos) << out;
}

TEST_F(GamedataInstallCalls, TheHooksGiveTheResultATestAsksFor) {
  UtilityHooks hooks;
  // The hook gets the request's address, so it can fill in further fields itself; the value it
  // returns becomes the request's result.
  hooks.gamedata_install_result = [](kelprun::Runtime& runtime, u32 request) {
    runtime.memory.store32(request + 0x588, 1);
    return 2u;
  };
  set_utility_hooks(hooks);
  ASSERT_EQ(call(kInitStart, {kInstallRequest}), 0u);
  utility_state().install.status = DialogStatus::kRunning;
  EXPECT_EQ(call(kUpdate, {1}), 0u);
  EXPECT_EQ(rt.memory.load32(kInstallRequest + kGamedataInstallResult), 2u);
  EXPECT_EQ(rt.memory.load32(kInstallRequest + 0x588), 1u);
}

TEST_F(GamedataInstallCalls, OneUtilityAtATimeAndOnlyWholeRequests) {
  // 1420 is not the size the utility expects, so a readable request is still refused as a bad
  // parameter.
  rt.memory.store32(kInstallRequest, 1420);
  EXPECT_EQ(call(kInitStart, {kInstallRequest}), kUtilityBadParameter);
  EXPECT_EQ(call(kInitStart, {0}), kUtilityBadAddress);
  // This address lies 0x100 bytes before 0x0A000000, where 32 MiB of memory from 0x08000000 end,
  // so the request does not fit.
  EXPECT_EQ(call(kInitStart, {0x09FFFF00}), kUtilityBadAddress);
  rt.memory.store32(kInstallRequest, kGamedataInstallRequestBytes);
  ASSERT_EQ(call(kInitStart, {kInstallRequest}), 0u);
  EXPECT_EQ(call(kInitStart, {kInstallRequest}), kUtilityWrongStatus);
  // A message dialog waits until the install utility has shut down, and the other way round.
  rt.memory.zero(kMsgRequest, 580);
  rt.memory.store32(kMsgRequest, 580);
  EXPECT_EQ(start_msg(rt, kMsgRequest), kUtilityOtherDialog);
  // Frees the utility directly, without its update and shutdown. The message dialog can then
  // start, and its own status blocks the install in turn.
  utility_state().install.status = DialogStatus::kNone;
  ASSERT_EQ(start_msg(rt, kMsgRequest), 0u);
  EXPECT_EQ(call(kInitStart, {kInstallRequest}), kUtilityOtherDialog);
}

}  // namespace
}  // namespace talvok
