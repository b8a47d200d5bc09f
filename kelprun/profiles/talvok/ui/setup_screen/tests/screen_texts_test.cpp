/*
 * Checks both text helpers on ordinary and odd input, including sizes on either side of the unit
 * changes.
 */
#include "talvok/setup_screen/screen_texts.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ScreenTexts, ScoresAndSizes) {
  EXPECT_EQ(format_score("3-1"), "3 - 1");
  EXPECT_EQ(format_score("no numbers"), "0 - 0");
  EXPECT_EQ(format_score("12"), "12 - 0");
  // The middle minus is the separator; the other two are signs that %d reads.
  EXPECT_EQ(format_score("-2--5"), "-2 - -5");
  const struct {
    kelprun::u64 bytes;
    const char* text;
  } sizes[] = {{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1048575, "1024 KB"},
               {1048576, "1.0 MB"}, {1572864, "1.5 MB"}, {5ull << 30, "5120.0 MB"}};
  for (const auto& s : sizes) EXPECT_EQ(format_size(s.bytes), s.text) << s.bytes;
}

}  // namespace
}  // namespace talvok
