// A shot (3668 bytes): the fields hit resolution reads of a shot's hit record, which is a copy
// of the shot. The rest of the record belongs to the shots' own code.
#pragma once

#include <stdint.h>

#include "shared/hit_volume_set.h"

enum { kShotObjectBytes = 3668 };

struct ShotObject {
  uint8_t reserved_0[20];
  uint32_t flags;                /* +20: bit 0x200 a light shot (5 stun frames) */
  uint8_t reserved_24[28];
  uint32_t attacker;             /* +52: the fighter whose attack the shot is */
  uint8_t reserved_56[44];
  HitVolumeSet set;              /* +100 */
  uint8_t reserved_904[8];
  int32_t attack_id;             /* +912: the attack identifier of the shot's hits */
  uint8_t reserved_916[168];
  float heading;                 /* +1084: degrees */
  uint8_t reserved_1088[44];
  int32_t stun;                  /* +1132: stun frames of its hits when positive */
  uint8_t reserved_1136[1712];
  uint32_t task;                 /* +2848: the shot's task; its work +344 names the live shot */
  uint8_t reserved_2852[816];
};

static_assert(sizeof(ShotObject) == kShotObjectBytes);

// The live shot a hit record was copied from: its task's work word +344; null without a task.
inline ShotObject* ShotLiveOf(const ShotObject* record) {
  if (record == nullptr || record->task == 0) return nullptr;
  const uint32_t live = *reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(record->task + 344));
  return reinterpret_cast<ShotObject*>(static_cast<uintptr_t>(live));
}
static_assert(__builtin_offsetof(ShotObject, attacker) == 52);
static_assert(__builtin_offsetof(ShotObject, set) == 100);
static_assert(__builtin_offsetof(ShotObject, attack_id) == 912);
static_assert(__builtin_offsetof(ShotObject, heading) == 1084);
static_assert(__builtin_offsetof(ShotObject, stun) == 1132);
static_assert(__builtin_offsetof(ShotObject, task) == 2848);
