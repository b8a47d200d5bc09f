// A chain gives its joint array back: the set-up's release step.
#pragma once
#include <stdint.h>

#include "sdk/types.h"
#include "secondary_motion/chain_owner.h"

SDK_EXTERN_C_BEGIN

// Frees the joints and forgets them; flags, parameters and the rest stay. 0 for a null
// owner or chain.
int32_t ChainRelease(ChainOwner* owner, Chain* chain);

SDK_EXTERN_C_END
