/*
 * Small lookups shared by the pad code: a display name for each kind and the direction buttons for
 * a hat value.
 */
#include "talvok/pads/pad_types.h"

namespace talvok {

const char* pad_kind_name(PadKind kind) {
  switch (kind) {
    case PadKind::dualshock4: return "DualShock 4";
    case PadKind::dualsense: return "DualSense";
    case PadKind::switch_pro: return "Switch Pro Controller";
    case PadKind::joycon_left: return "Joy-Con (L)";
    case PadKind::joycon_right: return "Joy-Con (R)";
    case PadKind::generic: return "HID gamepad";
    default: return "?";
  }
}

// Values run clockwise from up in eighths of a turn, so 3 is right and down; 8 or more presses
// nothing.
kelprun::u16 hat_buttons(kelprun::u32 hat) {
  static constexpr kelprun::u16 kDirections[8] = {
      kUp, kUp | kRight, kRight, kRight | kDown, kDown, kDown | kLeft, kLeft, kLeft | kUp};
  return hat < 8 ? kDirections[hat] : 0;
}

}  // namespace talvok
