#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// What the viewer uses of the rest of the host: the replay module's viewer battle and live
// recording, the host's switches, the keyboard and pad, the cameras and the renderer's alias
// map. The program fills them at start-up; an empty member is a piece that is not there (no
// battle is armed, no recording starts, no alias is made), and tests fill their own.
namespace talvok {

struct LiveRecordingStatus {
  bool recording = false;
  bool saving = false;  // a save is still running and no recording
  kelprun::u64 frames = 0;
  kelprun::u64 frames_left_out = 0;
  int fps = 60;
  std::string saved_path;
  std::string message;
};

struct ViewerActorPose {
  float x = 0, y = 0, z = 0;
  float degrees = 0;
};

struct ViewerTexture {
  kelprun::u32 address = 0, width = 0, height = 0, palette = 0;
};

struct ViewerLinks {
  // The replay module's viewer battle.
  std::function<bool()> battle_active;
  std::function<bool()> battle_begun;
  std::function<bool(const std::string& path, const std::string& code1, const std::string& form1,
                     const std::string& code2, const std::string& form2, kelprun::i32 stage, std::string& error)>
      battle_setup;
  std::function<bool(const std::string& path, const std::array<std::string, 4>& codes, kelprun::i32 stage,
                     std::string& error)>
      battle_setup4;
  std::function<bool()> leave_battle;
  std::function<bool()> return_failed;
  std::function<void(kelprun::u32 word)> set_actor_input;
  std::function<void(int slot, kelprun::u32 word)> set_slot_input;
  std::function<void(const std::array<kelprun::u32, 4>& colours)> set_actor_colors;
  std::function<void(bool four)> set_actor_count;
  std::function<bool()> replay_menu_showing;
  std::function<void()> launch_replay_from_main_menu;
  // Live recording.
  std::function<LiveRecordingStatus()> live_recording_status;
  std::function<bool(const std::filesystem::path& path, std::string& error)> start_live_recording;
  std::function<void()> stop_live_recording;
  // Names.
  std::function<std::string(const std::string& code)> fighter_display_name;
  std::function<std::string(const std::string& code)> other_form_code;
  std::function<std::string(kelprun::u32 action)> action_name;
  // Keyboard, pad and the host's switches.
  std::function<bool(int key)> host_key_down;
  std::function<void(bool on, kelprun::u32 buttons, kelprun::u8 x, kelprun::u8 y)> force_pad_input;
  std::function<void(const std::string& text)> set_overlay_caption;
  std::function<void(bool on)> set_hide_game_hud;
  std::function<void(bool on)> set_hide_overlay;
  std::function<void(bool on)> set_frame_data_display;
  std::function<void(bool on)> set_free_camera;
  std::function<void(bool on)> set_spirit_refill;
  std::function<bool()> frame_meter_on;
  // Cameras and actors.
  std::function<void(bool on, const std::array<float, 3>& eye, const std::array<float, 3>& target)>
      set_camera_override;
  std::function<bool(std::array<float, 3>& position, std::array<float, 3>& direction)> current_camera_pose;
  std::function<bool(int row, ViewerActorPose& pose)> actor_pose;
  std::function<bool(int actor, float x, float y, float z, float degrees)> place_actor;
  std::function<float()> current_fov_degrees;
  std::function<void(float degrees)> set_fov_override;
  // The sound output's extra sound (16-bit stereo at 44100 Hz; empty ends it).
  std::function<void(std::vector<kelprun::i16> samples)> set_extra_sound;
  // The renderer and the disc.
  std::function<void(kelprun::u32 address, kelprun::u32 alias)> set_vram_alias;
  std::function<std::vector<ViewerTexture>()> take_frame_texture_list;
  std::function<void(const std::filesystem::path& prefix, kelprun::u64 width, kelprun::u64 height, bool scene)>
      request_pass_shot;
  std::function<kelprun::u64(std::string& text)> pass_shot_result;
  std::function<bool(kelprun::Runtime& runtime, const std::string& pack, const std::string& entry,
                     std::vector<kelprun::u8>& bytes, std::string& error)>
      read_pack_entry;
};

ViewerLinks& viewer_links();

// The links' answers with their absent forms: no battle, no pose, the upper-cased code as the
// name, and the rest doing nothing.
bool viewer_battle_active();
bool viewer_battle_begun();
bool viewer_host_key_down(int key);
bool viewer_frame_meter_on();
LiveRecordingStatus viewer_recording_status();
std::string viewer_display_name(const std::string& code);
bool viewer_pose_of(int row, ViewerActorPose& pose);
void viewer_camera_override(bool on, const std::array<float, 6>& pose);
void viewer_set_alias(kelprun::u32 address, kelprun::u32 alias);
void viewer_set_caption(const std::string& text);
void viewer_set_hide_game_hud(bool on);
void viewer_set_hide_overlay(bool on);
void viewer_set_frame_data(bool on);
void viewer_set_free_camera(bool on);

}  // namespace talvok
