// The four-, eight- and sixteen-pixel spans against the one-pixel loop: the same bits everywhere.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "raster/soft_primitives.h"
#include "raster/span_fill.h"
#include "raster_fixture.h"
#include "talvok/gpu/band_schedule.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

using raster_test::Target;
using raster_test::textured_vertex;
using raster_test::triangle;

// The one-pixel path is the reference the others are held to, which is why kWidePaths leaves it
// out.
enum class Path { sixteen, eight, four, one };
constexpr Path kWidePaths[] = {Path::sixteen, Path::eight, Path::four};

// The last case breaks out to the final return, so the switch names each enumerator and the
// function still returns a value after it.
const char* name(Path p) {
  switch (p) {
    case Path::sixteen: return "sixteen-pixel";
    case Path::eight: return "eight-pixel";
    case Path::four: return "four-pixel";
    case Path::one: break;
  }
  return "one-pixel";
}

// Has to be asked before a wide path is drawn: running instructions the processor lacks would end
// the process. The one-pixel path needs no feature.
bool available(Path p) {
  const CpuFeatures cpu = probe_cpu_features();
  switch (p) {
    case Path::sixteen: return cpu.avx512;
    case Path::eight: return cpu.avx2;
    case Path::four: return cpu.sse41;
    case Path::one: break;
  }
  return true;
}

// The wide path's span of one row.
using SpanFill = void (*)(const DrawState&, const DrawVertex&, const DrawVertex&, const DrawVertex&, const SpanRow&);
// Whatever is neither sixteen nor eight gets the four-pixel fill, Path::one included, so callers
// pass only values from kWidePaths.
SpanFill fill_of(Path p) {
  return p == Path::sixteen ? span_fill_avx512 : p == Path::eight ? span_fill_avx2 : span_fill_sse41;
}

// A qualifying draw: textured, perspective, modulate at scale 1, the target's format, both writes.
DrawState qualifying(const DrawState& target, const std::vector<kelprun::u32>& texels, int size) {
  DrawState s = target;
  s.flags.textured = 1;
  s.flags.perspective = 1;
  s.texture.texels = texels.data();
  s.texture.texture_width = size;
  s.texture.texture_height = size;
  return s;
}

// Writes all three flags each time, so an earlier choice never lingers. Path::one clears them all,
// which leaves the draw to the one-pixel loop.
void choose(DrawState& s, Path p) {
  s.texture.span16_ok = p == Path::sixteen;
  s.texture.span8_ok = p == Path::eight;
  s.texture.span4_ok = p == Path::four;
}

struct Drawn {
  std::vector<kelprun::u8> colour;
  std::vector<kelprun::u16> depth;
  RasterCounters counters;
};

// Draws the records with every state on the path, from the same starting buffers.
Drawn draw_on(Path p, std::vector<DrawState> states, const std::vector<DrawRecord>& records, Target& t,
              const std::vector<kelprun::u8>& colour, const std::vector<kelprun::u16>& depth) {
  // Puts the starting contents back, so that no path blends over or depth-tests against what the
  // path before it left.
  t.colour = colour;
  t.depth = depth;
  // The states are this function's own copies, so the caller's list keeps its flags. The buffer
  // pointers are taken again after the assignments above, which may reallocate.
  for (DrawState& s : states) {
    s.target.colour = t.colour.data();
    // A null depth pointer stays null: such a draw is meant to run without a depth buffer on each
    // path.
    s.target.depth = s.target.depth != nullptr ? t.depth.data() : nullptr;
    choose(s, p);
  }
  // Zeroed once for the whole list, so the counters returned are the sum over the records.
  thread_raster_counters() = {};
  // In list order, since blending and depth tests depend on what the earlier records left.
  for (const DrawRecord& r : records) raster_test::draw(states[r.state_index], r);
  return {t.colour, t.depth, thread_raster_counters()};
}

// Leaves out wide_pixels, which differs between the paths by design; the tests that care check it
// themselves.
void expect_same_pixels(const Drawn& wide, const Drawn& one, const std::string& what) {
  EXPECT_EQ(wide.colour, one.colour) << what;
  EXPECT_EQ(wide.depth, one.depth) << what;
  EXPECT_EQ(wide.counters.pixels_tested, one.counters.pixels_tested) << what;
  EXPECT_EQ(wide.counters.pixels_written, one.counters.pixels_written) << what;
  EXPECT_EQ(wide.counters.pixels_textured, one.counters.pixels_textured) << what;
  EXPECT_EQ(wide.counters.pixels_blended, one.counters.pixels_blended) << what;
}

// Takes the generator by reference, so each call moves the sequence on.
float uniform(std::mt19937& random, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random);
}

// Seeded random qualifying draws: filters, wraps, the three blends, alpha tests and every depth
// function, on all four target formats, whose rows end at the buffer's end.
TEST(SoftSpans, RandomQualifyingDrawsGiveTheSameBitsOnEveryPath) {
  // A fixed seed makes a failing round repeatable. The lists are built before any path draws and
  // drawing takes no random number, so the paths of a round get identical input.
  std::mt19937 random(20261219);
  const int size = 32;
  std::vector<kelprun::u32> texels(size * size);
  for (auto& t : texels) t = static_cast<kelprun::u32>(random());
  for (int round = 0; round < 80; ++round) {
    // 80 rounds give each format 20. A full row of 61 pixels is 3 * 16 + 13, 7 * 8 + 5 or 15 * 4 +
    // 1, so it ends in a part group at each width.
    Target t(round % 4, 61, 37);
    std::vector<kelprun::u8> colour(t.colour.size());
    std::vector<kelprun::u16> depth(t.depth.size());
    // Noise in both buffers gives the blends and depth tests varied values to read, and makes a
    // stray write show up as a difference.
    for (auto& b : colour) b = static_cast<kelprun::u8>(random());
    for (auto& d : depth) d = static_cast<kelprun::u16>(random());
    std::vector<DrawState> states;
    std::vector<DrawRecord> records;
    for (int i = 0; i < 6; ++i) {
      DrawState s = qualifying(t.state, texels, size);
      s.texture.bilinear = random() & 1;
      s.texture.clamp_u = random() & 1;
      s.texture.clamp_v = random() & 1;
      s.function.texture_alpha = random() & 1;
      s.flags.flat = (random() % 4) == 0;
      // 0 leaves blending off, 1 blends with destination 3 and 2 blends with destination 10. The
      // fixed colour is filled in for all three.
      const int blend = static_cast<int>(random() % 3);
      s.flags.blend = blend != 0;
      s.tests.blend_source = 2;
      s.tests.blend_destination = blend == 2 ? 10 : 3;
      s.tests.fix_b_r = static_cast<int>(random() % 256), s.tests.fix_b_g = static_cast<int>(random() % 256);
      s.tests.fix_b_b = static_cast<int>(random() % 256);
      s.flags.alpha_test = random() & 1;
      s.tests.alpha_function = static_cast<int>(random() % 8);
      s.tests.alpha_mask = static_cast<int>(random() % 256);
      // Keeps only the reference bits that lie under the mask: 0x3C under a mask of 0xF0 becomes
      // 0x30.
      s.tests.alpha_reference = static_cast<int>(random() % 256) & s.tests.alpha_mask;
      s.flags.depth_test = (random() % 4) != 0;
      s.flags.depth_write = random() & 1;
      s.tests.depth_function = static_cast<int>(random() % 8);
      // About one draw in five has no depth buffer, even when its depth test or depth write flag
      // is on.
      if (random() % 5 == 0) s.target.depth = nullptr;
      states.push_back(s);
      for (int k = 0; k < 3; ++k) {
        DrawVertex v[3];
        for (auto& vx : v) {
          // Positions reach past all four sides of the 61 by 37 target, texel coordinates past the
          // 32-texel texture, and depths past both ends of the 16-bit range 0 to 65535.
          vx = textured_vertex(uniform(random, -8, 70), uniform(random, -4, 42), uniform(random, -40, 80),
                               uniform(random, -40, 80), uniform(random, 0.05f, 3), uniform(random, -100, 70000));
          // Red and alpha run below 0 and above 255, so the spans must bring them into byte range
          // exactly as the one-pixel loop does.
          vx.r = uniform(random, -20, 300), vx.g = uniform(random, 0, 255);
          vx.b = uniform(random, 0, 255), vx.a = uniform(random, -10, 270);
        }
        DrawRecord r = triangle(v[0], v[1], v[2], static_cast<kelprun::u32>(i));
        const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
        // A negative area is turned positive by swapping two vertices, as whole vertices, so each
        // keeps its own colour and texel coordinates. An area of 0 goes in as it is.
        if (area < 0) std::swap(r.vertices[1], r.vertices[2]);
        records.push_back(r);
      }
    }
    const Drawn one = draw_on(Path::one, states, records, t, colour, depth);
    // Shows that the reference really came from the one-pixel loop; otherwise the comparison could
    // be a wide span against itself.
    EXPECT_EQ(one.counters.wide_pixels, 0u);
    EXPECT_GT(one.counters.pixels_tested, 0u);
    for (const Path p : kWidePaths) {
      if (!available(p)) {
        // A missing feature skips only this path and leaves a line in the log, so a pass on such a
        // processor can be told from full coverage.
        GTEST_LOG_(INFO) << "the processor has no " << name(p) << " span; skipped";
        continue;
      }
      const Drawn wide = draw_on(p, states, records, t, colour, depth);
      expect_same_pixels(wide, one, std::string(name(p)) + " round " + std::to_string(round));
      EXPECT_GT(wide.counters.wide_pixels, 0u);
    }
  }
}

// Texel coordinates far outside the texture, up to and past the limit the coordinates are held
// to: the filters' floors, weights and wrapped or clamped addresses keep the one-pixel bits.
TEST(SoftSpans, TexelCoordinatesFarOutsideTheTextureGiveTheSameBitsOnEveryPath) {
  std::mt19937 random(20261228);
  const int size = 64;
  std::vector<kelprun::u32> texels(size * size);
  for (auto& t : texels) t = static_cast<kelprun::u32>(random());
  struct Case {
    const char* what;
    // For the case just inside the limit, u runs from 16777000 to 16777200, still under 2^24 =
    // 16777216. Floats of that size are whole numbers, so no fraction of a texel is left, while
    // near a million they still step by 1/16.
    float u, v, spread;  // the texels at the top left corner, and how far they move over the draw
  } cases[] = {
      {"a million texels right and down", 1e6f, 1e6f, 300},
      {"a million texels left and up", -1e6f, -1e6f, 300},
      {"just inside the coordinate limit", 16777000.0f, -16777000.0f, 200},
      {"past the coordinate limit", 3e7f, -3e7f, 1e6f},
      {"fractions of a texel", -0.49f, 0.51f, 2},
  };
  for (const Case& c : cases) {
    Target t(3, 29, 11);
    std::vector<kelprun::u8> colour(t.colour.size());
    for (auto& b : colour) b = static_cast<kelprun::u8>(random());
    std::vector<DrawState> states;
    // Four states, one for each pair of filter and clamp, at index filter * 2 + clamp: index 3 is
    // bilinear and clamped.
    for (int filter = 0; filter < 2; ++filter) {
      for (int clamp = 0; clamp < 2; ++clamp) {
        DrawState s = qualifying(t.state, texels, size);
        s.texture.bilinear = static_cast<kelprun::u8>(filter);
        s.texture.clamp_u = s.texture.clamp_v = static_cast<kelprun::u8>(clamp);
        states.push_back(s);
      }
    }
    std::vector<DrawRecord> records;
    // One triangle for each state, so i serves as both record number and state index.
    for (kelprun::u32 i = 0; i < states.size(); ++i) {
      // The fifth argument differs at the three corners (1, 0.5 and 2), so the perspective divide
      // changes across the row. The area is 29 * 11 = 319, already positive, so no swap is needed.
      const DrawVertex v0 = textured_vertex(0, 0, c.u, c.v, 1, 100);
      const DrawVertex v1 = textured_vertex(29, 0, c.u + c.spread, c.v, 0.5f, 100);
      const DrawVertex v2 = textured_vertex(0, 11, c.u, c.v + c.spread, 2, 100);
      records.push_back(triangle(v0, v1, v2, i));
    }
    // A copy and not t.depth itself: draw_on draws into t.depth, so passing that would start each
    // later path from the depths of the one before.
    const std::vector<kelprun::u16> depth = t.depth;
    const Drawn one = draw_on(Path::one, states, records, t, colour, depth);
    // Equal but untouched buffers would prove nothing, so the reference must have written pixels.
    EXPECT_GT(one.counters.pixels_written, 0u) << c.what;
    for (const Path p : kWidePaths) {
      if (!available(p)) {
        GTEST_LOG_(INFO) << "the processor has no " << name(p) << " span; skipped";
        continue;
      }
      expect_same_pixels(draw_on(p, states, records, t, colour, depth), one, std::string(name(p)) + ": " + c.what);
    }
  }
}

// Seeded random clears, untextured draws, draws without perspective (bilinear ones kept inside
// their texels) and rectangles, textured or not, on each of the four target formats: the wide
// spans draw them all and keep the one-pixel loop's bits.
TEST(SoftSpans, ClearsUntexturedDrawsAndRectanglesGiveTheSameBitsOnEveryPath) {
  std::mt19937 random(20261228);
  const int size = 16;
  std::vector<kelprun::u32> texels(size * size);
  for (auto& t : texels) t = static_cast<kelprun::u32>(random());
  for (int round = 0; round < 80; ++round) {
    const int format = round % 4;
    // A row of 53 pixels is 3 * 16 + 5, 6 * 8 + 5 or 13 * 4 + 1, again leaving a part group at
    // each width.
    Target t(format, 53, 29);
    std::vector<kelprun::u8> colour(t.colour.size());
    std::vector<kelprun::u16> depth(t.depth.size());
    for (auto& b : colour) b = static_cast<kelprun::u8>(random());
    for (auto& d : depth) d = static_cast<kelprun::u16>(random());
    std::vector<DrawState> states;
    std::vector<DrawRecord> records;
    for (int i = 0; i < 6; ++i) {
      DrawState s = qualifying(t.state, texels, size);
      s.flags.textured = random() % 3 == 0;
      s.flags.perspective = random() & 1;
      s.texture.bilinear = random() & 1;
      s.flags.clear = random() % 4 == 0;
      s.flags.flat = (random() % 4) == 0;
      // Only clears get random write flags; the other draws keep the ones from the target's state.
      if (s.flags.clear != 0) {
        s.flags.write_rgb = random() & 1;
        s.flags.write_alpha = random() & 1;
      }
      s.flags.blend = random() & 1;
      s.tests.blend_source = 2;
      s.tests.blend_destination = 3;
      s.flags.alpha_test = random() % 3 == 0;
      s.tests.alpha_function = static_cast<int>(random() % 8);
      // With the full mask any reference from 0 to 255 can be used as drawn, with no masking of
      // its own.
      s.tests.alpha_mask = 0xFF;
      s.tests.alpha_reference = static_cast<int>(random() % 256);
      s.flags.depth_test = random() & 1;
      s.flags.depth_write = random() & 1;
      s.tests.depth_function = static_cast<int>(random() % 8);
      states.push_back(s);
      for (int k = 0; k < 3; ++k) {
        DrawVertex v[3];
        for (auto& vx : v) {
          vx = textured_vertex(uniform(random, -6, 60), uniform(random, -4, 33), uniform(random, -20, 40),
                               uniform(random, -20, 40), uniform(random, 0.05f, 3), uniform(random, -100, 70000));
          vx.r = uniform(random, -20, 300), vx.g = uniform(random, 0, 255);
          vx.b = uniform(random, 0, 255), vx.a = uniform(random, -10, 270);
        }
        // The third shape of each state is a rectangle from the first two vertices, whose corners
        // come in no fixed order.
        if (k == 2) {
          records.push_back(raster_test::rectangle(v[0], v[1], static_cast<kelprun::u32>(i)));
          continue;
        }
        DrawRecord r = triangle(v[0], v[1], v[2], static_cast<kelprun::u32>(i));
        const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
        if (area < 0) std::swap(r.vertices[1], r.vertices[2]);
        records.push_back(r);
      }
    }
    // Checked before drawing: a state that did not qualify could be drawn one pixel at a time on
    // each path and compare equal without testing a wide span. The assertion ends the test at
    // once.
    for (DrawState& s : states) ASSERT_TRUE(span_qualifies(s)) << "round " << round;
    const Drawn one = draw_on(Path::one, states, records, t, colour, depth);
    for (const Path p : kWidePaths) {
      if (!available(p)) continue;
      const Drawn wide = draw_on(p, states, records, t, colour, depth);
      expect_same_pixels(wide, one, std::string(name(p)) + " format " + std::to_string(format) + " round " +
                                        std::to_string(round));
      EXPECT_GT(wide.counters.wide_pixels, 0u);
    }
  }
}

// A bilinear sprite (a textured rectangle) scaled up and hanging off the texture's edge: every
// pixel goes through the wide spans, with the one-pixel loop's bits.
TEST(SoftSpans, BilinearSpritesGoThroughTheWideSpans) {
  std::mt19937 random(20261229);
  const int size = 16;
  std::vector<kelprun::u32> texels(size * size);
  for (auto& t : texels) t = static_cast<kelprun::u32>(random());
  Target t(3, 61, 37);
  // Both buffers start at zero here, so the sprite blends over a zeroed picture.
  std::vector<kelprun::u8> colour(t.colour.size());
  std::vector<kelprun::u16> depth(t.depth.size());
  DrawState s = qualifying(t.state, texels, size);
  s.texture.bilinear = 1;
  s.flags.perspective = 0;
  s.flags.blend = 1, s.tests.blend_source = 2, s.tests.blend_destination = 3;
  // The sprite covers 56.25 by 33.5 pixels. Its u runs from -3 to 19 and its v from 5 to 21.5 over
  // 16 texels, so it leaves the texture at the left, right and bottom, at about 2.6 pixels to a
  // texel across and 2 down.
  DrawVertex top_left = textured_vertex(2.25f, 1.5f, -3.0f, 5.0f, 1.0f, 100.0f);
  DrawVertex bottom_right = textured_vertex(58.5f, 35.0f, 19.0f, 21.5f, 1.0f, 100.0f);
  bottom_right.r = 200, bottom_right.g = 150, bottom_right.b = 90, bottom_right.a = 180;
  const std::vector<DrawState> states{s};
  const std::vector<DrawRecord> records{raster_test::rectangle(top_left, bottom_right, 0)};
  const Drawn one = draw_on(Path::one, states, records, t, colour, depth);
  for (const Path p : kWidePaths) {
    if (!available(p)) {
      GTEST_LOG_(INFO) << "the processor has no " << name(p) << " span; skipped";
      continue;
    }
    const Drawn wide = draw_on(p, states, records, t, colour, depth);
    expect_same_pixels(wide, one, name(p));
    // 56.25 * 33.5 is about 1884 pixels, so 1500 is a loose floor that rules out a sprite mostly
    // lost to clipping.
    EXPECT_GT(wide.counters.pixels_tested, 1500u) << name(p);
    // Stricter than the other tests, which ask only for some wide pixels: here not a single pixel
    // may fall back to the one-pixel loop.
    EXPECT_EQ(wide.counters.wide_pixels, wide.counters.pixels_tested) << name(p);
  }
}

// The edge cases of a single row drawn through span_fill directly.
TEST(SoftSpans, RowsThatEndShortOrDropEveryLane) {
  std::vector<kelprun::u32> texels(16 * 16, 0xFF8040C0);
  struct Case {
    const char* what;
    // Both ends are drawn: 3 to 7 is 5 pixels. The span from 1 to 13 is 13 pixels, which is 8 + 5
    // in groups of eight, 4 + 4 + 4 + 1 in groups of four and a single part group of sixteen.
    int x_lo, x_hi;
    float q;
    int alpha_function;
    bool any_written;
  } cases[] = {
      {"a 5-pixel span is one group of 5 lanes", 3, 7, 1, 1, true},
      {"a 13-pixel span ends in a part group", 1, 13, 1, 1, true},
      {"a span that ends at the row's end leaves the next row alone", 9, 15, 1, 1, true},
      {"lanes whose perspective sum is 0 are not drawn or counted", 2, 12, 0, 1, false},
      {"an alpha test that rejects every lane writes nothing", 2, 12, 1, 0, false},
  };
  for (const Path p : kWidePaths) {
    if (!available(p)) {
      GTEST_LOG_(INFO) << "the processor has no " << name(p) << " span; skipped";
      continue;
    }
    for (const Case& c : cases) {
      // One row to draw in and a second that must stay as filled. The target is new for each case,
      // so nothing carries over.
      Target t(1, 16, 2);
      DrawState s = qualifying(t.state, texels, 16);
      s.flags.depth_test = 1, s.flags.depth_write = 1, s.tests.depth_function = 1;
      s.flags.alpha_test = 1, s.tests.alpha_function = c.alpha_function;
      std::fill(t.colour.begin(), t.colour.end(), 0x5A);
      // 0x1234 is 4660, above the vertex depths of 1000 to 3000, so a depth written between them
      // always differs from the fill.
      std::fill(t.depth.begin(), t.depth.end(), 0x1234);
      const DrawVertex v0 = textured_vertex(0, 0, 0, 0, c.q, 1000), v1 = textured_vertex(16, 0, 16, 0, c.q, 2000),
                       v2 = textured_vertex(0, 16, 0, 16, c.q, 3000);
      SpanRow row{0, c.x_lo, c.x_hi, 0.5f, 0.25f, -0.01f, 0.02f, true, 200, 100, 50, 255, true, true};
      thread_raster_counters() = {};
      // Calls the fill itself and not the draw path, so the span flags of the state play no part;
      // the available() check above is what keeps this call to spans the processor can run.
      fill_of(p)(s, v0, v1, v2, row);
      const RasterCounters counters = thread_raster_counters();
      for (int x = 0; x < 16; ++x) {
        const bool inside = x >= c.x_lo && x <= c.x_hi;
        // Looks at depth as well as colour, so a pixel whose new colour happened to equal the fill
        // would still count as changed.
        const bool changed = t.pixel16(x, 0) != 0x5A5A || t.depth_at(x, 0) != 0x1234;
        EXPECT_EQ(changed, inside && c.any_written) << name(p) << ": " << c.what << " at x " << x;
        EXPECT_EQ(t.pixel16(x, 1), 0x5A5Au) << "the next row is never touched";
      }
      const kelprun::u64 pixels = static_cast<kelprun::u64>(c.x_hi - c.x_lo + 1);
      // A lane with a perspective sum of 0 drops out before it is counted, while one that fails
      // the alpha test is counted but not written: for 2 to 12 that is 0 tested in the first case,
      // and 11 tested with 0 written in the second.
      EXPECT_EQ(counters.pixels_tested, c.q == 0 ? 0 : pixels) << c.what;
      EXPECT_EQ(counters.pixels_written, c.any_written ? pixels : 0) << c.what;
      EXPECT_EQ(counters.wide_pixels, counters.pixels_tested) << c.what;
    }
  }
}

// A row that ends where an inaccessible page begins: the span reads and writes nothing past it.
TEST(SoftSpans, ARowEndingAtAnInaccessiblePageDoesNotFault) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Maps two pages and takes away access to the second. A read or write one byte past the first
  // page then stops the process with a fault, so reaching the end of the test is itself the
  // result.
  auto map_two_pages = [&] {
    void* p = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(p, MAP_FAILED);
    EXPECT_EQ(mprotect(static_cast<char*>(p) + page, page, PROT_NONE), 0);
    return static_cast<kelprun::u8*>(p);
  };
  kelprun::u8* colour_pages = map_two_pages();
  kelprun::u8* depth_pages = map_two_pages();
  std::vector<kelprun::u32> texels(16 * 16, 0xFFFFFFFF);
  const int width = 64;
  for (const int format : {1, 3}) {
    // Both buffers end exactly at the page.
    const int rows = static_cast<int>(page / (format == 3 ? 4 : 2) / width);
    // Counted back from the page's end, as depth takes two bytes in both formats: with 16 rows it
    // needs only 2048 bytes and starts halfway into a 4096-byte page.
    auto* const depth = reinterpret_cast<kelprun::u16*>(depth_pages + page) - rows * width;
    for (const Path p : kWidePaths) {
      if (!available(p)) {
        GTEST_LOG_(INFO) << "the processor has no " << name(p) << " span; skipped";
        continue;
      }
      // Refilled for each path, so a depth of 0 left by the path before cannot satisfy the check
      // at the end.
      std::memset(depth_pages, 0xFF, page);
      DrawState s;
      s.target.colour = colour_pages;
      s.target.depth = depth;
      s.target.colour_stride = s.target.depth_stride = width;
      s.target.format = format;
      s.target.rows = rows;
      s = qualifying(s, texels, 16);
      s.flags.depth_test = 1, s.flags.depth_write = 1, s.tests.depth_function = 1;
      const DrawVertex v0 = textured_vertex(0, 0, 0, 0), v1 = textured_vertex(64, 0, 16, 0),
                       v2 = textured_vertex(0, 64, 0, 16);
      // Spans of 5, 9 and 4 pixels that all end on the row's last pixel: one more than a group of
      // four, one more than a group of eight, and exactly one group of four.
      for (const int x_lo : {width - 5, width - 9, width - 4}) {
        // The last row, since only there does the pixel after the row's end lie on the
        // inaccessible page.
        SpanRow row{rows - 1, x_lo, width - 1, 0.2f, 0.3f, 0.001f, 0.001f, true, 255, 255, 255, 255, true, true};
        fill_of(p)(s, v0, v1, v2, row);
      }
      EXPECT_EQ(s.target.depth[rows * width - 1], 0) << "the row's last pixel drawn (z 0), format " << format;
    }
  }
  // Released only here because both formats and all paths draw into the same two mappings. The
  // length covers the inaccessible page too.
  munmap(colour_pages, 2 * page);
  munmap(depth_pages, 2 * page);
}

}  // namespace
}  // namespace talvok
