/* The four player entries at their fixed guest address: who fights, in which form, loadout,
   side and under whose control, and the words that follow the table (stage, game mode).
   The battle set-up fills them, scripts reach them through base register 57 and host
   features read them, so every offset here is fixed. Pointers are guest addresses (u32)
   because the host compiles this record too. */
#ifndef SHARED_PLAYER_ENTRY_H
#define SHARED_PLAYER_ENTRY_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kPlayerEntries = 4, kPlayerAltCharacters = 4 };

typedef struct PlayerEntry {
  uint32_t flags;               /* +0: bit 0x1 no companion objects */
  int32_t word_4;               /* +4: ORed into the fighter's base status slot */
  int32_t character;            /* +8: character id 0-91, 0 an empty entry */
  int32_t form;                 /* +12: form (costume) number */
  uint32_t player_flags;        /* +16: loadout flags; 0x80000000 team battle, 0x40000000 has a
                                   partner, 0x20000000 fights in its side's second slot */
  int16_t next_loadout;         /* +20: loadout (attachment set) id for the next battle */
  uint16_t reserved_22;         /* +22 */
  /* +24 .. +315: the attachment equipment block (set id in use, ten 28-byte slots, the
     active-seconds counter at +308, the set's flag word at +312), copied whole between
     entries; the words +104 .. +123 inside it are the "extra" words. */
  uint8_t equipment[292];
  int32_t word_316;             /* +316: 100 by default */
  int32_t team_presets[4];      /* +320 .. +332: guard mode and recovery choices of the team */
  int32_t side;                 /* +336: team index 0-3, also the fighter's resource group */
  int32_t control;              /* +340: 0 human, 1 CPU */
  int32_t cpu_strength;         /* +344: CPU strength adjustment 0-255 */
  int32_t pairing;              /* +348 */
  int32_t word_352;             /* +352 */
  int32_t word_356;             /* +356: 128 by default */
  int32_t partner;              /* +360: tag-partner character id, 0 none */
  int32_t alt_characters[kPlayerAltCharacters]; /* +364 .. +376: alternative character ids, 0 none */
  uint8_t companion;            /* +380: non-zero, the entry describes a companion object */
  uint8_t reserved_381[35];     /* +381 .. +415 */
  int32_t scale_inputs[5];      /* +416 .. +432: the attachment scaling inputs */
  uint32_t tournament;          /* +436: tournament entry (guest address) */
} PlayerEntry;

/* The pinned table: the four entries and the 32 bytes of words after them. */
typedef struct PlayerEntryTable {
  PlayerEntry entries[kPlayerEntries];
  int32_t stage;                /* 0x08A40A5C: the stage word */
  int32_t game_mode;            /* 0x08A40A60: the mode word, 6 in a battle royale */
  int32_t word_8;               /* 0x08A40A64 */
  int32_t words_12[3];          /* 0x08A40A68 .. 0x08A40A70 */
  int32_t words_24[2];          /* 0x08A40A74, 0x08A40A78: -1 by default */
} PlayerEntryTable;

SHARED_STATIC_ASSERT(sizeof(PlayerEntry) == 440, "PlayerEntry is 440 bytes");
SHARED_STATIC_ASSERT(sizeof(PlayerEntryTable) == 1792, "the player-entry table is 1792 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, character) == 8, "PlayerEntry +8");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, form) == 12, "PlayerEntry +12");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, player_flags) == 16, "PlayerEntry +16");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, next_loadout) == 20, "PlayerEntry +20");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, equipment) == 24, "PlayerEntry +24");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, word_316) == 316, "PlayerEntry +316");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, team_presets) == 320, "PlayerEntry +320");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, side) == 336, "PlayerEntry +336");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, control) == 340, "PlayerEntry +340");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, cpu_strength) == 344, "PlayerEntry +344");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, pairing) == 348, "PlayerEntry +348");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, word_352) == 352, "PlayerEntry +352");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, word_356) == 356, "PlayerEntry +356");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, partner) == 360, "PlayerEntry +360");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, alt_characters) == 364, "PlayerEntry +364");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, companion) == 380, "PlayerEntry +380");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, scale_inputs) == 416, "PlayerEntry +416");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntry, tournament) == 436, "PlayerEntry +436");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntryTable, stage) == 1760, "stage word");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntryTable, game_mode) == 1764, "mode word");
SHARED_STATIC_ASSERT(__builtin_offsetof(PlayerEntryTable, words_24) == 1784, "last words");

#endif
