// The computer players' tables: their fighters by slot and the neutral pad that fighters
// without a computer state read, and the state's release.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"
#include "shared/pad_records.h"

SDK_EXTERN_C_BEGIN

enum { kCpuStateBytes = 596, kCpuPadOffset = 20 };
enum : uint32_t { kCpuPadReleased = 0x40000000u };

extern FighterObject* CpuObjectTable[12];
extern PadRecord CpuNeutralPad;

// The neutral pad cleared with its buttons released, the object table cleared.
void CpuTablesReset(void);
// The state's pad when the fighter has a state and a computer controller kind, else the
// neutral pad.
PadRecord* CpuGetPad(const FighterObject* fighter);
// Returns the fighter's state to the main heap.
void CpuDestroyState(FighterObject* fighter);

SDK_EXTERN_C_END
