// The banded flush: any thread count draws the same picture and the same counts.
#include "talvok/gpu/soft_render.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "raster_fixture.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

using raster_test::rectangle;
using raster_test::Target;
using raster_test::textured_vertex;
using raster_test::triangle;
using raster_test::vertex;

// States hold raw pointers into texels, and draws name their state by its index in states.
// Returning or moving a Scene keeps the texel buffer in place; a copy's states would still read
// the texels of the Scene it was copied from.
struct Scene {
  DrawList draws;
  std::vector<DrawState> states;
  std::vector<kelprun::u32> texels;
};

// Clears, flat and Gouraud triangles, textured perspective triangles (some on the wide spans)
// and rectangles, over a target of the given scale.
Scene random_scene(const DrawState& target, int scale, unsigned seed, bool wide) {
  // The texels and draws come from this one generator and the wide flag takes no number from it,
  // so the same seed with wide on and off gives the same list apart from the span flags.
  std::mt19937 random(seed);
  Scene scene;
  // Sized before any state takes data(), since a later resize could move the buffer and leave the
  // states' pointers dangling.
  scene.texels.resize(64 * 64);
  for (auto& t : scene.texels) t = static_cast<kelprun::u32>(random());
  const CpuFeatures cpu = probe_cpu_features();
  const float w = 480.0f * scale, h = 272.0f * scale;
  // Reaches 20 units past both ends, so shapes hang off the target and, with a limit of 64, texel
  // coordinates run outside the 64 by 64 texture.
  auto coordinate = [&](float limit) { return std::uniform_real_distribution<float>(-20, limit + 20)(random); };
  DrawState clear = target;
  clear.flags.clear = 1;
  clear.flags.depth_write = 1;
  scene.states.push_back(clear);
  scene.draws.append(rectangle(vertex(0, 0, 0, 10, 20, 30, 40), vertex(w, h, 0, 10, 20, 30, 40), 0));
  for (int i = 0; i < 20; ++i) {
    DrawState s = target;
    s.flags.textured = random() % 3 != 0;
    s.flags.perspective = random() & 1;
    s.flags.depth_test = random() & 1;
    s.flags.depth_write = random() & 1;
    s.tests.depth_function = static_cast<int>(random() % 8);
    s.flags.blend = random() & 1;
    s.tests.blend_source = 2;
    s.tests.blend_destination = 3;
    s.flags.flat = random() % 4 == 0;
    s.texture.texels = scene.texels.data();
    s.texture.texture_width = s.texture.texture_height = 64;
    s.texture.bilinear = random() & 1;
    const bool qualifies = s.flags.textured && s.flags.perspective && s.target.format == 1;
    // At most one of the two flags is set: the four-pixel span is picked only where the processor
    // lacks AVX2. With wide false both are cleared.
    s.texture.span8_ok = wide && qualifies && cpu.avx2;
    s.texture.span4_ok = wide && qualifies && cpu.sse41 && !cpu.avx2;
    if (random() % 6 == 0) s.scissor = {static_cast<int>(random() % 100), static_cast<int>(random() % 100), 300 * scale, 200 * scale};
    scene.states.push_back(s);
    // Read after the push, so the first random state gets index 1; index 0 is the clear.
    const auto state = static_cast<kelprun::u32>(scene.states.size() - 1);
    // Three triangles and then one rectangle for each state: with the clear that makes 1 + 20 * 4
    // = 81 records. The rectangle uses two of the three vertices.
    for (int k = 0; k < 4; ++k) {
      DrawVertex v[3];
      for (auto& vx : v) {
        // C++ leaves the order in which these arguments are evaluated open, so another compiler
        // may build another scene from the same seed. The tests compare pictures only within one
        // run and hold no stored image.
        vx = textured_vertex(coordinate(w), coordinate(h), coordinate(64), coordinate(64),
                             std::uniform_real_distribution<float>(0.2f, 2)(random),
                             std::uniform_real_distribution<float>(0, 65535)(random));
        vx.r = static_cast<float>(random() % 256), vx.g = static_cast<float>(random() % 256);
        vx.b = static_cast<float>(random() % 256), vx.a = static_cast<float>(random() % 256);
      }
      if (k == 3) {
        scene.draws.append(rectangle(v[0], v[1], state));
        continue;
      }
      DrawRecord r = triangle(v[0], v[1], v[2], state);
      // Twice the signed area. (0,0), (0,10), (10,0) gives 0 * 0 - 10 * 10 = -100; swapping the
      // last two vertices turns it into 100, so no triangle enters the list with a negative area.
      if ((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y) < 0) {
        std::swap(r.vertices[1], r.vertices[2]);
      }
      scene.draws.append(r);
    }
  }
  return scene;
}

// Holds copies of the buffers, because the next render clears and redraws the same Target.
struct Result {
  std::vector<kelprun::u8> colour;
  std::vector<kelprun::u16> depth;
  RasterStatistics statistics;
};

// The scene must have been built from t.state of this same Target, as its states carry the buffers
// to draw into. The fills keep those buffers in place. The pool is stopped again on the way out so
// that the next call can start it with another thread count.
Result render(const Scene& scene, Target& t, int threads) {
  std::fill(t.colour.begin(), t.colour.end(), 0);
  std::fill(t.depth.begin(), t.depth.end(), 0);
  render_pool().start(threads);
  raster_totals().reset();
  RasterStatistics statistics;
  soft_render_draws(scene.draws, scene.states, statistics);
  stop_render_threads();
  return {t.colour, t.depth, statistics};
}

TEST(SoftRender, EveryThreadCountDrawsTheSamePicture) {
  for (const int scale : {1, 3}) {
    for (const int format : {0, 1, 2, 3}) {
      if (scale == 3 && format != 1) continue;  // the scale-agnostic case, on the spans' format
      Target t(format, 480 * scale, 272 * scale);
      const Scene scene = random_scene(t.state, scale, static_cast<unsigned>(17 * scale + format), true);
      // The one-thread run is the reference for the runs below.
      const Result one = render(scene, t, 1);
      EXPECT_GT(one.statistics.pixels_written, 0u);
      EXPECT_EQ(one.statistics.flushes, 1u);
      EXPECT_EQ(one.statistics.triangles_and_rectangles, scene.draws.size());
      for (const int threads : {3, 8, 32}) {
        const Result many = render(scene, t, threads);
        const std::string what = "scale " + std::to_string(scale) + " format " + std::to_string(format) + ", " +
                                 std::to_string(threads) + " threads";
        EXPECT_EQ(many.colour, one.colour) << what;
        EXPECT_EQ(many.depth, one.depth) << what;
        EXPECT_EQ(many.statistics.pixels_tested, one.statistics.pixels_tested) << what;
        EXPECT_EQ(many.statistics.pixels_written, one.statistics.pixels_written) << what;
        EXPECT_EQ(many.statistics.pixels_textured, one.statistics.pixels_textured) << what;
        EXPECT_EQ(many.statistics.pixels_blended, one.statistics.pixels_blended) << what;
        EXPECT_EQ(many.statistics.avx2_pixels, one.statistics.avx2_pixels) << what;
      }
      // The same list without the wide spans: the same picture, the wide counter apart.
      const Scene narrow = random_scene(t.state, scale, static_cast<unsigned>(17 * scale + format), false);
      const Result plain = render(narrow, t, 8);
      EXPECT_EQ(plain.colour, one.colour) << "one pixel at a time, format " << format;
      EXPECT_EQ(plain.depth, one.depth);
      EXPECT_EQ(plain.statistics.pixels_tested, one.statistics.pixels_tested);
      EXPECT_EQ(plain.statistics.pixels_written, one.statistics.pixels_written);
      EXPECT_EQ(plain.statistics.avx2_pixels, 0u);
      // Only format 1 sets the span flags in random_scene. The condition is SSE4.1 and not AVX2
      // because pixels of the four-pixel span are expected in this counter too.
      if (format == 1 && probe_cpu_features().sse41) {
        EXPECT_GT(one.statistics.avx2_pixels, 0u);
      }
    }
  }
}

TEST(SoftRender, ListsThatDrawLittleOrNothing) {
  Target t(1, 64, 64);
  // Set before the copies below are made, so the three states are all clears.
  t.state.flags.clear = 1;
  DrawState below = t.state;
  below.scissor.scissor_bottom = 15;
  DrawState outside = t.state;
  outside.target.colour = nullptr;  // a colour range past the end of video memory
  const std::vector<DrawState> states = {t.state, below, outside};
  const float nan = std::numeric_limits<float>::quiet_NaN();

  RasterStatistics statistics;
  // The schedule and the statistics are reused through the whole test: compute_band_ranges must
  // set the schedule up anew, while the statistics add up.
  BandSchedule schedule;
  DrawList empty;
  compute_band_ranges(empty, states, schedule, statistics);
  EXPECT_EQ(schedule.band_count, 1) << "an empty list hands out one band";
  render_pool().start(4);
  soft_render_draws(empty, states, statistics);
  EXPECT_EQ(statistics.flushes, 1u) << "and still counts a flush";

  DrawList draws;
  draws.append(triangle(vertex(0, nan), vertex(10, 0), vertex(0, 10), 0));
  draws.append(triangle(vertex(0, 40), vertex(10, 40), vertex(0, 50), 1));
  draws.append(rectangle(vertex(0, 0), vertex(64, 64), 2));
  draws.append(rectangle(vertex(0, 0), vertex(4, 4), 0));
  compute_band_ranges(draws, states, schedule, statistics);
  EXPECT_EQ(schedule.first_band[0], 0);
  // The 64 rows make 8 bands of 8 rows, numbered 0 to 7.
  EXPECT_EQ(schedule.last_band[0], 7) << "a NaN y takes the whole scissor";
  // A first band above the last band is how a draw that touches no band is stored.
  EXPECT_GT(schedule.first_band[1], schedule.last_band[1]) << "rows below the scissor: no band";
  EXPECT_GT(schedule.first_band[2], schedule.last_band[2]) << "no colour target: no band";
  EXPECT_EQ(statistics.targets_outside_vram, 1u);
  EXPECT_EQ(schedule.band_count, 8);
  EXPECT_EQ(schedule.next_band.load(), 0);

  soft_render_draws(draws, states, statistics);
  stop_render_threads();
  // 4 by 4 pixels. The NaN triangle is offered to all 8 bands and still writes nothing.
  EXPECT_EQ(t.pixels_not(0), 16) << "only the last rectangle draws";
  // One flush for the empty list and one for this list; the direct calls to compute_band_ranges
  // add none. The record count below takes in the three records that draw nothing.
  EXPECT_EQ(statistics.flushes, 2u);
  EXPECT_EQ(statistics.triangles_and_rectangles, 4u);
}

// Bands are handed out costliest first by draw area and state, and a list that costs less than
// waking the render threads is drawn on the calling thread alone.
TEST(SoftRender, BandsGoCostliestFirstAndASmallListStaysOnOneThread) {
  Target t(1, 64, 64);
  DrawState textured = t.state;
  textured.flags.textured = 1, textured.flags.blend = 1;
  const std::vector<DrawState> states = {t.state, textured};
  DrawList draws;
  draws.append(rectangle(vertex(0, 0), vertex(64, 8), 0));    // band 0, plain
  draws.append(rectangle(vertex(0, 24), vertex(64, 32), 1));  // band 3, textured and blended
  draws.append(rectangle(vertex(0, 48), vertex(16, 56), 1));  // band 6, a quarter as wide
  RasterStatistics statistics;
  BandSchedule schedule;
  compute_band_ranges(draws, states, schedule, statistics);
  ASSERT_EQ(schedule.band_count, 8);
  ASSERT_EQ(schedule.order.size(), 8u);
  // Each rectangle also visits the band below its last row; 65 columns of cost 1 outweigh 17 of
  // cost 3; the empty bands come last.
  std::vector<int> taken;
  for (int band = schedule.take_band(); band >= 0; band = schedule.take_band()) taken.push_back(band);
  // Bands 3 and 4 weigh 65 * 3 = 195, bands 0 and 1 weigh 65, bands 6 and 7 weigh 17 * 3 = 51, and
  // bands 2 and 5 weigh 0. Equal weights go by the lower band number.
  EXPECT_EQ(taken, (std::vector<int>{3, 4, 0, 1, 6, 7, 2, 5}));

  render_pool().start(4);
  // The pool is shared by the whole process, so its generation is compared with this starting
  // value and not with a fixed number.
  const kelprun::u64 before = render_pool().generation();
  DrawList small;
  small.append(rectangle(vertex(0, 0), vertex(8, 8), 0));
  soft_render_draws(small, states, statistics);
  EXPECT_EQ(render_pool().generation(), before) << "a small list wakes no render thread";
  // Same state as the small list but 64 * 64 = 4096 pixels against 8 * 8 = 64; the threshold for
  // waking the threads has to lie between the two.
  DrawList large;
  large.append(rectangle(vertex(0, 0), vertex(64, 64), 0));
  soft_render_draws(large, states, statistics);
  EXPECT_EQ(render_pool().generation(), before + 1);
  stop_render_threads();
  EXPECT_EQ(state_pixel_cost(false, true, false, false), 1) << "a filter without a texture costs nothing";
  EXPECT_EQ(state_pixel_cost(true, true, true, true), 5);
}

TEST(SoftRender, AScissorBottomPast2047IsServedUpToRow2047) {
  // The buffer really has rows past 2047, so a draw that went too far would land in memory the
  // test can read and show up at row 2048.
  Target t(1, 8, 2100);
  t.state.flags.clear = 1;
  t.state.scissor.scissor_bottom = 2099;
  DrawList draws;
  draws.append(rectangle(vertex(0, 0), vertex(8, 2100)));
  RasterStatistics statistics;
  // The totals are shared between runs, so they are zeroed before a run whose pixel counts are
  // checked.
  raster_totals().reset();
  render_pool().start(3);
  soft_render_draws(draws, {t.state}, statistics);
  stop_render_threads();
  EXPECT_NE(t.pixel16(0, 2047), 0u);
  EXPECT_EQ(t.pixel16(0, 2048), 0u);
  // Rows 0 to 2047 are 2048 rows of 8 pixels, 16384 in all.
  EXPECT_EQ(statistics.pixels_written, 8u * 2048);
}

}  // namespace
}  // namespace talvok
