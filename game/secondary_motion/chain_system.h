// The life of the whole secondary motion: started and ended by the battle scripts, stepped
// once a battle frame.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The extra-joint driver restarts; owners and look-at controllers still listed are freed
// (no handler runs, no fighter is touched) and every chain is cleared.
void ChainSystemInit(void);
void ChainSystemTerm(void);
// Nothing while the battle's swing switch is off; the driver steps only outside four-player
// battles; then every owner whose fighter is in play.
void ChainUpdateAll(void);

SDK_EXTERN_C_END
