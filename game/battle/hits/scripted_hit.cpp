#include "battle/hits/scripted_hit.h"

#include "battle/battle_state.h"
#include "battle/btl_score.h"
#include "battle/btl_vitals.h"
#include "battle/hits/combo_hits.h"
#include "battle/hits/damage_rules.h"
#include "battle/hits/reaction_count.h"
#include "fighters/chr_slots.h"
#include "shared/hit_volume_set.h"

namespace {

constexpr uint32_t kComboDecay = 0x10, kNoCombo = 0x2, kNoReaction = 0x1;
constexpr uint32_t kTakenScripted = 0x400;  // +540
constexpr uint32_t kNoComboHits = 0x2;      // +568
constexpr uint32_t kHeavyReaction = 0x8000; // +532
constexpr int32_t kMostHits = 999, kMostCleanHits = 9999, kCleanHitMode = 6;

float decayed(const FighterObject* a, const FighterObject* d, float g, float base, float decay) {
  const float s = a->combo_scale;
  const int32_t hits = d->combo_taken[0];
  if (s > 1.001f) {
    g = g * s;
  } else {
    const float step = s > 0.999f ? decay * s : s;
    for (int32_t i = 0; i < hits; ++i) g = g * step;
  }
  if (g <= base / 5.0f) g = base / 5.0f;
  return g <= 0.0f ? 1.0f : g;
}

void count_clean_hit(FighterObject* a) {
  const FighterObject* first = ChrGetByPlayer(0);
  if (GameBattle.game_mode != kCleanHitMode || first == nullptr || a->team != first->team) return;
  if (a->combo_hits == 0 && a->clean_hits < kMostCleanHits) ++a->clean_hits;
}

}  // namespace

extern "C" void BtlScriptedHit(FighterObject* a, FighterObject* d, uint32_t flags, int32_t hits, float base,
                               float decay) {
  if (a == nullptr || d == nullptr) return;
  float g = base;
  if ((flags & kComboDecay) != 0) g = decayed(a, d, g, base, decay);
  const int32_t damage = BtlModeDamageRule(a, d, static_cast<int32_t>(g));
  BtlAddPendingDamage(d, damage);
  d->status[kFighterStatus540] |= kTakenScripted;
  if ((flags & kNoCombo) == 0) {
    const int64_t taken = int64_t{d->combo_taken[0]} + hits;
    d->combo_taken[0] = static_cast<int32_t>(taken < 0 ? 0 : taken > kMostHits ? kMostHits : taken);
    count_clean_hit(a);
    if ((d->status[kFighterStatus568] & kNoComboHits) == 0) BtlAddComboHits(a, hits, damage);
  }
  BtlAddScore(a, damage, 0, 1);
  if ((flags & kNoReaction) == 0) {
    HitVolumeSet record = {};
    record.reaction_count = (a->status[kFighterStatus532] & kHeavyReaction) != 0 ? 5 : 3;
    ChrAddReactionCount(d, &record);
  }
}
