/* The save record at its fixed guest address: what a save keeps of the player's progress.
   Scripts and the game's rules address its words by offset, so every offset here is fixed.
   Fields that nothing reads yet are reserved bytes. */
#ifndef SHARED_SAVE_RECORD_H
#define SHARED_SAVE_RECORD_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kSaveUnlockBytes = 107, kSaveItemFlagBytes = 60, kSaveProgressWords = 19 };

typedef struct SaveRecord {
  uint8_t reserved_0[0x2D9C];                  /* +0 .. +0x2D9B */
  uint8_t unlock_flags[kSaveUnlockBytes];      /* +0x2D9C: unlock flags 0-855, bit n&7 of byte n>>3 */
  uint8_t unlock_spare;                        /* +0x2E07: cleared with the flags */
  uint8_t teams[10][56];                       /* +0x2E08: ten saved-team records */
  int16_t item_slots[6];                       /* +0x3038: the equipped items */
  uint8_t item_flags_a[kSaveItemFlagBytes];    /* +0x3044: obtained items 0-478 */
  uint8_t item_flags_b[kSaveItemFlagBytes];    /* +0x3080: new items 0-478 */
  int16_t save_mask;                           /* +0x30BC */
  uint8_t reserved_30be[0x1E];                 /* +0x30BE .. +0x30DB */
  int32_t progress[kSaveProgressWords];        /* +0x30DC: words 5 and 6 the rule table's column and row */
  uint8_t reserved_3128[0x10C];                /* +0x3128 .. +0x3233 */
  uint8_t progress_list[23];                   /* +0x3234 */
  uint8_t reserved_324b[0x35];                 /* +0x324B .. +0x327F */
} SaveRecord;

SHARED_STATIC_ASSERT(sizeof(SaveRecord) == 12928, "SaveRecord is 12928 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, unlock_flags) == 0x2D9C, "unlock flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, teams) == 0x2E08, "saved teams");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, item_slots) == 0x3038, "item slots");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, item_flags_a) == 0x3044, "item flags A");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, item_flags_b) == 0x3080, "item flags B");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, save_mask) == 0x30BC, "save mask");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, progress) == 0x30DC, "progress words");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, progress_list) == 0x3234, "progress list");

enum { kSaveRuleColumn = 5, kSaveRuleRow = 6 };

#endif
