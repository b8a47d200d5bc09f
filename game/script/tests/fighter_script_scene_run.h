// The booted two-fighter scene with fighter 0's package script of a test
// (guest/fighter_script_scene_program.cpp): the words a test watches, logged each frame after
// the scripts' step and after the battle's step, and the RAM's hash at the end.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "talvok/disc_writer/fpk_writer.h"

namespace fighter_script_scene {

// A watched word: its base (fighter 0 or 1, the battle state, or guest address 0) and byte
// offset, read there or through it: at `through` bytes into what that word points at, the
// marker kNullPointer when it is null.
enum class Base : uint32_t { kFighter0 = 0, kFighter1 = 1, kBattle = 2, kAddress = 3 };
constexpr uint32_t kDirect = 0xFFFFFFFFu, kNullPointer = 0x4E554C4Cu;
struct Watched {
  Base base;
  uint32_t offset;
  uint32_t through = kDirect;
};

// A logged word's float.
inline float as_float(uint32_t w) { return std::bit_cast<float>(w); }

// The battle's step after the scripts: the harness's battle frame, the battle's passes, or
// only their commits (the script runs the passes itself).
enum class BattleStep : uint32_t { kBattleFrame = 0, kBattlePasses = 1, kCommitsOnly = 2 };

enum Phase { kAfterScripts = 0, kAfterBattleFrame = 1 };

// The words the scripts of a frame put in its display list, how many of them draw (primitives
// and calls) and the first of those.
struct Drawn {
  uint32_t words, draws, first;
};

struct ScriptRun {
  std::string stop_reason;  // the runtime's error text, or the guest error that ended the run
  std::vector<uint32_t> result;                         // started, fighter 0, fighter 1, frames (then zeros)
  std::vector<std::vector<std::vector<uint32_t>>> log;  // [frame][phase][watched word]
  std::vector<Drawn> drawn;                             // [frame]: what the scripts drew
  std::string ram_sha256;
};

// Runs `frames` frames (at most 32) of the scene with fighter 0's script assembled from
// `script` (fighter 1 holds), watching at most 48 words; the disc's common pack holds the
// extra members too, each in place of the member of its name (the fighters' models "first.gmo"
// and "second.gmo").
ScriptRun run_scene(const char* script, const std::vector<Watched>& watch, uint32_t frames,
                    BattleStep step = BattleStep::kBattleFrame,
                    const std::vector<talvok::disc_writer::FpkMember>& extra_members = {});

// The character's package folder on the disc ("chr/<code>"), the guest address of the
// image's texture pack slots, of its system work block and of its game state record.
std::string package_folder(int character);
uint32_t texture_packs_address();
uint32_t sys_work_address();
uint32_t game_state_address();

}  // namespace fighter_script_scene
