/*
 * Holds what the host screens share: entering and leaving, the sound pause, scripted keys and a
 * general loop. run_screen() draws once, takes the inputs already held, then each pass handles
 * messages, runs the script, collects the actions and lets the screen act on them. It ends when
 * the screen asks to leave, the window closes, or a run without a window has nothing to wait for.
 * Only the closed window gives the sound back here; after the other ends it stays paused until
 * leave_screen() or resume_sound_after_screen() is called.
 */
#include "screens/screen_frame.h"

#include "kelprun/runtime.h"
#include "talvok/gpu/capture_game_picture.h"
#include "talvok/host/host_state.h"
#include "talvok/host/sound_sink.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/input/menu_buttons.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;

constexpr kelprun::i64 kIterationNs = 16'000'000;
// Spaces scripted keys about 96 ms apart, so the screen gets passes between them.
constexpr int kScriptedKeyEvery = 6;
constexpr int kVulkanRedrawEvery = 20;

constexpr u32 kPadUp = 0x1, kPadDown = 0x2, kPadLeft = 0x4, kPadRight = 0x8, kPadStart = 0x10;
constexpr u32 kPadA = 0x1000, kPadB = 0x2000;

bool scripted_is(i32 code, std::initializer_list<i32> codes) {
  for (i32 c : codes) {
    if (code == c) return true;
  }
  return false;
}

// Reads both keys before combining them, so that neither press is left over for the next pass.
bool pressed(int a, int b) {
  const bool first = key_pressed(a);
  const bool second = key_pressed(b);
  return first || second;
}

ScreenActions pad_actions(const ScreenSteps& steps, i32 scripted) {
  ScreenActions a;
  // Screens with another input kind get no pad bits, and their pads are not polled here.
  const u32 pads = steps.input == ScreenInput::local_pads ? poll_local_pads(a.pads_changed) : 0;
  // In these chains the keyboard stands first, so its press is taken even when a script or pad
  // asks for the same action.
  a.up = pressed('W', vk::kUp) || scripted_is(scripted, {87, 38}) || scripted_pad(scripted, kPadUp) || (pads & kPadUp);
  a.down = pressed('S', vk::kDown) || scripted_is(scripted, {83, 40}) || scripted_pad(scripted, kPadDown) ||
           (pads & kPadDown);
  a.left = pressed('A', vk::kLeft) || scripted_is(scripted, {65, 37}) || scripted_pad(scripted, kPadLeft) ||
           (pads & kPadLeft);
  a.right = pressed('D', vk::kRight) || scripted_is(scripted, {68, 39}) || scripted_pad(scripted, kPadRight) ||
            (pads & kPadRight);
  // A zero mask matches no button, so start does nothing unless the screen lets it confirm.
  const u32 start = steps.start_confirms ? kPadStart : 0;
  a.enter = key_pressed(vk::kReturn) || scripted == vk::kReturn || (start != 0 && scripted_pad(scripted, start)) ||
            (pads & start);
  a.accept = key_pressed(vk::kOem1) || scripted == vk::kOem1 || scripted_pad(scripted, kPadA) || (pads & kPadA);
  a.back = pressed(vk::kEscape, vk::kOem7) || scripted_is(scripted, {27, 222}) || scripted_pad(scripted, kPadB) ||
           (pads & kPadB);
  return a;
}

// The menu buttons' bits, a scripted key turned into the same bits.
ScreenActions menu_button_actions(i32 scripted) {
  u32 bits = poll_menu_buttons();
  if (scripted_is(scripted, {87, 38}) || scripted == (kPadKeyBit | 1)) bits |= kMenuUp;
  if (scripted_is(scripted, {83, 40}) || scripted == (kPadKeyBit | 2)) bits |= kMenuDown;
  if (scripted_is(scripted, {65, 37}) || scripted == (kPadKeyBit | 4)) bits |= kMenuLeft;
  if (scripted_is(scripted, {68, 39}) || scripted == (kPadKeyBit | 8)) bits |= kMenuRight;
  // Both confirm keys become one bit and arrive as accept; enter is not set for these screens.
  if (scripted_is(scripted, {186, 13}) || scripted == (kPadKeyBit | 0x1000)) bits |= kMenuConfirm;
  if (scripted_is(scripted, {222, 27}) || scripted == (kPadKeyBit | 0x2000)) bits |= kMenuBack;
  ScreenActions a;
  a.up = bits & kMenuUp;
  a.down = bits & kMenuDown;
  a.left = bits & kMenuLeft;
  a.right = bits & kMenuRight;
  a.accept = bits & kMenuConfirm;
  a.back = bits & kMenuBack;
  return a;
}

}  // namespace

bool scripted_pad(i32 code, u32 mask) {
  // The flag tells pad codes from key codes. Without that test the key code 87, 0x57, would match
  // the mask 0x1.
  return (code & kPadKeyBit) != 0 && (static_cast<u32>(code) & 0xFFFF & mask) != 0;
}

i32 take_scripted_key(int iteration) {
  std::deque<i32>& queue = menu_key_queue();
  // The first key comes at pass 6 when counting from 1. Zero means no key, both between turns and
  // with an empty queue.
  if (iteration % kScriptedKeyEvery != 0 || queue.empty()) return 0;
  const i32 key = queue.front();
  queue.pop_front();
  return key;
}

int connected_device(int device) {
  // A missing pad is replaced by device 4, except under a scripted controller, which needs no real
  // pad. Other values pass unchanged.
  if (device >= 0 && device <= 3 && !local_pad_connected(device) && !host_controller().scripted) return 4;
  return device;
}

ScreenSteps menu_button_steps(std::function<void()> draw,
                              std::function<ScreenStep(const ScreenActions&, int iteration)> act) {
  ScreenSteps steps;
  // run_screen() uses this list just to take keys held at entry; the actions themselves come from
  // the menu buttons' poll.
  steps.keys = {'W', 'S', 'A', 'D', 'P', vk::kUp, vk::kDown, vk::kLeft, vk::kRight, vk::kOem1, vk::kOem7,
                vk::kReturn, vk::kEscape, vk::kF1 + 10};
  steps.input = ScreenInput::menu_buttons;
  steps.script_at_entry = false;
  steps.draw = std::move(draw);
  steps.act = std::move(act);
  return steps;
}

void pause_sound_for_screen() {
  HostState& state = host_state();
  // The flag makes nested screens pause once, and it lets the resume below leave alone a pause
  // that no screen made.
  if (!sound_state().device || state.sound_paused_by_screen) return;
  pause_sound();
  state.sound_paused_by_screen = true;
}

void resume_sound_after_screen() {
  HostState& state = host_state();
  if (!sound_state().device || !state.sound_paused_by_screen) return;
  state.sound_paused_by_screen = false;
  resume_sound();
}

void enter_screen() {
  capture_game_picture();
  pause_sound_for_screen();
}

// With latch, escape and the held buttons are withheld, so the press that closed the screen does
// not act in the game. With pacing, the time spent here is not counted against the game's pace.
void leave_screen(bool latch, bool pacing) {
  resume_sound_after_screen();
  if (latch) {
    keyboard_input().escape_latched = true;
    keyboard_input().held_mask = ~0u;
  }
  if (pacing) restart_pacing();
}

void prime_keys(const std::vector<int>& keys) {
  // key_pressed() reports a press once, so reading it here and ignoring the answer uses it up.
  for (int key : keys) key_pressed(key);
}

ScreenEnd run_screen(ScreenContext& context, ScreenSteps& steps) {
  HostState& state = host_state();
  enter_screen();
  if (steps.script_at_entry) run_menu_script(0, host_input::script_ms());
  if (steps.input == ScreenInput::local_pads && steps.reset_pads) {
    reset_local_pad_rescan();
    bool changed = false;
    poll_local_pads(changed);
  }
  steps.draw();
  // With the focus asked first, so a key held now is primed as down, not as up.
  refresh_keyboard_focus();
  prime_keys(steps.keys);
  // The first poll is dropped for the same reason as the primed keys.
  if (steps.input == ScreenInput::menu_buttons) poll_menu_buttons();

  for (int i = 1;; ++i) {
    dispatch_window_messages();
    // Tested right after the messages, so a closed window ends the screen before another input is
    // read or acted on.
    if (state.window_closed) {
      if (steps.window_closed) steps.window_closed();
      resume_sound_after_screen();
      context.runtime.record_error("The window was closed");
      return ScreenEnd::window_closed;
    }
    refresh_keyboard_focus();
    const bool switched = fullscreen_hotkeys();
    if (switched) steps.draw();
    if (steps.script_each_iteration) {
      run_menu_script(steps.script_ms_per_iteration * static_cast<kelprun::u64>(i), host_input::script_ms());
    }
    // The screen is asked last, and only without a window and with no scripted key left, so a
    // script is played to its end first.
    if (!state.window_open && steps.nothing_to_wait_for && menu_key_queue().empty() && steps.nothing_to_wait_for()) {
      return ScreenEnd::nothing_to_wait_for;
    }
    const i32 scripted = take_scripted_key(i);
    ScreenActions actions = steps.input == ScreenInput::menu_buttons ? menu_button_actions(scripted)
                                                                     : pad_actions(steps, scripted);
    actions.scripted = scripted;
    actions.fullscreen_switched = switched;
    const ScreenStep step = steps.act(actions, i);
    // Leaving comes before the redraw, so a step that asks for both is not drawn.
    if (step.leave) return ScreenEnd::left;
    // While Vulkan presents, the picture is also renewed every 20 passes, about 320 ms, without
    // being asked for.
    if (step.redraw || (state.vulkan_presenting && i % kVulkanRedrawEvery == 0)) steps.draw();
    context.clock.sleep_until_ns(context.clock.now_ns() + kIterationNs);
  }
}

}  // namespace talvok
