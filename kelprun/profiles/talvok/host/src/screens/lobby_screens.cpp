/*
 * Runs the lobby or ranking screens as one blocking loop. Each pass handles window messages,
 * gathers keys, pads and typed text into one input record, hands it to the lobby input hook and
 * redraws when something may have changed. The hook's answer either keeps the loop going or picks
 * an exit. Both the input hook and the drawing hook are given the same view, so the input hook is
 * called once with an empty input before the first drawing.
 */
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "screens/lobby_input_reader.h"
#include "screens/screen_frame.h"
#include "talvok/bgm/online_music.h"
#include "talvok/host/direct_netplay.h"
#include "talvok/host/host_curtains.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/menu_pages/lobby_input.h"
#include "talvok/menu_pages/lobby_views.h"

namespace talvok {
namespace {

constexpr kelprun::i64 kIterationNs = 16'000'000;
// With no input the canvas is still redrawn on each sixth pass, which is about 96 ms at 16 ms a
// pass.
constexpr int kIdleDrawEvery = 6;
constexpr int kIdleShotEvery = 60;
constexpr kelprun::u32 kLobbyDeviceHint = 5;

void call(const std::function<void()>& f) {
  if (f) f();
}

class LobbyScreens {
 public:
  // Keeps a reference to the opening, so the opening must outlive the object; run() blocks, which
  // makes a temporary object enough.
  LobbyScreens(const ScreenOpening& o, bool ranked, bool after_live_game)
      : o_(o), hooks_(host_feature_hooks()), ranked_(ranked), after_live_game_(after_live_game) {}

  void run() {
    HostState& state = host_state();
    enter_screen();
    run_menu_script(0, host_input::script_ms());
    // A caller that has already faded to black sets the flag, and the fade is then skipped. A
    // failed fade ends the screens before any lobby hook is called.
    if (!state.curtain_dark && !fade_out()) return;
    state.curtain_dark = false;
    // Taken before the hooks and the first drawing, so the time they use is already part of what
    // the fade-in is given.
    const kelprun::i64 start = o_.clock.now_ns();
    reset_local_pad_rescan();
    bool changed = false;
    // The presses returned here are dropped, so a button pressed before the screen opened is not
    // passed to the lobby.
    poll_local_pads(changed);
    device_ = connected_device(netplay_local_device(kLobbyDeviceHint));
    call(ranked_ ? hooks_.ranking_open : hooks_.lobby_open);
    online_screen_music(&o_.runtime, ranked_ ? "RANKING" : "LOBBY");
    hooks_.lobby_input(device_, LobbyInput{}, view_);
    // When nothing can be drawn the fade-in is skipped and the loop starts all the same; only a
    // failed fade-in counts as a closed window.
    if (!draw() || curtain_fade_in(start, canvas_.data(), o_.clock, o_.log)) {
      prime_keys(lobby_keys());
      loop();
    } else {
      window_closed();
    }
    online_screen_music(nullptr, "");
  }

 private:
  bool fade_out() {
    std::vector<kelprun::u32> shown;
    // Without a game picture the vector stays empty, and the fade is called with that.
    if (o_.pixels != nullptr && o_.width > 0 && o_.height > 0) {
      shown.assign(o_.pixels, o_.pixels + static_cast<std::size_t>(o_.width) * o_.height);
    }
    return curtain_fade_out(o_.runtime, shown, o_.width, o_.height, o_.clock, o_.log);
  }

  // The lobby's screen into the canvas; false when nothing was drawn.
  bool draw() {
    // The presenting code is given only a pointer and the screen's size, so a canvas of another
    // size is refused here.
    return hooks_.lobby_screen && hooks_.lobby_screen(view_, o_.pixels, o_.width, o_.height, canvas_) &&
           canvas_.size() == static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
  }

  void window_closed() {
    call(hooks_.lobby_leave_all);
    resume_sound_after_screen();
    o_.runtime.record_error("The window was closed");
  }

  void loop() {
    HostState& state = host_state();
    // Counts from 1 because the menu script already ran for time 0 at entry; pass 10 gives it 160.
    for (int i = 1;; ++i) {
      dispatch_window_messages();
      if (state.window_closed) {
        window_closed();
        return;
      }
      refresh_keyboard_focus();
      fullscreen_hotkeys();
      run_menu_script(16 * static_cast<kelprun::u64>(i), host_input::script_ms());
      bool pads_changed = false;
      const kelprun::u32 pads = poll_local_pads(pads_changed);
      const LobbyInput input = read_lobby_input(take_scripted_key(i), pads, take_typed_text());
      const int result = hooks_.lobby_input(device_, input, view_);
      const bool any = !(input == LobbyInput{});
      // draw() stands last so that a quiet pass costs no drawing. An answer that ends the loop is
      // drawn too, as the last picture.
      if ((any || pads_changed || i % kIdleDrawEvery == 0 || result != kLobbyStay) && draw()) {
        if (state.window_open) present_overlay_picture(canvas_.data(), kScreenWidth, kScreenHeight);
        if (any || i % kIdleShotEvery == 0) write_menu_shot(canvas_.data(), kScreenWidth, kScreenHeight);
      }
      // An answer that end() does not know returns false, and the loop goes on after the usual
      // sleep.
      if (result != kLobbyStay && end(result)) return;
      o_.clock.sleep_until_ns(o_.clock.now_ns() + kIterationNs);
    }
  }

  // What the lobby's answer ends in; false for an answer it does not know (the loop goes on).
  bool end(int result) {
    switch (result) {
      case kLobbyOpenDirect:
        resume_sound_after_screen();
        run_direct_netplay(o_);
        return true;
      case kLobbyLeave:
        // A lobby opened after a live game calls neither hook and only leaves the screen.
        if (ranked_) {
          call(hooks_.suppress_network_words);
        } else if (!after_live_game_) {
          call(hooks_.leave_local_assignment);
          call(hooks_.suppress_network_words);
        }
        leave_screen(true, true);
        return true;
      case kLobbyMatchBegins:
        if (ranked_) call(hooks_.suppress_network_words);
        // No latch here, unlike the other leaving answers: buttons held as the match begins are
        // not withheld from the game.
        leave_screen(false, true);
        return true;
      case kLobbyWatchLive:
        if (ranked_) {
          call(hooks_.suppress_network_words);
        } else if (!after_live_game_) {
          call(hooks_.leave_local_assignment);
        }
        call(hooks_.live_game_back_to_menu);
        leave_screen(true, true);
        return true;
      default: return false;
    }
  }

  const ScreenOpening& o_;
  HostFeatureHooks& hooks_;
  const bool ranked_;
  const bool after_live_game_;
  // The same value connected_device() gives when the wanted pad is missing.
  int device_ = 4;
  LobbyScreenView view_;
  std::vector<kelprun::u32> canvas_;
};

}  // namespace

void run_lobby_screens(const ScreenOpening& opening, bool ranked, bool after_live_game) {
  // A set netplay role replaces the lobby with direct netplay; the ranking screens ignore the
  // role.
  if (!ranked && !netplay_role().empty()) {
    run_direct_netplay(opening);
    return;
  }
  if (!host_feature_hooks().lobby_input) return;  // no lobby: nothing could end the screens
  LobbyScreens(opening, ranked, after_live_game).run();
}

}  // namespace talvok
