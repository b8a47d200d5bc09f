// The stage collision queries in their phases: candidate triangles gathered near a point,
// moving sample spheres swept against each into contact records, then the contacts decided
// and combined into one push; and the ready-made sphere moves built from them.
#pragma once

#include <stdint.h>

#include "fighters/col_format.h"
#include "fighters/stage_collision.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum StgColCandidateFlags : uint32_t { kStgColCandidateUsed = 0x1, kStgColCandidateQuad = 0x2 };

enum StgColContactFlags : uint32_t {
  kStgColContactValid = 0x5,  // 0x1 and 0x4 together
  kStgColDiscarded = 0x8,
  kStgColTouched = 0x10,
  kStgColChosen = 0x20,
  kStgColEdge = 0x40,
  kStgColFarSide = 0x80,
  kStgColSweepMarked = 0x100,
  kStgColHasNearest = 0x200,
};

struct StgColCandidate {
  uint32_t flags;
  float key;  // the distance the table keeps the nearest by
  StageCollisionObject* object;
  const ColPart* part;
  const ColTriangle* triangle;
};
static_assert(sizeof(StgColCandidate) == 20);

struct StgColContact {
  uint32_t flags;
  const ColPart* part;
  const ColTriangle* triangle;
  float depth;
  SdkVec3 normal;
  uint32_t word_28;
  SdkVec3 point;  // +32: an edge contact's displacement, or the nearest point
  float distance;
};
static_assert(sizeof(StgColContact) == 48);

// 255 gives channel 3, 254 channel 2, any other value clamped to 0..1.
int32_t StgColChannel(int32_t v);
StgColCandidate* StgColCandidates(int32_t channel);
int32_t StgColCandidateCount(int32_t channel);
void StgColResetCandidates(int32_t channel);
void StgColResetContacts(int32_t channel);
StgColContact* StgColContacts(int32_t channel);
StgColContact* StgColFreeContact(int32_t channel);

// Triangles near `point` (within `reach` of a corner, the centre or an edge's middle) into the
// channel's table: up-facing ones or walls. A height limit given keeps only triangles with a
// corner at or above it.
void StgColGatherFloors(int32_t channel, uint32_t skip_mask, const float* height_limit, const SdkVec3* point,
                        float reach);
void StgColGatherWalls(int32_t channel, uint32_t skip_mask, const float* height_limit, const SdkVec3* point,
                       float reach);
void StgColAddCandidate(int32_t channel, StageCollisionObject* object, const ColPart* part,
                        const ColTriangle* triangle, float key);

int32_t StgColSweepPart(const ColPart* part, const ColTriangle* triangle, StgColContact* contact, int32_t count,
                        const SdkVec3* centres, const float* radii, const SdkVec3* start, const SdkVec3* end,
                        const SdkVec3* direction, const SdkMat4* transform, int32_t horizontal);
int32_t StgColSweepPartB(const ColPart* part, const ColTriangle* triangle, StgColContact* contact, int32_t count,
                         const SdkVec3* centres, const float* radii, const SdkVec3* start, const SdkVec3* end,
                         const SdkVec3* direction, const SdkMat4* transform, int32_t probes);

void StgColFillContact(StgColContact* contact, const ColPart* part, const ColTriangle* triangle,
                       const SdkVec3* normal, float depth);
int32_t StgColMarkEdge(StgColContact* contact, const SdkVec3* d, int32_t inside_result);
void StgColMarkSweep(StgColContact* contact);
void StgColNearest(StgColContact* contact, const SdkVec3* a);

int32_t StgColDecide(StgColContact* contacts, const SdkVec3* end, const SdkVec3* start);
const ColTriangle* StgColCombine(StgColContact* contacts, SdkVec3* out_push, SdkVec3* out_normal, float limit);

int32_t StgColMoveSphere(const SdkVec3* start, const SdkVec3* end, uint32_t skip_mask, SdkVec3* out_point,
                         SdkVec3* out_normal, const ColTriangle** out_triangle, float reach, float sample_radius);
int32_t StgColMoveSphereFloor(const SdkVec3* start, const SdkVec3* end, uint32_t skip_mask, SdkVec3* out_point,
                              SdkVec3* out_normal, const ColTriangle** out_triangle, float reach,
                              float sample_radius);
int32_t StgColMoveSphereAny(const SdkVec3* start, const SdkVec3* end, SdkVec3* out_point, SdkVec3* out_normal,
                            const ColTriangle** out_triangle, float reach, float sample_radius);

SDK_EXTERN_C_END
