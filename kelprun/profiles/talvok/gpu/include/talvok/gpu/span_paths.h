#pragma once
#include <string>
#include <string_view>

#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/raster_counters.h"

namespace talvok {

// What the processor and the operating system offer the wide spans.
struct CpuFeatures {
  bool sse41 = false;
  bool avx2 = false;  // the processor has it and the operating system saves the YMM registers
  bool avx512 = false;  // AVX-512 F, BW and DQ with AVX2, the mask and ZMM registers saved too
};

// CPUID and XGETBV: AVX2 needs the highest standard leaf 7 or more, leaf 1 ECX bit 23 (POPCNT)
// and bit 27 (OSXSAVE), XCR0 bits 1 and 2 (SSE and AVX state saved) and leaf 7 EBX bit 5;
// AVX-512 also XCR0 bits 5 to 7 (mask and ZMM state) and leaf 7 EBX bits 16 (F), 17 (DQ) and
// 30 (BW); SSE4.1 is leaf 1 ECX bit 19.
CpuFeatures probe_cpu_features();

// Which span draws the qualifying rows: at most one of the two wide spans is on.
struct SpanPaths {
  bool span_avx2 = false;      // eight pixels at a time
  bool span_sse41 = false;     // four pixels at a time
  bool cpu_has_sse41 = false;  // also the DrawState's sse41 flag
  bool span_avx512 = false;    // sixteen pixels at a time where the eight-pixel span is on
};

// The start-up rule over the switches' values (empty when unset): TALVOK_GPU_WIDE starting with
// "0" turns the eight-pixel span off, TALVOK_GPU_SSE41 starting with "0" treats SSE4.1 as absent,
// TALVOK_GPU_SSE_SPAN starting with "0" turns the four-pixel span off; the four-pixel span is on
// only when the eight-pixel one is not; the sixteen-pixel one is on with it where the processor
// has AVX-512, unless TALVOK_GPU_AVX512 starts with "0".
SpanPaths choose_span_paths(const CpuFeatures& cpu, std::string_view gpu_wide, std::string_view gpu_sse41,
                            std::string_view gpu_sse_span, std::string_view gpu_avx512 = {});

// The same with the probed processor and the environment.
SpanPaths span_paths_from_environment();

// A draw the wide spans can draw, on a target of one of the four formats: a clear; or with both
// write flags, no blend or the source-alpha blend (equation add, source factor 2, destination
// factor 3 or 10), untextured or textured at texture scale 1 with modulate and no colour
// doubling (with perspective when the filter is bilinear).
bool span_qualifies(const DrawState& s);
// What keeps a state off the wide spans, kSpanTakes when nothing does; and its words for the
// exit line.
SpanRefusal span_refusal(const DrawState& s);
const char* span_refusal_name(SpanRefusal refusal);

// The draw state's span16_ok, span8_ok, span4_ok, sse41 and span_refusal fields for the chosen
// paths.
void set_span_flags(DrawState& s, const SpanPaths& paths);

// "[gpu] software spans: ..." without the line end.
std::string span_paths_line(const SpanPaths& paths);

}  // namespace talvok
