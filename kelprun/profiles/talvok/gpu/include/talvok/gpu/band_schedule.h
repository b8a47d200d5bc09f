#pragma once
#include <atomic>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The picture is drawn in bands of 8 rows, band b covering rows 8b to 8b + 7; bands 0 to 255,
// so rows from 2048 on are never drawn.
constexpr int kBandHeight = 8;
constexpr int kBandLimit = 256;

// The rows of one band handed to the draw routines, both inclusive.
struct BandRows {
  kelprun::i32 first_row = 0;
  kelprun::i32 last_row = 0;
};

constexpr BandRows band_rows(int band) { return {band * kBandHeight, band * kBandHeight + kBandHeight - 1}; }

// First and last band of a record; first 1, last 0 (no band) for a record that touches no row.
struct BandRange {
  kelprun::u8 first = 1;
  kelprun::u8 last = 0;
  bool operator==(const BandRange&) const = default;
};

constexpr BandRange kNoBands{};

// The bands of a record whose vertex rows span y_min to y_max, inside the scissor rows top to
// bottom (inclusive). A NaN y gives the whole scissor range; other values are clamped to
// +-1,000,000 before they become rows. The last row is ceil(y_max), so a record ending exactly
// on a band boundary also visits the band below (where it draws nothing).
BandRange band_range(float y_min, float y_max, kelprun::i32 scissor_top, kelprun::i32 scissor_bottom);

// The bands handed out for a list whose largest scissor bottom row is the given one (0 for none).
int band_count_for(kelprun::i32 largest_scissor_bottom);

// A pixel's cost in a state relative to the plainest: one, and one more for each of a texture,
// a bilinear filter, a blend and a depth test.
int state_pixel_cost(bool textured, bool bilinear, bool blend, bool depth_test);

// The hand-out order of bands with the given estimated costs: costliest first, ties by band.
std::vector<kelprun::u8> bands_by_cost(const std::vector<kelprun::u64>& costs);

// The band tables of one flush, parallel to the draw list, and the counter that hands bands
// out. Written by the emulation thread before a hand-out, read by every render thread during it.
struct BandSchedule {
  std::vector<kelprun::u8> first_band;
  std::vector<kelprun::u8> last_band;
  int band_count = 1;
  std::atomic<int> next_band{0};
  // The bands in the order they are handed out (the costliest first, so that the last bands
  // taken are cheap ones); empty: band 0 upwards.
  std::vector<kelprun::u8> order;
  kelprun::u64 estimated_cost = 0;  // the whole list's, in pixels of the plainest state

  // The next band to draw, or -1 when every band has been taken.
  int take_band() {
    const int taken = next_band.fetch_add(1, std::memory_order_relaxed);
    if (taken >= band_count) return -1;
    return order.empty() ? taken : order[static_cast<std::size_t>(taken)];
  }
  bool touches(std::size_t record, int band) const { return first_band[record] <= band && last_band[record] >= band; }
};

}  // namespace talvok
