/*
 * Builds Switch reports by hand and follows them through parse_switch into buttons, extras,
 * triggers and sticks, then through joined and sideways for Joy-Cons. A SwitchCalibration is
 * passed along with the reports of one pad and remembers the stick centres, so the order of calls
 * on the same calibration matters to the expected values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "talvok/pads/pad_decoders.h"

namespace talvok {
namespace {

using Bytes = std::vector<kelprun::u8>;

// A 49-byte full report (id 0x30) with both sticks at raw 2048 and the three button bytes.
Bytes full(kelprun::u8 right, kelprun::u8 shared, kelprun::u8 left) {
  Bytes r(49, 0);
  r[0] = 0x30;
  r[3] = right;
  r[4] = shared;
  r[5] = left;
  // Two 12-bit values share three bytes: x is 0x00 plus the low half of 0x08 shifted up by 8, y is
  // the high half of 0x08 plus 0x80 shifted up by 4. Both come to 0x800, which is 2048.
  const kelprun::u8 centre[3] = {0x00, 0x08, 0x80};
  for (int i = 0; i < 3; ++i) r[6 + i] = r[9 + i] = centre[i];
  return r;
}

// Packs x and y as 12-bit values, so both must lie within 0 to 4095; higher bits are dropped. For
// x = 3448 (0xD78) and y = 2048 (0x800) the bytes are 0x78, 0x0D, 0x80.
void set_left_stick(Bytes& r, int x, int y) {
  r[6] = x & 0xFF;
  r[7] = ((x >> 8) & 0x0F) | ((y & 0x0F) << 4);
  r[8] = (y >> 4) & 0xFF;
}

TEST(SwitchDecoder, FullReportButtonsByPosition) {
  // The Joy-Con rows fill the other half's byte with 0xFF to show that it is ignored. The left one
  // also gets shared bits that would mean kStart and kR3 on a Pro Controller, and expects neither.
  const struct {
    PadKind kind;
    kelprun::u8 right, shared, left;
    kelprun::u16 buttons;
    kelprun::u8 extras;
  } cases[] = {
      {PadKind::switch_pro, 0x04, 0, 0, kA, 0},
      {PadKind::switch_pro, 0x08, 0, 0, kB, 0},
      {PadKind::switch_pro, 0x01, 0, 0, kX, 0},
      {PadKind::switch_pro, 0x02, 0, 0, kY, 0},
      {PadKind::switch_pro, 0x40, 0x03, 0x42, kRB | kLB | kStart | kBack | kUp, 0},
      {PadKind::switch_pro, 0, 0x0C, 0x0D, kL3 | kR3 | kDown | kRight | kLeft, 0},
      {PadKind::switch_pro, 0x30, 0x30, 0x30, 0, kExtraSL | kExtraSR | kExtraHome},
      // Each Joy-Con reads its own half only.
      {PadKind::joycon_left, 0xFF, 0x3F, 0x28, kLeft | kBack | kL3, kExtraSL | kExtraHome},
      {PadKind::joycon_right, 0x14, 0x12, 0xFF, kA | kStart, kExtraSR | kExtraHome},
  };
  for (const auto& c : cases) {
    // A new calibration for each case keeps a centre learned in one from reaching the next.
    SwitchCalibration calibration;
    PadState s;
    const Bytes r = full(c.right, c.shared, c.left);
    ASSERT_TRUE(parse_switch(r.data(), r.size(), c.kind, calibration, s));
    EXPECT_EQ(s.buttons, c.buttons) << int(c.right) << " " << int(c.shared) << " " << int(c.left);
    EXPECT_EQ(s.extras, c.extras);
  }
  SwitchCalibration calibration;
  PadState s;
  // The trigger buttons are single bits, so a pressed one reads as the full 255.
  Bytes triggers = full(0x80, 0, 0x80);
  ASSERT_TRUE(parse_switch(triggers.data(), triggers.size(), PadKind::switch_pro, calibration, s));
  EXPECT_EQ(s.left_trigger, 255);
  EXPECT_EQ(s.right_trigger, 255);
}

TEST(SwitchDecoder, CalibrationLearnsTheFirstCentreInItsWindow) {
  SwitchCalibration c;
  // An offset of 1400 from the centre is full deflection. Here -548 * 32767 / 1400 gives -12825,
  // and the value is too far out to be learned.
  EXPECT_EQ(switch_stick_axis(c, 0, 1500), (1500 - 2048) * 32767 / 1400);  // outside: 2048
  EXPECT_FALSE(c.learned[0]);
  // 2100 lies in the window and becomes the centre, hence 0. From then on 3500 is exactly 1400
  // above it, 2000 gives -2340 without moving the centre, and 0 would give about -49150 and is
  // clamped.
  EXPECT_EQ(switch_stick_axis(c, 0, 2100), 0);
  EXPECT_EQ(switch_stick_axis(c, 0, 3500), 32767);
  EXPECT_EQ(switch_stick_axis(c, 0, 2000), (2000 - 2100) * 32767 / 1400);
  EXPECT_EQ(switch_stick_axis(c, 0, 0), -32767);
  EXPECT_FALSE(c.learned[1]);  // each axis learns apart

  SwitchCalibration pro;
  PadState s;
  // The sticks at rest teach a centre of 2048, so 3448 in the next report is exactly full right.
  Bytes r = full(0, 0, 0);
  ASSERT_TRUE(parse_switch(r.data(), r.size(), PadKind::switch_pro, pro, s));
  set_left_stick(r, 3448, 2048);
  ASSERT_TRUE(parse_switch(r.data(), r.size(), PadKind::switch_pro, pro, s));
  EXPECT_EQ(s.lx, 32767);
  EXPECT_EQ(s.ly, 0);
}

TEST(SwitchDecoder, SimpleReportOfTheProController) {
  Bytes simple(12, 0);
  simple[0] = 0x3F;
  simple[1] = 0x01;
  simple[3] = 0x08;
  // Sets the high byte of four little-endian 16-bit axes, putting each at 0x8000, the middle.
  for (int i = 4; i < 12; i += 2) simple[i + 1] = 0x80;
  SwitchCalibration c;
  PadState s;
  ASSERT_TRUE(parse_switch(simple.data(), simple.size(), PadKind::switch_pro, c, s));
  EXPECT_EQ(s.buttons, kA);
  EXPECT_EQ(s.lx, 0);
  EXPECT_EQ(s.ly, 0);

  // Axes left at raw 0 are full left and full up, as y is negated. Hat value 2 is right.
  Bytes zero(12, 0);
  zero[0] = 0x3F;
  zero[1] = 0xC0;
  zero[2] = 0x0F;
  zero[3] = 2;
  ASSERT_TRUE(parse_switch(zero.data(), zero.size(), PadKind::switch_pro, c, s));
  EXPECT_EQ(s.lx, -32767);
  EXPECT_EQ(s.ly, 32767);
  EXPECT_EQ(s.buttons, kBack | kStart | kL3 | kR3 | kRight);
  EXPECT_EQ(s.left_trigger, 255);
  EXPECT_EQ(s.right_trigger, 255);

  // The simple report is taken from the Pro Controller only, needs all 12 bytes, and is known by
  // its id.
  EXPECT_FALSE(parse_switch(zero.data(), zero.size(), PadKind::joycon_left, c, s));
  EXPECT_FALSE(parse_switch(zero.data(), 11, PadKind::switch_pro, c, s));
  zero[0] = 0x31;
  EXPECT_FALSE(parse_switch(zero.data(), zero.size(), PadKind::switch_pro, c, s));
}

TEST(JoyCon, PairAndSidewaysModes) {
  SwitchCalibration lc, rc;
  PadState l, r;
  Bytes left = full(0, 0x01, 0x28);
  Bytes right = full(0x14, 0x02, 0);
  set_left_stick(left, 2048 + 1400, 2048);
  ASSERT_TRUE(parse_switch(left.data(), left.size(), PadKind::joycon_left, lc, l));
  // Rebuilding the report centres the stick again, so it has to be pushed a second time. The
  // second parse also shows that the pushed position was not learned: with 3448 as the centre, lx
  // would now be 0.
  left = full(0, 0x01, 0xA8);
  set_left_stick(left, 2048 + 1400, 2048);
  ASSERT_TRUE(parse_switch(left.data(), left.size(), PadKind::joycon_left, lc, l));
  ASSERT_TRUE(parse_switch(right.data(), right.size(), PadKind::joycon_right, rc, r));
  EXPECT_EQ(l.lx, 32767);

  // The pair adds up the buttons of both halves and takes the left stick and left trigger from the
  // left one.
  const PadState pair = joined(l, r);
  EXPECT_EQ(pair.buttons, kLeft | kBack | kA | kStart);
  EXPECT_EQ(pair.left_trigger, 255);
  EXPECT_EQ(pair.lx, 32767);
  EXPECT_EQ(pair.right_trigger, 0);

  // Held sideways, the buttons turn with the Joy-Con: kA becomes kX here, and on the left one
  // kLeft becomes kA and kBack becomes kStart. SL and SR, only extras until now, serve as kLB and
  // kRB.
  EXPECT_EQ(sideways(r, PadKind::joycon_right).buttons, kX | kStart | kRB);
  const PadState left_sideways = sideways(l, PadKind::joycon_left);
  EXPECT_EQ(left_sideways.buttons, kA | kStart | kLB);
  EXPECT_EQ(left_sideways.left_trigger, 0);
  EXPECT_EQ(left_sideways.lx, 0);       // -ly
  EXPECT_EQ(left_sideways.ly, 32767);   // lx

  // The right Joy-Con turns the other way from the left: lx takes ry and ly takes -rx. Two
  // different values make a swapped axis or a wrong sign show.
  PadState stick;
  stick.rx = 1000;
  stick.ry = -2000;
  const PadState turned = sideways(stick, PadKind::joycon_right);
  EXPECT_EQ(turned.lx, -2000);
  EXPECT_EQ(turned.ly, -1000);
}

}  // namespace
}  // namespace talvok
