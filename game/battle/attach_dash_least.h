// Until attachments are equipped: the dash reach that equipped attachments give.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Nothing equipped: 0.
float AttachDashEstimate(const FighterObject* fighter);

SDK_EXTERN_C_END
