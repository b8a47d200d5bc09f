/*
 * Keeps a single shared fog setting and moves it between two states over a number of frames. The
 * setting calls all go through FogStart, which either records the two ends of a fade or writes the
 * final values at once. FogStep then works out the current distances and colour from the recorded
 * ends, and FogEmit hands the current values to the GU.
 */
#include "render3d/view/fog_state.h"

#include "core/base/pin.h"
#include "sdk/gu.h"
#include "sdk/string.h"

GAME_PIN(FOG_STATE) FogState GameFog;

namespace {

constexpr float kFarBeyondNear = 0.01f;

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// Blends the three low bytes separately so no channel carries into another; the top byte is always
// 0xFF, whatever the inputs hold.
uint32_t lerp_colour(uint32_t from, uint32_t to, float t) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const float a = static_cast<float>((from >> shift) & 0xFF), b = static_cast<float>((to >> shift) & 0xFF);
    out |= (static_cast<uint32_t>(lerp(a, b, t)) & 0xFF) << shift;
  }
  return out;
}

}  // namespace

extern "C" {

void FogStart(int32_t frames, uint32_t colour_from, uint32_t colour_to, float near_from, float near_to,
              float far_from, float far_to) {
  FogState& f = GameFog;
  // A fade leaves the current values alone until the next FogStep. A length of 0 or 1 also cancels
  // a fade in progress.
  if (frames > 1) {
    f.counter = 0;
    f.flags |= kFogFading;
    f.length = frames;
    f.colour_from = colour_from;
    f.colour_to = colour_to;
    f.near_from = near_from;
    f.near_to = near_to;
    f.far_from = far_from;
    f.far_to = far_to;
  } else {
    f.flags &= ~kFogFading;
    f.near_z = near_to;
    f.far_z = far_to;
    f.colour = colour_to;
  }
  f.flags |= kFogChanged;
}

void FogSet(int32_t frames, uint32_t colour, float near_z, float far_z) {
  const FogState& f = GameFog;
  FogStart(frames, colour, f.default_colour, near_z, f.default_near, far_z, f.default_far);
}

void FogFadeTo(int32_t frames, uint32_t colour, float near_z, float far_z) {
  const FogState& f = GameFog;
  FogStart(frames, f.colour, colour, f.near_z, near_z, f.far_z, far_z);
}

void FogApply(int32_t frames) {
  const FogState& f = GameFog;
  FogStart(frames, f.colour, f.default_colour, f.near_z, f.default_near, f.far_z, f.default_far);
}

void FogSetDefault(uint32_t colour, float near_z, float far_z) {
  GameFog.default_colour = colour;
  GameFog.default_near = near_z;
  GameFog.default_far = far_z;
}

void FogReset(void) {
  memset(&GameFog, 0, sizeof GameFog);
  // The defaults must be stored before FogApply, which copies them into the current fog at once
  // for 0 frames.
  FogSetDefault(0xFFFFFFFFu, 0.0f, 3500.0f);
  FogApply(0);
}

void FogStep(void) {
  FogState& f = GameFog;
  if ((f.flags & kFogFading) != 0) {
    // Both ends are reached: a length of 4 gives 0, 0.25, 0.5, 0.75 and 1, so the fade takes five
    // steps.
    const float t = static_cast<float>(f.counter) / static_cast<float>(f.length);
    f.near_z = lerp(f.near_from, f.near_to, t);
    f.far_z = lerp(f.far_from, f.far_to, t);
    // Keeps far beyond near, even when the two cross during the fade.
    if (f.far_z <= f.near_z) f.far_z = f.near_z + kFarBeyondNear;
    f.colour = lerp_colour(f.colour_from, f.colour_to, t);
    f.counter += 1;
    if (f.counter > f.length) f.flags &= ~kFogFading;
    f.flags |= kFogChanged;
  }
  f.flags &= ~kFogChanged;
}

void FogEmit(void) {
  gu_fog(GameFog.near_z, GameFog.far_z, GameFog.colour);
  gu_enable(GU_FOG);
}

}  // extern "C"
