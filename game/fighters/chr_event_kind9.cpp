// The team attack (kind 9): the first fighter leaves, its partner comes in for the pair action
// and leaves in turn, then the first fighter ends the event.
#include "battle/battle_state.h"
#include "battle/chr_pair_links.h"
#include "battle/pair_event.h"
#include "battle/pair_event_holds.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_words.h"

namespace {

// Runs the team attack as a chain of steps from 41 to 48, choosing an action for one participant
// per call, or -1 for none. The leader leaves at 43, the joiner attacks at 45 and leaves at 46,
// and the first fighter closes the event at 48. Handlers write next_step and not step, so the step
// tested stays the same during a call. Roles in word 564 decide who may act, while the opponent,
// who has no role, is kept in check by timers and a facing lock.
constexpr uint32_t kLeader = 0x2000, kJoiner = 0x4000, kRoles = 0xE000;  // +564
constexpr uint32_t kFacingLocked = 0x20000000, kPairHeld = 0x30000;
constexpr int32_t kLeave = 384, kAwayFrames = 60;

BtlEventBlock& b() { return GameEventBlock; }
bool on_field(const FighterObject* f) { return f != nullptr && (f->state_flags & kFighterOffField) == 0; }

int32_t leave(FighterObject* f, int32_t next) {
  if (ChrEventWaitOver(f) == 0) return -1;
  b().event.next_step = next;
  FighterObject* second = ChrEventSecond();
  // The opponent's facing is locked before the fighter leaves, unless one of these two state bits
  // is set.
  if (second != nullptr && (ChrWordOf(second, 532) & (0x8 | 0x2000000)) == 0) ChrWord(second, 556) |= kFacingLocked;
  ChrEventLeaveField(f);
  b().event.step_timer = kAwayFrames;
  return kLeave;
}

// Once `gone` is off the field, a fighter standing on it moves the event on.
void take_field(const FighterObject* f, const FighterObject* gone, int32_t next) {
  // `f` may be the opponent as well as the incoming fighter. The one that left cannot pass, since
  // it fails on_field() itself.
  if (gone != nullptr && !on_field(gone) && f->action == 0 && on_field(f)) b().event.next_step = next;
}

void end(FighterObject* first, FighterObject* partner) {
  FighterObject* const xs[] = {first, partner};
  for (FighterObject* x : xs) {
    if (x == nullptr) continue;
    // The selector has just set these locks to 10 in the same call, so they have to be zeroed
    // after that, here at the end.
    x->event_locks[0] = x->event_locks[1] = 0;
    if ((GameBattle.round_flags & 0x4) == 0) ChrWord(x, 552) &= ~kPairHeld;
  }
  ChrEventClearRoles(kRoles, 0);
  ChrChangeOpponent(first, reinterpret_cast<FighterObject*>(b().event.saved_targets[0]));
  ChrChangeOpponent(ChrEventSecond(), reinterpret_cast<FighterObject*>(b().event.saved_targets[1]));
  b().event.next_step = 0;
}

}  // namespace

extern "C" {

int32_t ChrSelectKind9Step(FighterObject* f) {
  const PairEventState& e = b().event;
  if (e.kind != 9 || e.step == 0) return -1;
  FighterObject* first = ChrEventFirst();
  FighterObject* partner = first != nullptr ? ChrGetPartner(first) : nullptr;
  FighterObject* second = ChrEventSecond();
  // Without a partner only the second fighter gets past this test.
  if (!((f == first && partner != nullptr) || (f == partner && partner != nullptr) || f == second)) return -1;
  const uint32_t role = ChrWordOf(f, 564) & kRoles;
  if (role == 0) {
    if (f != second) return -1;
    // Both are set again on each call before step 48, so they cannot run out while the attack
    // lasts.
    if (e.step < 48) f->revival_hit_timer = 30, f->recovery_lock = 10;
    if (e.step == 44 || e.step == 47) ChrWord(f, 556) |= kFacingLocked;
    if (ChrWordOf(f, 548) != 0 || (ChrWordOf(f, 532) & (0x2000000 | 0x100000)) != 0) return -1;
  } else {
    FighterObject* own_partner = ChrGetPartner(f);
    FighterObject* const xs[] = {f, own_partner};
    for (FighterObject* x : xs) {
      // Either team member's call refreshes the locks of both, so the one off the field stays
      // covered.
      if (x != nullptr) x->event_locks[0] = x->event_locks[1] = 10;
    }
  }
  switch (e.step) {
    case 41:
      if (role != kLeader) return -1;
      b().event.next_step = 42;
      ChrWord(f, 552) |= kPairHeld;
      // The hold is put on both members at once, and end() takes it off both unless round flag 0x4
      // is set.
      if (FighterObject* p = ChrGetPartner(f)) ChrWord(p, 552) |= kPairHeld;
      return -1;
    case 42:
      if (role == kLeader) b().event.next_step = 43;
      return -1;
    case 43: return role == kLeader ? leave(f, 44) : -1;
    case 44: take_field(f, first, 45); return -1;
    case 45:
      if (role != kJoiner || ChrEventWaitOver(f) == 0) return -1;
      b().event.next_step = 46;
      return ChrTeamAttackAction(f);
    case 46: return role == kJoiner ? leave(f, 47) : -1;
    case 47: take_field(f, partner, 48); return -1;
    case 48:
      if (f == first) end(first, partner);
      return -1;
    default: return -1;
  }
}

}  // extern "C"
