// A shot's record as the fighters' code reads it: its node in the owner's shot list, its
// hit volume set, its tag words and its motion. The pool and the shot task own the rest.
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

enum { kShotObjectBytes = 3668, kShotListEnd = 1, kShotPoolSize = 100, kFighterShotList = 11012 };

struct ShotObject {
  uint32_t pool_link;
  ShotListNode node;          // +4
  uint32_t words_16[21];      // +16
  HitVolumeSet set;           // +100
  uint8_t reserved_904[108];  // +904
  SdkVec3 position;           // +1012
  SdkVec3 previous_position;  // +1024
  SdkVec3 frame_start;        // +1036
  SdkVec3 direction;          // +1048
  float speed;                // +1060
  uint8_t reserved_1064[2604];
};
static_assert(sizeof(ShotObject) == kShotObjectBytes);
static_assert(__builtin_offsetof(ShotObject, set) == 100);
static_assert(__builtin_offsetof(ShotObject, position) == 1012);
static_assert(__builtin_offsetof(ShotObject, direction) == 1048);
static_assert(__builtin_offsetof(ShotObject, speed) == 1060);

// The set's attack level word (+156) and tag (+336) that the computer player compares.
static inline int32_t ShotWord156(const ShotObject* shot) { return shot->set.level; }
static inline int32_t ShotTag(const ShotObject* shot) { return shot->set.reaction_ids[2]; }

// The first node of the fighter's shot list (the head's next), null for a list never linked.
static inline ShotListNode* ChrShotListFirst(const FighterObject* fighter) {
  const auto* head = reinterpret_cast<const ShotListNode*>(reinterpret_cast<const uint8_t*>(fighter) + kFighterShotList);
  return head->next;
}

SDK_EXTERN_C_END

// Calls fn(shot) for each shot of the fighter's list, to the head's end mark (at most the
// pool's count, so a broken link cannot loop).
template <typename Fn>
inline void ChrForEachShot(const FighterObject* fighter, Fn fn) {
  if (fighter == nullptr) return;
  const ShotListNode* node = ChrShotListFirst(fighter);
  for (int32_t n = 0; node != nullptr && node->data != kShotListEnd && n < kShotPoolSize; ++n, node = node->next) {
    if (node->data != 0) fn(reinterpret_cast<const ShotObject*>(node->data));
  }
}
