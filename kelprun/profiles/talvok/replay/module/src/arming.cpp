/*
 * Arms replays and live games for playback and takes the player back out of a battle, all through
 * the one record of replay_state(). Arming reads and checks a local ReplayData first and only then
 * sets `played` and the Armed state, which replay_battle_begins acts on when the next battle
 * starts. Leaving goes through leave_replay_battle, which stop_live_game and
 * apply_post_match_choice also call, and lobby_return_pending stays set until take_lobby_return
 * consumes it.
 */
#include <iostream>
#include <sstream>
#include <system_error>

#include "guest_words.h"
#include "kelprun/runtime.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/replay/replay_links.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
namespace w = replay_words;

// An absolute path, or one naming something that exists, stands; any other is taken in the
// replay folder. An error of the test other than "not there" is raised.
fs::path arming_path(const std::string& text) {
  const fs::path path(text);
  if (path.is_absolute() || path.has_root_name()) return path;
  std::error_code error;
  const bool exists = fs::exists(fs::status(path, error));
  if (exists) return path;
  // The status test can report a missing file as an error too, so the codes that only mean "no
  // such file" are let through to the folder lookup; a name too long to exist counts as one of
  // them.
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory &&
      error != std::errc::filename_too_long) {
    throw fs::filesystem_error("cannot test the replay path", path, error);
  }
  return replay_state().replay_folder / path;
}

}  // namespace

bool arm_replay(const std::string& text) {
  ReplayModuleState& s = replay_state();
  const fs::path path = arming_path(text);
  s.player_message.clear();
  ReplayData data;
  std::string error;
  if (!read_replay_path(path, data, error, false)) {
    std::cout << "[replay] " << path.string() << " " << error << "\n";
    // The reader's errors are sentence endings: "cannot be opened" becomes "This replay cannot be
    // read: it cannot be opened."
    s.player_message = "This replay cannot be read: it " + error + ".";
    return false;
  }
  if (!check_replay_compatible(data)) return false;
  s.played = std::move(data);
  s.played_path = path;
  s.player_state = PlayerState::Armed;
  s.returned_from_replay = false;
  s.live_game = false;
  std::cout << "[replay] " << file_name_of(path) << " waits for its battle\n";
  return true;
}

bool arm_live_game(const std::string& header, std::string& error) {
  ReplayModuleState& s = replay_state();
  s.player_message.clear();
  ReplayData data;
  std::istringstream in(header);
  std::string read_error;
  if (!read_replay_file(in, data, read_error, false)) {
    error = "its header " + read_error;
    return false;
  }
  if (!check_replay_compatible(data)) {
    error = s.player_message;
    return false;
  }
  s.played = std::move(data);
  // The text supplies only the header; the ticks come in later through the spectate links, so the
  // stream is emptied and the count starts at 0.
  s.played.inputs.clear();
  s.played.check_words.clear();
  s.played.ticks = 0;
  s.played_path = "live";
  s.player_state = PlayerState::Armed;
  s.returned_from_replay = false;
  s.live_game = true;
  s.live_end_frames = 0;
  s.spectate_tools_shown = false;
  const auto& links = replay_links();
  if (links.spectate_set_watching) links.spectate_set_watching(true);
  std::cout << "[replay] live game armed: " << s.played.fighter_names[0] << " vs " << s.played.fighter_names[1]
            << ", stage " << s.played.stage << ", " << s.played.rate << " Hz"
            << (s.played.start == 1 ? ", from the rematch's start" : "") << "\n";
  return true;
}

void launch_replay_from_main_menu() {
  ReplayModuleState& s = replay_state();
  if (s.runtime != nullptr) {
    s.runtime->memory.store32(w::kMarkerWord, w::kReplayMarker);
    s.runtime->memory.store32(w::kMenuWordCleared, 0);
  }
  s.clear_menu_word = true;
  s.set_menu_word = true;
  std::cout << "[replay] launched from the main menu (frame " << gpu_frame_number() << ")\n";
}

void start_live_game_launch() {
  ReplayModuleState& s = replay_state();
  s.live_launch_pending = true;
  s.back_out_frames = 0;
}

// live_game can stay true after the player is Idle again, as when leave_replay_battle drops an
// armed game, so the flag alone would not do.
bool live_game_active() { return replay_state().live_game && replay_state().player_state != PlayerState::Idle; }

// Gives the speed in tenths: 10 is normal, 15 is one and a half times, and 80 is eight times, used
// while the battle is still awaited or is being left.
int live_game_speed() {
  ReplayModuleState& s = replay_state();
  switch (s.player_state) {
    case PlayerState::Armed:
    case PlayerState::Leaving:
    case PlayerState::ArmedRematch:
      return 80;
    case PlayerState::Playing:
      break;
    default:
      return 10;
  }
  const auto& links = replay_links();
  const SpectateView view = links.spectate_status ? links.spectate_status() : SpectateView{};
  const i64 buffered = view.ticks_held - static_cast<i64>(s.tick);
  const bool before = s.live_catching_up;
  // Two limits keep the speed from flipping back and forth: 61 buffered ticks start the catching
  // up, 40 leave it on, 20 end it, and 40 on the way up again leave it off.
  if (buffered > 60) s.live_catching_up = true;
  if (buffered <= 20) s.live_catching_up = false;
  if (s.live_catching_up != before) {
    const auto& host = replay_host_calls();
    if (host.restart_pacing) host.restart_pacing();
    std::cout << "[replay] live game " << (s.live_catching_up ? "catching up (1.5x)" : "in step (1x)") << ": "
              << buffered << " ticks buffered at tick " << s.tick << "\n";
  }
  return s.live_catching_up ? 15 : 10;
}

void stop_live_game() {
  ReplayModuleState& s = replay_state();
  if (!s.live_game || s.player_state == PlayerState::Leaving) return;
  const auto& links = replay_links();
  if (links.spectate_leave) links.spectate_leave();
  if (links.lobby_return_to_live_list) links.lobby_return_to_live_list();
  s.menu_word_value = 5;
  s.set_menu_word = true;
  s.lobby_return_pending = true;
  leave_replay_battle();
}

void start_leave_sequence(ReplayModuleState& s) {
  s.player_state = PlayerState::Leaving;
  s.leave_screen_frames = {};
  s.press_frames = 0;
  s.wait_frames = 0;
  s.screen_presses = 0;
  s.current_screen = -1;
  s.leave_frames = 0;
  s.clear_menu_word = true;
}

// An armed replay has no battle yet and just goes back to Idle. ArmedRematch is turned into
// Playing first, since its battle is on and has to be left like any other. Idle and Leaving fall
// out at the state test, so a repeated call does not restart the sequence.
void leave_replay_battle() {
  ReplayModuleState& s = replay_state();
  if (s.player_state == PlayerState::Armed) {
    s.player_state = PlayerState::Idle;
    return;
  }
  if (s.player_state == PlayerState::ArmedRematch) s.player_state = PlayerState::Playing;
  if (s.player_state != PlayerState::Playing && s.player_state != PlayerState::Finished &&
      s.player_state != PlayerState::Stopped) {
    return;
  }
  playback_report(PlayerState::Finished, "left");
  start_leave_sequence(s);
  std::cout << "[replay] leaving the battle (frame " << gpu_frame_number() << ")\n";
}

bool leaving_online_match() {
  return replay_state().end_notice_pending && replay_state().player_state == PlayerState::Leaving;
}

bool online_post_match_showing() { return replay_state().post_match_open; }

void apply_post_match_choice(u32 choice) {
  ReplayModuleState& s = replay_state();
  if (!s.post_match_open) return;
  s.post_match_open = false;
  // replay_rematch_point looks for the value 1 here while the player is Leaving, and starts the
  // online rematch from it.
  s.post_match_choice = choice;
  if (choice == 1 || choice == 2) s.online = false;
  s.menu_word_value = 5;
  s.set_menu_word = choice == 0;
  leave_replay_battle();
  // This must follow leave_replay_battle, whose start_leave_sequence sets clear_menu_word to true:
  // for a rematch or character select it has to be false again.
  s.clear_menu_word = choice == 0;
  const char* words[] = {"to the main menu", "rematch", "character select"};
  std::cout << "[replay] post-match: " << (choice < 3 ? words[choice] : words[0]) << " (frame " << gpu_frame_number()
            << ")\n";
}

bool take_lobby_return() {
  ReplayModuleState& s = replay_state();
  // A pending return is handed out once, and only when the player is Idle and the menu shows;
  // until then the request stays pending.
  if (!s.lobby_return_pending || s.player_state != PlayerState::Idle || !replay_menu_showing()) return false;
  s.lobby_return_pending = false;
  if (!s.end_reason_text.empty()) {
    const auto& links = replay_links();
    if (links.lobby_after_match) links.lobby_after_match(s.end_reason_text);
    if (links.lobby_take_notice) links.lobby_take_notice();
    s.end_reason_text.clear();
  }
  return true;
}

bool lobby_return_waiting() { return replay_state().lobby_return_pending; }

void clear_returned_from_replay() { replay_state().returned_from_replay = false; }

}  // namespace talvok
