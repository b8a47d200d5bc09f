/* A hit volume set: one attack's volumes with their window, attack words and the histories
   of whom it has hit and touched. Fighters hold theirs at +3268 (and a second at +5712), shots
   at +100; scripts address the fields by offset and the host reads +0 and +72. Pointers are
   guest addresses. */
#ifndef SHARED_HIT_VOLUME_SET_H
#define SHARED_HIT_VOLUME_SET_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kHitHistory = 16, kHitVolumeSetBytes = 804 };

/* Bits of the state word. */
enum {
  kHitSetOpen = 0x1,       /* volumes testable */
  kHitSetScheduled = 0x2,  /* the window was started this frame */
  kHitSetEnded = 0x4,
  kHitSetOff = 0x8,
  kHitSetHeld = 0x10,      /* HitSetOpenTests refuses */
  kHitSetSecondWindow = 0x20
};

typedef struct HitVolumeSet {
  uint32_t state;             /* +0 */
  float start_delay;          /* +4: negative = none pending */
  float active_time;          /* +8: -1.0 or less idle; -0.1 after the window */
  float second_delay;         /* +12 */
  float second_length;        /* +16: -1.0 or less no second window */
  int32_t per_target_limit;   /* +20: above 0 limits */
  int32_t total_limit;        /* +24: above 0 limits; reaching it ends the window */
  float rehit_delay;          /* +28: negative: never hit again */
  float recontact_interval;   /* +32: negative: never again */
  uint32_t flags_a;           /* +36: bit 0x1 stops the ended-time count */
  uint32_t flags_b;           /* +40: the clash rules' property bits */
  uint32_t flags_c;           /* +44 */
  int32_t strength;           /* +48 */
  int32_t height_class;       /* +52 */
  int32_t level;              /* +56: 0-3 */
  int32_t reactions[3];       /* +60: on the ground, on a counter hit, in the air */
  int32_t attack_value;       /* +72 */
  float combo_decay;          /* +76 */
  float combo_scale;          /* +80 */
  float chip_factor;          /* +84 */
  int32_t reaction_count;     /* +88 */
  float defender_gain;        /* +92 */
  float attacker_gain_factor; /* +96 */
  float attacker_gain_rate;   /* +100 */
  int32_t stun[3];            /* +104: on hit, on counter hit, on guard */
  int32_t word_116;           /* +116 */
  float knockback[2];         /* +120: speed and factor */
  float guard_push[2];        /* +128: speed and factor */
  float reaction_params[4];   /* +136 */
  float value_152;            /* +152 */
  float launch[2];            /* +156 */
  int32_t hit_stop;           /* +164 */
  int32_t hit_stop_delay;     /* +168 */
  int32_t cancel_time;        /* +172 */
  float knockback_dir[3];     /* +176 */
  uint32_t trajectory[5];     /* +188: frames, hang, distance, speed, time */
  uint32_t trajectory_alt[5]; /* +208 */
  int32_t reaction_ids[3];    /* +228 */
  int32_t launch_angle;       /* +240: 16-bit angle bending a knock-down's launch; kept by the reset */
  uint8_t kept_244[4];        /* +244: not touched by the reset */
  int32_t value_248;          /* +248 */
  int32_t effects[4];         /* +252: hit, guard or grab, stage spark, shot clash */
  int32_t effect_variants[4]; /* +268 */
  int32_t start_sound;        /* +284 */
  int32_t hits;               /* +288: hits counted in this window */
  float open_time;            /* +292: time since the start delay ran out */
  float ended_time;           /* +296 */
  float window_length;        /* +300 */
  int32_t window_id;          /* +304 */
  int32_t hit_class[kHitHistory];     /* +308: 0 fighter, 1 shot */
  int32_t hit_id[kHitHistory];        /* +372: -1 free */
  int32_t hit_count[kHitHistory];     /* +436 */
  float hit_time[kHitHistory];        /* +500 */
  int32_t contact_class[kHitHistory]; /* +564: 0 fighter, 1 shot, 4 the anonymous target */
  int32_t contact_id[kHitHistory];    /* +628: -1 free */
  float contact_time[kHitHistory];    /* +692 */
  uint32_t saved[4];          /* +756: +36, +40, +44 and +52 before the last reset */
  uint32_t owner;             /* +772: the owner fighter */
  int32_t owner_class;        /* +776: 0 fighter, 1 shot */
  int32_t owner_id;           /* +780 */
  uint32_t time_step;         /* +784: the owner's float step */
  int32_t volume_kind;        /* +788: 1 sphere, 2 capsule, 3 box */
  uint32_t volumes;           /* +792 */
  uint32_t positions;         /* +796: one point a volume, or 0 */
  int32_t volume_count;       /* +800 */
} HitVolumeSet;

SHARED_STATIC_ASSERT(sizeof(HitVolumeSet) == kHitVolumeSetBytes, "HitVolumeSet");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, attack_value) == 72, "HitVolumeSet +72");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, knockback_dir) == 176, "HitVolumeSet +176");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, launch_angle) == 240, "HitVolumeSet +240");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, value_248) == 248, "HitVolumeSet +248");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, start_sound) == 284, "HitVolumeSet +284");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, hit_class) == 308, "HitVolumeSet +308");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, contact_class) == 564, "HitVolumeSet +564");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, saved) == 756, "HitVolumeSet +756");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, owner) == 772, "HitVolumeSet +772");
SHARED_STATIC_ASSERT(__builtin_offsetof(HitVolumeSet, volume_count) == 800, "HitVolumeSet +800");

#endif
