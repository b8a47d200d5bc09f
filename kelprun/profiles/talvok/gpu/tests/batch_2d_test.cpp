// The 2D exact path's CPU half against the software rasterizer itself: the rows and columns a
// batch covers are the ones software fills, and the weights stepped from its checkpoints give
// software's colours; and the rules of boxes, empty rows, checkpoints and flat colours.
#include "talvok/gpu/batch_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "raster_fixture.h"

namespace talvok {
namespace {

using raster_test::rectangle;
using raster_test::Target;
using raster_test::triangle;
using raster_test::vertex;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

int clamp255(float f) {
  // Written as a negated test so that NaN also ends up as 0. Above it, 100.6 becomes 101, and 300
  // is limited to 255 before the half is added, which the cast then drops.
  if (!(f > 0.0f)) return 0;
  return static_cast<int>(std::min(f, 255.0f) + 0.5f);
}

// The 5551 word the batch gives a pixel of an untextured, unblended prim, stepping the weights
// from the row's checkpoint one pixel at a time as the GPU does; 0 where the batch covers nothing.
u16 batch_pixel(const Batch2DLists& lists, const Batch2DPrim& p, int x, int y) {
  // The box holds left, top, right and bottom, with both ends included.
  const int* box = p.box;
  if (x < box[0] || x > box[2] || y < box[1] || y > box[3]) return 0;
  int r = p.flat_color[0], g = p.flat_color[1], b = p.flat_color[2], a = p.flat_color[3];
  if (p.kind[0] == 0) {
    // Only triangles (kind[0] 0) have spans, one for each box row from index kind[2]. A rectangle
    // fills its whole box, so it skips this lookup.
    const Batch2DSpan& row = lists.spans[static_cast<std::size_t>(p.kind[2] + y - box[1])];
    if (x < row.lo || x > row.hi) return 0;
    const int steps = x - row.lo;
    // A row stores a weight pair for every 16th pixel, and checkpoint counts pairs, not floats.
    // Pixel 37 of a row starts from its third pair (37 >> 4 = 2) and takes 5 steps.
    const std::size_t pair = row.checkpoint + static_cast<std::size_t>(steps >> 4);
    float w0 = lists.weights[2 * pair], w1 = lists.weights[2 * pair + 1];
    // The steps are added one by one. Multiplying by the count could round differently, and the
    // test compares the resulting words exactly.
    for (int i = 0; i < (steps & 15); ++i) w0 += p.uv1[2], w1 += p.uv1[3];
    const float w2 = 1.0f - w0 - w1;
    if (p.kind[1] == 0) {
      r = clamp255((w0 * p.ca[0] + w1 * p.cb[0]) + w2 * p.cc[0]);
      g = clamp255((w0 * p.ca[1] + w1 * p.cb[1]) + w2 * p.cc[1]);
      b = clamp255((w0 * p.ca[2] + w1 * p.cb[2]) + w2 * p.cc[2]);
      a = clamp255((w0 * p.ca[3] + w1 * p.cb[3]) + w2 * p.cc[3]);
    }
  }
  // Red is in the low bits and alpha is the top bit: 250, 10, 40, 255 gives 31 | 1 << 5 | 5 << 10
  // | 0x8000 = 0x943F. A dark colour with alpha below 128 would give 0 and look like an uncovered
  // pixel, so the cases must avoid such colours.
  return static_cast<u16>((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (a >= 128 ? 0x8000 : 0));
}

struct CoverageCase {
  std::string name;
  DrawRecord record;
  DrawScissor scissor{0, 0, kWidth - 1, kHeight - 1};
  bool flat = false;
};

DrawRecord smooth(float x0, float y0, float x1, float y1, float x2, float y2) {
  // The alphas 255, 200 and 130 are all at least 128, so a covered pixel has its top bit set and
  // differs from the 0 of an uncovered one.
  return triangle(vertex(x0, y0, 0, 250, 10, 40, 255), vertex(x1, y1, 0, 20, 240, 90, 200),
                  vertex(x2, y2, 0, 60, 30, 250, 130));
}

TEST(Batch2D, CoversWhatSoftwareFillsWithSoftwaresColours) {
  const std::vector<CoverageCase> cases = {
      {"a wide triangle", smooth(3, 2, 150, 10, 20, 115)},
      {"fractional corners", smooth(10.3f, 4.7f, 97.55f, 33.1f, 41.9f, 88.45f)},
      {"a sliver", smooth(5, 5, 155, 6.5f, 6, 7)},
      {"a tall sliver", smooth(80, 0, 81.25f, 119, 80.5f, 60)},
      {"across the scissor", smooth(-30, -20, 140, 50, 30, 200), {20, 15, 120, 90}},
      {"flat shaded", smooth(0, 0, 159, 0, 0, 119), {0, 0, kWidth - 1, kHeight - 1}, true},
      {"corners at +-1e30", smooth(-1e30f, 0, 1e30f, 0, 50, 90)},
      {"a rectangle", rectangle(vertex(10.5f, 20.25f, 0, 90, 200, 30, 255), vertex(99.5f, 70.75f, 0, 90, 200, 30, 255))},
      {"a rectangle past the scissor", rectangle(vertex(-1e30f, 5, 0, 9, 9, 9, 9), vertex(1e30f, 60, 0, 9, 9, 9, 9)),
       {4, 4, 100, 50}},
  };
  for (const CoverageCase& c : cases) {
    Target software(1, kWidth, kHeight);
    software.state.scissor = c.scissor;
    // The scissor and the flat flag are set before both paths run, since the batch is built from
    // the same state that the software draw used.
    software.state.flags.flat = c.flat ? 1 : 0;
    software.state.target.depth = nullptr;
    raster_test::draw(software.state, c.record);
    Batch2DLists lists;
    const auto& v = c.record.vertices;
    const int appended = c.record.rectangle != 0 ? batch_2d_rectangle(lists, software.state, v[0], v[1])
                                                 : batch_2d_triangle(lists, software.state, v[0], v[1], v[2]);
    // Stops here on failure, because prims[0] is read below.
    ASSERT_EQ(appended, 1) << c.name;
    int covered = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const u16 expected = static_cast<u16>(software.pixel16(x, y));
        covered += expected != 0 ? 1 : 0;
        // Checks the whole target, not just the covered part, so a pixel that only one of the two
        // paths fills fails as well. The assert ends the test at the first mismatch.
        ASSERT_EQ(batch_pixel(lists, lists.prims[0], x, y), expected) << c.name << " at (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(covered, 0) << c.name << ": software drew nothing, so nothing was compared";
  }
}

TEST(Batch2D, RectangleBoxes) {
  struct Case {
    DrawVertex a, b;
    // Inclusive pixel bounds: corners at 10 and 20 cover 10 to 19. Swapped corners must give the
    // same box, and a rectangle 0.4 wide can still own a pixel.
    int box[4];
  };
  const Case cases[] = {
      {vertex(10, 20), vertex(20, 30), {10, 20, 19, 29}},
      {vertex(10.5f, 20), vertex(10.9f, 21), {10, 20, 10, 20}},
      {vertex(20, 30), vertex(10, 20), {10, 20, 19, 29}},
  };
  Target t(1, kWidth, kHeight);
  for (const Case& c : cases) {
    Batch2DLists lists;
    ASSERT_EQ(batch_2d_rectangle(lists, t.state, c.a, c.b), 1);
    EXPECT_EQ(std::vector<int>(lists.prims[0].box, lists.prims[0].box + 4), std::vector<int>(c.box, c.box + 4));
    EXPECT_EQ(lists.prims[0].kind[0], 1);
  }
}

TEST(Batch2D, NothingIsAppendedForNoAreaOrOutsideTheScissor) {
  Target t(1, kWidth, kHeight);
  Batch2DLists lists;
  EXPECT_EQ(batch_2d_triangle(lists, t.state, vertex(0, 0), vertex(10, 10), vertex(20, 20)), 0) << "on one line";
  // Narrowed only after the triangle on one line was tried, so the later calls are refused for
  // lying outside 0 to 9.
  t.state.scissor = {0, 0, 9, 9};
  EXPECT_EQ(batch_2d_triangle(lists, t.state, vertex(20, 20), vertex(40, 20), vertex(20, 40)), 0) << "outside";
  EXPECT_EQ(batch_2d_rectangle(lists, t.state, vertex(20, 20), vertex(40, 40)), 0) << "outside";
  EXPECT_EQ(batch_2d_rectangle(lists, t.state, vertex(NAN, 0), vertex(5, 5)), 0) << "not finite";
  EXPECT_TRUE(lists.prims.empty());
  // A refused triangle must leave no rows behind either, not only no prim.
  EXPECT_TRUE(lists.spans.empty());
}

TEST(Batch2D, RowsAndCheckpoints) {
  Target t(1, kWidth, kHeight);
  Batch2DLists lists;
  // Rows y centre 10.5 and 11.5 lie below the triangle's last point (10.2) but inside its box.
  ASSERT_EQ(batch_2d_triangle(lists, t.state, vertex(0, 0), vertex(100, 0), vertex(0, 100)), 1);
  ASSERT_EQ(batch_2d_triangle(lists, t.state, vertex(0, 0), vertex(20, 0), vertex(0, 10.2f)), 1);
  const Batch2DPrim& wide = lists.prims[0];
  // This triangle starts at y 0, so the row number is also the offset from its first span.
  const Batch2DSpan& row60 = lists.spans[static_cast<std::size_t>(wide.kind[2] + 60)];
  // The slanted edge is x + y = 100. Pixel 39 has its centre at 39.5, 60.5, exactly on that edge,
  // and still counts.
  EXPECT_EQ(row60.hi - row60.lo + 1, 40) << "the row at y 60.5 covers x 0 to 39";
  // Rows append their pairs in order, so the gap between two checkpoints is the number of pairs in
  // the first row: 40 pixels need 3.
  EXPECT_EQ(lists.spans[static_cast<std::size_t>(wide.kind[2] + 61)].checkpoint - row60.checkpoint, 3u)
      << "pairs at pixels 0, 16 and 32";
  const Batch2DPrim& low = lists.prims[1];
  EXPECT_EQ(low.box[3], 11);
  for (int y = 10; y <= 11; ++y) {
    const Batch2DSpan& row = lists.spans[static_cast<std::size_t>(low.kind[2] + y)];
    // An empty row is stored as lo 1, hi 0, a range that no x can satisfy. Its checkpoint stays 0
    // and is not read, because batch_pixel returns before using it.
    EXPECT_EQ(row.lo, 1) << y;
    EXPECT_EQ(row.hi, 0) << y;
    EXPECT_EQ(row.checkpoint, 0u) << y;
  }
  // The second triangle adds 12 rows, 0 to 11, with its empty ones included. Leaving those out
  // would shift the row lookup by y.
  EXPECT_EQ(lists.spans.size(), static_cast<std::size_t>(wide.box[3] - wide.box[1] + 1 + 12));
  EXPECT_EQ(lists.weights.size() % 2, 0u);
}

TEST(Batch2D, FlatAndUniformColours) {
  Target t(1, kWidth, kHeight);
  Batch2DLists lists;
  const DrawVertex a = vertex(0, 0, 0, 10, 20, 30, 40), b = vertex(50, 0, 0, 50, 60, 70, 80),
                   c = vertex(0, 50, 0, 90.4f, 100.6f, 300, -5);
  t.state.flags.flat = 1;
  ASSERT_EQ(batch_2d_triangle(lists, t.state, a, b, c), 1);
  // The flag is read as each prim is appended, so the first prim stays flat after this change.
  t.state.flags.flat = 0;
  ASSERT_EQ(batch_2d_triangle(lists, t.state, a, b, c), 1);
  // Copies of a, moved to the corners of b and c: the same shape, but with one colour at all three
  // points.
  DrawVertex c2 = a, b2 = a;
  c2.y = 50, b2.x = 50;
  ASSERT_EQ(batch_2d_triangle(lists, t.state, a, b2, c2), 1);
  const std::vector<int> flat(lists.prims[0].flat_color, lists.prims[0].flat_color + 4);
  EXPECT_EQ(flat, (std::vector<int>{90, 101, 255, 0})) << "vertex 2's, limited and rounded";
  EXPECT_EQ(lists.prims[0].kind[1], 1);
  EXPECT_EQ(lists.prims[1].kind[1], 0) << "smooth with three colours";
  // One colour needs no blending, so the prim is stored as flat even though the flag is off.
  EXPECT_EQ(lists.prims[2].kind[1], 1) << "smooth with one colour";
  EXPECT_EQ(std::vector<int>(lists.prims[2].flat_color, lists.prims[2].flat_color + 4),
            (std::vector<int>{10, 20, 30, 40}));
}

}  // namespace
}  // namespace talvok
