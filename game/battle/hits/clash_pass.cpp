#include "battle/hits/clash_pass.h"

#include "battle/battle_activity.h"
#include "battle/battle_defeat.h"
#include "battle/battle_state.h"
#include "battle/char_info.h"
#include "battle/chr_hit_response.h"
#include "battle/chr_signals.h"
#include "battle/events/event_driver.h"
#include "battle/hits/melee_pass.h"
#include "battle/pair_event.h"
#include "battle/pair_event_holds.h"
#include "core/base/game_rand.h"
#include "fighters/chr_slots.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/fog_state.h"
#include "sound/sound_manager.h"

namespace {

constexpr uint32_t kRemoved = 0x80, kHeld = 0x80000 | 0x1000;  // +528
constexpr uint32_t kResets = 0x4, kRepels = 0x800000, kEventClash = 0x1000000;  // flags B
constexpr int32_t kClashSound = 0x1018, kRepelSound = 0x1033, kRepelNotice = 27, kRepelAction = 72;
constexpr int32_t kClashEvent = 7, kClashAction = 512, kHeldUntilEnd = 0x10000;

bool both(const HitVolumeSet* a, const HitVolumeSet* b, uint32_t bit) {
  return (a->flags_b & bit) != 0 && (b->flags_b & bit) != 0;
}

bool companion(const FighterObject* f) { return (f->state_flags & 0x68) != 0; }

void shake_and_flash() {
  BattleCamera* cam = CamGetBattle();
  if (cam != nullptr) CamRequestShake(cam, 90, 6, 0.0f, 0.08f);
  if (GameBattle.fog_owner == 0) FogSet(20, 0xFFFFFF, -300.0f, 500.0f);
}

void stop_both(FighterObject* a, FighterObject* b, int32_t frames) {
  a->stop_counter_b = b->stop_counter_b = frames;
  a->stop_delay = b->stop_delay = 1;
}

void start_clash_event(FighterObject* a, FighterObject* b) {
  BattleSideFlagsClearBit7();
  a->state_flags |= 0x400;
  b->state_flags |= 0x400;
  a->requested_action = b->requested_action = kClashAction;
  PairEventState& e = GameEventBlock.event;
  e.kind = kClashEvent;
  e.slots[0] = a->slot;
  e.slots[1] = b->slot;
  e.pending_kind = 0;
  e.pending_slots[0] = e.pending_slots[1] = 0;
  e.clash_balance = e.clash_ticks = 0;
  e.step = e.next_step = 0;
  e.clash_input = 0;
  BtlEventCamSide();
  a->event_locks[0] = b->event_locks[0] = 5;
  BtlFreezeOthers();
  BtlStopOthers(kHeldUntilEnd);
}

// Equal sets: both stop, repel each other, or go to the chance test.
void equal_clash(FighterObject* a, FighterObject* b) {
  HitVolumeSet *sa = &a->attack_set, *sb = &b->attack_set;
  if ((sa->flags_b & kResets) != 0 || (sb->flags_b & kResets) != 0) {
    HitSetReset(sa);
    HitSetReset(sb);
    return;
  }
  if (both(sa, sb, kRepels)) {
    ChrRepel(a, 999, 0xFFE007FF, 0x200);
    ChrRepel(b, 999, 0xFFE007FF, 0x200);
    HitSetReset(sa);
    HitSetReset(sb);
    return;
  }
  int32_t p = both(sa, sb, kEventClash) ? 0x100
              : ((sa->level == 1 || sa->level == 2) && (sb->level == 1 || sb->level == 2)) ? 0x80
                                                                                          : 0;
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 || ProgCharHasFlag(a->character, 0x2000) != 0 ||
      ProgCharHasFlag(b->character, 0x2000) != 0 || companion(a) || companion(b))
    p = 0;
  HitSetReset(sa);
  HitSetReset(sb);
  SndStopSlot(kClashSound);
  SndPlay(kClashSound);
  const int32_t r = game_rand_range(0, 255);
  if (p > r) {
    start_clash_event(a, b);
    return;
  }
  stop_both(a, b, 5);
  HitSetCloseAndHold(sa);
  HitSetCloseAndHold(sb);
  shake_and_flash();
}

// The winner's set stays; the loser's is reset (and the loser repelled by a repelling set).
void won_clash(FighterObject* winner, FighterObject* loser) {
  if ((loser->attack_set.flags_b & kRepels) != 0) {
    ChrRepel(loser, 60, 0xFFFFFFFF, 0x200);
    SndPlay(kRepelSound);
    SndPlay(kClashSound);
    BtlBroadcastNotice(kRepelNotice, winner->player);
  }
  HitSetReset(&loser->attack_set);
  SndStopSlot(kClashSound);
  SndPlay(kClashSound);
  stop_both(winner, loser, 3);
  shake_and_flash();
}

bool may_clash(const FighterObject* f) {
  return BtlIsDefeated(f) == 0 && f->action != 288 && (f->state_flags & kHeld) == 0;
}

}  // namespace

extern "C" {

// Pushed back into action 72 for `lock` frames, when the fighter answers hits at all.
void ChrRepel(FighterObject* f, int32_t lock, uint32_t keep_548, uint32_t add_548) {
  if (ChrGetHitResponse(f) != 0) return;
  f->guarded_action = kRepelAction;
  f->guard_stun_pending = lock;
  f->status[kFighterStatus540] |= 0x200;
  f->status[kFighterStatus548] = (f->status[kFighterStatus548] & keep_548) | add_548;
}


void BtlClashPass(FighterObject* a) {
  if (a == nullptr) return;
  const PairEventState& e = GameEventBlock.event;
  if ((a->attack_set.state & kHitSetOpen) == 0 || BtlIsActive(a, 1) == 0 || (a->status[kFighterStatus552] & 0x1) != 0 ||
      (a->state_flags & kRemoved) != 0 || e.kind != 0 || e.pending_kind != 0)
    return;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      FighterObject* b = node->object;
      if (b == nullptr || b == a || !may_clash(a) || !may_clash(b) || BtlCanSetHit(1, a, &a->attack_set, b) == 0 ||
          (b->attack_set.state & kHitSetOpen) == 0)
        continue;
      const int32_t winner = HitSetClashWinnerByLevel(&a->attack_set, &b->attack_set);
      ColContact contact;
      if (HitSetTestSets(&contact, &a->attack_set, &b->attack_set) == 0) continue;
      switch (winner) {
        case 3: equal_clash(a, b); return;
        case 2: won_clash(b, a); return;
        case 1: won_clash(a, b); return;
        default: break;
      }
    }
  }
}

}  // extern "C"
