#pragma once
#include "kelprun/types.h"

// What one controller looks like to the host: the XInput gamepad layout, whatever the device.
namespace talvok {

enum class PadKind : kelprun::u8 {
  none = 0,
  dualshock4 = 1,
  dualsense = 2,
  switch_pro = 3,
  joycon_left = 4,
  joycon_right = 5,
  generic = 6,
};

const char* pad_kind_name(PadKind kind);

// Button bits of PadState::buttons (XInput's values).
inline constexpr kelprun::u16 kUp = 0x0001;
inline constexpr kelprun::u16 kDown = 0x0002;
inline constexpr kelprun::u16 kLeft = 0x0004;
inline constexpr kelprun::u16 kRight = 0x0008;
inline constexpr kelprun::u16 kStart = 0x0010;
inline constexpr kelprun::u16 kBack = 0x0020;
inline constexpr kelprun::u16 kL3 = 0x0040;
inline constexpr kelprun::u16 kR3 = 0x0080;
inline constexpr kelprun::u16 kLB = 0x0100;
inline constexpr kelprun::u16 kRB = 0x0200;
inline constexpr kelprun::u16 kA = 0x1000;
inline constexpr kelprun::u16 kB = 0x2000;
inline constexpr kelprun::u16 kX = 0x4000;
inline constexpr kelprun::u16 kY = 0x8000;

// Side buttons of Switch devices (PadState::extras).
inline constexpr kelprun::u8 kExtraSL = 0x1;
inline constexpr kelprun::u8 kExtraSR = 0x2;
inline constexpr kelprun::u8 kExtraHome = 0x4;  // capture on a left Joy-Con

struct PadState {
  kelprun::u16 buttons = 0;
  kelprun::u8 left_trigger = 0;
  kelprun::u8 right_trigger = 0;
  kelprun::i16 lx = 0, ly = 0, rx = 0, ry = 0;  // -32767..32767, up and right positive
  kelprun::u8 extras = 0;
  bool operator==(const PadState&) const = default;
};

// XINPUT_GAMEPAD and XINPUT_STATE.
struct XInputGamepad {
  kelprun::u16 buttons = 0;
  kelprun::u8 left_trigger = 0;
  kelprun::u8 right_trigger = 0;
  kelprun::i16 lx = 0, ly = 0, rx = 0, ry = 0;
  bool operator==(const XInputGamepad&) const = default;
};

struct XInputState {
  kelprun::u32 packet_number = 0;
  XInputGamepad gamepad;
};

inline constexpr kelprun::u32 kPadSuccess = 0;
inline constexpr kelprun::u32 kPadNotConnected = 1167;  // ERROR_DEVICE_NOT_CONNECTED

// D-pad bits of a hat direction 0..7, clockwise from up; above 7 none.
kelprun::u16 hat_buttons(kelprun::u32 hat);

}  // namespace talvok
