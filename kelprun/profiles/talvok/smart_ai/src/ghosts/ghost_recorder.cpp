/*
 * Records one fighter's raw buttons tick by tick and saves them as a ghost file. Starting clears
 * the old words, and the first tick fixes the fighter and the start distance. The recording ends
 * at its length limit, at the battle's end or at a set frame, and each of these goes through
 * save_ghost.
 */
#include <cstdio>
#include <ctime>
#include <system_error>

#include "brain/smart_ai_state.h"
#include "ghosts/ghost_codec.h"
#include "ghosts/ghost_files.h"
#include "ghosts/ghost_player.h"
#include "kelprun/atomic_file.h"
#include "kelprun/guest_memory.h"
#include "routes/fighter_fields.h"
#include "routes/opponents.h"

namespace talvok {

using kelprun::u32;

namespace {

constexpr std::size_t kFewestGhostWords = 15;

std::string ghost_stamp() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "ghost-%Y%m%d-%H%M%S", &local);
  return stamp;
}

}  // namespace

void start_ghost_recording(SmartAiState& s) {
  s.recording = true;
  s.recorded_fighter = 0;
  s.recorded_words.clear();
  s.recording_rate = 30 * ai_tick_scale();
  s.ghost_status = "recording a ghost";
  std::printf("[smart-ai] recording a ghost of player 1\n");
}

void record_ghost_tick(SmartAiState& s, const kelprun::GuestMemory& memory, u32 slot, u32 fighter) {
  // No words yet marks the first tick, so this runs once per recording.
  if (s.recorded_words.empty()) {
    s.recorded_fighter = fighter;
    if (const u32 opponent = nearest_opponent(memory, slot, fighter)) {
      s.recording_start_distance = fighter_distance(memory, fighter, opponent);
    }
  }
  // Ticks of another fighter add nothing, so the words stay one fighter's input.
  if (fighter != s.recorded_fighter) return;
  s.recorded_words.push_back(fighter_word(memory, fighter, fighter_field::kRawButtons));
  // 600 words at rate 30 and 1200 at 60, the most decode_ghost accepts.
  if (s.recorded_words.size() >= static_cast<std::size_t>(s.recording_rate) * 600 / 30) save_ghost(s);
}

void save_ghost(SmartAiState& s) {
  // Cleared before the length test, so a recording that is too short ends as well.
  s.recording = false;
  if (s.recorded_words.size() < kFewestGhostWords) {
    s.ghost_status = "ghost too short: not kept";
    std::printf("[smart-ai] %s\n", s.ghost_status.c_str());
    return;
  }
  const std::filesystem::path folder = s.base_folder / "ghosts";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path path = free_ghost_path(folder, ghost_stamp());
  // Written beside the final name and renamed, so a failed write leaves no partial ghost.
  const bool written = kelprun::write_file_atomically(
      path, encode_ghost(s.recording_rate, s.recording_start_distance, s.recorded_words));
  s.ghost_status = written
                       ? "ghost " + path.stem().string() + " (" + std::to_string(s.recorded_words.size()) + " ticks)"
                       : "ghost NOT written";
  std::printf("[smart-ai] %s -> %s\n", s.ghost_status.c_str(), path.string().c_str());
  // Makes the next play_ghost read the folder again and find the new file.
  s.ghosts_loaded = false;
}

void ghost_frame_step(SmartAiState& s, const kelprun::GuestMemory& memory, kelprun::u64 frame) {
  // A non-zero fighter means a tick was recorded; without this test a recording started before the
  // battle would end while slot 0 is still empty.
  if (s.recording && s.recorded_fighter != 0 && ai_slot_table_readable(memory) && !ai_slot_in_use(memory, 0)) {
    save_ghost(s);
  }
  // An end frame of 0 turns the timed recording off.
  if (s.ghost_rec_end_frame == 0) return;
  if (frame == s.ghost_rec_start_frame && !s.recording) start_ghost_recording(s);
  if (frame == s.ghost_rec_end_frame && s.recording) save_ghost(s);
}

}  // namespace talvok
