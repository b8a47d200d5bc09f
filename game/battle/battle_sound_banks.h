// The battle's sound banks: each player's sound-effect and voice banks by character, costume
// and player, a second character's beside them, and the bank of the options' common sound id.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// For an entry with a character: its bank, then its tag partner's (else its first
// alternative character's) as variant 2 in a costume that character has. A bank that is
// missing or outside the table is refused by the load and leaves nothing behind.
void BtlLoadPlayerSeBank(int32_t p);
void BtlLoadPlayerVoiceBank(int32_t p);
// Set-up step 6: a = 0 every player's sound-effect banks, 1 every player's voice banks, 2
// player 1's sound-effect banks, 3 the bank the common sound id selects; others nothing.
void BtlLoadSoundBanks(int32_t a);

SDK_EXTERN_C_END
