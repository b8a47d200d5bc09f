// Particle function sets: extra behaviour and a private record for the particles of an
// emitter. The trail set records each particle's recent positions in a ring, drawn as a
// streak or a ribbon; the bound and bound-trail sets hold a record too. Records come from
// the effect system's trail-record pool.
#pragma once

#include <stdint.h>

#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_particle.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct EftpsEmitter;

struct EftpsParfunc {
  int32_t (*attach)(EftpsParticle* particle);
  int32_t (*detach)(EftpsParticle* particle);
  int32_t (*param)(EftpsParticle* particle, uint8_t index, float value);
  const char* name;
};

enum { kTrailPositions = 12, kEftTrailRecords = 128 };

struct EftpsTrail {
  uint32_t pool_link;
  int32_t head;  // where the next position goes; the oldest when the ring is full
  SdkVec3 positions[kTrailPositions];
  int16_t length;  // the ring's capacity in use, 1-12
  int16_t count;   // positions recorded
};
static_assert(sizeof(EftpsTrail) == 156);

void EftpsRegisterParfuncs(void);
const EftpsParfunc* EftpsGetParfunc(uint32_t type);
EftpsParticleFn EftpsGetParfuncUpdate(uint32_t type);
void EftpsSetParticleWork(EftpsParticle* particle, void* record);

int32_t EftpsTrailAttach(EftpsParticle* particle);
int32_t EftpsTrailDetach(EftpsParticle* particle);
int32_t EftpsTrailSetLength(EftpsParticle* particle, uint8_t index, float value);
int32_t EftpsTrailUpdate(EftpsParticle* particle);
int32_t EftpsBoundTrailAttach(EftpsParticle* particle);
int32_t EftpsBoundTrailUpdate(EftpsParticle* particle);
int32_t EftpsBoundAttach(EftpsParticle* particle);
int32_t EftpsBoundDetach(EftpsParticle* particle);
int32_t EftpsBoundUpdate(EftpsParticle* particle);

// The view test an effect command gives an emitter: each step its rules word gets bit 2
// while the sphere is in the view, and loses it otherwise. Null when a block is missing.
EftpsEmitterOps* EftpsSetEmitterCull(EftpsEmitter* emitter, const struct ViewCamera* view, const SdkVec3* centre,
                                     float radius);

SDK_EXTERN_C_END
