#pragma once
#include <string>
#include <vector>

#include "guest_script.h"
#include "kernel_fixture.h"

namespace talvok::test {

// Kernel objects exercised by guest threads: boot first, make objects by host calls on
// user_main, then give each thread its script; run() lets them go until all have ended.
class GuestScenarioTest : public KernelTest {
 protected:
  void SetUp() override;

  // Boots with user_main (uid 257) running the script that main_script() will begin.
  void boot_scenario();
  // A fresh kernel and run state for the next case of a table.
  void reboot();
  // A thread created and started now, ready to run `script`; its uid.
  i32 spawn(const std::string& name, i32 priority, u32 script);
  // Starts user_main's script (call before writing its ops).
  u32 main_script();
  // Runs until the run stops; its message.
  std::string run();
  // A guest u32 variable holding `value`.
  u32 variable(u32 value) { return w.word(value); }
  u32 load(u32 address) const { return rt.memory.load32(address); }

  ScriptWriter w{rt};
};

}  // namespace talvok::test
