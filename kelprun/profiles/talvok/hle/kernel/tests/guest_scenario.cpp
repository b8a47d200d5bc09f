/*
 * Joins the kernel fixture to the script interpreter, so that a test can boot, spawn scripted
 * threads and run them to the end.
 */
#include "guest_scenario.h"

#include "kelprun/dispatch.h"
#include "talvok/kernel/threads.h"

namespace talvok::test {

void GuestScenarioTest::SetUp() {
  KernelTest::SetUp();
  register_guest_code(rt);
}

void GuestScenarioTest::boot_scenario() { boot(kMainEntry); }

void GuestScenarioTest::reboot() {
  reset_kernel();
  rt.clear_stop();
  // Zeroing the count is enough to empty the log, since read_log reads no entry beyond it.
  rt.memory.store32(kLogAddress, 0);
  boot_scenario();
}

i32 GuestScenarioTest::spawn(const std::string& name, i32 priority, u32 script) {
  const u32 uid = create_thread(rt, name, kInterpreter, priority, 0x1000, 0);
  EXPECT_EQ(uid & 0x80000000u, 0u) << name;
  // This writes a word at the cursor, so the thread's script must be complete by now.
  const u32 argument = w.argument_for(script);
  EXPECT_EQ(start_thread(rt, thread(static_cast<i32>(uid)), 4, argument), 0u) << name;
  return static_cast<i32>(uid);
}

u32 GuestScenarioTest::main_script() {
  const u32 script = w.begin();
  w.set_main_script(script);
  return script;
}

std::string GuestScenarioTest::run() {
  kelprun::run_loop(rt, rt.context.pc(), 200000);
  return rt.error_text();
}

}  // namespace talvok::test
