// The generated code of the game module was made from the built game/EBOOT.BIN.
#include <gtest/gtest.h>

#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "talvok_generated.h"

namespace {

// Ties the generated code to the executable it is tested with, first by file digest, then by
// loading the segments and checking that the entry point and import stubs are registered.
TEST(RecompiledEboot, ExpectedDigestIsTheBuiltExecutables) {
  EXPECT_EQ(talvok_generated::kExpectedDigest, kelprun::file_sha256(EBOOT_PATH));
}

// The load address 0x08804000 must be the same in all three calls, or the entry and stub lookups
// would miss the loaded code.
TEST(RecompiledEboot, RegistersItsUnitsAndImportStubs) {
  kelprun::reset_dispatch_state();
  kelprun::Runtime runtime(0x2000000);
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(EBOOT_PATH);
  kelprun::load_psp_segments(executable, runtime.memory, 0x08804000);
  talvok_generated::register_generated_code(runtime);
  EXPECT_NE(runtime.lookup_function(executable.entry_address(0x08804000)), nullptr);
  const kelprun::ModuleInfo info = kelprun::find_module_info(executable, runtime.memory, 0x08804000);
  const auto stubs = kelprun::read_import_stubs(runtime.memory, info);
  ASSERT_EQ(stubs.size(), talvok_generated::kImportStubCount);
  for (const kelprun::ImportStub& stub : stubs) {
    // Asserted, since the next line dereferences the name.
    ASSERT_NE(runtime.function_name(stub.address), nullptr);
    // The expected name is the module, "::", then the formatted nid.
    EXPECT_EQ(*runtime.function_name(stub.address), kelprun::format_hex32(stub.nid).insert(0, stub.module + "::"));
  }
}

}  // namespace
