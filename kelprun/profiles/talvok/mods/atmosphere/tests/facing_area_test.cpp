/*
 * Checks the share of weight that facing_area_ratio gives to triangles facing the camera. Small
 * meshes are read as triangles, strips, fans and sprites, with and without an index list, and with
 * counts that cut them short or run past their end.
 */
#include "talvok/stage_look/facing_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvok {
namespace {

using kelprun::u32;

ClipVertex at(float x, float y, float z) {
  ClipVertex v;
  v.stage = {x, y, z, 0.1f};
  return v;
}

// A triangle across the view 10 units ahead, and one seen edge-on beside it.
const std::vector<ClipVertex> kFacing = {at(-1, -1, 10), at(1, -1, 10), at(0, 1, 10)};
const std::vector<ClipVertex> kBoth = {at(-1, -1, 10), at(1, -1, 10), at(0, 1, 10),
                                       at(0, -1, 10), at(0, 1, 10), at(0, 0, 12)};
// Each triangle's weight |n| / |G|^2: both have |n| = 4.
const double kFacingWeight = 4 / (100 + 1.0 / 9);
// The centroids are (0, -1/3, 10) and (0, 0, 32/3), so the weights are about 0.0400 and 0.0352 and
// the mixed case expects about 0.532.
const double kEdgeWeight = 4 / ((32.0 / 3) * (32.0 / 3));

TEST(FacingArea, TheShareOfTheWeightOfTrianglesFacingTheCamera) {
  const std::vector<u32> second_only = {3, 4, 5};
  // With a count of 3, entries 3 to 5 are out of range; only the facing triangle is left and the
  // ratio is 1.
  const std::vector<u32> past_the_count = {0, 1, 2, 3, 4, 5};
  const std::vector<ClipVertex> strip = {at(-1, -1, 10), at(1, -1, 10), at(-1, 1, 10), at(1, 1, 10)};
  const std::vector<ClipVertex> flat = {at(0, 0, 10), at(1, 0, 10), at(2, 0, 10)};  // no area
  struct Case {
    const char* name;
    const std::vector<ClipVertex>& vertices;
    kelprun::i32 type;
    std::size_t count;
    const std::vector<u32>* list;
    double ratio;
  } cases[] = {
      {"facing", kFacing, 3, 3, nullptr, 1},
      {"one of each", kBoth, 3, 6, nullptr, kFacingWeight / (kFacingWeight + kEdgeWeight)},
      {"the list's edge-on one", kBoth, 3, 6, &second_only, 0},
      {"list entries past the count", kBoth, 3, 3, &past_the_count, 1},
      {"a strip", strip, 4, 4, nullptr, 1},
      {"a fan", strip, 5, 4, nullptr, 1},
      {"a strip cut by the count", kBoth, 4, 3, nullptr, 1},
      {"sprites", kFacing, 6, 3, nullptr, 0},
      {"no area", flat, 3, 3, nullptr, 0},
      {"count past the vertices", kFacing, 3, 6, nullptr, 1},
  };
  for (const Case& c : cases) {
    std::optional<std::span<const u32>> list;
    // Without a list the optional stays empty, and the vertices are taken in their own order.
    if (c.list) list = std::span<const u32>(*c.list);
    EXPECT_NEAR(facing_area_ratio(c.vertices, c.type, c.count, list), c.ratio, 1e-6) << c.name;
  }
}

}  // namespace
}  // namespace talvok
