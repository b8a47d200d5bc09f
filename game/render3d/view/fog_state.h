// The one fog of the game: near and far distances and a colour, with a timed fade between
// two settings and defaults the fades return to.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum FogFlags : uint32_t { kFogChanged = 0x1, kFogFading = 0x2 };

struct FogState {
  uint32_t flags;
  float near_z, near_from, near_to;
  float far_z, far_from, far_to;
  uint32_t colour, colour_from, colour_to;  // 0xAABBGGRR
  int32_t counter;
  int32_t length;  // frames
  float default_near, default_far;
  uint32_t default_colour;
};
static_assert(sizeof(FogState) == 60);

extern FogState GameFog;

// With frames > 1 a fade from the first values to the second; else the second at once.
void FogStart(int32_t frames, uint32_t colour_from, uint32_t colour_to, float near_from, float near_to,
              float far_from, float far_to);
// From the given fog to the default one.
void FogSet(int32_t frames, uint32_t colour, float near_z, float far_z);
// From the current fog to the given one.
void FogFadeTo(int32_t frames, uint32_t colour, float near_z, float far_z);
// From the current fog to the default one.
void FogApply(int32_t frames);
void FogSetDefault(uint32_t colour, float near_z, float far_z);
void FogReset(void);
// Once a frame: the fade's next step.
void FogStep(void);
// The fog to the GU, and the GU's fog on.
void FogEmit(void);

SDK_EXTERN_C_END
