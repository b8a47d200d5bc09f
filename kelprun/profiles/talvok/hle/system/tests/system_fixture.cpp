#include "system_fixture.h"

#include <cstdlib>

#include "kelprun/dispatch.h"
#include "talvok/kernel/boot.h"
#include "talvok/system/system.h"
#include "support/hle_call.h"

namespace talvok::test {

void SystemTest::SetUp() {
  kelprun::reset_dispatch_state();
  reset_kernel();
  setenv("TALVOK_CLOCK_BASE", "1700000000", 1);
  boot_kernel(rt, 0x08A00000, 0x08A38000, 0x08804000, "disc0:/PSP_GAME/SYSDIR/EBOOT.BIN");
  install_system(rt);
}

void SystemTest::TearDown() {
  unsetenv("TALVOK_CLOCK_BASE");
  kelprun::reset_dispatch_state();
  reset_kernel();
}

void SystemTest::call(const char* module, u32 nid, std::initializer_list<u32> args) {
  ASSERT_TRUE(test_support::call_handler(rt, module, nid, args)) << module << " " << std::hex << nid;
}

}  // namespace talvok::test
