// The reaction to a hit, a knock-out or the revival: the action by the reaction bits that hit
// resolution left in +548 (table K after a knock-out or in the revival, table N otherwise).
#include "battle/battle_state.h"
#include "battle/hits/launch.h"
#include "battle/chr_hit_response.h"
#include "battle/chr_voices.h"
#include "battle/pair_event.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_reactions.h"
#include "fighters/chr_words.h"
#include "fighters/fighter_traits.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kKnockOutSeen = 0x2000;  // +528
// Bits 11 to 20 of +548. The tables compare the whole masked value, so two kinds set together
// match no single-kind case.
constexpr uint32_t kReactionKinds = 0x1FF800;
constexpr int32_t kFixedReaction = 82, kRevivalHitFrames = 60, kLongComboLock = 110;

bool any(uint32_t word, uint32_t bits) { return (word & bits) != 0; }
bool network_play() { return GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() == 2; }
bool airborne(const FighterObject* f) { return any(ChrWordOf(f, 532), 0x18) || any(ChrWordOf(f, 540), 0x4); }

bool second_of_event(const FighterObject* f) {
  const PairEventState* e = BtlPairEvent();
  return e->kind != 0 && f->slot == e->slots[1];
}
// An event of kind 1 counts at any step, one of kind 2 just through step 4.
bool intro_defender(const FighterObject* f) {
  const PairEventState* e = BtlPairEvent();
  return second_of_event(f) && (e->kind == 1 || (e->kind == 2 && e->step < 5));
}
bool rush_defender(const FighterObject* f) { return second_of_event(f) && BtlPairEvent()->kind == 8; }

// A landed reaction kind's action: -1 when +548 names none of them.
int32_t kind_reaction(const FighterObject* f, uint32_t kinds) {
  const bool back = any(ChrWordOf(f, 560), 0x4000);
  switch (kinds) {
    case 0x10000: return back ? 78 : 79;
    case 0x8000: return back ? 76 : 77;
    default: return -1;
  }
}

// The tests run in order of precedence: 0x200, then 0x100000, then the single kinds. What the
// table does not name ends in action 81.
int32_t knock_out_reaction(FighterObject* f) {
  uint32_t& r = ChrWord(f, 548);
  const uint32_t s532 = ChrWordOf(f, 532);
  if (any(r, 0x200)) return 100;
  if (any(r, 0x100000)) return any(s532, 0x400000) ? 101 : !any(s532, 0x200000) ? 73 : 100;
  const uint32_t kinds = r & kReactionKinds;
  const int32_t landed = kind_reaction(f, kinds);
  if (landed != -1) return landed;
  if (kinds == 0x40000) return 80;
  if (kinds == 0x4000) return 74;
  if (kinds == 0x2000 || kinds == 0x1000 || kinds == 0x800 || kinds == 0x20000 || kinds == 0x80000) {
    // The kind is taken out of +548 here, so this 81 leaves without a kind bit, unlike the
    // fallback below, which adds one.
    r &= ~kinds;
    return 81;
  }
  if (f->combo_taken[0] >= 5) f->event_locks[0] = kLongComboLock;
  // Airborne adds 0x20000 as well as 0x80000.
  r |= airborne(f) ? 0xA0000u : 0x80000u;
  return 81;
}

int32_t event_defence(FighterObject* f) {
  const PairEventState* e = BtlPairEvent();
  if (network_play()) ChrDropRequest(f);
  if (e->step == 1) return e->kind == 2 ? 114 : 113;
  return 112;
}

int32_t normal_reaction(FighterObject* f) {
  uint32_t& r = ChrWord(f, 548);
  const uint32_t s532 = ChrWordOf(f, 532);
  if (any(r, 0x200)) {
    // A pending guard stun replaces the running one when it is longer: 12 over 8 gives 12 and
    // clears the pending value to -1, while 5 over 8 changes nothing.
    if (f->guard_stun_pending > 0 && f->guard_stun_pending > f->guard_stun) {
      f->guard_stun = f->guard_stun_pending;
      f->guard_stun_pending = -1;
    }
    return f->guarded_action;
  }
  if (any(r, 0x100000)) return any(s532, 0x400000) ? 101 : any(s532, 0x200000) ? 100 : 66;
  if (intro_defender(f)) return event_defence(f);
  const PairEventState* e = BtlPairEvent();
  // From step 29 on, the defender of this event gets ordinary reactions from the table below.
  if (rush_defender(f) && e->step < 29) return e->step == 21 ? 113 : 112;
  int32_t action = kind_reaction(f, r & kReactionKinds);
  if (action == -1) {
    switch (r & kReactionKinds) {
      case 0x2000: action = 83; break;
      case 0x1000: action = 82; break;
      case 0x800: action = 72; break;
      case 0x4000: action = 74; break;
      case 0x80000: action = 81; break;
      case 0x40000: action = 80; break;
      case 0x20000: action = 73; break;
      default: {
        // No kind matched, so bits 0x8 to 0x20 choose: with neither 0x2 nor 0x4 in +532, 0x20
        // gives 66, 0x8 gives 64 and the rest 65.
        const uint32_t strength = r & 0x38;
        if (!any(s532, 0x6)) action = strength == 0x20 ? 66 : strength == 0x8 ? 64 : 65;
        else action = strength == 0x20 ? 68 : 67;
      }
    }
  }
  // An airborne fighter already in a combo drops whatever was chosen. The whole word is replaced,
  // strength bits included, so that it agrees with action 73.
  if (airborne(f) && f->combo_taken[0] > 0 && !any(ChrWordOf(f, 544), 0x800)) {
    r = 0x20000;
    return 73;
  }
  return action;
}

// Two hits with bit 0x20 in a row are needed: the first sets the 0x200 mark, the second sets guard
// stun to 10 and clears it, and a third starts again. A hit without the bit, or response 4, breaks
// the row.
void update_guard_stun(FighterObject* f, int32_t response) {
  uint32_t& s544 = ChrWord(f, 544);
  if (!any(ChrWordOf(f, 548), 0x20) || response == 4) {
    s544 &= ~0x200u;
  } else if (!any(s544, 0x200)) {
    s544 |= 0x200;
  } else {
    f->guard_stun = 10;
    s544 &= ~0x200u;
  }
}

// A hit the fighter's state lets pass without a reaction; false when it reacts.
bool absorbs(FighterObject* f, int32_t response) {
  if (response == 0 || response == 3 || intro_defender(f) || rush_defender(f)) return false;
  // The 0x1000 bit lets one hit through to a reaction and is used up by it.
  if (any(ChrWordOf(f, 544), 0x1000)) {
    ChrWord(f, 544) &= ~0x1000u;
    return false;
  }
  f->speed_forward = f->speed_forward_change = 0.0f;
  f->second_stop_pending = 2;
  return true;
}

// The first call after a knock-out plays the round voice once, and bit 0x100 then admits the
// fighter without a fresh hit. Later calls need a hit or the 0x800 mark.
bool entered(FighterObject* f, bool knocked_out, bool hit) {
  if (!knocked_out) return hit;
  if ((f->state_flags & kKnockOutSeen) == 0) {
    f->state_flags |= kKnockOutSeen;
    ChrPlayRoundVoice(f);
    if (any(ChrWordOf(f, 548), 0x100)) return true;
  }
  return any(ChrWordOf(f, 540), 0x800) || hit;
}

}  // namespace

extern "C" {

// Answers the action to enter, or -1 for no reaction.
int32_t ChrSelectReaction(FighterObject* f) {
  const PairEventState* e = BtlPairEvent();
  if (network_play() && e->kind == 2 && f->slot == e->slots[0]) return -1;
  const bool knocked_out = (f->state_flags & kFighterKnockedOut) != 0;
  const bool hit = any(ChrWordOf(f, 564), 0x20) || any(ChrWordOf(f, 540), 0x200);
  if (!entered(f, knocked_out, hit)) return -1;
  uint32_t& s560 = ChrWord(f, 560);
  uint32_t& s540 = ChrWord(f, 540);
  ChrKeepLandedMark(f);
  // The trigger bits are cleared after entered() has read them and before the early return below,
  // so an absorbed hit is spent too and does not come back next time.
  s540 &= ~(0x1u | 0x200u | 0x800u);
  ChrWord(f, 564) &= ~0x20u;
  const bool revival = ChrHasRevival(f) != 0;
  const int32_t response = knocked_out || revival ? 0 : ChrGetHitResponse(f);
  if (!knocked_out && !revival) {
    // Bit 0x100 is tested first, which keeps absorbs() from stopping the fighter or using up its
    // 0x1000 bit.
    if (any(ChrWordOf(f, 548), 0x100) || absorbs(f, response)) return -1;
    ChrPlayHurtVoice(f);
  } else if (!knocked_out) {
    ChrPlayRoundVoice(f);
  }
  s560 &= ~(0x8u | 0x20u | 0x40u | 0x200000u);
  s540 |= 0x2;
  ChrMarkDownedByHit(f);
  int32_t action;
  if (knocked_out || revival) {
    if (revival) f->revival_hit_timer = kRevivalHitFrames;
    action = knock_out_reaction(f);
    // Such a character takes action 82 whatever the table chose; the table still runs for its
    // changes to +548 and the combo lock.
    if (ChrCharHasTrait(f->character, kTraitFixedKnockOut) != 0) {
      if (action == 81) ChrWord(f, 548) |= 0x1000;
      action = kFixedReaction;
    }
  } else {
    uint32_t& r = ChrWord(f, 548);
    if (any(r, 0x100000) && any(ChrWordOf(f, 544), 0x100)) r = 0x20000;
    // This has to come before normal_reaction, which may overwrite +548 and lose the 0x20 bit
    // tested here.
    update_guard_stun(f, response);
    BtlSetupLaunch(f);
    action = normal_reaction(f);
  }
  if (action != -1) f->committed_action = -1;
  return action;
}

}  // extern "C"
