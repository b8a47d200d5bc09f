#include "talvok/texture_mods/picture_memory.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

RgbaPicture picture_of(int pixels) {
  return RgbaPicture{pixels, 1, std::vector<kelprun::u32>(static_cast<std::size_t>(pixels))};
}

TEST(PictureMemory, LeastRecentlyUsedGoFirstWithinTheBudget) {
  PictureMemory memory(40);  // ten pixels
  memory.keep(1, picture_of(4));
  memory.keep(2, picture_of(4));
  ASSERT_NE(memory.find(1), nullptr);  // 2 is now the least recently used
  memory.keep(3, picture_of(4));
  EXPECT_EQ(memory.find(2), nullptr);
  EXPECT_NE(memory.find(1), nullptr);
  EXPECT_NE(memory.find(3), nullptr);
  EXPECT_EQ(memory.bytes(), 32u);
  EXPECT_TRUE(memory.held_before(2));
  // Larger than the whole budget: kept alone.
  const RgbaPicture* big = memory.keep(4, picture_of(20));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->width, 20);
  EXPECT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory.bytes(), 80u);
  // The same key again replaces its picture.
  memory.keep(4, picture_of(2));
  EXPECT_EQ(memory.bytes(), 8u);
  memory.clear();
  EXPECT_FALSE(memory.held_before(4));
  EXPECT_EQ(memory.find(4), nullptr);
}

}  // namespace
}  // namespace talvok
