#include <gtest/gtest.h>

#include "talvok/pads/pad_classify.h"

namespace talvok {
namespace {

TEST(PadClassify, KindsByVendorProductUsageAndPath) {
  const char* plain = "\\\\?\\hid#vid_054c&pid_0ce6#7&1";
  const char* xinput = "\\\\?\\HID#VID_046D&PID_C21D&IG_00#8&2";
  const struct {
    kelprun::u32 vendor, product, page, usage;
    const char* path;
    PadKind kind;
  } cases[] = {
      {0x054C, 0x0CE6, 1, 5, plain, PadKind::dualsense},
      {0x054C, 0x0DF2, 1, 5, plain, PadKind::dualsense},
      {0x054C, 0x09CC, 1, 5, plain, PadKind::dualshock4},
      {0x054C, 0x05C4, 1, 4, plain, PadKind::dualshock4},
      {0x054C, 0x0BA0, 1, 5, plain, PadKind::dualshock4},
      {0x054C, 0x1234, 1, 5, plain, PadKind::generic},
      {0x057E, 0x2009, 1, 5, plain, PadKind::switch_pro},
      {0x057E, 0x200E, 1, 5, plain, PadKind::switch_pro},
      {0x057E, 0x2006, 1, 5, plain, PadKind::joycon_left},
      {0x057E, 0x2007, 1, 5, plain, PadKind::joycon_right},
      {0x057E, 0x2017, 1, 5, plain, PadKind::generic},
      {0x2DC8, 0x3106, 1, 4, plain, PadKind::generic},
      {0x046D, 0xC21D, 1, 5, xinput, PadKind::none},
      {0x046D, 0xC21D, 1, 5, "/dev/hidraw3 ig_01", PadKind::none},
      {0x045E, 0x028E, 1, 5, plain, PadKind::none},
      {0x1234, 0x0001, 1, 5, plain, PadKind::none},
      {0x28DE, 0x1102, 1, 5, plain, PadKind::none},
      {0x054C, 0x0CE6, 1, 6, plain, PadKind::none},  // a keyboard collection
      {0x054C, 0x0CE6, 12, 5, plain, PadKind::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classify(c.vendor, c.product, c.page, c.usage, c.path), c.kind)
        << std::hex << c.vendor << ":" << c.product << " " << c.path;
  }
  EXPECT_STREQ(pad_kind_name(PadKind::generic), "HID gamepad");
  EXPECT_STREQ(pad_kind_name(PadKind::none), "?");
  EXPECT_STREQ(pad_kind_name(static_cast<PadKind>(9)), "?");
}

}  // namespace
}  // namespace talvok
