/*
 * Counts pixels without contention: a thread increments plain counters of its own, and add later
 * folds them into the shared atomic totals. Relaxed order is enough, as the totals are sums that
 * guard no other data.
 */
#include "talvok/gpu/raster_counters.h"

namespace talvok {

RasterCounters& thread_raster_counters() {
  thread_local RasterCounters counters;
  return counters;
}

// Adds the counts as they stand, so passing the same counters twice without clearing them counts
// their pixels twice.
void RasterTotals::add(const RasterCounters& c, kelprun::u64 nanoseconds) {
  tested_.fetch_add(c.pixels_tested, std::memory_order_relaxed);
  written_.fetch_add(c.pixels_written, std::memory_order_relaxed);
  textured_.fetch_add(c.pixels_textured, std::memory_order_relaxed);
  blended_.fetch_add(c.pixels_blended, std::memory_order_relaxed);
  wide_.fetch_add(c.wide_pixels, std::memory_order_relaxed);
  for (int k = 0; k < kSpanRefusalKinds; ++k) one_pixel_[k].fetch_add(c.one_pixel[k], std::memory_order_relaxed);
  summed_nanoseconds_.fetch_add(nanoseconds, std::memory_order_relaxed);
}

// Totals are loaded one by one; an add running meanwhile may show up in some of them and not yet
// in others.
RasterCounters RasterTotals::counters() const {
  RasterCounters c{tested_.load(std::memory_order_relaxed), written_.load(std::memory_order_relaxed),
                   textured_.load(std::memory_order_relaxed), blended_.load(std::memory_order_relaxed),
                   wide_.load(std::memory_order_relaxed)};
  for (int k = 0; k < kSpanRefusalKinds; ++k) c.one_pixel[k] = one_pixel_[k].load(std::memory_order_relaxed);
  return c;
}

void RasterTotals::reset() {
  for (auto* total : {&tested_, &written_, &textured_, &blended_, &wide_, &summed_nanoseconds_}) total->store(0);
  for (auto& total : one_pixel_) total.store(0);
}

RasterTotals& raster_totals() {
  static RasterTotals totals;
  return totals;
}

}  // namespace talvok
