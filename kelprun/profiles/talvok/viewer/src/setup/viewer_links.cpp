/*
 * Passes the viewer's questions and requests to the host program through optional callbacks held
 * in one shared record. A callback that is not set counts as a plain "no", an empty status or no
 * action, so the viewer's code can call these functions without testing the links itself.
 */
#include "talvok/viewer/viewer_links.h"

#include <cctype>

namespace talvok {

// The record is created on first use and returned by reference, so a callback assigned here takes
// effect from the next call on.
ViewerLinks& viewer_links() {
  static ViewerLinks links;
  return links;
}

namespace {

// Meant for requests without an answer: a result from the callback would be dropped.
template <typename Call, typename... Args>
void call_if_there(const Call& call, Args&&... args) {
  if (call) call(std::forward<Args>(args)...);
}

}  // namespace

// The left side of && tests the link first, because calling an empty std::function would throw.
bool viewer_battle_active() { return viewer_links().battle_active && viewer_links().battle_active(); }
bool viewer_battle_begun() { return viewer_links().battle_begun && viewer_links().battle_begun(); }
bool viewer_host_key_down(int key) { return viewer_links().host_key_down && viewer_links().host_key_down(key); }
bool viewer_frame_meter_on() { return viewer_links().frame_meter_on && viewer_links().frame_meter_on(); }

LiveRecordingStatus viewer_recording_status() {
  if (!viewer_links().live_recording_status) return {};
  return viewer_links().live_recording_status();
}

std::string viewer_display_name(const std::string& code) {
  // Without a host name the code itself is shown in capitals, so "abc" becomes "ABC".
  if (viewer_links().fighter_display_name) return viewer_links().fighter_display_name(code);
  std::string upper = code;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool viewer_pose_of(int row, ViewerActorPose& pose) {
  return viewer_links().actor_pose && viewer_links().actor_pose(row, pose);
}

// The six numbers are handed over as two groups of three, in their stored order. Callers switching
// the override off pass an all-zero pose.
void viewer_camera_override(bool on, const std::array<float, 6>& pose) {
  call_if_there(viewer_links().set_camera_override, on, std::array<float, 3>{pose[0], pose[1], pose[2]},
                std::array<float, 3>{pose[3], pose[4], pose[5]});
}

void viewer_set_alias(kelprun::u32 address, kelprun::u32 alias) { call_if_there(viewer_links().set_vram_alias, address, alias); }
void viewer_set_caption(const std::string& text) { call_if_there(viewer_links().set_overlay_caption, text); }
void viewer_set_hide_game_hud(bool on) { call_if_there(viewer_links().set_hide_game_hud, on); }
void viewer_set_hide_overlay(bool on) { call_if_there(viewer_links().set_hide_overlay, on); }
void viewer_set_frame_data(bool on) { call_if_there(viewer_links().set_frame_data_display, on); }
void viewer_set_free_camera(bool on) { call_if_there(viewer_links().set_free_camera, on); }

}  // namespace talvok
