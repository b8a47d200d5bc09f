#pragma once
// A run of the effect-script test program, recompiled, with the lines it printed, and its
// Linux build's report under qemu-mipsel.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game_effect_script_program_program.h"
#include "kelprun/hle.h"
#include "result_parts.h"
#include "support/guest_program_run.h"

namespace effect_test {

struct ScriptRun {
  test_support::RecompiledRun run;
  std::vector<std::string> lines;
  std::vector<kelprun::u32> qemu;
};

inline std::vector<kelprun::u8> bytes_of(const std::vector<kelprun::u32>& words) {
  std::vector<kelprun::u8> out;
  for (const kelprun::u32 w : words) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<kelprun::u8>(w >> (8 * i)));
  }
  return out;
}

inline ScriptRun run_script_program(const std::vector<kelprun::u8>& input) {
  constexpr kelprun::u32 kPrintf = 0x13A5ABEF;
  ScriptRun out;
  auto install = [&out](kelprun::Runtime& runtime) {
    test_support::install_game_program_services(runtime);
    kelprun::register_hle(runtime, "SysMemUserForUser", kPrintf,
                          [&out](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
                            out.lines.push_back(r.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                          });
  };
  out.run = test_support::run_recompiled(game_effect_script_program_program(), install, 50000000, input);
  out.qemu = test_support::result_words(
      test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_EFFECT_SCRIPT_PROGRAM_LINUX_ELF, input));
  return out;
}

// A suite over one run of the program in a mode (and the bytes `More` gives after it): its log
// cut at the marks, the lines it printed and its Linux build's log.
template <kelprun::u32 Mode, std::vector<kelprun::u8> (*More)() = nullptr>
class ProgramRun : public testing::Test {
 protected:
  using Words = std::vector<kelprun::u32>;
  static void SetUpTestSuite() {
    std::vector<kelprun::u8> input = bytes_of({Mode});
    if constexpr (More != nullptr) {
      const std::vector<kelprun::u8> more = More();
      input.insert(input.end(), more.begin(), more.end());
    }
    // A program that stopped (or faulted) fails every test of the suite (SetUp), not only the
    // suite's start, whose failure would leave its tests skipped.
    try {
      const auto run = run_script_program(input);
      stop_ = run.run.stop_reason;
      if (stop_ != test_support::kThreadReturned) return;
      log_ = test_support::result_words(run.run.result);
      qemu_ = run.qemu;
      lines_ = run.lines;
      got_ = parts(log_);
    } catch (const std::exception& e) {
      stop_ = e.what();
    }
  }
  void SetUp() override { ASSERT_EQ(stop_, test_support::kThreadReturned) << "the guest program stopped"; }
  static Words part(std::size_t i) { return i < got_.size() ? got_[i] : Words{}; }
  static inline std::string stop_;
  static inline Words log_, qemu_;
  static inline std::vector<std::string> lines_;
  static inline std::vector<Words> got_;
};

}  // namespace effect_test
