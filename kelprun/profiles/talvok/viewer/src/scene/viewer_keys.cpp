/*
 * Turns key presses, from the host or from a script, into viewer actions. handle_viewer_keys runs
 * once per active battle frame and asks viewer_key_pressed about each key; that function reports a
 * press only on the frame the key goes down, using the state kept in ViewerState. The handlers
 * change shared viewer, camera, face and preset state, and larger changes such as a new cast or a
 * recalled preset are left for viewer_frame to carry out on later frames.
 */
#include "talvok/viewer/viewer_keys.h"

#include <algorithm>
#include <cstdio>

#include "talvok/viewer/director.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/faces.h"
#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_files.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_shots.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

namespace key {
// These match the Windows virtual-key codes. Letters and digits need no entry, as their codes
// equal the ASCII capitals and digits; letter() must therefore be given a capital.
constexpr u32 kTab = 0x09, kEnter = 0x0D, kShift = 0x10, kSpace = 0x20, kF9 = 0x78;
constexpr u32 kOpenBracket = 0xDB, kCloseBracket = 0xDD, kMinus = 0xBD, kEquals = 0xBB;
}  // namespace key

bool scripted_now(u32 code) {
  const ViewerState& viewer = viewer_state();
  return std::any_of(viewer.scripted_keys.begin(), viewer.scripted_keys.end(), [&](const ScriptedKey& k) {
    // The frame must match exactly, so a scripted key acts for one frame and needs no release.
    return k.frame == viewer.frame_count && k.key == code;
  });
}

// Reads whether the key is down on the host, not whether it was just pressed. Scripted Shift is
// not seen here, which is why enter_key asks for it separately.
bool shift_held() { return viewer_host_key_down(static_cast<int>(key::kShift)); }
bool letter(char c) { return viewer_key_pressed(static_cast<u32>(c)); }

bool director_busy() { return director_state().running || director_state().armed; }
bool recording_or_countdown() { return viewer_state().recording || viewer_state().rec_countdown > 0; }

std::string second_code() {
  const ViewerState& viewer = viewer_state();
  return viewer.character2.empty() ? viewer.character : viewer.character2;
}

void enter_key() {
  ViewerState& viewer = viewer_state();
  if (!viewer_key_pressed(key::kEnter)) return;
  if (shift_held() || scripted_now(key::kShift)) {
    if (director_busy()) {
      show_viewer_notice("The director is playing (P stops it)");
    } else {
      start_shot();
    }
    return;
  }
  const CameraMarks& marks = camera_marks();
  // A glide needs the free camera, both marks, no running director and no shot in progress. If one
  // of these is missing, Enter plays the selected move instead.
  if (viewer.free_camera && marks.a_set && marks.b_set && !director_state().running && viewer.shot_state == 0) {
    start_glide();
  } else {
    play_move_from_start();
  }
}

void f9_key() {
  ViewerState& viewer = viewer_state();
  if (!viewer_key_pressed(key::kF9)) return;
  // F9 starts a recording only from rest. During a recording, a countdown or a shot it stops
  // everything, ending a playing glide before the recording is closed.
  if (!recording_or_countdown() && viewer.shot_state == 0) {
    begin_viewer_recording();
    return;
  }
  if (viewer.mark_glide_playing) end_glide();
  viewer.shot_state = 0;
  stop_viewer_recording();
}

void glide_length_keys() {
  // Both keys are read before deciding, so each one's held state stays current. If both go down in
  // one frame, longer wins.
  const bool shorter = viewer_key_pressed(key::kMinus);
  const bool longer = viewer_key_pressed(key::kEquals);
  if (!shorter && !longer) return;
  CameraMarks& marks = camera_marks();
  marks.glide_seconds = std::clamp(marks.glide_seconds + (longer ? 0.25f : -0.25f), kGlideSecondsMin, kGlideSecondsMax);
  write_camera_marks();
  char text[64];
  std::snprintf(text, sizeof text, "Glide %.2f s", static_cast<double>(marks.glide_seconds));
  show_viewer_notice(text);
}

void beauty_key() {
  ViewerState& viewer = viewer_state();
  // Ignored while a shot is pending or the delay is still counting, so one press cannot start a
  // second shot over the first.
  if (!letter('B') || pass_shot_request().pass_shot_pending || viewer.beauty_delay != 0) return;
  if (viewer.clean_view) {
    request_viewer_pass_shot(beauty_shot_prefix(), false);
    return;
  }
  viewer.clean_view = true;
  viewer.panel_hidden = true;
  set_viewer_hud_hidden(true);
  viewer_set_hide_overlay(true);
  // Marks the clean view as made for this shot, so finish_pass_shot brings the panel, HUD and
  // overlay back.
  viewer.clean_for_shot = true;
  viewer.beauty_delay = 2;
}

void face_keys() {
  const bool expression = letter('E');
  const bool mouth = letter('M');
  if (!expression && !mouth) return;
  FaceSet& set = viewer_faces()[shift_held() ? 1 : 0];
  if (expression) {
    // Expression 0 is counted besides the eye sheets: with 3 sheets the key goes 0, 1, 2, 3 and
    // back to 0.
    set.expression = (set.expression + 1) % (static_cast<i32>(set.eye_sheets.size()) + 1);
    apply_faces();
  }
  // With fewer than two mouth sheets found there is nothing to alternate between, so the key does
  // nothing.
  if (mouth && found_sheet_count(set.mouth_sheets) > 1) {
    set.speaking = !set.speaking;
    apply_faces();
  }
}

void director_keys() {
  const ViewerDirectorHooks& hooks = viewer_director_hooks();
  if (letter('P')) {
    if (director_busy()) {
      if (hooks.stop_director) hooks.stop_director("P");
    } else if (hooks.load_director_script) {
      hooks.load_director_script(director_state().script_path);
    }
  }
  if (letter('C') && hooks.capture_director_view) hooks.capture_director_view();
}

void cast_keys() {
  ViewerState& viewer = viewer_state();
  if (letter('I')) reload_viewer_scene(viewer.character, viewer.character2);
  const std::string selected =
      viewer.character_list.empty() ? std::string() : viewer.character_list[static_cast<std::size_t>(viewer.list_index)];
  // Shows the selected character in both places. It reloads even when that character is already
  // first, as long as a different second one is set.
  if (letter('K') && !selected.empty() && (selected != viewer.character || !viewer.character2.empty())) {
    reload_viewer_scene(selected, "");
  }
  if (letter('J') && !selected.empty() && selected != second_code()) reload_viewer_scene(viewer.character, selected);
}

void save_preset(int n) {
  ViewerState& viewer = viewer_state();
  const std::array<FaceSet, 2>& faces = viewer_faces();
  ViewerPreset& preset = viewer_presets()[static_cast<std::size_t>(n)];
  // The values are matched to the fields of ViewerPreset by position. Swapping two neighbouring
  // flags would still compile, so a change to the struct's order must be followed here.
  preset = ViewerPreset{true,
                        viewer.character,
                        viewer.character2,
                        faces[0].expression,
                        faces[1].expression,
                        viewer.move_index,
                        faces[0].speaking,
                        faces[1].speaking,
                        viewer.hud_hidden,
                        viewer.panel_hidden,
                        viewer.move_loop,
                        true};
  write_viewer_presets();
  show_viewer_notice("Preset " + std::to_string(n) + " saved");
}

void recall_preset(int n) {
  ViewerState& viewer = viewer_state();
  const ViewerPreset& preset = viewer_presets()[static_cast<std::size_t>(n)];
  if (!preset.used) return;
  std::string text = "Preset " + std::to_string(n) + ": " + viewer_display_name(preset.character);
  if (!preset.character2.empty()) text += " and " + viewer_display_name(preset.character2);
  show_viewer_notice(text);
  viewer.pending_preset = preset;
  // With the same cast and no intro wanted, clearing battle_seen is enough: first_active_frame
  // applies the pending preset on the next frame. Otherwise the preset waits in pending_preset
  // until the reloaded battle becomes active.
  if (!preset.intro && preset.character == viewer.character && preset.character2 == viewer.character2) {
    viewer.battle_seen = false;
  } else {
    reload_viewer_scene(preset.character, preset.character2);
  }
}

void preset_keys() {
  // The digit is used directly as the index, so the preset store must hold at least ten entries
  // and these keys leave entry 0 alone.
  for (int n = 1; n <= 9; ++n) {
    if (!viewer_key_pressed(static_cast<u32>('0' + n))) continue;
    if (shift_held()) {
      save_preset(n);
    } else {
      recall_preset(n);
    }
  }
}

}  // namespace

// Each call updates the stored key state, so a host key may be asked about once per frame; a
// second call would report no press. Conditions also put this call first: a key pressed while its
// action is blocked is then noted as down and does not fire when the block ends. A scripted press
// returns early and leaves the stored state untouched.
bool viewer_key_pressed(u32 code) {
  if (scripted_now(code)) return true;
  const bool down = viewer_host_key_down(static_cast<int>(code));
  kelprun::u8& was = viewer_state().viewer_key_state[code & 0xFF];
  const bool pressed = down && was == 0;
  was = down ? 1 : 0;
  return pressed;
}

void handle_viewer_keys() {
  ViewerState& viewer = viewer_state();
  const i32 moves = static_cast<i32>(viewer_move_list().size());
  // Adding the count before subtracting keeps the left side of the modulo from going negative:
  // index 0 of 5 becomes 4. The move list must not be empty.
  if (letter('W')) viewer.move_index = (viewer.move_index + moves - 1) % moves;
  if (letter('S')) viewer.move_index = (viewer.move_index + 1) % moves;
  enter_key();
  f9_key();
  if (viewer_key_pressed(key::kOpenBracket)) set_camera_mark(0);
  if (viewer_key_pressed(key::kCloseBracket)) set_camera_mark(1);
  glide_length_keys();
  if (viewer_key_pressed(key::kSpace)) {
    viewer.move_loop = !viewer.move_loop;
    if (viewer.move_loop && !viewer.move_playing) play_move_from_start();
  }
  // At least 1, so an empty character list gives index 0 instead of a division by zero.
  const i32 listed = std::max<i32>(1, static_cast<i32>(viewer.character_list.size()));
  if (letter('A')) viewer.list_index = (viewer.list_index + listed - 1) % listed;
  if (letter('D')) viewer.list_index = (viewer.list_index + 1) % listed;
  if (letter('V')) {
    viewer.free_camera = !viewer.free_camera;
    stop_glide_camera();
    viewer_set_free_camera(viewer.free_camera);
  }
  if (letter('H')) set_viewer_hud_hidden(!viewer.hud_hidden);
  // The panel and the clean view cannot be toggled during a recording or its countdown.
  if (viewer_key_pressed(key::kTab) && !recording_or_countdown()) viewer.panel_hidden = !viewer.panel_hidden;
  if (letter('U') && !recording_or_countdown()) set_clean_view(!viewer.clean_view);
  beauty_key();
  face_keys();
  director_keys();
  cast_keys();
  preset_keys();
}

}  // namespace talvok

