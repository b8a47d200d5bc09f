/*
 * Answers for input devices 0 to 3, the pads, and 4, the keyboard. device_input takes the host
 * controller's slot from that controller's last poll and reads other slots itself, at most once
 * per poll key. It also records the pad it found for local_pad_found, which macro_buttons uses.
 * The local multiplayer menu keeps its own presence and button records through poll_local_pads,
 * and netplay_local_device picks a single device from the controller settings.
 */
#include "talvok/input/local_devices.h"

#include <array>
#include <cstdio>

#include "talvok/ctrl/input_hooks.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/keyboard.h"
#include "talvok/pads/pad_library.h"

namespace talvok {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr u64 kRetryMs = 1000;
constexpr int kStickPress = 16000;

struct PollKey {
  // The all-ones frame differs from any ordinary key, so the first read after a reset is not taken
  // for a repeat.
  u64 frame = ~u64{0};
  kelprun::i64 tick = 0;
  bool operator==(const PollKey&) const = default;
};

struct LocalPad {
  PollKey polled;
  bool connected = false;
  XInputGamepad pad;
  u64 next_retry = 0;
  bool found = false;
  XInputGamepad found_pad;
};

struct MenuPad {
  bool present = false;
  u32 buttons = 0;
};

struct LocalDevices {
  std::array<LocalPad, 4> pads;
  PollKey host_polled;
  std::array<MenuPad, 4> menu;
  u64 menu_next_scan = 0;
};

LocalDevices& devices() {
  static LocalDevices d;
  return d;
}

bool window_open() { return host_input::ask(host_input_hooks().window_open); }

// One read per poll key: the presented frame with a window, else the GPU frame and the tick.
PollKey poll_key() {
  if (window_open()) {
    const auto& frames = host_input_hooks().presented_frames;
    return {frames ? frames() : 0, 0};
  }
  const InputHooks& h = input_hooks();
  return {h.gpu_frame ? h.gpu_frame() : 0, h.replay_current_tick ? h.replay_current_tick() : -1};
}

bool read_pad(int d, LocalPad& p) {
  const PollKey key = poll_key();
  if (p.polled == key) return p.connected;
  p.polled = key;
  const u64 now = host_input::steady_ms();
  // An absent pad is probed at most once a second: after a failure at 5000 ms it is left alone
  // until 6000 ms. A connected one is read on every new key.
  if (!p.connected && now < p.next_retry) return false;
  XInputState state;
  const bool connected = get_pad_state(static_cast<u32>(d), state) == kPadSuccess;
  if (!connected) p.next_retry = now + kRetryMs;
  if (connected != p.connected) {
    std::printf("[host] controller %d %s\n", d + 1, connected ? "connected" : "disconnected");
    std::fflush(stdout);
  }
  p.connected = connected;
  p.pad = connected ? state.gamepad : XInputGamepad{};
  return connected;
}

// Without a window nothing else polls the host controller: its device does, once a key.
void drive_host_controller(int d) {
  if (window_open()) return;
  const HostController& c = host_controller();
  if ((c.scripted && d != 0) || (c.slot_fixed && d != c.slot)) return;
  const PollKey key = poll_key();
  // A second poll under one key would compare the pad with itself and erase the pressed flags.
  // With neither a script nor a fixed slot, whichever pad device asks first does the poll.
  if (devices().host_polled == key) return;
  devices().host_polled = key;
  poll_host_controller();
}

u32 stick_directions(const XInputGamepad& pad) {
  u32 b = pad.buttons;
  if (pad.ly > kStickPress) b |= kUp;
  if (pad.ly < -kStickPress) b |= kDown;
  if (pad.lx < -kStickPress) b |= kLeft;
  if (pad.lx > kStickPress) b |= kRight;
  return b;
}

}  // namespace

void reset_local_devices() { devices() = LocalDevices{}; }

bool device_input(int d, u32& buttons, u8& x, u8& y) {
  buttons = 0;
  x = y = 128;
  // Cleared before the early returns below, so a failed read cannot leave an old pad for
  // macro_buttons.
  if (d >= 0 && d <= 3) devices().pads[static_cast<std::size_t>(d)].found = false;
  if (d == 4) {
    if (!window_open()) return false;
    const KeyboardInput& k = keyboard_input();
    // These copies were made before the pad was merged in, so the device reports keys only.
    buttons = k.prev_key_buttons;
    x = k.prev_stick_x;
    y = k.prev_stick_y;
    return true;
  }
  const HostController& c = host_controller();
  if (d < 0 || d > 4 || !c.enabled) return false;
  drive_host_controller(d);
  LocalPad& p = devices().pads[static_cast<std::size_t>(d)];
  XInputGamepad pad;
  if (c.scripted || (c.connected && d == c.slot)) {
    // A script answers for device 0 only, and while an OFF entry applies connected is false, so
    // device 0 fails too.
    if ((c.scripted && d != 0) || !c.connected) return false;
    pad = c.gamepad;
  } else {
    if (!read_pad(d, p)) return false;
    pad = p.pad;
  }
  buttons = stick_to_byte(pad, x, y);
  p.found = true;
  p.found_pad = pad;
  return true;
}

bool local_pad_found(int pad, XInputGamepad& out) {
  if (pad < 0 || pad > 3) return false;
  const LocalPad& p = devices().pads[static_cast<std::size_t>(pad)];
  if (p.found) out = p.found_pad;
  return p.found;
}

u32 poll_local_pads(bool& changed) {
  changed = false;
  LocalDevices& d = devices();
  const HostController& c = host_controller();
  const u64 now = host_input::steady_ms();
  const bool rescan = now >= d.menu_next_scan;
  if (rescan) d.menu_next_scan = now + kRetryMs;
  u32 pressed = 0;
  for (int n = 0; n < 4; ++n) {
    MenuPad& m = d.menu[static_cast<std::size_t>(n)];
    bool present = false;
    u32 buttons = 0;
    if (c.enabled && c.scripted) {
      present = n == 0;
    } else if (c.enabled && (m.present || rescan)) {
      XInputState state;
      present = get_pad_state(static_cast<u32>(n), state) == kPadSuccess;
      if (present) buttons = stick_directions(state.gamepad);
    }
    // On the call where a pad appears its buttons are only recorded, so one that is already held
    // is not reported as pressed.
    if (present != m.present) {
      changed = true;
      std::printf("[host] local multiplayer: controller %d %s\n", n + 1,
                  present ? "connected" : "disconnected");
      std::fflush(stdout);
    } else if (present) {
      pressed |= buttons & ~m.buttons;
    }
    m.present = present;
    m.buttons = present ? buttons : 0;
  }
  return pressed & 0xFFFF;
}

bool local_pad_connected(int pad) {
  return pad >= 0 && pad <= 3 && devices().menu[static_cast<std::size_t>(pad)].present;
}

// Zero makes the next poll_local_pads probe the absent slots without waiting out the second.
void reset_local_pad_rescan() { devices().menu_next_scan = 0; }

// Settings win over probing, in this order: keyboard only or disabled gives 4, a script gives 0, a
// fixed slot gives that slot. After those, bit 0 of flags gives 0; without it a pad answering in
// slot 1 gives 1, and failing that the result is 4 with a window and 0 without.
int netplay_local_device(u32 flags) {
  const HostController& c = host_controller();
  if (c.keyboard_only || !c.enabled) return 4;
  if (c.scripted) return 0;
  if (c.slot_fixed) return c.slot;
  if (flags & 1) return 0;
  XInputState state;
  if (get_pad_state(1, state) == kPadSuccess) return 1;
  return window_open() ? 4 : 0;
}

}  // namespace talvok
