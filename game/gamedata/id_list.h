// Id lists: names in the game's own 16-bit glyph codes (IdList, 0xFFFE ends one), the
// characters' default names by variant, the pair names of sides 0 and 1, and the selector
// the text layer asks for the name of a kind for a slot or an id.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

enum {
  kIdListEnd = 0xFFFE,
  kIdListCodesMax = 11,
  kIdListKinds = 26,
  kIdNameVariants = 7  // 0 full, 2 and 3 first parts, 4 and 5 second parts, 6 team battles
};

// The selector's scratch name, at its fixed address.
extern IdList IdListScratch;

// Null lists stop the program; entries outside 0-11 read 0xFFFE and are not written.
void IdListClear(IdList* list);
void IdListCopy(IdList* dst, const IdList* src);
uint32_t IdListGet(const IdList* list, int32_t n);
uint32_t IdListSet(IdList* list, uint32_t value, int32_t n);
// a's codes, then b's, cut at 11 codes, then the end.
void IdListConcat(IdList* dst, const IdList* a, const IdList* b);
// The character's name of the variant; unchanged when it has none; the end alone for a
// character outside 0-91.
void IdListDefault(IdList* dst, int32_t character, int32_t variant);
void IdListForItem(IdList* dst, int32_t item, int32_t variant);
// The slot's name from its character: the team-battle name in a team battle unless flag 1.
void IdListFromChar(PlayerSlot* slot, int32_t flag);
void IdListBuildPair(IdList* dst, int32_t a, int32_t b, uint32_t flags);
void IdListPairIfEmpty(int32_t side, const PlayerSlot* a, const PlayerSlot* b, uint32_t flags);
// Side 0 or 1; another side stops the program.
void IdListClearPair(int32_t side);
// The list of a kind 0-25 (null for others); some kinds store 0 or 1 in *flag.
const IdList* IdListSelect(int32_t p, int32_t kind, uint8_t* flag);
// 1 when IdListSelect answers for p and kind without stopping the program (a null list
// counts as an answer), else 0: callers fed numbers from data ask before they select.
int32_t IdListAccepts(int32_t p, int32_t kind);
// The loadout index of player slot 0-3 (an index 0-9); others stop the program.
int32_t LoadoutGetIndex(int32_t slot);
void LoadoutSetIndex(int32_t slot, int32_t index);

SDK_EXTERN_C_END
