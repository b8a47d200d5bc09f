// Collision volumes hung on joint matrices (or fixed world points) and their contact test:
// spheres and capsules. Boxes are recognised by kind but never touch yet.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum ColKind : int32_t { kColSphere = 1, kColCapsule = 2, kColBox = 3 };

enum ColFlags : uint32_t {
  kColActive = 0x1,
  kColTestable = 0x2,
  kColFirstAtMatrix = 0x4,   // sphere: the centre is the matrix's translation
  kColSecondAtMatrix = 0x8,  // capsule: the second end is its matrix's translation
};

enum ColContactFlags : uint32_t { kColNormalFallback = 0x1, kColBeforeFirstEnd = 0x2 };

// The three layouts share the head; the sizes are the strides of the volume arrays.
struct ColSphere {
  int32_t kind;
  uint32_t flags;
  const SdkMat4* matrix;
  SdkVec3 offset;
  float radius;
};
static_assert(sizeof(ColSphere) == 28);

struct ColCapsule {
  int32_t kind;
  uint32_t flags;
  const SdkMat4* matrix_a;
  const SdkMat4* matrix_b;
  SdkVec3 offset_a;
  SdkVec3 offset_b;
  float radius;
};
static_assert(sizeof(ColCapsule) == 44);
static_assert(__builtin_offsetof(ColCapsule, offset_a) == 16);
static_assert(__builtin_offsetof(ColCapsule, offset_b) == 28);
static_assert(__builtin_offsetof(ColCapsule, radius) == 40);

struct ColContact {
  uint32_t flags;
  SdkVec3 point;
  SdkVec3 normal;
  float depth;
};
static_assert(sizeof(ColContact) == 32);

void ColMakeSphere(void* volume, const SdkMat4* matrix, const SdkVec3* offset, float radius);
void ColMakeCapsule(void* volume, const SdkMat4* matrix_a, const SdkVec3* offset_a, const SdkMat4* matrix_b,
                    const SdkVec3* offset_b, float radius);
// 1 and a filled contact when the volumes touch (the normal seen from a toward b), else 0.
int ColTestContact(ColContact* contact, const void* a, const void* b);

int VolIsActive(const void* volume);
void VolDeactivate(void* volume);
// An active sphere's world centre; anything else leaves out untouched.
void VolGetWorldPos(SdkVec3* out, const void* volume);
// An active capsule's world ends (either output may be null).
void VolGetWorldSegment(SdkVec3* first, SdkVec3* second, const void* volume);

SDK_EXTERN_C_END
