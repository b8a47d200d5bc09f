// A fighter's two lists of extra body spheres: A the hurt volumes, B the body volumes.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// Deactivates the spheres marked to go at the fighter's next action change.
void VolDropMarkedA(FighterObject* fighter);
void VolDropMarkedB(FighterObject* fighter);

SDK_EXTERN_C_END
