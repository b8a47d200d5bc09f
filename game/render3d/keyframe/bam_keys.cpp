// The .bam key search by bisection (the seeks) and the value between a found pair.
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/keyframe/keyframe_keys.h"
#include "sdk/fatal.h"

namespace {

// A record outside the file is a fatal error, not an empty result. The channel is not checked and
// must be 0 to 2.
KeyArray channel_keys(const void* file, int32_t record, int32_t channel) {
  keyframe_require_loaded(file);
  const auto* head = static_cast<const KeyframeFileHead*>(file);
  if (record < 0 || static_cast<uint32_t>(record) >= head->count) {
    sdk_fatal_message("bam record %d outside %u records", static_cast<int>(record),
                      static_cast<unsigned>(head->count));
  }
  const auto* base = static_cast<const uint8_t*>(file);
  const auto* r = reinterpret_cast<const BamRecord*>(base + head->offset) + record;
  return {base + r->keys[channel], r->key_count[channel], (head->flags & kKeyframeShortKeys) != 0,
          false};
}

}  // namespace

extern "C" {

// Returns 1 with the pair around `time`, or the same key twice when it falls on a later key or
// past the end. Returns 0 and leaves both outputs untouched when the channel has no keys or the
// search fails. The keys must be in time order.
int32_t BamFindKeys(const void* file, int32_t record, int32_t channel, int32_t* lo, int32_t* hi,
                    float time) {
  const KeyArray keys = channel_keys(file, record, channel);
  if (keys.count <= 0) return 0;
  const int32_t last = keys.count - 1;
  if (time >= keyframe_key_time(keys, last)) {
    *lo = *hi = last;
    return 1;
  }
  if (time <= keyframe_key_time(keys, 0)) {
    // A single key pairs with itself: there is no key 1 to read.
    *lo = 0;
    *hi = keys.count > 1 ? 1 : 0;
    return 1;
  }
  int32_t c = 0;
  int32_t d = keys.count;
  for (;;) {
    // With keys at 0, 10, 20 and 30 and time 12, the first middle is key 2; 12 lies below 20 and
    // above 10, so the pair is 1 and 2.
    const int32_t m = static_cast<int32_t>(static_cast<float>(d - c) * 0.5f) + c;
    // Ends the search once the range has no room left for a neighbour, so a NaN time, which fails
    // every comparison, cannot loop forever.
    if (m <= 0 || d < m + 1 || m - 1 < c) return 0;
    const float t = keyframe_key_time(keys, m);
    if (time == t) {
      *lo = *hi = m;
      return 1;
    }
    if (time > t) {
      if (time < keyframe_key_time(keys, m + 1)) {
        *lo = m;
        *hi = m + 1;
        return 1;
      }
      c = m;
    } else {
      if (time > keyframe_key_time(keys, m - 1)) {
        *lo = m - 1;
        *hi = m;
        return 1;
      }
      d = m;
    }
  }
}

// `lo` and `hi` are meant to be a pair found by BamFindKeys for the same record and channel.
float BamKeyValue(const void* file, int32_t record, int32_t channel, int32_t lo, int32_t hi,
                  int32_t component, float time) {
  return keyframe_between(channel_keys(file, record, channel), lo, hi, component, time);
}

}  // extern "C"
