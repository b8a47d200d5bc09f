// The query work context: per channel a candidate table and a contact table of N records.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kStgColCandidateBytes = 20, kStgColContactBytes = 48, kStgColDefaultCapacity = 8 };

#define STG_COL_DEFAULT_SWEEP_RADIUS 10.0f
// The sweep radius at a fixed address, set at start-up.
extern float StgColSweepRadius;

// N records per table (below 1: 8), in one block of the main heap; 0 when it cannot be had.
int32_t StgColWorkInit(int32_t capacity);
void StgColWorkTerm(void);
int32_t StgColCapacity(void);
void StgColSetSweepRadius(float r);
float StgColGetSweepRadius(void);

SDK_EXTERN_C_END
