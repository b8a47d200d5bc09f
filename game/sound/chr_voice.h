// The fighters' voice requests: kept by priority in the fighter's voice fields, played through
// the sound manager or (streamed) on the team's stream, expired after 22 frames; the voice
// bank of a character variant and the mapping of an attack's sound id into it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum {
  kChrVoiceStreamed = 0x1,     // request flag: a streamed voice
  kChrVoiceActionStop = 0x2,   // stop when the action changes
  kChrVoiceNoEarlyCut = 0x4,   // an equal priority waits 45 frames
  kChrVoiceAnyPriority = 0x8,  // the priority is not compared
  kChrVoiceWaitBit = 0x10,     // the stream's wait bit follows the fighter
  kChrVoiceIdle = 99,          // the priority of no voice
  kChrVoiceCharacters = 92,
  kChrVoiceVariants = 4,
  kChrVoiceGroupBanks = 22
};

// The first voice bank of a character variant; the second table while a player entry carries
// extra entries. Nothing fills them, so every variant's banks are 0, 22 and 44 by group.
extern int32_t ChrVoiceBanks[kChrVoiceCharacters][kChrVoiceVariants];
extern int32_t ChrVoiceBanksExtra[kChrVoiceCharacters][kChrVoiceVariants];

// Always 0; a refused request changes nothing.
int SndChrVoiceRequest(FighterObject* fighter, int32_t voice, uint32_t flags, int32_t priority);
void SndChrVoiceUpdate(FighterObject* fighter);
void SndChrVoiceStopStream(FighterObject* fighter);
void SndChrVoiceCancel(FighterObject* fighter);
// The first bank of a character's costume in the table in use, plus 22 per variant (a player,
// or 2 for a second character or an assist object); -1 for a character or costume outside the
// tables.
int32_t SndCharBank(int32_t character, int32_t costume, int32_t variant);
// The fighter's voice bank; -1 for a partner object without partner and for a character or
// variant outside the tables.
int32_t SndChrVoiceBank(const FighterObject* fighter);
// Ids of banks 32 to 141 move into the fighter's voice bank, sound number AND 127.
int32_t SndChrMapSoundId(const FighterObject* fighter, int32_t id);
// No system-voice bank is ever registered: -1 for every n.
int32_t SndSysVoiceBank(int32_t n);

SDK_EXTERN_C_END
