// The visits over the battle's objects, through the team lists.
#include "fighters/chr_for_each.h"

#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"

namespace {

constexpr int32_t kRecordWordOffset = 32;  // the word of the record at +1448 that counts

// Pairs are ordered: two fighters on different teams are visited as (a, b) and later as (b, a).
// The companion test looks at b alone, so a may be of either kind. The next pointers are read
// after fn returns, so a callback must leave both current nodes linked.
void foe_pairs(ChrPairFn fn, bool companions) {
  if (fn == nullptr) return;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* a = ChrTeamFirstNode(team); a != nullptr; a = a->next) {
      for (int32_t other = 0; other < kTeamLists; ++other) {
        if (other == a->object->team) continue;
        for (const TeamListNode* b = ChrTeamFirstNode(other); b != nullptr; b = b->next) {
          if (((b->object->state_flags & kFighterCompanion) != 0) == companions) fn(a->object, b->object);
        }
      }
    }
  }
}

}  // namespace

extern "C" {

uint32_t ChrFlagWord(const FighterObject* object, int32_t word, uint32_t mask) {
  switch (word) {
    case kChrWord532: case kChrWord540: case kChrWord544: case kChrWord548: case kChrWord552:
    case kChrWord556: case kChrWord560: case kChrWord564:
      // The enum value is itself the index into the status words: 2 is 532 + 2 * 4 = +540. A new
      // enumerator has to keep to this.
      return object->status[word] & mask;
    case kChrStatusWordA: return ChrStatusFlagsA(object, mask);
    case kChrStatusWordB: return ChrStatusFlagsB(object, mask);
    case kChrWord528: return object->state_flags & mask;
    case kChrRecordWord:
      if (object->battle_record == 0) return 0;
      return reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(object->battle_record + kRecordWordOffset))[0] & mask;
    default: return 0;
  }
}

void ChrForEach(ChrVisitFn fn, uint32_t user) {
  if (fn == nullptr) return;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    // The step to the next node comes after the call, so fn must not unlink or free the node being
    // visited.
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr) fn(node->object, user);
    }
  }
}

void ChrForEachFoeCompanion(ChrPairFn fn) { foe_pairs(fn, true); }
void ChrForEachFoeFighter(ChrPairFn fn) { foe_pairs(fn, false); }

uint32_t ChrCountTeamFlags(int32_t team, int32_t word, uint32_t mask) {
  const int32_t first = team < 0 ? 0 : team, last = team < 0 ? kTeamLists - 1 : team;
  uint32_t sum = 0;
  for (int32_t t = first; t <= last; ++t) {
    for (const TeamListNode* node = ChrTeamFirstNode(t); node != nullptr; node = node->next) {
      // This adds the masked values, not the objects: two objects with bit 0x4 give 8. Only a mask
      // of 0x1 yields a plain count.
      sum += ChrFlagWord(node->object, word, mask);
    }
  }
  return sum;
}

int32_t ChrCountOthersWithFlags(const FighterObject* fighter, int32_t word, uint32_t mask) {
  int32_t count = 0;
  for (int32_t t = 0; t < kTeamLists; ++t) {
    for (const TeamListNode* node = ChrTeamFirstNode(t); node != nullptr; node = node->next) {
      // An object counts once however many bits of the mask it has, and a null fighter excludes
      // nobody.
      if (node->object != fighter && node->object != nullptr && ChrFlagWord(node->object, word, mask) != 0) ++count;
    }
  }
  return count;
}

}  // extern "C"
