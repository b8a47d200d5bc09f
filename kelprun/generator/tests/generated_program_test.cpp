// Guest programs recompiled by the generator must leave the same result buffer as the same
// program run under qemu-mipsel, with every chain setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "compute_generated.h"
#include "control_flow_generated.h"
#include "control_flow_hooked_generated.h"
#include "instructions_generated.h"
#include "untranslated_generated.h"
#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "support/guest_program_run.h"

namespace kelprun {
namespace {

constexpr u32 kResultBytes = 4096 * 4;
constexpr const char* kHostModule = "GeneratorTestHost";

struct GuestProgram {
  const char* name;
  const char* psp_elf;
  const char* linux_elf;
  void (*register_code)(Runtime&);
  u32 result_address;
  const char* expected_digest;
};

void PrintTo(const GuestProgram& program, std::ostream* out) { *out << program.name; }

const GuestProgram kPrograms[] = {
    {"control_flow", CONTROL_FLOW_PSP_ELF, CONTROL_FLOW_LINUX_ELF,
     generated_control_flow::register_generated_code, generated_control_flow::symbols::sym_result,
     generated_control_flow::kExpectedDigest},
    {"instructions", INSTRUCTIONS_PSP_ELF, INSTRUCTIONS_LINUX_ELF,
     generated_instructions::register_generated_code, generated_instructions::symbols::sym_result,
     generated_instructions::kExpectedDigest},
    {"compute", COMPUTE_PSP_ELF, COMPUTE_LINUX_ELF, generated_compute::register_generated_code,
     generated_compute::symbols::sym_result, generated_compute::kExpectedDigest},
};

std::vector<u8> reference_result(const GuestProgram& program) {
  std::vector<u8> bytes = test_support::qemu_output(QEMU_MIPSEL, program.linux_elf);
  EXPECT_EQ(bytes.size(), kResultBytes) << "output of " << program.linux_elf;
  return bytes;
}

struct GuestRun {
  std::vector<u8> result;
  std::string stop_reason;
  std::vector<u32> sum6_arguments;
};

GuestRun run_recompiled(const GuestProgram& program) {
  GuestRun run;
  const test_support::RecompiledRun recompiled = test_support::run_recompiled(
      {program.psp_elf, program.register_code, program.result_address, kResultBytes},
      [&run](Runtime& runtime) {
        register_hle(runtime, kHostModule, 1, [](Runtime& r, AllegrexContext& c) {
          r.record_error("guest exit " + std::to_string(c.a0()));
        });
        register_hle(runtime, kHostModule, 2, [&run](Runtime&, AllegrexContext& c) {
          // EABI: arguments five and six arrive in t0 and t1.
          for (u32 i = 0; i < 6; ++i) run.sum6_arguments.push_back(c.arg(i));
          c.v0() = c.arg(0) + 2 * c.arg(1) + 3 * c.arg(2) + 4 * c.arg(3) + 5 * c.arg(4) +
                   6 * c.arg(5);
        });
      },
      1000000);
  run.result = recompiled.result;
  run.stop_reason = recompiled.stop_reason;
  return run;
}

class GeneratedProgramTest : public ::testing::TestWithParam<GuestProgram> {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    reset_dispatch_state();
    unsetenv("KELPRUN_CHAIN_DEPTH");
    unsetenv("KELPRUN_NO_CHAIN");
  }
};

TEST_P(GeneratedProgramTest, MatchesTheReferenceWithEveryChainSetting) {
  const GuestProgram& program = GetParam();
  const std::vector<u8> reference = reference_result(program);
  struct Setting {
    const char* variable;
    const char* value;
  };
  for (const Setting s : {Setting{nullptr, nullptr}, Setting{"KELPRUN_CHAIN_DEPTH", "1"},
                          Setting{"KELPRUN_NO_CHAIN", "1"}}) {
    SCOPED_TRACE(s.variable ? s.variable : "default chain depth");
    clear();
    if (s.variable != nullptr) setenv(s.variable, s.value, 1);
    const GuestRun run = run_recompiled(program);
    EXPECT_EQ(run.stop_reason, "guest exit 0");
    EXPECT_TRUE(run.result == reference) << test_support::first_word_difference(run.result, reference);
  }
}

TEST_P(GeneratedProgramTest, ExpectedDigestIsTheExecutables) {
  EXPECT_EQ(GetParam().expected_digest, file_sha256(GetParam().psp_elf));
}

// fib(18) alone enters fib thousands of times, even with one of its two recursive calls
// turned into a loop by the compiler.
constexpr u64 kFewestFibEntries = 4181;

TEST(GeneratedProgram, DispatchedEntriesAlwaysGoThroughTheDispatcher) {
  struct Case {
    const char* what;
    GuestProgram program;
    bool hooked;
  };
  GuestProgram hooked = kPrograms[0];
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
    fib_address = 0;
    for (const ElfSymbol& symbol : read_elf_symbols(read_psp_executable(c.program.psp_elf))) {
      if (symbol.name == "fib") fib_address = symbol.value;
    }
    ASSERT_NE(fib_address, 0u);
    set_before_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32) {
      if (pc == fib_address) ++dispatched;
    });
    set_probe_hook([](Runtime&, AllegrexContext&, u32 pc) {
      if (pc == fib_address) ++probed;
    });
    const GuestRun run = run_recompiled(c.program);
    EXPECT_EQ(run.stop_reason, "guest exit 0");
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
  const GuestProgram program{"untranslated", UNTRANSLATED_PSP_ELF, UNTRANSLATED_LINUX_ELF,
                             generated_untranslated::register_generated_code,
                             generated_untranslated::symbols::sym_result,
                             generated_untranslated::kExpectedDigest};
  const GuestRun run = run_recompiled(program);
  EXPECT_EQ(run.stop_reason, "Unsupported Allegrex instruction 0x0007000D at " +
                                 format_hex32(generated_untranslated::symbols::sym_untranslated_site) +
                                 ": special? not lowered yet");
  EXPECT_EQ(run.result[0], 1u);
}

INSTANTIATE_TEST_SUITE_P(Programs, GeneratedProgramTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedProgram, ImportArgumentsFiveAndSixArriveInT0AndT1) {
  reset_dispatch_state();
  const GuestRun run = run_recompiled(kPrograms[0]);
  // test_sum6(3, 9, 2, 7, 5, 6): the values of runtime_values[0..5].
  EXPECT_EQ(run.sum6_arguments, (std::vector<u32>{3, 9, 2, 7, 5, 6}));
}

}  // namespace
}  // namespace kelprun
