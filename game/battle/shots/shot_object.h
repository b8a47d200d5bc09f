// A shot (3668 bytes): a fighter's attack with a hit volume set of its own, kept in the
// owner's shot list and moved by a task of its own. Its parameter record (236 bytes) and kind
// block (172 bytes) come from the package's shot definitions; its task's record (448 bytes)
// starts 4 bytes before the task's work pointer.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"
#include "shared/hit_volume_set.h"

SDK_EXTERN_C_BEGIN

// A node of a fighter's shot list. The list's head lies in the fighter (+11012) and carries
// the data word 1, which ends a walk.
struct ShotListNode {
  uint32_t data;  // the shot, or 1 at the head
  ShotListNode* previous;
  ShotListNode* next;
};
static_assert(sizeof(ShotListNode) == 12);

enum {
  kShotObjectBytes = 3668,
  kShotParamsBytes = 236,
  kShotKindParamsBytes = 172,
  kShotTaskWorkBytes = 448,
  kShotListEnd = 1,
  kShotPoolSize = 100,
  kFighterShotList = 11012,
  kShotKinds = 6,
  kShotVolumeSlots = 11
};

// The parameter record a definition's source record is built into.
struct ShotParams {
  uint32_t class_flags;      // +0: shot +16
  uint32_t mode_flags;       // +4: shot +20
  uint32_t behaviour_flags;  // +8: shot +24
  uint32_t contact_flags;    // +12: set +36
  uint32_t attack_flags;     // +16: set +40
  uint32_t set_words_44[4];  // +20: set +44..+56
  int32_t reactions[3];      // +36: set +60..+68
  int32_t damage;            // +48: set +72
  float set_floats_76[3];    // +52: set +76..+84
  float defender_gain;       // +64: set +92 after / 100
  float attacker_gains[2];   // +68: set +96, +100
  uint32_t trajectory[2];    // +76: set +188/+208, +192/+212
  float trajectory_scaled[2];  // +84: set +196/+216, +200/+220 after x 0.01
  uint32_t trajectory_time;  // +92: set +204/+224
  float push[4];             // +96: set +120..+132
  float set_value_152;       // +112: set +152
  int32_t start_delay;       // +116: set +4 = value + 1
  int32_t active_time;       // +120: set +8
  int32_t hit_limit;         // +124: shot +84 (negative: 9999)
  int32_t value_128;         // +128: shot +92
  int32_t rehit;             // +132: set +28 and +32
  int32_t hit_stop[2];       // +136: set +164, +168
  int32_t stun[2];           // +144: set +104 and +108, set +112
  int32_t reaction_ids[2];   // +152: set +228, +232; shot +904, +908
  int32_t value_160;         // +160: shot +72
  float volume_scale;        // +164: shot +80
  float value_168;           // +168: shot +1088
  int32_t bounce_count;      // +172: shot +1096
  int32_t bounce_timing;     // +176: shot +1100
  int32_t bounce_hundredths[2];  // +180: shot +1104, +1108 after x 0.01
  float bounce_gravity;      // +188: shot +1112
  int32_t bounce_shortening;  // +192: shot +1124, updates a landing takes off the bounce count
  float bounce_reach_factor;  // +196: shot +1128, factor of the horizontal reach at a landing
  int32_t effects[6];        // +200: three {effect id, variant} pairs
  uint32_t word_224;         // +224
  uint32_t volume_list;      // +228: package offset of the volume list
  uint32_t next_definition;  // +232: package offset of a further definition
};
static_assert(sizeof(ShotParams) == kShotParamsBytes);
static_assert(__builtin_offsetof(ShotParams, defender_gain) == 64);
static_assert(__builtin_offsetof(ShotParams, push) == 96);
static_assert(__builtin_offsetof(ShotParams, value_160) == 160);
static_assert(__builtin_offsetof(ShotParams, effects) == 200);
static_assert(__builtin_offsetof(ShotParams, volume_list) == 228);

// A behaviour kind's block: the common fields, then the kind's own up to 132 bytes.
struct ShotKindParams {
  int32_t kind;              // +0
  int32_t anchor_node;       // +4
  int32_t start_offset[3];   // +8: hundredths
  int32_t aim_node;          // +20
  int32_t launch_angles[4];  // +24: 16-bit units
  int32_t life;              // +40
  int32_t linger;            // +44
  int32_t speed;             // +48: hundredths (kind 5: the attach mode)
  float speed_factor;        // +52
  int32_t min_speed;         // +56: hundredths
  int32_t max_speed;         // +60: hundredths
  uint32_t kind_words[27];   // +64
};
static_assert(sizeof(ShotKindParams) == kShotKindParamsBytes);
static_assert(__builtin_offsetof(ShotKindParams, life) == 40);
static_assert(__builtin_offsetof(ShotKindParams, kind_words) == 64);

// A definition in package data: how many shots of which kind it spawns, and from what.
struct ShotSpawnRecord {
  uint32_t flags;            // +0
  int32_t owner_index;       // +4: package head word index (24 and up) of the fighter
  int32_t model_index;       // +8: the same for the model
  int32_t kind;              // +12
  int32_t effect_type;       // +16
  int32_t effect_number;     // +20
  int32_t tag;               // +24
  int32_t count;             // +28
  uint32_t params_offset;    // +32: package offset of the parameter source record
  uint32_t kinds_offset;     // +36: package offset of the kind blocks
  uint32_t owner;            // +40: resolved at load
  uint32_t model;            // +44: resolved at load
};
static_assert(sizeof(ShotSpawnRecord) == 48);

struct ShotTaskWork;

struct ShotObject {
  uint32_t pool_link;          // +0: the pool's link while free, never cleared by creation
  ShotListNode node;           // +4
  uint32_t class_flags;        // +16
  uint32_t mode_flags;         // +20: bit 0x200 a light shot (5 stun frames)
  uint32_t behaviour_flags;    // +24
  uint32_t state;              // +28
  uint32_t end_state;          // +32
  uint32_t word_36;            // +36
  int32_t kind;                // +40: behaviour kind 0-5
  int32_t id;                  // +44: 1000-1099, -1 without a free slot
  int32_t bounds_box;          // +48
  FighterObject* owner;        // +52: the fighter whose attack the shot is
  FighterObject* last_hit;     // +56
  uint32_t model;              // +60
  uint32_t effect_model;       // +64
  uint32_t stage_object;       // +68: a stage collision object the shot owns
  int32_t value_72;            // +72
  float time_step;             // +76
  float volume_scale;          // +80
  float hit_limit;             // +84
  float hits_used;             // +88
  float value_92;              // +92
  uint32_t word_96;            // +96
  HitVolumeSet set;            // +100
  int32_t reaction_ids[2];     // +904
  int32_t attack_id;           // +912: the owner's action at creation; the attack identifier of its hits
  int32_t action_time_limit;   // +916
  uint32_t change_flags;       // +920
  int32_t change_at;           // +924: -1 none
  uint32_t change_values[16];  // +928
  int32_t timers[5];           // +992
  SdkVec3 position;            // +1012
  SdkVec3 previous_position;   // +1024
  SdkVec3 frame_start;         // +1036
  SdkVec3 direction;           // +1048
  float speed;                 // +1060
  float speed_factor;          // +1064
  float min_speed;             // +1068
  float max_speed;             // +1072
  float vertical_speed;        // +1076
  float vertical_change;       // +1080
  float heading;               // +1084: degrees
  float value_1088;            // +1088
  float contact_factor;        // +1092
  int32_t bounce_count;        // +1096
  int32_t bounce_timing;       // +1100
  float bounce_scaled[2];      // +1104
  float bounce_gravity_2;      // +1112
  float bounce_speed;          // +1116
  float bounce_gravity;        // +1120
  int32_t bounce_shortening;   // +1124
  float bounce_reach_factor;   // +1128
  int32_t stun;                // +1132: stun frames of its hits when positive
  uint8_t reserved_1136[8];    // +1136
  uint32_t attach_model;       // +1144
  int32_t attach_node;         // +1148
  uint32_t attach_flags;       // +1152
  int32_t effect_type;         // +1156
  int32_t effect_number;       // +1160
  ShotSpawnRecord* definition; // +1164
  ShotParams params;           // +1168
  ShotKindParams kind_params;  // +1404
  uint8_t reserved_1576[1236]; // +1576
  int32_t pause_counter;       // +2812
  uint32_t pause_mode;         // +2816
  uint32_t package;            // +2820
  int32_t words_2824[2];       // +2824
  ShotKindParams* kind_block;  // +2832
  uint32_t* effect_link;       // +2836
  ShotObject* parent;          // +2840
  ShotObject* first_child;     // +2844
  uint32_t task;               // +2848: the shot's ShotTaskWork; its +344 names the live shot
  int32_t contacts;            // +2852
  int32_t counted_hits;        // +2856
  int32_t volumes_built;       // +2860
  uint8_t spheres[kShotVolumeSlots][28];   // +2864
  uint8_t capsules[kShotVolumeSlots][44];  // +3172
  uint8_t reserved_3656[12];   // +3656
};
static_assert(sizeof(ShotObject) == kShotObjectBytes);
static_assert(__builtin_offsetof(ShotObject, class_flags) == 16);
static_assert(__builtin_offsetof(ShotObject, owner) == 52);
static_assert(__builtin_offsetof(ShotObject, set) == 100);
static_assert(__builtin_offsetof(ShotObject, attack_id) == 912);
static_assert(__builtin_offsetof(ShotObject, timers) == 992);
static_assert(__builtin_offsetof(ShotObject, position) == 1012);
static_assert(__builtin_offsetof(ShotObject, direction) == 1048);
static_assert(__builtin_offsetof(ShotObject, speed) == 1060);
static_assert(__builtin_offsetof(ShotObject, heading) == 1084);
static_assert(__builtin_offsetof(ShotObject, stun) == 1132);
static_assert(__builtin_offsetof(ShotObject, attach_flags) == 1152);
static_assert(__builtin_offsetof(ShotObject, definition) == 1164);
static_assert(__builtin_offsetof(ShotObject, params) == 1168);
static_assert(__builtin_offsetof(ShotObject, kind_params) == 1404);
static_assert(__builtin_offsetof(ShotObject, pause_counter) == 2812);
static_assert(__builtin_offsetof(ShotObject, task) == 2848);
static_assert(__builtin_offsetof(ShotObject, spheres) == 2864);
static_assert(__builtin_offsetof(ShotObject, capsules) == 3172);

// The shot task's record; the task's work area begins at +4.
struct ShotTaskWork {
  uint32_t header_word;        // +0: the task header's last word
  uint32_t flags;              // +4
  uint32_t state_copy;         // +8
  int32_t task_state;          // +12
  int32_t life;                // +16
  int32_t linger;              // +20
  int32_t life_left;           // +24
  uint32_t word_28;            // +28
  float main_matrix[16];       // +32
  float drawn_matrix[16];      // +96
  float start_matrix[16];      // +160
  SdkVec3 start_point;         // +224
  float length;                // +236: beam length or distance travelled
  float max_length;            // +240
  const float* anchor;         // +244: the anchor node's matrix
  SdkVec3 start_offset;        // +248: in the anchor's frame
  const float* aim_anchor;     // +260: the frame of the launch angles
  SdkVec3 launch_direction;    // +264: in the aim anchor's frame
  SdkVec3 owner_aim_axis;      // +276: Z axis of the owner's aim node
  SdkVec3 launch_heading;      // +288: the launch direction in the world (bounce heading)
  int32_t pitch;               // +300: 16-bit angle units
  int32_t yaw;                 // +304
  SdkVec3 contact_point;       // +308
  SdkVec3 contact_direction;   // +320
  FighterObject* owner;        // +332
  int32_t owner_action;        // +336
  FighterObject* target;       // +340
  ShotObject* shot;            // +344
  const float* target_matrix;  // +348: the homing or return target's world matrix
  SdkVec3 target_offset;       // +352
  float turn_rate;             // +364: blend factor per update
  float near_range;            // +368
  float cone;                  // +372: degrees
  int32_t frames_unhomed;      // +376: frames without homing
  int32_t forced_delay;        // +380
  int32_t forced_window;       // +384
  int32_t homing_frames;       // +388: kind 1
  int32_t return_timer;        // +392: kind 4; below 0 returning
  int32_t return_node;         // +396: kind 4
  int32_t turn_back_contacts;  // +400: kind 4; also the flat mode's return node
  SdkVec3 random_base;         // +404: kind 1, hundredths scaled
  float value_416;             // +416
  int32_t* notify_slot;        // +420
  int32_t attach_mode;         // +424
  uint32_t update;             // +428
  uint32_t end;                // +432
  uint8_t reserved_436[12];    // +436
};
static_assert(sizeof(ShotTaskWork) == kShotTaskWorkBytes);
static_assert(__builtin_offsetof(ShotTaskWork, drawn_matrix) == 96);
static_assert(__builtin_offsetof(ShotTaskWork, length) == 236);
static_assert(__builtin_offsetof(ShotTaskWork, anchor) == 244);
static_assert(__builtin_offsetof(ShotTaskWork, pitch) == 300);
static_assert(__builtin_offsetof(ShotTaskWork, contact_point) == 308);
static_assert(__builtin_offsetof(ShotTaskWork, owner) == 332);
static_assert(__builtin_offsetof(ShotTaskWork, turn_rate) == 364);
static_assert(__builtin_offsetof(ShotTaskWork, random_base) == 404);
static_assert(__builtin_offsetof(ShotTaskWork, shot) == 344);
static_assert(__builtin_offsetof(ShotTaskWork, notify_slot) == 420);

// The set's attack level word (+156) and tag (+336) that the computer player compares.
static inline int32_t ShotWord156(const ShotObject* shot) { return shot->set.level; }
static inline int32_t ShotTag(const ShotObject* shot) { return shot->set.reaction_ids[2]; }

// The shot task record of the shot, null without a task.
static inline ShotTaskWork* ShotTaskOf(const ShotObject* shot) {
  return reinterpret_cast<ShotTaskWork*>(static_cast<uintptr_t>(shot->task));
}

// The live shot a hit record was copied from: its task's shot; null without a task.
static inline ShotObject* ShotLiveOf(const ShotObject* record) {
  const ShotTaskWork* task = record == nullptr ? nullptr : ShotTaskOf(record);
  return task == nullptr ? nullptr : task->shot;
}

// The fighter's shot list head and its first node (the head's next, null for a list never linked).
static inline ShotListNode* ChrShotListHead(FighterObject* fighter) {
  return reinterpret_cast<ShotListNode*>(reinterpret_cast<uint8_t*>(fighter) + kFighterShotList);
}
static inline ShotListNode* ChrShotListFirst(const FighterObject* fighter) {
  return ChrShotListHead(const_cast<FighterObject*>(fighter))->next;
}

SDK_EXTERN_C_END

// Calls fn(shot) for each shot of the fighter's list, to the head's end mark (at most the
// pool's count, so a broken link cannot loop).
template <typename Fn>
inline void ChrForEachShot(const FighterObject* fighter, Fn fn) {
  if (fighter == nullptr) return;
  const ShotListNode* node = ChrShotListFirst(fighter);
  for (int32_t n = 0; node != nullptr && node->data != kShotListEnd && n < kShotPoolSize; ++n, node = node->next) {
    if (node->data != 0) fn(reinterpret_cast<ShotObject*>(node->data));
  }
}
