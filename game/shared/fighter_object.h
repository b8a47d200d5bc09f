/* The fighter object (11712 bytes): the globals block of a fighter's package script, which
   the script's global operands address. Only the fields that other subsystems read are named;
   the bytes between them belong to the fighter's other fields. Pointers are guest
   addresses (u32) because the host compiles this record too. */
#ifndef SHARED_FIGHTER_OBJECT_H
#define SHARED_FIGHTER_OBJECT_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kFighterObjectBytes = 11712 };

typedef struct FighterObject {
  int32_t slot;                 /* +0: the object slot index */
  int32_t player;               /* +4: the player index, -1 for helpers */
  uint32_t word_8;              /* +8 */
  int32_t team;                 /* +12 */
  int32_t character;            /* +16 */
  int32_t costume;              /* +20: the costume index 0-3 */
  uint8_t reserved_24[64];      /* +24 */
  uint32_t model;               /* +88: the fighter's model instance */
  uint8_t reserved_92[436];     /* +92 */
  uint32_t state_flags;         /* +528 */
  uint32_t status[10];          /* +532 .. +571: the status words +532, +536, ... +568 */
  uint8_t reserved_572[708];    /* +572 */
  float position[3];            /* +1280: the position in the world */
  uint8_t reserved_1292[220];   /* +1292 */
  int32_t action;               /* +1512: the current action; 19 and 388 are out of play */
  uint8_t reserved_1516[9432];  /* +1516 */
  int32_t hit_stop;             /* +10948: the hit-stop counter */
  uint8_t reserved_10952[760];  /* +10952 */
} FighterObject;

/* The status words by their offsets. */
enum FighterStatusWord { kFighterStatus532 = 0, kFighterStatus552 = 5, kFighterStatus564 = 8 };

SHARED_STATIC_ASSERT(sizeof(FighterObject) == kFighterObjectBytes, "FighterObject");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, player) == 4, "FighterObject player");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, team) == 12, "FighterObject team");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, costume) == 20, "FighterObject costume");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, model) == 88, "FighterObject model");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, action) == 1512, "FighterObject action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, state_flags) == 528, "FighterObject +528");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status) == 532, "FighterObject +532");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status[kFighterStatus552]) == 552, "FighterObject +552");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status[kFighterStatus564]) == 564, "FighterObject +564");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, action) == 1512, "FighterObject action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, position) == 1280, "FighterObject position");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hit_stop) == 10948, "FighterObject hit stop");

#endif
