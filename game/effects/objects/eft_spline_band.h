// The spline band: a smooth ribbon through a chain of two to eight bones (along a weapon or a
// limb), a quadratic B-spline through their points, each bone with its own colour, its width
// running from the first bone's to the last's; facing the camera or turned by the bones' own
// orientation, plain, image-textured or with the screen's picture.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_obj_list.h"
#include "render3d/image/img_texture.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kEftSplineNodes = 8, kEftSplineSegments = 16 };

// Kind flag bits.
enum : uint32_t {
  kEftSplineScreen = 0x40,
  kEftSplineImage = 0x80,
  kEftSplineSheen = 0x400000,
  kEftSplineEndOnAction = 0x800000,
  kEftSplineSidesX = 0x1000000,
  kEftSplineSidesY = 0x2000000,
  kEftSplineTailFade = 0x4000000
};

// A bone of the chain (the pool's item from its list node on).
struct EftSplineNode {
  EftObjLink link;
  const SdkMat4* matrix;
  SdkVec3 offset;
  uint32_t colour;
};
static_assert(sizeof(EftSplineNode) == 32);

// States 0 delay, 1 life, 2 no life, 239, 240, 241; times in 1/256 frame.
struct EftSplineBand {
  uint32_t flags;
  int32_t state;
  EftObjLink nodes;
  uint32_t tag;
  uint32_t pass_mask;
  FighterObject* owner;
  const ImgTexture* const* texture;
  int32_t delay;
  int32_t life;  // also the fade timer
  int32_t kill_code;
  int32_t fade_out;
  float strength;
  int32_t recorded_action;
  int32_t node_count;
  int32_t segments;
  float texture_scale;
  float width_first, width_last;
};
static_assert(__builtin_offsetof(EftSplineBand, tag) == 20);
static_assert(__builtin_offsetof(EftSplineBand, strength) == 52);
static_assert(sizeof(EftSplineBand) == 80);

// Parameter words: 0 flags, 2 node count (2-8), 3 segments per span (1-16). Null without a
// record, for counts outside those or when the node records run out.
EftSplineBand* EftSplineBandCreate(int list, FighterObject* owner, const uint32_t* params, uint32_t tag);
int EftSplineBandTask(void* work, uint32_t message);
void EftSplineBandDraw(EftSplineBand* band);
void EftSplineBandRelease(EftSplineBand* band);
// The index-th node record, null past the chain.
EftSplineNode* EftSplineBandNode(EftSplineBand* band, int32_t index);

SDK_EXTERN_C_END
