// The triggers of the attachments a fighter carries.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// 1 when an attachment of `fighter` answers the channel against `other`.
int32_t AttachTriggerCheck(FighterObject* fighter, FighterObject* other, int32_t kind, uint32_t channel);
// The reaction word with the property bits of the attacker's materials added; 0 when either
// fighter is missing or the defender is a companion object.
uint32_t AttachHitProperties(FighterObject* attacker, FighterObject* defender, const void* hit_record,
                             uint32_t word, int32_t unused);

// The stat modifiers and drains of the materials that answer a landed, guarded or caught hit;
// nothing is equipped yet, so they change nothing.
void AttachApplyHitStatMods(FighterObject* fighter, FighterObject* other, const void* hit_record, uint32_t word,
                            int32_t first, int32_t second, int32_t unused);
void AttachApplyHitDrains(FighterObject* attacker, FighterObject* defender, uint32_t word, const void* hit_record,
                          int32_t damage, int32_t counter, int32_t first, int32_t second);

SDK_EXTERN_C_END
