// The effect objects' fuzz run from the host: the program set up once over a fresh heap, task
// ring and effect system (guest/objects_calls.cpp), and every input's bytes run from a copy of
// that state (guest/objects_fuzz.cpp). Starting the effect system again for every input, which
// clears its particle and emitter pools byte by byte, took most of the fuzzer's time.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

#include "fuzz_guest.h"
#include "game_effect_objects_calls_program.h"
#include "objects_guest.h"

namespace effect_test {

class ObjectsFuzz : public FuzzGuest {
 public:
  // The program loaded and set up; throws when the set-up stops. With `keep_lines`, the game's
  // printed lines are kept (a fuzzer's would grow without end).
  explicit ObjectsFuzz(bool keep_lines = true) : FuzzGuest(game_effect_objects_calls_program()) {
    install_objects_calls(guest_, keep_lines ? &printed_ : nullptr);
    std::uint32_t ignored = 0;
    if (!guest_.call(recompiled_game_effect_objects_calls::symbols::sym_eft_objects_setup, {}, ignored)) {
      throw std::runtime_error("the effect objects' fuzz set-up failed");
    }
    keep_start();
  }
  // One input from the set-up's state: the guest's findings (0: clean); false when the guest
  // stopped (an access outside memory, the dispatch cap, a failed heap check).
  bool run(std::span<const std::uint8_t> bytes, std::uint32_t& findings) {
    restart();
    const std::uint32_t at = guest_.put(0, bytes);
    return guest_.call(recompiled_game_effect_objects_calls::symbols::sym_eft_objects_fuzz,
                       {at, static_cast<std::uint32_t>(bytes.size())}, findings);
  }
};

}  // namespace effect_test
