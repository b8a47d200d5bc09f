/*
 * Decides which host screens open over the game and installs the callbacks that the presenting
 * code uses to reach them. open_host_screens asks in a fixed order: the game's popups, the local
 * assignment, the lobbies, then the online screens. Each screen blocks until it is left, and a
 * false result means the window was closed meanwhile, so nothing further may open. Requests come
 * from optional feature hooks, and the window, training and sound state is shared through
 * host_state() and sound_state().
 */
#include "talvok/host/host_screens.h"

#include <iostream>
#include <optional>

#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/title_popup.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/host/sound_sink.h"
#include "talvok/host/title_vars_trace.h"
#include "talvok/host/training_tools.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pages/settings_pages.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kTriangle = 0x1000;
constexpr const char* kSettingsEntries[4] = {"PC Graphics", "Controls & Button Icons", "BGM Jukebox", "PC Settings"};
// Parallel to kSettingsEntries: the popup's choice indexes both arrays, so their order must stay
// the same.
constexpr int kEntryPages[4] = {kPcGraphicsPage, kControlsPage, kJukeboxPage, kPcSettingsPage};

// The popup's confirm button at the previous frame: a screen opens when it goes down.
bool& popup_confirm_before() {
  static bool before = false;
  return before;
}

bool window_closed() { return host_state().window_closed; }

// The game's Settings or Extra popup chose a host entry: its screen. False when the window was
// closed meanwhile.
bool popup_screens(const ScreenOpening& o) {
  const int choice = settings_popup_choice(o.runtime, kSettingsPopup);
  // The Extra popup is asked only when the Settings popup gives no choice, so at most one of the
  // two applies.
  const bool extra = choice < 0 && settings_popup_choice(o.runtime, kExtraPopup) >= 0;
  set_popup_hint(choice >= 0 ? kSettingsEntries[choice] : extra ? "Texture Mods" : "", kTriangle);
  const KeyboardInput& keys = keyboard_input();
  // The button must be in the keyboard's buttons but not in held_mask, so a press that held_mask
  // covers does not count.
  const bool confirm = (keys.key_buttons & kTriangle) != 0 && (keys.held_mask & kTriangle) == 0;
  const bool opens = confirm && !popup_confirm_before();
  // Stored on every pass, even with no entry chosen. A button held down while the cursor moves
  // onto an entry therefore does not open it; it must be released and pressed again.
  popup_confirm_before() = confirm;
  if (!opens || (choice < 0 && !extra)) return true;
  // The hint is taken down before the screen runs, because this function does not get to update it
  // again until the screen is left.
  set_popup_hint("", kTriangle);
  if (choice >= 0) {
    o.log << "[host] settings opened from the game's Settings popup (" << kSettingsEntries[choice] << ")" << std::endl;
    run_settings_pages(o, kEntryPages[choice]);
  } else {
    o.log << "[host] Texture Mods opened from the game's Extra popup" << std::endl;
    run_texture_mods(o);
  }
  return !window_closed();
}

// A hook that was never set counts as "no", so callers need no null check of their own.
bool asked(const std::function<bool()>& wanted) { return wanted && wanted(); }

bool assignment_wanted() { return asked(host_feature_hooks().local_assignment_wanted); }

// The local assignment and the two lobby entries, which open with or without a window. False
// when the window was closed meanwhile.
bool assignment_and_lobby_screens(const ScreenOpening& o) {
  if (assignment_wanted()) {
    run_local_assignment(o);
    if (window_closed()) return false;
  }
  if (asked(host_feature_hooks().online_lobby_wanted)) {
    run_lobby_screens(o, false, false);
    if (window_closed()) return false;
  }
  if (asked(host_feature_hooks().live_game_lobby_wanted)) {
    run_lobby_screens(o, false, true);
    if (window_closed()) return false;
  }
  return true;
}

// A finished online match's screen, then the online hub the game's network dialog asked for.
bool online_screens(const ScreenOpening& o) {
  const HostFeatureHooks& hooks = host_feature_hooks();
  if (asked(hooks.post_match_pending)) {
    run_post_match(o);
    if (window_closed()) return false;
  }
  if (asked(hooks.online_hub_requested)) {
    run_lobby_screens(o, true, false);
    // The request is cleared after the hub returns and before the window check, so it does not
    // remain set even when the window was closed in the hub.
    if (hooks.clear_online_hub_request) hooks.clear_online_hub_request();
    if (window_closed()) return false;
  }
  return true;
}

}  // namespace

// Gives the cursor of the popup of this kind, or -1 while the pad routine runs or a battle is in
// progress. Callers treat any negative value as no choice. As a side effect, it prints a trace
// line when the tracer has one for the popup's words.
int settings_popup_choice(kelprun::Runtime& runtime, int kind) {
  if (pad_routine_running() || battle_in_progress(runtime.memory)) return -1;
  if (const std::optional<TitlePopupWords> words = title_popup_words(runtime.memory)) {
    if (const std::string line = title_vars_trace().line(*words, host_state().gpu_frame); !line.empty()) {
      std::cout << line << std::flush;
    }
  }
  return title_popup_cursor(runtime.memory, static_cast<kelprun::u32>(kind));
}

bool open_host_screens(const ScreenOpening& opening) {
  // Without a window, the popup and online screens are skipped.
  if (!host_state().window_open) return assignment_and_lobby_screens(opening);
  // The && chain stops at the first false, so no later screen opens after the window was closed.
  return popup_screens(opening) && assignment_and_lobby_screens(opening) && online_screens(opening);
}

void install_present_screens() {
  PresentScreens screens;
  // Each callback packs its arguments into a ScreenOpening that lives only for that call, so a
  // screen must not keep a reference to it.
  screens.open = [](kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height, PaceClock& clock,
                    std::ostream& log) { return open_host_screens({runtime, pixels, width, height, clock, log}); };
  screens.close_prompt = [](kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height,
                            PaceClock& clock, std::ostream& log) {
    run_close_prompt({runtime, pixels, width, height, clock, log});
    return !window_closed();
  };
  // F1: the developer's menu, never during an online versus match.
  screens.training_menu = [](kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height,
                             PaceClock& clock, std::ostream& log) {
    // Returning true here means that the window is still open, not that the menu was shown.
    if (!developer_input().developer_mode) return true;
    const HostFeatureHooks& hooks = host_feature_hooks();
    if (hooks.online_versus_active && hooks.online_versus_active()) {
      log << "[host] F1 menu not opened during online versus" << std::endl;
      return true;
    }
    run_training_menu({runtime, pixels, width, height, clock, log});
    return !window_closed();
  };
  screens.after_present = [](kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height,
                             PaceClock& clock, std::ostream& log, const PresentScreens::RePresent& re_present) {
    training_tools_frame({runtime, pixels, width, height, clock, log}, re_present);
  };
  set_present_screens(std::move(screens));
  // The game's sound plays only at normal speed: not slowed, not paused in a training battle.
  SoundHooks& sound = sound_state().hooks;
  sound.normal_speed = [] {
    // A time scale of 10 is full speed, so 5 silences the sound, as does a pause. With the tools
    // inactive, neither value is looked at.
    const TrainingSwitches& t = host_state().training;
    return !t.tools_active || (t.time_scale == 10 && !t.paused);
  };
  // Counts the blocks left out, in the same training state that the speed test reads.
  sound.block_not_played = [] { ++host_state().training.sound_blocks_not_played; };
}

}  // namespace talvok
