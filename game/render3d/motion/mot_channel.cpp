// A channel's evaluation: the cached key cursor's walk, the in-between value and the blend from
// the captured pose.
#include "render3d/motion/float_halves.h"
#include "render3d/motion/motion_player.h"
#include "sdk/string.h"

namespace {

const MotionKey* key_at(const MotionChannel* channel, int32_t key) {
  return reinterpret_cast<const MotionKey*>(channel->track->values + channel->stride * key);
}

void key_value(const MotionChannel* channel, int32_t key, float* out) {
  const MotionKey* k = key_at(channel, key);
  for (int32_t i = 0; i < 4; ++i) out[i] = FloatFromUpperHalf(k->half[i]);
}

// The value of key `key`, or of the pair `key`, `key` + 1 at `time` when `between`.
void value_of(const MotionChannel* channel, int32_t key, bool between, float time, float* out) {
  if (between && channel->in_between != nullptr) {
    channel->in_between(channel, key, time, out);
  } else {
    key_value(channel, key, out);
  }
}

// The value at `time`, searched from key 0 (the blend's target). Here and in the walk, the
// search stays within the keys whatever the times hold (out of order, NaN).
void value_scanned(const MotionChannel* channel, float time, float* out) {
  const float* t = channel->track->times;
  const int32_t last = channel->track->key_count - 1;
  if (time >= t[last]) return key_value(channel, last, out);
  if (time <= t[0] || last == 0) return key_value(channel, 0, out);
  int32_t i = 0;
  while (i < last - 1 && t[i + 1] < time) ++i;
  if (t[i + 1] == time) return key_value(channel, i + 1, out);
  value_of(channel, i, true, time, out);
}

// The value at `time` by the cursor's walk, which leaves the cursor on the key found.
void value_walked(MotionChannel* channel, float time, float* out) {
  const float* t = channel->track->times;
  const int32_t last = channel->track->key_count - 1;
  int32_t i = channel->cursor < 0 ? 0 : channel->cursor > last ? last : channel->cursor;
  bool between = true;
  if (last == 0) {
    i = 0;
    between = false;
  } else if (time >= t[i]) {
    if (i == last) i = last - 1;
    while (i < last - 1 && time != t[i] && time != t[i + 1] && !(t[i + 1] > time)) ++i;
    if (time == t[i]) {
      between = false;
    } else if (time == t[i + 1]) {
      ++i;
      between = false;
    }
  } else {
    --i;
    while (i > 0 && time != t[i] && !(t[i] < time)) --i;
    between = time != t[i];
  }
  channel->cursor = i;
  value_of(channel, i, between, time, out);
}

}  // namespace

extern "C" {

void MotLinear(const MotionChannel* channel, int32_t key, float time, float* out) {
  const float* t = channel->track->times;
  const float u = (time - t[key]) / (t[key + 1] - t[key]);
  const MotionKey* a = key_at(channel, key);
  const MotionKey* b = key_at(channel, key + 1);
  for (int32_t i = 0; i < 4; ++i) {
    const float from = FloatFromUpperHalf(a->half[i]);
    out[i] = from + (FloatFromUpperHalf(b->half[i]) - from) * u;
  }
}

void MotBindChannel(MotionChannel* channel, const MotionTrack* track, float* output) {
  const bool wide = (track->flags & kMotTrackWide) != 0;
  channel->track = track;
  channel->in_between = wide ? nullptr : MotLinear;
  channel->stride = static_cast<int32_t>(MotTrackStride(track->flags));
  channel->output = output;
  channel->flags &= ~kMotChannelUnbound;
}

void MotEvalChannel(MotionChannel* channel, float time, float blend_end, float blend_start) {
  if (channel->track == nullptr || channel->track->key_count <= 0) return;
  float* out = channel->output;
  if ((channel->flags & kMotChannelCaptured) != 0) {
    if (blend_end != 0.0f) {
      float target[4];
      value_scanned(channel, blend_end, target);
      const float u = (time - blend_start) / (blend_end - blend_start);
      for (int32_t i = 0; i < 4; ++i) out[i] = channel->captured[i] + (target[i] - channel->captured[i]) * u;
      return;
    }
    channel->flags &= ~kMotChannelCaptured;
    sdk_copy_words(channel->captured, out, 4);
  }
  const float* t = channel->track->times;
  const int32_t last = channel->track->key_count - 1;
  if (time >= t[last]) {
    key_value(channel, last, out);
  } else if (time <= t[0]) {
    key_value(channel, 0, out);
  } else {
    value_walked(channel, time, out);
  }
  channel->last_time = time;
  sdk_copy_words(channel->captured, out, 4);
}

}  // extern "C"
