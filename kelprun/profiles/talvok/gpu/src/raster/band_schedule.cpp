/*
 * Splits the picture's rows into bands of kBandHeight and finds the bands a primitive's y range
 * touches, the number of bands down to a scissor's bottom, and the order to take bands in, dearest
 * first.
 */
#include "talvok/gpu/band_schedule.h"

#include <algorithm>
#include <cmath>

namespace talvok {

BandRange band_range(float y_min, float y_max, kelprun::i32 scissor_top, kelprun::i32 scissor_bottom) {
  kelprun::i32 first_row = scissor_top;
  kelprun::i32 last_row = scissor_bottom;
  // With a NaN bound the range stays the whole scissor, so the primitive is kept.
  if (!std::isnan(y_min) && !std::isnan(y_max)) {
    constexpr float kLimit = 1000000.0f;
    // Limited before the cast, because converting a float outside the integer's range is
    // undefined.
    first_row = std::max(scissor_top, static_cast<kelprun::i32>(std::floor(std::clamp(y_min, -kLimit, kLimit))));
    last_row = std::min(scissor_bottom, static_cast<kelprun::i32>(std::ceil(std::clamp(y_max, -kLimit, kLimit))));
  }
  if (first_row > last_row) return kNoBands;
  const auto band_of = [](kelprun::i32 row) {
    return static_cast<kelprun::u8>(std::clamp(row / kBandHeight, 0, kBandLimit - 1));
  };
  return {band_of(first_row), band_of(last_row)};
}

int band_count_for(kelprun::i32 largest_scissor_bottom) {
  return std::clamp(largest_scissor_bottom / kBandHeight + 1, 1, kBandLimit);
}

int state_pixel_cost(bool textured, bool bilinear, bool blend, bool depth_test) {
  return 1 + static_cast<int>(textured) + static_cast<int>(textured && bilinear) + static_cast<int>(blend) +
         static_cast<int>(depth_test);
}

std::vector<kelprun::u8> bands_by_cost(const std::vector<kelprun::u64>& costs) {
  std::vector<kelprun::u8> order(costs.size());
  for (std::size_t b = 0; b < order.size(); ++b) order[b] = static_cast<kelprun::u8>(b);
  // Stable, so equal costs stay in band order: costs 5, 9, 5 give 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [&](kelprun::u8 a, kelprun::u8 b) { return costs[a] > costs[b]; });
  return order;
}

}  // namespace talvok
