#include <algorithm>

#include "talvok/pads/pad_decoders.h"
#include "axis_negate.h"

namespace talvok {

using kelprun::i16;
using kelprun::i32;
using kelprun::u8;

i16 sony_stick(u8 value) {
  const i32 v = (static_cast<i32>(value) * 65534 - 8355585) / 255;
  return static_cast<i16>(std::clamp(v, -32767, 32767));
}

void decode_sony_sticks(const u8* sticks, PadState& state) {
  state.lx = sony_stick(sticks[0]);
  state.ly = negate_axis(sony_stick(sticks[1]));
  state.rx = sony_stick(sticks[2]);
  state.ry = negate_axis(sony_stick(sticks[3]));
}

void decode_sony_buttons(u8 first, u8 second, PadState& state) {
  kelprun::u16 b = hat_buttons(first & 0x0F);
  if (first & 0x10) b |= kX;
  if (first & 0x20) b |= kA;
  if (first & 0x40) b |= kB;
  if (first & 0x80) b |= kY;
  if (second & 0x01) b |= kLB;
  if (second & 0x02) b |= kRB;
  if (second & 0x10) b |= kBack;
  if (second & 0x20) b |= kStart;
  if (second & 0x40) b |= kL3;
  if (second & 0x80) b |= kR3;
  state.buttons = b;
}

namespace {

// Sticks at s..s+3, the button bytes at b and b+1, the triggers at l and r.
void decode_sony_layout(const u8* r, int s, int b, int l, int t, PadState& state) {
  state = PadState{};
  decode_sony_sticks(r + s, state);
  decode_sony_buttons(r[b], r[b + 1], state);
  state.left_trigger = r[l];
  state.right_trigger = r[t];
}

}  // namespace

bool parse_sony(PadKind kind, const u8* r, std::size_t n, PadState& state) {
  if (n == 0) return false;
  const u8 id = r[0];
  if (kind == PadKind::dualshock4) {
    if (id == 0x01 && n >= 10) return decode_sony_layout(r, 1, 5, 8, 9, state), true;
    if (id == 0x11 && n >= 12) return decode_sony_layout(r, 3, 7, 10, 11, state), true;
    return false;
  }
  if (kind == PadKind::dualsense) {
    if (id == 0x01 && n >= 40) return decode_sony_layout(r, 1, 8, 5, 6, state), true;
    if (id == 0x01 && n >= 10) return decode_sony_layout(r, 1, 5, 8, 9, state), true;
    if (id == 0x31 && n >= 41) return decode_sony_layout(r, 2, 9, 6, 7, state), true;
    return false;
  }
  return false;
}

}  // namespace talvok
