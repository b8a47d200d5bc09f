// What the command decision asks of a matched command and of the buttons: the input filter of
// the timed states, the six command condition tests, the cancel window and the button table.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// An entry of a button table (24 bytes; source -1 ends the table).
struct ButtonTableEntry {
  int16_t source;          // 0 +7028, 1 +7032, 2 +7036, 3 +7040, 4 +7044, 5 +7048, 6 and 7 +7052
  int16_t condition_mask;  // the entry is skipped when ChrTestCondBits with it is non-zero
  uint32_t directions;     // the filtered held word must have one of them (0: no test)
  uint32_t buttons;        // all of them in the filtered source word
  uint32_t state_any;      // +532 bits of which one must be set (0: no test)
  uint32_t state_none;     // +532 bits that must all be clear (0: no test)
  int32_t action;
};
static_assert(sizeof(ButtonTableEntry) == 24);

enum { kDefaultButtonEntries = 2 };
// The table the characters with progress flag 1 fall back on, at its fixed address: a jump
// (action 9) on a short-latched 0x20.
extern ButtonTableEntry ChrDefaultButtonTable[kDefaultButtonEntries];
void ChrDefaultButtonTableInit(void);

// The word bent by the fighter's timed states: sealed buttons, reversed directions; the word
// itself for a null fighter.
uint32_t ChrFilterInput(const FighterObject* fighter, uint32_t word);
// 1 when the matched command (+10804..+10919) passes test 0-5; tests 1, 2, 4 and 5 (and 3 by a
// guard-cancel window) start it. 0 for another test.
int32_t ChrCommandConditions(FighterObject* fighter, int32_t test);
// 1 when the current attack lets the matched command cancel it.
int32_t ChrCancelReady(FighterObject* fighter);
// The action of the fighter's button table for this frame's input, or the fallback.
int32_t ChrMatchButtonTable(FighterObject* fighter, int32_t fallback, int32_t mode);
// The button table, then for a character with progress flag 1 and the partner switch off the
// default table.
int32_t ChrSelectButtonMove(FighterObject* fighter, int32_t fallback, int32_t mode);

SDK_EXTERN_C_END
