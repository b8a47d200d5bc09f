// Guest programs recompiled by the generator must leave the same result buffer as the same
// program run under qemu-mipsel, with every chain setting; dispatched and probed functions,
// an instruction left untranslated and a result buffer overfilled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute_generated.h"
#include "compute_split_generated.h"
#include "control_flow_generated.h"
#include "control_flow_hooked_generated.h"
#include "control_flow_split_generated.h"
#include "result_overflow_generated.h"
#include "untranslated_generated.h"
#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "support/guest_program_run.h"

namespace kelprun {
namespace {

using test_support::GuestTestProgram;

const GuestTestProgram kPrograms[] = {
    {"control_flow", CONTROL_FLOW_PSP_ELF, CONTROL_FLOW_LINUX_ELF,
     generated_control_flow::register_generated_code,
     generated_control_flow::symbols::sym_guest_result, generated_control_flow::kExpectedDigest},
    {"compute", COMPUTE_PSP_ELF, COMPUTE_LINUX_ELF, generated_compute::register_generated_code,
     generated_compute::symbols::sym_guest_result, generated_compute::kExpectedDigest},
};

// The same programs with their bodies cut into parts of a few words, so that branches,
// calls, returns and fall-throughs cross from part to part (in kPrograms' order).
void (*const kSplitRegistrations[])(Runtime&) = {
    generated_control_flow_split::register_generated_code,
    generated_compute_split::register_generated_code,
};

std::vector<u8> reference_result(const GuestTestProgram& program) {
  std::vector<u8> bytes = test_support::qemu_output(QEMU_MIPSEL, program.linux_elf);
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(GUEST_RESULT_BYTES))
      << "output of " << program.linux_elf;
  return bytes;
}

test_support::RecompiledRun run_recompiled(const GuestTestProgram& program) {
  return test_support::run_recompiled(
      {program.psp_elf, program.register_code, program.result_address, GUEST_RESULT_BYTES},
      [](Runtime& runtime) { test_support::install_test_imports(runtime); });
}

u32 symbol_address(const char* elf, const std::string& name, u32* size = nullptr) {
  for (const ElfSymbol& symbol : read_elf_symbols(read_psp_executable(elf))) {
    if (symbol.name != name) continue;
    if (size != nullptr) *size = symbol.size;
    return symbol.value;
  }
  return 0;
}

class GeneratedProgramTest : public ::testing::TestWithParam<GuestTestProgram> {
 protected:
  void SetUp() override { test_support::clear_chain_settings(); }
  void TearDown() override { test_support::clear_chain_settings(); }
};

TEST_P(GeneratedProgramTest, MatchesTheReferenceWithEveryChainSetting) {
  const GuestTestProgram& program = GetParam();
  const std::vector<u8> reference = reference_result(program);
  std::size_t index = 0;
  while (kPrograms[index].register_code != program.register_code) ++index;
  for (const auto register_code : {program.register_code, kSplitRegistrations[index]}) {
    SCOPED_TRACE(register_code == program.register_code ? "whole parts" : "parts of 8 words");
    for (const test_support::ChainSettingRun& r : test_support::run_with_every_chain_setting(
             {program.psp_elf, register_code, program.result_address, GUEST_RESULT_BYTES},
             [](Runtime& runtime) { test_support::install_test_imports(runtime); })) {
      SCOPED_TRACE(r.setting);
      EXPECT_EQ(r.run.stop_reason, test_support::kThreadReturned);
      EXPECT_TRUE(r.run.result == reference)
          << test_support::first_word_difference(r.run.result, reference);
    }
  }
}

TEST_P(GeneratedProgramTest, ExpectedDigestIsTheExecutables) {
  EXPECT_EQ(GetParam().expected_digest, file_sha256(GetParam().psp_elf));
}

INSTANTIATE_TEST_SUITE_P(Programs, GeneratedProgramTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedProgram, Crc32RunsAcrossTheFirstUnitBoundary) {
  u32 size = 0;
  const u32 start = symbol_address(CONTROL_FLOW_PSP_ELF, "crc32", &size);
  ASSERT_NE(start, 0u);
  constexpr u32 kUnitBytes = 0x4000;
  EXPECT_LT(start / kUnitBytes, (start + size - 1) / kUnitBytes)
      << format_hex32(start) << " + " << size;
}

// fib(18) alone enters fib thousands of times, even with one of its two recursive calls
// turned into a loop by the compiler.
constexpr u64 kFewestFibEntries = 4181;

TEST(GeneratedProgram, DispatchedEntriesAlwaysGoThroughTheDispatcher) {
  struct Case {
    const char* what;
    GuestTestProgram program;
    bool hooked;
  };
  GuestTestProgram hooked = kPrograms[0];
  hooked.register_code = generated_control_flow_hooked::register_generated_code;
  const Case cases[] = {
      {"plain", kPrograms[0], false},
      {"fib dispatched and probed", hooked, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_dispatch_state();
    static u64 dispatched;
    static u64 probed;
    static u32 fib_address;
    dispatched = probed = 0;
    fib_address = symbol_address(c.program.psp_elf, "fib");
    ASSERT_NE(fib_address, 0u);
    set_before_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32) {
      if (pc == fib_address) ++dispatched;
    });
    set_probe_hook([](Runtime&, AllegrexContext&, u32 pc) {
      if (pc == fib_address) ++probed;
    });
    const test_support::RecompiledRun run = run_recompiled(c.program);
    EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
    EXPECT_TRUE(run.result == reference_result(c.program));
    if (!c.hooked) {
      // fib's only dispatch is its call from test_main in another unit; no probes.
      EXPECT_EQ(dispatched, 1u);
      EXPECT_EQ(probed, 0u);
      continue;
    }
    // The probe counts every entry of fib. Every call goes to the dispatcher; the few made
    // when the chain depth is used up are made from the run loop, where no hook runs.
    EXPECT_GE(probed, kFewestFibEntries);
    EXPECT_LE(dispatched, probed);
    EXPECT_GE(dispatched, probed * 9 / 10);
  }
}

TEST(GeneratedProgram, UntranslatedInstructionStopsTheRun) {
  reset_dispatch_state();
  const GuestTestProgram program{"untranslated", UNTRANSLATED_PSP_ELF, UNTRANSLATED_LINUX_ELF,
                                 generated_untranslated::register_generated_code,
                                 generated_untranslated::symbols::sym_guest_result,
                                 generated_untranslated::kExpectedDigest};
  const test_support::RecompiledRun run = run_recompiled(program);
  EXPECT_EQ(run.stop_reason, "Unsupported Allegrex instruction 0x0007000D at " +
                                 format_hex32(generated_untranslated::symbols::sym_untranslated_site) +
                                 ": special? not lowered yet");
  // The first result word is 1 and the second, written after the break, is still 0.
  EXPECT_EQ(run.result[0], 1u);
  EXPECT_EQ(run.result[4], 0u);
}

TEST(GeneratedProgram, AWordPastTheResultBufferStopsTheProgram) {
  reset_dispatch_state();
  const GuestTestProgram program{"result_overflow", RESULT_OVERFLOW_PSP_ELF, RESULT_OVERFLOW_LINUX_ELF,
                                 generated_result_overflow::register_generated_code,
                                 generated_result_overflow::symbols::sym_guest_result,
                                 generated_result_overflow::kExpectedDigest};
  // Recompiled, the store that stops it is a guest memory error at once, not a loop that
  // runs past every dispatch cap.
  try {
    run_recompiled(program);
    ADD_FAILURE() << "the overfilled program ran on";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("Guest memory access outside PSP RAM/EDRAM at " + format_hex32(4)),
              std::string::npos)
        << error.what();
  }
  // Under qemu-mipsel the program crashes before its result is written.
  EXPECT_TRUE(test_support::qemu_output(QEMU_MIPSEL, program.linux_elf).empty());
}

}  // namespace
}  // namespace kelprun
