/*
 * Drives the viewer once per frame: it gets a battle armed, then watches and steers it while it
 * runs. Each call of viewer_frame counts the frame, lets setup_gate arm or reload the battle, and
 * goes on only while a battle is active. It then does the one-time start work, loads faces, moves
 * mouths, handles keys and runs the director, shot and input steps. The steps share the
 * ViewerState, whose flags setup_tried, reload_pending, leave_requested and battle_seen carry a
 * change of characters from one frame to a later one.
 */
#include "talvok/viewer/viewer_frame.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "scene/frame_parts.h"
#include "talvok/viewer/character_list.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/faces.h"
#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_keys.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_shots.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

constexpr u32 kIntroAction = 128;
constexpr int kMouthSequence[14] = {1, 3, 0, 2, 5, 1, 4, 0, 6, 3, 7, 2, 0, 4};

bool spirit_refill_wanted() {
  // The environment is read at the first call and the answer kept, so changing the variable later
  // in the run has no effect.
  static const bool off = kelprun::env_flag("TALVOK_VIEWER_NO_SPIRIT");
  return !off;
}

void refill_spirit() {
  if (spirit_refill_wanted() && viewer_links().set_spirit_refill) viewer_links().set_spirit_refill(true);
}

// An empty character2 means both actors are the same character, so callers get a usable code
// either way.
std::string second_code(const ViewerState& viewer) {
  return viewer.character2.empty() ? viewer.character : viewer.character2;
}

std::string form_of(const std::string& code) {
  return viewer_links().other_form_code ? viewer_links().other_form_code(code) : std::string();
}

void arm_battle(kelprun::Runtime& runtime, ViewerState& viewer) {
  if (viewer.character_list.empty()) build_character_list(runtime);
  const std::string second = second_code(viewer);
  const bool four = !viewer.character3.empty();
  const ViewerLinks& links = viewer_links();
  if (links.set_actor_count) links.set_actor_count(four);
  if (links.set_actor_colors) links.set_actor_colors(command_line_scene().colours);
  // This text is printed when neither setup hook fits the number of actors; a setup call that is
  // made gets the string to replace with its own reason.
  std::string error = "the viewer battle is not in this build";
  bool armed = false;
  if (four && links.battle_setup4) {
    armed = links.battle_setup4(viewer.setup4_path.string(), {viewer.character, second, viewer.character3, viewer.character4},
                                viewer.stage, error);
  } else if (!four && links.battle_setup) {
    armed = links.battle_setup(viewer.setup_path.string(), viewer.character, form_of(viewer.character), second,
                               form_of(second), viewer.stage, error);
  }
  if (armed) {
    if (links.launch_replay_from_main_menu) links.launch_replay_from_main_menu();
  } else {
    std::cout << "[viewer] cannot show " << viewer.character << " and " << second << ": " << error << "\n";
  }
  // Set on failure as well as success. setup_gate would otherwise arm again on each frame the
  // replay menu shows, repeating the message.
  viewer.setup_tried = true;
  viewer.reload_pending = false;
}

// Step 3: the battle armed from the replay menu, or the run stopped for the launcher; true when
// the step ends here.
bool setup_gate(kelprun::Runtime& runtime, ViewerState& viewer) {
  if (viewer.setup_tried && !viewer.reload_pending) return false;
  const ViewerLinks& links = viewer_links();
  if (!viewer_battle_active() && links.replay_menu_showing && links.replay_menu_showing()) {
    arm_battle(runtime, viewer);
    return true;
  }
  // Reached when leaving the old battle for a reload did not work. The wanted character goes to
  // next_path, if one is set, before the error is recorded.
  if (viewer.reload_pending && links.return_failed && links.return_failed()) {
    if (!viewer.next_path.empty()) std::ofstream(viewer.next_path, std::ios::trunc) << viewer.character << "\n";
    runtime.record_error("The viewer is loading " + viewer.character);
    return true;
  }
  return false;
}

void apply_pending_preset(ViewerState& viewer) {
  if (!viewer.pending_preset.used) return;
  const ViewerPreset preset = viewer.pending_preset;
  // The preset is copied and its slot cleared first, so it is applied once and a later battle
  // start does not bring it back.
  viewer.pending_preset = ViewerPreset{};
  viewer.hud_hidden = preset.hud_hidden;
  viewer.panel_hidden = preset.panel_hidden;
  // A preset may hold an index from a longer move list, so it is clamped to the last entry: 12 in
  // a list of 10 becomes 9. The list must not be empty.
  viewer.move_index = std::clamp(preset.move, 0, static_cast<i32>(viewer_move_list().size()) - 1);
  viewer.move_loop = preset.loop;
  viewer.move_playing = false;
  if (viewer.move_loop) play_move_from_start();
  std::array<FaceSet, 2>& faces = viewer_faces();
  faces[0].expression = preset.expression;
  faces[0].speaking = preset.speaking;
  faces[1].expression = preset.expression2;
  faces[1].speaking = preset.speaking2;
  apply_faces();
}

// Runs once per battle_seen cycle. Leaving a battle clears the flag, and so does recalling a
// preset for the same cast, which uses this path to apply the preset without a reload. The preset
// comes before the HUD calls because it sets hud_hidden.
void first_active_frame(ViewerState& viewer) {
  if (viewer.battle_seen) return;
  viewer.battle_seen = true;
  viewer.battle_start_frame = viewer.frame_count;
  viewer.face_tries = {0, 0};
  viewer.ready_count = 0;
  refill_spirit();
  apply_pending_preset(viewer);
  viewer_set_hide_game_hud(viewer.hud_hidden);
  viewer_set_frame_data(!viewer.hud_hidden && viewer_frame_meter_on());
}

void load_faces_when_due(kelprun::Runtime& runtime, ViewerState& viewer) {
  for (int i = 0; i < 2; ++i) {
    const std::string code = i == 0 ? viewer.character : second_code(viewer);
    const FaceSet& set = viewer_faces()[static_cast<std::size_t>(i)];
    // Actor 0 waits 120 frames from the battle start and actor 1 waits 150, so their first loads
    // fall on different frames. Nothing loads while a leave is requested.
    if (viewer.leave_requested || viewer.frame_count < viewer.battle_start_frame + 120 + 30 * static_cast<u64>(i)) {
      continue;
    }
    const i32 t = viewer.face_tries[static_cast<std::size_t>(i)];
    // After t loads the next retry is due at 120 * (t + 1) frames: a first load at 120 is followed
    // by tries at 240, 360 and so on up to 960, where t reaches 8. A changed character code loads
    // regardless of the count.
    const bool retry = viewer.frame_count >= viewer.battle_start_frame + 120 * static_cast<u64>(t + 1) && t < 8 &&
                       face_set_incomplete(set);
    if (set.code != code || retry) {
      load_actor_faces(runtime, i, code);
      viewer.face_tries[static_cast<std::size_t>(i)] = t + 1;
    }
  }
}

void note_drawn_palettes(const std::vector<ViewerTexture>& textures) {
  for (FaceSet& set : viewer_faces()) {
    for (const ViewerTexture& texture : textures) {
      // Caps each set at 256 addresses. Once full, addresses already present are not updated
      // either.
      if (set.drawn_palettes.size() >= 256) break;
      set.drawn_palettes[texture.address] = texture.palette;
    }
  }
}

void animate_mouths() {
  bool changed = false;
  for (FaceSet& set : viewer_faces()) {
    if (!set.speaking || set.mouth_sheets.empty()) continue;
    // The counter passes on its sixth frame, so the mouth changes every 6 frames and the 14 steps
    // repeat after 84.
    if (++set.mouth_frames <= 5) continue;
    set.mouth_frames = 0;
    set.mouth_step = (set.mouth_step + 1) % 14;
    // The sequence holds values up to 7, and the modulo folds them into the sheets at hand: with 4
    // sheets, 7 shows sheet 3.
    set.mouth = kMouthSequence[set.mouth_step] % static_cast<int>(set.mouth_sheets.size());
    changed = true;
  }
  if (changed) apply_faces();
}

// Counts frames in a row in which both actors report a valid action other than the intro one. One
// failing frame sets the count back to 0, so a value above 0 means ready now, not ready once.
void count_ready_frames(kelprun::Runtime& runtime, ViewerState& viewer) {
  const kelprun::i64 a = actor_action(runtime, 0);
  const kelprun::i64 b = actor_action(runtime, 1);
  if (viewer_battle_begun() && a >= 0 && b >= 0 && a != kIntroAction && b != kIntroAction) {
    if (++viewer.ready_count == 1) std::cout << "[viewer] intros over (frame " << viewer.frame_count << ")\n";
  } else {
    viewer.ready_count = 0;
  }
}

void finish_pass_shot(kelprun::Runtime& runtime, ViewerState& viewer, bool& stopped) {
  ViewerPassShotRequest& request = pass_shot_request();
  if (!request.pass_shot_pending || !viewer_links().pass_shot_result) return;
  std::string text;
  // The count still equals the one held in the request, so the shot has not finished and the
  // request stays pending for the next frame.
  if (viewer_links().pass_shot_result(text) == request.pass_shot_count) return;
  request.pass_shot_pending = false;
  show_viewer_notice("Pass shot " + text);
  // Undoes what beauty_key hid for this shot. A clean view the user had already turned on does not
  // set clean_for_shot and is left alone.
  if (viewer.clean_for_shot) {
    viewer.clean_for_shot = false;
    viewer.clean_view = false;
    viewer.panel_hidden = false;
    set_viewer_hud_hidden(false);
    viewer_set_hide_overlay(false);
  }
  const CommandLineScene& scene = command_line_scene();
  if (scene.present && scene.quit_after_shot && request.pass_shot_by_director && director_state().running) {
    runtime.record_error("The director's pass shot is taken (" + text + ")");
    stopped = true;
  }
}

void active_battle_steps(kelprun::Runtime& runtime, ViewerState& viewer, const std::vector<ViewerTexture>& textures) {
  refill_spirit();
  if (viewer_director_hooks().director_step) viewer_director_hooks().director_step();
  viewer_shot_step();
  // beauty_key sets the delay to 2 earlier in the same frame. It drops to 1 here at once and to 0
  // on the next frame, which sends the request one frame after the overlays were hidden.
  if (viewer.beauty_delay > 0 && --viewer.beauty_delay == 0) request_viewer_pass_shot(beauty_shot_prefix(), false);
  bool stopped = false;
  finish_pass_shot(runtime, viewer, stopped);
  if (stopped) return;
  feed_actor_input();
  texture_census(runtime, textures);
  viewer_trace(runtime);
}

}  // namespace

bool viewer_enabled() { return viewer_state().on; }

void show_viewer_notice(const std::string& text) {
  ViewerState& viewer = viewer_state();
  viewer.notice_text = text;
  viewer.notice_until = viewer.frame_count + 180;
  std::cout << "[viewer] " << text << "\n";
}

void viewer_frame(kelprun::Runtime& runtime) {
  ViewerState& viewer = viewer_state();
  if (!viewer.on) return;
  // Counted before anything else, since scripted keys, notices and face loading all compare
  // against this frame's number.
  ++viewer.frame_count;
  if (!viewer_battle_active()) viewer_set_caption(viewer_recording_status().saving ? "SAVING" : "");
  if (setup_gate(runtime, viewer)) return;
  if (!viewer_battle_active()) return;
  first_active_frame(viewer);
  load_faces_when_due(runtime, viewer);
  // Taken once per frame and shared, so the palette notes and the texture census work from the
  // same list.
  const std::vector<ViewerTexture> textures =
      viewer_links().take_frame_texture_list ? viewer_links().take_frame_texture_list() : std::vector<ViewerTexture>{};
  note_drawn_palettes(textures);
  animate_mouths();
  count_ready_frames(runtime, viewer);
  // The request stays set until the battle has begun and the leave succeeds. Then reload_pending
  // lets setup_gate arm the new battle, and clearing battle_seen makes the start work run again
  // for it.
  if (viewer.leave_requested && viewer_battle_begun() && viewer_links().leave_battle && viewer_links().leave_battle()) {
    viewer.reload_pending = true;
    viewer.leave_requested = false;
    viewer.battle_seen = false;
    return;
  }
  handle_viewer_keys();
  // Tested again because the key handlers have run since the check above.
  if (viewer_battle_active()) active_battle_steps(runtime, viewer, textures);
}

}  // namespace talvok
