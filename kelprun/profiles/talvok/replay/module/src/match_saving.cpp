/*
 * Decides whether a replay can be played here, labels its sides and writes the last finished match
 * to disk. All of it works on the shared module state: a finished recording waits there as the
 * last match until a save is asked for. A save asked for while the decided match is still being
 * recorded is only noted as a request.
 */
#include <iostream>

#include "playback.h"
#include "replay_state.h"
#include "talvok/determinism/determinism.h"
#include "talvok/merge/merged_reads.h"
#include "talvok/replay/replay_links.h"
#include "talvok/replay_format/replay_file.h"
#include "talvok/reskin/reskin.h"

namespace talvok {

std::filesystem::path replay_folder() { return replay_state().replay_folder; }

bool check_replay_compatible(const ReplayData& data) {
  ReplayCompatibilityFacts facts;
  facts.sixty_hz_on = sixty_hz_active();
  // The facts hand over functions instead of lists, so the files are looked up only for the names
  // that the check asks about.
  facts.merge_files = [](const std::string& name) {
    std::vector<std::filesystem::path> files;
    for (const std::string& file : merge_files_for_character(name)) files.emplace_back(file);
    return files;
  };
  facts.alternate_art_pictures = [] { return static_cast<u32>(reskin_picture_count()); };
  const auto message = replay_incompatibility(data, facts);
  if (!message) return true;
  // The same text is shown to the player through the status, as its error. A compatible replay
  // leaves an earlier message in place.
  replay_state().player_message = *message;
  std::cout << "[replay] " << *message << "\n";
  return false;
}

std::vector<ReplayListEntry> scan_replay_folder() {
  return scan_replay_folder(replay_state().replay_folder, sixty_hz_active());
}

bool delete_replay_file(const std::filesystem::path& path) {
  return delete_replay_file(replay_state().replay_folder, path);
}

void set_replay_side_names(ReplayData& data) {
  const auto& links = replay_links();
  SideCard profile;
  const bool has_profile = links.profile_identity && links.profile_identity(profile);
  bool person_seen = false;
  for (std::size_t side = 0; side < 2; ++side) {
    // Each side owns two slots, its own number and that number plus 2. A side with no character in
    // either keeps the names it already has.
    const bool fighter = data.characters[side] != 0 || data.characters[side + 2] != 0;
    if (!fighter) continue;
    const bool person = (data.characters[side] != 0 && data.human[side]) ||
                        (data.characters[side + 2] != 0 && data.human[side + 2]);
    if (!person) {
      data.side_names[side] = "CPU";
    } else if (!person_seen) {
      // The local profile goes to the first side with a person, not always to side 0. With a CPU
      // on side 0 and a person on side 1, side 1 gets the profile name and "Player 2" is not used.
      person_seen = true;
      data.side_names[side] = has_profile ? profile.name : std::string();
      data.side_ranks[side] = has_profile ? profile.rank_title : std::string();
    } else {
      data.side_names[side] = "Player 2";
    }
  }
}

bool save_match_replay() {
  ReplayModuleState& s = replay_state();
  if (s.recording && s.decided && s.player_state == PlayerState::Idle) {
    // The match is decided but its recording is still running, so true here means the request was
    // taken, not that a file exists.
    s.save_requested = true;
    return true;
  }
  if (!s.last_match_held) return false;
  // Asking again after a successful save reports success without writing a second time. A failed
  // write leaves the flag clear, so the save can be tried again.
  if (s.last_match_saved) return true;
  const std::filesystem::path path = s.replay_folder / replay_file_name(s.last_match);
  const bool saved = save_replay_file(s.last_match, path);
  std::cout << "[replay] " << (saved ? "saved " : "NOT saved ") << path.string() << "\n";
  if (saved) {
    s.last_match_saved = true;
    s.last_saved_path = path;
  }
  return saved;
}

void replay_run_end() {
  ReplayModuleState& s = replay_state();
  // This does nothing unless a playback is still running, so a playback that already ended keeps
  // its state and prints no second summary.
  playback_report(PlayerState::Finished, "stopped when the run ended");
  s.input_trace.reset();
  s.script_trace.reset();
}

}  // namespace talvok
