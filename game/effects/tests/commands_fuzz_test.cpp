// The effect-command fuzz run over fixed inputs, as the fuzzer asks of each: programs the
// bytes choose and programs written for the run's edges end cleanly (every effect pool full
// again, no guest stop but the game's own, no frame without end), and the run's
// checks see what they look for.
#include <gtest/gtest.h>

#include <vector>

#include "commands_fuzz_run.h"

namespace {

using effect_commands_fuzz::assembled_input;
using effect_commands_fuzz::CommandsFuzz;
using effect_commands_fuzz::Outcome;

CommandsFuzz& fuzz() {
  static CommandsFuzz f;
  return f;
}

std::string explained(const Outcome& out) {
  return "returned " + std::to_string(out.returned) + ", game stop " + std::to_string(out.game_stopped) +
         ", frame without end " + std::to_string(out.frame_without_end) + ", findings " +
         std::to_string(out.findings) + ": " + fuzz().stop_text() + "\n" + fuzz().printed();
}

TEST(EffectCommandsFuzzRun, PseudoRandomProgramsEndCleanly) {
  const std::uint32_t alive_before = fuzz().frames_alive();
  std::uint32_t seed = 77, game_stops = 0, effect_stops = 0;
  for (std::uint32_t run = 0; run < 150; ++run) {
    std::vector<std::uint8_t> bytes(24 + 8 * run);
    for (std::uint8_t& b : bytes) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<std::uint8_t>(seed >> 16);
    }
    const Outcome out = fuzz().run(effect_commands_fuzz::fuzz_input(bytes));
    const effect_commands_fuzz::Sources programs = effect_commands_fuzz::program_sources(bytes);
    EXPECT_FALSE(out.finding()) << "run " << run << ": " << explained(out) << "\nsequence:\n"
                                << programs.sequence << "effect:\n" << programs.effect;
    game_stops += out.game_stopped ? 1 : 0;
    effect_stops += fuzz().printed().find("effect script opcode") != std::string::npos ? 1 : 0;
  }
  // The runs kept their effect instance running for frames, the game stopped some itself and
  // some effect programs stopped on a malformed instruction, so the checks held over programs
  // that ran and that stopped.
  EXPECT_GT(fuzz().frames_alive() - alive_before, 300u);
  EXPECT_GT(game_stops, 5u);
  EXPECT_GT(effect_stops, 0u);
}

TEST(EffectCommandsFuzzRun, TheRunsEdgesAreToldApart) {
  struct Case {
    const char* name;
    const char* sequence;
    const char* effect;
    bool game_stopped, frame_without_end, finding;
  };
  const std::vector<Case> cases = {
      {"a ring and an emitter on a fighter's node from both machines, killed at the end",
       "effect_ring r3, r5, 0x2000\neffect_emitter_at_fighter_node r3, 3, 0, 1, 0, 0, 0, -1\n",
       "effect_ring r4, r6, 0x2000\neffect_emitter_at_fighter_node r4, 3, 1, 1, 0, 0, 0, -1\n", false, false, false},
      {"a name past 63 characters stops the sequence script: its own stop",
       "eft_resset_find r2, r3, \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\"\n",
       "", true, false, false},
      {"a loop of commands that never yields is a frame without end", "",
       "top: effect_slot_in_use #3\njmp top\n", false, true, true},
  };
  for (const Case& c : cases) {
    const Outcome out = fuzz().run(assembled_input(c.sequence, c.effect));
    EXPECT_EQ(out.game_stopped, c.game_stopped) << c.name << ": " << explained(out);
    EXPECT_EQ(out.frame_without_end, c.frame_without_end) << c.name << ": " << explained(out);
    EXPECT_EQ(out.finding(), c.finding) << c.name << ": " << explained(out);
  }
}

}  // namespace
