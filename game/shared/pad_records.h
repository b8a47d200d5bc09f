/* The game's pad records, as the host's input features read and write them: four
   `PadRecord`s, the combined `PadSummary` after them, the remapped entries, and the 16-byte
   controller samples of the peek buffer and the per-pad sample areas. The controller block
   that replays and online play copy whole starts at the first record and is 924 bytes. */
#ifndef SHARED_PAD_RECORDS_H
#define SHARED_PAD_RECORDS_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum {
  kPadRecords = 4,
  kPadSamplesPerRead = 5,
  kPadControllerBlockBytes = 924,
  /* The button word: HOME and HOLD moved up, the stick direction flags added. */
  kPadButtonHome = (int32_t)0x80000000,
  kPadButtonHold = 0x40000000,
  kPadStickUp = 0x10000,
  kPadStickDown = 0x20000,
  kPadStickLeft = 0x40000,
  kPadStickRight = 0x80000,
  kPadStickAny = 0x10000000,
  kPadSecondStickAny = 0x20000000,
  /* Flick flags. */
  kPadFlickUp = 1,
  kPadFlickDown = 2,
  kPadFlickLeft = 4,
  kPadFlickRight = 8
};

/* One controller sample as the system gives it. */
typedef struct PadSample {
  uint32_t time_stamp;
  uint32_t buttons;
  uint8_t stick_x;
  uint8_t stick_y;
  uint8_t reserved[6];
} PadSample;

typedef struct PadRecord {
  uint16_t flags;               /* +0x00: bit 0x8 cleared when the main loop ends */
  int16_t source;               /* +0x02: -1 unassigned */
  int16_t words_04[3];          /* +0x04 */
  uint16_t unused_0a;           /* +0x0A */
  uint32_t previous_buttons;    /* +0x0C */
  uint32_t buttons;             /* +0x10 */
  uint32_t pressed;             /* +0x14 */
  uint32_t released;            /* +0x18 */
  uint32_t repeat;              /* +0x1C */
  int16_t stick_x;              /* +0x20: -128..126 after the dead zone */
  int16_t stick_y;              /* +0x22 */
  int16_t second_stick_x;       /* +0x24: filled from the network only */
  int16_t second_stick_y;       /* +0x26 */
  int16_t previous_travel;      /* +0x28 */
  int16_t previous_second_magnitude; /* +0x2A */
  int16_t previous_angle;       /* +0x2C */
  int16_t previous_second_angle; /* +0x2E */
  int16_t magnitude;            /* +0x30 */
  int16_t second_magnitude;     /* +0x32 */
  int16_t angle;                /* +0x34: degrees 0..359 */
  int16_t second_angle;         /* +0x36 */
  int16_t sector;               /* +0x38: 0..16, -1 centred */
  int16_t second_sector;        /* +0x3A */
  uint8_t bytes_3c[6];          /* +0x3C */
  uint8_t byte_42;              /* +0x42: 0 after a reset */
  uint8_t byte_43;              /* +0x43: 1 after a reset */
  uint8_t bytes_44[4];          /* +0x44: 255 after a reset */
  uint8_t update_bytes[12];     /* +0x48: cleared by every update */
  int16_t words_54[2];          /* +0x54 */
  uint32_t word_58;             /* +0x58 */
  int16_t repeat_counter;       /* +0x5C */
  uint16_t flick_flags;         /* +0x5E */
  int16_t travel;               /* +0x60: |X| + |Y| */
  int16_t word_62;              /* +0x62 */
  int16_t frames_since_flick;   /* +0x64: 256 after a reset */
  uint16_t unused_66;           /* +0x66 */
} PadRecord;

/* The combined record: the ORs of the buttons and edges and the sums of the sticks, in the
   places a record holds them. */
typedef PadRecord PadSummary;

/* A remapped pad entry: the remapped edges and buttons, then the pad's four stick shorts. */
typedef struct PadRemapEntry {
  uint32_t pressed;
  uint32_t buttons;
  uint32_t repeat;
  int16_t sticks[4];
} PadRemapEntry;

SHARED_STATIC_ASSERT(sizeof(PadSample) == 16, "PadSample is 16 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadSample, buttons) == 4, "sample buttons");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadSample, stick_x) == 8, "sample stick X");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadSample, stick_y) == 9, "sample stick Y");
SHARED_STATIC_ASSERT(sizeof(PadRecord) == 104, "PadRecord is 104 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, source) == 0x02, "source index");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, words_04) == 0x04, "+0x04");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, previous_buttons) == 0x0C, "previous");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, buttons) == 0x10, "buttons");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, pressed) == 0x14, "pressed");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, released) == 0x18, "released");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, repeat) == 0x1C, "repeat");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, stick_x) == 0x20, "stick X");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, stick_y) == 0x22, "stick Y");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, second_stick_x) == 0x24, "second X");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, second_stick_y) == 0x26, "second Y");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, previous_travel) == 0x28, "prev travel");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, previous_second_magnitude) == 0x2A, "+0x2A");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, previous_angle) == 0x2C, "prev angle");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, previous_second_angle) == 0x2E, "+0x2E");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, magnitude) == 0x30, "magnitude");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, second_magnitude) == 0x32, "+0x32");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, angle) == 0x34, "angle");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, second_angle) == 0x36, "second angle");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, sector) == 0x38, "sector");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, second_sector) == 0x3A, "second sector");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, bytes_3c) == 0x3C, "+0x3C");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, byte_42) == 0x42, "+0x42");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, byte_43) == 0x43, "+0x43");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, bytes_44) == 0x44, "+0x44");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, update_bytes) == 0x48, "+0x48");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, words_54) == 0x54, "+0x54");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, word_58) == 0x58, "+0x58");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, repeat_counter) == 0x5C, "repeat counter");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, flick_flags) == 0x5E, "flick flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, travel) == 0x60, "travel");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, word_62) == 0x62, "+0x62");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRecord, frames_since_flick) == 0x64, "flick frames");
SHARED_STATIC_ASSERT(sizeof(PadRemapEntry) == 20, "PadRemapEntry is 20 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRemapEntry, buttons) == 4, "remapped buttons");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRemapEntry, repeat) == 8, "remapped repeat");
SHARED_STATIC_ASSERT(__builtin_offsetof(PadRemapEntry, sticks) == 12, "remapped sticks");
/* The records, the summary and the remapped entries follow each other. */
SHARED_STATIC_ASSERT(kPadRecords * sizeof(PadRecord) == 0x08BB6104 - 0x08BB5F64, "summary");
SHARED_STATIC_ASSERT(sizeof(PadSummary) == 0x08BB616C - 0x08BB6104, "remapped entries");

#endif
