#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace test_support {

// The fixed marks of every disc setup frame (0x00RRGGBB, 480 x 272): the accent rows under
// the header (25) and over the footer (251), the focused button's edges (its own light and
// shade rows when it can be chosen, the cyan outline when not), the notice's accent bar.
inline void expect_setup_probes(const std::vector<std::uint32_t>& frame, int focus, bool focus_enabled, bool notice) {
  ASSERT_EQ(frame.size(), 480u * 272u);
  const auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 480 + x]; };
  for (int x = 0; x < 480; ++x) {
    ASSERT_EQ(at(x, 25), 0x48E4FFu) << x;
    ASSERT_EQ(at(x, 251), 0x48E4FFu) << x;
  }
  const int left = 22 + 95 * focus;
  const bool enabled = focus_enabled;
  for (int x = left + 1; x < left + 88; ++x) {
    EXPECT_EQ(at(x, 190), enabled ? 0xE0FCFFu : 0x48E4FFu) << x;
    EXPECT_EQ(at(x, 213), enabled ? 0x0A6A88u : 0x48E4FFu) << x;
  }
  if (!notice) return;
  for (int y = 229; y <= 244; ++y) {
    EXPECT_EQ(at(12, y), 0x48E4FFu) << y;
    EXPECT_EQ(at(13, y), 0x48E4FFu) << y;
  }
}

}  // namespace test_support
