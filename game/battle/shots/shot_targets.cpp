/*
 * Counts the shots of one fighter that another fighter's state allows to hit. ShotCountTargets
 * first requires both fighters to take part in attack passes, then puts each unpaused shot through
 * may_hit. That function compares the shot set's property bits with the defender's immunity words
 * and stops at the first refusal. No positions or volumes are compared here.
 */
#include "battle/shots/shot_targets.h"

#include "battle/attach/attach_triggers.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_prepare.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kInAttackPasses = 0x2, kRemoved = 0x80, kBlocksShots = 0x80000;  // +528
// Defender +552 immunities.
constexpr uint32_t kImmuneAll = 0x1, kImmuneUnlessPiercing = 0x10, kImmuneToLevel3 = 0x20, kImmuneToSpecialA = 0x40,
                   kImmuneToSpecialB = 0x80;
// Shot set +40 attack property bits.
constexpr uint32_t kPiercing = 0x2000000, kSpecial = 0x8, kSpecialB = 0x10, kNotLevelImmune = 0x2,
                   kSkipsLateCharacters = 0x2000002;
constexpr uint32_t kStatusBlocksShots = 0x80;  // status slot flag word A
constexpr uint32_t kTriggerChannel = 0x2000;
constexpr int32_t kFirstSkippedCharacter = 87, kLastSkippedCharacter = 90;

uint32_t status(const FighterObject* f, int which) { return f->status[which]; }

bool may_hit(FighterObject* a, FighterObject* d, const ShotObject* s) {
  const uint32_t flags = s->set.flags_b, d552 = status(d, kFighterStatus552);
  // These refusals hold whatever properties the shot has.
  if (status(d, kFighterStatus548) == 0xFFFFFFFFu || d->event_locks[0] != 0 || (d552 & kImmuneAll) != 0) return false;
  if ((flags & kPiercing) == 0 && (d552 & kImmuneUnlessPiercing) != 0) return false;
  if (ChrStatusFlagsA(d, kStatusBlocksShots) != 0) return false;
  if ((flags & kSpecial) != 0) {
    // The second special bit selects which immunity applies, so a defender immune to one sort can
    // still be hit by the other.
    if ((d552 & ((flags & kSpecialB) != 0 ? kImmuneToSpecialB : kImmuneToSpecialA)) != 0) return false;
    if (AttachTriggerCheck(d, a, s, kTriggerChannel, 0) == 1) return false;
  }
  if ((status(d, kFighterStatus556) & 0x8) != 0 || (d->state_flags & (kRemoved | kBlocksShots)) != 0) return false;
  // Only level 3 exactly is refused, and property bit 0x2 overrides the immunity.
  if ((d552 & kImmuneToLevel3) != 0 && (flags & kNotLevelImmune) == 0 && s->set.level == 3) return false;
  // The mask joins the piercing bit and bit 0x2, so either one bars the shot from characters 87 to
  // 90; 86 and 91 can be hit.
  return (flags & kSkipsLateCharacters) == 0 || d->character < kFirstSkippedCharacter ||
         d->character > kLastSkippedCharacter;
}

}  // namespace

extern "C" {

int32_t ShotCountTargets(FighterObject* a, FighterObject* d) {
  if (a == nullptr || d == nullptr || (a->state_flags & kInAttackPasses) == 0 || (d->state_flags & kInAttackPasses) == 0)
    return 0;
  int32_t n = 0;
  ChrForEachShot(a, [&](const ShotObject* s) {
    if (ShotIsPaused(s) == 0 && may_hit(a, d, s)) ++n;
  });
  return n;
}

}  // extern "C"
