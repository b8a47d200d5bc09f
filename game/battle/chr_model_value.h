// The fighter's facing taken from its body model.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// +1328 = the body model's yaw as a signed 16-bit angle; +528 |= 0x100. Nothing without a model.
void ChrSaveModelValue(FighterObject* fighter);

SDK_EXTERN_C_END
