// Every guest test program, recompiled and run on the runtime, leaves the result buffer that
// its Linux build leaves under qemu-mipsel, with every chain setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/sha256.h"
#include "recompiled_programs.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

// The host side of tests/guest/test_imports.csv.
void install_test_imports(kelprun::Runtime& runtime) {
  kelprun::register_hle(runtime, "GuestTestHost", 0x00000001,
                        [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          u32 sum = 0;
                          for (u32 i = 0; i < 8; ++i) sum += (i + 1) * ctx.arg(i);
                          ctx.v0() = sum;
                        });
}

class RecompiledGuestTest : public ::testing::TestWithParam<RecompiledGuestProgram> {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    kelprun::reset_dispatch_state();
    unsetenv("KELPRUN_CHAIN_DEPTH");
    unsetenv("KELPRUN_NO_CHAIN");
  }
};

TEST_P(RecompiledGuestTest, MatchesQemuWithEveryChainSetting) {
  const RecompiledGuestProgram& program = GetParam();
  const std::vector<u8> reference = test_support::qemu_output(QEMU_MIPSEL, program.linux_elf);
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(GUEST_RESULT_BYTES));
  struct Setting {
    const char* variable;
    const char* value;
  };
  for (const Setting s : {Setting{nullptr, nullptr}, Setting{"KELPRUN_CHAIN_DEPTH", "1"},
                          Setting{"KELPRUN_NO_CHAIN", "1"}}) {
    SCOPED_TRACE(s.variable ? s.variable : "default chain depth");
    clear();
    if (s.variable != nullptr) setenv(s.variable, s.value, 1);
    const test_support::RecompiledRun run = test_support::run_recompiled(
        {program.psp_elf, program.register_code, program.result_address, GUEST_RESULT_BYTES},
        install_test_imports);
    EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
    EXPECT_TRUE(run.result == reference)
        << test_support::first_word_difference(run.result, reference);
  }
}

TEST_P(RecompiledGuestTest, ExpectedDigestIsTheExecutables) {
  EXPECT_EQ(GetParam().expected_digest, kelprun::file_sha256(GetParam().psp_elf));
}

INSTANTIATE_TEST_SUITE_P(Programs, RecompiledGuestTest, ::testing::ValuesIn(kRecompiledPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
