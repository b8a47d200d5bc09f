// The effect-script fuzz run from the host: input bytes become a program assembled from the
// effect forms (operands that name cells, labels at instruction starts), the instance's shape
// and a signal schedule; the guest runs it on a writer-made model (guest/script_fuzz.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_guest.h"
#include "game_effect_script_fuzz_program.h"

namespace effect_fuzz {

// What one input asks for: the program's words, the instance's shape word and one signal code
// a frame (0: none).
struct FuzzInput {
  std::vector<std::uint32_t> words;
  std::uint32_t shape = 0;
  std::vector<std::int8_t> signals;
};

// The assembler text the bytes choose (labels L0.. at every instruction).
std::string program_text(std::span<const std::uint8_t> bytes);
FuzzInput fuzz_input(std::span<const std::uint8_t> bytes);
// An effect program's text assembled with the effect forms, run with this shape and signals.
FuzzInput assembled_input(const std::string& text, std::uint32_t shape, std::vector<std::int8_t> signals);

class ScriptFuzz : public effect_test::FuzzGuest {
 public:
  // The program loaded and set up with the model and its sub-models; throws when it fails.
  // With `keep_lines`, the game's printed lines are kept (a fuzzer's would grow without end).
  explicit ScriptFuzz(bool keep_lines = true);
  // One input from the set-up's state: the guest's findings (0: clean); false when the guest
  // stopped (an access outside memory, the dispatch cap, a failed heap check).
  bool run(const FuzzInput& input, std::uint32_t& findings);
};

}  // namespace effect_fuzz
