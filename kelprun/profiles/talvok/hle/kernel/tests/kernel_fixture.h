#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "kelprun/runtime.h"
#include "talvok/kernel/error_codes.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok::test {

inline constexpr u32 kImageEnd = 0x08A3F123;
inline constexpr u32 kGp = 0x08A38000;
inline constexpr u64 kClockBaseSeconds = 1700000000;
inline constexpr const char* kBootArgument = "disc0:/PSP_GAME/SYSDIR/EBOOT.BIN";
// Where the tests' code starts and their guest scratch memory lies.
inline constexpr u32 kEntry = 0x08804000;
inline constexpr u32 kWork = 0x08A20000;
// The user partition's free memory behind the test image, and the part taken from its top
// (user_main's stack, then the interrupt stack to the top).
inline constexpr u32 kLow = 0x08A3F200;
inline constexpr u32 kTaken = 0x09FBC000;
// The library of the thread calls and the wait results the objects' tests meet.
inline constexpr const char* kThreadMan = "ThreadManForUser";
inline constexpr u32 kTimeout = kErrorWaitTimeout;
inline constexpr u32 kDeleted = 0x800201B5;

// Every kernel test starts from an empty kernel, fresh dispatch state and a fixed
// clock base, so that no test depends on the host's wall clock.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // boot_kernel with the test image, the fixed argument and `entry`.
  void boot(u32 entry);
  // Calls the handler registered for (module, nid) with a0, a1, ... on the live context.
  void call(const char* module, u32 nid, std::initializer_list<u32> args = {});
  u32 v0() const { return rt.context.gpr(kelprun::AllegrexContext::kV0); }
  GuestThread& thread(i32 uid) { return kernel().threads.at(uid); }

  kelprun::Runtime rt{0x2000000};
};

}  // namespace talvok::test
