/*
 * Gives a fighter gauge, power and speed for a limited time and takes them back at the end.
 * ChrEnterBoostMode sets the timer from ChrBoostDuration and adds one status slot; ChrBoostTick
 * counts the timer down and hands over to ChrLeaveBoostMode, which removes the slot and resets the
 * power. They share boost_active: entry refuses a fighter already at 1, while ticking and leaving
 * do nothing unless it is 1. ChrRequestBoost merely leaves a mark on the fighter and starts
 * nothing itself.
 */
#include "fighters/chr_boost_mode.h"

#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/chr_signals.h"
#include "battle/motion_rate.h"
#include "battle/param_sets.h"
#include "battle/player_entries.h"
#include "battle/side_flags.h"
#include "fighters/chr_boost_paused.h"
#include "fighters/chr_life_curve.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tag_life.h"

namespace {

constexpr uint32_t kNoPowerUp = 0x20000000, kPowerUpForTwo = 0x40000000;  // the player entry's +16
constexpr uint32_t kTagMember = 0x40000000;                                // +24
constexpr uint32_t kEndsWithRound = 0x1, kRoundHeld = 0x4;
constexpr int32_t kTagEntryAction = 387, kBoostEffect = 54, kOwnSlotWord = 16, kSideSlotWord = 18;
constexpr uint32_t kEffectSignal = 0x1000;
constexpr float kGaugeFill = 300.0f, kPlainPower = 1.15f;
constexpr int32_t kTicksPerFrame = 10, kPausedTicks = 5, kPowerColumn = 2, kDurationColumn = 1;

FighterObject* owner_or_self(FighterObject* f) {
  FighterObject* owner = ChrGetOwner(f);
  return owner != nullptr ? owner : f;
}

uint32_t entry_flags(const FighterObject* f) {
  // A player number outside the table reads as no flags, which selects the ordinary rules.
  return f->player >= 0 && f->player < kPlayerEntries ? GamePlayerEntries.entries[f->player].player_flags : 0;
}

// The parameter record's power word (+20); a fighter without a record is skipped.
void set_record_power(FighterObject* f, float x) {
  if (f->param_set != 0) reinterpret_cast<ParamSet*>(static_cast<uintptr_t>(f->param_set))->second_speed = x;
}

// A boost slot: ends with the round, no timer, no gauge gain.
void add_boost_slot(FighterObject* f, int32_t kind, uint32_t word_a) {
  FighterStatusSlot* slot = ChrStatusAdd(f, kind, word_a, 0);
  // Adding a slot can fail; the boost then runs on without one, since the timer lives in the
  // fighter.
  if (slot == nullptr) return;
  slot->flags |= kEndsWithRound;
  slot->timer = -1;
  slot->gauge_scale = 0.0f;
}

// A tag-team member coming in (action 387) takes its partner's life, equipment and gauge, and
// the side's gauge from it.
void take_partner_gauge(FighterObject* f) {
  if ((f->attach_flags & kTagMember) == 0 || f->action != kTagEntryAction) return;
  ChrShareTagLife(f);
  BtlAddGauge(f, kGaugeFill);
  ChrSetPenaltyLevel(f, 0);
  if (FighterObject* partner = ChrGetPartner(f)) {
    BtlAddGauge(partner, -kGaugeFill);
    ChrSetPenaltyLevel(partner, 0);
  }
}

}  // namespace

extern "C" {

// The factor is worked out from and stored in the owner when there is one, not the fighter passed
// in.
float ChrUpdatePowerScale(FighterObject* fighter) {
  if (fighter == nullptr) return 1.0f;
  FighterObject* f = owner_or_self(fighter);
  const uint32_t flags = entry_flags(f);
  const bool boosted = f->boost_active == 1;
  float power = boosted ? ChrLifeCurveFactor(f, kPowerColumn) : 1.0f;
  // This flag outranks kPowerUpForTwo when both are set.
  if ((flags & kNoPowerUp) != 0) {
    power = 1.0f;
  } else if ((flags & kPowerUpForTwo) != 0) {
    // Players 0 and 1 stay at 1.0 even when boosted. The others get the curve factor while boosted
    // and 1.15 otherwise.
    power = f->player == 0 || f->player == 1 ? 1.0f : boosted ? power : kPlainPower;
  }
  f->power_factor = power;
  return power;
}

int32_t ChrBoostDuration(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  const FighterObject* owner = ChrGetOwner(fighter);
  const FighterObject* f = owner != nullptr ? owner : fighter;
  const uint32_t flags = entry_flags(f);
  const float k = (flags & kNoPowerUp) != 0 ? 1.0f : (flags & kPowerUpForTwo) != 0 ? 1.15f : 1.5f;
  // In frames: a curve factor of 10 with k 1.5 gives 60 * 10 * 1.5 = 900.
  return static_cast<int32_t>(60.0f * ChrLifeCurveFactor(f, kDurationColumn) * k);
}

int32_t ChrEnterBoostMode(FighterObject* f) {
  if (f == nullptr || f->boost_active == 1) return 0;
  BtlAddGauge(f, kGaugeFill);
  // Set before the power is computed, because ChrUpdatePowerScale applies the curve only to an
  // active boost.
  f->boost_active = 1;
  // The timer runs in tenths of a frame, so 900 frames become 9000. At 10 a tick that is the full
  // 900 frames; a paused boost loses 5 and lasts twice as long.
  f->boost_timer = f->boost_start = kTicksPerFrame * ChrBoostDuration(f);
  set_record_power(f, ChrUpdatePowerScale(f));
  ChrRestartMotionSpeed(f);
  ChrUpdatePowerScale(f);
  // On this path the boost ends its setup early: no partner gauge is taken and no effect
  // signalled.
  if (ChrSideFlagSet(f) != 0) {
    add_boost_slot(f, kChrBoostSideSlotKind, kSideSlotWord);
    return 1;
  }
  take_partner_gauge(f);
  add_boost_slot(f, kChrBoostSlotKind, kOwnSlotWord);
  ChrSignalEvent(f, 0, kBoostEffect, kEffectSignal, 1);
  return 1;
}

void ChrLeaveBoostMode(FighterObject* f) {
  if (f == nullptr || f->boost_active != 1) return;
  // Cleared before the power update below, which would otherwise still apply the boosted factor.
  f->boost_active = 0;
  // Entry added one of two kinds depending on the side flag, which may have changed since, so both
  // are removed.
  ChrStatusRemoveKind(f, kChrBoostSlotKind);
  ChrStatusRemoveKind(f, kChrBoostSideSlotKind);
  ChrUpdatePowerScale(f);
  set_record_power(f, 1.0f);
  ChrRestartMotionSpeed(f);
  BtlAddGauge(f, -kGaugeFill);
}

void ChrBoostTick(FighterObject* f) {
  if (f == nullptr || f->boost_active != 1) return;
  const bool paused = ChrBoostPaused(f) != 0;
  if (f->boost_timer >= 0) {
    f->boost_timer -= paused ? kPausedTicks : kTicksPerFrame;
  } else if ((GameBattle.round_flags & kRoundHeld) == 0 && !paused) {
    ChrLeaveBoostMode(f);
  }
}

void ChrRequestBoost(FighterObject* f) {
  if (f != nullptr && f->boost_active != 1) f->tag_link = 1;
}

}  // extern "C"
