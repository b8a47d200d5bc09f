#pragma once
#include <functional>
#include <iosfwd>
#include <vector>

#include "kelprun/types.h"
#include "talvok/host/frame_pacer.h"

namespace kelprun {
class Runtime;
}

// The common frame of the modal host screens: entry, one loop of iterations (window events,
// focus, fullscreen keys, the menu script, pads or menu buttons, one scripted key every sixth
// iteration, the screen's actions, a redraw on change, 16 ms of sleep) and the window-close
// path. Each screen gives its own steps.
namespace talvok {

struct ScreenContext {
  kelprun::Runtime& runtime;
  const kelprun::u32* pixels;  // the frame picture the screen draws over; may be null
  int width;
  int height;
  PaceClock& clock;
  std::ostream& log;
};

// Where a screen's buttons come from: the pads' new presses (with the screen's own keys), the
// menu buttons of the keyboard, its bindings and the pads, or the keys alone.
enum class ScreenInput { local_pads, menu_buttons, keys };

// One iteration's new presses. `enter` is Enter or scripted 13 (and pad Start where the screen
// takes it); `accept` the ";" key, scripted 186 or pad A (or the menu buttons' confirm).
struct ScreenActions {
  bool up = false, down = false, left = false, right = false;
  bool enter = false, accept = false, back = false;
  bool pads_changed = false;  // a pad came or went
  bool fullscreen_switched = false;
  kelprun::i32 scripted = 0;  // the scripted key taken this iteration, 0 none
  bool confirm() const { return enter || accept; }
  bool any() const { return up || down || left || right || enter || accept || back; }
};

struct ScreenStep {
  bool leave = false;
  bool redraw = false;
};

struct ScreenSteps {
  std::vector<int> keys;  // the screen's key table, primed at entry
  ScreenInput input = ScreenInput::local_pads;
  bool start_confirms = false;    // pad Start counts as `enter`
  bool script_at_entry = true;    // the menu script's due keys queued at entry
  bool script_each_iteration = true;  // and each iteration
  bool reset_pads = true;         // the pads looked for at once at entry
  // Each iteration the menu script runs this many ms × the iteration ahead, so that scripted
  // keys come due while the virtual clock stands still; 0 keeps it at the clock.
  kelprun::u64 script_ms_per_iteration = 0;
  std::function<void()> draw;
  std::function<ScreenStep(const ScreenActions&, int iteration)> act;
  std::function<void()> window_closed;  // the screen's own clean-up before the run stops
  // Without a window: true when nothing can give the screen input any more (it then leaves).
  std::function<bool()> nothing_to_wait_for;
};

// The steps of a screen on the menu buttons (the settings pages, the texture mods): their key
// table, no menu script at entry.
ScreenSteps menu_button_steps(std::function<void()> draw,
                              std::function<ScreenStep(const ScreenActions&, int iteration)> act);

enum class ScreenEnd { left, window_closed, nothing_to_wait_for };

// Pauses the sound device for a screen once; resumes it when a screen paused it.
void pause_sound_for_screen();
void resume_sound_after_screen();

// A screen's first steps: the game's last picture made ready to draw over, then the sound
// paused.
void enter_screen();

// A screen's last step: the sound resumed; with `latch` Escape latched and every held button
// withheld until released; with `pacing` the pacing base cleared.
void leave_screen(bool latch, bool pacing);

// Runs the screen from entry to its end. The sound is paused at entry; a window closed resumes
// it and stops the run with "The window was closed"; the other ends leave that to the screen.
ScreenEnd run_screen(ScreenContext& context, ScreenSteps& steps);

// The key table's keys pressed now are taken, so a key held at entry does not act.
void prime_keys(const std::vector<int>& keys);

// A scripted controller code (0x100000 plus buttons) holding any of the mask's buttons.
bool scripted_pad(kelprun::i32 code, kelprun::u32 mask);
// On every sixth iteration the menu-key queue's front entry, taken; else (or with none) 0.
kelprun::i32 take_scripted_key(int iteration);
// A netplay device: a controller that is not there plays as the keyboard (4), unless the pads
// are scripted.
int connected_device(int device);

}  // namespace talvok
