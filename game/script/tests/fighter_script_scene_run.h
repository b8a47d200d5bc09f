// The booted two-fighter scene with fighter 0's package script of a test
// (guest/fighter_script_scene_program.cpp): the words a test watches, logged each frame after
// the scripts' step and after the battle frame, and the RAM's hash at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fighter_script_scene {

// A watched word: its base (fighter 0 or 1, or the battle state) and byte offset.
enum class Base : uint32_t { kFighter0 = 0, kFighter1 = 1, kBattle = 2 };
struct Watched {
  Base base;
  uint32_t offset;
};

enum Phase { kAfterScripts = 0, kAfterBattleFrame = 1 };

struct ScriptRun {
  std::string stop_reason;  // the runtime's error text, or the guest error that ended the run
  std::vector<uint32_t> result;                         // started, fighter 0, fighter 1, frames (then zeros)
  std::vector<std::vector<std::vector<uint32_t>>> log;  // [frame][phase][watched word]
  std::string ram_sha256;
};

// Runs `frames` frames (at most 32) of the scene with fighter 0's script assembled from
// `script` (fighter 1 holds), watching at most 48 words.
ScriptRun run_scene(const char* script, const std::vector<Watched>& watch, uint32_t frames);

}  // namespace fighter_script_scene
