/*
 * Sets up and resets a fighter's life, damage, gauge and guard values from a table of parameter
 * sets. ChrVitalsInit stores the table and its count, which the set lookups rely on. The current
 * set gives the base life, from which the maximum life is recomputed at set-up and in the resets
 * that restore life or gauge. Set addresses are kept in the fighter as 32-bit words and turned
 * back into pointers on use.
 */
#include "battle/param_sets.h"

#include "battle/attach/attach_channels.h"
#include "battle/battle_state.h"
#include "battle/gauge_notices.h"
#include "battle/side_flags.h"
#include "fighters/chr_side_meter.h"
#include "fighters/chr_status.h"
#include "network/save_record.h"

namespace {

constexpr float kGaugeTop = 3.0f, kSideMeterStart = 150.0f, kResetGauge = 1.5f;
constexpr int32_t kDamageTop = 9999999, kGuardFull = 10000;
constexpr int32_t kRuleMode = 3, kTrainingMode = 8, kRuleSlotKind = 20, kRuleKindWord = 8, kNoGaugeRule = 2;
constexpr uint32_t kBeatenMarks = 0x801000;  // +528

ParamSet* table_of(const FighterObject* f) { return reinterpret_cast<ParamSet*>(static_cast<uintptr_t>(f->param_sets)); }
uint32_t address_of(const ParamSet* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

int32_t clamp_damage(int32_t damage, int32_t floor) { return damage < floor ? floor : damage > kDamageTop ? kDamageTop : damage; }

// Kinds 0, 1 and 5 start with the attachments' damage and gauge, kind 3 takes that gauge but keeps
// the damage, and kind 4 starts undamaged with the fixed gauge.
void reset_life_and_gauge(FighterObject* f, int32_t kind) {
  ChrRecomputeMaxLife(f);
  f->damage_floor = 0;
  f->pending_damage = 0;
  f->pending_gauge = 0.0f;
  f->combo_damage = 0;
  f->guard_meter = kGuardFull;
  f->guard_delay = 0;
  f->guard_breaks = 0;
  const auto start_damage = static_cast<int32_t>(AttachStatusLife(f, 1));
  // A factor of 1 and a bonus of 0.25 give 1.75; a factor of 2.5 gives 4.0, which the limit below
  // cuts to 3.
  const float start_gauge = 1.5f * AttachStatusGauge(f, 0) + AttachStatusGauge(f, 1);
  if (kind == 0 || kind == 1 || kind == 5) {
    f->damage = clamp_damage(start_damage, f->damage_floor);
    f->gauge = start_gauge;
  } else if (kind == 3) {
    f->gauge = start_gauge;
  } else {
    f->damage = clamp_damage(0, f->damage_floor);
    f->gauge = kResetGauge;
  }
  f->gauge = f->gauge < 0.0f ? 0.0f : f->gauge > kGaugeTop ? kGaugeTop : f->gauge;
  // Comes after the gauge is set and limited, so the rule's 0 wins whatever the kind.
  if (GameBattle.game_mode == kRuleMode && GameSave.progress[kRuleKindWord] == kNoGaugeRule &&
      ChrStatusFind(f, kRuleSlotKind) != nullptr) {
    f->gauge = 0.0f;
  }
  if (GameBattle.game_mode == kTrainingMode) ChrStatusAdd(f, 0, 4, 0);
  f->state_flags &= ~(kBeatenMarks | 0x2000u);
}

}  // namespace

extern "C" {

const ParamSet* ChrCurrentParamSet(const FighterObject* f) {
  return f != nullptr ? reinterpret_cast<const ParamSet*>(static_cast<uintptr_t>(f->param_set)) : nullptr;
}

ParamSet* ChrParamSet(FighterObject* f, int32_t n) {
  if (f == nullptr || n < 0 || n >= f->param_count || f->param_sets == 0) return nullptr;
  return table_of(f) + n;
}

// A number without a set changes nothing, so the stance and the set address stay in step.
void ChrSelectParamSet(FighterObject* f, int32_t n) {
  if (ParamSet* set = ChrParamSet(f, n)) {
    f->stance = static_cast<int16_t>(n);
    f->param_set = address_of(set);
  }
}

void ChrSetParamWord(FighterObject* f, int32_t n, int32_t value) {
  if (f == nullptr || f->param_sets == 0 || n >= f->param_count) return;
  for (int32_t i = n < 0 ? 0 : n; i < (n < 0 ? f->param_count : n + 1); ++i) table_of(f)[i].script_value = value;
}

void ChrVitalsInit(FighterObject* f, ParamSet* table) {
  if (f == nullptr) return;
  f->vitals_flags = 0;
  f->param_sets = address_of(table);
  int16_t count = 0;
  while (table != nullptr && table[count].base_life > 0) ++count;
  f->param_count = count;
  f->stance = 0;
  // Has to be stored before the maximum life is recomputed, which reads the base life from the
  // current set.
  f->param_set = address_of(table);
  ChrRecomputeMaxLife(f);
  f->command_conditions = 0;
  f->damage_floor = 0;
  f->damage = 0;
  f->pending_damage = 0;
  f->combo_damage = 0;
  f->gauge = 0.0f;
  f->pending_gauge = 0.0f;
  f->gauge_max = kGaugeTop;
  f->power_factor = 1.0f;
  f->side_meter = 0.0f;
  for (float& bonus : f->factor_bonus) bonus = 0.0f;
  ChrSetSideMeter(f, kSideMeterStart);
}

void ChrRecomputeMaxLife(FighterObject* f) {
  const ParamSet* set = ChrCurrentParamSet(f);
  if (set == nullptr) return;
  int32_t life = set->base_life;
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 || ChrSideFlagSet(f) == 0) {
    life = static_cast<int32_t>(static_cast<float>(life) * 1.5f);
  }
  f->base_life = life;
  // A life of 1500 with a scale of 1 and a bonus of 200 gives 1700. The product is formed in 64
  // bits so that a large scale cannot overflow before the limits apply.
  const int64_t max = int64_t{life} * static_cast<int32_t>(ChrStatusScaleD(f)) + static_cast<int32_t>(AttachStatusLife(f, 0));
  // A status scale below 1 truncates to 0: a maximum of 0 would beat the fighter at once.
  f->max_life = static_cast<int32_t>(max < 1 ? 1 : max > INT32_MAX ? INT32_MAX : max);
}

void ChrVitalsReset(FighterObject* f, int32_t kind) {
  if (ChrCurrentParamSet(f) == nullptr) return;
  f->vitals_flags = 0;
  // Back to set 0 first, because the life recomputed below comes from the selected set.
  ChrSelectParamSet(f, 0);
  GaugeNoticeClear(f->player);
  switch (kind) {
    case 0: case 1: case 3: case 4: case 5:
      reset_life_and_gauge(f, kind);
      break;
    // Damage equal to the maximum leaves no life. Bit 0x2000 of the state flags stays here, while
    // the other kinds clear it.
    case 2:
      f->damage = f->max_life;
      f->pending_damage = 0;
      f->combo_damage = 0;
      f->gauge = kResetGauge;
      f->pending_gauge = 0.0f;
      f->state_flags &= ~kBeatenMarks;
      break;
    default:
      break;
  }
  if (f->character == 25) f->character_state[0] = f->character_state[1] = 0;
  if (f->character == 14) f->character_state[0] = 0;
}

void ChrVitalsRestart(FighterObject* f) {
  ChrVitalsReset(f, 5);
  // The reset returns early for a fighter without a current set, so this line clears the bits in
  // that case too.
  if (f != nullptr) f->state_flags &= ~0x3000u;
}

}  // extern "C"
