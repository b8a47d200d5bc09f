// A fighter's two lists of extra body spheres: A the hurt volumes attacks are tested against,
// B the body volumes of the stage push-out and the body push. Slots are never compacted: a
// slot is free while its sphere is inactive.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum {
  kExtraSpheres = 16,
  kSphereInListA = 0x10,
  kSphereInListB = 0x20,
  kSphereDropAtAction = 0x1000,
  kSphereOnFighterMatrix = 0x2000
};

// A sphere on the joint's world matrix (or the fighter's own with flag 0x2000) into the first
// free slot; 1 when added, 0 when the list is full or the joint has no matrix.
int32_t VolAddSphereA(FighterObject* fighter, int32_t joint, const SdkVec3* offset, uint32_t flags, float radius);
int32_t VolAddSphereB(FighterObject* fighter, int32_t joint, const SdkVec3* offset, uint32_t flags, float radius);
void VolDeactivateAllA(FighterObject* fighter);
void VolDeactivateAllB(FighterObject* fighter);
void VolSetHitAllA(FighterObject* fighter);
void VolSetHitAllB(FighterObject* fighter);
void VolClearHitAllA(FighterObject* fighter);
void VolClearHitAllB(FighterObject* fighter);
// Deactivates the spheres marked to go at the fighter's next action change.
void VolDropMarkedA(FighterObject* fighter);
void VolDropMarkedB(FighterObject* fighter);
// Sphere n (0-15) of list A or B.
void* VolSphereA(FighterObject* fighter, int32_t n);
void* VolSphereB(FighterObject* fighter, int32_t n);

SDK_EXTERN_C_END
