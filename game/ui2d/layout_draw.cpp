// A layout part's draw step: its quad queued on the 2D queue, as a screen sprite or as a
// world quad, with anchors, flips, corner colours and the screen picture's UVs.
#include "battle/battle_state.h"
#include "sdk/string.h"
#include "ui2d/draw2d_quad3d.h"
#include "ui2d/draw2d_sprite.h"
#include "ui2d/layout.h"
#include "ui2d/layout_kinds.h"
#include "ui2d/layout_quad.h"
#include "ui2d/layout_text_part.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr uint32_t kPresentationBits = 0x14000000;
constexpr float kWorldUnit = 320.0f;  // pixels per world unit

// The extent [low, high] of an anchor: 0 centred, 1 origin at the low edge, 2 at the high
// edge; 3 is taken as 0. `down` is false for a world quad's y (y up).
void anchor_span(uint32_t anchor, float size, bool down, float* low, float* high) {
  switch (anchor) {
    case 1: *low = 0.0f, *high = down ? size : -size; break;
    case 2: *low = down ? -size : size, *high = 0.0f; break;
    default: *low = -size * 0.5f, *high = size * 0.5f; break;
  }
}


// The corners (x, y, z) by the anchors, transformed by the matrix as row vectors.
void corners_of(const LayoutPart* part, const float* m, float width, float height, bool down, float* out) {
  float x0, x1, y0, y1;
  anchor_span(part->attr >> 2 & 3, width, true, &x0, &x1);
  anchor_span(part->attr >> 4 & 3, height, down, &y0, &y1);
  const float xs[4] = {x0, x0, x1, x1};
  const float ys[4] = {y0, y1, y0, y1};
  for (int i = 0; i < kDraw2dCorners; ++i) {
    for (int k = 0; k < 3; ++k) out[3 * i + k] = xs[i] * m[k] + ys[i] * m[4 + k] + m[12 + k];
  }
}

// The size along one side: a negative one takes the image's span (in world units for a world
// quad), a positive world size without an image is in pixels; what stays negative is 0.
float side(float size, const TexImage* image, float image_size, float span, bool world) {
  if (size < 0.0f && image != nullptr) {
    size = image_size * span;
    if (world) size /= kWorldUnit;
  } else if (world && size > 0.0f && image == nullptr) {
    size /= kWorldUnit;
  }
  return size < 0.0f ? 0.0f : size;
}

void draw_world(LayoutPart* part) {
  uint32_t colours[kLytCorners];
  LytPartColours(part, colours);
  if ((colours[0] | colours[1] | colours[2] | colours[3]) == 0) return;
  const TexImage* image = TexFindImage(part->image);
  const float width = side(part->width, image, image ? image->width : 0, part->uv[4] - part->uv[0], true);
  const float height = side(part->height, image, image ? image->height : 0, part->uv[3] - part->uv[1], true);
  if (width == 0.0f || height == 0.0f) return;
  float corners[12];
  corners_of(part, part->matrix, width, height, false, corners);
  float uv[8];
  memcpy(uv, part->uv, sizeof uv);
  Draw2dFlipUV(uv, part->attr);
  Draw2dQuad3d(corners, uv, colours, part->image, part->draw_mode, part->layer);
}

// The flags read for the draw step's first test, a probe site (LytPartDrawFlagTest): the part
// in s0, its flags in v1. One copy only, since the label names one instruction.
__attribute__((noinline, noclone)) uint32_t draw_flags(LayoutPart* part) {
  register LayoutPart* s0 asm("s0") = part;
  register uint32_t v1 asm("v1");
  asm volatile(".globl LytPartDrawFlagTest\nLytPartDrawFlagTest:\n\tlw %0, 0(%1)" : "=r"(v1) : "r"(s0) : "memory");
  return v1;
}

}  // namespace

extern "C" {

void LytPartQueueQuad(LayoutPart* part, const float* matrix, const uint32_t* colours, uint32_t mode) {
  if ((colours[0] | colours[1] | colours[2] | colours[3]) == 0) return;
  const TexImage* image = TexFindImage(part->image);
  const float width = side(part->width, image, image ? image->width : 0, part->uv[4] - part->uv[0], false);
  const float height = side(part->height, image, image ? image->height : 0, part->uv[3] - part->uv[1], false);
  if (width == 0.0f || height == 0.0f) return;
  float corners[12];
  corners_of(part, matrix, width, height, true, corners);
  float positions[8];
  for (int i = 0; i < 4; ++i) positions[2 * i] = corners[3 * i], positions[2 * i + 1] = corners[3 * i + 1];
  float uv[8];
  LytPartScreenUVs(part, image, positions, uv);
  Draw2dFlipUV(uv, part->attr);
  Draw2dSprite(positions, uv, 0, colours, part->image, mode, part->layer, 0.0f, 0.0f, 1.0f, 1.0f);
}

void LytPartColours(const LayoutPart* part, uint32_t* colours) {
  for (int c = 0; c < kLytCorners; ++c) {
    colours[c] = part->color[(part->flags & kLytFourColours) != 0 ? c : 0].current;
  }
}

void LytPartScreenUVs(LayoutPart* part, const TexImage* image, const float* positions, float* uv) {
  static constexpr float kScreenUvs[8] = {0, 0, 0, 272, 480, 0, 480, 272};
  if (part->image == kTexScreenImage) {
    const uint32_t keep = kLytScreenUvKeep | kLytScreenUvFilled;
    if ((part->flags & keep) != keep) {
      memcpy(part->uv, (part->flags & kLytScreenUnderQuad) != 0 ? positions : kScreenUvs, sizeof part->uv);
      part->flags |= kLytScreenUvFilled;
    }
    memcpy(uv, part->uv, sizeof part->uv);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    uv[2 * i] = image != nullptr ? part->uv[2 * i] * image->width : part->uv[2 * i];
    uv[2 * i + 1] = image != nullptr ? part->uv[2 * i + 1] * image->height : part->uv[2 * i + 1];
  }
}

void LytPartDraw(LayoutPart* part, SeqContext* context) {
  const uint32_t flags = draw_flags(part);
  if ((GameBattle.round_flags & kPresentationBits) != 0 && (flags & kLytHiddenByBattle) != 0) return;
  if ((part->kind_word & kLytKindActive) != 0 && LytKindDraw(part, context) == 0) return;
  if ((part->flags & kLytHidden) != 0) return;
  if ((part->flags & kLytWorld) != 0) {
    draw_world(part);
  } else if ((part->kind_word & kLytKindText) != 0) {
    LytTextPartDraw(part, context);
  } else {
    uint32_t colours[kLytCorners];
    LytPartColours(part, colours);
    LytPartQueueQuad(part, part->matrix, colours, part->draw_mode);
  }
}

}  // extern "C"
