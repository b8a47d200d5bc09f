#include <algorithm>

#include "talvok/pads/pad_decoders.h"
#include "axis_negate.h"

namespace talvok {

using kelprun::i16;
using kelprun::i32;
using kelprun::u16;
using kelprun::u8;

namespace {

constexpr int kCentreLow = 1549;
constexpr int kCentreHigh = 2547;
constexpr int kFullDeflection = 1400;

// A simple report's stick word: 0x8000 is the centre.
i16 simple_axis(const u8* r) {
  const i32 v = static_cast<i32>(r[0] | (r[1] << 8)) - 32768;
  return static_cast<i16>(std::max(v, -32767));
}

bool parse_simple(const u8* r, PadState& state) {
  state = PadState{};
  u16 b = hat_buttons(r[3]);
  if (r[1] & 0x01) b |= kA;
  if (r[1] & 0x02) b |= kB;
  if (r[1] & 0x04) b |= kX;
  if (r[1] & 0x08) b |= kY;
  if (r[1] & 0x10) b |= kLB;
  if (r[1] & 0x20) b |= kRB;
  if (r[1] & 0x40) state.left_trigger = 255;
  if (r[1] & 0x80) state.right_trigger = 255;
  if (r[2] & 0x01) b |= kBack;
  if (r[2] & 0x02) b |= kStart;
  if (r[2] & 0x04) b |= kL3;
  if (r[2] & 0x08) b |= kR3;
  state.buttons = b;
  state.lx = simple_axis(r + 4);
  state.ly = negate_axis(simple_axis(r + 6));
  state.rx = simple_axis(r + 8);
  state.ry = negate_axis(simple_axis(r + 10));
  return true;
}

}  // namespace

i16 switch_stick_axis(SwitchCalibration& calibration, int axis, int raw) {
  if (!calibration.learned[axis] && raw >= kCentreLow && raw <= kCentreHigh) {
    calibration.centre[axis] = static_cast<i16>(raw);
    calibration.learned[axis] = true;
  }
  const i32 value = (raw - calibration.centre[axis]) * 32767 / kFullDeflection;
  return static_cast<i16>(std::clamp(value, -32767, 32767));
}

bool parse_switch(const u8* r, std::size_t n, PadKind kind, SwitchCalibration& calibration,
                  PadState& state) {
  if (n < 12) return false;
  if (r[0] == 0x3F) return kind == PadKind::switch_pro && parse_simple(r, state);
  if (r[0] != 0x30 && r[0] != 0x21) return false;
  const bool right_half = kind == PadKind::switch_pro || kind == PadKind::joycon_right;
  const bool left_half = kind == PadKind::switch_pro || kind == PadKind::joycon_left;
  if (!right_half && !left_half) return false;
  state = PadState{};
  const u8 right = r[3], shared = r[4], left = r[5];
  u16 b = 0;
  if (right_half) {
    if (right & 0x04) b |= kA;
    if (right & 0x08) b |= kB;
    if (right & 0x01) b |= kX;
    if (right & 0x02) b |= kY;
    if (right & 0x40) b |= kRB;
    if (right & 0x80) state.right_trigger = 255;
    if (shared & 0x02) b |= kStart;
    if (shared & 0x04) b |= kR3;
    state.rx = switch_stick_axis(calibration, 2, r[9] | ((r[10] & 0x0F) << 8));
    state.ry = switch_stick_axis(calibration, 3, (r[10] >> 4) | (r[11] << 4));
  }
  if (left_half) {
    if (left & 0x01) b |= kDown;
    if (left & 0x02) b |= kUp;
    if (left & 0x04) b |= kRight;
    if (left & 0x08) b |= kLeft;
    if (left & 0x40) b |= kLB;
    if (left & 0x80) state.left_trigger = 255;
    if (shared & 0x01) b |= kBack;
    if (shared & 0x08) b |= kL3;
    state.lx = switch_stick_axis(calibration, 0, r[6] | ((r[7] & 0x0F) << 8));
    state.ly = switch_stick_axis(calibration, 1, (r[7] >> 4) | (r[8] << 4));
  }
  state.buttons = b;
  const bool left_joycon = kind == PadKind::joycon_left;
  const u8 side = left_joycon ? left : right;
  if (side & 0x20) state.extras |= kExtraSL;
  if (side & 0x10) state.extras |= kExtraSR;
  if (shared & (left_joycon ? 0x20 : 0x10)) state.extras |= kExtraHome;
  return true;
}

}  // namespace talvok
