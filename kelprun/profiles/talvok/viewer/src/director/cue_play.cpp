/*
 * Finds a cue's word in one table and calls its handler, which is how a due cue takes effect. The
 * handlers here act on the view, sound and shots through the viewer's state and links, while those
 * for actors and the camera live beside them. "loop" and "end" work only by moving the director's
 * position in the cue list, so the runner has to read that position again after each cue. The
 * match is exact, and the script reader has lower-cased the word beforehand.
 */
#include <iostream>

#include "director/cue_text.h"
#include "director/cue_words.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_shots.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

// The first argument, lower-cased, is this word.
bool first_is(const DirectorCue& cue, std::string_view word) {
  return !cue.args.empty() && lower_cased(cue.args[0]) == word;
}

// A bare "hud" or "panel" hides, as does every word but "on"; "clean" is the other way round and
// turns on unless told "off".
void hud_cue(const DirectorCue& cue) { set_viewer_hud_hidden(!first_is(cue, "on")); }
void panel_cue(const DirectorCue& cue) { viewer_state().panel_hidden = !first_is(cue, "on"); }
void clean_cue(const DirectorCue& cue) { set_clean_view(!first_is(cue, "off")); }

void fov_cue(const DirectorCue& cue) {
  if (cue.args.empty()) {
    report_cue_error(cue, "fov <degrees|game>");
    return;
  }
  // 0 hands the angle back to the game, and a word that is no number becomes 0 as well.
  const float degrees = first_is(cue, "game") ? 0.0f : number_argument(cue.args[0]);
  if (viewer_links().set_fov_override) viewer_links().set_fov_override(degrees);
}

void sound_cue(const DirectorCue& cue) {
  if (cue.args.empty()) {
    report_cue_error(cue, "sound <file.wav>");
    return;
  }
  play_cue_sound(cue);
}

void shot_cue(const DirectorCue& cue) {
  // The words are joined again, so a shot's path may contain single spaces.
  const std::filesystem::path prefix =
      cue.args.empty() ? beauty_shot_prefix() : cue_path_beside_script(std::filesystem::path(join_words(cue.args, 0)));
  request_viewer_pass_shot(prefix, true);
}

void loop_cue(const DirectorCue&) {
  DirectorState& director = director_state();
  // Cue times count from this frame again. The runner must leave its loop after this cue: on the
  // old clock the whole list would still be due and would replay without end.
  director.start_frame = viewer_state().frame_count;
  director.next_cue = 0;
}

// Past the last cue nothing more plays, but the director keeps running, so a held camera or a
// glide goes on.
void end_cue(const DirectorCue&) { director_state().next_cue = director_state().cues.size(); }

struct CueWord {
  std::string_view word;
  void (*play)(const DirectorCue&);
};

constexpr CueWord kCueWords[] = {
    {"place", place_cue}, {"camera", camera_cue}, {"move", move_cue}, {"buttons", buttons_cue},
    {"eyes", eyes_cue},   {"speak", speak_cue},   {"sound", sound_cue}, {"hud", hud_cue},
    {"panel", panel_cue}, {"fov", fov_cue},       {"clean", clean_cue}, {"shot", shot_cue},
    {"loop", loop_cue},   {"end", end_cue},
};

struct ButtonName {
  std::string_view name;
  kelprun::u32 bits;
};

constexpr ButtonName kButtonNames[] = {
    {"up", 0x0010},     {"down", 0x0040},   {"left", 0x0080},   {"right", 0x0020}, {"l", 0x0100},
    {"r", 0x0200},      {"cross", 0x4000},  {"x", 0x4000},      {"circle", 0x2000}, {"o", 0x2000},
    {"square", 0x8000}, {"triangle", 0x1000}, {"none", 0},
};

}  // namespace

std::filesystem::path cue_path_beside_script(const std::filesystem::path& path) {
  return path.is_absolute() ? path : director_state().script_path.parent_path() / path;
}

kelprun::u32 button_bits_by_name(std::string_view word) {
  const std::string lowered = lower_cased(word);
  for (const ButtonName& button : kButtonNames) {
    if (button.name == lowered) return button.bits;
  }
  return 0;
}

void report_cue_error(const DirectorCue& cue, const std::string& message) {
  std::cout << "[director] line " << cue.line << " (" << cue.word << "): " << message << "\n";
}

void set_clean_view(bool on) {
  ViewerState& viewer = viewer_state();
  // A later panel cue changes panel_hidden alone and leaves clean_view as set here.
  viewer.clean_view = on;
  viewer.panel_hidden = on;
  set_viewer_hud_hidden(on);
  viewer_set_hide_overlay(on);
}

void parse_director_cue(const DirectorCue& cue) {
  DirectorState& director = director_state();
  // Stored before the lookup, so the text of an unknown cue is kept too.
  director.cue_text = cue.word;
  for (const std::string& arg : cue.args) director.cue_text += " " + arg;
  for (const CueWord& entry : kCueWords) {
    if (entry.word == cue.word) {
      entry.play(cue);
      return;
    }
  }
  report_cue_error(cue, "not a cue");
}

}  // namespace talvok
