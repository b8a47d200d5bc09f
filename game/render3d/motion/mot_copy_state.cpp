// One model's players taking over another's motions where they stand: the same motion, time and
// blend, each channel's captured value and, for the channels bound again, its place in the keys.
#include "render3d/motion/mot_entry.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kHeightScaleLow = 0x2000;

void copy_player(MotionPlayer* to, const MotionPlayer* from, int32_t limit) {
  to->flags = from->flags;
  to->time = from->time;
  to->speed = from->speed;
  to->blend_end = from->blend_end;
  to->blend_start = from->blend_start;
  to->motion = from->motion;
  to->number = from->number;
  if (to->motion == nullptr) return;
  for (int32_t i = 0; i < to->entry_count; ++i) {
    MotionNodeEntry* entry = &to->entries[i];
    if (entry->state == nullptr || !MotEntryInGroup(to, entry)) continue;
    const bool copied = i < limit && i < from->entry_count;
    for (int32_t c = 0; c < kMotChannels; ++c) {
      MotionChannel* channel = &entry->channels[c];
      if (copied) {
        const MotionChannel& source = from->entries[i].channels[c];
        channel->flags = source.flags;
        sdk_copy_words(channel->captured, source.captured, 4);
      } else {
        channel->flags |= kMotChannelCaptured;
      }
      channel->cursor = 0;
      channel->last_time = 0.0f;
      channel->track = nullptr;
      channel->in_between = nullptr;
      channel->stride = 0;
    }
  }
  for (int32_t t = 0; t < to->motion->track_count; ++t) {
    const MotionTrack* track = &to->motion->tracks[t];
    int32_t c = 0;
    MotionNodeEntry* entry = MotTrackEntry(to, track, &c);
    if (entry == nullptr) continue;
    const int32_t n = static_cast<int32_t>(entry - to->entries);
    MotionChannel* channel = &entry->channels[c];
    MotBindChannel(channel, track, MotNodeField(entry->state, c));
    if (n >= from->entry_count) continue;
    const MotionNodeEntry& source_entry = from->entries[n];
    const MotionChannel& source = source_entry.channels[c];
    channel->flags = source.flags;
    channel->cursor = source.cursor;
    channel->last_time = source.last_time;
    sdk_copy_words(channel->captured, source.captured, 4);
    entry->flags = (entry->flags & ~kHeightScaleLow) | (source_entry.flags & kHeightScaleLow);
  }
}

}  // namespace

extern "C" void MotCopyState(MotionPlayer* to, const MotionPlayer* from, int32_t count, int32_t /*unused*/,
                             int32_t limit) {
  for (int32_t p = 0; p < count; ++p) copy_player(&to[p], &from[p], limit);
}
