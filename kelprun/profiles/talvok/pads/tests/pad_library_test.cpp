#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake_pad_devices.h"
#include "pad_descriptors.h"
#include "talvok/pads/pad_library.h"

namespace talvok {
namespace {

using Bytes = std::vector<kelprun::u8>;
using testing::FakeHidDevice;

FakeHidDevice device(const char* path, const char* sysfs, kelprun::u32 vendor,
                     kelprun::u32 product, Bytes descriptor, kelprun::u32 usage = 5) {
  FakeHidDevice d;
  d.info = {path, sysfs, vendor, product, 1, usage};
  d.descriptor = std::move(descriptor);
  return d;
}

FakeHidDevice ds4(const char* path = "/dev/hidraw1", const char* sysfs = "0003:054C:09CC.0001") {
  return device(path, sysfs, 0x054C, 0x09CC, testing::sony_descriptor());
}

FakeHidDevice generic_pad(const char* path = "/dev/hidraw2",
                          const char* sysfs = "0003:2DC8:3106.0002") {
  return device(path, sysfs, 0x2DC8, 0x3106, testing::generic_gamepad_descriptor(), 4);
}

FakeHidDevice joycon(bool left, const char* path, const char* sysfs) {
  return device(path, sysfs, 0x057E, left ? 0x2006 : 0x2007, testing::switch_descriptor());
}

// A DualShock 4 USB report with the first button byte and the left trigger given.
Bytes ds4_report(kelprun::u8 buttons, kelprun::u8 left_trigger = 0) {
  Bytes r(64, 0);
  r[0] = 0x01;
  for (int i = 1; i <= 4; ++i) r[i] = 0x80;
  r[5] = buttons;
  r[8] = left_trigger;
  return r;
}

// A generic report as the device sends it: no id byte.
Bytes generic_report(kelprun::u8 buttons) { return {buttons, 0x00, 0x08, 0x80, 0x80, 0x80, 0x80}; }

Bytes switch_full(kelprun::u8 right, kelprun::u8 shared, kelprun::u8 left) {
  Bytes r(49, 0);
  r[0] = 0x30;
  r[3] = right;
  r[4] = shared;
  r[5] = left;
  r[7] = r[10] = 0x08;
  r[8] = r[11] = 0x80;
  return r;
}

class PadLibraryTest : public ::testing::Test {
 protected:
  PadLibraryTest() : library(PadBackends{&hid, &xinput, [this] { return clock_ms; }}) {}

  void start(PadEnvironment environment = {}) {
    ::testing::internal::CaptureStdout();
    library.start(environment, false);
    lines += ::testing::internal::GetCapturedStdout();
  }
  // One reader pass; a rescan is due when `rescan` is set.
  void pass(bool rescan = false) {
    if (rescan) clock_ms += kPadRescanMs;
    ::testing::internal::CaptureStdout();
    library.reader_pass();
    lines += ::testing::internal::GetCapturedStdout();
  }
  XInputState state(kelprun::u32 slot, kelprun::u32 expected_result = kPadSuccess) {
    XInputState s;
    EXPECT_EQ(library.get_state(slot, s), expected_result) << "slot " << slot;
    return s;
  }

  testing::FakeHidBackend hid;
  testing::FakeXInput xinput;
  kelprun::u64 clock_ms = 1000;
  PadLibrary library;
  std::string lines;
};

TEST_F(PadLibraryTest, ASonyPadConnectsAndItsReportsReachItsSlot) {
  hid.add(ds4());
  start();
  EXPECT_TRUE(library.running());
  EXPECT_EQ(lines, "[pad] DualShock 4 (054C:09CC) connected\n");
  const FakeHidDevice seen = hid.device(0);
  ASSERT_EQ(seen.feature_requests.size(), 1u);
  EXPECT_EQ(seen.feature_requests[0].size(), 37u);  // the feature report's length
  EXPECT_EQ(seen.feature_requests[0][0], 2);
  EXPECT_EQ(state(0).packet_number, 0u);

  hid.push_report(0, ds4_report(0x18, 200));  // square, no direction
  hid.push_report(0, Bytes{0x05, 0x00});      // not an input report of the kind: not stored
  hid.push_report(0, ds4_report(0x28));       // cross
  pass();
  const XInputState s = state(0);
  EXPECT_EQ(s.packet_number, 2u);
  EXPECT_EQ(s.gamepad.buttons, kA);
  EXPECT_EQ(s.gamepad.ly, -128);
  state(1, kPadNotConnected);
  state(4, kPadNotConnected);
  EXPECT_EQ(library.family(0), 1);
  EXPECT_EQ(library.family(1), 0);
  EXPECT_TRUE(library.has_open_device("0003:054C:09CC.0001"));
  EXPECT_FALSE(library.has_open_device("0003:054C:09CC.0009"));
}

TEST_F(PadLibraryTest, SwitchDevicesGetTheirHandshake) {
  hid.add(device("/dev/hidraw4", "0003:057E:2009.0004", 0x057E, 0x2009, testing::switch_descriptor()));
  start();
  const FakeHidDevice seen = hid.device(0);
  ASSERT_EQ(seen.writes.size(), 3u);
  Bytes first(64, 0), second(64, 0), mode(64, 0);
  first[0] = second[0] = 0x80;
  first[1] = 0x02;
  second[1] = 0x04;
  const kelprun::u8 subcommand[] = {0x01, 0x00, 0x00, 0x01, 0x40, 0x40,
                                    0x00, 0x01, 0x40, 0x40, 0x03, 0x30};
  std::copy(std::begin(subcommand), std::end(subcommand), mode.begin());
  EXPECT_EQ(seen.writes[0], first);
  EXPECT_EQ(seen.writes[1], second);
  EXPECT_EQ(seen.writes[2], mode);
  EXPECT_TRUE(seen.feature_requests.empty());
  EXPECT_EQ(library.family(0), 2);
}

TEST_F(PadLibraryTest, AFailedReadDisconnectsZeroesAndRescans) {
  hid.add(ds4());
  start();
  hid.push_report(0, ds4_report(0x28));
  pass();
  ASSERT_EQ(state(0).gamepad.buttons, kA);
  lines.clear();

  hid.fail_next_read(0);
  pass();  // the failure closes it; the rescan it asks for opens it again
  EXPECT_EQ(lines,
            "[pad] DualShock 4 disconnected\n"
            "[pad] DualShock 4 (054C:09CC) connected\n");
  const XInputState after = state(0);
  EXPECT_EQ(after.gamepad, XInputGamepad{});
  EXPECT_EQ(after.packet_number, 2u);  // one report and the disconnect
  EXPECT_EQ(hid.device(0).opens, 2);

  lines.clear();
  hid.remove(0);
  pass();
  EXPECT_EQ(lines, "[pad] DualShock 4 disconnected\n");
  state(0, kPadNotConnected);
  EXPECT_FALSE(library.has_open_device("0003:054C:09CC.0001"));
}

TEST_F(PadLibraryTest, AGenericPadTakesASlotOnItsFirstPress) {
  hid.add(generic_pad());
  start();
  EXPECT_EQ(lines, "[pad] HID gamepad (2DC8:3106) connected\n");
  state(0, kPadNotConnected);
  hid.push_report(0, generic_report(0x00));
  pass();
  state(0, kPadNotConnected);  // stored, but not armed
  hid.push_report(0, generic_report(0x02));  // button 2: A
  pass();  // armed: the rescan follows at once
  const XInputState s = state(0);
  EXPECT_EQ(s.gamepad.buttons, kA);
  EXPECT_EQ(s.packet_number, 2u);
  EXPECT_EQ(s.gamepad.lx, 128);  // the unnumbered report was read after an id byte of 0
  EXPECT_EQ(library.family(0), 0);
}

TEST_F(PadLibraryTest, RefusedDevicesAreRememberedByPathAndHidDevice) {
  hid.add(device("/dev/hidraw5", "0003:1111:2222.0005", 0x1111, 0x2222, {}, 6));  // a keyboard
  FakeHidDevice no_input = ds4("/dev/hidraw6", "0003:054C:09CC.0006");
  no_input.descriptor = {0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0xC0};
  hid.add(no_input);
  FakeHidDevice failing = ds4("/dev/hidraw7", "0003:054C:09CC.0007");
  failing.open_fails = true;
  hid.add(failing);
  start();
  EXPECT_EQ(lines, "");
  EXPECT_EQ(library.ignored_count(), 2u);
  pass(true);
  EXPECT_EQ(library.ignored_count(), 2u);
  EXPECT_EQ(hid.device(1).opens, 1);  // not examined again
  EXPECT_EQ(hid.device(2).opens, 2);  // a failed open is tried again

  // The node number comes back for another HID device: that one is examined.
  hid.remove(0);
  hid.add(ds4("/dev/hidraw5", "0003:054C:09CC.0008"));
  pass(true);
  EXPECT_EQ(lines, "[pad] DualShock 4 (054C:09CC) connected\n");
  EXPECT_EQ(state(0).packet_number, 0u);
}

TEST_F(PadLibraryTest, EightDevicesAtMostAndThe257thRefusalIsNotRemembered) {
  for (int i = 0; i < 260; ++i) {
    const std::string path = "/dev/kbd" + std::to_string(i);
    hid.add(device(path.c_str(), path.c_str(), 1, 1, {}, 6));
  }
  for (int i = 0; i < 9; ++i) {
    const std::string path = "/dev/hidraw" + std::to_string(10 + i);
    hid.add(ds4(path.c_str(), path.c_str()));
  }
  start();
  EXPECT_EQ(library.ignored_count(), kMaxIgnoredPads);
  EXPECT_EQ(hid.device(260 + 8).opens, 0);  // all eight records taken
  for (kelprun::u32 n = 0; n < 4; ++n) EXPECT_EQ(state(n).packet_number, 0u);
}

TEST_F(PadLibraryTest, XInputPadsKeepTheirIndicesAndAreAskedThemselves) {
  xinput.connect(0, {kB, 0, 0, 1, 2, 3, 4});
  hid.add(ds4());
  start();
  const XInputState s = state(0);
  EXPECT_EQ(s.gamepad.buttons, kB);
  EXPECT_EQ(xinput.calls, 1);
  EXPECT_EQ(state(1).packet_number, 0u);  // the HID pad
  xinput.connect(1);
  pass(true);
  state(2);  // moved out of slot 1
  state(3, kPadNotConnected);
  state(1);
  EXPECT_EQ(xinput.calls, 2);
}

TEST_F(PadLibraryTest, JoyConPairIsOnePadAndALoneOneIsSideways) {
  hid.add(joycon(true, "/dev/hidraw20", "0003:057E:2006.0020"));
  start();
  hid.push_report(0, switch_full(0, 0x01, 0x28));  // left, minus, SL
  pass();
  EXPECT_EQ(state(0).gamepad.buttons, kA | kStart | kLB);  // held sideways

  hid.add(joycon(false, "/dev/hidraw21", "0003:057E:2007.0021"));
  pass(true);
  hid.push_report(1, switch_full(0x14, 0x02, 0));  // B, plus, SR
  pass();
  const XInputState pair = state(0);
  EXPECT_EQ(pair.gamepad.buttons, kLeft | kBack | kA | kStart);
  EXPECT_EQ(pair.packet_number, 2u);
  state(1, kPadNotConnected);
}

TEST_F(PadLibraryTest, EnvironmentTurnsTheLibraryOff) {
  hid.add(ds4());
  xinput.connect(2, {kY});
  start({std::string("0"), std::nullopt});
  EXPECT_FALSE(library.running());
  EXPECT_EQ(hid.device(0).opens, 0);
  EXPECT_EQ(state(2).gamepad.buttons, kY);
  state(4, kPadNotConnected);
  EXPECT_EQ(xinput.calls, 2);  // every call went to XInput

  start({std::string("1"), std::string("")});
  EXPECT_TRUE(library.running());
  library.stop();
  EXPECT_FALSE(library.running());

  lines.clear();
  start({std::nullopt, std::string("05ac:1,x")});
  EXPECT_FALSE(library.running());
  EXPECT_EQ(lines, "[pad] started under Steam Input: it presents the controllers\n");
}

template <typename Condition>
bool eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(PadReaderThread, StoresReportsWhileCallersReadAndStops) {
  testing::FakeHidBackend hid;
  hid.add(ds4());
  hid.add(generic_pad());
  PadLibrary library(PadBackends{&hid, nullptr, {}});
  ::testing::internal::CaptureStdout();
  library.start({}, true);
  for (int i = 0; i < 200; ++i) hid.push_report(i % 2, i % 2 ? generic_report(0x01) : ds4_report(0x28));
  XInputState s;
  EXPECT_TRUE(eventually([&] {
    return library.get_state(0, s) == kPadSuccess && s.packet_number == 100 &&
           library.get_state(1, s) == kPadSuccess && s.packet_number == 100;
  }));
  library.stop();
  ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(library.running());
  EXPECT_EQ(library.get_state(0, s), kPadNotConnected);
}

TEST(PadReaderThread, AnIdleReaderStopsAtOnce) {
  PadLibrary library(PadBackends{});
  library.start({}, true);
  const auto before = std::chrono::steady_clock::now();
  library.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

}  // namespace
}  // namespace talvok
