// The draw list's own operations.
#include <gtest/gtest.h>

#include "talvok/gpu/draw_list.h"

namespace talvok {
namespace {

// The state index serves as the record's identity, so a test can tell which records are left and
// in what order.
DrawRecord record(u32 state) {
  DrawRecord r;
  r.state_index = state;
  r.vertices[0].x = static_cast<float>(state);
  return r;
}

TEST(DrawList, DropFrontAndKeepOnlyKeepTheOrder) {
  DrawList list;
  for (u32 i = 0; i < 6; ++i) list.append(record(i));
  list.drop_front(2);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].state_index, 2u);
  // Records 2, 3, 4, 5 are left at this point; the odd ones stay, 3 still before 5.
  list.keep_only([](const DrawRecord& r) { return r.state_index % 2 == 1; });
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].state_index, 3u);
  EXPECT_EQ(list[1].state_index, 5u);
  // Asking for more than the two records left empties the list.
  list.drop_front(10);
  EXPECT_TRUE(list.empty());
}

TEST(DrawList, StateDefaults) {
  // These are the values a draw gets when nothing sets them. Both colour and alpha are written,
  // and there is no colour target until one is given.
  const DrawState s;
  EXPECT_EQ(s.flags.write_rgb, 1);
  EXPECT_EQ(s.flags.write_alpha, 1);
  EXPECT_EQ(s.texture.texture_scale, 1);
  EXPECT_EQ(s.look.key_light_values, (std::array<float, 8>{1, 1, 1, 0, 1, 1, 1, 0}));
  EXPECT_EQ(s.look.stage_look_values, (std::array<float, 11>{0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(s.target.colour, nullptr);
}

}  // namespace
}  // namespace talvok
