// Every guest test program, recompiled and run on the runtime, leaves the result buffer that
// its Linux build leaves under qemu-mipsel, with every chain setting.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/sha256.h"
#include "recompiled_programs.h"
#include "support/guest_call.h"
#include "support/guest_program_run.h"
#include "support/scoped_environment.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using test_support::GuestTestProgram;

// Guest programs run here in three ways. The parameterized tests take each program's reference
// result from qemu and compare it with the recompiled run under every chain setting, after this
// function has turned the table entry into the form the runner takes. A separate test records the
// arguments that reach an import. The last group calls single library functions through GuestCall
// and makes them leave guest memory, once per memory layout. Chain settings are process-wide, so
// tests clear them before running code.
test_support::RecompiledProgram recompiled(const GuestTestProgram& program) {
  return {program.psp_elf, program.register_code, program.result_address, GUEST_RESULT_BYTES};
}

// Clearing on both sides keeps a setting from leaking in from the shell or out to a later test,
// even when an assertion ends the test early.
class RecompiledGuestTest : public ::testing::TestWithParam<GuestTestProgram> {
 protected:
  void SetUp() override { test_support::clear_chain_settings(); }
  void TearDown() override { test_support::clear_chain_settings(); }
};

TEST_P(RecompiledGuestTest, MatchesQemuWithEveryChainSetting) {
  const GuestTestProgram& program = GetParam();
  const std::vector<u8> reference = test_support::qemu_output(QEMU_MIPSEL, program.linux_elf);
  // Checked first, so that an emulator run with short or missing output fails here and not as a
  // result mismatch.
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(GUEST_RESULT_BYTES));
  for (const test_support::ChainSettingRun& r : test_support::run_with_every_chain_setting(
           recompiled(program),
           [](kelprun::Runtime& runtime) { test_support::install_test_imports(runtime); })) {
    SCOPED_TRACE(r.setting);
    EXPECT_EQ(r.run.stop_reason, test_support::kThreadReturned);
    // A plain equality inside EXPECT_TRUE keeps a failure short: it reports the first differing
    // word and not two whole buffers.
    EXPECT_TRUE(r.run.result == reference)
        << test_support::first_word_difference(r.run.result, reference);
  }
}

TEST_P(RecompiledGuestTest, ExpectedDigestIsTheExecutables) {
  EXPECT_EQ(GetParam().expected_digest, kelprun::file_sha256(GetParam().psp_elf));
}

// The program names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Programs, RecompiledGuestTest, ::testing::ValuesIn(kRecompiledPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecompiledGuest, ImportArgumentsFiveToEightArriveInT0ToT3) {
  // Found by name, so the test does not depend on the program's place in the table.
  const GuestTestProgram* program = nullptr;
  for (const GuestTestProgram& p : kRecompiledPrograms) {
    if (std::string_view(p.name) == "guest_import_call") program = &p;
  }
  ASSERT_NE(program, nullptr);
  test_support::clear_chain_settings();
  // The import handler appends to this vector through a pointer, so it has to outlive the run.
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

// Recompiled library code reaching outside guest memory: a load (strlen of an address below
// RAM), a store (memset across the end of RAM) and a jump (a return to an address outside).
// Guest memory's reserved layout faults and its checked layout throws from its accessors;
// both stop the run with the same report, and the next call runs.
struct FaultStop {
  // Stays empty when the run loop returns without throwing.
  std::string thrown;
  std::string error_text;
  bool next_call_runs;
};

// The arguments go into consecutive registers from a0, and ra chooses where the function returns
// to, which is how the jump case leaves guest memory.
FaultStop fault_stop(u32 function, std::initializer_list<u32> args, u32 ra, bool checked) {
  test_support::ScopedEnvironment environment;
  // Set before GuestCall is built, because the layout is already fixed once its runtime exists;
  // the check on guest_base below confirms which one it got.
  environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
  test_support::clear_chain_settings();
  // The symbols used below belong to this entry. The calling test asserts its name first, so a
  // reordered table fails there.
  const GuestTestProgram& program = kRecompiledPrograms[4];
  GuestCall guest({program.psp_elf, program.register_code, program.result_address, GUEST_RESULT_BYTES});
  kelprun::Runtime& runtime = guest.runtime();
  EXPECT_EQ(runtime.memory.guest_base() != nullptr, !checked && kelprun::GuestMemory::reserved_layout_built());
  kelprun::AllegrexContext& ctx = runtime.context;
  int reg = kelprun::AllegrexContext::kA0;
  for (const u32 arg : args) ctx.gpr(reg++) = arg;
  ctx.sp() = GuestCall::kStackTop;
  ctx.ra() = ra;
  FaultStop stop;
  try {
    kelprun::run_loop(runtime, function, 100000);
  } catch (const kelprun::Error& error) {
    stop.thrown = error.what();
  }
  stop.error_text = runtime.error_text();
  const u8 text[] = {'a', 'b', 'c', 0};
  u32 length = 0;
  // The same runtime is used again after the stop: strlen of "abc" must both complete and give 3.
  stop.next_call_runs = guest.call(recompiled_guest_sdk_library::symbols::sym_strlen, {guest.put(0, text)}, length) &&
                        length == 3;
  return stop;
}

TEST(RecompiledGuest, AccessesOutsideGuestMemoryStopAlikeInBothLayouts) {
  ASSERT_EQ(std::string_view(kRecompiledPrograms[4].name), "guest_sdk_library");
  namespace symbols = recompiled_guest_sdk_library::symbols;
  struct Case {
    const char* what;
    u32 function;
    std::initializer_list<u32> args;
    u32 ra;
    const char* thrown_head;
    const char* error_text;
  };
  // The store starts six bytes below the end of RAM: 0x09FFFFFA + 6 = 0x0A000000 is the first
  // address outside, and that is the one reported. The jump case reads a valid string and fails
  // only on return; it throws nothing and reports through error_text.
  const Case cases[] = {
      {"load", symbols::sym_strlen, {0x00010000}, test_support::kThreadReturnAddress,
       "Guest memory access outside PSP RAM/EDRAM at 0x00010000 while executing ", ""},
      {"store", symbols::sym_memset, {0x09FFFFFA, 0x5A, 16}, test_support::kThreadReturnAddress,
       "Guest memory access outside PSP RAM/EDRAM at 0x0A000000 while executing ", ""},
      {"jump", symbols::sym_strlen, {GuestCall::kInput}, 0x00010000, "",
       "No recompiled function registered at 0x00010000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FaultStop reserved = fault_stop(c.function, c.args, c.ra, false);
    const FaultStop checked = fault_stop(c.function, c.args, c.ra, true);
    // rfind with position 0 is a prefix test. The text after "while executing " is not spelled out
    // here, but the next line requires it to be equal in both layouts.
    EXPECT_EQ(reserved.thrown.rfind(c.thrown_head, 0), 0u) << reserved.thrown;
    EXPECT_EQ(reserved.thrown, checked.thrown);
    EXPECT_EQ(reserved.error_text, c.error_text);
    EXPECT_EQ(checked.error_text, c.error_text);
    EXPECT_TRUE(reserved.next_call_runs);
    EXPECT_TRUE(checked.next_call_runs);
  }
}

}  // namespace
