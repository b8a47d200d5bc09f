// The trail ribbon: a band left behind a followed point, sampled several times a frame into a
// history of up to 128 samples and drawn along it with its width and alpha falling off toward
// the tail; it can spin about its travel, drift and contract while fading, and draws flat,
// textured along its length or with the screen's picture.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kEftTrailSamples = 128 };

// Kind flag bits (in the flags word).
enum : uint32_t {
  kEftTrailScreen = 0x40,
  kEftTrailImage = 0x80,
  kEftTrailVFromWidth = 0x200000,
  kEftTrailDrifts = 0x800000,
  kEftTrailSampled = 0x2000000,
  kEftTrailFixedPoint = 0x4000000,
  kEftTrailStatusEnd = 0x8000000
};

// States 0, 1, 239, 240, 241. Sample 0 is the newest.
struct EftTrail {
  uint32_t flags;
  int32_t state;
  uint32_t spawn_word;
  uint32_t pass_mask;
  FighterObject* owner;
  ModelInstance* model;
  const ImgTexture* const* texture;
  int32_t sample_count;  // 1-128
  int32_t samples_per_frame;
  const SdkMat4* matrix;
  SdkVec3 position;  // the sampled point with kEftTrailFixedPoint
  SdkVec3 velocity;
  SdkVec3 edges[kEftTrailSamples];
  SdkVec3 axes[kEftTrailSamples];
  SdkVec3 centres[kEftTrailSamples];
  SdkVec3 direction;
  SdkVec3 previous_direction;
  SdkVec3 offset;
  SdkVec3 drift;
  uint32_t centre_colour;
  uint32_t edge_colour;
  float spin_angle;  // degrees
  int16_t delay;     // frames
  uint32_t frame_count;
  int16_t life;  // frames; also the fade-out counter
  int32_t kill_code;
  int32_t fade_in;  // frames
  int32_t fade_out;
  float alpha;
  float spin_speed;
  float damping;
  float width_start, width_end;
  float offset_start, offset_end;
  float u_per_length;
  float v_factor;
  float screen_u_scale, screen_v_scale;
  int32_t repeat;
};
static_assert(__builtin_offsetof(EftTrail, matrix) == 36);
static_assert(__builtin_offsetof(EftTrail, edges) == 64);
static_assert(__builtin_offsetof(EftTrail, centres) == 3136);
static_assert(__builtin_offsetof(EftTrail, centre_colour) == 4720);
static_assert(__builtin_offsetof(EftTrail, frame_count) == 4736);
static_assert(__builtin_offsetof(EftTrail, life) == 4740);
static_assert(__builtin_offsetof(EftTrail, alpha) == 4756);
static_assert(sizeof(EftTrail) == 4804);

// A cleared trail on task list 18 (pass mask 0x80, alpha 1.0); null without a free record.
EftTrail* EftTrailCreate(FighterObject* owner, uint32_t flags, uint32_t spawn_word);
int EftTrailTask(void* work, uint32_t message);
void EftTrailDraw(EftTrail* trail);

SDK_EXTERN_C_END
