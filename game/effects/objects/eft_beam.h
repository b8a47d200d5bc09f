// The curve beam: a glowing camera-facing band along a Catmull-Rom curve or a chain of
// quadratic or cubic Bezier spans, placed in the frame of one node of its owner's model
// (taken once, when it starts), running from a centre colour on the curve to an edge colour
// at its borders, widest in the middle. Drawn in pass 0x40; frame-counted timers.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum EftBeamFlag : uint32_t {
  kEftBeamAskFade = 0x20000,
  kEftBeamAskEnd = 0x40000,
  kEftBeamSurvives = 0x80000,
  kEftBeamNotDrawn = 0x200000,
  kEftBeamShownWithOwnerHidden = 0x2000000,
  kEftBeamNoModelCheck = 0x10000000,
  kEftBeamEndWithOwner = 0x20000000,
  kEftBeamRunsInPause = 0x40000000,
  kEftBeamKeepsPlacement = 0x80000000u,
};

enum EftBeamMode { kEftBeamCatmullRom = 0, kEftBeamQuadratic = 1, kEftBeamCubic = 2 };

struct EftBeam {
  uint32_t flags;
  int32_t state;
  ModelInstance* model;  // the owner's, when it started
  int32_t mode;
  SdkMat4 placement;
  SdkMat4 curve_frame;
  SdkVec3* points;        // n control points
  SdkVec3* curve;         // T points, the start of the heap block
  int32_t* hidden;        // T flags
  SdkVec3* controls;      // the Bezier spans' control points
  float* weights;         // s rows
  SdkVec3 offset;
  uint32_t centre_colour;
  uint32_t edge_colour;
  float strength;
  FighterObject* owner;
  int32_t owner_id;
  int32_t node;
  int32_t value;  // the caller's, read by nothing here
  int16_t total;  // T = s (n - 1) + 1
  int16_t count;
  int16_t subdivisions;
  int32_t delay;
  int32_t life;
  int32_t kill_code;
  float half_width;
  float end_ratio;
  float full_strength;
  int32_t fade_out;
  int32_t draw_repeat;
  int32_t fade_timer;
  uint8_t unused_248[24];
};
static_assert(__builtin_offsetof(EftBeam, placement) == 16);
static_assert(__builtin_offsetof(EftBeam, points) == 144);
static_assert(__builtin_offsetof(EftBeam, offset) == 164);
static_assert(__builtin_offsetof(EftBeam, owner) == 188);
static_assert(__builtin_offsetof(EftBeam, total) == 204);
static_assert(__builtin_offsetof(EftBeam, delay) == 212);
static_assert(__builtin_offsetof(EftBeam, draw_repeat) == 240);
static_assert(sizeof(EftBeam) == 272);

EftBeam* EftBeamCreate(FighterObject* owner, int32_t value, int32_t mode, const uint32_t* block,
                       const uint32_t* control_points);
int EftBeamTask(void* work, uint32_t message);
void EftBeamTakeNode(EftBeam* b);
void EftBeamCurve(EftBeam* b);
void EftBeamDraw(EftBeam* b);
void EftBeamStrips(EftBeam* b);
void EftBeamRelease(EftBeam* b);

SDK_EXTERN_C_END
