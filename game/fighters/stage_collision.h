// The stage collision system: the active list of collision objects (stage meshes built from
// ".col" resources, or volume objects made of box and sphere parts), their pools and the
// query work context, in one record at a fixed address.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "fighters/col_format.h"
#include "fighters/col_volume.h"
#include "files/entry_list.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum StgColObjectFlags : uint32_t {
  kStgColEnabled = 0x1,
  kStgColSpheres = 0x2,
  kStgColBoxes = 0x4,
  kStgColHidden = 0x8,
  kStgColUpOnly = 0x10,
  kStgColWallsOnly = 0x20,
  kStgColMixed = 0x40,
  kStgColOwnsCopy = 0x80000000,
};

enum { kStgColObjects = 64, kStgColParts = 16, kStgColChannels = 4 };

struct StageCollisionObject {
  uint32_t word_0;
  ListLink node;
  uint32_t flags;
  int32_t id;
  // Each part's box on the ground plane (min x, min z, max x, max z), for the ray; null when none.
  SdkVec4* part_bounds;
  uint32_t word_28;
  SdkMat4 transform;
  ColHeader* image;
  ListLink parts;
};
static_assert(sizeof(StageCollisionObject) == 112);
static_assert(__builtin_offsetof(StageCollisionObject, image) == 96);

struct StageCollisionPart {
  uint32_t word_0;
  ListLink node;
  uint8_t has_volume;
  uint8_t bytes_17[3];
  union {
    ColBox box;
    ColSphere sphere;
  } volume;
};
static_assert(sizeof(StageCollisionPart) == 56);

struct StageCollision {
  ListLink active;  // owner 1 marks the head
  ItemPool* objects;
  ItemPool* parts;
  uint8_t initialised;
  uint8_t bytes_15[3];
  int32_t id_count;
  uint32_t spare;
  int32_t capacity;  // records per channel table
  int32_t valid_contacts;
  int32_t edge_contacts;
  int32_t sweep_marks;
  int32_t nearest_count;
  float nearest_distance;
  float nearest_radius;
  SdkVec3 nearest_point;
  void* contacts[kStgColChannels];
  SdkVec3 last_point;
  float last_radius;
  float last_distance;
  int16_t candidate_counts[kStgColChannels];
  void* candidates[kStgColChannels];
  uint8_t block_84[44];
};
static_assert(sizeof(StageCollision) == 0xB0);
static_assert(__builtin_offsetof(StageCollision, contacts) == 0x48);
static_assert(__builtin_offsetof(StageCollision, candidate_counts) == 0x6C);
static_assert(__builtin_offsetof(StageCollision, block_84) == 0x84);

extern StageCollision GameStageCollision;

// Once: the active list, both pools and the query work tables.
void StgColInit(void);
// Frees the tables and both pools when the system was started.
void StgColTerm(void);

StageCollisionObject* StgColAllocObject(void);
// n parts on the object's list; 0 (and every part given back) when the pool runs dry.
int32_t StgColAllocParts(StageCollisionObject* object, int32_t n);
// Part i of the object's list becomes a box or a sphere; an index past the list builds nothing.
void StgColSetPartVolume(StageCollisionObject* object, int32_t i, const SdkMat4* matrix, const SdkVec3* min,
                         const SdkVec3* max, uint32_t flags);
void StgColSetSpherePart(StageCollisionObject* object, int32_t i, const SdkMat4* matrix, const SdkVec3* offset,
                         float radius, uint32_t extra_flags);
void* StgColFindData(const char* name);
// A mesh object on the active list built from the named resource (copy 0: in place); null
// when there is no free object, no resource or the build fails.
StageCollisionObject* StgColCreate(const char* name, uint32_t flags, int32_t copy);
StageCollisionObject* StgColCreateFromData(void* data, uint32_t flags, int32_t copy);
void StgColLinkObject(StageCollisionObject* object, ListLink* list);
void StgColAddToScene(StageCollisionObject* object);
void StgColFree(StageCollisionObject* object);
void StgColSnapshotList(ListLink* out);
void StgColGiveId(StageCollisionObject* object);
void StgColReleaseId(StageCollisionObject* object);
void StgColClearIds(void);

// Builds the image of `data` (`size` bytes readable) into the object; 1 on success.
int32_t StgColBuildInPlace(StageCollisionObject* object, void* data, uint32_t size);
int32_t StgColBuildCopy(StageCollisionObject* object, const void* data, uint32_t size);
// The parts' ground-plane boxes of a built mesh object, from the main heap (none when it
// cannot be had: the ray then tests every triangle); freed by StgColFreeBounds.
void StgColBuildBounds(StageCollisionObject* object);
void StgColFreeBounds(StageCollisionObject* object);

// A sphere of `radius` moved from `from` towards `to` against the walls of the collision meshes
// (a skip mask of 0: every mesh); 1 with the corrected point and the first contact's normal
// when it meets them, else 0.
int32_t StgColSweepSphere(float radius, const SdkVec3* from, const SdkVec3* to, SdkVec3* out_point,
                          SdkVec3* out_normal, uint32_t skip_mask);

SDK_EXTERN_C_END
