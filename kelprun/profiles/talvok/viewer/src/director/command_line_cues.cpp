/*
 * Rewrites the scene given on the command line as a director's script, so that it can play through
 * the same cues as a script file. The cast, stage and intro switch are set first, then the cues
 * for time zero, then one cue per move and at last the shot. Move times are worked out backwards
 * from a common end frame, so that all actors reach their chosen frames together. The cues are
 * added in actor order and sorted by time at the end.
 */
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "director/cue_text.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

// Cue arguments are text. The largest float has 39 digits before the point, so 64 characters are
// enough for the floats passed here.
std::string four_decimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// The largest chosen frame among the actors that play a move.
kelprun::i64 latest_start_frame(const CommandLineScene& scene) {
  kelprun::i64 latest = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // A start frame without a move is skipped, as it would only delay the others.
    if (!scene.moves[i].empty()) latest = std::max<kelprun::i64>(latest, scene.start_frames[i]);
  }
  return latest;
}

void add_time_zero_cues(const CommandLineScene& scene, int& counter) {
  if (scene.hudless) add_director_cue(counter, 0, "clean", {"on"});
  // A field of view of 0 means none was given.
  if (scene.fov > 0) add_director_cue(counter, 0, "fov", {four_decimals(scene.fov)});
  for (std::size_t i = 0; i < 4; ++i) {
    if (!scene.placed[i]) continue;
    const std::array<float, 4>& place = scene.places[i];
    // A yaw given on its own replaces the facing in the place's fourth number.
    const float facing = scene.yaw_given[i] ? scene.yaws[i] : place[3];
    add_director_cue(counter, 0, "place",
                     {std::to_string(i + 1), four_decimals(place[0]), four_decimals(place[1]), four_decimals(place[2]),
                      four_decimals(facing)});
  }
  if (scene.camera_given) {
    std::vector<std::string> args;
    for (float value : scene.camera) args.push_back(four_decimals(value));
    add_director_cue(counter, 0, "camera", std::move(args));
  }
}

void log_cues(const std::vector<DirectorCue>& cues) {
  std::ostringstream line;
  line << "[viewer] command-line scene: " << cues.size() << " cues";
  for (const DirectorCue& cue : cues) {
    line << "\n  " << cue.time << " " << cue.word;
    for (const std::string& arg : cue.args) line << " " << arg;
  }
  std::cout << line.str() << "\n";
}

}  // namespace

void build_command_line_cues() {
  const CommandLineScene& scene = command_line_scene();
  DirectorState& director = director_state();
  director.cues.clear();
  director.cast1 = scene.codes[0];
  director.cast2 = scene.codes[1];
  // Clamped before the cast, since a negative stage would turn into a huge unsigned number; 0
  // keeps the viewer's stage.
  director.script_stage = static_cast<kelprun::u32>(std::max(0, scene.stage));
  director.start_intro = scene.intro_frames >= 0;
  director.script_path = viewer_state().program_folder / "command line";

  int counter = 0;
  add_time_zero_cues(scene, counter);
  const kelprun::i64 latest = latest_start_frame(scene);
  // With 12 lead frames and start frames 30 and 10, the common end is frame 42. The moves then
  // begin at frames 12 and 32, and a shot without an intro frame falls on 42.
  const kelprun::i64 ready = static_cast<kelprun::i64>(scene.lead_frames) + latest;
  const bool shot = !scene.shot_prefix.empty();
  // With an intro frame and a shot, every move starts so that it reaches its frame at the shot.
  const kelprun::i64 shot_frame = scene.intro_frames < 0 ? ready : std::max<kelprun::i64>(scene.intro_frames, latest);
  const kelprun::i64 moves_end = shot && scene.intro_frames >= 0 ? shot_frame : ready;
  for (std::size_t i = 0; i < 4; ++i) {
    if (scene.moves[i].empty()) continue;
    std::vector<std::string> args{std::to_string(i + 1)};
    for (std::string& word : split_words(scene.moves[i])) args.push_back(std::move(word));
    add_director_cue(counter, static_cast<double>(moves_end - scene.start_frames[i]) / 60.0, "move", std::move(args));
  }
  if (shot) add_director_cue(counter, static_cast<double>(shot_frame) / 60.0, "shot", {scene.shot_prefix.string()});
  // Cues of equal time keep the order they were added in, so places and camera come before a move
  // that also begins at 0.
  sort_director_cues(director.cues);
  log_cues(director.cues);
}

}  // namespace talvok
