/*
 * Turns a base amount into dealt damage as one chain: factors, optional combo decay, the rush cut,
 * on-hit attachments and statuses, then the mode's damage rule. The amount stays a float until
 * that rule. The throw or hit word chosen with the factors is handed on to the attachment calls.
 * Decay reads the defender's combo count before this hit raises it, so counting has to stay last.
 */
#include "battle/hits/scripted_hit.h"

#include "battle/attach/attach_channels.h"
#include "battle/attach/attach_triggers.h"
#include "battle/battle_defeat.h"
#include "battle/battle_state.h"
#include "battle/btl_score.h"
#include "battle/hits/combo_hits.h"
#include "battle/hits/damage_rules.h"
#include "battle/hits/hit_factors.h"
#include "battle/hits/hit_records.h"
#include "battle/hits/reaction_count.h"
#include "battle/motion_rate.h"
#include "battle/pair_event.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/game_records.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_power_scale.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "shared/hit_volume_set.h"

namespace {

constexpr uint32_t kComboDecay = 0x10, kNoCombo = 0x2, kNoReaction = 0x1;
constexpr uint32_t kThrown = 0x2;                                // +544
constexpr uint32_t kTakenScripted = 0x400, kDraining = 0x40;     // +540
constexpr uint32_t kNoComboHits = 0x2;                           // +568
constexpr uint32_t kHeavyReaction = 0x8000;                      // +532
constexpr uint32_t kNoDefeatNotice = 0x10;                       // +556
constexpr uint32_t kThrowWord = 0x8000000, kHitWord = 0x10000000, kDefeatMessage = 0x8000;
constexpr int32_t kMostHits = 999, kMostCleanHits = 9999, kCleanHitMode = 6, kFinishEffect = 19, kDarkening = 10;

// Zero and negative amounts become 1, while 0.4 stays 0.4.
float positive_or_one(float g) { return g <= 0.0f ? 1.0f : g; }

// Steps 1-3: event, counter and power; the materials and stat modifiers; the critical draw;
// the damage level and both fighters' factors.
float factored(FighterObject* a, FighterObject* d, float base, uint32_t* word) {
  float g = base * BtlEventDamageFactor(a) * ChrCounterScale(a);
  // A boost slot replaces the attacker's own power scale with 0.8, and the defender's scale still
  // divides: 100 against a scale of 1 gives 80. A negative g skips this step and meets the clamp
  // after the stat modifiers.
  if (g >= 0.0f) g = positive_or_one(g * (ChrHasBoostSlot(a) != 0 ? 0.8f : ChrGetPowerScale(a)) / ChrGetPowerScale(d));
  const bool thrown = (d->status[kFighterStatus544] & kThrown) != 0;
  *word = thrown ? kThrowWord : kHitWord;
  // Both channels start from the same g and only their difference is added, so neither compounds
  // the other. Each stat point is worth 3% of g: at 100, attacker 2 and defender 1 add 6 and take
  // 3.
  const float dealt = AttachScaleByChannel(a, thrown ? 7 : 6, g);
  const float taken = AttachScaleByChannel(d, thrown ? 57 : 56, g);
  const float f = dealt - taken + static_cast<float>(ChrGetStatMod(a, thrown ? 1 : 2)) * 0.03f * g;
  g = positive_or_one(g + f + static_cast<float>(ChrGetStatMod(d, 3)) * -0.03f * g);
  // Throws get no critical draw.
  if (!thrown) g = g * BtlCriticalFactor(a);
  return g * GameOptions.damage_rate * ChrCharFactor(a, 0) * ChrCharFactor(d, 2) * ChrStatusDealtScale(a) *
         ChrStatusTakenScale(d);
}

float decayed(const FighterObject* a, const FighterObject* d, float g, float base, float decay) {
  const float s = a->combo_scale;
  const int32_t hits = d->combo_taken[0];
  // A scale above 1.001 is applied once, whatever the hit count. Near 1 the step is decay times
  // the scale; below 0.999 the scale itself is the step and decay is ignored. With g 100, scale 1,
  // decay 0.9 and 3 earlier hits, g becomes 72.9.
  if (s > 1.001f) {
    g = g * s;
  } else {
    const float step = s > 0.999f ? decay * s : s;
    for (int32_t i = 0; i < hits; ++i) g = g * step;
  }
  // The floor is a fifth of the unfactored base, so base 100 stops at 20 however small the factors
  // made g.
  if (g <= base / 5.0f) g = base / 5.0f;
  return positive_or_one(g);
}

int32_t finishing_count(int32_t character) {
  switch (character) {
    case 39: return 11;
    case 33: return 3;
    case 28: case 29: case 31: case 34: return 2;
    default: return 1;
  }
}

// A rush's finishing stretch: its scripted hits deal less, and the character's count of them
// darkens the screen once the finisher has.
float rush_finish(FighterObject* a, float g) {
  const PairEventState& e = GameEventBlock.event;
  // The stretch begins at step 5 of a kind 1 event and step 29 of a kind 8 one; elsewhere g passes
  // unchanged.
  if (!((e.kind == 1 && e.step > 4) || (e.kind == 8 && e.step > 28))) return g;
  g = g * 0.3f;
  if (a->darkened != 0) ++a->finisher_hits;
  ++a->darken_word;
  // Testing for equality starts the darkening on one hit of the count, not on those after it:
  // character 39 on the 11th, most others on the first.
  if (a->darken_word == finishing_count(a->character) && a->darkened != 0) {
    a->darken_timer = kDarkening;
    ChrEventDarken(a, 1);
    EftSpawnHitEffect(a, nullptr, nullptr, nullptr, nullptr, kFinishEffect, -1, nullptr);
  }
  return g;
}

void count_clean_hit(FighterObject* a) {
  const FighterObject* first = ChrGetByPlayer(0);
  if (GameBattle.game_mode != kCleanHitMode || first == nullptr || a->team != first->team) return;
  // The attacker's combo must still be at 0, so this has to run before BtlAddComboHits.
  if (a->combo_hits == 0 && a->clean_hits < kMostCleanHits) ++a->clean_hits;
}

void count_combo(FighterObject* a, FighterObject* d, int32_t hits, int32_t damage) {
  // The 64-bit sum cannot overflow before it is held to 0-999: 998 plus 5 gives 999.
  const int64_t taken = int64_t{d->combo_taken[0]} + hits;
  d->combo_taken[0] = static_cast<int32_t>(taken < 0 ? 0 : taken > kMostHits ? kMostHits : taken);
  count_clean_hit(a);
  if ((d->status[kFighterStatus568] & kNoComboHits) == 0) BtlAddComboHits(a, hits, damage);
}

void react(FighterObject* a, FighterObject* d) {
  // ChrAddReactionCount takes a hit volume set and a script has none, so a zeroed one carries the
  // count.
  HitVolumeSet record = {};
  record.reaction_count = (a->status[kFighterStatus532] & kHeavyReaction) != 0 ? 5 : 3;
  ChrAddReactionCount(d, &record);
  if (d->damage < d->max_life && BtlIsDefeated(d) != 0 && (d->status[kFighterStatus556] & kNoDefeatNotice) == 0) {
    GameSysWork.task_message.code = GameSysWork.task_message.value = 0;
    TaskBroadcast(kDefeatMessage);
  }
}

}  // namespace

extern "C" void BtlScriptedHit(FighterObject* a, FighterObject* d, uint32_t flags, int32_t hits, float base,
                               float decay) {
  if (a == nullptr || d == nullptr) return;
  uint32_t word = 0;
  float g = factored(a, d, base, &word);
  if ((flags & kComboDecay) != 0) g = decayed(a, d, g, base, decay);
  g = rush_finish(a, g);
  AttachApplyHitStatMods(a, d, nullptr, word, 1, 1, 0);
  // The bit is up on the attacker just for the drains and the on-hit status, and is cleared
  // afterwards even if it was set before.
  a->status[kFighterStatus540] |= kDraining;
  AttachApplyHitDrains(a, d, word, nullptr, g, 0, 1, 2);
  BtlApplyOnHitStatus(a, d, nullptr, 0);
  a->status[kFighterStatus540] &= ~kDraining;
  // The cast drops the fraction, so 72.9 enters the mode's rule as 72.
  const int32_t damage = BtlModeDamageRule(a, d, static_cast<int32_t>(g));
  BtlApplyDamage(d, damage);
  d->status[kFighterStatus540] |= kTakenScripted;
  if ((flags & kNoCombo) == 0) count_combo(a, d, hits, damage);
  // The score is added whichever flags are set.
  BtlAddScore(a, damage, 0, 1);
  if ((flags & kNoReaction) == 0) react(a, d);
}
