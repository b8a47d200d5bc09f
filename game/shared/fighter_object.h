/* The fighter object (11712 bytes): the globals block of a fighter's package script, which
   the script's global operands address. Only the fields that other subsystems read are named;
   the bytes between them belong to the fighter's other fields. Pointers are guest
   addresses (u32) because the host compiles this record too. */
#ifndef SHARED_FIGHTER_OBJECT_H
#define SHARED_FIGHTER_OBJECT_H

#include <stdint.h>

#include "shared/hit_volume_set.h"
#include "shared/shared_assert.h"

enum { kFighterObjectBytes = 11712, kFighterStatusSlots = 6, kFighterTimedStates = 5 };

/* A status slot (84 bytes): its end conditions, its kind (-1 when free) and the effect's
   words: flag words other code tests, summed values and multipliers (1.0 when cleared). */
typedef struct FighterStatusSlot {
  uint32_t flags;
  int32_t kind;
  int32_t timer;                /* +8: frames; counts down while positive */
  int32_t action;               /* +12: the fighter's action when the slot was added */
  uint32_t flags_a;             /* +16 */
  uint32_t flags_b;             /* +20 */
  float value_a;                /* +24 */
  float value_b;                /* +28 */
  float scale_d;                /* +32 */
  float gauge_scale;            /* +36 */
  float dealt_scale;            /* +40 */
  float taken_scale;            /* +44 */
  float motion_scale;           /* +48 */
  int32_t stack;                /* +52 */
  uint8_t reserved_56[12];      /* +56 */
  float drain_rate;             /* +68 */
  uint8_t reserved_72[12];      /* +72 */
} FighterStatusSlot;

/* A timed state: frames left (-100 never expires) and its flag word. */
typedef struct FighterTimedState {
  int32_t frames;
  uint32_t flags;
} FighterTimedState;

/* Bits of the state word at +528. */
enum {
  kFighterCreated = 0x1,
  kFighterMain = 0x4,
  kFighterCompanion = 0x8,
  kFighterNoCompanions = 0x10,
  kFighterSharesOwnerVitals = 0x20,
  kFighterSetupAlternative = 0x40,
  kFighterKnockedOut = 0x1000,
  kFighterOffField = 0x80000,
  kFighterRemoved = 0x80
};

/* The input block (168 bytes; the host reads and writes it between the two input routines). */
typedef struct FighterInput {
  uint32_t raw;                 /* +7024: this frame's raw word */
  uint32_t held_previous;       /* +7028 */
  uint32_t held;                /* +7032: the filtered word of this frame */
  uint32_t pressed;             /* +7036 */
  uint32_t changed;             /* +7040 */
  uint32_t released;            /* +7044 */
  uint32_t repeat;              /* +7048: pressed, and every bit held more than 8 frames */
  uint32_t short_latch;         /* +7052: a press stays 2 frames */
  uint32_t long_latch;          /* +7056: a press stays 4 frames */
  uint32_t raw_previous;        /* +7060 */
  uint32_t pad_raw;             /* +7064: the source's word, mapped */
  int16_t pad_values[12];       /* +7068: stick and analog words; +7084 the direction in degrees */
  uint8_t hold_frames[32];      /* +7092: per bit, frames held (at most 255) */
  uint8_t short_frames[32];     /* +7124: per bit, frames since its last press */
  uint8_t long_frames[32];      /* +7156 */
  uint8_t reserved_7188[4];     /* +7188 */
} FighterInput;

typedef struct FighterObject {
  int32_t slot;                 /* +0: the object slot index */
  int32_t player;               /* +4: the player index, -1 for helpers */
  int32_t pad_index;            /* +8: the pad record the fighter reads, -1 none */
  int32_t team;                 /* +12 */
  int32_t character;            /* +16 */
  int32_t costume;              /* +20: the costume index 0-3 */
  uint32_t attach_flags;        /* +24: 0x40000000 a tag-team member */
  int16_t loadout;              /* +28: the attachment loadout id */
  uint8_t reserved_30[2];       /* +30 */
  uint32_t task;                /* +32: the character script's task */
  int32_t model_count;          /* +36: the instances of the table at +40 */
  uint32_t models[12];          /* +40: model instances; the body model is entry 12 (+88) */
  uint32_t model;               /* +88: the fighter's model instance */
  uint32_t side_record;         /* +92: the side (motion) record; its first word's bit 0x4 = facing left */
  uint32_t face_anims[64];      /* +96: the face animation resources (".fan"), up to the first null */
  uint32_t face_poses[8];       /* +352: node pose resources */
  uint32_t face_mouths[8];      /* +384: mouth sequence resources */
  uint8_t reserved_416[64];     /* +416: the face animation state */
  uint32_t face_eye_image;      /* +480: the fighter's own copies of the model's face images */
  uint8_t reserved_484[4];      /* +484 */
  uint32_t face_mouth_image;    /* +488 */
  uint8_t reserved_492[28];     /* +492 */
  float vertical_offset;        /* +520: followed by the pad orbit camera */
  uint8_t reserved_524[4];      /* +524 */
  uint32_t state_flags;         /* +528 */
  uint32_t status[10];          /* +532 .. +571: the status words +532, +536, ... +568 */
  uint8_t reserved_572[52];     /* +572 */
  int32_t base_life;            /* +624: life of one bar of the current parameter set */
  int32_t max_life;             /* +628 */
  uint8_t reserved_632[4];      /* +632 */
  int32_t damage;               /* +636 */
  uint8_t reserved_640[4];      /* +640 */
  int32_t pending_damage;       /* +644 */
  int32_t combo_damage;         /* +648: damage since the fighter last stood free; the HUD's hold word */
  float gauge_max;              /* +652 */
  float gauge;                  /* +656: the special gauge 0-3 */
  uint8_t reserved_660[16];     /* +660 */
  float side_meter;             /* +676: the tag gauge 0-300 */
  int32_t boost_active;         /* +680: 1 in boost mode */
  uint8_t reserved_684[28];     /* +684 */
  int32_t boost_timer;          /* +712: boost time left, tenths of frames */
  int32_t boost_start;          /* +716: the boost timer's start value */
  uint8_t reserved_720[20];     /* +720 */
  FighterStatusSlot status_slots[kFighterStatusSlots]; /* +740 */
  int32_t practice_options[4];  /* +1244: the practice dummy's options, mirrored by the player
                                   entry's team presets */
  uint8_t reserved_1260[20];    /* +1260 */
  float position[3];            /* +1280: the position in the world */
  uint8_t reserved_1292[36];    /* +1292 */
  int32_t facing;               /* +1328: 16-bit angle */
  uint8_t reserved_1332[116];   /* +1332 */
  uint32_t battle_record;       /* +1448: the fighter's battle record, 0 when none */
  uint8_t reserved_1452[4];     /* +1452 */
  float ground_height;          /* +1456: the y of the ground point */
  uint8_t reserved_1460[8];     /* +1460 */
  float floor_value;            /* +1468: the y of the body point */
  uint8_t reserved_1472[40];    /* +1472 */
  int32_t action;               /* +1512: the current action; 19 and 388 are out of play */
  uint8_t reserved_1516[132];   /* +1516 */
  float time_step;              /* +1648: the fighter's step of time (1.0 a frame) */
  int32_t motion_frame;         /* +1652: the current motion frame x 256 */
  uint8_t reserved_1656[1612];  /* +1656 */
  HitVolumeSet attack_set;      /* +3268 */
  uint8_t reserved_4072[4];     /* +4072 */
  uint8_t attack_capsules[528]; /* +4076: 12 capsule volumes of the attack set */
  float attack_points[36];      /* +4604: the attack set's reference point a volume */
  uint8_t reserved_4748[964];   /* +4748 */
  HitVolumeSet second_set;      /* +5712: scheduled by its own script command only */
  uint8_t attack_spheres[336];  /* +6516: 12 sphere volumes, when an action asks for spheres */
  uint8_t reserved_6852[168];   /* +6852 */
  int32_t attack_target_slot;   /* +7020: -1 when an attack window takes an owner */
  FighterInput input;           /* +7024 */
  int32_t input_source;         /* +7192: non-zero exchanges raw words during log play */
  uint32_t command_flags;       /* +7196 */
  uint32_t button_table;        /* +7200 */
  uint32_t command_list;        /* +7204: the special-move command list */
  uint8_t reserved_7208[3712];  /* +7208 */
  int32_t stop_counter;         /* +10920: frames the fighter stands stopped */
  uint8_t reserved_10924[8];    /* +10924 */
  int32_t second_stop;          /* +10932: the second stop counter */
  uint8_t reserved_10936[12];   /* +10936 */
  int32_t hit_stop;             /* +10948: the hit-stop counter */
  uint8_t reserved_10952[72];   /* +10952 */
  uint32_t look_at[4];          /* +11024: the fighter's look-at controllers by slot */
  uint32_t model_colour;         /* +11040: the colour the body model is drawn in */
  uint8_t reserved_11044[4];    /* +11044 */
  uint32_t tint_colour;          /* +11048: the stage's tint as last given */
  uint8_t reserved_11052[56];   /* +11052 */
  int32_t controller;           /* +11108: 0 a human pad, 51 or 52 pad 0, 17 a dummy, others the computer */
  uint8_t reserved_11112[4];    /* +11112 */
  uint32_t cpu_state;           /* +11116: the computer player's state, 0 none */
  uint32_t cpu_awareness;       /* +11120: its awareness record, 0 none */
  uint32_t cpu_moves;           /* +11124: its move table */
  int32_t combo_hits;           /* +11128: hits of the combo the fighter is landing */
  int32_t combo_timer;          /* +11132: frames the combo counter still runs */
  uint8_t reserved_11136[16];   /* +11136 */
  int32_t combo_taken[5];       /* +11152: the combo as taken; +11152 its recorded hits */
  uint8_t reserved_11172[52];   /* +11172 */
  int32_t word_11224;           /* +11224 */
  uint8_t reserved_11228[84];   /* +11228 */
  int32_t rounds_won;           /* +11312 */
  uint32_t voice_flags;         /* +11316: the voice request's flags */
  int32_t voice_frames;         /* +11320: frames since the voice request */
  int32_t voice_priority;       /* +11324: 99 none; a smaller number is more important */
  int32_t voice_current;        /* +11328: a voice id, -1 a streamed voice, 0 none */
  int32_t voice_action;         /* +11332: the action at the voice request */
  uint8_t reserved_11336[8];    /* +11336 */
  uint32_t team_node;           /* +11344: the fighter's TeamListNode */
  uint32_t team_head;           /* +11348: its team list's head block */
  uint32_t team_first;          /* +11352: the list's first object when the fighter joined it */
  uint32_t owner;               /* +11356: the main fighter of a companion object, 0 for main fighters */
  uint32_t next_companion;      /* +11360 */
  uint32_t last_companion;      /* +11364: of a main fighter, its last companion */
  uint32_t partner;             /* +11368: the tag partner */
  uint32_t target;              /* +11372: the current opponent, or 0 */
  uint32_t last_hit;            /* +11376: the last object the fighter hit */
  uint32_t hold_link;           /* +11380 */
  uint32_t grab_link;           /* +11384: a grab link record, word +4 the other player */
  uint8_t reserved_11388[256];  /* +11388 */
  FighterTimedState timed_states[kFighterTimedStates]; /* +11644: entries 0-3 by applier, 4 self-given */
  uint8_t reserved_11684[28];   /* +11684 */
} FighterObject;

/* The status words by their offsets. */
enum FighterStatusWord {
  kFighterStatus532 = 0,
  kFighterStatus540 = 2,
  kFighterStatus548 = 4,
  kFighterStatus552 = 5,
  kFighterStatus556 = 6,
  kFighterStatus560 = 7,
  kFighterStatus564 = 8,
  kFighterStatus568 = 9
};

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
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hit_stop) == 10948, "FighterObject hit stop");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, side_record) == 92, "FighterObject side record");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, vertical_offset) == 520, "FighterObject +520");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, max_life) == 628, "FighterObject max life");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, damage) == 636, "FighterObject damage");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, pending_damage) == 644, "FighterObject pending damage");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, position) == 1280, "FighterObject position");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, facing) == 1328, "FighterObject facing");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, ground_height) == 1456, "FighterObject ground height");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, floor_value) == 1468, "FighterObject floor value");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, stop_counter) == 10920, "FighterObject stop counter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, second_stop) == 10932, "FighterObject second stop");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, battle_record) == 1448, "FighterObject battle record");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, model_colour) == 11040, "FighterObject model colour");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, tint_colour) == 11048, "FighterObject tint colour");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, time_step) == 1648, "FighterObject time step");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, motion_frame) == 1652, "FighterObject motion frame");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_set) == 3268, "FighterObject attack set");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_capsules) == 4076, "FighterObject attack capsules");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_points) == 4604, "FighterObject attack points");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, second_set) == 5712, "FighterObject second set");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_spheres) == 6516, "FighterObject attack spheres");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_target_slot) == 7020, "FighterObject +7020");
SHARED_STATIC_ASSERT(sizeof(FighterStatusSlot) == 84, "FighterStatusSlot");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterStatusSlot, flags_a) == 16, "status slot flag word A");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterStatusSlot, motion_scale) == 48, "status slot motion scale");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterStatusSlot, drain_rate) == 68, "status slot drain rate");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attach_flags) == 24, "FighterObject attachment flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, base_life) == 624, "FighterObject base life");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_damage) == 648, "FighterObject combo damage");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, gauge) == 656, "FighterObject gauge");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, side_meter) == 676, "FighterObject side meter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, boost_active) == 680, "FighterObject boost");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, boost_timer) == 712, "FighterObject boost timer");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, boost_start) == 716, "FighterObject boost start");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status_slots) == 740, "FighterObject status slots");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, rounds_won) == 11312, "FighterObject rounds won");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, owner) == 11356, "FighterObject owner");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, voice_flags) == 11316, "FighterObject voice flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, voice_action) == 11332, "FighterObject voice action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, timed_states) == 11644, "FighterObject timed states");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, look_at) == 11024, "FighterObject look-at slots");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, partner) == 11368, "FighterObject partner");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, target) == 11372, "FighterObject target");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hold_link) == 11380, "FighterObject hold link");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, grab_link) == 11384, "FighterObject grab link");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, practice_options) == 1244, "FighterObject practice options");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_hits) == 11128, "FighterObject combo hits");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_taken) == 11152, "FighterObject combo taken");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, word_11224) == 11224, "FighterObject +11224");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, rounds_won) == 11312, "FighterObject rounds won");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, last_hit) == 11376, "FighterObject last hit");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, pad_index) == 8, "FighterObject pad index");
SHARED_STATIC_ASSERT(sizeof(FighterInput) == 168, "FighterInput");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.held) == 7032, "FighterObject held word");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.pressed) == 7036, "FighterObject pressed word");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.pad_raw) == 7064, "FighterObject raw word");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.pad_values) == 7068, "FighterObject pad values");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.long_frames) == 7156, "FighterObject long frames");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input_source) == 7192, "FighterObject input source");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, command_list) == 7204, "FighterObject command list");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_poses) == 352, "FighterObject face poses");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_mouths) == 384, "FighterObject face mouths");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_eye_image) == 480, "FighterObject eye image");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_mouth_image) == 488, "FighterObject mouth image");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, loadout) == 28, "FighterObject loadout");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, task) == 32, "FighterObject task");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, model_count) == 36, "FighterObject model count");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, models) == 40, "FighterObject models");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, controller) == 11108, "FighterObject controller");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, cpu_state) == 11116, "FighterObject CPU state");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, cpu_awareness) == 11120, "FighterObject CPU awareness");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, team_node) == 11344, "FighterObject team node");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, last_companion) == 11364, "FighterObject last companion");

#endif
