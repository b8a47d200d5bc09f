// Collision volumes hung on joint matrices (or fixed world points): spheres, capsules and
// boxes, their makers, accessors and the two tests every touch question goes through.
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
  kColBoxOriented = 0x8,     // box: face planes from the corners carried through the matrix
  kColBoxSolid = 0x10,       // box: touched from outside; without it a room touched from inside
  kColFaceXMin = 0x40,
  kColFaceXMax = 0x80,
  kColFaceYMin = 0x100,
  kColFaceYMax = 0x200,
  kColFaceZMin = 0x400,
  kColFaceZMax = 0x800,
};

enum ColContactFlags : uint32_t {
  kColNormalFallback = 0x1,
  kColBeforeFirstEnd = 0x2,
  kColContactXMin = 0x4,
  kColContactXMax = 0x8,
  kColContactYMin = 0x10,
  kColContactYMax = 0x20,
  kColContactZMin = 0x40,
  kColContactZMax = 0x80,
};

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

// Corners in the box's own frame (the matrix's rotation taken as rigid).
struct ColBox {
  int32_t kind;
  uint32_t flags;
  const SdkMat4* matrix;
  SdkVec3 min;
  SdkVec3 max;
};
static_assert(sizeof(ColBox) == 36);
static_assert(__builtin_offsetof(ColBox, min) == 12);
static_assert(__builtin_offsetof(ColBox, max) == 24);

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
// A null matrix hangs the box on the system unit matrix (a box placed in world coordinates).
void ColMakeBox(void* volume, const SdkMat4* matrix, const SdkVec3* min, const SdkVec3* max, uint32_t flags);
// 1 when the volumes touch, else 0.
int ColTest(const void* a, const void* b);
// 1 and a filled contact when the volumes touch (the normal seen from a toward b), else 0.
int ColTestContact(ColContact* contact, const void* a, const void* b);
// ColTestContact(contact, capsule, sphere) with the capsule's ends a, b and the sphere's centre
// found before (VolGetWorldSegment, VolGetWorldPos): the same answer without finding them again.
int ColTestCapsuleSphereAt(ColContact* contact, const void* capsule, const SdkVec3* a, const SdkVec3* b,
                           const void* sphere, const SdkVec3* centre);

int VolIsActive(const void* volume);
void VolDeactivate(void* volume);
// Switch an active volume out of and back into the tests without rebuilding it.
void VolClearHit(void* volume);
void VolSetHit(void* volume);
// An active sphere's world centre; anything else leaves out untouched.
void VolGetWorldPos(SdkVec3* out, const void* volume);
// An active capsule's world ends (either output may be null).
void VolGetWorldSegment(SdkVec3* first, SdkVec3* second, const void* volume);
// An active box's corners through its matrix and their midpoint (each output may be null).
void VolGetWorldBox(SdkVec3* centre, SdkVec3* min, SdkVec3* max, const void* volume);
// out = unit(v); an exactly zero v first gets y = 0.001 (written into v).
void VecNormalizeOrY(SdkVec3* out, SdkVec3* v);

SDK_EXTERN_C_END
