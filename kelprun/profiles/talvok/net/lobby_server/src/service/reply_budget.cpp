#include "service/reply_budget.h"

#include <algorithm>

namespace talvok {

namespace {

// Past this many senders the tables drop the ones not heard for a while.
constexpr std::size_t SENDERS_KEPT = 1 << 16;
constexpr kelprun::u64 IDLE_MS = 10'000;
constexpr kelprun::u64 MINUTE_MS = 60'000;

}  // namespace

bool ReplyBudget::has_room(const UdpEndpoint& sender, kelprun::u64 now_ms) {
  auto slot = buckets_.find(sender);
  if (slot == buckets_.end()) {
    if (buckets_.size() >= SENDERS_KEPT) forget_idle(now_ms);
    // Still full: so many senders at once are not all answered, and the table stays bounded.
    if (buckets_.size() >= SENDERS_KEPT) return false;
    slot = buckets_.emplace(sender, Bucket{static_cast<double>(burst_), now_ms}).first;
    return true;
  }
  Bucket& bucket = slot->second;
  if (now_ms > bucket.refilled_ms) {
    bucket.replies = std::min<double>(burst_, bucket.replies + (now_ms - bucket.refilled_ms) * per_second_ / 1000.0);
    bucket.refilled_ms = now_ms;
  }
  return bucket.replies >= 1.0;
}

void ReplyBudget::spend(const UdpEndpoint& sender, int replies) {
  auto slot = buckets_.find(sender);
  if (slot != buckets_.end()) slot->second.replies -= replies;
}

void ReplyBudget::forget_idle(kelprun::u64 now_ms) {
  // A full table is swept at most once a second, so that a crowd of new senders costs no
  // sweep each.
  if (now_ms < last_sweep_ms_ + 1000) return;
  last_sweep_ms_ = now_ms;
  std::erase_if(buckets_, [&](const auto& entry) { return entry.second.refilled_ms + IDLE_MS < now_ms; });
}

bool FailedJoinLimit::blocked(const UdpEndpoint& sender, kelprun::u64 now_ms) {
  auto slot = windows_.find(sender);
  if (slot == windows_.end()) return false;
  if (slot->second.start_ms + MINUTE_MS <= now_ms) {
    windows_.erase(slot);
    return false;
  }
  return slot->second.failures >= per_minute_;
}

void FailedJoinLimit::note_failure(const UdpEndpoint& sender, kelprun::u64 now_ms) {
  if (windows_.size() >= SENDERS_KEPT && !windows_.contains(sender)) {
    std::erase_if(windows_, [&](const auto& entry) { return entry.second.start_ms + MINUTE_MS <= now_ms; });
    if (windows_.size() >= SENDERS_KEPT) return;
  }
  Window& window = windows_[sender];
  if (window.failures == 0 || window.start_ms + MINUTE_MS <= now_ms) window = Window{now_ms, 0};
  ++window.failures;
}

}  // namespace talvok
