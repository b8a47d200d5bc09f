// The game never imports what the host does not serve: every import stub of the built
// executable has a host handler once the kernel has booted and the services are installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "talvok/settings/settings_state.h"
#include "talvok/host/talvok_native.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kLoadBase = 0x08804000;

TEST(EbootImports, EveryImportHasAHostHandler) {
  kelprun::reset_dispatch_state();
  setenv("TALVOK_CLOCK_BASE", "1262304000", 1);
  kelprun::Runtime runtime(0x2000000);
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(TALVOK_EBOOT_PATH);
  kelprun::load_psp_segments(executable, runtime.memory, kLoadBase);
  const kelprun::ModuleInfo info = kelprun::find_module_info(executable, runtime.memory, kLoadBase);
  ASSERT_TRUE(info.found);
  boot_kernel(runtime, kelprun::checked_psp_image_end(executable, kLoadBase), info.gp,
              executable.entry_address(kLoadBase), "disc0:/PSP_GAME/SYSDIR/EBOOT.BIN");
  SettingsState settings;
  install_guest_services(runtime, settings, {});

  const auto stubs = kelprun::read_import_stubs(runtime.memory, info);
  ASSERT_FALSE(stubs.empty());
  for (const kelprun::ImportStub& stub : stubs) {
    EXPECT_NE(runtime.hle_table.find(stub.module, stub.nid), nullptr)
        << stub.module << "::" << kelprun::format_hex32(stub.nid) << " has no host handler";
  }
  unsetenv("TALVOK_CLOCK_BASE");
  reset_kernel();
  kelprun::reset_dispatch_state();
}

}  // namespace
}  // namespace talvok
