#include <gtest/gtest.h>

#include <vector>

#include "pad_descriptors.h"
#include "talvok/pads/hid_descriptor.h"

namespace talvok {
namespace {

using Bytes = std::vector<kelprun::u8>;

HidReportLayout parse(const Bytes& d) { return parse_hid_descriptor(d.data(), d.size()); }

TEST(HidDescriptor, GenericGamepadLayout) {
  const HidReportLayout layout = parse(testing::generic_gamepad_descriptor());
  ASSERT_TRUE(layout.valid);
  EXPECT_FALSE(layout.numbered);
  EXPECT_EQ(layout.usage_page, 1u);
  EXPECT_EQ(layout.usage, 5u);
  EXPECT_EQ(layout.input_length, 8u);
  EXPECT_EQ(layout.output_length, 0u);
  EXPECT_EQ(layout.feature_length, 0u);
  EXPECT_EQ(layout.buttons.size(), 12u);
  ASSERT_EQ(layout.values.size(), 5u);
  EXPECT_EQ(layout.values[0].usage, 0x39u);
  EXPECT_EQ(layout.values[0].bit_offset, 16u);
  EXPECT_EQ(layout.values[0].hi, 7);
  EXPECT_EQ(layout.values[4].usage, 0x35u);
  EXPECT_EQ(layout.values[4].bit_offset, 48u);
}

TEST(HidDescriptor, ReportLengthsCountTheIdByte) {
  const struct {
    Bytes descriptor;
    kelprun::u32 input, output, feature;
  } cases[] = {
      {testing::numbered_signed_descriptor(), 6, 9, 0},
      {testing::sony_descriptor(), 64, 32, 37},
      {testing::switch_descriptor(), 64, 64, 0},
  };
  for (const auto& c : cases) {
    const HidReportLayout layout = parse(c.descriptor);
    ASSERT_TRUE(layout.valid);
    EXPECT_TRUE(layout.numbered);
    EXPECT_EQ(layout.input_length, c.input);
    EXPECT_EQ(layout.output_length, c.output);
    EXPECT_EQ(layout.feature_length, c.feature);
  }
}

TEST(HidDescriptor, MalformedDescriptorsAreRefused) {
  const Bytes cases[] = {
      {0x05},                                // item data past the end
      {0xA1, 0x01},                          // collection never ended
      {0xC0},                                // end without a collection
      {0xB4},                                // pop without push
      {0x85, 0x00},                          // report id 0
      {0x75, 0xFF, 0x96, 0xFF, 0xFF, 0x81, 0x02},  // a report past 4096 bytes
      {0xFE, 0x10, 0x00},                    // long item past the end
  };
  for (const Bytes& d : cases) EXPECT_FALSE(parse(d).valid) << d.size();
  EXPECT_TRUE(parse({}).valid);
}

struct GenericCase {
  const char* name;
  Bytes report;  // byte 0 the report id (0: unnumbered)
  PadState expected;
};

TEST(GenericDecoder, ButtonsHatAndAxes) {
  const HidReportLayout layout = parse(testing::generic_gamepad_descriptor());
  const GenericCase cases[] = {
      {"centre-ish", {0, 0x00, 0x00, 0x08, 0x80, 0x80, 0x80, 0x80},
       {0, 0, 0, 128, -128, 128, -128, 0}},
      {"buttons 1, 2, 7, 10 and hat right", {0, 0x43, 0x02, 0x02, 0, 255, 255, 0},
       {kX | kA | kStart | kRight, 255, 0, -32767, -32767, 32767, 32767, 0}},
      {"buttons 12, 13 and hat up-left", {0, 0x00, 0x18, 0x07, 0, 0, 0, 0},
       {kR3 | kLeft | kUp, 0, 0, -32767, 32767, -32767, 32767, 0}},
  };
  for (const GenericCase& c : cases) {
    PadState s;
    ASSERT_TRUE(decode_generic_hid(layout, c.report.data(), c.report.size(), s)) << c.name;
    EXPECT_EQ(s, c.expected) << c.name;
  }
  PadState s;
  const Bytes numbered = {1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(decode_generic_hid(layout, numbered.data(), numbered.size(), s));
  // A short report leaves the fields it lacks at rest.
  const Bytes short_report = {0, 0x01};
  ASSERT_TRUE(decode_generic_hid(layout, short_report.data(), short_report.size(), s));
  EXPECT_EQ(s.buttons, kX);
  EXPECT_EQ(s.lx, 0);
}

TEST(GenericDecoder, SignedAxesOfANumberedReport) {
  const HidReportLayout layout = parse(testing::numbered_signed_descriptor());
  const Bytes report = {1, 0x01, 0xFF, 0x7F, 0x00, 0x80};  // x 32767, y -32768
  PadState s;
  ASSERT_TRUE(decode_generic_hid(layout, report.data(), report.size(), s));
  EXPECT_EQ(s.buttons, kX);
  EXPECT_EQ(s.lx, 32767);
  EXPECT_EQ(s.ly, 32767);  // -1 negated
  const Bytes other = {2, 0, 0, 0, 0, 0};
  EXPECT_FALSE(decode_generic_hid(layout, other.data(), other.size(), s));
}

TEST(GenericDecoder, ARangeThatStaysEmptyLeavesTheFieldOut) {
  // A hat whose logical minimum (1000) lies above what its 8 bits can hold once the
  // maximum is made up from the bit size, and an X axis with min 5 and max 5 in 0 bits.
  const Bytes d = {
      0x05, 0x01, 0x09, 0x05, 0xA1, 0x01,
      0x16, 0xE8, 0x03, 0x25, 0x00, 0x75, 0x08, 0x95, 0x01, 0x09, 0x39, 0x81, 0x02,
      0x15, 0x05, 0x25, 0x05, 0x75, 0x00, 0x09, 0x30, 0x81, 0x02,
      0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x09, 0x31, 0x81, 0x02,
      0xC0,
  };
  const HidReportLayout layout = parse(d);
  ASSERT_TRUE(layout.valid);
  ASSERT_EQ(layout.values.size(), 1u);
  EXPECT_EQ(layout.values[0].usage, 0x31u);
  const Bytes report = {0, 0x03, 0xFF};
  PadState s;
  ASSERT_TRUE(decode_generic_hid(layout, report.data(), report.size(), s));
  EXPECT_EQ(s.buttons, 0);
  EXPECT_EQ(s.ly, -32767);
}

TEST(GenericDecoder, ArrayButtonsAndTheThirtyTwoUsageLimit) {
  // Two array slots of 8 bits holding button numbers 1..40 (0 = none).
  const Bytes d = {
      0x05, 0x01, 0x09, 0x05, 0xA1, 0x01,
      0x05, 0x09, 0x19, 0x01, 0x29, 0x28, 0x15, 0x01, 0x25, 0x28,
      0x75, 0x08, 0x95, 0x02, 0x81, 0x00,
      0xC0,
  };
  const HidReportLayout layout = parse(d);
  ASSERT_TRUE(layout.valid);
  const Bytes report = {0, 10, 33};  // button 10 (start) and 33 (no bit)
  PadState s;
  ASSERT_TRUE(decode_generic_hid(layout, report.data(), report.size(), s));
  EXPECT_EQ(s.buttons, kStart);
  const Bytes none = {0, 0, 0};
  ASSERT_TRUE(decode_generic_hid(layout, none.data(), none.size(), s));
  EXPECT_EQ(s.buttons, 0);
}

}  // namespace
}  // namespace talvok
