// Posing a model's nodes from its .bam records, and the per-frame player over a timer.
#include "core/base/math_rotations.h"
#include "core/spine/pause.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/keyframe/bam_records.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"

namespace {

// 65536 units make a full turn, so this is 65536 / 2π; a quarter turn is about 16384.
constexpr float kUnitsPerRadian = 10430.378f;
constexpr float kTranslationScale = 0.1f;
// Nodes with this flag get a second matrix, built from the state's own angles, scale and position,
// multiplied onto the animated one.
constexpr uint32_t kNodeSecondMatrix = 0x4000000;

typedef void (*RotateInOrder)(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles);
// Indexed by the record's rotation_order; build falls back to the first entry for a value past 5.
constexpr RotateInOrder kOrders[6] = {MathMatRotXYZ, MathMatRotYZX, MathMatRotZXY,
                                      MathMatRotXZY, MathMatRotYXZ, MathMatRotZYX};

// Identity rotated by the radians in the order, rows scaled, `position` as row 3.
void build(SdkMat4* m, uint8_t order, const float* radians, const float* scale, const float* position) {
  const int32_t angles[3] = {static_cast<int32_t>(radians[0] * kUnitsPerRadian),
                             static_cast<int32_t>(radians[1] * kUnitsPerRadian),
                             static_cast<int32_t>(radians[2] * kUnitsPerRadian)};
  SdkMat4 unit;
  sdk_mat4_identity(&unit);
  kOrders[order < 6 ? order : 0](m, &unit, angles);
  float* rows = &m->rows[0].x;
  // Each of the first three rows is scaled whole, so the scale acts along the node's own axes,
  // before the rotation. Row 3 is written afterwards and stays unscaled.
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t i = 0; i < 4; ++i) rows[4 * r + i] *= scale[r];
  }
  m->rows[3] = {position[0], position[1], position[2], 1.0f};
}

// The channel's value at `time` with its cursor advanced by at most one key.
void channel_value(const KeyArray& keys, uint32_t* cursor, float time, float* out) {
  // The low half of the cursor is the current key and the high half, the saved start, is kept. A
  // cursor past the last key is pulled back to it.
  const int32_t last = keys.count - 1;
  int32_t lo = static_cast<int32_t>(*cursor & 0xFFFF);
  if (lo > last) lo = last;
  // One key per call at most, and never backwards: with keys at 0, 10 and 20, a jump from 0 to 25
  // leaves the cursor on key 1 and the next call moves it to key 2. Larger jumps and rewinds need
  // the cursors set first.
  if (lo < last && time >= keyframe_key_time(keys, lo + 1)) ++lo;
  *cursor = (*cursor & 0xFFFF0000u) | static_cast<uint32_t>(lo);
  // On the last key the pair is that key twice, so no key past the end is read.
  const int32_t hi = lo < last ? lo + 1 : last;
  for (int32_t i = 0; i < 3; ++i) out[i] = keyframe_between(keys, lo, hi, i, time);
}

const float* rest_translation(const ModelNode* state) {
  const GmoBone* bone = state->bone;
  return bone->rest != nullptr ? bone->rest->translation : bone->translation;
}

void pose_record(const KeyframeFileHead* file, const BamRecord* record, ModelNode* state, float time, bool swap) {
  // A channel without keys keeps these defaults: no translation, unit scale, no rotation.
  float t[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float s[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float r[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float* values[3] = {t, s, r};
  for (int32_t c = 0; c < 3; ++c) {
    const KeyArray keys = bam_channel(file, record, c);
    if (keys.count > 0) channel_value(keys, &state->key_cursors[c], time, values[c]);
  }
  if (record->key_count[0] > 0) {
    // The swap turns the key's axes round for node 1 alone: (1, 2, 3) becomes (2, 3, 1).
    if (swap && record->node == 1) {
      const float key[3] = {t[0], t[1], t[2]};
      t[0] = key[1];
      t[1] = key[2];
      t[2] = key[0];
    }
    const float* rest = rest_translation(state);
    // Keys are scaled down and then taken relative to the rest translation: a key of 50 with a
    // rest of 2 gives 3.
    for (int32_t i = 0; i < 3; ++i) t[i] = t[i] * kTranslationScale - rest[i];
  }
  auto* local = reinterpret_cast<SdkMat4*>(state->matrix);
  build(local, record->rotation_order, r, s, t);
  // Without both flags the animated matrix is final.
  if ((state->flags & kNodeSecondMatrix) == 0 || (state->flags & kNodeChanged) == 0) return;
  SdkMat4 second;
  build(&second, record->rotation_order, state->angles, state->scale, state->position);
  if ((state->flags & kNodeSkipRestOnce) == 0) {
    sdk_mat4_mul(local, local, &second);
    return;
  }
  // The translation is cleared for the products and put back at the end, so here the second matrix
  // and the rest matrix change rotation and scale but not where the node stands.
  local->rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
  sdk_mat4_mul(local, local, &second);
  if ((state->flags & kNodeRestOffset) != 0) {
    sdk_mat4_mul(local, reinterpret_cast<const SdkMat4*>(state->rest), local);
  }
  local->rows[3] = {t[0], t[1], t[2], 1.0f};
}

// Walks the records itself because a node that is not animated must have its matrix mode cleared.
// Nodes out of matrix mode are not posed, and their cursors stand still.
void apply_frame(ModelInstance* model, float time, bool swap) {
  const KeyframeFileHead* file = bam_data(model);
  if (file == nullptr) return;
  for (uint32_t i = 0; i < file->count; ++i) {
    const BamRecord* record = bam_record(file, i);
    ModelNode* state = reinterpret_cast<ModelNode*>(MdlNodeState(model, record->node));
    if (state == nullptr) continue;
    if (bam_animated_state(model, record) == nullptr) {
      state->flags &= ~kNodeMatrixMode;
      continue;
    }
    if ((state->flags & kNodeMatrixMode) != 0) pose_record(file, record, state, time, swap);
  }
}

// The local matrices have to be written before MdlUpdatePose runs. Mode 1 selects the axis swap.
void pose(ModelInstance* model, float time, int32_t mode) {
  apply_frame(model, time, mode == 1);
  MdlUpdatePose(model);
}

}  // namespace

extern "C" {

// These two write the local matrices only; unlike BamStep they do not call MdlUpdatePose.
void BamApplyFrame(ModelInstance* model, float time) { apply_frame(model, time, false); }
void BamApplyFrameSwap(ModelInstance* model, float time) { apply_frame(model, time, true); }

// Poses the current time and then advances, so the first call shows the time the timer was set to.
// Nothing moves while the game is paused.
void BamStep(ModelInstance* model, BamTimer* timer, int32_t mode) {
  if (bam_data(model) == nullptr || GamePause.value != 0) return;
  const float c = timer->rate * timer->rate_scale;
  // With an end of 10 and a step of 1, time 9 is posed and becomes 10; the next call finds 10 < 11
  // and wraps or stops.
  if (timer->end < timer->time + c) {
    if ((timer->flags & kBamLoop) != 0) {
      timer->time = timer->start;
      // The cursors only move forward, so they must return to their saved starts before the start
      // time is posed.
      BamResetCursors(model);
      pose(model, timer->time, mode);
    } else {
      // The timer is held at the end, so later calls pose the last frame again and the finished
      // flag stays set.
      timer->time = timer->end;
      pose(model, timer->time, mode);
      timer->flags |= kBamFinished;
    }
    return;
  }
  pose(model, timer->time, mode);
  timer->time += c;
}

}  // extern "C"
