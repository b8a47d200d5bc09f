/*
 * Reads one host gamepad, real or scripted, and turns it into PSP buttons and stick bytes merged
 * into the keyboard state. configure_host_controller picks the source, read_host_controller tracks
 * connection changes, and poll_host_controller derives pressed edges by comparing with the
 * previous poll. In a frame it must come after poll_keyboard, which overwrites the fields merged
 * here. The single HostController is shared with the local device and menu code, and macro_buttons
 * answers from its last poll.
 */
#include "talvok/input/host_controller.h"

#include <cstdio>

#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/pads/pad_decoders.h"
#include "talvok/pads/pad_library.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr u64 kRescanMs = 1000;
constexpr float kDeadZone = 0.15f;

// 127 still counts as up and 128 as down, about half of the trigger's travel.
bool trigger_down(u8 value) { return value >= 128; }
bool chord_held(const XInputGamepad& pad) {
  return trigger_down(pad.left_trigger) && trigger_down(pad.right_trigger) && (pad.buttons & kR3);
}

// The pad read: the scripted pad, the connected slot, or a look for one once a second.
bool read_pad(HostController& c, XInputGamepad& out) {
  if (c.scripted) {
    const std::optional<XInputGamepad> scripted = scripted_pad_state(host_input::script_ms());
    if (scripted) out = *scripted;
    return scripted.has_value();
  }
  const u64 now = host_input::steady_ms();
  XInputState state;
  if (c.connected) {
    if (get_pad_state(static_cast<u32>(c.slot), state) == kPadSuccess) {
      out = state.gamepad;
      return true;
    }
    // A lost pad starts the one-second wait: lost at 5000 ms, it is next looked for at 6000 ms, so
    // absent slots are not probed on every poll.
    c.next_scan = now + kRescanMs;
    return false;
  }
  if (now < c.next_scan) return false;
  c.next_scan = now + kRescanMs;
  for (int n = c.slot_fixed ? c.slot : 0; n < 4; ++n) {
    if (get_pad_state(static_cast<u32>(n), state) == kPadSuccess) {
      c.slot = n;
      out = state.gamepad;
      return true;
    }
    if (c.slot_fixed) break;
  }
  return false;
}

}  // namespace

HostController& host_controller() {
  static HostController c;
  return c;
}

// Only the first character counts: 0 disables the controller, 1 to 4 fix the slot ("3" gives slot
// 2, counted from 0), and K makes netplay_local_device answer with the keyboard. The pad script
// must be parsed before this, because pad_scripted is copied here.
void configure_host_controller(const char* text) {
  HostController& c = host_controller();
  c = HostController{};
  c.scripted = input_scripts().pad_scripted;
  if (text == nullptr || text[0] == '\0') return;
  if (text[0] == '0') c.enabled = false;
  if (text[0] >= '1' && text[0] <= '4') {
    c.slot_fixed = true;
    c.slot = text[0] - '1';
  }
  if (text[0] == 'K' || text[0] == 'k') c.keyboard_only = true;
}

bool read_host_controller(XInputGamepad& out) {
  out = XInputGamepad{};
  HostController& c = host_controller();
  if (!c.enabled) return false;
  const bool result = read_pad(c, out);
  if (!result) out = XInputGamepad{};
  // read_pad chooses its path by the old connected value, so the flag moves only after the read,
  // and counters and messages follow changes alone.
  if (result != c.connected) {
    c.connected = result;
    (result ? c.connections : c.losses) += 1;
    if (result && !c.scripted) {
      std::printf("[host] controller connected (slot %d)\n", c.slot + 1);
    } else {
      std::printf("[host] controller %s\n", result ? "connected" : "disconnected");
    }
    std::fflush(stdout);
  }
  return result;
}

void poll_host_controller() {
  HostController& c = host_controller();
  // Saved before the clear below, since the pressed flags compare this poll with the last one.
  const bool was_chord = c.chord_down, was_r3 = c.r3_down, was_l3 = c.l3_down;
  const u32 was_buttons = c.psp_buttons;
  c.psp_buttons = 0;
  c.l3_down = c.l3_pressed = c.r3_down = c.r3_pressed = c.chord_down = c.chord_pressed = false;
  XInputGamepad pad;
  if (!read_host_controller(pad)) return;
  // Keeps the last good state after a loss, so readers check connected first.
  c.gamepad = pad;
  const bool triggers = trigger_down(pad.left_trigger) && trigger_down(pad.right_trigger);
  c.l3_down = pad.buttons & kL3;
  c.l3_pressed = c.l3_down && !was_l3;
  c.r3_down = pad.buttons & kR3;
  // R3 with both triggers held belongs to the chord and is not reported as a plain R3 press.
  c.r3_pressed = c.r3_down && !was_r3 && !triggers;
  c.chord_down = triggers && c.r3_down;
  c.chord_pressed = c.chord_down && !was_chord;
  u8 x = 128, y = 128;
  c.psp_buttons = stick_to_byte(pad, x, y);
  KeyboardInput& k = keyboard_input();
  k.key_buttons |= c.psp_buttons;
  if (c.psp_buttons & ~was_buttons) c.press_frames += 1;
  if (x != 128 || y != 128) {
    c.stick_frames += 1;
    if (k.key_stick_x == 128) k.key_stick_x = x;  // the arrow keys win
    if (k.key_stick_y == 128) k.key_stick_y = y;
  }
}

u32 stick_to_byte(const XInputGamepad& pad, u8& x, u8& y) {
  u32 buttons = 0;
  if (pad.buttons & kUp) buttons |= kPspUp;
  if (pad.buttons & kRight) buttons |= kPspRight;
  if (pad.buttons & kDown) buttons |= kPspDown;
  if (pad.buttons & kLeft) buttons |= kPspLeft;
  for (std::size_t i = 0; i < kBoundButtons; ++i) {
    // Just the low 16 bits of a bound mask are compared, so a binding that lies wholly above them
    // presses nothing here.
    if (pad.buttons & bound_pad_mask(i) & 0xFFFF) buttons |= bound_psp_button(i);
  }
  stick_to_bytes(pad.lx, pad.ly, kDeadZone, x, y);
  return buttons;
}

// Device -1 combines the keyboard with the host controller, 4 is the keyboard alone, and 0 to 3
// use the pad that the latest device_input call for that device found.
u32 macro_buttons(i32 device) {
  u32 result = 0;
  const MacroBindings bindings = get_macro_bindings();
  if (device == -1 || device == 4) {
    for (std::size_t i = 0; i < kMacros; ++i) {
      if (bindings.macro_keys[i] > 0 && key_down_through_enter_rule(bindings.macro_keys[i])) {
        result |= macro_psp_buttons(i);
      }
    }
  }
  XInputGamepad pad;
  bool have_pad = false;
  if (device == -1) {
    const HostController& c = host_controller();
    have_pad = c.enabled && c.connected;
    pad = c.gamepad;
  } else if (device >= 0 && device <= 3) {
    have_pad = local_pad_found(device, pad);
  }
  if (!have_pad) return result;
  if (developer_input().developer_mode && chord_held(pad)) return result;  // the chord is the camera's
  for (std::size_t i = 0; i < kMacros; ++i) {
    const i32 binding = macro_pad_binding(i);
    bool down = false;
    // Trigger bindings are compared as whole values, not tested as button bits. With the first
    // macro's default, a right trigger at 200 adds Circle and Square; an unbound -1 matches no
    // branch.
    if (binding == kLeftTriggerMask) {
      down = trigger_down(pad.left_trigger);
    } else if (binding == kRightTriggerMask) {
      down = trigger_down(pad.right_trigger);
    } else if (binding == kR3 && host_input::ask(host_input_hooks().follow_camera_on)) {
      down = false;  // the follow camera's realign
    } else if (binding > 0) {
      down = (pad.buttons & binding) != 0;
    }
    if (down) result |= macro_psp_buttons(i);
  }
  return result;
}

}  // namespace talvok
