// The rules by which play holds or hides an emitter or a particle for its owner fighter and
// the battle's state. Emitters and particles keep the same rules in different bits; both
// are asked in the emitter's bits (rule bits 5-10).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The owner and battle tests of a held emitter or particle (the pause and paused flags are
// the caller's): the last of them holds while any fighter has hit-stop.
int EftOwnerRulesHold(uint32_t rules, const FighterObject* owner);
// The same tests as a hidden particle meets them, the owner's display word first.
int EftOwnerRulesHide(uint32_t rules, const FighterObject* owner);
// A particle's rules bits 2-6 in the emitter's bits 5, 6, 7, 9 and 10.
uint32_t EftParticleOwnerRules(uint32_t particle_rules);
// The battle state's flag word.
uint32_t EftBattleFlags(void);

SDK_EXTERN_C_END
