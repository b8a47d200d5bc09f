#include "talvok/gpu/span_paths.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(SpanPaths, TheProcessorAndTheSwitchesChooseOnePath) {
  struct Case {
    bool sse41, avx2;
    const char* wide;
    const char* sse41_switch;
    const char* sse_span;
    const char* line;
  } cases[] = {
      {true, true, "", "", "", "[gpu] software spans: AVX2, eight pixels at a time"},
      {true, true, "0", "", "", "[gpu] software spans: SSE4.1, four pixels at a time"},
      {true, true, "0", "", "0", "[gpu] software spans: one pixel at a time"},
      {true, true, "1", "", "0", "[gpu] software spans: AVX2, eight pixels at a time"},
      {true, true, "", "0", "", "[gpu] software spans: AVX2, eight pixels at a time (no SSE4.1)"},
      {true, true, "0", "0", "", "[gpu] software spans: one pixel at a time (no SSE4.1)"},
      {true, false, "", "", "", "[gpu] software spans: SSE4.1, four pixels at a time"},
      {true, false, "", "", "00", "[gpu] software spans: one pixel at a time"},
      {true, false, "", "", "yes", "[gpu] software spans: SSE4.1, four pixels at a time"},
      {false, false, "", "", "", "[gpu] software spans: one pixel at a time (no SSE4.1)"},
  };
  for (const Case& c : cases) {
    const SpanPaths paths = choose_span_paths({c.sse41, c.avx2}, c.wide, c.sse41_switch, c.sse_span);
    EXPECT_EQ(span_paths_line(paths), c.line) << c.wide << "|" << c.sse41_switch << "|" << c.sse_span;
    EXPECT_FALSE(paths.span_avx2 && paths.span_sse41);
  }
}

// The probe agrees with the compiler's own processor check.
TEST(SpanPaths, TheProbeAgreesWithTheCompilersCheck) {
  __builtin_cpu_init();
  const CpuFeatures cpu = probe_cpu_features();
  EXPECT_EQ(cpu.sse41, __builtin_cpu_supports("sse4.1") != 0);
  EXPECT_EQ(cpu.avx2, __builtin_cpu_supports("avx2") != 0);
}

}  // namespace
}  // namespace talvok
