/*
 * Turns a fighter's parameter set, bonuses, attachments and status into multipliers, and rewrites
 * the current motion's time step with them. ChrCharFactor is the common source: it adds the bonus
 * to the set's value and, in game mode 3, passes attack and defense through the rule in the save's
 * progress words. BtlApplyMotionSpeed multiplies the step in place, so repeated calls compound.
 * ChrRestartMotionSpeed therefore resets the step to 1/60 before applying the factors.
 */
#include "battle/motion_rate.h"

#include "battle/attach/attach_channels.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/pair_event.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_power_scale.h"
#include "fighters/chr_status.h"
#include "network/save_record.h"

namespace {

constexpr uint32_t kStepWord = 12;
constexpr float kFrameStep = 1.0f / 60.0f;
constexpr int32_t kPlainMode = 1, kRuleMode = 3, kRuleSlotKind = 20;
constexpr int32_t kRuleIndexWord = 6, kRuleKindWord = 8;  // save progress words
constexpr int32_t kSecondSpeedActions = 144;

// A parameter set entry (28 bytes).
struct ParamSet {
  int32_t base_life;
  float weight, attack, defense, speed, second_speed;
  int32_t script_value;
};
// The set is read straight through an address kept in the fighter, so a changed field size would
// shift every factor after it.
static_assert(sizeof(ParamSet) == 28);

const ParamSet* param_set(const FighterObject* f) { return reinterpret_cast<const ParamSet*>(static_cast<uintptr_t>(f->param_set)); }

float* motion_step(const FighterObject* f) {
  if (f->side_record == 0) return nullptr;
  return reinterpret_cast<float*>(static_cast<uintptr_t>(f->side_record + kStepWord));
}

// The rule slot's factor at +68 + 4 x `index`; null without the slot outside game mode 3.
const float* rule_factors(const FighterObject* f) {
  if (GameBattle.game_mode != kRuleMode) return nullptr;
  const FighterStatusSlot* slot = ChrStatusFind(const_cast<FighterObject*>(f), kRuleSlotKind);
  // The address of drain_rate serves as the start of a float array; the callers read indices 0 to
  // 3 from it.
  return slot != nullptr ? &slot->drain_rate : nullptr;
}

int32_t rule_kind() { return GameSave.progress[kRuleKindWord]; }
int32_t rule_index() { return GameSave.progress[kRuleIndexWord]; }

float attack_under_rule(const FighterObject* f, float r) {
  const float* factors = rule_factors(f);
  if (factors == nullptr) return r;
  const int32_t index = rule_index();
  // The index comes from the save, so anything outside the four factors leaves the attack as it
  // was.
  if (index < 0 || index > 3) return r;
  const float factor = factors[index];
  const auto ticks = static_cast<float>(GameBattle.round_ticks);
  switch (rule_kind()) {
    case 1: {
      // Attack fades with round time down to a third: a factor of 0.001 gives 0.7 after 300 ticks
      // and stays at 0.33 from about 670 on.
      const float s = 1.0f - ticks * factor;
      return r * (s > 0.33f ? s : 0.33f);
    }
    case 5: {
      // Attack grows with round time up to triple: a factor of 0.001 gives 1.5 after 500 ticks and
      // stops at 3.0 from 2000 on.
      const float s = 1.0f + ticks * factor;
      return r * (s < 3.0f ? s : 3.0f);
    }
    case 7:
      return r * factor;
    case 9: {
      // Attack rises as life drops and never goes below normal: with a factor of 1, a life ratio
      // of 0.25 gives 1.75 and a ratio of 1 gives 1.0.
      const float s = 2.0f - BtlLifeRatio(f) * factor;
      return r * (s > 1.0f ? s : 1.0f);
    }
    default:
      return r;
  }
}

float defense_under_rule(const FighterObject* f, float r) {
  const float* factors = rule_factors(f);
  if (factors == nullptr) return r;
  // Defense uses fixed factor slots and ignores the rule index and round time. Kind 7 scales
  // attack too, but there the index picks the factor.
  switch (rule_kind()) {
    case 6:
      return r * factors[0];
    case 7:
      return r * factors[3];
    default:
      return r;
  }
}

// The action's attachment channel and stat modifier of the movement speed; false for others.
bool movement_channel(int32_t action, int32_t& channel, int32_t& stat) {
  switch (action) {
    case 1: case 2: case 3: case 5: case 10:
      channel = 11;
      stat = 4;
      return true;
    case 6: case 7: case 16: case 17:
      channel = 12;
      stat = 5;
      return true;
    default:
      // channel and stat stay unwritten here, so a caller must test the answer before reading
      // them.
      return false;
  }
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

extern "C" {

float ChrCharFactor(const FighterObject* f, int32_t kind) {
  if (f == nullptr || GameBattle.game_mode == kPlainMode || f->param_set == 0) return 1.0f;
  const ParamSet& p = *param_set(f);
  switch (kind) {
    case kFactorAttack:
      return attack_under_rule(f, p.attack + f->factor_bonus[0]);
    case kFactorAttackPlain:
      return p.attack + f->factor_bonus[0];
    case kFactorDefense:
      return defense_under_rule(f, p.defense + f->factor_bonus[1]);
    case kFactorSpeed: {
      const float s = p.speed + f->factor_bonus[2];
      // The speed factor can only quicken: a set value of 0.9 with a bonus of 0.05 still gives
      // 1.0.
      return s <= 1.0f ? 1.0f : s;
    }
    case kFactorSecondSpeed: {
      // The bonus counts only when the set's own value is above 1.0, and the sum stops at 1.2: 1.1
      // with a bonus of 0.3 gives 1.2, while 1.0 with the same bonus stays 1.0.
      const float e = p.second_speed > 1.0f ? p.second_speed + f->factor_bonus[3] : 1.0f;
      return e < 1.2f ? e : 1.2f;
    }
    default:
      return 1.0f;
  }
}

float BtlMotionRate(const FighterObject* fighter) {
  if (fighter == nullptr) return 1.0f;
  const float* step = motion_step(fighter);
  return step != nullptr ? *step / kFrameStep : 1.0f;
}

void ChrRestartMotionSpeed(FighterObject* f) {
  if (f == nullptr) return;
  // The motion record may be missing (a fighter whose script has not set one): skip it then.
  if (float* step = motion_step(f)) *step = kFrameStep;
  // The rate is read only after the factors are in. If the status bits or the paired event make
  // this call return early, the rate stored below is the plain 1.0.
  BtlApplyMotionSpeed(f);
  f->time_step = BtlMotionRate(f);
}

void BtlApplyMotionSpeed(FighterObject* f) {
  if (f == nullptr || (f->status[kFighterStatus532] & 0x3008000) != 0 || GameEventBlock.event.kind == 2 ||
      (f->status[kFighterStatus556] & 0x1000) != 0) {
    return;
  }
  float* step = motion_step(f);
  if (step == nullptr) return;
  float s = *step * ChrCharFactor(f, f->action < kSecondSpeedActions ? kFactorSpeed : kFactorSecondSpeed);
  const float m = s * BtlMoveSpeedFactor(f, 1.0f);
  // The movement factor can only slow the motion: 0.5 halves the step, while 1.4 leaves it
  // unchanged.
  if (m < s) s = m;
  *step = s * ChrStatusMotionScale(f);
}

float BtlMoveSpeedFactor(const FighterObject* f, float x) {
  if (f == nullptr) return x;
  int32_t channel, stat;
  // Other actions skip the factors but still get the limits, so an x of 0.1 comes back as 0.2.
  if (!movement_channel(f->action, channel, stat)) return clamp(x, 0.2f, 5.0f);
  float s = x * ChrGetPowerScale(f) * ChrCharFactor(f, kFactorSpeed);
  // The stat modifier is added in hundredths, whatever x is: a modifier of 20 adds 0.2.
  s = s + AttachScaleByChannel(f, channel, s) + static_cast<float>(ChrGetStatMod(f, stat)) * 0.01f;
  s += ChrPenaltyFactor(f, 0);
  return clamp(s, 0.2f, 5.0f);
}

float BtlJumpFactor(const FighterObject* f, uint32_t flags, float x) {
  if (f == nullptr || (f->action != 9 && f->action != 18)) return x;
  const float c = AttachScaleByChannel(f, 13, 1.0f) + static_cast<float>(ChrGetStatMod(f, 6)) * 0.015f;
  float r = x;
  if ((flags & 0x4) != 0) r += ChrPenaltyFactor(f, 1);
  if ((flags & 0x8) != 0) r += ChrPenaltyFactor(f, 2);
  // With flag 0x8 a negative attachment and stat sum is dropped; only the penalties remain, and
  // the limits below are skipped.
  if (c < 0.0f && (flags & 0x8) != 0) return r;
  r = r + c * x;
  // A reduction may cancel a positive x but not reverse its sign. With flag 0x4 the result also
  // stops at 0.375: an x of 0.3 with c at 0.5 and no penalty makes 0.45, cut to 0.375.
  if (x > 0.0f && r < 0.0f) r = 0.0f;
  if ((flags & 0x4) != 0 && r > 0.375f) r = 0.375f;
  return r;
}

}  // extern "C"
