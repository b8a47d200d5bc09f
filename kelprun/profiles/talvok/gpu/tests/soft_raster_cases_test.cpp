// Cases of the software rasterizer that can be computed by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "raster/pixel_pipeline.h"
#include "raster_fixture.h"
#include "talvok/gpu/raster_counters.h"

namespace talvok {
namespace {

using raster_test::rectangle;
using raster_test::Target;
using raster_test::triangle;
using raster_test::vertex;

// Which pixels of a 16 x 16 5650 target a record covers, as a count and a few probes.
TEST(SoftRasterCoverage, RectanglesAndTriangleEdges) {
  // A covered value of -1 skips the count and leaves only the probes. Corners at 0.5 and 10.5
  // cover floor(0.5) = 0 to ceil(10.5) - 1 = 10, so 11 by 11 = 121 pixels; whole corners 2 and 4
  // cover columns 2 and 3. The two large triangles differ in their area: sides of 2e30 multiply
  // past the largest float and become infinite, while sides of 2e15 give about 4e30, which is
  // finite, so that triangle is drawn and fills the 256 pixels.
  struct Case {
    const char* what;
    DrawRecord record;
    int covered;
    std::vector<std::pair<int, int>> in, out;
  } cases[] = {
      {"a rectangle covers [floor(min), ceil(max) - 1]", rectangle(vertex(0.5f, 0.5f), vertex(10.5f, 10.5f)), 121,
       {{0, 0}, {10, 10}}, {{11, 0}, {0, 11}}},
      {"corners in any order", rectangle(vertex(10.5f, 10.5f), vertex(0.5f, 0.5f)), 121, {{0, 0}}, {{11, 11}}},
      {"whole pixels", rectangle(vertex(2, 3), vertex(4, 5)), 4, {{2, 3}, {3, 4}}, {{4, 3}, {2, 5}}},
      {"a right edge through x = 10.5 covers column 10, not 11",
       triangle(vertex(0, 0), vertex(10.5f, 0), vertex(10.5f, 16)), -1, {{10, 5}, {10, 15}}, {{11, 5}}},
      {"zero area draws nothing", triangle(vertex(0, 0), vertex(5, 5), vertex(10, 10)), 0, {}, {}},
      {"NaN area draws nothing",
       triangle(vertex(0, 0), vertex(std::numeric_limits<float>::quiet_NaN(), 0), vertex(0, 10)), 0, {}, {}},
      {"a rectangle with an infinite corner draws nothing",
       rectangle(vertex(0, 0), vertex(std::numeric_limits<float>::infinity(), 8)), 0, {}, {}},
      {"a rectangle with a NaN corner draws nothing",
       rectangle(vertex(std::numeric_limits<float>::quiet_NaN(), 0), vertex(8, 8)), 0, {}, {}},
      {"an infinite area draws nothing", triangle(vertex(-1e30f, -1e30f), vertex(1e30f, -1e30f), vertex(0, 1e30f)), 0,
       {}, {}},
      {"a huge triangle is clipped to the scissor", triangle(vertex(-1e15f, -1e15f), vertex(1e15f, -1e15f), vertex(0, 1e15f)),
       256, {{8, 8}}, {}},
      {"far off the picture", triangle(vertex(3e9f, 0), vertex(3e9f + 10, 0), vertex(3e9f, 10)), 0, {}, {}},
  };
  for (const Case& c : cases) {
    // The target starts at 0 and the helper's vertices are white, so a pixel that is not 0 is a
    // covered one.
    Target t(0, 16, 16);
    t.state.flags.clear = 1;  // stores the colour as it is
    raster_test::draw(t.state, c.record);
    if (c.covered >= 0) {
      EXPECT_EQ(t.pixels_not(0), c.covered) << c.what;
    }
    for (const auto& [x, y] : c.in) EXPECT_NE(t.pixel16(x, y), 0u) << c.what << " at " << x << "," << y;
    for (const auto& [x, y] : c.out) EXPECT_EQ(t.pixel16(x, y), 0u) << c.what << " at " << x << "," << y;
  }
}

TEST(SoftRasterCoverage, AFullScreenRectangleAtScaleOneAndThree) {
  for (const int scale : {1, 3}) {
    // At scale 3 the target has 816 rows, or 102 bands. The drawing goes band by band, so a row
    // lost where two bands meet would lower the count.
    Target t(1, 480 * scale, 272 * scale);
    t.state.flags.clear = 1;
    raster_test::draw(t.state, rectangle(vertex(0, 0), vertex(480.0f * scale, 272.0f * scale)));
    EXPECT_EQ(t.pixels_not(0), 480 * 272 * scale * scale) << scale;
  }
}

// Both triangles of a shared edge through pixel centres draw its pixels; the second wins.
TEST(SoftRasterCoverage, SharedEdgesAreDrawnByBoth) {
  // The 8888 format keeps red whole in the low byte; a 16-bit format would store the second
  // triangle's red of 7 as 0.
  Target t(3, 16, 16);
  t.state.flags.clear = 1;
  // The counters belong to the calling thread, and the fixture draws on that thread, so they can
  // be read here directly.
  thread_raster_counters() = {};
  raster_test::draw(t.state, triangle(vertex(0.5f, 0.5f), vertex(8.5f, 0.5f), vertex(8.5f, 8.5f), 0));
  const kelprun::u64 first = thread_raster_counters().pixels_written;
  DrawRecord second = triangle(vertex(0.5f, 0.5f), vertex(8.5f, 8.5f), vertex(0.5f, 8.5f));
  // Red 7 tells the second triangle's pixels from the first's 255.
  for (auto& v : second.vertices) v.r = 7;
  raster_test::draw(t.state, second);
  const kelprun::u64 both = thread_raster_counters().pixels_written;
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(t.pixel32(i, i) & 0xFF, 7u) << i;
  // The corner at column 8 of row 0 lies only in the first triangle and keeps its colour.
  EXPECT_EQ(t.pixel32(8, 0) & 0xFF, 255u);
  EXPECT_EQ(both - first, first) << "each triangle covers the diagonal's 9 pixels";
  // Rows 0 to 8 hold 9, 8, down to 1 pixels, which is 45. The two triangles write 90 pixels onto a
  // 9 by 9 square of 81, the 9 extra being the diagonal.
  EXPECT_EQ(first, 45u);
}

// One pixel through the pipeline: the state change, the stored pixel, the target's old value.
TEST(SoftRasterPipeline, HandComputedPixels) {
  struct Texel {
    kelprun::u32 texels[4];
  };
  // Here u and v are in texels, with column 0 centred on 0.5, and the lowest bits of a pixel hold
  // red. For 5650, red 255, green 3 and blue 8 become 31, 0 and 1, giving 0x081F. Bilinear half
  // way between 255 and 128 is (255 + 128 + 1) / 2 = 192, or 0xC0. In the NaN case columns 3 and 0
  // mix to red 153, green 178 and blue 192; alpha stays 255, although column 3 has 17, because
  // texture alpha is off.
  struct Case {
    const char* what;
    int format;
    kelprun::u32 old_pixel;
    std::function<void(DrawState&)> set_up;
    float u, v;
    int r, g, b, a;
    kelprun::u32 expected;
  } cases[] = {
      {"5551 alpha 127 clears bit 15", 1, 0x8000, [](DrawState&) {}, 0, 0, 0, 0, 0, 127, 0x0000},
      {"5551 alpha 128 sets bit 15", 1, 0, [](DrawState&) {}, 0, 0, 0, 0, 0, 128, 0x8000},
      {"5551 red 7 stores 0, red 8 stores 1", 1, 0, [](DrawState&) {}, 0, 0, 8, 7, 0, 0, 0x0001},
      {"5650 truncates", 0, 0, [](DrawState&) {}, 0, 0, 255, 3, 8, 0, 0x081F},
      {"4444 keeps the top nibbles", 2, 0, [](DrawState&) {}, 0, 0, 0x1F, 0x2F, 0x3F, 0x4F, 0x4321},
      {"8888 with alpha writes off", 3, 0xAA000000,
       [](DrawState& s) { s.flags.write_alpha = 0; }, 0, 0, 1, 2, 3, 4, 0xAA030201},
      {"clear with only alpha written changes only the alpha bit", 1, 0x1234,
       [](DrawState& s) { s.flags.clear = 1, s.flags.write_rgb = 0; }, 0, 0, 255, 255, 255, 255, 0x9234},
      {"modulate 255 by 255 gives 255", 3, 0,
       [](DrawState& s) { s.flags.textured = 1; }, 0.5f, 0.5f, 255, 255, 255, 255, 0xFFFFFFFF},
      {"modulate 128 by 128 gives 64", 3, 0, [](DrawState& s) { s.flags.textured = 1; }, 1.5f, 0.5f, 128, 128, 128,
       255, 0xFF404040},
      {"add with colour doubling of 100 + 100 stores 255", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.function.texture_function = 4, s.function.colour_double = 1; },
       2.5f, 0.5f, 100, 100, 100, 255, 0xFFFFFFFF},
      {"decal of an RGB-only texture gives the texel and keeps the alpha", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.function.texture_function = 1; }, 3.5f, 0.5f, 9, 9, 9, 77,
       0x4D806432},
      {"replace with texture alpha", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.function.texture_function = 3, s.function.texture_alpha = 1; },
       3.5f, 0.5f, 9, 9, 9, 77, 0x11806432},
      {"blend function with the environment colour", 3, 0,
       [](DrawState& s) {
         // The texel, 128 in each channel, mixes the vertex colour of 100 with the environment
         // colour: (100 * 127 + env * 128) / 255. That gives about 150.2 for red, 49.8 for green
         // and 177.8 for blue, stored as 150, 50 and 178.
         s.flags.textured = 1, s.function.texture_function = 2;
         s.function.env_r = 200, s.function.env_g = 0, s.function.env_b = 255;
       },
       1.5f, 0.5f, 100, 100, 100, 255, 0xFFB23296},
      {"wrap at u = -0.25 reads column 255 of 256", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.texture.texture_width = 256; }, -0.25f, 0.5f, 255, 255, 255, 255,
       0xFF0000FF},
      {"clamp at u = -0.25 reads column 0", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.texture.texture_width = 256, s.texture.clamp_u = 1; }, -0.25f,
       0.5f, 255, 255, 255, 255, 0xFFFFFFFF},
      {"bilinear at a texel centre is that texel", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.texture.bilinear = 1, s.texture.clamp_u = s.texture.clamp_v = 1; },
       1.5f, 0.5f, 255, 255, 255, 255, 0xFF808080},
      {"bilinear half way gives (a + b + 1) / 2", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.texture.bilinear = 1, s.texture.clamp_u = s.texture.clamp_v = 1; },
       1.0f, 0.5f, 255, 255, 255, 255, 0xFFC0C0C0},
      {"NaN u reads as 0 and an infinite v as 2^24: half way between columns 3 and 0", 3, 0,
       [](DrawState& s) { s.flags.textured = 1, s.texture.bilinear = 1; }, std::numeric_limits<float>::quiet_NaN(),
       std::numeric_limits<float>::infinity(), 255, 255, 255, 255, 0xFFC0B299},
      {"blend min ignores the factors", 3, 0x00304050,
       [](DrawState& s) { s.flags.blend = 1, s.tests.blend_equation = 3, s.tests.blend_source = 2; }, 0, 0, 0x60,
       0x10, 0x40, 200, 0xC8301050},
      {"factor code 10 takes the fixed colours", 3, 0x00646464,
       [](DrawState& s) {
         // The source is 200 and the target holds 100. Fixed colour A scales the source and B the
         // target: red is 200 + 0, green is 0 + 100, and blue, at 128 of 255 for both, is 100 + 50
         // = 150. The stored alpha is the source's 9, unblended.
         s.flags.blend = 1, s.tests.blend_source = 10, s.tests.blend_destination = 10;
         s.tests.fix_a_r = 255, s.tests.fix_a_g = 0, s.tests.fix_a_b = 128;
         s.tests.fix_b_r = 0, s.tests.fix_b_g = 255, s.tests.fix_b_b = 128;
       },
       0, 0, 200, 200, 200, 9, 0x099664C8},
      {"source alpha blend", 3, 0x00000000,
       [](DrawState& s) { s.flags.blend = 1, s.tests.blend_source = 2, s.tests.blend_destination = 3; }, 0, 0, 255,
       128, 0, 128, 0x80004080},
      {"subtract clamps at 0", 3, 0x00FFFFFF,
       [](DrawState& s) { s.flags.blend = 1, s.tests.blend_equation = 1, s.tests.blend_source = 2, s.tests.blend_destination = 2; },
       0, 0, 10, 10, 10, 255, 0xFF000000},
      {"alpha test greater than 0 rejects a transparent pixel", 3, 0x01020304,
       [](DrawState& s) { s.flags.alpha_test = 1, s.tests.alpha_function = 6, s.tests.alpha_mask = 0xFF; }, 0, 0,
       255, 255, 255, 0, 0x01020304},
  };
  // Texels: column 0 white, 1 grey 128, 2 100, 3 RGB 50,100,128 with alpha 17; column 255 red.
  std::vector<kelprun::u32> texels(256, 0xFFFFFFFF);
  texels[1] = 0xFF808080;
  texels[2] = 0xFF646464;
  // From the lowest byte up this is red 50, green 100, blue 128, alpha 17. The unequal channels
  // would show a swap that the grey texels hide.
  texels[3] = 0x11806432;
  // Reached only by the cases that widen the texture to 256: u = -0.25 falls in column -1, which
  // wraps to 255. With the usual width of 4, columns past 3 are not read.
  texels[255] = 0xFF0000FF;
  for (const Case& c : cases) {
    Target t(c.format, 4, 1);
    t.state.texture.texels = texels.data();
    t.state.texture.texture_width = 4;
    t.state.texture.texture_height = 1;
    // The old pixel is put in the buffer first, since the blend, alpha write and rejection cases
    // depend on what is already there.
    if (c.format == 3) {
      std::memcpy(t.colour.data(), &c.old_pixel, 4);
    } else {
      t.colour[0] = static_cast<kelprun::u8>(c.old_pixel), t.colour[1] = static_cast<kelprun::u8>(c.old_pixel >> 8);
    }
    // The case's changes come after the shared texture settings, so that it can replace the width.
    c.set_up(t.state);
    // The pixel goes straight to the pipeline, past coverage and interpolation, so the expected
    // value depends on these inputs alone.
    shade_pixel(t.state, 0, 0, 0, c.u, c.v, c.r, c.g, c.b, c.a);
    const kelprun::u32 got = c.format == 3 ? t.pixel32(0, 0) : t.pixel16(0, 0);
    EXPECT_EQ(got, c.expected) << c.what << ": 0x" << std::hex << got;
  }
}

// The four-lane bilinear filter gives the channel loop's bits.
TEST(SoftRasterPipeline, TheFourLaneBilinearFilterMatchesTheChannelLoop) {
  // The fixed seed repeats the same texels and coordinates on every run, so a failure can be
  // reproduced.
  std::mt19937 random(99);
  std::vector<kelprun::u32> texels(16 * 16);
  for (auto& t : texels) t = static_cast<kelprun::u32>(random());
  DrawState s;
  s.flags.textured = 1;
  s.texture.texels = texels.data();
  s.texture.texture_width = s.texture.texture_height = 16;
  s.texture.bilinear = 1;
  // The range reaches more than two texture widths of 16 to either side, so wrapping and clamping
  // are met at both ends.
  std::uniform_real_distribution<float> coordinate(-40, 40);
  for (int i = 0; i < 2000; ++i) {
    const float u = coordinate(random), v = coordinate(random);
    // Odd rounds clamp u and even rounds wrap it.
    s.texture.clamp_u = i & 1;
    // Only this flag changes between the two samples; texels, coordinates and clamping stay the
    // same, and the results must match bit for bit.
    s.texture.sse41 = 0;
    const kelprun::u32 loop = sample_texture(s, u, v);
    s.texture.sse41 = 1;
    EXPECT_EQ(sample_texture(s, u, v), loop) << u << "," << v;
  }
}

TEST(SoftRasterPipeline, DepthTestsAndWrites) {
  // The stored depth starts at 500. Outside clear mode a depth write takes effect only with the
  // depth test on, so the first case draws its colour but keeps 500. In clear mode the write flag
  // is enough by itself. A pixel rejected by the depth or the alpha test changes neither colour
  // nor depth.
  struct Case {
    const char* what;
    std::function<void(DrawState&)> set_up;
    int z;
    kelprun::u16 depth_after;
    bool written;
  } cases[] = {
      {"depth write without the test leaves the depth", [](DrawState& s) { s.flags.depth_write = 1; }, 900, 500, true},
      {"GEQUAL passes and writes", [](DrawState& s) { s.flags.depth_test = 1, s.flags.depth_write = 1, s.tests.depth_function = 7; },
       900, 900, true},
      {"GEQUAL fails", [](DrawState& s) { s.flags.depth_test = 1, s.flags.depth_write = 1, s.tests.depth_function = 7; },
       100, 500, false},
      {"test without write", [](DrawState& s) { s.flags.depth_test = 1, s.tests.depth_function = 1; }, 900, 500, true},
      {"clear with depth write clears the depth", [](DrawState& s) { s.flags.clear = 1, s.flags.depth_write = 1; }, 7, 7, true},
      {"clear without depth write leaves it", [](DrawState& s) { s.flags.clear = 1; }, 7, 500, true},
      {"a rejecting alpha test writes no depth",
       [](DrawState& s) { s.flags.depth_test = 1, s.flags.depth_write = 1, s.tests.depth_function = 1, s.flags.alpha_test = 1; },
       900, 500, false},
  };
  for (const Case& c : cases) {
    Target t(3, 2, 2);
    t.depth.assign(4, 500);
    c.set_up(t.state);
    // Pixel (1, 1) is the last of the 2 by 2 target, so its place in both buffers depends on the
    // stride.
    shade_pixel(t.state, 1, 1, c.z, 0, 0, 10, 20, 30, 40);
    EXPECT_EQ(t.depth_at(1, 1), c.depth_after) << c.what;
    // The target starts at 0 and the colour passed in is not 0, so a nonzero pixel means the
    // colour was stored.
    EXPECT_EQ(t.pixel32(1, 1) != 0, c.written) << c.what;
  }
}

// A depth buffer narrower than the colour target: pixels whose depth index passes the buffer's
// end are drawn without a depth test or write; the others are tested as usual.
TEST(SoftRasterPipeline, ANarrowerDepthBufferIsNeverPassed) {
  // The depth buffer has 16 * 8 = 128 entries for 512 pixels, and a pixel's entry is y * 16 + x.
  // Pixel (63, 0) uses entry 63, which is inside; pixel (63, 7) would use 175, which is past the
  // end, so it is drawn untested.
  Target t(1, 64, 8, 16);
  t.depth.assign(t.depth.size(), 0xFFFF);
  t.state.flags.depth_test = 1;
  t.state.flags.depth_write = 1;
  t.state.tests.depth_function = 5;  // less or equal: passes against 0xFFFF and against itself
  // Several pixels share an entry: (16, 0) and (0, 1) both use entry 16. The later one finds the
  // 100 written by the earlier, so the constant depth passes only because the test accepts equal
  // values.
  raster_test::draw(t.state, rectangle(vertex(0, 0, 100), vertex(64, 8, 100)));
  EXPECT_EQ(t.pixels_not(0), 64 * 8) << "every pixel drawn";
  // Rows 0 and 4 alone reach entries 0 to 63 and 64 to 127, so the whole buffer ends up at 100.
  for (kelprun::u16 d : t.depth) EXPECT_EQ(d, 100) << "the depth written only inside its buffer";
}

}  // namespace
}  // namespace talvok
