#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kelprun/runtime.h"

namespace talvok::test {

using kelprun::u32;
using kelprun::u64;

inline constexpr const char* kDisplay = "sceDisplay";
// The guest's wait loop: its entry, where it goes on after the wait, and the wait's stub.
inline constexpr u32 kLoop = 0x08804000, kAfterWait = 0x08804010, kWaitStub = 0x089F7D34;
inline constexpr u32 kSetMode = 0x0E20F177, kSetFrameBuf = 0x289D82FE, kGetFrameBuf = 0xEEDA2E54,
                     kWaitVblank = 0x36CDFADE, kWaitVblankStart = 0x46F186C3,
                     kVblankCount = 0x9C6EAAD7, kHcount = 0x773DD3A3, kFps = 0xDBA6C4C4;

// One call of a frame hook: which one, when, and what it was given.
struct HookCall {
  std::string hook;  // "netplay", "frame_end", "determinism"
  u64 time;
  u32 address, stride, format;
  bool operator==(const HookCall&) const = default;
};

// A booted kernel (its first thread makes every call) with the display calls installed
// and every frame hook recording into `hook_calls`.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Calls the handler registered for (sceDisplay, nid) with a0, a1, ... on the live context.
  void call(u32 nid, std::initializer_list<u32> args = {});
  u32 v0() const { return rt.context.gpr(kelprun::AllegrexContext::kV0); }
  void set_time(u64 microseconds);

  kelprun::Runtime rt{0x2000000};
  std::vector<HookCall> hook_calls;
};

}  // namespace talvok::test
