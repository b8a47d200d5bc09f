/*
 * Boots a test kernel, installs the system calls on it for each test, and ends it afterwards.
 */
#include "system_fixture.h"

#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/system/system.h"

namespace talvok::test {

void SystemTest::SetUp() {
  test_support::boot_test_kernel(rt);
  install_system(rt);
}

void SystemTest::TearDown() { test_support::end_test_kernel(); }

void SystemTest::call(const char* module, u32 nid, std::initializer_list<u32> args) {
  // A failed ASSERT_TRUE leaves only this helper; the test body carries on.
  ASSERT_TRUE(test_support::call_handler(rt, module, nid, args)) << module << " " << std::hex << nid;
}

}  // namespace talvok::test
