// The weapon trail: the band a swung weapon leaves. Each frame a node's base and tip give the
// newest pair of control points, a sweep about an axis gives the rest, and a Catmull-Rom
// spline through each edge's points makes a ribbon that unrolls, can shrink back, and is drawn
// flat or textured in pass 0x40. Its distortion tail keeps 32 frames of a midpoint's history
// and draws a 30-segment strip behind the motion in the screen pass. It counts whole frames.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum EftTrailFlag : uint32_t {
  kEftTrailTailOnScreen = 0x1,
  kEftTrailTextured = 0x2,
  kEftTrailWidthsRamp = 0x4,
  kEftTrailStepTable = 0x8,
  kEftTrailWidths = 0x10,
  kEftTrailSecondSegment = 0x20,
  kEftTrailJitter = 0x40,
  kEftTrailShrink = 0x80,
  kEftTrailShrinkRecount = 0x100,
  kEftTrailTail = 0x200,
  kEftTrailPolyline = 0x400,
  kEftTrailEdgeWidths = 0x800,
  kEftTrailListNineteen = 0x1000,
  kEftTrailTailToRibbon = 0x2000,
  kEftTrailShownWithOwnerHidden = 0x4000,
  kEftTrailHiddenInStates = 0x8000,
  kEftTrailRunsInPause = 0x10000,
  kEftTrailNotDrawn = 0x20000,
  kEftTrailSurvives = 0x40000,
};
enum EftTrailFlag2 : uint32_t {
  kEftTrailExtrapolate = 0x1,  // also: textures turn back at 0 and 1
  kEftTrailScroll = 0x8,
  kEftTrailShrinking = 0x10000,
  kEftTrailFrozen = 0x40000,
};

struct EftWeaponTrail {
  uint32_t render_flags;
  uint32_t trail_flags;
  uint32_t trail_flags2;
  int32_t state;
  FighterObject* owner;
  const ImgTexture* const* texture;
  const SdkMat4* node_a;
  const SdkMat4* node_b;
  int16_t delay;
  int16_t phase_timer;
  int32_t kill_code;
  int32_t phase_length;
  float strength;
  const SdkMat4* source_matrix;
  const SdkVec3* source_point;
  SdkMat4 head;
  int32_t head_valid;
  SdkVec3* history;  // 32 points, newest first
  SdkVec3* curve;    // 30 points
  float scroll_speed, scroll;
  SdkVec3 point_a, point_b;
  float tail_half_width;
  float tail_length;
  float droop;
  int32_t tail_delay;
  uint32_t colour_a, colour_b;
  int32_t frame_counter;
  int32_t n, s;
  int32_t total;  // s (n - 1) + 1
  int32_t shown;  // m
  float sweep_step, sweep_change;
  int32_t sweep_ramp[2];
  float bend;
  int32_t node_c_index;
  int32_t second_timer;
  int32_t unroll_speed;
  int32_t width_ramp[2];
  float width_change, width_value;
  float rate_value, rate_change;
  int32_t rate_ramp[2];
  const SdkMat4* node_c;
  SdkVec3 second_base, base, tip, sweep_axis, offset_point;
  SdkVec3* controls;  // 2n: edge 1, then edge 2
  SdkVec3* splines;   // 2 x total
  float* weights;
  float* step_table;
  float* width_table;
  float* width_ramps;  // per width entry, its change a frame
  float* step_jitter;
  float* width_jitter;
  float spin_speed, spin_angle;
  int32_t poly_count;  // c points per edge
  int32_t poly_total;
  const SdkMat4* poly_matrix;
  SdkVec3* poly_sources;  // 2 (c - 1): edge 1, then edge 2
  SdkVec3* poly_points;   // 2c
  SdkVec3* poly_spline;   // 2 x poly_total
  void* heap;
  float tail_rate;  // u per unit of the tail's length
  uint8_t unused_408[8];
};
static_assert(__builtin_offsetof(EftWeaponTrail, head) == 56);
static_assert(__builtin_offsetof(EftWeaponTrail, point_a) == 140);
static_assert(__builtin_offsetof(EftWeaponTrail, frame_counter) == 188);
static_assert(__builtin_offsetof(EftWeaponTrail, node_c) == 272);
static_assert(__builtin_offsetof(EftWeaponTrail, controls) == 336);
static_assert(__builtin_offsetof(EftWeaponTrail, heap) == 400);
static_assert(sizeof(EftWeaponTrail) == 416);

EftWeaponTrail* EftWeaponTrailCreate(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b,
                                     ModelInstance* model_c, const uint32_t* block);
int EftWeaponTrailTask(void* work, uint32_t message);
void EftWeaponTrailUpdate(EftWeaponTrail* t);
void EftWeaponTrailDraw(EftWeaponTrail* t);
void EftWeaponTrailDrawScreen(EftWeaponTrail* t);
void EftWeaponTrailRibbonFlat(EftWeaponTrail* t);
void EftWeaponTrailRibbonTextured(EftWeaponTrail* t);
void EftWeaponTrailTail(EftWeaponTrail* t);
// The tail's start colour with its alpha times the strength.
uint32_t EftWeaponTrailTailColour(const EftWeaponTrail* t);
// The tail's start colour and its change a step: per channel trunc((B - A) / 30), 0 to 255.
void EftWeaponTrailTailGradient(const EftWeaponTrail* t, uint32_t* start, uint32_t* change);
void EftWeaponTrailRelease(EftWeaponTrail* t);

SDK_EXTERN_C_END
