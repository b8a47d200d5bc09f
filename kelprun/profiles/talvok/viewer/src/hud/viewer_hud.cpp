/*
 * Gathers the text and flags the viewer's overlay shows from the viewer, director, camera mark and
 * face state, plus one value read from guest memory. viewer_hud_text builds a new result at each
 * call and decides first how much to fill in: nothing while the viewer is off, only the loading
 * text during a scene change, nothing more until a battle is active, then everything. The helpers
 * each make one line and return an empty string when theirs does not apply.
 */
#include "talvok/viewer/viewer_hud.h"

#include <cstdio>

#include "kelprun/runtime.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/faces.h"
#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {

namespace {

std::string cast_names(const ViewerState& viewer) {
  std::string text = viewer_display_name(viewer.character);
  if (!viewer.character2.empty()) text += " and " + viewer_display_name(viewer.character2);
  return text;
}

// expression counts from 1, so 2 names eye_sheets[1]. A value past the list can occur because
// load_actor_faces keeps the expression when a character with fewer sheets is loaded; it reads as
// the game's own face.
std::string expression_name(const FaceSet& set) {
  if (set.expression <= 0 || set.expression > static_cast<i32>(set.eye_sheets.size())) return "game's own";
  return set.eye_sheets[static_cast<std::size_t>(set.expression - 1)].name;
}

// The end needs all cues fired, the programs of actors 0 and 1 run out and no camera glide left. A
// program without steps counts as finished.
bool director_ended(const DirectorState& director) {
  const auto finished = [&](int actor) {
    const ActorInputProgram& program = director.actor_programs[static_cast<std::size_t>(actor)];
    return program.step >= program.steps.size();
  };
  return director.next_cue >= director.cues.size() && finished(0) && finished(1) && director.glide_frames == 0;
}

std::string director_line(const ViewerState& viewer) {
  const DirectorState& director = director_state();
  if (!director.running && !director.armed) return {};
  const std::string path = director.script_path.string();
  // Cuts at the last separator of either kind, so the script's file name is left whichever way its
  // path was written.
  const std::size_t slash = path.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Counts 60 frames to a second: 180 frames after start_frame reads as 3 s. An armed director has
  // not started, so it shows 0.
  const double seconds = director.running ? static_cast<double>(viewer.frame_count - director.start_frame) / 60.0 : 0.0;
  // snprintf cuts the text at 200 characters, so a very long script name can push out the cue
  // counter. The state below is appended to a std::string and is never cut.
  char text[201];
  std::snprintf(text, sizeof text, "%s  %.0f s  cue %zu/%zu", name.c_str(), seconds, director.next_cue,
                director.cues.size());
  std::string line = text;
  // Waiting outranks ended, and ended outranks the cue text, so only one of the three is appended.
  if (director.armed) return line + "  (waiting for the battle)";
  if (director_ended(director)) return line + "  (ended)";
  if (!director.cue_text.empty()) return line + ": " + director.cue_text;
  return line;
}

std::string shot_line(const ViewerState& viewer) {
  const CameraMarks& marks = camera_marks();
  char text[221];
  // Enter is labelled glide only with the free camera on and both marks set; otherwise it is
  // labelled move.
  std::snprintf(text, sizeof text, "SHOT  [ A %s  ] B %s  %.2f s -/=  Enter %s  Shift+Enter shot  F9 rec",
                marks.a_set ? "set" : "-", marks.b_set ? "set" : "-", static_cast<double>(marks.glide_seconds),
                viewer.free_camera && marks.a_set && marks.b_set ? "glide" : "move");
  return text;
}

// Describes the action of the object in slot 0. A slot entry is two words: the first must be 1,
// the second is the object's address, and the action word lies 1512 bytes into the object. An
// unreadable address gives an empty text.
std::string action_text(const ViewerState& viewer) {
  if (viewer.runtime == nullptr) return {};
  const kelprun::GuestMemory& memory = viewer.runtime->memory;
  constexpr u32 kSlotZero = TALVOK_GUEST_OBJECT_SLOT_TABLE;
  if (!memory.in_range(kSlotZero, 8) || memory.load32(kSlotZero) != 1) return {};
  const u32 action_address = memory.load32(kSlotZero + 4) + 1512;
  if (!memory.in_range(action_address, 4)) return {};
  const u32 action = memory.load32(action_address);
  if (action == 0) return "Standing";
  char number[16];
  std::snprintf(number, sizeof number, "0x%X", action);
  // Without the link the name is empty and only the number remains, as in "  (0x1A)".
  const std::string name = viewer_links().action_name ? viewer_links().action_name(action) : std::string();
  return name + "  (" + number + ")";
}

}  // namespace

ViewerHudText viewer_hud_text() {
  ViewerHudText hud;
  const ViewerState& viewer = viewer_state();
  if (!viewer.on) return hud;
  // Tested before the battle check, so that the loading text also shows while no battle is active.
  if (viewer.reload_pending || viewer.leave_requested) {
    hud.loading = true;
    hud.loading_text = cast_names(viewer);
    return hud;
  }
  if (!viewer_battle_active()) return hud;
  hud.active = true;
  hud.name1 = viewer_display_name(viewer.character);
  hud.code1 = viewer.character;
  if (!viewer.character2.empty()) hud.name2 = viewer_display_name(viewer.character2);
  // The list can be empty, and list_index is then 0 with nothing behind it. The selected name is
  // filled in only when it differs from the character on stage.
  if (!viewer.character_list.empty()) {
    const std::string& selected = viewer.character_list[static_cast<std::size_t>(viewer.list_index)];
    if (selected != viewer.character) hud.selected_name = viewer_display_name(selected);
  }
  hud.list_index = static_cast<u32>(viewer.list_index);
  hud.list_size = static_cast<u32>(viewer.character_list.size());
  for (const ViewerMove& move : viewer_move_list()) hud.move_names.push_back(move.name);
  hud.move_index = static_cast<u32>(viewer.move_index);
  hud.move_playing = viewer.move_playing;
  hud.move_loop = viewer.move_loop;
  hud.free_camera = viewer.free_camera;
  hud.panel_shown = !viewer.panel_hidden;
  hud.hud_hidden = viewer.hud_hidden;
  // The face fields describe actor 0 alone.
  const FaceSet& face = viewer_faces()[0];
  hud.expression_name = expression_name(face);
  hud.eye_sheets_found = static_cast<u32>(found_sheet_count(face.eye_sheets));
  hud.mouth_sheets_found = static_cast<u32>(found_sheet_count(face.mouth_sheets));
  hud.speaking = face.speaking;
  hud.director_line = director_line(viewer);
  // notice_until is the first frame without the notice.
  if (viewer.frame_count < viewer.notice_until) hud.notice = viewer.notice_text;
  hud.shot_line = shot_line(viewer);
  hud.action_text = action_text(viewer);
  return hud;
}

}  // namespace talvok
