// The game's angle tables (sine, arccosine, arctangent in 16-bit angle units), built once
// in the system heap, read through accessors that keep every index inside its table; the
// angle functions over them; and the random seed they are built beside.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum {
  kSineEntries = 16384,
  kAcosEntries = 16385,
  kAtanEntries = 2049,
  kAngleQuarter = 0x4000,
  kAngleHalf = 0x8000
};

// Fixed words beside the heaps: scripts and host features read the seed.
struct MathWords {
  uint32_t link_flag;
  float* sine;
  uint16_t* acos;
  uint16_t* atan;
  uint32_t random_seed;
};
static_assert(sizeof(MathWords) == 20);

extern MathWords GameMath;

void MathInitTables(void);

// Table reads: the sine index wraps, the others are clamped to their tables.
float MathSineEntry(int32_t index);
uint32_t MathAcosEntry(int32_t index);
uint32_t MathAtanEntry(int32_t index);
// The arccosine entry of a cosine, index truncate((v + 1) x 8192); a value a rounding step
// past +-1, or NaN, reads the nearest end.
uint32_t MathAcosOfCosine(float cosine);

float MathSin16(int32_t angle);
float MathCos16(int32_t angle);
int32_t MathAtan2Angle16(float y, float x);
float MathAtan2(float y, float x);
int32_t MathPitchAngle(const SdkVec3* vector);
int32_t MathAngleXZ(const SdkVec3* vector);
// (cos yaw cos pitch, sin pitch, sin yaw cos pitch) from the sine table, times a length.
void MathDirFromAngles(SdkVec3* out, int32_t yaw, int32_t pitch);
void MathDirFromAnglesScaled(SdkVec3* out, int32_t yaw, int32_t pitch, float length);
float MathWrapDeg(float degrees);
int32_t MathWrapDegInt(int32_t degrees);
void SysSetLinkFlag(uint32_t value);
uint32_t SysGetLinkFlag(void);

SDK_EXTERN_C_END
