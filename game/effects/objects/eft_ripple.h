// The screen ripple: a disc of rings about a point (usually a fighter's bone) textured with
// the picture already on screen, its texture coordinates pushed about by travelling sine
// waves, tinted from its centre to its rim.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kEftRippleColours = 32 };

// Kind flag bits.
enum : uint32_t {
  kEftRippleCosineV = 0x200000,
  kEftRippleFixed = 0x400000,
  kEftRippleStatusEnd = 0x800000,
  kEftRippleByNode = 0x2000000,
  kEftRippleRandomColours = 0x4000000,
  kEftRippleTurns = 0x8000000,
  kEftRippleWithOwner = 0x10000000
};

struct EftRipple {
  uint32_t flags;
  uint32_t tag;  // read by nothing
  uint32_t pass_mask;
  int32_t state;
  FighterObject* owner;
  int32_t segments;
  int32_t rings;
  const SdkMat4* node_matrix;
  SdkMat4 fixed;
  SdkVec3 offset;
  SdkVec3 centre;
  uint32_t colours[3];  // centre, middle, rim
  int16_t delay;
  uint32_t frames;
  int32_t life;  // also the fade timer while fading
  int32_t kill_code;
  int32_t fade_in;
  int32_t fade_out;
  float strength;
  float wave_phase;  // degrees
  float amplitude_u;
  float amplitude_v;
  float phase_speed;
  float phase_spread;
  float radius;
  float radius_change;  // a frame
  int32_t draw_repeat;
  float random_colours[kEftRippleColours][4];
  float angles[3];  // degrees
  float angular_speeds[3];
  float angular_damping[3];
  int32_t rotation_order;
};
static_assert(__builtin_offsetof(EftRipple, fixed) == 32);
static_assert(__builtin_offsetof(EftRipple, delay) == 132);
static_assert(__builtin_offsetof(EftRipple, random_colours) == 192);
static_assert(sizeof(EftRipple) == 744);

EftRipple* EftRippleCreate(FighterObject* owner, uint32_t flags, uint32_t tag, int list, uint32_t pass_mask);
int EftRippleTask(void* work, uint32_t message);
void EftRippleMove(EftRipple* ripple, float rate);
void EftRippleDraw(EftRipple* ripple);
void EftRippleBuildMesh(EftRipple* ripple);

SDK_EXTERN_C_END
