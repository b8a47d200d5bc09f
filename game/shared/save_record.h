/* The save record at its fixed guest address: what a save keeps of the player's progress,
   and the image a save writes of it. Scripts and the game's rules address its words by
   offset, so every offset here is fixed. Bytes 0-31 are the record's header and never leave
   memory; bytes 32-12,927 are the body that an image carries. */
#ifndef SHARED_SAVE_RECORD_H
#define SHARED_SAVE_RECORD_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum {
  kSaveRecordBytes = 12928,
  kSaveHeaderBytes = 32,
  kSaveBodyBytes = kSaveRecordBytes - kSaveHeaderBytes,
  kSaveVersionChars = 11,
  kSaveOptionsBytes = 7012,
  kSaveRankingBytes = 4580,
  kSaveUnlockBytes = 107,
  kSaveSetupCount = 10,
  kSaveItemSlots = 6,
  kSaveItemFlagBytes = 60,
  kSaveFlag56Bytes = 7,
  kSaveProgressWords = 19,
  kSaveNewRecordFillBytes = 52,
  kSaveStages1 = 52, /* the stages of sub-mode 1's and sub-mode 2's runs */
  kSaveStages2 = 23
};

/* When a save was made: the clock tick and a random number of that moment. */
typedef struct SaveStamp {
  uint32_t tick[2]; /* u64 tick, low word first */
  uint32_t random;
  uint32_t zero;
} SaveStamp;

/* A saved player setup: a name, a character and a colour per variant (0 for players 0 and 1,
   1 for players 2 and 3), and the values the battle entry takes from it. */
typedef struct SaveSetupEntry {
  uint16_t names[12];   /* +0: an IdList, 0xFFFE ends it */
  int16_t character[2]; /* +24 */
  int16_t colour[2];    /* +28 */
  uint16_t extra[4];    /* +32 */
  uint16_t value_c[2];  /* +40 */
  uint32_t value_d[2];  /* +44: always with bit 0x20000000 */
  uint32_t used;        /* +52: 1 a stored setup, 0 reset */
} SaveSetupEntry;

typedef struct SaveRecord {
  uint32_t reserved_0[2];                      /* +0 */
  uint32_t tick[2];                            /* +8: u64 tick of the last save's preparation */
  uint32_t random;                             /* +16: the C library's draw of that moment */
  uint8_t reserved_20[12];                     /* +20 */
  uint8_t reserved_32[16];                     /* +32: the body's first bytes */
  char version[kSaveVersionChars];             /* +48: "TALVOK7 0.0" */
  uint8_t version_end;                         /* +59 */
  uint32_t size;                               /* +60: 12928 */
  SaveStamp stamp;                             /* +64 */
  uint32_t options_gathered;                   /* +80: 1 once options were copied in */
  uint8_t options[kSaveOptionsBytes];          /* +84: the options record */
  uint8_t rankings[kSaveRankingBytes];         /* +7096: the local ranking tables */
  uint8_t unlock_flags[kSaveUnlockBytes];      /* +0x2D9C: unlock flags 0-855, bit n&7 of byte n>>3 */
  uint8_t unlock_spare;                        /* +0x2E07: cleared with the flags */
  SaveSetupEntry setups[kSaveSetupCount];      /* +0x2E08 */
  int16_t item_slots[kSaveItemSlots];          /* +0x3038: the equipped items */
  uint8_t item_flags_a[kSaveItemFlagBytes];    /* +0x3044: obtained items 0-478 */
  uint8_t item_flags_b[kSaveItemFlagBytes];    /* +0x3080: new items 0-478 */
  uint16_t flag_word_1;                        /* +0x30BC */
  uint8_t reserved_30be[2];                    /* +0x30BE */
  uint8_t flags56_a[kSaveFlag56Bytes];         /* +0x30C0 */
  uint8_t flags56_b[kSaveFlag56Bytes];         /* +0x30C7 */
  uint8_t flags56_c[kSaveFlag56Bytes];         /* +0x30CE */
  uint8_t reserved_30d5;                       /* +0x30D5 */
  int16_t value16;                             /* +0x30D6 */
  uint16_t flag_word_2;                        /* +0x30D8 */
  uint8_t reserved_30da[2];                    /* +0x30DA */
  int32_t progress[kSaveProgressWords];        /* +0x30DC: words 5 and 6 the rule table's column and row */
  uint8_t reserved_3128[0x34];                 /* +0x3128 */
  int32_t last_stage_1;                        /* +0x315C: the last stage of sub-mode 1's run */
  /* +0x3160: sub-mode 1's grade per stage (signed, -1 none); 0xFF in a new record */
  uint8_t new_record_fill[kSaveNewRecordFillBytes];
  uint8_t stage_cleared_1[kSaveStages1];       /* +0x3194 */
  int8_t stage_first_clear_1[kSaveStages1];    /* +0x31C8: signed */
  uint8_t stage_seen_1[kSaveStages1];          /* +0x31FC */
  int32_t last_stage_2;                        /* +0x3230 */
  uint8_t progress_list[kSaveStages2];         /* +0x3234: sub-mode 2's cleared stages */
  int8_t stage_first_clear_2[kSaveStages2];    /* +0x324B: signed */
  uint8_t stage_seen_2[kSaveStages2];          /* +0x3262 */
  uint8_t reserved_3279[7];                    /* +0x3279 .. +0x327F */
} SaveRecord;

/* A record as a save writes it: key bytes, the plain body's 16-bit sum and the body,
   scrambled with the key unless key byte A is 0xFF. */
typedef struct SaveImage {
  uint8_t key_a;                  /* +0: 0-127, or 0xFF a plain body */
  uint8_t key_b;                  /* +1 */
  uint8_t zero_2[22];
  uint16_t sum;                   /* +24 */
  uint8_t zero_26[6];
  uint8_t body[kSaveBodyBytes];   /* +32 */
} SaveImage;

enum { kSaveImagePlain = 0xFF };

SHARED_STATIC_ASSERT(sizeof(SaveSetupEntry) == 56, "SaveSetupEntry is 56 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveSetupEntry, value_d) == 44, "setup value d");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveSetupEntry, used) == 52, "setup used word");
SHARED_STATIC_ASSERT(sizeof(SaveRecord) == kSaveRecordBytes, "SaveRecord is 12928 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, tick) == 8, "tick");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, random) == 16, "random");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, version) == 48, "version text");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, size) == 60, "size word");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, stamp) == 64, "stamp");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, options_gathered) == 80, "options gathered");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, options) == 84, "options copy");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, rankings) == 7096, "rankings copy");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, unlock_flags) == 0x2D9C, "unlock flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, setups) == 0x2E08, "saved setups");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, item_slots) == 0x3038, "item slots");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, item_flags_a) == 0x3044, "item flags A");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, item_flags_b) == 0x3080, "item flags B");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, flag_word_1) == 12476, "flag word 1");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, flags56_a) == 12480, "56-bit set a");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, flags56_b) == 12487, "56-bit set b");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, flags56_c) == 12494, "56-bit set c");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, value16) == 12502, "16-bit value");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, flag_word_2) == 12504, "flag word 2");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, progress) == 0x30DC, "progress words");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, new_record_fill) == 12640, "new record's 0xFF block");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, progress_list) == 0x3234, "progress list");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, last_stage_1) == 0x315C, "sub-mode 1 last stage");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, stage_seen_1) == 0x31FC, "sub-mode 1 seen stages");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, last_stage_2) == 0x3230, "sub-mode 2 last stage");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveRecord, stage_seen_2) == 0x3262, "sub-mode 2 seen stages");
SHARED_STATIC_ASSERT(sizeof(SaveImage) == kSaveRecordBytes, "SaveImage is 12928 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveImage, sum) == 24, "image sum");
SHARED_STATIC_ASSERT(__builtin_offsetof(SaveImage, body) == kSaveHeaderBytes, "image body");

enum { kSaveRuleColumn = 5, kSaveRuleRow = 6 };

#endif
