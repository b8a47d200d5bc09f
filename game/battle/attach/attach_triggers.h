// The event side of the attachments: trigger materials that answer a named event at a life or
// gauge cost, the property bits materials add to an attack, the stat modifiers and drains
// after an exchange.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// 0 nothing fired, 1 the owner's first firing trigger material fired, 2 it had fired already
// (a spent once-only material). `mode` is handed on and changes nothing.
int32_t AttachTriggerCheck(FighterObject* fighter, FighterObject* other, const void* hit_record, uint32_t bits,
                           int32_t mode);
// The reaction word with the property bits of the attacker's materials added; 0 when either
// fighter is missing or the defender is a companion object.
uint32_t AttachHitProperties(FighterObject* attacker, FighterObject* defender, const void* hit_record,
                             uint32_t word, int32_t caller);
// The seven stat modifiers the on-hit materials of both sides change after an exchange of
// event pair (p, q): (1,1) a landed hit, (2,3) a throw or catch, (3,4) a guarded attack.
int32_t AttachApplyHitStatMods(FighterObject* attacker, FighterObject* defender, const void* hit_record,
                               uint32_t word, int32_t p, int32_t q, int32_t caller);
// The life and gauge the drain materials move after a landed hit of `damage`.
int32_t AttachApplyHitDrains(FighterObject* attacker, FighterObject* defender, uint32_t word, const void* hit_record,
                             float damage, int32_t counter, int32_t p, int32_t q);

SDK_EXTERN_C_END
