#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brain/ai_brain.h"
#include "kelprun/types.h"
#include "talvok/gpu/frame_capture_state.h"

namespace kelprun {
class GuestMemory;
class Runtime;
}  // namespace kelprun

namespace talvok {

// A recording read from the ghost folder.
struct LoadedGhost {
  std::string name;  // the file name without its extension
  kelprun::i32 rate = 30;
  float start_distance = 0;
  std::vector<kelprun::u32> words;
};

// Per side (0 the player side, slots 0 and 2; 1 the CPU side, slots 1 and 3).
struct MatchStats {
  std::array<kelprun::u64, 2> damage_taken{};
  std::array<kelprun::u64, 2> guarding_frames{};
  std::array<kelprun::u64, 2> last_tag_frame{};
  std::array<kelprun::u32, 2> tag_fighter{};  // awaiting its switch; 0 none
  std::array<kelprun::u64, 2> tag_presses{};
  std::array<kelprun::u64, 2> switches_seen{};
};

// The smart AI's one state of the process.
struct SmartAiState {
  bool configured = false;
  kelprun::Runtime* runtime = nullptr;
  std::filesystem::path base_folder;
  kelprun::i32 tier = 0;
  kelprun::i32 forced_tier = -1;
  bool ghost_sparring = false;
  kelprun::i32 dummy_mode = 0;
  kelprun::i32 given_level = -1;
  kelprun::i32 given_tier = -1;
  std::vector<AiBrain> brains;
  std::vector<LoadedGhost> ghosts;
  bool ghosts_loaded = false;
  bool recording = false;
  kelprun::u32 recorded_fighter = 0;
  float recording_start_distance = 0;
  std::vector<kelprun::u32> recorded_words;
  kelprun::i32 recording_rate = 30;
  std::string ghost_status;
  bool trace = false;
  OpenFile ai_log;
  kelprun::u64 level_calls = 0;
  kelprun::u64 ghost_rec_start_frame = 0, ghost_rec_end_frame = 0;
  bool battle_on = false;
  std::array<kelprun::u32, 4> last_damage{};
  std::array<kelprun::u32, 4> last_fighter{};
  MatchStats match;
  std::array<kelprun::u32, 4> traced_fighter{};  // the object each slot's trace line last named
};

SmartAiState& smart_ai_state();

// The tick scale: 2 in the 60 Hz mode, else 1.
kelprun::i32 ai_tick_scale();

// The tier whose name the start-up line and the statistics show: the forced one, else the setting.
kelprun::i32 shown_tier(const SmartAiState& s);

// The game's mode word reads `mode`.
bool game_mode_word_is(const kelprun::GuestMemory& memory, kelprun::u32 mode);

// The tier that drives a CPU fighter now; below 1 the game's own AI.
kelprun::i32 tier_in_use(const SmartAiState& s, const kelprun::GuestMemory& memory);

}  // namespace talvok
