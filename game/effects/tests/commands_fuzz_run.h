// The effect-command fuzz run from the host: input bytes become, instruction by instruction in
// turn, a sequence program of the effect groups (85, 86, 90) and an effect program of opcode 90
// and the shot and battle opcodes 21 and 22, their operands the fixture's registers (null, two fighters, a model, a matrix, a vector, a
// slot number, 1), the result registers or small immediates; the guest runs both for 30 frames
// (guest/commands_fuzz.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_guest.h"
#include "game_effect_commands_fuzz_program.h"

namespace effect_commands_fuzz {

// The two programs' words: the sequence program with its header, the effect program bare.
struct FuzzInput {
  std::vector<std::uint32_t> sequence;
  std::vector<std::uint32_t> effect;
};

// The assembler texts the bytes choose: the sequence program's, then the effect program's.
struct Sources {
  std::string sequence;
  std::string effect;
};
Sources program_sources(std::span<const std::uint8_t> bytes);
FuzzInput fuzz_input(std::span<const std::uint8_t> bytes);
// The instruction lines of each program assembled with its forms (a header, yields and the
// end added as for fuzzed inputs: none, none, the last line's end).
FuzzInput assembled_input(const std::string& sequence_lines, const std::string& effect_lines);

// How one run ended.
struct Outcome {
  bool returned = false;  // the guest's call came back
  // The game stopped itself with a message: a malformed instruction of the sequence script, a
  // task list or effect listener that does not exist (its own stops), or a broken heap.
  bool game_stopped = false;
  bool heap_broken = false;
  bool frame_without_end = false;  // an effect program ran out of its instruction budget
  std::uint32_t findings = 0;      // the guest's own (0: every pool full again)
  // A finding: a guest stop that is not one of the game's own, a broken heap, a frame without
  // end, a pool not full.
  bool finding() const {
    return (!returned && (!game_stopped || heap_broken)) || frame_without_end || findings != 0;
  }
};

class CommandsFuzz : public effect_test::FuzzGuest {
 public:
  // The program loaded and set up; throws when it fails.
  CommandsFuzz();
  // One input from the set-up's state; the game's printed lines are the last run's.
  Outcome run(const FuzzInput& input);
  // Why the guest stopped, when a run did not return.
  std::string stop_text() { return guest_.runtime().error_text() + guest_.fault(); }
};

}  // namespace effect_commands_fuzz
