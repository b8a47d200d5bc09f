// Capturing the pose a motion blends from, and binding a motion's tracks to the node states.
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/motion/mot_entry.h"
#include "sdk/string.h"
#include "sdk/vector.h"

namespace {

// Keeps MotCapturePose from moving the model by this node's motion.
constexpr uint32_t kNodeLocked = 0x1;

void clear_binding(MotionChannel* channel) {
  channel->cursor = 0;
  channel->last_time = 0.0f;
  channel->track = nullptr;
  channel->in_between = nullptr;
  channel->stride = 0;
}

// The root's motion so far moves the model: its orientation goes into the placement, which is
// kept upright (y up, z the facing, x across them), and the root starts again from rest.
void move_root(ModelInstance* model, MotionNodeEntry* entry) {
  // Both the captured values and the node's fields return to the default pose, since the motion
  // they held is about to enter the placement and would otherwise count twice. Dropping
  // kMotChannelCaptured keeps MotApply from capturing the field again when it binds a track.
  ModelNode* state = entry->state;
  for (int32_t c = 0; c < kMotChannels; ++c) {
    MotionChannel* channel = &entry->channels[c];
    channel->flags &= ~kMotChannelCaptured;
    sdk_copy_words(channel->captured, MotDefaultPose(c), 4);
    sdk_copy_words(MotNodeField(state, c), MotDefaultPose(c), 4);
  }
  auto* placement = reinterpret_cast<SdkMat4*>(model->matrices[kMdlPlacement]);
  const auto* orientation = reinterpret_cast<const SdkMat4*>(model->matrices[kMdlRootOrientation]);
  // The product's row 3 carries the root's travel: an unturned placement at x 10 with a root
  // offset of 2 ends at 12. Only rows 0 to 2 are replaced below.
  sdk_mat4_mul(placement, orientation, placement);
  SdkVec3 y = {0.0f, 1.0f, 0.0f};
  SdkVec3 z = {placement->rows[2].x, placement->rows[2].y, placement->rows[2].z};
  sdk_vec3_normalize(&z, &z);
  SdkVec3 x;
  sdk_vec3_cross(&x, &y, &z);
  placement->rows[0] = {x.x, x.y, x.z, placement->rows[0].w};
  placement->rows[1] = {y.x, y.y, y.z, placement->rows[1].w};
  placement->rows[2] = {z.x, z.y, z.z, placement->rows[2].w};
  // The root's matrices still show the old pose, so the next MdlGetRootPos must rebuild them.
  state->flags &= ~kNodePlaced;
}

}  // namespace

extern "C" {

// Run before MotApply: it detaches the tracks of the entries in the player's group and leaves
// flags telling MotApply which channels to capture.
void MotCapturePose(MotionPlayer* player) {
  player->flags |= kMotUpdate;
  for (int32_t i = 0; i < player->entry_count; ++i) {
    MotionNodeEntry* entry = &player->entries[i];
    if (entry->state == nullptr || !MotEntryInGroup(player, entry)) continue;
    for (int32_t c = 0; c < kMotChannels; ++c) {
      MotionChannel* channel = &entry->channels[c];
      // Read before clear_binding sets the track to null.
      const bool bound = channel->track != nullptr;
      if (c == kMotRotation) {
        channel->captured[3] = MotNormalAngle(bound ? channel->captured[3] : channel->output[3]);
      }
      // kMotChannelUnbound goes only to channels that lose a track here; MotApply's second loop
      // looks for it.
      channel->flags |= bound ? kMotChannelUnbound | kMotChannelCaptured : kMotChannelCaptured;
      clear_binding(channel);
    }
    // Has to follow the channel loop, which sets the captured flags that move_root clears.
    if ((entry->flags & kMotEntryAxisX) != 0 && (player->flags & kMotMove) != 0 &&
        (entry->state->flags & kNodeLocked) == 0) {
      move_root(player->model, entry);
    }
  }
}

// Returns 0 without a motion and 1 otherwise, even if no track found an entry.
int32_t MotApply(MotionPlayer* player) {
  const MotionHeader* motion = player->motion;
  if (motion == nullptr) return 0;
  const bool mirrored = (player->flags & kMotRev) != 0;
  for (int32_t i = 0; i < motion->track_count; ++i) {
    const MotionTrack* track = &motion->tracks[i];
    int32_t c = 0;
    MotionNodeEntry* entry = MotTrackEntry(player, track, &c);
    if (entry == nullptr) continue;
    MotionChannel* channel = &entry->channels[c];
    float* field = MotNodeField(entry->state, c);
    MotBindChannel(channel, track, field);
    if ((channel->flags & kMotChannelCaptured) != 0) {
      sdk_copy_words(channel->captured, field, 4);
      // The field is in the node's space, so the copy is converted, with mirroring taken into
      // account, to match the track's values.
      MotToMotionSpace(entry, c, mirrored, channel->captured);
    }
  }
  // Channels this motion has no track for fade from where their node states are.
  for (int32_t i = 0; i < player->entry_count; ++i) {
    MotionNodeEntry* entry = &player->entries[i];
    if (entry->state == nullptr) continue;
    for (int32_t c = 0; c < kMotChannels; ++c) {
      MotionChannel* channel = &entry->channels[c];
      if ((channel->flags & kMotChannelUnbound) == 0) continue;
      // Cleared so that each capture is handled once.
      channel->flags &= ~kMotChannelUnbound;
      // With no track, the node state's own field serves as the output, and the captured copy
      // starts equal to it.
      channel->output = MotNodeField(entry->state, c);
      sdk_copy_words(channel->captured, channel->output, 4);
      if (c == kMotRotation) channel->captured[3] = MotNormalAngle(channel->captured[3]);
    }
  }
  return 1;
}

}  // extern "C"
