/*
 * Runs the training tools once for each frame of a training battle. An action comes from a click
 * on the overlay or, while the game itself is paused, from the right stick moving over the tools
 * panel; keys_and_actions() joins it with the function keys and carries it out. When the tools'
 * own pause is on, pause_loop() then holds the frame until the pause ends, one frame is asked for
 * or the window closes. The TrainingTools object lives for a single frame, so whatever must last
 * sits in the training switches of the host state.
 */
#include "talvok/host/training_tools.h"

#include <cmath>
#include <ostream>

#include "kelprun/runtime.h"
#include "screens/screen_frame.h"
#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/host/developer_camera.h"
#include "talvok/host/host_state.h"
#include "talvok/host/picture_point.h"
#include "talvok/host/window_switches.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/overlay/overlay_layer.h"
#include "talvok/settings/settings_apply.h"

namespace talvok {
namespace {

// A held stick repeats after 350 ms and then every 120 ms.
constexpr kelprun::i64 kFirstRepeatNs = 350'000'000;
constexpr kelprun::i64 kRepeatNs = 120'000'000;
constexpr kelprun::i64 kPauseSleepNs = 10'000'000;
constexpr int kPanelRows = 7;
constexpr int kScriptedKeyEvery = 6;
// Counted in passes of the pause loop. With 10 ms of sleep in each, 20 passes make a redraw about
// five times a second.
constexpr int kVulkanRedrawEvery = 20;
constexpr kelprun::u32 kStickClick = 0x40;
// Ordered from the fastest to the slowest; next_time_scale() walks this list by index.
constexpr int kTimeScales[] = {10, 7, 5, 3, 2, 1};
// Numbers of the function keys polled on each frame, in a battle or not. They index the array in
// keys_and_actions(), so none may exceed 12.
constexpr int kUnwatchedKeys[] = {2, 3, 5, 6, 7, 8, 9, 10, 12};

enum Direction { kNone = 0, kUp, kDown, kLeft, kRight };

// These values are compared directly with the result of training_overlay_hit(), so the two must
// agree. 0 is left free for no action.
enum Action {
  kRecord = 1,
  kPlayDummy = 2,
  kPlaySelf = 3,
  kStop = 4,
  kFrameData = 11,
  kInputDisplay = 12,
  kRecorderPanel = 13,
  kDummyAi = 14,
  kGhostRecording = 15,
  kTimeScale = 16,
  kPositionReset = 17,
};

bool hook_true(const std::function<bool()>& hook) { return hook && hook(); }

void command(const char* text) {
  HostFeatureHooks& hooks = host_feature_hooks();
  if (hooks.recorder_command) hooks.recorder_command(text);
}

int dummy_ai() {
  const HostFeatureHooks& hooks = host_feature_hooks();
  return hooks.training_dummy_ai ? hooks.training_dummy_ai() : 0;
}

void set_dummy_ai(int mode) {
  HostFeatureHooks& hooks = host_feature_hooks();
  if (hooks.set_training_dummy_ai) hooks.set_training_dummy_ai(mode);
}

bool recorder_recording() {
  const HostFeatureHooks& hooks = host_feature_hooks();
  return hooks.recorder_status && hooks.recorder_status().state == 1;
}

// One change of the settings record, applied and saved.
template <typename Change>
void change_settings(kelprun::Runtime& runtime, Change change) {
  SettingsState* settings = host_settings();
  if (settings == nullptr) return;
  // The change is made on a full copy of the current settings, so the other fields are applied
  // with the values they have now.
  Settings record = current_settings(*settings);
  change(record);
  apply_settings(runtime, *settings, record);
}

// A stick click that is bound to a macro belongs to that macro and must not reset the positions as
// well.
bool stick_click_is_macro() {
  for (std::size_t m = 0; m < kMacros; ++m) {
    if (macro_pad_binding(m) == static_cast<kelprun::i32>(kStickClick)) return true;
  }
  return false;
}

// Steps through kTimeScales with wrapping: from 10 a step of 1 gives 7, and from 1 it returns to
// 10. A scale missing from the list, such as 4 set in the training menu, counts as index 0, so a
// step of 1 gives 7 and a step of -1 gives 1.
int next_time_scale(int scale, int step) {
  constexpr int count = static_cast<int>(std::size(kTimeScales));
  int position = 0;
  for (int k = 0; k < count; ++k) {
    if (kTimeScales[k] == scale) position = k;
  }
  return kTimeScales[((position + step) % count + count) % count];
}

// The stick panel's action this frame (0 none) and its time-scale step.
struct PanelAction {
  int action = 0;
  int step = 0;
};

class TrainingTools {
 public:
  TrainingTools(const ScreenOpening& o, const PresentScreens::RePresent& re_present)
      : o_(o), re_present_(re_present), t_(host_state().training), hooks_(host_feature_hooks()) {}

  void frame() {
    const kelprun::GuestMemory& memory = o_.runtime.memory;
    const bool active = training_battle_active(memory);
    // Work done only as a training battle begins or ends: an old pause is dropped, and a saved
    // ghost sparring setting puts the dummy into mode 2 at the start.
    if (active != t_.tools_active) {
      t_.tools_active = active;
      t_.paused = false;
      const SettingsState* settings = host_settings();
      if (active && settings != nullptr && settings->live.ghost_sparring) set_dummy_ai(2);
      refresh_window_title();
    }
    HostState& state = host_state();
    if (!active) {
      // Presses and clicks made outside a battle are read and dropped, so that they do not act
      // once one begins.
      for (int key : kUnwatchedKeys) function_key_pressed(key);
      state.clicked = false;
      return;
    }
    point();
    int action = click();
    PanelAction panel;
    // The stick drives the panel only while the game is paused, when it is not needed for play.
    // Otherwise the row goes back to the top, a held direction is forgotten and -1 takes the row
    // marker away.
    if (game_paused(memory)) {
      panel = stick_panel();
    } else {
      t_.panel_row = 0;
      t_.held_direction = kNone;
      set_training_panel_row(-1);
    }
    // A click on the playback speed row steps towards the slowest.
    int time_step = 1;
    // A click wins over the stick when both come in the same frame.
    if (action == 0) {
      action = panel.action;
      time_step = panel.step;
    }
    const bool step = keys_and_actions(action, time_step);
    // Without a pause the frame goes on at once. A true step can only come back with the pause on.
    if (!t_.paused) return;
    pause_loop(step);
  }

 private:
  // The overlay takes places as fractions of the picture.
  static float fraction(int at, int size) { return static_cast<float>(at) / static_cast<float>(size); }

  static void point() {
    int x = 0;
    int y = 0;
    if (pointer_in_picture(x, y)) set_overlay_pointer(fraction(x, 480), fraction(y, 272));
  }

  int click() {
    int x = 0;
    int y = 0;
    int clicks = 0;
    if (!take_picture_click(x, y, clicks)) return 0;
    const int action = training_overlay_hit(fraction(x, 480), fraction(y, 272));
    if (action != 0) ++t_.overlay_clicks;
    return action;
  }

  PanelAction stick_panel() {
    XInputGamepad pad;
    const bool controller = read_host_controller(pad);
    const float x = controller ? static_cast<float>(pad.rx) / 32767.0f : 0.0f;
    const float y = controller ? static_cast<float>(pad.ry) / 32767.0f : 0.0f;
    // The stronger axis decides and a tie goes to the vertical: x 0.3 with y -0.8 is down. A
    // centred stick also comes out as down, but its magnitude of 0 starts nothing.
    const int direction = std::fabs(y) >= std::fabs(x) ? (y > 0 ? kUp : kDown) : (x < 0 ? kLeft : kRight);
    const float magnitude = std::max(std::fabs(x), std::fabs(y));
    const kelprun::i64 now = o_.clock.now_ns();
    int acting = kNone;
    // A push starts above 0.55 and ends below 0.4; the gap keeps a stick resting near one limit
    // from firing again and again. Up and down repeat while held, left and right act once for each
    // push, and a new direction counts only after a release.
    if (t_.held_direction != kNone) {
      if (magnitude < 0.4f) {
        t_.held_direction = kNone;
      } else if ((t_.held_direction == kUp || t_.held_direction == kDown) && t_.held_direction == direction &&
                 now >= t_.repeat_at_ns) {
        acting = direction;
        t_.repeat_at_ns = now + kRepeatNs;
      }
    } else if (magnitude > 0.55f) {
      t_.held_direction = direction;
      t_.repeat_at_ns = now + kFirstRepeatNs;
      acting = direction;
    }
    const PanelAction panel = act_on_row(acting);
    set_training_panel_row(controller ? t_.panel_row : -1);
    if (acting != kNone && macro_trace_on()) {
      o_.log << "[training tools] stick " << acting << ", row " << t_.panel_row << ", action " << panel.action
             << std::endl;
    }
    return panel;
  }

  // Left asks for off and right for on, but the actions themselves toggle. One is therefore
  // returned only when the present state differs: right on row 0 with the frame meter already on
  // gives 0.
  PanelAction act_on_row(int acting) {
    if (acting == kUp) t_.panel_row = (t_.panel_row + kPanelRows - 1) % kPanelRows;
    if (acting == kDown) t_.panel_row = (t_.panel_row + 1) % kPanelRows;
    if (acting != kLeft && acting != kRight) return {};
    const bool on = acting == kRight;
    const SettingsState* settings = host_settings();
    const bool input_display = settings != nullptr && settings->live.input_display;
    switch (t_.panel_row) {
      case 0: return {on != t_.frame_meter ? kFrameData : 0, 0};
      case 1: return {on != input_display ? kInputDisplay : 0, 0};
      case 2: return {on != t_.recorder_panel ? kRecorderPanel : 0, 0};
      case 3: return {on != (dummy_ai() == 2) ? kDummyAi : 0, 0};
      case 4: return {on != hook_true(hooks_.ghost_recording_active) ? kGhostRecording : 0, 0};
      // Right steps towards the slower speeds and left towards the faster ones.
      case 5: return {kTimeScale, on ? 1 : -1};
      default: return {on ? kPositionReset : 0, 0};
    }
  }

  // Brings the panel up with a recorder command, so its effect can be seen; an open panel stays
  // open.
  void recorder_panel_on() {
    if (t_.recorder_panel) return;
    t_.recorder_panel = true;
    refresh_window_title();
  }

  // True when a single frame was asked.
  bool keys_and_actions(int action, int time_step) {
    bool f[13] = {};
    // All keys are read before anything acts, and keys outside the list stay false.
    for (int key : kUnwatchedKeys) f[key] = function_key_pressed(key);
    const bool stick_click = host_controller().l3_pressed && !stick_click_is_macro();
    if (f[6] || action == kRecord) {
      recorder_panel_on();
      command(recorder_recording() ? "stop" : "rec quick");
    }
    if (f[7] || action == kPlayDummy) {
      recorder_panel_on();
      command("dummy quick loop");
    }
    if (f[8] || action == kPlaySelf) {
      recorder_panel_on();
      command("self quick");
    }
    // F9 does not stop the recorder while viewer mode is on, but the stop action from the overlay
    // still does.
    if ((f[9] && !hook_true(hooks_.viewer_mode_on)) || action == kStop) command("stop");
    if (f[10] || action == kRecorderPanel) {
      t_.recorder_panel = !t_.recorder_panel;
      refresh_window_title();
    }
    // The hook is the last test, so a reset is requested only when asked for, and counted only
    // when it was granted.
    if ((f[12] || stick_click || action == kPositionReset) && hook_true(hooks_.request_training_position_reset)) {
      ++t_.position_resets;
    }
    if (action == kInputDisplay) change_settings(o_.runtime, [](Settings& s) { s.input_display = !s.input_display; });
    if (action == kDummyAi) {
      // The mode is read once so that the saved setting and the live mode agree: from 2 they
      // become off and 0, from any other mode on and 2.
      const int mode = dummy_ai();
      change_settings(o_.runtime, [mode](Settings& s) { s.ghost_sparring = mode != 2; });
      set_dummy_ai(mode == 2 ? 0 : 2);
      refresh_window_title();
    }
    if (action == kGhostRecording) {
      if (hooks_.set_ghost_recording) hooks_.set_ghost_recording(!hook_true(hooks_.ghost_recording_active));
      refresh_window_title();
    }
    if (action == kTimeScale) {
      t_.time_scale = next_time_scale(t_.time_scale, time_step);
      ++t_.time_scale_changes;
      refresh_window_title();
    }
    if (f[5] || action == kFrameData) {
      t_.frame_meter = !t_.frame_meter;
      ++t_.frame_meter_switches;
      const bool on = t_.frame_meter;
      // Saves the value just set instead of toggling the stored one, so the two cannot drift
      // apart.
      change_settings(o_.runtime, [on](Settings& s) { s.frame_meter = on; });
      refresh_window_title();
    }
    if (f[2]) {
      t_.paused = !t_.paused;
      if (t_.paused) ++t_.pauses;
      refresh_window_title();
    }
    // F3 in a running game only pauses. Once paused, also by F2 in this same call, it asks for one
    // frame.
    if (!f[3]) return false;
    if (t_.paused) return true;
    t_.paused = true;
    ++t_.pauses;
    refresh_window_title();
    return false;
  }

  // With step already true the loop is skipped and the frame goes through. paused stays set, so
  // the next frame stops here again.
  void pause_loop(bool step) {
    HostState& state = host_state();
    pause_sound_for_screen();
    // Starts from the key's present state, so an F3 still held from the press that paused is not
    // taken as a new step.
    t_.step_key_down = host_key_down(vk::kF1 + 2);
    for (int n = 1; !step && t_.paused; ++n) {
      dispatch_window_messages();
      if (state.window_closed) {
        resume_sound_after_screen();
        // The sound is resumed first, then the closed window is reported to the runtime as an
        // error so that it can end.
        o_.runtime.record_error("The window was closed");
        return;
      }
      refresh_keyboard_focus();
      if (fullscreen_hotkeys()) re_present_(0);
      const kelprun::i32 scripted = scripted_key(n);
      const bool f3_down = host_key_down(vk::kF1 + 2);
      if ((f3_down && !t_.step_key_down) || scripted == vk::kF1 + 2) step = true;
      t_.step_key_down = f3_down;
      if (function_key_pressed(2) || scripted == vk::kF1 + 1) t_.paused = false;
      if (developer_input().developer_mode && !developer_keys(scripted)) return;
      if (state.vulkan_presenting && n % kVulkanRedrawEvery == 0) re_present_(n / kVulkanRedrawEvery);
      // No sleep once the loop is about to end, so the frame follows without delay.
      if (t_.paused && !step) o_.clock.sleep_until_ns(o_.clock.now_ns() + kPauseSleepNs);
    }
    resume_sound_after_screen();
    if (step) ++t_.frames_stepped;
    refresh_window_title();
  }

  static kelprun::i32 scripted_key(int n) {
    std::deque<kelprun::i32>& queue = menu_key_queue();
    // One scripted key is taken on passes 6, 12, 18 and so on; 0 stands for no key.
    if (n % kScriptedKeyEvery != 0 || queue.empty()) return 0;
    const kelprun::i32 key = queue.front();
    queue.pop_front();
    return key;
  }

  // F4 the free camera, F1 the training menu; false when the window was closed in the menu.
  bool developer_keys(kelprun::i32 scripted) {
    if (function_key_pressed(4) || scripted == vk::kF1 + 3) switch_free_camera(o_.log);
    if (key_pressed(vk::kF1) || scripted == vk::kF1) {
      run_training_menu(o_);
      if (host_state().window_closed) return false;
      // The pause goes on after the menu, so the sound is paused again and the game picture
      // presented in place of the menu.
      pause_sound_for_screen();
      re_present_(0);
    }
    return true;
  }

  const ScreenOpening& o_;
  const PresentScreens::RePresent& re_present_;
  TrainingSwitches& t_;
  HostFeatureHooks& hooks_;
};

}  // namespace

void training_tools_frame(const ScreenOpening& opening, const PresentScreens::RePresent& re_present) {
  // The object keeps references to both arguments, which is fine as it is gone before this call
  // returns.
  TrainingTools(opening, re_present).frame();
}

}  // namespace talvok
