/*
 * Drives the power calls through their registered handlers and checks three things: the answer in
 * v0, the shared SystemState, and how far virtual time moved. The fixture reinstalls the system
 * calls for each test, so each starts from 222/222/111 MHz with empty callback slots. Within a
 * test, state carries over from call to call, so the order of the table rows matters.
 */
#include <gtest/gtest.h>

#include "system_fixture.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/system.h"
#include "talvok/system/system_state.h"

namespace talvok::test {
namespace {

using kelprun::i32;

constexpr const char* kPower = "scePower";
constexpr u32 kSetClock = 0xEBD177D6, kRegister = 0x04B7766E;

// Groups the three rates so that one comparison covers them all. The order is PLL, CPU, bus, as in
// the request.
struct Clocks {
  i32 pll, cpu, bus;
  bool operator==(const Clocks&) const = default;
};

Clocks clocks() {
  const SystemState& s = system_state();
  return {s.pll_hz, s.cpu_hz, s.bus_hz};
}

class PowerTest : public SystemTest {};

TEST_F(PowerTest, FixedAnswersAndClockReads) {
  struct Case {
    u32 nid, v0;
  } cases[] = {{0x87440F5E, 1},   {0x0AFD0D8B, 1},   {0x2085D15D, 100}, {0xD3075926, 0},
               {0xFDB5BFE9, 222}, {0xBD681969, 111}, {0x34F9C463, 222}};
  for (const Case& c : cases) {
    // A value that no row expects, so a handler that leaves v0 untouched fails, even where the
    // answer is 0.
    rt.context.v0() = 0xFFFFFFFF;
    call(kPower, c.nid);
    EXPECT_EQ(v0(), c.v0) << std::hex << c.nid;
  }
  EXPECT_EQ(pll_frequency(), 222000000);
}

TEST_F(PowerTest, ClockSwitchesSetTheRatesAndDelayTheCaller) {
  struct Step {
    u32 pll, cpu, bus;
    Clocks after;
    u64 delay;
  } steps[] = {
      {333, 333, 166, {333000000, 333000000, 166500000}, 150000},
      {266, 266, 133, {266399994, 265878656, 133199997}, 16600},
      {266, 266, 133, {266399994, 265878656, 133199997}, 0},  // same rate: no switch
      {190, 190, 95, {190285721, 189913344, 95142860}, 150000},
      {222, 111, 111, {222000000, 110782776, 111000000}, 15700},
      {200, 150, 100, {222000000, 149882576, 111000000}, 0},  // only the CPU changes
      {333, 300, 1, {333000000, 299765152, 166500000}, 150000},
  };
  for (const Step& s : steps) {
    const u64 before = virtual_time();
    rt.context.v0() = 0xFFFFFFFF;
    call(kPower, kSetClock, {s.pll, s.cpu, s.bus});
    EXPECT_EQ(v0(), 0u) << s.pll;
    EXPECT_EQ(clocks(), s.after) << s.pll << "/" << s.cpu << "/" << s.bus;
    EXPECT_EQ(virtual_time() - before, s.delay) << s.pll << "/" << s.cpu << "/" << s.bus;
    // After the delay the calling thread must be the current one again.
    EXPECT_EQ(kernel().current_uid, 257);
  }
  call(kPower, 0x34F9C463);
  EXPECT_EQ(v0(), 333u);
  EXPECT_EQ(pll_frequency(), 333000000);
}

TEST_F(PowerTest, OutOfRangeClockRequestsChangeNothing) {
  struct Request {
    u32 pll, cpu, bus;
  } requests[] = {{18, 10, 10},       {100, 120, 50},  {222, 222, 167},
                  {334, 100, 100},    {222, 0, 100},   {222, 100, 0},
                  {0xFFFFFFFF, 1, 1}, {333, 334, 100}, {19, 1, 1}};
  for (const Request& r : requests) {
    call(kPower, kSetClock, {r.pll, r.cpu, r.bus});
    if (r.pll == 19) {  // the lowest valid request, for contrast
      EXPECT_EQ(v0(), 0u);
      continue;
    }
    EXPECT_EQ(v0(), 0x800001FEu) << r.pll << "/" << r.cpu << "/" << r.bus;
    EXPECT_EQ(clocks(), (Clocks{222000000, 222000000, 111000000}));
    // A refused request must cost no virtual time either.
    EXPECT_EQ(virtual_time(), 0u);
  }
}

TEST_F(PowerTest, InsideAnInterruptHandlerTheSwitchDoesNotDelay) {
  // A pushed frame makes the kernel look as if it is inside an interrupt handler. It is removed
  // again before the checks.
  kernel().interrupt_frames.emplace_back();
  call(kPower, kSetClock, {333, 333, 166});
  kernel().interrupt_frames.clear();
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(clocks(), (Clocks{333000000, 333000000, 166500000}));
  EXPECT_EQ(virtual_time(), 0u);
  EXPECT_FALSE(rt.stopped());
}

TEST_F(PowerTest, CallbackSlots) {
  struct Case {
    i32 slot;
    u32 uid, v0;
  } cases[] = {
      {-1, 0x111, 0},          {-1, 0x222, 1},          {-1, 0x333, 2},
      {5, 0x444, 0},           {5, 0x555, 0x80000020},  {16, 0x666, 0x80000023},
      {31, 0x666, 0x80000023}, {32, 0x666, 0x80000102}, {-2, 0x666, 0x80000102},
      {7, 0, 0x80000100},      {-1, 0, 0x80000100},     {-1, 0x777, 3},
      {-1, 0x888, 4},          {-1, 0x999, 6},  // slot 5 is taken
  };
  for (const Case& c : cases) {
    call(kPower, kRegister, {static_cast<u32>(c.slot), c.uid});
    EXPECT_EQ(v0(), c.v0) << c.slot << " " << std::hex << c.uid;
  }
  const auto& slots = system_state().power_callbacks;
  EXPECT_EQ(slots[5], 0x444u);
  EXPECT_EQ(slots[6], 0x999u);
  // Nine more calls fill slots 7 to 15, so the next search finds none free.
  for (u32 i = 7; i < 16; ++i) call(kPower, kRegister, {0xFFFFFFFF, 0x1000 + i});
  call(kPower, kRegister, {0xFFFFFFFF, 0x2000});
  EXPECT_EQ(v0(), 0x80000022u);
}

TEST_F(PowerTest, StatisticsLine) {
  call("sceImpose", 0x36AA6E91, {3, 1});
  // A CPU request of 300 gives 299765152 Hz, which is why the line below says 299.
  call(kPower, kSetClock, {333, 300, 166});
  call(kPower, kRegister, {0xFFFFFFFF, 0x42});
  call(kPower, kRegister, {9, 0x43});
  call("sceRtc", 0x3F7AD767, {0x08900000});
  // Address 0 is not written but still counts, which makes two local time reads.
  call("sceRtc", 0xE7C27D1B, {0});
  call("sceRtc", 0xE7C27D1B, {0x08900000});
  // Keeps the lines that the parameter calls print out of the test output.
  testing::internal::CaptureStdout();
  call("sceUtility", 0xA5DA2406, {6, 0x08900100});
  call("sceUtility", 0xA5DA2406, {1, 0x08900100});  // refused: not counted
  testing::internal::GetCapturedStdout();
  call("sceWlanDrv", 0xD7763699);
  testing::internal::CaptureStdout();
  print_system_statistics();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "System: language 3, confirm button 1, clocks pll/cpu/bus 333/299/166 MHz, 2 power "
            "callbacks registered, rtc 1 tick reads, 2 local time reads, 1 system param reads, 1 "
            "WLAN switch reads (always off)\n");
}

TEST_F(PowerTest, InstallResetsTheSystemState) {
  // Changes a slot and the two settings first, so the text below shows that a second install
  // clears them.
  call(kPower, kRegister, {0, 0x42});
  call("sceImpose", 0x36AA6E91, {3, 1});
  install_system(rt);
  EXPECT_EQ(system_statistics_text(),
            "System: language 0, confirm button 0, clocks pll/cpu/bus 222/222/111 MHz, 0 power "
            "callbacks registered, rtc 0 tick reads, 0 local time reads, 0 system param reads, 0 "
            "WLAN switch reads (always off)\n");
}

}  // namespace
}  // namespace talvok::test
