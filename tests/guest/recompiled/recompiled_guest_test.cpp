// Every guest test program, recompiled and run on the runtime, leaves the result buffer that
// its Linux build leaves under qemu-mipsel, with every chain setting.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kelprun/sha256.h"
#include "recompiled_programs.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using test_support::GuestTestProgram;

test_support::RecompiledProgram recompiled(const GuestTestProgram& program) {
  return {program.psp_elf, program.register_code, program.result_address, GUEST_RESULT_BYTES};
}

class RecompiledGuestTest : public ::testing::TestWithParam<GuestTestProgram> {
 protected:
  void SetUp() override { test_support::clear_chain_settings(); }
  void TearDown() override { test_support::clear_chain_settings(); }
};

TEST_P(RecompiledGuestTest, MatchesQemuWithEveryChainSetting) {
  const GuestTestProgram& program = GetParam();
  const std::vector<u8> reference = test_support::qemu_output(QEMU_MIPSEL, program.linux_elf);
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(GUEST_RESULT_BYTES));
  for (const test_support::ChainSettingRun& r : test_support::run_with_every_chain_setting(
           recompiled(program),
           [](kelprun::Runtime& runtime) { test_support::install_test_imports(runtime); })) {
    SCOPED_TRACE(r.setting);
    EXPECT_EQ(r.run.stop_reason, test_support::kThreadReturned);
    EXPECT_TRUE(r.run.result == reference)
        << test_support::first_word_difference(r.run.result, reference);
  }
}

TEST_P(RecompiledGuestTest, ExpectedDigestIsTheExecutables) {
  EXPECT_EQ(GetParam().expected_digest, kelprun::file_sha256(GetParam().psp_elf));
}

INSTANTIATE_TEST_SUITE_P(Programs, RecompiledGuestTest, ::testing::ValuesIn(kRecompiledPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecompiledGuest, ImportArgumentsFiveToEightArriveInT0ToT3) {
  const GuestTestProgram* program = nullptr;
  for (const GuestTestProgram& p : kRecompiledPrograms) {
    if (std::string_view(p.name) == "guest_import_call") program = &p;
  }
  ASSERT_NE(program, nullptr);
  test_support::clear_chain_settings();
  std::vector<std::vector<u32>> calls;
  const test_support::RecompiledRun run = test_support::run_recompiled(
      recompiled(*program),
      [&calls](kelprun::Runtime& runtime) { test_support::install_test_imports(runtime, &calls); });
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  // import_call.c: its arguments in order, reversed, and each plus one.
  const std::vector<u32> forward{1, 0x10, 0x100, 0x1000, 0x10000, 0x100000, 0x1000000,
                                 0x10000000};
  std::vector<u32> reversed(forward.rbegin(), forward.rend());
  std::vector<u32> plus_one = forward;
  for (u32& value : plus_one) ++value;
  EXPECT_EQ(calls, (std::vector<std::vector<u32>>{forward, reversed, plus_one}));
}

}  // namespace
