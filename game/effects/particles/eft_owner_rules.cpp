/*
 * Decides whether an emitter or particle is held or hidden, from its rule bits, its owner's status
 * words and the battle flags. Both questions run the same ordered tests and then differ: holding
 * goes on to stops and hit-stop, hiding looks at the owner's status first. Particle rules must be
 * converted to emitter bits before either is asked.
 */
#include "effects/particles/eft_owner_rules.h"

#include "battle/battle_state.h"
#include "effects/particles/eft_emitter.h"
#include "fighters/chr_visible.h"

namespace {

constexpr uint32_t kBattleOwnersOnly = 0x800000;
constexpr uint32_t kBattlePaused = 0x400;
constexpr uint32_t kOwnerRunsOn = 0x1000000;    // status word 9
constexpr uint32_t kOwnerActionHold = 0x2000000;  // status word 1
constexpr uint32_t kOwnerHidden = 0x3;            // status word 6

bool owner_runs_on(const FighterObject* owner) { return owner != nullptr && (owner->status[9] & kOwnerRunsOn) != 0; }

// The tests both questions share, in their order.
bool shared_rules(uint32_t rules, const FighterObject* owner) {
  const uint32_t battle = EftBattleFlags();
  // Without the hit-stop rule a null owner is held under the owners-only flag; with it, a null
  // owner passes.
  if ((rules & kRuleOwnerHitStop) == 0) {
    if ((battle & kBattleOwnersOnly) != 0 && !owner_runs_on(owner)) return true;
  } else if (owner != nullptr && owner->hit_stop != 0 && (battle & kBattleOwnersOnly) != 0 &&
             (owner->status[9] & kOwnerRunsOn) == 0) {
    return true;
  }
  if ((rules & kRuleIgnoreBattlePause) == 0 && (battle & kBattlePaused) != 0) return true;
  // Reached with the battle paused only when kRuleIgnoreBattlePause is set.
  if ((rules & kRuleOwnerActionFlag) != 0 && (battle & kBattlePaused) != 0 && owner != nullptr &&
      (owner->status[1] & kOwnerActionHold) != 0) {
    return true;
  }
  return (rules & kRuleOwnerShown) != 0 && owner != nullptr && ChrIsVisible(owner) == 0;
}

}  // namespace

extern "C" {

uint32_t EftBattleFlags(void) { return GameBattle.battle_flags; }

int EftOwnerRulesHold(uint32_t rules, const FighterObject* owner) {
  if (shared_rules(rules, owner)) return 1;
  // With an owner this answer is final, so neither kRuleNeverHeld nor the global hit-stop is
  // consulted.
  if ((rules & kRuleOwnerStops) != 0 && owner != nullptr) return owner->stop_counter != 0 || owner->hit_stop != 0;
  if ((rules & kRuleNeverHeld) != 0) return 0;
  return BtlAnyHitStop() != 0;
}

int EftOwnerRulesHide(uint32_t rules, const FighterObject* owner) {
  if (owner != nullptr && (owner->status[6] & kOwnerHidden) != 0) return 1;
  return shared_rules(rules, owner) ? 1 : 0;
}

uint32_t EftParticleOwnerRules(uint32_t particle_rules) {
  // Bit kFrom[i] moves to bit kTo[i]: 0x24 (bits 2 and 5) becomes 0x220 (bits 5 and 9).
  constexpr uint8_t kFrom[] = {2, 3, 4, 5, 6};
  constexpr uint8_t kTo[] = {5, 6, 7, 9, 10};
  uint32_t rules = 0;
  for (int i = 0; i < 5; ++i) rules |= ((particle_rules >> kFrom[i]) & 1u) << kTo[i];
  return rules;
}

}  // extern "C"
