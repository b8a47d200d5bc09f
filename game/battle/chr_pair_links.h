// The partner-switch test and the words a switch writes: the entry action of a tag pair and
// the link words the partner hand-over reads, and the character state a fighter's action
// message carries.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// 1 the switch goes ahead, 2 refused (no partner, or the partner not waiting in action 19),
// 0 or -1 not possible now.
int32_t ChrCanSwitchPartner(const FighterObject* fighter);
// The pair action of the fighter's character with its tag partner's.
int32_t ChrTeamAttackAction(const FighterObject* fighter);
// The pair's entry action; minus the default action when the pair has none (null: -192).
int32_t ChrTeamAttackEntry(const FighterObject* fighter);
// n + 0x100000 into the link word (+684 for a tag-team member, else +696); 0 without a partner.
int32_t ChrSetLinkWord(FighterObject* fighter, int32_t n);
void ChrSetLinkDefault(FighterObject* fighter);
// The character's own state into byte or word +12 of `out`; 1 for the characters that have one.
int32_t ChrCharStateFlag(const FighterObject* fighter, uint8_t* out);

SDK_EXTERN_C_END
