/*
 * Collects newly pressed menu buttons from the keyboard and the four pad slots into one mask.
 * poll_menu_buttons returns presses rather than held state: keyboard edges come from the
 * key_pressed latches, pad edges from the previous mask kept for each slot. It needs an open
 * window, and it leaves the pads out when the controller is disabled or scripted.
 */
#include "talvok/input/menu_buttons.h"

#include <array>

#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/pads/pad_library.h"

namespace talvok {

using kelprun::u32;
using kelprun::u64;

namespace {

constexpr int kStickPress = 16000;
constexpr u64 kRescanMs = 1000;

// The menu bit of each binding, in binding order.
constexpr u32 kBoundMenu[kBoundButtons] = {kMenuConfirm, kMenuBack, kMenuSquare, kMenuTriangle,
                                           kMenuL,       kMenuR,    kMenuStart,  kMenuSelect};

struct MenuPads {
  std::array<bool, 4> answered{};
  std::array<u32, 4> previous{};
  u64 next_scan = 0;
};

MenuPads& menu_pads() {
  static MenuPads p;
  return p;
}

u32 keyboard_menu_buttons() {
  static constexpr struct {
    int key;
    u32 bit;
  } kKeys[] = {
      {'W', kMenuUp},       {vk::kUp, kMenuUp},          {'S', kMenuDown},   {vk::kDown, kMenuDown},
      {'A', kMenuLeft},     {vk::kLeft, kMenuLeft},      {'D', kMenuRight},  {vk::kRight, kMenuRight},
      {vk::kReturn, kMenuConfirm}, {vk::kEscape, kMenuBack}, {vk::kBack, kMenuSelect},
  };
  u32 bits = 0;
  // Every key is asked on each poll because key_pressed moves its latch when called; stopping at
  // the first hit would report the others late.
  for (const auto& k : kKeys) {
    if (key_pressed(k.key)) bits |= k.bit;
  }
  for (std::size_t i = 0; i < kBoundButtons; ++i) {
    if (key_pressed(bound_key(i))) bits |= kBoundMenu[i];
  }
  return bits;
}

u32 pad_menu_bits(const XInputGamepad& pad) {
  u32 bits = 0;
  // D-pad and stick share one bit, so pushing the stick while the D-pad is held the same way adds
  // no second press.
  if ((pad.buttons & kUp) || pad.ly > kStickPress) bits |= kMenuUp;
  if ((pad.buttons & kDown) || pad.ly < -kStickPress) bits |= kMenuDown;
  if ((pad.buttons & kLeft) || pad.lx < -kStickPress) bits |= kMenuLeft;
  if ((pad.buttons & kRight) || pad.lx > kStickPress) bits |= kMenuRight;
  for (std::size_t i = 0; i < kBoundButtons; ++i) {
    if (pad.buttons & bound_pad_mask(i) & 0xFFFF) bits |= kBoundMenu[i];
  }
  return bits;
}

}  // namespace

void reset_menu_buttons() { menu_pads() = MenuPads{}; }

u32 poll_menu_buttons() {
  if (!host_input::ask(host_input_hooks().window_open)) return 0;
  host_key_down(0);  // refreshes the focus
  u32 bits = keyboard_menu_buttons();
  const HostController& c = host_controller();
  if (!c.enabled || c.scripted) return bits;
  MenuPads& pads = menu_pads();
  const u64 now = host_input::steady_ms();
  const bool rescan = now >= pads.next_scan;
  if (rescan) pads.next_scan = now + kRescanMs;
  for (u32 n = 0; n < 4; ++n) {
    // Slots that answered last time are read on every call, silent ones once a second.
    if (!pads.answered[n] && !rescan) continue;
    XInputState state;
    pads.answered[n] = get_pad_state(n, state) == kPadSuccess;
    if (!pads.answered[n]) {
      pads.previous[n] = 0;  // a pad that went forgets its buttons
      continue;
    }
    const u32 now_bits = pad_menu_bits(state.gamepad);
    // Holding Down gives its bit once, as the next call finds it in previous. A pad that has just
    // answered has 0 there, so a button already held counts as pressed.
    bits |= now_bits & ~pads.previous[n];
    pads.previous[n] = now_bits;
  }
  return bits;
}

}  // namespace talvok
