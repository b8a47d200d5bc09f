// A layout part's matrix: scale, rotations about y, x and z, the translation, then the parent
// (another part of the current layout, a model's bone or a matrix).
#include "render3d/model/model_instance.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/view_camera.h"
#include "sdk/math.h"
#include "sdk/string.h"
#include "ui2d/layout.h"

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// out = a followed by b, row vectors.
void multiply(float* out, const float* a, const float* b) {
  float r[16];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + col];
      r[row * 4 + col] = sum;
    }
  }
  memcpy(out, r, sizeof r);
}

// The matrix followed by a rotation about axis 0 (x), 1 (y) or 2 (z).
void rotate(float* m, int axis, float degrees) {
  const float a = degrees * kDegreesToRadians;
  const float c = cosf(a), s = sinf(a);
  float r[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;  // the plane turned: y-z, z-x, x-y
  r[i * 4 + i] = c;
  r[i * 4 + j] = s;
  r[j * 4 + i] = -s;
  r[j * 4 + j] = c;
  multiply(m, m, r);
}

void translate(float* m, float x, float y, float z) {
  const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
  multiply(m, m, t);
}

// The part's parent matrix, or null: a bone's world matrix (none without a model or the bone's
// matrix), a matrix link's matrix, or a part of the current layout (not the part itself, nor
// one past the layout).
const float* parent_of(const LayoutPart* part, const LayoutPart** parent_part) {
  *parent_part = nullptr;
  if (part->link == -1) return nullptr;
  if ((part->link_mode & kLytLinkBone) != 0) {
    auto* model = reinterpret_cast<ModelInstance*>(uintptr_t{part->kind_data});
    return model != nullptr ? MdlNodeWorldMatrix(model, static_cast<int32_t>(part->link_mode >> 16)) : nullptr;
  }
  if ((part->link_mode & kLytLinkMatrix) != 0) return reinterpret_cast<const float*>(uintptr_t{part->kind_data});
  const LayoutPart* parent = LytGetPart(LytCurrent, part->link);
  if (parent == nullptr || parent == part) return nullptr;
  *parent_part = parent;
  return parent->matrix;
}

void copy_alpha(LayoutPart* part) {
  const LayoutPart* source = LytGetPart(LytCurrent, part->link);
  if (source == nullptr) return;
  for (int c = 0; c < kLytCorners; ++c) {
    part->color[c].current = (part->color[c].current & 0x00FFFFFF) | (source->color[c].current & 0xFF000000);
  }
}

void set_finals(LayoutPart* part) {
  for (int k = 0; k < kLytAxes; ++k) part->pos[k].final_value = part->matrix[12 + k];
}

}  // namespace

extern "C" {

void LytPartBuildMatrix(LayoutPart* part) {
  const LayoutPart* parent_part = nullptr;
  const float* parent = parent_of(part, &parent_part);
  if (part->link != -1) {
    if ((part->link_mode & kLytLinkAlpha) != 0 && (part->link_mode & (kLytLinkBone | kLytLinkMatrix)) == 0) {
      copy_alpha(part);
    }
    part->flags |= kLytChanged;
  }
  if ((part->flags & kLytChanged) == 0) {
    set_finals(part);
    return;
  }
  part->flags = (part->flags & ~kLytChanged) | kLytRebuilt;
  float final_pos[kLytAxes];
  float factor[kLytAxes];
  for (int k = 0; k < kLytAxes; ++k) {
    final_pos[k] = part->pos[k].current;
    factor[k] = part->scale[k].current / 100.0f;
  }
  if ((part->flags & kLytOscTracks) != 0) {
    for (int k = 0; k < kLytAxes; ++k) {
      const LayoutOscTrack& osc = part->osc[k];
      if (osc.kind == 0) continue;
      if ((osc.kind & 0x2) != 0) final_pos[k] += osc.output;
      if ((osc.kind & 0x4) != 0) factor[k] += osc.output / 100.0f;
      if ((osc.kind & 0x8) != 0) {
        part->rot[k].current = osc.output;
        part->rot[k].mode |= kLytRotated;
      }
    }
  }
  for (int k = 0; k < kLytAxes; ++k) part->scale[k].factor = factor[k];
  float* m = part->matrix;
  const bool keep = (part->flags & kLytOutsideMatrix) != 0 && (part->flags & kLytKeepMatrix) != 0;
  if (!keep) {
    const float diagonal[16] = {factor[0], 0, 0, 0, 0, factor[1], 0, 0, 0, 0, factor[2], 0, 0, 0, 0, 1};
    memcpy(m, diagonal, sizeof diagonal);
    if (part->rot[1].current != 0.0f) rotate(m, 1, part->rot[1].current);
    if (part->rot[0].current != 0.0f) rotate(m, 0, part->rot[0].current);
    if (part->rot[2].current != 0.0f) rotate(m, 2, part->rot[2].current);
  }
  translate(m, final_pos[0], final_pos[1], final_pos[2]);
  if (parent != nullptr) {
    const bool combine = (part->flags & kLytWorld) != 0 || (parent_part != nullptr && (parent_part->flags & kLytWorld) == 0);
    if (combine) {
      if ((part->link_mode & kLytLinkTranslation) != 0) {
        translate(m, parent[12], parent[13], parent[14]);
      } else {
        multiply(m, m, parent);
      }
    } else if (BattleCameraCurrent() != nullptr) {
      // A screen part under a bone, a matrix or a world part follows the parent's place on the
      // screen; without a camera it keeps its own matrix.
      const SdkVec3 at = {parent[12], parent[13], parent[14]};
      float screen[2];
      ViewPointToScreen(screen, &at);
      translate(m, screen[0], screen[1], 0.0f);
    }
  }
  set_finals(part);
}

}  // extern "C"
