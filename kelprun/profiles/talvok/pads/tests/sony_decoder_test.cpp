/*
 * Builds raw reports by hand, decodes them with parse_sony and compares the whole PadState, so a
 * field that should have stayed at rest is checked too. Separate tests cover the reports that must
 * be refused and the two conversions for stick bytes and hat values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "talvok/pads/pad_decoders.h"

namespace talvok {
namespace {

using Bytes = std::vector<kelprun::u8>;

// A report of `size` bytes with id `id`, centred sticks at `sticks` and the given bytes set.
Bytes report(kelprun::u8 id, std::size_t size, std::size_t sticks,
             std::initializer_list<std::pair<std::size_t, kelprun::u8>> set) {
  // The given bytes are written last, so a case can replace a centred stick byte. Offsets are not
  // checked: `size` must exceed sticks + 3 and every offset in `set`.
  Bytes r(size, 0);
  r[0] = id;
  for (std::size_t i = 0; i < 4; ++i) r[sticks + i] = 0x80;
  for (const auto& [at, value] : set) r[at] = value;
  return r;
}

struct SonyCase {
  const char* name;
  PadKind kind;
  Bytes bytes;
  PadState expected;
};

TEST(SonyDecoder, ReportsOfEachLayout) {
  // The low four bits of the face button byte are the hat, where 0 is up and 8 is no direction; a
  // case that left this byte at 0 would read as up. So 0x28 is cross alone and 0x42 is circle with
  // right. Centred sticks give 128 and -128, not 0, because byte 0x80 converts to 128 and the y
  // axes are negated.
  const SonyCase cases[] = {
      {"DualSense USB: cross, L1, options, left trigger, full right",
       PadKind::dualsense, report(0x01, 64, 1, {{1, 0xFF}, {5, 200}, {8, 0x28}, {9, 0x21}}),
       {kA | kLB | kStart, 200, 0, 32767, -128, 128, -128, 0}},
      {"DualSense Bluetooth: right, circle, R1, create, full up",
       PadKind::dualsense, report(0x31, 78, 2, {{3, 0x00}, {9, 0x42}, {10, 0x12}}),
       {kB | kRight | kRB | kBack, 0, 0, 128, 32767, 128, -128, 0}},
      {"DualSense short report: triangle", PadKind::dualsense,
       report(0x01, 10, 1, {{5, 0x88}}), {kY, 0, 0, 128, -128, 128, -128, 0}},
      {"DualShock 4 USB: up, square, share, R3, right trigger", PadKind::dualshock4,
       report(0x01, 64, 1, {{5, 0x10}, {6, 0x90}, {9, 77}}),
       {kX | kUp | kBack | kR3, 0, 77, 128, -128, 128, -128, 0}},
      {"DualShock 4 USB: no direction, square, share, R3", PadKind::dualshock4,
       report(0x01, 64, 1, {{5, 0x18}, {6, 0x90}, {8, 200}}),
       {kX | kBack | kR3, 200, 0, 128, -128, 128, -128, 0}},
      {"DualShock 4 Bluetooth: cross, sticks at the ends", PadKind::dualshock4,
       report(0x11, 78, 3, {{3, 0xFF}, {4, 0x00}, {5, 0x00}, {6, 0xFF}, {7, 0x28}}),
       {kA, 0, 0, 32767, 32767, -32767, -32767, 0}},
  };
  for (const SonyCase& c : cases) {
    PadState s;
    // A refused report ends the test here, while a wrong state is recorded and the loop goes on.
    ASSERT_TRUE(parse_sony(c.kind, c.bytes.data(), c.bytes.size(), s)) << c.name;
    EXPECT_EQ(s, c.expected) << c.name;
  }
}

TEST(SonyDecoder, ReportsTheKindDoesNotSendAreRefused) {
  const struct {
    PadKind kind;
    // Id, size and kind must fit together: 0x31 with 78 bytes is decoded for a DualSense above,
    // but refused with 40 bytes or for a DualShock 4.
    Bytes bytes;
  } refused[] = {
      {PadKind::dualshock4, report(0x01, 9, 1, {})},   // too short
      {PadKind::dualshock4, report(0x11, 11, 3, {})},  // too short
      {PadKind::dualshock4, report(0x31, 78, 2, {})},  // a DualSense report
      {PadKind::dualsense, report(0x31, 40, 2, {})},
      {PadKind::dualsense, report(0x11, 78, 3, {})},
      {PadKind::switch_pro, report(0x01, 64, 1, {})},
  };
  for (const auto& c : refused) {
    PadState s;
    EXPECT_FALSE(parse_sony(c.kind, c.bytes.data(), c.bytes.size(), s));
  }
}

TEST(SonyDecoder, StickBytesAndHatDirections) {
  EXPECT_EQ(sony_stick(0), -32767);
  EXPECT_EQ(sony_stick(255), 32767);
  EXPECT_EQ(sony_stick(128), 128);
  // The numerator is value * 65534 - 255 * 32767. For 1 that is -8290051, which gives -32510; for
  // 128 it is 32767, which gives the 128 above.
  EXPECT_EQ(sony_stick(1), (65534 - 8355585) / 255);
  // Clockwise from up in eighths of a turn, so the odd hat values set two buttons. Values 8 to 15
  // press nothing.
  const kelprun::u16 directions[] = {kUp, kUp | kRight, kRight, kRight | kDown,
                                     kDown, kDown | kLeft, kLeft, kLeft | kUp};
  for (kelprun::u32 hat = 0; hat < 16; ++hat) {
    EXPECT_EQ(hat_buttons(hat), hat < 8 ? directions[hat] : 0) << hat;
  }
}

}  // namespace
}  // namespace talvok
