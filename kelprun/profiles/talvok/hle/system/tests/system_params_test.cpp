/*
 * Checks the calls that tell the game about its language, button, nickname, MAC, wireless switch
 * and PSID. Values are set through sceImpose or directly in the shared SystemState, then read back
 * from guest memory. The tests also fix how bad input is treated: an unknown id gives an error
 * code, a bad destination stops the run, and sceImpose skips a bad address.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "system_fixture.h"
#include "talvok/system/system_state.h"

namespace talvok::test {
namespace {

constexpr const char* kUtility = "sceUtility";
constexpr u32 kGetParamInt = 0xA5DA2406;
constexpr const char* kImpose = "sceImpose";
constexpr u32 kGetLanguage = 0x24FD7BCF, kSetLanguage = 0x36AA6E91;
constexpr u32 kOut = 0x08900000;

class SystemParamsTest : public SystemTest {
 protected:
  // The answer and the printed line of one system-parameter read into kOut.
  std::string read_param(u32 id, u32 destination = kOut) {
    // Filled in before each read, so a call that writes nothing can be told from one that writes
    // 0.
    rt.memory.store32(kOut, 0xDEADBEEF);
    // The handler prints to stdout, so the capture must surround the call.
    testing::internal::CaptureStdout();
    call(kUtility, kGetParamInt, {id, destination});
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(SystemParamsTest, KnownIdsGiveTheirValues) {
  call(kImpose, kSetLanguage, {1, 0xFFFFFFFF});  // taken as given, no check
  struct Case {
    u32 id, value;
  } cases[] = {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 540}, {7, 0}, {8, 1}, {9, 0xFFFFFFFF}, {10, 0}};
  for (const Case& c : cases) {
    const std::string line = read_param(c.id);
    EXPECT_EQ(v0(), 0u) << c.id;
    EXPECT_EQ(rt.memory.load32(kOut), c.value) << c.id;
    EXPECT_EQ(line, "[utility] system param int " + std::to_string(c.id) + " -> " +
                        std::to_string(c.value) + "\n");
  }
  EXPECT_EQ(system_state().system_param_reads, 9u);
}

TEST_F(SystemParamsTest, UnknownIdsAreRefusedWithALine) {
  // The ids just outside 2 to 10, plus one with the top bit set: ids are compared as unsigned, so
  // it counts as too large.
  const u32 ids[] = {0, 1, 11, 0x80000006};
  for (const u32 id : ids) {
    const std::string line = read_param(id, 0);  // refused before the destination is looked at
    EXPECT_EQ(v0(), 0x80110103u) << id;
    EXPECT_EQ(line, "[utility] system param int " + std::to_string(id) + " is not a known id\n");
    EXPECT_EQ(rt.memory.load32(kOut), 0xDEADBEEFu);
  }
  EXPECT_FALSE(rt.stopped());
  EXPECT_EQ(system_state().system_param_reads, 0u);
}

TEST_F(SystemParamsTest, DestinationOutsideGuestMemoryStopsTheRun) {
  const u32 end = 0x08000000 + rt.memory.ram_size();
  // From end - 3 only three bytes are left, one short of the word to be written.
  const u32 destinations[] = {0, end - 3, 0x0A000000};
  for (const u32 destination : destinations) {
    // Clears the stop of the previous pass, so each address has to stop the run by itself.
    rt.clear_stop();
    const std::string line = read_param(6, destination);
    EXPECT_TRUE(rt.stopped());
    char expected[96];
    std::snprintf(expected, sizeof expected,
                  "sceUtilityGetSystemParamInt destination 0x%08X is outside guest memory",
                  destination);
    EXPECT_EQ(rt.error_text(), expected);
    // The call gives up before its print, so a refused destination leaves no line and no count.
    EXPECT_EQ(line, "");
  }
  EXPECT_EQ(system_state().system_param_reads, 0u);
}

TEST_F(SystemParamsTest, ImposeReadsSkipInvalidAddresses) {
  call(kImpose, kSetLanguage, {7, 1});
  EXPECT_EQ(v0(), 0u);
  struct Case {
    u32 language_at, button_at;
    // The two outputs are judged separately: in the second row the language is skipped and the
    // button still written.
    bool language_written, button_written;
  } cases[] = {{kOut, kOut + 4, true, true},
               {0, kOut + 4, false, true},
               {kOut + 1, 0x0A000000, true, false},  // unaligned is fine
               {0xFFFFFFFE, 0, false, false}};
  for (const Case& c : cases) {
    rt.memory.zero(kOut, 16);
    rt.context.v0() = 0xFFFFFFFF;
    call(kImpose, kGetLanguage, {c.language_at, c.button_at});
    EXPECT_EQ(v0(), 0u);
    if (c.language_written) {
      EXPECT_EQ(rt.memory.load32(c.language_at), 7u);
    }
    if (c.button_written) {
      EXPECT_EQ(rt.memory.load32(c.button_at), 1u);
    }
    // The values 7 and 1 each have one nonzero byte, so the count of nonzero bytes in the cleared
    // area equals the number of words written. A stray write would raise it.
    const u32 written = (c.language_written ? 1u : 0u) + (c.button_written ? 1u : 0u);
    u32 nonzero = 0;
    for (u32 at = kOut; at < kOut + 16; ++at) nonzero += rt.memory.load8(at) != 0 ? 1 : 0;
    EXPECT_EQ(nonzero, written) << c.language_at;
  }
  EXPECT_FALSE(rt.stopped());
}

TEST_F(SystemParamsTest, WirelessSwitchIsOnOnlyForAStation) {
  for (const bool on : {false, true}) {
    // Sets the field directly, so the test needs no ad hoc connection.
    system_state().wlan_on = on;
    rt.context.v0() = 0xFFFFFFFF;
    call("sceWlanDrv", 0xD7763699);
    EXPECT_EQ(v0(), on ? 1u : 0u);
  }
  EXPECT_EQ(system_state().wlan_switch_reads, 2u);
}

// The console's MAC and nickname follow its station; station 0's with the air off.
TEST_F(SystemParamsTest, StationNamesTheConsole) {
  struct Case {
    kelprun::u8 station;
    const char* nickname;
  } cases[] = {{0, "Player 1"}, {15, "Player 16"}};
  for (const Case& c : cases) {
    system_state().station = c.station;
    // The fill makes stray writes visible: the seventh byte, just past the MAC, must still be
    // 0xEE.
    for (u32 at = kOut; at < kOut + 16; ++at) rt.memory.store8(at, 0xEE);
    call("sceWlanDrv", 0x0C622081, {kOut});
    EXPECT_EQ(v0(), 0u);
    // The last byte is the station plus one: 1 for station 0 and 16 for station 15, the same
    // number as in the nickname.
    const kelprun::u8 mac[] = {2, 0, 0, 0, 0, static_cast<kelprun::u8>(c.station + 1), 0xEE};
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(rt.memory.load8(kOut + i), mac[i]) << i;
    call(kUtility, 0x34B78343, {1, kOut, 128});
    EXPECT_EQ(v0(), 0u);
    std::string text;
    for (u32 at = kOut; rt.memory.load8(at) != 0; ++at) text += static_cast<char>(rt.memory.load8(at));
    EXPECT_EQ(text, c.nickname);
  }
  // Four bytes hold "Pla" and the terminator.
  call(kUtility, 0x34B78343, {1, kOut, 4});
  EXPECT_EQ(rt.memory.load8(kOut + 2), 'a');
  EXPECT_EQ(rt.memory.load8(kOut + 3), 0) << "cut to the buffer, terminated";
  testing::internal::CaptureStdout();
  call(kUtility, 0x34B78343, {2, kOut, 128});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(v0(), 0x80110103u);
  // Comes last, because the bad address stops the run.
  call("sceWlanDrv", 0x0C622081, {0});
  EXPECT_TRUE(rt.stopped());
}

// The OpenPSID follows the station (SHA-256 over the label and the MAC, worked out apart from
// the host), is written whole and nothing past it; a bad address stops the run.
TEST_F(SystemParamsTest, OpenPsidFollowsTheStation) {
  struct Case {
    kelprun::u8 station;
    const char* hex;
  } cases[] = {{0, "e2dcd1edfa72580db2f6672ca90391b7"}, {3, "80bd28930e199b174ef3d7026eaad905"}};
  for (const Case& c : cases) {
    system_state().station = c.station;
    // Fills 17 bytes, one more than the id takes, so that a write past its end is seen.
    for (u32 at = kOut; at < kOut + 17; ++at) rt.memory.store8(at, 0xEE);
    testing::internal::CaptureStdout();
    call("sceOpenPSID", 0xC69BEBCE, {kOut});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the id is never printed";
    EXPECT_EQ(v0(), 0u);
    std::string hex;
    for (u32 i = 0; i < 16; ++i) {
      // Two hex digits and the terminator.
      char byte[3];
      std::snprintf(byte, sizeof byte, "%02x", rt.memory.load8(kOut + i));
      hex += byte;
    }
    EXPECT_EQ(hex, c.hex);
    EXPECT_EQ(rt.memory.load8(kOut + 16), 0xEE);
  }
  // Address 0 must be refused by the range check before any byte is written.
  call("sceOpenPSID", 0xC69BEBCE, {0});
  EXPECT_TRUE(rt.stopped());
}

}  // namespace
}  // namespace talvok::test
