// The per-frame part update of stages: colour layers shown or hidden by a mask, and billboard
// parts whose bones turn to the camera.
#include "core/spine/game_records.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/model_instance.h"
#include "sdk/math.h"

namespace {

constexpr uint32_t kColourLayersOn = 0x8000;  // in the game state record's word +12

void normalise3(float* v) {
  const float l = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l == 0.0f) return;
  for (int i = 0; i < 3; ++i) v[i] /= l;
}

// The bone's local matrix = V x Q: V the camera's axes (-x, y, -z) of the view matrix, Q the
// inverse of the parent's world rotation with the bone's own translation.
void face_camera(GmoBone* bone, GmoModel* model) {
  const float* view = MdlViewMatrixOrUnit();
  float v[3][3];
  for (int c = 0; c < 3; ++c) {
    v[0][c] = -view[c];
    v[1][c] = view[4 + c];
    v[2][c] = -view[8 + c];
  }
  float q[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const GmoBone* parent = GmoGetBone(model, bone->parent);
  if (parent != nullptr) {
    float rows[3][3];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) rows[r][c] = parent->world[4 * r + c];
      normalise3(rows[r]);
    }
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) q[r][c] = rows[c][r];
    }
  }
  float* local = bone->local;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) local[4 * r + c] = v[r][0] * q[0][c] + v[r][1] * q[1][c] + v[r][2] * q[2][c];
    local[4 * r + 3] = 0.0f;
  }
  local[15] = 1.0f;
  GmoBoneAnimate(bone, model, kGmoRebuild);
}

}  // namespace

extern "C" {

void MdlUpdateParts(ModelInstance* instance, uint32_t layer_mask) {
  GmoModel* model = instance->model;
  if (model == nullptr || instance->parts == nullptr) return;
  const bool layers = (GameState.words[3] & kColourLayersOn) != 0;
  for (int32_t i = 0; i < instance->part_count && i < kMdlMaxParts; ++i) {
    const int32_t p = instance->draw_order[1 + i];
    if (p >= instance->part_count) continue;
    ModelPartRecord& record = instance->parts[p];
    GmoBone* bone = GmoGetBone(model, record.bone);
    if (bone == nullptr) continue;
    if (layers && (record.tags & kTagColourLayer) != 0) {
      const bool hide = (layer_mask >> (record.layer >> 28) & 1) != 0;
      record.flags = hide ? record.flags | kPartHidden : record.flags & ~kPartHidden;
    }
    if ((record.tags & kTagBillboard) != 0 && (record.flags & kPartHidden) == 0) face_camera(bone, model);
  }
}

}  // extern "C"
