/*
 * Checks how a processor's features and four switch strings settle on one way to draw spans, and
 * which draw states those spans accept. The first two tests need no drawing: one feeds made-up
 * processors to choose_span_paths, the other holds the real probe against the compiler's builtins.
 * The refusal test edits a plain state one field at a time, and the last test draws two rectangles
 * to see the same refusal reach the pixel counters. Paths are passed in by hand wherever a state
 * is flagged, so the flags do not depend on the machine.
 */
#include "talvok/gpu/span_paths.h"

#include <gtest/gtest.h>

#include "raster_fixture.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"

namespace talvok {
namespace {

TEST(SpanPaths, TheProcessorAndTheSwitchesChooseOnePath) {
  struct Case {
    bool sse41, avx2, avx512;
    const char* wide;
    const char* sse41_switch;
    const char* sse_span;
    const char* line;
    // Defaulted, so just the rows about this switch have to spell it out.
    const char* avx512_switch = "";
  } cases[] = {
      {true, true, false, "", "", "", "[gpu] software spans: AVX2, eight pixels at a time"},
      {true, true, false, "0", "", "", "[gpu] software spans: SSE4.1, four pixels at a time"},
      {true, true, false, "0", "", "0", "[gpu] software spans: one pixel at a time"},
      {true, true, false, "1", "", "0", "[gpu] software spans: AVX2, eight pixels at a time"},
      {true, true, false, "", "0", "", "[gpu] software spans: AVX2, eight pixels at a time (no SSE4.1)"},
      {true, true, false, "0", "0", "", "[gpu] software spans: one pixel at a time (no SSE4.1)"},
      {true, false, false, "", "", "", "[gpu] software spans: SSE4.1, four pixels at a time"},
      {true, false, false, "", "", "00", "[gpu] software spans: one pixel at a time"},
      {true, false, false, "", "", "yes", "[gpu] software spans: SSE4.1, four pixels at a time"},
      {false, false, false, "", "", "", "[gpu] software spans: one pixel at a time (no SSE4.1)"},
      {true, true, true, "", "", "", "[gpu] software spans: AVX-512, sixteen pixels at a time"},
      {true, true, true, "", "0", "", "[gpu] software spans: AVX-512, sixteen pixels at a time (no SSE4.1)"},
      {true, true, true, "0", "", "", "[gpu] software spans: SSE4.1, four pixels at a time"},
      {true, true, true, "", "", "", "[gpu] software spans: AVX2, eight pixels at a time", "0"},
      {true, true, true, "", "", "", "[gpu] software spans: AVX-512, sixteen pixels at a time", "1"},
  };
  for (const Case& c : cases) {
    // An empty string leaves a path on, and "0" or "00" turns it off, while "yes" does not.
    // Turning the wide switch off takes AVX-512 away together with AVX2: the row with three
    // features and wide "0" ends at SSE4.1. The SSE4.1 switch leaves the wider paths running and
    // adds the "(no SSE4.1)" note.
    const SpanPaths paths =
        choose_span_paths({c.sse41, c.avx2, c.avx512}, c.wide, c.sse41_switch, c.sse_span, c.avx512_switch);
    EXPECT_EQ(span_paths_line(paths), c.line) << c.wide << "|" << c.sse41_switch << "|" << c.sse_span << "|"
                                              << c.avx512_switch;
    // AVX-512 comes on top of the AVX2 flag, whereas AVX2 and SSE4.1 exclude each other.
    EXPECT_FALSE(paths.span_avx512 && !paths.span_avx2) << "sixteen lanes only beside the eight";
    EXPECT_FALSE(paths.span_avx2 && paths.span_sse41);
  }
}

// The probe agrees with the compiler's own processor check.
TEST(SpanPaths, TheProbeAgreesWithTheCompilersCheck) {
  // Fills in the processor data that __builtin_cpu_supports reads.
  __builtin_cpu_init();
  const CpuFeatures cpu = probe_cpu_features();
  EXPECT_EQ(cpu.sse41, __builtin_cpu_supports("sse4.1") != 0);
  EXPECT_EQ(cpu.avx2, __builtin_cpu_supports("avx2") != 0);
  // One flag stands for AVX2 and three AVX-512 subsets together, so a processor with just the
  // foundation subset must report false.
  EXPECT_EQ(cpu.avx512, cpu.avx2 && __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                            __builtin_cpu_supports("avx512dq") != 0);
}

TEST(SpanPaths, EachStateTheSpansLeaveHasItsReason) {
  const raster_test::Target t(1, 16, 16);
  struct Case {
    const char* what;
    void (*change)(DrawState&);
    SpanRefusal refusal;
  } cases[] = {
      {"a plain untextured draw", [](DrawState&) {}, kSpanTakes},
      {"a clear with a write mask", [](DrawState& s) { s.flags.clear = 1, s.flags.write_alpha = 0; }, kSpanTakes},
      {"a target format past 8888", [](DrawState& s) { s.target.format = 4; }, kSpanRefusesFormat},
      {"a subtracting blend", [](DrawState& s) { s.flags.blend = 1, s.tests.blend_equation = 1; }, kSpanRefusesBlend},
      {"a destination-alpha blend", [](DrawState& s) { s.flags.blend = 1, s.tests.blend_destination = 4; },
       kSpanRefusesBlend},
      {"a decal texture", [](DrawState& s) { s.flags.textured = 1, s.function.texture_function = 3; },
       kSpanRefusesTexture},
      {"a scaled texture", [](DrawState& s) { s.flags.textured = 1, s.texture.texture_scale = 2; },
       kSpanRefusesTexture},
      {"a bilinear texture without perspective",
       [](DrawState& s) { s.flags.textured = 1, s.texture.bilinear = 1, s.flags.perspective = 0; }, kSpanTakes},
      {"no alpha write", [](DrawState& s) { s.flags.write_alpha = 0; }, kSpanRefusesWrites},
  };
  for (const Case& c : cases) {
    DrawState s = t.state;
    // Blend factors are set before the change runs, so the subtracting case differs by its
    // equation alone and the destination-alpha case can still replace the destination factor.
    s.tests.blend_source = 2, s.tests.blend_destination = 3;
    c.change(s);
    // A missing alpha write is refused in an ordinary draw but accepted in a clear, which is why
    // both cases are listed.
    EXPECT_EQ(span_refusal(s), c.refusal) << c.what;
    set_span_flags(s, SpanPaths{true, false, true, false});
    EXPECT_EQ(s.texture.span_refusal, c.refusal) << c.what;
    EXPECT_EQ(s.texture.span8_ok != 0, c.refusal == kSpanTakes) << c.what;
    EXPECT_NE(std::string(span_refusal_name(c.refusal)), "") << c.what;
  }
}

// A state the spans leave is drawn one pixel at a time and its pixels counted under its reason.
TEST(SpanPaths, AStateTheSpansLeaveIsCountedUnderItsReason) {
  raster_test::Target t(1, 32, 32);
  std::vector<DrawState> states{t.state, t.state};
  states[1].flags.blend = 1, states[1].tests.blend_equation = 1;  // subtract
  for (DrawState& s : states) {
    // The states point into the buffers of t, which therefore has to outlive the drawing.
    s.target.colour = t.colour.data();
    s.target.depth = t.depth.data();
    set_span_flags(s, SpanPaths{true, false, true, false});
  }
  DrawList draws;
  // The last argument picks the state: 0 for the upper 16 rows, 1 for the subtracting lower 16.
  draws.append(raster_test::rectangle(raster_test::vertex(0, 0), raster_test::vertex(32, 16), 0));
  draws.append(raster_test::rectangle(raster_test::vertex(0, 16), raster_test::vertex(32, 32), 1));
  render_pool().start(1);
  raster_totals().reset();
  RasterStatistics statistics;
  soft_render_draws(draws, states, statistics);
  EXPECT_EQ(statistics.pixels_tested, 32u * 32u);
  EXPECT_EQ(statistics.one_pixel[kSpanRefusesBlend], 32u * 16u);
  // The flags ask for wide spans on every machine, but the processor decides what runs. With AVX2
  // the upper 32 x 16 = 512 pixels count as avx2_pixels and none as one_pixel[kSpanTakes]; without
  // it the two figures swap.
  const kelprun::u64 wide = probe_cpu_features().avx2 ? 32u * 16u : 0u;
  EXPECT_EQ(statistics.avx2_pixels, wide);
  EXPECT_EQ(statistics.one_pixel[kSpanTakes], 32u * 16u - wide);
  stop_render_threads();
}

}  // namespace
}  // namespace talvok
