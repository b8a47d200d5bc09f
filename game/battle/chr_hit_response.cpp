// The hit response: a quick 0 for a fighter with no protection at all, else the protected
// states in order (attachment guard, the two status protections, the hit and hold states).
#include "battle/chr_hit_response.h"

#include "battle/attach/attach_triggers.h"
#include "battle/pair_event.h"
#include "fighters/chr_status.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kProtectedTimedState = 0x20000000;
constexpr uint32_t kAnyProtection = 0x2002, kAttachGuard = 0x2000;

FighterObject* opponent_of(const FighterObject* f) { return reinterpret_cast<FighterObject*>(f->target); }

bool unprotected(const FighterObject* f) {
  FighterObject* opponent = opponent_of(f);
  return ChrStatusFlagsB(f, 3) == 0 && f->action_timers[0] <= 0 && f->action_timers[1] <= 0 &&
         ChrTestTimedState(f, kProtectedTimedState, kChrAllTimedStates) == 0 && opponent != nullptr &&
         AttachTriggerCheck(const_cast<FighterObject*>(f), opponent, nullptr, kAnyProtection, 0) == 0 &&
         ChrStatusFlagsA(f, 0x6000) == 0;
}

}  // namespace

extern "C" {

int32_t ChrGetHitResponse(const FighterObject* f) {
  if (f == nullptr || unprotected(f)) return 0;
  FighterObject* opponent = opponent_of(f);
  if (opponent != nullptr && AttachTriggerCheck(const_cast<FighterObject*>(f), opponent, nullptr, kAttachGuard, 0) == 1) return 1;
  if (ChrStatusFlagsA(f, 0x2000) != 0) return 3;
  if (ChrStatusFlagsA(f, 0x4000) != 0) return 4;
  if ((f->status[kFighterStatus548] & 0x800000) != 0) return 0;
  if (GameEventBlock.event.kind == 2) return 1;
  if ((f->status[kFighterStatus540] & 0x200) != 0) return 0;
  if ((f->status[kFighterStatus532] & 0x100000) != 0) return 0;
  return 1;
}

int32_t ChrHitResponseIs(const FighterObject* fighter, int32_t n) { return ChrGetHitResponse(fighter) == n ? 1 : 0; }

}  // extern "C"
