/*
 * Fills the function table behind viewer_links(), through which the viewer reaches the replay,
 * renderer, input, recording and game state code. Functions whose signatures already fit are
 * assigned directly; the others are wrapped in lambdas that convert types or supply the runtime.
 * install_viewer does this linking first, then runs the viewer's setup and registers its frame
 * step. Renderer state is looked up through gpu_state() at each call, so the lambdas capture only
 * the runtime and the settings, and both must outlive the links.
 */
#include "talvok/host/viewer_install.h"

#include <cmath>
#include <numbers>

#include "kelprun/runtime.h"
#include "talvok/capture/live_recording.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/action_names.h"
#include "talvok/game_state/viewer_pose.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pass_shot.h"
#include "talvok/host/sound_sink.h"
#include "talvok/input/keyboard.h"
#include "talvok/io/pack_reads.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pictures/roster_names.h"
#include "talvok/replay/replay.h"
#include "talvok/replay/viewer_battle.h"
#include "talvok/settings/settings_state.h"
#include "talvok/training/camera_math.h"
#include "talvok/training/host_cameras.h"
#include "talvok/training/position_reset.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_hud.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_setup.h"

namespace talvok {

namespace {

Vec3 wide(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }

void link_switches(const SettingsState& settings) {
  ViewerLinks& links = viewer_links();
  links.host_key_down = host_key_down;
  links.force_pad_input = force_pad_input;
  links.set_overlay_caption = set_overlay_caption;
  links.set_hide_overlay = set_hide_overlay;
  links.set_frame_data_display = set_frame_data_display;
  links.set_free_camera = set_free_camera;
  links.set_hide_game_hud = [](bool on) { gpu_state().camera.hide_game_hud = on; };
  links.set_spirit_refill = set_spirit_refill;
  links.frame_meter_on = [&settings] { return settings.live.frame_meter; };
  links.action_name = [](kelprun::u32 action) { return std::string(action_name(action)); };
  // The renderer keeps the override as the projection's vertical scale (0: the game's own).
  links.set_fov_override = [](float degrees) {
    // The setter is called for every angle, but its result is kept only strictly between 1 and 179
    // degrees. An angle of 0 therefore stores 0 and ends the override, while 60 stores the focal
    // value the setter returned.
    const double focal = set_fov_override(degrees);
    gpu_state().camera.focal_factor = degrees > 1 && degrees < 179 ? static_cast<float>(focal) : 0.0f;
  };
  links.current_fov_degrees = [] {
    const float focal = gpu_state().camera.focal_factor;
    // Turns the vertical scale back into an angle, as scale = 1 / tan(angle / 2): a scale of 1
    // gives 2 * atan(1) = 90 degrees, and 1.732 gives about 60. The test for a positive value also
    // keeps the division away from zero.
    if (focal > 0) return static_cast<float>(2 * std::atan(1 / static_cast<double>(focal)) * 180 / std::numbers::pi);
    return static_cast<float>(game_view_fov(gpu_state().matrices.projection_matrix));
  };
}

// The viewer's battle through the replay module.
void link_battle() {
  ViewerLinks& links = viewer_links();
  links.battle_active = replay_viewer_battle_active;
  // The draw code gets the same predicate as the viewer, so the two cannot disagree on whether a
  // viewer battle is running.
  draw_hooks().viewer_battle_active = replay_viewer_battle_active;
  links.battle_begun = viewer_battle_fighting;
  links.battle_setup = viewer_battle_setup;
  links.battle_setup4 = viewer_battle_setup_four;
  links.leave_battle = viewer_leave_battle;
  links.return_failed = viewer_leave_gave_up;
  links.set_actor_input = set_viewer_actor_input;
  links.set_slot_input = [](int slot, kelprun::u32 word) { set_viewer_slot_input(static_cast<unsigned>(slot), word); };
  links.set_actor_colors = [](const std::array<kelprun::u32, 4>& colours) {
    std::array<kelprun::i32, 4> choices{};
    // The cast keeps the bit pattern, so a colour word of 0xFFFFFFFF becomes the choice -1.
    for (std::size_t i = 0; i < 4; ++i) choices[i] = static_cast<kelprun::i32>(colours[i]);
    set_viewer_colours(choices);
  };
  links.set_actor_count = set_four_actor_mode;
}

void link_recording() {
  ViewerLinks& links = viewer_links();
  links.start_live_recording = start_live_recording;
  links.stop_live_recording = stop_live_recording;
  links.live_recording_status = [] {
    // The report is fetched once per call, so all the copied fields come from the same snapshot.
    const LiveRecordingReport report = live_recording_status();
    LiveRecordingStatus status;
    status.recording = report.recording;
    status.saving = report.stopping;
    status.frames = report.frames;
    status.frames_left_out = report.left_out;
    status.fps = report.frame_rate;
    status.saved_path = report.saved_path;
    status.message = report.message;
    return status;
  };
}

void link_game(kelprun::Runtime& runtime) {
  ViewerLinks& links = viewer_links();
  links.replay_menu_showing = replay_menu_showing;
  links.fighter_display_name = fighter_display_name;
  links.other_form_code = other_form_code;
  links.launch_replay_from_main_menu = [] { launch_replay_from_main_menu(); };
  links.set_camera_override = [](bool on, const std::array<float, 3>& eye, const std::array<float, 3>& target) {
    // The same override_view is handed to current_camera_pose below, so setting and reading the
    // camera work on one shared state.
    set_camera_override(gpu_state().views.override_view, on, wide(eye), wide(target));
  };
  links.current_camera_pose = [](std::array<float, 3>& position, std::array<float, 3>& direction) {
    CameraPose pose;
    // On failure the two output arrays keep their old contents, so a caller must test the result
    // before using them.
    if (!current_camera_pose(gpu_state().views.override_view, gpu_state().matrices.view_matrix, pose)) return false;
    for (int i = 0; i < 3; ++i) {
      position[i] = static_cast<float>(pose.position[i]);
      direction[i] = static_cast<float>(pose.direction[i]);
    }
    return true;
  };
  links.actor_pose = [&runtime](int row, ViewerActorPose& out) {
    ViewerPose pose;
    // As with the camera pose, out is written only when the actor's pose could be read.
    if (!viewer_actor_pose(runtime.memory, row, pose)) return false;
    out = {pose.x, pose.y, pose.z, pose.degrees};
    return true;
  };
  links.place_actor = [&runtime](int actor, float x, float y, float z, float degrees) {
    // Whether a viewer battle is active is asked at the moment of placing, not when the link is
    // made.
    return place_actor(runtime.memory, actor, {x, y, z}, degrees, viewer_battle_active());
  };
  links.set_extra_sound = [](std::vector<kelprun::i16> samples) { set_extra_sound(std::move(samples)); };
  links.set_vram_alias = set_vram_alias;
  links.take_frame_texture_list = [] {
    std::vector<ViewerTexture> textures;
    for (const FrameTexture& t : take_frame_texture_list()) {
      textures.push_back({t.address, t.width, t.height, t.clut_address});
    }
    return textures;
  };
  links.request_pass_shot = request_pass_shot;
  links.pass_shot_result = pass_shot_result;
  links.read_pack_entry = [](kelprun::Runtime& rt, const std::string& pack, const std::string& entry,
                             std::vector<kelprun::u8>& bytes, std::string& error) {
    // This link uses the runtime passed by its caller, not a captured one. On failure bytes stays
    // untouched and error is what the reader was given to fill; on success the data is moved into
    // bytes without a copy.
    std::optional<std::vector<kelprun::u8>> read = read_pack_entry(rt, pack, entry, error);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
  };
}

}  // namespace

// The links are filled before viewer_setup runs, so anything it calls through them is already set.
// A link added later belongs in one of the four link functions, not after the setup call.
void install_viewer(kelprun::Runtime& runtime, const SettingsState& settings,
                    const std::filesystem::path& program_folder) {
  link_switches(settings);
  link_battle();
  link_recording();
  link_game(runtime);
  install_director();
  viewer_setup(runtime, program_folder);
  host_feature_hooks().viewer_mode_on = viewer_enabled;
  host_feature_hooks().viewer_free_camera = [] { return viewer_hud_text().free_camera; };
  // The step ignores the framebuffer it is offered and passes on only the runtime.
  set_frame_step(FrameStepName::viewer, [](kelprun::Runtime& rt, const ShownFramebuffer&) { viewer_frame(rt); });
}

}  // namespace talvok
