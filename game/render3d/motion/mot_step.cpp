// One frame of a player: time advanced, the loop wrapped, every channel evaluated into its
// node state (or faded to the default pose when this motion has no track for it).
#include "render3d/model/model_node.h"
#include "render3d/motion/mot_dump.h"
#include "render3d/motion/mot_entry.h"
#include "sdk/string.h"

namespace {

constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr float kEndMargin = 0.0001f;
constexpr uint32_t kNodeLocked = 0x1;
constexpr uint32_t kFadeKinds[3][2] = {
    {kMotEntryFadeKindX, kNodeKindX}, {kMotEntryFadeKindY, kNodeKindY}, {kMotEntryFadeKindZ, kNodeKindZ}};

void wrap_loop(MotionPlayer* player) {
  const float end = player->motion->end_time;
  if (player->time >= end - kStepSeconds) player->time -= end;
  if (player->time <= 0.0f) player->time += end;
  player->flags |= kMotInter;
  MotCapturePose(player);
  MotApply(player);
}

// A channel without a track goes from its captured value to the default pose by the blend end.
void fade(MotionNodeEntry* entry, MotionChannel* channel, int32_t c, float time, float blend_end, float start) {
  const float* rest = MotDefaultPose(c);
  if (blend_end == 0.0f || time >= blend_end) {
    sdk_copy_words(channel->output, rest, 4);
    sdk_copy_words(channel->captured, rest, 4);
    channel->flags &= ~kMotChannelCaptured;
  } else {
    const float u = (time - start) / (blend_end - start);
    for (int32_t i = 0; i < 4; ++i) channel->output[i] = channel->captured[i] + (rest[i] - channel->captured[i]) * u;
  }
  entry->state->flags |= kNodeChanged;
  for (const auto& kind : kFadeKinds) {
    if ((entry->flags & kind[0]) != 0) entry->state->flags |= kind[1];
  }
}

void step_entry(const MotionPlayer* player, MotionNodeEntry* entry, float blend_end) {
  const bool mirrored = (player->flags & kMotRev) != 0;
  for (int32_t c = 0; c < kMotChannels; ++c) {
    MotionChannel* channel = &entry->channels[c];
    if (channel->track != nullptr) {
      MotEvalChannel(channel, player->time, blend_end, player->blend_start);
      MotToNodeSpace(entry, c, mirrored, channel->output);
      entry->state->flags |= kNodeChanged;
    } else if ((channel->flags & kMotChannelCaptured) != 0) {
      fade(entry, channel, c, player->time, blend_end, player->blend_start);
    }
  }
}

}  // namespace

extern "C" int32_t MotStep(MotionPlayer* player) {
  if (player->motion == nullptr || (player->flags & kMotStop) != 0) return 0;
  player->time += player->speed;
  if ((player->flags & kMotEnd) != 0) {
    player->flags &= ~kMotEnd;
    if ((player->flags & kMotLoop) != 0) wrap_loop(player);
  }
  float blend_end = 0.0f;
  if ((player->flags & kMotInter) != 0) {
    blend_end = player->blend_end;
    if (blend_end <= player->time) {
      player->flags &= ~kMotInter;
      blend_end = 0.0f;
    }
  }
  player->flags &= ~kMotUpdate;
  for (int32_t i = 0; i < player->entry_count; ++i) {
    MotionNodeEntry* entry = &player->entries[i];
    if (entry->state == nullptr || (entry->state->flags & kNodeLocked) != 0 || (entry->flags & kMotEntrySkip) != 0 ||
        !MotEntryInGroup(player, entry)) {
      continue;
    }
    step_entry(player, entry, blend_end);
  }
  const float end = player->motion->end_time;
  if (player->time >= kEndMargin + (end - kStepSeconds) || player->time <= 0.0f) player->flags |= kMotEnd;
  if ((player->flags & kMotDebug1) != 0) MotDumpStep(player);
  return 1;
}
