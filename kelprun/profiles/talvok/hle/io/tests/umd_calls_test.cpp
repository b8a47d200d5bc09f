/*
 * Drives the UMD calls on a drive that already holds its disc, and checks the result codes, the
 * virtual time each wait takes and the counters behind the statistics text. Waits for a state the
 * drive has end at once, waits for another state run to their timeout, and those without a timeout
 * stop the run with an error text. Calls that come after such a stop need it cleared first.
 */
#include <gtest/gtest.h>

#include "io_fixture.h"
#include "kelprun/format.h"
#include "talvok/io/umd.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

constexpr const char* kUmd = "sceUmdUser";
constexpr u32 kCheckMedium = 0x46EBB729, kDriveStat = 0x6B4A146C, kActivate = 0xC6183D47,
              kRegister = 0xAEE7404D, kWait = 0x8EF08FCE, kWaitCb = 0x4A9E5E29,
              kCancel = 0x6AF9B50A;

class UmdCallsTest : public IoTest {
 protected:
  u64 umd(u32 nid, std::initializer_list<u32> args = {}) { return call(kUmd, nid, args); }
};

TEST_F(UmdCallsTest, TheDriveHoldsTheDiscReady) {
  umd(kCheckMedium);
  EXPECT_EQ(v0(), 1u);
  umd(kDriveStat);
  EXPECT_EQ(v0(), 0x32u);
  umd(kCancel);
  EXPECT_EQ(v0(), 0u);
}

// The name is compared exactly, so other case or a trailing slash is refused. Null and bad
// addresses get the same error code without stopping the run; 0x88900000 is the address of the
// first text, "disc0:", with the top bit set.
TEST_F(UmdCallsTest, ActivationsNeedModeOneOrTwoAndExactlyDisc0) {
  const u32 disc0 = text("disc0:");
  struct Case {
    u32 mode;
    u32 name;
    u32 v0;
  } cases[] = {
      {1, disc0, 0},         {2, disc0, 0},
      {3, disc0, 0x80010016}, {0, disc0, 0x80010016},
      {1, text("DISC0:"), 0x80010016}, {1, text("umd0:"), 0x80010016},
      {1, text("disc0:/"), 0x80010016}, {1, 0, 0x80010016},
      {1, 0x01000000, 0x80010016},     {1, 0x88900000, 0x80010016},
  };
  for (const Case& c : cases) {
    umd(kActivate, {c.mode, c.name});
    EXPECT_EQ(v0(), c.v0) << c.mode << " " << std::hex << c.name;
  }
  // Only the two accepted calls count; the eight refused ones leave the counter alone.
  EXPECT_EQ(umd_state().activations, 2u);
  EXPECT_FALSE(rt.stopped());
  // A name without a terminator within 8 bytes stops the run with the accessor's text.
  const u32 long_name = text("disc0:xyz");
  umd(kActivate, {1, long_name});
  EXPECT_EQ(rt.error_text(), "Unterminated guest string at " + kelprun::format_hex32(long_name));
}

TEST_F(UmdCallsTest, RegisteredCallbacksCountTheNotificationsNotDelivered) {
  umd(kRegister, {999});
  EXPECT_EQ(v0(), 0x80010016u);
  call("ThreadManForUser", 0xE81CAF8F, {text("umd"), 0x08804000, 0});
  const u32 callback = v0();
  umd(kRegister, {callback});
  EXPECT_EQ(v0(), 0u);
  // A refused registration must not displace the callback that is already there.
  umd(kRegister, {999});
  EXPECT_EQ(umd_state().drive_callback, static_cast<kelprun::i32>(callback)) << "kept";
  // Each activation after the registration raises one notification, which gives the 2 in the text
  // below. The wait that follows is for a state the drive has, so it is counted but not as
  // blocked.
  for (int i = 0; i < 2; ++i) umd(kActivate, {1, text("disc0:")});
  umd(kWait, {0x20});
  EXPECT_EQ(umd_statistics_text(),
            "UMD: drive state 0x00000032, 2 activations, drive callback " + std::to_string(callback) +
                " (2 notifications not delivered), 1 drive state waits (0 blocked)\n");
}

// The state is a mask, and one shared bit with the drive's 0x32 is enough: 0x12 and 0x02 return at
// once. 0x40 and 0x04 are refused without delay. 0x08, 0x01 and 0x09 are accepted but not met, so
// they run to the timeout; timeouts of 100 and 209 take 240, while 210 and 5000 are kept as given.
TEST_F(UmdCallsTest, WaitsForAStateTheDriveHasReturnAtOnce) {
  struct Case {
    u32 nid;
    u32 state;
    u32 timeout;
    u32 v0;
    u64 delay;
  } cases[] = {
      {kWait, 0x20, 0, 0, 0},           {kWait, 0x12, 0, 0, 0},
      {kWaitCb, 0x02, 0, 0, 0},         {kWait, 0x40, 0, 0x80010016, 0},
      {kWaitCb, 0x04, 100, 0x80010016, 0},
      {kWaitCb, 0x08, 100, 0x800201A8, 240}, {kWaitCb, 0x08, 209, 0x800201A8, 240},
      {kWaitCb, 0x01, 210, 0x800201A8, 210}, {kWaitCb, 0x09, 5000, 0x800201A8, 5000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(umd(c.nid, {c.state, c.timeout}), c.delay) << c.state << " " << c.timeout;
    EXPECT_EQ(v0(), c.v0) << c.state << " " << c.timeout;
  }
  // Nine cases less the two refused ones make seven waits, and four of those had to run out their
  // timeout.
  EXPECT_EQ(umd_state().drive_state_waits, 7u);
  EXPECT_EQ(umd_state().blocked_waits, 4u);
  umd(kCancel);
  EXPECT_FALSE(rt.stopped()) << "the blocked waits are over";
  EXPECT_TRUE(umd_state().wait_deadlines.empty());

  // An interrupt frame makes the kernel count as being inside an interrupt, where the wait is
  // refused even for a state the drive has.
  kernel().interrupt_frames.emplace_back();
  umd(kWait, {0x20});
  EXPECT_EQ(v0(), 0x80020064u);
  kernel().interrupt_frames.clear();
}

TEST_F(UmdCallsTest, WaitsThatCouldNeverEndStopTheRun) {
  umd(kWait, {0x08});
  EXPECT_EQ(rt.error_text(),
            "sceUmdWaitDriveStat for drive state 0x00000008 without a timeout is not implemented");
  rt.clear_stop();
  umd(kWaitCb, {0x01, 0});
  EXPECT_EQ(rt.error_text(),
            "sceUmdWaitDriveStatCB for drive state 0x00000001 without a timeout is not implemented");

  // A cancel while another thread still waits for its timeout.
  rt.clear_stop();
  // Gives the kernel another thread to run when user_main blocks. The wait then leaves user_main
  // waiting and switches to uid 258, so the cancel is made by the second thread while the deadline
  // is still ahead.
  start_second_thread();
  umd(kWaitCb, {0x08, 5000});
  ASSERT_EQ(kernel().current_uid, 258);
  umd(kCancel);
  EXPECT_EQ(rt.error_text(), "sceUmdCancelWaitDriveStat with a thread waiting is not implemented");
}

}  // namespace
}  // namespace talvok::test
