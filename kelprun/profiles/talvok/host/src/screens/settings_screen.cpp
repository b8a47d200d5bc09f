/*
 * Runs the settings pages as one modal screen. A private copy of the settings is edited row by
 * row, and act compares it with the state from the start of the iteration to decide whether to
 * apply it and redraw. Input goes through page_step to the current page's row function, or to
 * capture_step while a binding waits for its key or button. The jukebox track outlives the screen
 * object, so the next opening starts on the same one.
 */
#include <algorithm>

#include "kelprun/runtime.h"
#include "screens/menu_rows.h"
#include "screens/screen_frame.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/online_music.h"
#include "talvok/determinism/determinism.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_state.h"
#include "talvok/host/menu_text_raster.h"
#include "talvok/host/settings_capture.h"
#include "talvok/input/button_prompts.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/input_scripts.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/pads/pad_library.h"
#include "talvok/settings/settings_apply.h"
#include "talvok/settings/settings_rules.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;

// The two highest bits, 0x10000 and 0x20000, are the triggers, which pad_buttons adds for macros.
constexpr u32 kCapturedButtons = 0x3F3F0;  // never the d-pad
constexpr int kHighestMenuScale = 6;
constexpr int kUpscales[3] = {0, 2, 4};

// The host-wide jukebox track, kept between openings.
int& jukebox_track() {
  static int track = 0;
  return track;
}

// Gives an index into kUpscales for any stored factor, also one the table lacks: 3 counts as
// position 1, so a step forward from it gives 4.
int upscale_position(int factor) { return factor <= 1 ? 0 : factor <= 3 ? 1 : 2; }

void read_packs(SettingsScreenState& state) {
  state.pack_names = bgm_pack_names();
  state.pack_tracks = bgm_pack_tracks(state.settings.bgm_pack);
}

class SettingsScreen {
 public:
  SettingsScreen(const ScreenOpening& opening, int first_page) : o_(opening) {
    state_.page = first_page;
    // host_settings() must not be null here. The settings are copied before read_packs, which
    // lists the tracks of the pack they name, and the rescan comes first so that the names are
    // fresh.
    state_.settings = current_settings(*host_settings());
    state_.track = jukebox_track();
    rescan_bgm_packs();
    read_packs(state_);
  }

  void run() {
    ScreenContext context{o_.runtime, o_.pixels, o_.width, o_.height, o_.clock, o_.log};
    ScreenSteps steps = menu_button_steps([this] { draw(); }, [this](const ScreenActions& a, int) { return act(a); });
    // The same preview call is made for a closed window as after a normal leave below, because run
    // returns early for other ends.
    steps.window_closed = [] { preview_bgm_track("", -1); };
    const ScreenEnd end = run_screen(context, steps);
    // Kept however the screen ended.
    jukebox_track() = state_.track;
    if (end != ScreenEnd::left) return;
    preview_bgm_track("", -1);
    leave_screen(true, true);
  }

 private:
  void draw() {
    // Remembered so that act can tell when the preview has changed since this drawing.
    preview_drawn_ = bgm_preview_index();
    fill_page_facts(state_.facts);
    MenuPage page;
    build_settings_page(state_, page);
    menu_text_raster(o_.pixels, o_.width, o_.height, state_.row, page);
  }

  ScreenStep act(const ScreenActions& a) {
    const SettingsScreenState before = state_;
    ScreenStep step;
    if (a.fullscreen_switched) {
      // Taken again from the live settings, so that a later apply does not write stale values over
      // them.
      state_.settings = current_settings(*host_settings());
      step.redraw = true;
    }
    // Decided before the step, so the confirm that starts a capture is not also read by
    // capture_step in the same iteration.
    const bool capturing = state_.capture_row != -1;
    if (!capturing) {
      step.leave = page_step(a);
    } else {
      step.redraw |= capture_step(a);
    }
    if (step.leave) return step;
    if (state_.settings != before.settings) apply(before.settings);
    if (state_.page != before.page && state_.capture_row == -1 && state_.page != kControlsPage) state_.status_line.clear();
    step.redraw |= state_.settings != before.settings || state_.capture_row != before.capture_row ||
                   state_.status_line != before.status_line || state_.row != before.row ||
                   state_.page != before.page || state_.track != before.track ||
                   state_.save_failure != before.save_failure;
    // The jukebox's preview row names what the preview does: redrawn when a preview started,
    // stopped or came to its end by itself since the last drawing.
    step.redraw |= state_.page == kJukeboxPage && bgm_preview_index() != preview_drawn_;
    return step;
  }

  void apply(const Settings& before) {
    HostState& host = host_state();
    ++host.settings_menu_changes;
    if (state_.settings.render_scale != before.render_scale || state_.settings.fullscreen != before.fullscreen) {
      state_.status_line.clear();
    }
    SettingsState& live = *host_settings();
    // The live settings are still the old ones when this call begins; its outcome goes into
    // save_failure, which act also compares for a redraw.
    note_save_outcome(state_.save_failure, apply_settings(o_.runtime, live, state_.settings), live.path.string());
    set_fullscreen(state_.settings.fullscreen, o_.log);
  }

  // True when the screen is left.
  bool page_step(const ScreenActions& a) {
    const int count = kSettingsPageRows[state_.page];
    // Confirm counts as a step forward in d but not in direction, so a row can give confirm a
    // meaning of its own: on a macro row it starts a capture, while left or right clears the
    // macro.
    const int d = a.right || a.confirm() ? 1 : a.left ? -1 : 0;
    const int direction = a.right ? 1 : a.left ? -1 : 0;
    if (a.back) return back();
    // Adding count - 1 wraps without a negative remainder: with 8 rows, row 0 goes to 7. The row's
    // own action runs after the move, so it applies to the new row.
    if (a.up) state_.row = (state_.row + count - 1) % count;
    if (a.down) state_.row = (state_.row + 1) % count;
    switch (state_.page) {
      case kPcSettingsPage: return pc_settings_row(a, d);
      case kPcGraphicsPage: return graphics_row(a, d);
      case kVisualEnhancementsPage: enhancements_row(a, d); return false;
      case kControlsPage: controls_row(a, d, direction); return false;
      default: jukebox_row(a, d, direction); return false;
    }
  }

  // A subpage returns to the row that opened it; on the other pages back leaves the screen.
  bool back() {
    switch (state_.page) {
      case kVisualEnhancementsPage: go(kPcGraphicsPage, 6); return false;
      case kControlsPage: go(kPcSettingsPage, 0); return false;
      case kJukeboxPage: go(kPcSettingsPage, 1); return false;
      default: return true;
    }
  }

  void go(int page, int row) {
    state_.page = page;
    state_.row = row;
  }

  bool pc_settings_row(const ScreenActions& a, int d) {
    Settings& s = state_.settings;
    switch (state_.row) {
      case 0:
        if (a.confirm()) go(kControlsPage, 0);
        return false;
      case 1:
        if (a.confirm()) {
          go(kJukeboxPage, 0);
          // Read again because the pack may have changed since the last look.
          read_packs(state_);
        }
        return false;
      case 2:
        if (d != 0) s.offline_set_format = step_offline_set(s.offline_set_format, d);
        return false;
      case 3:
        if (d != 0) s.skip_intro = !s.skip_intro;
        return false;
      default: return a.confirm();
    }
  }

  bool graphics_row(const ScreenActions& a, int d) {
    Settings& s = state_.settings;
    const int m = std::min(max_render_scale(host_settings()->vulkan_draws_3d), kHighestMenuScale);
    if (state_.row == 6 && a.confirm()) go(kVisualEnhancementsPage, 0);
    if (state_.row == 7) return a.confirm();
    if (d == 0) return false;
    switch (state_.row) {
      case 0: s.fullscreen = !s.fullscreen; break;
      // The stored scale is first cut to the limit m, then stepped within 1 to m. With m = 6, a
      // step right from 6 gives (12 % 6) + 1 = 1, and a step left from 1 gives (5 % 6) + 1 = 6.
      case 1: s.render_scale = ((std::min(m, s.render_scale) + m + d - 1) % m) + 1; break;
      case 2:
        // The facts date from the last drawing; while they report 60 Hz as active the row does not
        // change.
        if (!state_.facts.sixty_hz_active) s.frame_rate = s.frame_rate == 60 ? 30 : 60;
        break;
      case 3: s.texture_filter = s.texture_filter == 1 ? 0 : 1; break;
      case 4: s.texture_upscale = cycled(kUpscales, upscale_position(s.texture_upscale), d); break;
      case 5: s.renderer = s.renderer == 1 ? 0 : 1; break;
      default: break;
    }
    return false;
  }

  void enhancements_row(const ScreenActions& a, int d) {
    if (state_.row <= 5 && d != 0) toggle_visual_enhancement(state_.row, state_.settings, Settings{});
    if (state_.row == 6 && a.confirm()) go(kPcGraphicsPage, 6);
  }

  void controls_row(const ScreenActions& a, int d, int direction) {
    Settings& s = state_.settings;
    const int row = state_.row;
    // The added 4 keeps a step left from 0 positive: (0 - 1 + 4) % 4 = 3.
    if (row == 0 && d != 0) s.button_icons = (s.button_icons + d + 4) % 4;
    if (row >= 1 && row <= 12 && a.confirm()) {
      start_capture(row);
      return;
    }
    if (row >= 9 && row <= 12 && direction != 0) {
      clear_macro(s, static_cast<std::size_t>(row - 9));
      state_.status_line = std::string(kMacroRows[row - 9].name) + ": None.";
    }
    if (row == 13 && a.confirm()) {
      // Zeros mean the defaults for the action keys, action buttons and macro inputs, but no key
      // for the macro keys.
      s.bind_keys = {};
      s.bind_pad = {};
      s.macro_keys = {};
      s.macro_pad = {};
      state_.status_line = "Every key, controller button and macro is back to the default.";
    }
    if (row == 14 && a.confirm()) go(kPcSettingsPage, 0);
  }

  void jukebox_row(const ScreenActions& a, int d, int direction) {
    if (state_.row == 7 && a.confirm()) go(kPcSettingsPage, 1);
    jukebox_row_step(state_.row, a.confirm(), d, direction, state_.settings,
                     {state_.pack_names, state_.pack_tracks, state_.track});
  }

  void start_capture(int row) {
    state_.capture_row = row;
    state_.status_line.clear();
    // Buttons held now go into the snapshot, so new_pad_button does not take them as new. Triggers
    // are read for the macro rows, 9 and up, alone.
    for (int n = 0; n < 4; ++n) state_.pad_snapshot[static_cast<std::size_t>(n)] = pad_buttons(n, row >= 9);
    // Keys already down (the confirm itself) are not taken as the new key.
    for (int key = 8; key <= 254; ++key) key_pressed(key);
  }

  // The controller's buttons the capture reads (0 when it is not connected).
  static u32 pad_buttons(int n, bool macro) {
    XInputState pad;
    if (get_pad_state(static_cast<u32>(n), pad) != kPadSuccess) return 0;
    u32 buttons = pad.gamepad.buttons & kCapturedButtons;
    // A trigger reads 0 to 255, so it counts as pressed from 128, just past half way.
    if (macro && pad.gamepad.left_trigger > 127) buttons |= 0x10000;
    if (macro && pad.gamepad.right_trigger > 127) buttons |= 0x20000;
    return buttons;
  }

  // True when the capture ended.
  bool capture_step(const ScreenActions& a) {
    const bool macro = state_.capture_row >= 9;
    CaptureInput input;
    if (a.scripted != 0) {
      if (a.scripted == vk::kEscape) {
        input.cancel = true;
      } else if ((a.scripted & kPadKeyBit) != 0) {
        // For an action the mask is cut to 16 bits, so a trigger cannot be bound to one. The next
        // line keeps the lowest button set: 0x3000 gives 0x1000. A code with no allowed button
        // leaves the input empty, and the live devices are read instead.
        const u32 mask = static_cast<u32>(a.scripted) & (macro ? kCapturedButtons : kCapturedButtons & 0xFFFF);
        input.pad = mask & (~mask + 1);
      } else {
        input.key = a.scripted;
      }
    }
    if (!input.cancel && input.key == 0 && input.pad == 0) {
      if (key_pressed(vk::kEscape)) {
        input.cancel = true;
      } else {
        input.key = pressed_key();
        if (input.key == 0) input.pad = new_pad_button(macro);
      }
    }
    if (!input.cancel && input.key == 0 && input.pad == 0) return false;
    finish_capture(state_, input);
    keyboard_input().held_mask = ~0u;
    return true;
  }

  static int pressed_key() {
    for (int key = 8; key <= 254; ++key) {
      // Escape is left to cancel. Codes 16 to 18 are the general Shift, Ctrl and Alt; the left and
      // right ones, 160 to 165, stay in the range. Starting at 8 passes over the mouse buttons.
      if (key == vk::kEscape || (key >= 16 && key <= 18)) continue;
      if (key_pressed(key)) return key;
    }
    return 0;
  }

  u32 new_pad_button(bool macro) {
    const HostController& controller = host_controller();
    if (!controller.enabled || controller.scripted) return 0;
    for (int n = 0; n < 4; ++n) {
      const u32 now = pad_buttons(n, macro);
      u32& before = state_.pad_snapshot[static_cast<std::size_t>(n)];
      const u32 fresh = now & ~before;
      // Updated on each look, so a button held since the start counts once it was released and
      // pressed again. With 0x1000 before and 0x3000 now, fresh is 0x2000.
      before = now;
      if (fresh != 0) return fresh & (~fresh + 1);
    }
    return 0;
  }

  // The opening is held by reference and must outlive the screen.
  const ScreenOpening& o_;
  SettingsScreenState state_;
  int preview_drawn_ = -1;
};

}  // namespace

void run_settings_pages(const ScreenOpening& opening, int first_page) {
  show_timed_message("", 0, opening.clock.now_ns());
  ++host_state().settings_menu_opened;
  SettingsScreen screen(opening, first_page);
  screen.run();
}

}  // namespace talvok
