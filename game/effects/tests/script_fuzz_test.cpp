// The effect-script fuzz run over fixed inputs, as the fuzzer asks of each: programs the bytes
// choose and programs written for the run's edges end cleanly, with every script pool full, the
// animator pool whole and the heap as it was.
#include <gtest/gtest.h>

#include <vector>

#include "script_fuzz_run.h"

namespace {

using effect_fuzz::assembled_input;
using effect_fuzz::FuzzInput;
using effect_fuzz::ScriptFuzz;

ScriptFuzz& fuzz() {
  static ScriptFuzz f;
  return f;
}

void expect_clean(const FuzzInput& input, const std::string& what) {
  std::uint32_t findings = 0xFFFFFFFFu;
  ASSERT_TRUE(fuzz().run(input, findings)) << what << ": the guest stopped: " << fuzz().stop_text() << "\n" << fuzz().printed();
  EXPECT_EQ(findings, 0u) << what;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EffectScriptFuzzRun, PseudoRandomProgramsEndCleanly) {
  const std::uint32_t alive_before = fuzz().frames_alive();
  const std::size_t faults_before = count_of(fuzz().printed(), "effect script opcode");
  std::uint32_t seed = 76;
  for (std::uint32_t run = 0; run < 150; ++run) {
    std::vector<std::uint8_t> bytes(16 + 6 * run);
    for (std::uint8_t& b : bytes) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<std::uint8_t>(seed >> 16);
    }
    expect_clean(effect_fuzz::fuzz_input(bytes), "run " + std::to_string(run));
  }
  // The runs kept instances alive for frames and some stopped on a program fault, so the
  // checks held over programs that ran and programs that were stopped.
  EXPECT_GT(fuzz().frames_alive() - alive_before, 300u);
  EXPECT_GT(count_of(fuzz().printed(), "effect script opcode") - faults_before, 10u);
}

TEST(EffectScriptFuzzRun, TheRunsEdgesEndCleanly) {
  struct Case {
    const char* name;
    const char* text;
    std::uint32_t shape;
    std::vector<std::int8_t> signals;
    std::uint32_t alive;  // frames the instance lives
  };
  const std::vector<Case> cases = {
      {"a loop that never yields stops at the instruction cap", "top: jmp top\n", 0, {}, 1},
      {"an empty repeat body 2^30 times stops at the instruction cap", "repeat #0x40000000, #0, 0\nend\n", 0, {}, 1},
      {"an instance that outlasts the kill-all ends with the stop", "flags #2, #0\nloop: wait1\njmp loop\n", 0, {},
       60},
      {"animators on two reserved sub-models, three threads", "loop: anim_node_goal #100, #-1, 0, 0x200, 0x3f800000, 0, 0\n"
       "wait1\njmp loop\n", 2 | 2 << 2, {}, 60},
      {"a curve of exponent 1e9 on node 0",
       "anim_curve_vector #2, #0, v0, v1, #0x4e6e6b28, 0, 0x200\nloop: wait1\njmp loop\n", 0, {}, 60},
      {"a signal program that ends the instance at the fifth frame",
       "listen 3, got\nloop: wait1\njmp loop\ngot: end\n", 0, {0, 0, 0, 0, 3}, 5},
  };
  const std::size_t capped_before = count_of(fuzz().printed(), "instruction budget");
  for (const Case& c : cases) {
    const std::uint32_t before = fuzz().frames_alive();
    expect_clean(assembled_input(c.text, c.shape, c.signals), c.name);
    EXPECT_EQ(fuzz().frames_alive() - before, c.alive) << c.name;
  }
  EXPECT_EQ(count_of(fuzz().printed(), "instruction budget") - capped_before, 2u);
}

}  // namespace
