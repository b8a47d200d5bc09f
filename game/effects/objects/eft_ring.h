// The ring effect: flat circles (discs, rings, half rings) that grow or shrink along timed
// curves, each at a point of the owner's model or a fixed point, facing the camera or lying in
// a plane of that point's matrix; drawn as a blended fan, a textured disc or a refraction of
// the screen's picture pushed outward.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_obj_list.h"
#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Common flag bits of this kind's looks.
enum : uint32_t { kEftRingScreen = 0x40, kEftRingImage = 0x80 };

// Kind flag bits.
enum : uint32_t {
  kEftRingPulse = 0x2,
  kEftRingCaptureOnce = 0x4,
  kEftRingFollowNode = 0x8,
  kEftRingNodeRefreshed = 0x10,
  kEftRingOwnerShown = 0x20,
  kEftRingOwnerStatusFade = 0x40,
  kEftRingItemsUnset = 0x80,
  kEftRingSurvives = 0x100,
  kEftRingHeld = 0x200,
  kEftRingHalf = 0x400,
  kEftRingOriented = 0x800,
  kEftRingStatusEnd = 0x1000,
  kEftRingShiftUp = 0x2000,
  kEftRingShiftDown = 0x4000,
  kEftRingShiftBack = 0x8000,
  kEftRingShiftFront = 0x10000,
  kEftRingOwnerHidden = 0x40000
};

// One circle (the pool's item from its list node on).
struct EftRingItem {
  EftObjLink link;
  int32_t repeat;
  int32_t node_index;
  const SdkMat4* matrix;
  SdkVec3 offset;  // a point in the matrix's space, or with kEftRingOriented a direction
  SdkVec3 stored;
  float scale;
  float x_scale;
  uint32_t orientation;  // plane modes 0-7
};
static_assert(sizeof(EftRingItem) == 60);

// States 0, 1 fade-in, 2 with a life, 3 endless, 239, 240, 241. Times in 1/256 frame.
struct EftRing {
  uint32_t flags;
  uint32_t kind_flags;
  uint32_t pass_mask;
  int32_t state;
  EftObjLink items;
  FighterObject* owner;
  int32_t kill_id;
  int32_t action_latch;  // -1 none
  uint8_t end_at_once;
  ModelInstance* model;
  uint32_t item_count;
  uint32_t segments;
  float u_scale, v_scale;
  uint32_t inner_colour, outer_colour;
  const ImgTexture* const* texture;
  float size_x_start, size_x_end;
  float size_y_start, size_y_end;
  float clock;
  float duration;
  int32_t loop_mode;  // 0 hold, 1 restart, 2 ping-pong
  int32_t curve_x, curve_y;
  uint32_t life;  // 0 no countdown, 0xFFFFFFFF endless
  int32_t kill_code;
  int32_t fade_in;
  int32_t fade_out;
  float alpha;
  float alpha_rate;
  float pulse_high, pulse_low;
  uint32_t options;  // bit 0: the refraction rim's v at most 0.56
};
static_assert(__builtin_offsetof(EftRing, owner) == 28);
static_assert(__builtin_offsetof(EftRing, model) == 44);
static_assert(__builtin_offsetof(EftRing, size_x_start) == 76);
static_assert(__builtin_offsetof(EftRing, life) == 112);
static_assert(__builtin_offsetof(EftRing, alpha) == 128);
static_assert(sizeof(EftRing) == 148);

// `count` circles (fewer when the item pool runs short) at the end of `list`; null without a
// free ring record.
EftRing* EftRingCreate(uint32_t count, FighterObject* owner, ModelInstance* model, int list);
int EftRingTask(void* work, uint32_t message);
void EftRingDraw(EftRing* ring);
void EftRingFree(EftRing* ring);

SDK_EXTERN_C_END
