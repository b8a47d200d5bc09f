#include "render3d/motion/mot_entry.h"

#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"

namespace {

constexpr float kUnitsPerDegree = 182.04444f;
constexpr float kDegreesPerUnit = 0.005493164f;

constexpr float kDefaultPose[kMotChannels][4] = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f},
                                                 {1.0f, 0.0f, 0.0f, 0.0f}};

// The first of three mirror bits that is set names the axis negated; -1 none.
int32_t mirrored_axis(uint32_t flags, uint32_t first_bit) {
  for (int32_t axis = 0; axis < 3; ++axis) {
    if ((flags & (first_bit << axis)) != 0) return axis;
  }
  return -1;
}

// Scale is never mirrored.
void mirror(const MotionNodeEntry* entry, int32_t channel, float* value) {
  if (channel == kMotScale) return;
  const bool rotation = channel == kMotRotation;
  const int32_t axis = mirrored_axis(entry->flags, rotation ? kMotEntryMirrorRotX : kMotEntryMirrorMoveX);
  if (axis >= 0) value[axis] = -value[axis];
  if (rotation && (entry->flags & kMotEntryMirrorAngle) != 0) value[3] = -value[3];
}

// The rotation's axis drawn toward or away from (1, 0, 0) and its angle, by `factor`.
void scale_rotation(float* value, float factor, bool divide) {
  value[0] = 1.0f + (divide ? (value[0] - 1.0f) / factor : (value[0] - 1.0f) * factor);
  value[1] = divide ? value[1] / factor : value[1] * factor;
  value[2] = divide ? value[2] / factor : value[2] * factor;
  value[3] = divide ? value[3] / factor : value[3] * factor;
}

bool has(const MotionNodeEntry* entry, uint32_t bits) { return (entry->flags & bits) != 0; }

}  // namespace

bool MotEntryInGroup(const MotionPlayer* player, const MotionNodeEntry* entry) {
  return (player->flags & kMotGroup) == 0 || (entry->flags & player->flags & kMotGroupMask) != 0;
}

float* MotNodeField(ModelNode* state, int32_t channel) {
  if (channel == kMotTranslation) return state->position;
  return channel == kMotScale ? state->scale : state->direction;
}

const float* MotDefaultPose(int32_t channel) { return kDefaultPose[channel]; }

float MotNormalAngle(float degrees) {
  return kDegreesPerUnit * static_cast<float>(static_cast<int16_t>(static_cast<int32_t>(kUnitsPerDegree * degrees)));
}

void MotToNodeSpace(const MotionNodeEntry* entry, int32_t channel, bool mirrored, float* value) {
  if (mirrored) mirror(entry, channel, value);
  if (channel == kMotRotation) {
    if (has(entry, kMotEntryRotationFactor)) scale_rotation(value, entry->factor, false);
    if (has(entry, kMotEntryAxisX)) {
      value[0] = 1.0f;
      value[1] = 0.0f;
      value[2] = 0.0f;
    }
  } else if (channel == kMotTranslation) {
    if (has(entry, kMotEntryLowFactor) && value[1] < 0.0f) value[1] *= entry->factor;
    if (has(entry, kMotEntryHeightOffset)) value[1] -= entry->offset;
    if (has(entry, kMotEntryHeightScale)) value[1] *= entry->offset;
    if (has(entry, kMotEntryWidthScale)) value[0] *= entry->offset;
  }
}

void MotToMotionSpace(const MotionNodeEntry* entry, int32_t channel, bool mirrored, float* value) {
  if (mirrored) mirror(entry, channel, value);
  if (channel == kMotRotation) {
    if (has(entry, kMotEntryRotationFactor)) scale_rotation(value, entry->factor, true);
    value[3] = MotNormalAngle(value[3]);
  } else if (channel == kMotTranslation) {
    if (has(entry, kMotEntryLowFactor) && value[1] < 0.0f) value[1] /= entry->factor;
    if (has(entry, kMotEntryHeightOffset)) value[1] += entry->offset;
    if (has(entry, kMotEntryHeightScale)) value[1] /= entry->offset;
    if (has(entry, kMotEntryWidthScale)) value[0] /= entry->offset;
  }
}

MotionNodeEntry* MotTrackEntry(MotionPlayer* player, const MotionTrack* track, int32_t* channel) {
  int32_t n = track->node;
  if (n < 0) return nullptr;
  const int16_t* remap = (player->flags & kMotRev) != 0 ? player->mirror_remap : player->remap;
  if (remap != nullptr && n < remap[0]) n = remap[1 + n];
  if (n < 0 || n >= player->entry_count) return nullptr;
  MotionNodeEntry* entry = &player->entries[n];
  if (!MotEntryInGroup(player, entry)) return nullptr;
  ModelNode* state = reinterpret_cast<ModelNode*>(MdlFindNodeState(player->model, n));
  if (state == nullptr) return nullptr;
  entry->state = state;
  // A track without keys has nothing to evaluate: it stays unbound.
  if (track->key_count <= 0) return nullptr;
  *channel = -1;
  if ((track->flags & kMotTrackTranslation) != 0) *channel = kMotTranslation;
  if ((track->flags & kMotTrackScale) != 0) *channel = kMotScale;
  if ((track->flags & kMotTrackRotation) != 0) *channel = kMotRotation;
  return *channel < 0 ? nullptr : entry;
}
