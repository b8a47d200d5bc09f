#pragma once
#include "watching/hub_state.h"

namespace talvok {

// A watcher's game goes again from what it acknowledged after this long without news.
inline constexpr kelprun::u64 FORWARD_RESEND_MS = 100;
inline constexpr std::size_t CHUNKS_PER_FORWARD = 4;
// A watcher acknowledges every 25 ms and joins again every 2 s: one not heard this long is gone.
inline constexpr kelprun::u64 WATCHER_SILENT_MS = 6000;
// A relay announces every 2 s and uploads far more often: a match it has not touched for
// LIVE_LISTED_MS is no longer listed, and its games are dropped this long after its last touch.
inline constexpr kelprun::u64 MATCH_KEPT_MS = 60'000;
// Silent watchers and matches are looked for at most this often.
inline constexpr kelprun::u64 SWEEP_MS = 1000;

inline bool listed_at(const LiveListing& listing, kelprun::u64 now_ms) {
  return !listing.ended && listing.touched_ms + LIVE_LISTED_MS >= now_ms;
}

}  // namespace talvok
