/*
 * Gives a hit its multipliers and its permission to finish from the running event and the
 * attacker's attachments. The two event functions just read state, while the critical factor makes
 * a random draw and may send a notice, so repeating that call changes the outcome.
 */
#include "battle/hits/hit_factors.h"

#include "battle/attach/attach_channels.h"
#include "battle/chr_signals.h"
#include "battle/pair_event.h"
#include "battle/shots/shot_object.h"
#include "core/base/game_rand.h"

namespace {

constexpr uint32_t kFinishingShot = 0x4000000;  // the shot set's flags B
constexpr int32_t kCriticalChannel = 14, kCriticalNotice = 32;

// A null shot stands for a melee hit.
bool shot_may_finish(const ShotObject* shot) { return shot == nullptr || (shot->set.flags_b & kFinishingShot) != 0; }

}  // namespace

extern "C" {

float BtlEventDamageFactor(const FighterObject*) {
  return BtlIsEventKindA() != 0 && GameEventBlock.event.step != 0 ? 0.75f : 1.0f;
}

int32_t BtlEventFinishAllowed(const ShotObject* shot) {
  const PairEventState& e = GameEventBlock.event;
  switch (e.kind) {
    case 1: return e.step >= 5 && shot_may_finish(shot) ? 1 : 0;
    case 2: return e.step >= 5 ? 1 : 0;
    case 8: return e.step >= 29 && shot_may_finish(shot) ? 1 : 0;
    default: return 1;
  }
}

float BtlCriticalFactor(FighterObject* a) {
  // The chance is truncated to a whole number: at 15, draws 0 to 14 are critical and 15 is not.
  const int32_t chance = static_cast<int32_t>(AttachScaleByChannel(a, kCriticalChannel, 100.0f));
  if (game_rand_range(0, 100) >= chance) return 1.0f;
  BtlBroadcastNotice(kCriticalNotice, a->player);
  return 2.0f;
}

}  // extern "C"
