// When a chain swings on its own: the fighter's motion class, the action changes that open
// a transition window, and the status words the chain code tests.
#pragma once
#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Status word k of the run that starts at +528 (word 0), k 0-9.
uint32_t ChainStatusWord(const FighterObject* fighter, int32_t k);
// 0-9 (5 and 6 never); 0 for a null fighter.
int32_t ChainMotionClass(const FighterObject* fighter);
// 1 when the change to action `next` from `current` (before it `previous`, with sub-state
// `previousSubState`) opens a transition window.
int32_t ChainTransitionRule(const FighterObject* fighter, int32_t next, int32_t current, int32_t previous,
                            int32_t previousSubState);

SDK_EXTERN_C_END
