#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "kelprun/runtime.h"
#include "support/ge_list_builder.h"
#include "talvok/gpu/ge.h"

namespace talvok::test {

inline constexpr u32 kListArea = 0x08100000;

// A fresh GE queue, GPU record, kernel and snapshot slots around every test; lists are
// written with GeListBuilder and handed to the handlers as the game would.
class GeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void call(u32 nid, std::initializer_list<u32> args = {});
  u32 v0() const { return rt.context.gpr(kelprun::AllegrexContext::kV0); }
  // sceGeListEnQueue; returns v0.
  u32 enqueue(u32 list, u32 stall = 0, u32 slot = 0xFFFFFFFF);
  u32 set_callback(u32 signal, u32 signal_arg, u32 finish, u32 finish_arg);
  u32 list_sync(u32 id, u32 mode);
  u32 draw_sync(u32 mode);
  u32 update_stall(u32 id, u32 stall);
  test_support::GeListBuilder builder(u32 start = kListArea) { return {rt, start}; }

  kelprun::Runtime rt{0x2000000};
};

namespace nid {
inline constexpr u32 kEdramGetAddr = 0xE47E40E4;
inline constexpr u32 kSetCallback = 0xA4FC06A4;
inline constexpr u32 kListEnQueue = 0xAB49E76A;
inline constexpr u32 kListUpdateStallAddr = 0xE0D68148;
inline constexpr u32 kListSync = 0x03444EB4;
inline constexpr u32 kDrawSync = 0xB287BD61;
inline constexpr u32 kUnsetCallback = 0x05DB22CE;
}  // namespace nid

}  // namespace talvok::test
