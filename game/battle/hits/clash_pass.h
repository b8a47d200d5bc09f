// Clashes: two attack sets touching each other. The stronger set repels the weaker; an equal
// clash stops both, or becomes the clash event when its chance draw allows.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// A's set against the set of every other member of the four team lists; the first clash ends
// the pass. Draws once for an equal clash that reaches the chance test.
void BtlClashPass(FighterObject* attacker);
// Pushed back into action 72 for `lock` frames (its +548 word kept by the mask, then the bits
// added), when the fighter answers hits at all.
void ChrRepel(FighterObject* fighter, int32_t lock, uint32_t keep_548, uint32_t add_548);

SDK_EXTERN_C_END
