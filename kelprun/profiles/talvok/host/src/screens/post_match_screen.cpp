/*
 * Runs the choice screen after a match and turns its outcome into the code the post-match wait is
 * finished with. A pending notice is shown by the failure screen instead, and the lobby follows.
 * Otherwise each pass hands the current choice to the lobby's step hook, and the screen stays
 * until that hook answers, so a choice alone does not leave it. Sound, pacing and held buttons are
 * put in order before the result is acted on.
 */
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "screens/screen_frame.h"
#include "talvok/host/host_curtains.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/menu_pages/lobby_views.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::i64;
using kelprun::u32;

constexpr i64 kIterationNs = 16'000'000;
constexpr i64 kNsPerMs = 1'000'000;
constexpr i64 kKeysIgnoredMs = 600;
constexpr i64 kAutomaticChoiceAfterMs = 1500;
constexpr int kChoices = 4;
constexpr int kIdleDrawEvery = 4;
constexpr u32 kPadUp = 0x1, kPadDown = 0x2, kPadBack = 0x20, kPadA = 0x1000;

// The lobby's step answers, and what the replays' post-match wait is ended with.
constexpr int kWaiting = 0, kRematch = 1, kCharacterSelect = 2, kLeaveToMenu = 4, kNotLobbyMatch = 5;
// These codes are not the lobby's answers: leaving to the menu is answer 4 but finishes with 0.
constexpr int kToMainMenu = 0, kFinishRematch = 1, kFinishCharacterSelect = 2;

void call(const std::function<void()>& f) {
  if (f) f();
}

bool ask(const std::function<bool()>& f) { return f && f(); }

void finish(int type) {
  const HostFeatureHooks& hooks = host_feature_hooks();
  if (hooks.finish_post_match) hooks.finish_post_match(type);
}

// The sound back, the pacing afresh and every held button withheld until released.
void leave_post_match() {
  resume_sound_after_screen();
  restart_pacing();
  keyboard_input().held_mask = ~0u;
}

// The lobby's screens; unless the window was closed there, the game goes on to the character
// select when a new match was set up in the room, else the lobby is left for the main menu.
void back_to_lobby(const ScreenOpening& o) {
  const HostFeatureHooks& hooks = host_feature_hooks();
  run_lobby_screens(o, false, false);
  if (host_state().window_closed) return;
  if (ask(hooks.online_match_from_lobby) && ask(hooks.lobby_room_live)) {
    finish(kFinishCharacterSelect);
    return;
  }
  call(hooks.lobby_leave_all);
  finish(kToMainMenu);
}

// Both keys are read before they are combined. A short-circuit would leave the second key's press
// unread, and it would act again on the next pass.
bool hit(int a, int b, i32 scripted) {
  const bool first = key_pressed(a);
  const bool second = key_pressed(b);
  return first || second || scripted == a || scripted == b;
}

// This iteration's keys, all read each iteration.
struct PostMatchKeys {
  bool up = false, down = false, confirm = false, save = false;
};

PostMatchKeys read_keys(i32 scripted, u32 pads) {
  const auto pad = [&](u32 bit) { return (pads & bit) != 0 || scripted_pad(scripted, bit); };
  PostMatchKeys k;
  k.up = hit('W', vk::kUp, scripted) || pad(kPadUp);
  k.down = hit('S', vk::kDown, scripted) || pad(kPadDown);
  k.confirm = hit(vk::kOem1, vk::kReturn, scripted) || pad(kPadA);
  // Read on its own line so that a scripted key or a pad cannot keep the keyboard press from being
  // taken.
  const bool v = key_pressed('V');
  k.save = v || scripted == 'V' || pad(kPadBack);
  return k;
}

class PostMatchScreen {
 public:
  explicit PostMatchScreen(const ScreenOpening& o) : o_(o), hooks_(host_feature_hooks()) {}

  void run() {
    enter_screen();
    run_menu_script(0, host_input::script_ms());
    bool changed = false;
    poll_local_pads(changed);
    refresh_keyboard_focus();
    // Reads each key once and drops the answer, so a key still held from the match is not seen as
    // a new press.
    prime_keys({'W', 'S', vk::kUp, vk::kDown, vk::kOem1, vk::kReturn, 'V'});
    const std::string notice = hooks_.lobby_take_notice ? hooks_.lobby_take_notice() : "";
    if (!notice.empty()) {
      failed_match(notice);
      return;
    }
    call(hooks_.lobby_post_match_begin);
    automatic_ = next_post_match_choice();
    // Set after the begin hook, so the 600 ms and 1500 ms waits do not include its time.
    start_ = o_.clock.now_ns();
    const int result = loop();
    // The closed window has been dealt with inside the loop, sound and error included.
    if (result < 0) return;
    leave_post_match();
    switch (result) {
      case kRematch: finish(kFinishRematch); break;
      case kCharacterSelect:
        call(hooks_.lobby_restart_netplay);
        finish(kFinishCharacterSelect);
        break;
      case kLeaveToMenu: finish(kToMainMenu); break;
      // Takes every other answer, among them the one for a match that did not come from the lobby.
      default: back_to_lobby(o_); break;
    }
  }

 private:
  void failed_match(const std::string& notice) {
    if (!run_match_failure(o_, notice)) {
      call(hooks_.lobby_shutdown);
      resume_sound_after_screen();
      o_.runtime.record_error("The window was closed");
      return;
    }
    leave_post_match();
    HostState& state = host_state();
    // The failure screen has ended in black, so the lobby must not fade out again. The lobby
    // clears the flag itself, but it can return before that, as without its input hook; hence the
    // second clearing below.
    state.curtain_dark = true;
    back_to_lobby(o_);
    state.curtain_dark = false;
  }

  // The lobby's answer that ended the screen; -1 when the window was closed.
  int loop() {
    HostState& state = host_state();
    for (int d = 1;; ++d) {
      dispatch_window_messages();
      if (state.window_closed) {
        call(hooks_.lobby_leave_all);
        resume_sound_after_screen();
        o_.runtime.record_error("The window was closed");
        return -1;
      }
      refresh_keyboard_focus();
      fullscreen_hotkeys();
      run_menu_script(16 * static_cast<kelprun::u64>(d), host_input::script_ms());
      bool pads_changed = false;
      const u32 pads = poll_local_pads(pads_changed);
      PostMatchKeys keys = read_keys(take_scripted_key(d), pads);
      const i64 since_ms = (o_.clock.now_ns() - start_) / kNsPerMs;
      // The keys were read and are now dropped, so an early press is used up and does not act once
      // the 600 ms are over.
      if (since_ms < kKeysIgnoredMs) keys = PostMatchKeys{};
      const bool saved = keys.save && save_replay();
      const bool acted = choose(keys, since_ms);
      // Runs after choose(), so a confirmed choice reaches the lobby in the same pass. Without the
      // hook the screen ends at once.
      const int result = hooks_.lobby_post_match_step ? hooks_.lobby_post_match_step(choice_, view_) : kNotLobbyMatch;
      // Filled in after the step, so the view drawn below carries this pass's cursor and replay
      // state.
      view_.cursor = cursor_;
      view_.replay_status = ask(hooks_.match_replay_saved)       ? "Replay saved"
                            : ask(hooks_.match_replay_saveable) ? "Save replay"
                                                                : "";
      // These two answers leave without a last drawing; the others are drawn once more first.
      if (result == kLeaveToMenu || result == kNotLobbyMatch) return result;
      // The remainder 1 makes the first pass draw at once, then passes 5, 9 and so on.
      if (result != kWaiting || acted || saved || pads_changed || d % kIdleDrawEvery == 1) draw();
      if (result != kWaiting) return result;
      o_.clock.sleep_until_ns(o_.clock.now_ns() + kIterationNs);
    }
  }

  // Saves the finished match's replay when it can be saved and is not yet; true when it was.
  bool save_replay() {
    // Refusing a replay that is already saved keeps a second press from saving it again.
    if (!ask(hooks_.match_replay_saveable) || ask(hooks_.match_replay_saved)) return false;
    return ask(hooks_.save_match_replay);
  }

  // The cursor and the choice while nothing is chosen; true when a key acted.
  bool choose(const PostMatchKeys& keys, i64 since_ms) {
    // Once made, a choice is final: later keys are ignored while the lobby still answers that it
    // is waiting.
    if (choice_ != -1) return false;
    // Wraps without going negative: from 0 up gives (0 + 4 - 1) % 4 = 3. Up and down in one pass
    // cancel out.
    if (keys.up) cursor_ = (cursor_ + kChoices - 1) % kChoices;
    if (keys.down) cursor_ = (cursor_ + 1) % kChoices;
    if (keys.confirm) choice_ = cursor_;
    // Replaces whatever was chosen in this pass. It does not count as a key, so the moved cursor
    // may wait for the next idle drawing.
    if (automatic_ >= 0 && since_ms > kAutomaticChoiceAfterMs) choice_ = cursor_ = automatic_;
    return keys.up || keys.down || keys.confirm;
  }

  void draw() {
    std::vector<u32> canvas;
    if (!hooks_.draw_post_match || !hooks_.draw_post_match(view_, o_.pixels, o_.width, o_.height, canvas) ||
        canvas.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
      return;
    }
    if (host_state().window_open) present_overlay_picture(canvas.data(), kScreenWidth, kScreenHeight);
    write_menu_shot(canvas.data(), kScreenWidth, kScreenHeight);
  }

  const ScreenOpening& o_;
  HostFeatureHooks& hooks_;
  PostMatchView view_;
  int cursor_ = 0;
  int choice_ = -1;
  int automatic_ = -1;
  i64 start_ = 0;
};

}  // namespace

void run_post_match(const ScreenOpening& opening) { PostMatchScreen(opening).run(); }

}  // namespace talvok
