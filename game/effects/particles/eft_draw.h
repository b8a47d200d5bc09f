// Particle drawing: each pass counts the particles of its batches, fills every batch's quad
// buffer (taken from the display list being built) and draws each batch with one GE call in
// its own texture and render state, orders 0-7.
#pragma once

#include <stdint.h>

#include "effects/particles/eft_colour.h"
#include "effects/particles/eft_particle.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct EftpsBatch;
struct EftpsEmitter;

// One vertex of a quad: texture coordinates, colour (red in the low byte), world position.
struct EftpsVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
static_assert(sizeof(EftpsVertex) == 24);

struct EftpsQuadShape {
  float angle;  // radians, in the screen plane
  float half_width;
  float half_length;
  float u0, v0, u1, v1;
};

// Whether effects draw this frame (the battle state's flag word lacks 0x20000000).
int EftDrawEnabled(void);
void EftpsDrawPass(int32_t pass);
void EftpsDrawParticle(EftpsParticle* particle, EftpsBatch* batch);
void EftpsDrawTrail(EftpsParticle* particle, EftpsBatch* batch);
void EftpsPutQuad(EftpsBatch* batch, const SdkVec3* centre, EftRgba colour_a, EftRgba colour_b,
                  const EftpsQuadShape* shape);
void EftpsBatchSetState(const EftpsBatch* batch);
int EftpsParticleHidden(const EftpsParticle* particle, const EftpsEmitter* emitter);

SDK_EXTERN_C_END
