/*
 * Builds and reshapes PadState values: from decoded HID parts, from one Joy-Con held sideways, or
 * from a left and right pair. Stick y is positive upwards in a PadState, so HID axes are negated
 * on the way in and again when a stick is turned into bytes.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "talvok/pads/pad_decoders.h"
#include "axis_negate.h"

namespace talvok {

using kelprun::i16;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

namespace {

i16 axis_value(double v) {
  const double scaled = std::trunc(std::clamp(v, -1.0, 1.0) * 32767.0);
  return static_cast<i16>(std::clamp(scaled, -32767.0, 32767.0));
}

struct BitMap {
  u16 from;
  u16 to;
};

// Buttons missing from the table are dropped.
u16 map_bits(u16 buttons, const BitMap* table, std::size_t count) {
  u16 out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (buttons & table[i].from) out |= table[i].to;
  }
  return out;
}

u16 side_buttons(u8 extras) {
  u16 out = 0;
  if (extras & kExtraSL) out |= kLB;
  if (extras & kExtraSR) out |= kRB;
  if (extras & kExtraHome) out |= kBack;
  return out;
}

}  // namespace

// Rounds away from the centre: 0 gives 128, 1.0 gives 255 and -1.0 gives 0.5, cut to 0.
u8 stick_byte(double component) {
  const double v = std::trunc(component * 127.0 + 128.0 + (component >= 0 ? 0.5 : -0.5));
  return static_cast<u8>(std::clamp(v, 0.0, 255.0));
}

PadState compose_pad_state(u32 bits, double lx, double ly, double rx, double ry, u32 hat) {
  // Entries 6 and 7 are 0 because those two buttons are the triggers, set to full below.
  static constexpr u16 kBits[12] = {kX, kA, kB, kY, kLB, kRB, 0, 0, kBack, kStart, kL3, kR3};
  PadState state;
  u16 b = hat_buttons(hat);
  for (u32 i = 0; i < 12; ++i) {
    if (bits & (1u << i)) b |= kBits[i];
  }
  state.buttons = b;
  if (bits & 0x40) state.left_trigger = 255;
  if (bits & 0x80) state.right_trigger = 255;
  state.lx = axis_value(lx);
  state.ly = negate_axis(axis_value(ly));
  state.rx = axis_value(rx);
  state.ry = negate_axis(axis_value(ry));
  return state;
}

PadState sideways(const PadState& state, PadKind kind) {
  static constexpr BitMap kLeftMap[] = {
      {kLeft, kA}, {kDown, kB}, {kUp, kX}, {kRight, kY}, {kBack, kStart}, {kL3, kL3}};
  static constexpr BitMap kRightMap[] = {
      {kB, kA}, {kY, kB}, {kA, kX}, {kX, kY}, {kStart, kStart}, {kR3, kL3}};
  PadState out;
  if (kind == PadKind::joycon_left) {
    out.buttons = map_bits(state.buttons, kLeftMap, std::size(kLeftMap));
    // The stick turns with the pad: pushed up along the upright left Joy-Con, it now points left.
    // The right one turns the other way.
    out.lx = negate_axis(state.ly);
    out.ly = state.lx;
  } else if (kind == PadKind::joycon_right) {
    out.buttons = map_bits(state.buttons, kRightMap, std::size(kRightMap));
    out.lx = state.ry;
    out.ly = negate_axis(state.rx);
  } else {
    return state;
  }
  out.buttons |= side_buttons(state.extras);
  out.extras = state.extras;
  return out;
}

// Sticks and triggers come from their own side, so the order of the arguments matters; buttons and
// extras are merged.
PadState joined(const PadState& left, const PadState& right) {
  PadState out;
  out.buttons = left.buttons | right.buttons;
  out.left_trigger = left.left_trigger;
  out.lx = left.lx;
  out.ly = left.ly;
  out.right_trigger = right.right_trigger;
  out.rx = right.rx;
  out.ry = right.ry;
  out.extras = left.extras | right.extras;
  return out;
}

void stick_to_bytes(i16 x, i16 y, float dead_zone, u8& x_byte, u8& y_byte) {
  const double fx = x / 32767.0, fy = y / 32767.0;
  const double m = std::sqrt(fx * fx + fy * fy);
  if (m <= dead_zone) {
    x_byte = y_byte = 128;
    return;
  }
  // Rescales the length so that it starts at 0 on the edge of the dead zone: with a zone of 0.25,
  // a length of 0.625 becomes 0.375 / 0.75 = 0.5. Dividing by m keeps the direction, and the cap
  // holds diagonals to length 1.
  const double c = std::min((m - dead_zone) / (1.0 - dead_zone), 1.0) / m;
  x_byte = stick_byte(c * fx);
  y_byte = stick_byte(c * -fy);
}

}  // namespace talvok
