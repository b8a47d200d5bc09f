#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// The model viewer's records: its one state (configuration from the set-up, working fields of
// the frame step, keys and shots), the nine presets, the camera marks and the two actors'
// faces. Main thread only.
namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

struct ScriptedKey {
  u64 frame = 0;  // the viewer frame at which it counts as pressed
  u32 key = 0;    // virtual-key code
};

struct ViewerPreset {
  bool used = false;
  std::string character;
  std::string character2;  // empty: the same as actor 1
  i32 expression = 0;
  i32 expression2 = 0;
  i32 move = 0;
  bool speaking = false;
  bool speaking2 = false;
  bool hud_hidden = false;
  bool panel_hidden = false;
  bool loop = false;
  bool intro = false;  // recalling always brings the cast on stage again
};

inline constexpr float kGlideSecondsMin = 0.25f;
inline constexpr float kGlideSecondsMax = 30.0f;

struct CameraMarks {
  bool a_set = false;
  bool b_set = false;
  std::array<float, 6> mark_a{};  // eye x, y, z, target x, y, z
  std::array<float, 6> mark_b{};
  float glide_seconds = 2.0f;
};

struct FaceColour {
  kelprun::u8 r = 0, g = 0, b = 0;
};

struct FaceSheet {
  std::string name;
  std::vector<kelprun::u8> pixels;
  std::vector<u32> addresses;  // every guest address holding these bytes
  std::vector<FaceColour> first_colours;  // at most 16
  std::vector<u32> palettes;   // one per address, 0 when none was found
};

struct FaceSet {
  std::vector<FaceSheet> eye_sheets;
  std::vector<FaceSheet> mouth_sheets;
  i32 expression = 0;  // 0 the game's own eyes, k the eye sheet k - 1
  bool speaking = false;
  i32 mouth = 0;
  i32 mouth_frames = 0;
  u64 mouth_step = 0;
  std::vector<u32> aliases;
  std::string code;
  std::map<u32, u32> drawn_palettes;  // texture address -> palette drawn with
};

struct ViewerState {
  bool on = false;
  kelprun::Runtime* runtime = nullptr;
  std::filesystem::path setup_path;
  std::filesystem::path next_path;
  std::filesystem::path program_folder;
  std::filesystem::path setup4_path;
  std::string character3;
  std::string character4;
  std::string character;
  std::string character2;  // empty: the same character as actor 1
  i32 stage = 1;
  std::vector<std::string> character_list;
  i32 list_index = 0;
  bool battle_seen = false, setup_tried = false;
  i32 move_index = 0;
  bool move_playing = false, move_loop = false, free_camera = false;
  u64 move_step = 0;
  i32 move_step_frames = 0;
  i32 move_pause = 0;
  u64 frame_count = 0, battle_start_frame = 0;
  std::vector<ScriptedKey> scripted_keys;
  bool reload_pending = false, leave_requested = false, hud_hidden = false, panel_hidden = false;
  std::array<i32, 2> face_tries{};
  std::filesystem::path presets_path;
  std::string notice_text;
  u64 notice_until = 0;
  i32 ready_count = 0;

  // The frame step's switches and key state.
  bool clean_view = false;
  bool clean_for_shot = false;
  i32 beauty_delay = 0;
  std::array<kelprun::u8, 256> viewer_key_state{};
  ViewerPreset pending_preset;

  // Recordings, glides and shots.
  bool recording = false;
  i32 rec_countdown = 0;
  bool saved_hud_hidden = false, saved_panel_hidden = false;
  bool mark_glide_playing = false;
  u64 mark_glide_start = 0;
  i32 mark_glide_frames = 0;
  i32 shot_state = 0;  // 0 idle, 1 waiting for the recording, 2 on mark A, 3 gliding, 4 finishing
  u64 shot_state_frame = 0;
  i32 idle_frames = 0;
  std::string last_record_report;
};

ViewerState& viewer_state();
// Slots 1 to 9 are the presets file's; slot 0 is never filled.
std::array<ViewerPreset, 10>& viewer_presets();
CameraMarks& camera_marks();
std::array<FaceSet, 2>& viewer_faces();

// Every viewer record back to its start (tests): state, presets, marks, faces, director.
void reset_viewer_records();

}  // namespace talvok
