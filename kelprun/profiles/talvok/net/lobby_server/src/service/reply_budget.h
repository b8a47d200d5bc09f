#pragma once
#include <unordered_map>

#include "talvok/lobby_server/udp_endpoint.h"

namespace talvok {

// Per sender address, a bucket of replies refilled over time; a sender past its bucket is
// not answered. The table forgets idle senders so that it stays bounded.
class ReplyBudget {
 public:
  ReplyBudget(int per_second, int burst) : per_second_(per_second), burst_(burst) {}
  // Whether the sender has at least one reply left at now_ms.
  bool has_room(const UdpEndpoint& sender, kelprun::u64 now_ms);
  void spend(const UdpEndpoint& sender, int replies);

 private:
  struct Bucket {
    double replies = 0;
    kelprun::u64 refilled_ms = 0;
  };
  void forget_idle(kelprun::u64 now_ms);

  int per_second_;
  int burst_;
  kelprun::u64 last_sweep_ms_ = 0;
  std::unordered_map<UdpEndpoint, Bucket, UdpEndpointHash> buckets_;
};

// Per sender address, JOINs that found no room within the last minute.
class FailedJoinLimit {
 public:
  explicit FailedJoinLimit(int per_minute) : per_minute_(per_minute) {}
  bool blocked(const UdpEndpoint& sender, kelprun::u64 now_ms);
  void note_failure(const UdpEndpoint& sender, kelprun::u64 now_ms);

 private:
  struct Window {
    kelprun::u64 start_ms = 0;
    int failures = 0;
  };
  int per_minute_;
  std::unordered_map<UdpEndpoint, Window, UdpEndpointHash> windows_;
};

}  // namespace talvok
