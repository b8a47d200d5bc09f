/*
 * Chooses how many pixels of a row are filled at once, first for the machine and then for each
 * draw. Processor features and environment texts go through choose_span_paths into a SpanPaths,
 * which set_span_flags combines with the draw's own state and stores in s.texture. A draw that
 * span_refusal turns down gets no wide flag, whatever the processor offers. The stored flags
 * describe the draw as it was at that call, so a later change of its blend, texture or write state
 * needs another one.
 */
#include "talvok/gpu/span_paths.h"

#include <cpuid.h>

#include "kelprun/env.h"

namespace talvok {
namespace {

// Looks at the first character alone: "0" and "0x1" both switch a path off, an empty text leaves
// it on.
bool starts_with_zero(std::string_view value) { return !value.empty() && value.front() == '0'; }

unsigned long long read_xcr0() {
  unsigned int low = 0;
  unsigned int high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<unsigned long long>(high) << 32) | low;
}

}  // namespace

CpuFeatures probe_cpu_features() {
  CpuFeatures cpu;
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  const unsigned int highest = __get_cpuid_max(0, nullptr);
  if (highest < 1) return cpu;
  __cpuid(1, eax, ebx, ecx, edx);
  cpu.sse41 = (ecx & (1u << 19)) != 0;
  const bool popcnt = (ecx & (1u << 23)) != 0;
  const bool osxsave = (ecx & (1u << 27)) != 0;
  // xgetbv faults unless the system has set OSXSAVE, so this return must precede read_xcr0. The
  // sse41 result is already stored and survives it.
  if (highest < 7 || !popcnt || !osxsave) return cpu;
  const unsigned long long xcr0 = read_xcr0();
  // Bits 1 and 2 mean the system preserves the XMM and YMM registers; the CPU's own AVX2 bit does
  // not tell that.
  if ((xcr0 & 0x6) != 0x6) return cpu;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  cpu.avx2 = (ebx & (1u << 5)) != 0;
  constexpr unsigned int kAvx512 = 1u << 16 | 1u << 17 | 1u << 30;  // F, DQ, BW
  // 0xE0 asks the same for the mask registers and the ZMM state.
  cpu.avx512 = cpu.avx2 && (xcr0 & 0xE0) == 0xE0 && (ebx & kAvx512) == kAvx512;
  return cpu;
}

SpanPaths choose_span_paths(const CpuFeatures& cpu, std::string_view gpu_wide, std::string_view gpu_sse41,
                            std::string_view gpu_sse_span, std::string_view gpu_avx512) {
  SpanPaths paths;
  paths.span_avx2 = cpu.avx2 && !starts_with_zero(gpu_wide);
  // Needs span_avx2, so gpu_wide "0" turns off both; on a CPU with all three features span_sse41
  // then takes over.
  paths.span_avx512 = paths.span_avx2 && cpu.avx512 && !starts_with_zero(gpu_avx512);
  paths.cpu_has_sse41 = cpu.sse41 && !starts_with_zero(gpu_sse41);
  paths.span_sse41 = paths.cpu_has_sse41 && !paths.span_avx2 && !starts_with_zero(gpu_sse_span);
  return paths;
}

SpanPaths span_paths_from_environment() {
  return choose_span_paths(probe_cpu_features(), kelprun::env_text("TALVOK_GPU_WIDE"),
                           kelprun::env_text("TALVOK_GPU_SSE41"), kelprun::env_text("TALVOK_GPU_SSE_SPAN"),
                           kelprun::env_text("TALVOK_GPU_AVX512"));
}

SpanRefusal span_refusal(const DrawState& s) {
  // The format is tested even for a clear, which skips the remaining tests. The first failing test
  // names the reason.
  if (s.target.format > 3) return kSpanRefusesFormat;
  if (s.flags.clear != 0) return kSpanTakes;
  if (s.flags.write_rgb == 0 || s.flags.write_alpha == 0) return kSpanRefusesWrites;
  const bool plain_blend = s.flags.blend == 0 || (s.tests.blend_equation == 0 && s.tests.blend_source == 2 &&
                                                  (s.tests.blend_destination == 3 || s.tests.blend_destination == 10));
  if (!plain_blend) return kSpanRefusesBlend;
  const bool plain_texture = s.flags.textured == 0 || (s.texture.texture_scale == 1 && s.function.texture_function == 0 &&
                                                       s.function.colour_double == 0);
  return plain_texture ? kSpanTakes : kSpanRefusesTexture;
}

bool span_qualifies(const DrawState& s) { return span_refusal(s) == kSpanTakes; }

const char* span_refusal_name(SpanRefusal refusal) {
  switch (refusal) {
    case kSpanTakes: return "rows the spans leave";
    case kSpanRefusesFormat: return "the target format";
    case kSpanRefusesBlend: return "the blend";
    case kSpanRefusesTexture: return "the texture function or scale";
    case kSpanRefusesWrites: return "a write mask";
    case kSpanRefusalKinds: break;
  }
  return "";
}

void set_span_flags(DrawState& s, const SpanPaths& paths) {
  const SpanRefusal refusal = span_refusal(s);
  s.texture.span_refusal = refusal;
  // With AVX-512 chosen, span16_ok and span8_ok are both set; span4_ok never accompanies either.
  s.texture.span16_ok = refusal == kSpanTakes && paths.span_avx512;
  s.texture.span8_ok = refusal == kSpanTakes && paths.span_avx2;
  s.texture.span4_ok = refusal == kSpanTakes && paths.span_sse41;
  s.texture.sse41 = paths.cpu_has_sse41;
}

std::string span_paths_line(const SpanPaths& paths) {
  std::string line = "[gpu] software spans: ";
  // Widest first, because span_avx512 implies span_avx2.
  if (paths.span_avx512) {
    line += "AVX-512, sixteen pixels at a time";
  } else if (paths.span_avx2) {
    line += "AVX2, eight pixels at a time";
  } else if (paths.span_sse41) {
    line += "SSE4.1, four pixels at a time";
  } else {
    line += "one pixel at a time";
  }
  if (!paths.cpu_has_sse41) line += " (no SSE4.1)";
  return line;
}

}  // namespace talvok
