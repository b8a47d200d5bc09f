/*
 * Turns text commands into changes of the one recorder state and reports that state back as
 * numbers or text. Starting a side recording or a playback merely arms it: the per-fighter step
 * begins it at the next tick boundary, or with the next battle for a replay. The two stopping
 * functions are shared with the end of a battle, and both do nothing when nothing is running or
 * armed.
 */
#include <cinttypes>
#include <cstdio>

#include "recorder/recorder_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/training/battle_recording.h"
#include "talvok/training/playback_timing.h"
#include "talvok/training/position_reset.h"
#include "talvok/training/recorder.h"

namespace talvok {
namespace {

using kelprun::u64;

std::string file_name(const std::filesystem::path& path) { return path.filename().string(); }

void log_line(const std::string& text) { std::printf("[record] %s\n", text.c_str()); }

bool start_recording(RecorderState& r, const std::string& name) {
  if (!r.battle_active) {
    r.status_message = "recording needs a battle";
    log_line("not in a battle: nothing to record");
    return false;
  }
  // Must come before the next two lines: it writes a recording still running to its old path,
  // which they replace.
  stop_side_recording(r);
  r.side_recording = BattleRecording{};
  r.side_recording_path = recording_path(name.empty() ? "recording" : name, false, r.base_folder);
  // Armed only; recording_on and the start tick are set when the next tick begins, so a recording
  // does not start between two fighters of one tick.
  r.recording_armed = true;
  r.status_message = "recording";
  return true;
}

bool start_playback(RecorderState& r, const std::string& verb, const std::string& name, const std::string& option) {
  const bool replay = verb == "replay";
  const std::filesystem::path path = recording_path(name.empty() ? "recording" : name, replay, r.base_folder);
  BattleRecording recording;
  // A battle's recording plays only through "replay" and a side's only through the other verbs. A
  // refused file leaves a running playback untouched, since nothing has been changed yet.
  if (!read_battle_recording(recording, path) || (recording.kind == RecordingKind::battle) != replay) {
    r.status_message = "cannot play " + file_name(path);
    log_line(path.string() + " is not a " + (replay ? "battle's" : "side's") + " recording that can be read");
    return false;
  }
  // Ended before the new recording is stored, because the closing message uses the old name and
  // counters.
  if (r.play_mode != kNoPlayback || r.replay_armed) end_playback(r, "replaced");
  // A recording without a known rate is taken to match the game's present rate, so its ticks play
  // one to one.
  if (!recording.rate_known) recording.rate = game_rate();
  r.playback = std::move(recording);
  r.playback_name = file_name(path);
  r.play_loop = option == "loop";
  r.blocks_played = r.states_checked = r.states_differ = 0;
  r.first_differ_tick = -1;
  if (replay) {
    // play_mode stays kNoPlayback until a battle's first fighter step turns the armed replay into
    // a running one.
    r.replay_armed = true;
    r.status_message = "replay waits for the battle to start";
    return true;
  }
  if (!r.battle_active) {
    r.status_message = "playback needs a battle";
    log_line("not in a battle: nothing to play on");
    return false;
  }
  r.play_mode = verb == "dummy" ? kOnDummy : kOnPlayer;
  // play_start is not known yet; the next tick sets it, so that playback begins with its own tick
  // 0.
  r.play_pending = true;
  r.status_message = "playing";
  return true;
}

// Meaningful once play_pending is cleared, as play_start still belongs to an earlier playback
// until then.
std::string played_ticks(const RecorderState& r) { return std::to_string(r.tick - r.play_start); }

}  // namespace

RecorderState& recorder_state() {
  // Built on first use and shared by the commands, the call hooks and the frame step.
  static RecorderState state;
  return state;
}

void end_playback(RecorderState& r, const std::string& reason) {
  // An armed replay has no play mode yet, so both conditions are needed to tell that there is
  // nothing to end.
  if (r.play_mode == kNoPlayback && !r.replay_armed) return;
  std::string text;
  // No states are compared on the dummy or before a replay begins, so these messages leave the
  // check counts out.
  if (r.play_mode == kOnDummy || r.play_mode == kNoPlayback) {
    text = "playback " + reason + ": " + std::to_string(r.blocks_played) + " pad blocks played";
  } else {
    text = std::string(r.play_mode == kOnPlayer ? "playback" : "replay") + " " + reason + ": " +
           std::to_string(r.blocks_played) + " pad blocks played, " + std::to_string(r.states_checked) +
           " states checked, " + std::to_string(r.states_differ) + " differ";
    if (r.first_differ_tick >= 0) text += ", the first at tick " + std::to_string(r.first_differ_tick);
  }
  r.status_message = text;
  log_line(text + " (" + r.playback_name + ")");
  // Only a replay forces the controller. This has to come before play_mode is cleared, or the
  // forcing would stay on.
  if (r.play_mode == kReplay) force_pad_input(false, 0, 128, 128);
  r.play_mode = kNoPlayback;
  r.play_pending = false;
  r.replay_armed = false;
}

void stop_side_recording(RecorderState& r) {
  if (!r.recording_on && !r.recording_armed) return;
  // Clearing both flags first makes a second call return at once.
  r.recording_on = r.recording_armed = false;
  r.side_recording.ticks = static_cast<kelprun::u32>(r.tick - r.recording_start);
  // A recording stopped while still armed has no records, and then no file is written.
  const bool written = !r.side_recording.records.empty() && write_battle_recording(r.side_recording, r.side_recording_path);
  log_line("recording stopped: " + std::to_string(r.side_recording.records.size()) + " pad blocks over " +
           std::to_string(r.side_recording.ticks) + " ticks, " + (written ? "written to " : "NOT written to ") +
           r.side_recording_path.string());
  r.status_message = written ? "recorded " + std::to_string(r.side_recording.ticks) + " frames to " +
                                   file_name(r.side_recording_path)
                             : "nothing recorded";
}

// Splits at the first two spaces: "dummy combo1 loop" gives verb "dummy", name "combo1" and option
// "loop". A name therefore cannot contain a space, and the option is all the text after the second
// one. The result tells whether the command was accepted, not whether a playback has begun.
bool recorder_command(const std::string& text) {
  RecorderState& r = recorder_state();
  if (!r.enabled) return false;
  std::printf("[record] frame %" PRIu64 ": %s\n", gpu_frame_number(), text.c_str());
  const std::size_t space = text.find(' ');
  const std::string verb = text.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : text.substr(space + 1);
  const std::size_t second = rest.find(' ');
  const std::string name = rest.substr(0, second);
  const std::string option = second == std::string::npos ? "" : rest.substr(second + 1);
  if (verb == "rec") return start_recording(r, name);
  if (verb == "reset") return r.memory != nullptr && request_training_position_reset(*r.memory);
  // Stops recording and playback together and succeeds even when neither was running.
  if (verb == "stop") {
    stop_side_recording(r);
    end_playback(r, "stopped");
    return true;
  }
  if (verb == "dummy" || verb == "self" || verb == "replay") return start_playback(r, verb, name, option);
  log_line("unknown command");
  return false;
}

RecorderStatus recorder_status() {
  const RecorderState& r = recorder_state();
  RecorderStatus status;
  status.enabled = r.enabled;
  status.in_battle = r.battle_active;
  // Recording is tested first, so a recording made during a playback hides that playback in the
  // status.
  if (r.recording_on || r.recording_armed) {
    status.state = 1;
    status.count = r.side_recording.records.size();
  } else if (r.replay_armed) {
    status.state = 3;
    status.target = kReplay;
  } else if (r.play_mode != kNoPlayback) {
    status.state = 2;
    status.target = r.play_mode;
    // Shows 0 while pending, because play_start is not yet that of this playback.
    status.count = r.play_pending ? 0 : r.tick - r.play_start;
    status.total = playback_length(r.playback, game_rate());
    status.loop = r.play_loop;
  }
  return status;
}

std::string recorder_status_text() {
  const RecorderState& r = recorder_state();
  if (!r.enabled) return {};
  if (r.recording_on || r.recording_armed) return "recording, " + std::to_string(r.side_recording.records.size()) + " frames";
  if (r.replay_armed) return "replay of " + r.playback_name + " waits for the battle to start";
  // When idle, the text is the last message, such as the result of a stopped recording.
  if (r.play_mode == kNoPlayback) return r.status_message;
  if (r.play_pending) return "playback starting";
  // Indexed by play mode, so the order must follow the PlayMode values 0 to 3.
  static const char* const kTargets[] = {"", "on the dummy", "on the player", "replay"};
  std::string text = std::string(kTargets[r.play_mode]) + (r.play_loop ? ", looping" : "") + ": frame " +
                     played_ticks(r) + " of " + std::to_string(playback_length(r.playback, game_rate()));
  if (r.first_differ_tick >= 0) text += ", NOT the same since frame " + std::to_string(r.first_differ_tick);
  return text;
}

std::vector<std::string> recorder_recordings() {
  // Side recordings only; saved battles lie in the "replays" folder.
  return list_battle_recordings(recorder_state().base_folder / "recordings");
}

}  // namespace talvok
