#pragma once
#include <array>
#include <atomic>

#include "kelprun/types.h"

namespace talvok {

// Why a draw's pixels went one at a time: its state is one the wide spans take (its rows were
// under four pixels, a textured rectangle, at the buffers' end, or the spans are off), or the
// part of its state they do not cover.
enum SpanRefusal : kelprun::u8 {
  kSpanTakes,
  kSpanRefusesFormat,
  kSpanRefusesBlend,
  kSpanRefusesTexture,
  kSpanRefusesWrites,
  kSpanRefusalKinds
};
using OnePixelCounts = std::array<kelprun::u64, kSpanRefusalKinds>;  // pixels tested, by SpanRefusal

// The software rasterizer's pixel counts, kept per thread while it draws and added to the
// process's running totals once per band worker call.
struct RasterCounters {
  kelprun::u64 pixels_tested = 0;
  kelprun::u64 pixels_written = 0;
  kelprun::u64 pixels_textured = 0;
  kelprun::u64 pixels_blended = 0;
  kelprun::u64 wide_pixels = 0;  // tested in a four-, eight- or sixteen-pixel span
  OnePixelCounts one_pixel{};    // tested one at a time
  bool operator==(const RasterCounters&) const = default;
};

// This thread's counters.
RasterCounters& thread_raster_counters();

// The running totals over the whole run, and the rasterizing time summed over threads.
class RasterTotals {
 public:
  void add(const RasterCounters& counters, kelprun::u64 nanoseconds);
  RasterCounters counters() const;
  kelprun::u64 summed_nanoseconds() const { return summed_nanoseconds_.load(std::memory_order_relaxed); }
  void reset();

 private:
  std::atomic<kelprun::u64> tested_{0};
  std::atomic<kelprun::u64> written_{0};
  std::atomic<kelprun::u64> textured_{0};
  std::atomic<kelprun::u64> blended_{0};
  std::atomic<kelprun::u64> wide_{0};
  std::array<std::atomic<kelprun::u64>, kSpanRefusalKinds> one_pixel_{};
  std::atomic<kelprun::u64> summed_nanoseconds_{0};
};

RasterTotals& raster_totals();

}  // namespace talvok
