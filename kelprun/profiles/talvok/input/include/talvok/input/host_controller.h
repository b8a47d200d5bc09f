#pragma once
#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

// The one host controller (a pad of the controller library, or the pad script) as PSP
// buttons and stick, and the button macros of every device.
namespace talvok {

struct HostController {
  bool enabled = true;      // TALVOK_CONTROLLER starting with '0' turns it off
  bool slot_fixed = false;  // '1' to '4' fix the slot
  int slot = 0;
  bool connected = false;
  bool scripted = false;       // the pad script replaces it
  bool keyboard_only = false;  // 'K' or 'k'
  kelprun::u64 next_scan = 0;  // steady ms
  XInputGamepad gamepad;
  kelprun::u32 psp_buttons = 0;
  bool l3_down = false, l3_pressed = false;
  bool r3_down = false, r3_pressed = false;
  bool chord_down = false, chord_pressed = false;  // both triggers and R3
  kelprun::u64 connections = 0, losses = 0, press_frames = 0, stick_frames = 0;
};

HostController& host_controller();
// A fresh controller from TALVOK_CONTROLLER's text (none: unset); scripted when the pad
// script was given.
void configure_host_controller(const char* text);

bool read_host_controller(XInputGamepad& out);
void poll_host_controller();
// D-pad, bound pad buttons and the left stick as PSP buttons and stick bytes.
kelprun::u32 stick_to_byte(const XInputGamepad& pad, kelprun::u8& x, kelprun::u8& y);
// The macros held on a device: -1 the host's keyboard and controller, 0-3 a local pad, 4
// the keyboard.
kelprun::u32 macro_buttons(kelprun::i32 device);


}  // namespace talvok
