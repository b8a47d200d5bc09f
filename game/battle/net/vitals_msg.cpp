/*
 * Sends a fighter's vitals in wireless play and applies the records that come in. A received
 * message is copied to a local record, checked, limited to the fighter's own ranges and written
 * over its vitals. Damage that reaches the maximum life leads to the defeat step, once the pending
 * link record has been applied.
 */
#include "battle/net/vitals_msg.h"

#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/btl_vitals_step.h"
#include "battle/net/net_records.h"
#include "fighters/chr_status.h"
#include "fighters/chr_words.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kVitalsKind = 1, kGuardMeterFull = 10000, kMostBreaks = 3;
constexpr uint32_t kOwnReaction = 0x1FF800, kOwnFrameFlags = 0x600;  // kept of +548, +540
constexpr uint32_t kLowLife = 0x2;

template <typename T>
T clamp(T v, T low, T high) { return v < low ? low : v > high ? high : v; }

bool held_by_hosted_throw(const FighterObject* f) {
  const FighterObject* held = reinterpret_cast<const FighterObject*>(f->holder);
  if ((ChrWordOf(f, 532) & 0x2000000) == 0 || held == nullptr) return false;
  return (ChrWordOf(held, 532) & 0x8000) != 0 || held->character == 77 || held->character == 79;
}

// The timer is always taken; the start, factor and step come only from a record marked as
// boosting, otherwise the fighter keeps its own.
void take_boost(FighterObject* f, const BtlVitalsRecord& m) {
  f->boost_timer = m.boost_timer;
  if (m.boosting == 0) return;
  f->boost_start = m.boost_start;
  f->power_factor = m.power_factor;
  f->time_step = m.time_step;
}

}  // namespace

extern "C" {

void ChrBuildVitalsRecord(const FighterObject* f, BtlVitalsRecord* out) {
  // Zeroing first gives the padding bytes a fixed value instead of whatever the caller's memory
  // held.
  memset(out, 0, sizeof(*out));
  out->damage = f->damage;
  out->combo_damage = f->combo_damage;
  out->gauge = f->gauge;
  out->guard_meter = f->guard_meter;
  out->guard_breaks = f->guard_breaks;
  out->reaction_word = ChrWordOf(f, 548);
  out->frame_flags = ChrWordOf(f, 540);
  out->boosting = f->boost_active == 1 ? 1 : 0;
  out->boost_start = f->boost_start;
  out->boost_timer = f->boost_timer;
  out->power_factor = f->power_factor;
  out->time_step = f->time_step;
}

void ChrSendVitals(const FighterObject* f) {
  if (GameBattle.game_mode != kGameModeWireless || AdhocGetLinkKind() != 2) return;
  BtlVitalsRecord record;
  ChrBuildVitalsRecord(f, &record);
  AdhocSendStateMsg1(f->player, &record);
}

int32_t ChrNetTakeVitals(FighterObject* f, const BtlVitalsRecord* m) {
  // Checked before the first write, so a dropped record changes nothing. The clamp would let a NaN
  // through, because both its comparisons are false.
  if (!__builtin_isfinite(m->gauge) || !__builtin_isfinite(m->power_factor) || !__builtin_isfinite(m->time_step)) return 0;
  const int32_t most = f->max_life > 0 ? f->max_life : 0;
  f->gauge = clamp(m->gauge, 0.0f, f->gauge_max);
  f->guard_meter = clamp(m->guard_meter, 0, kGuardMeterFull);
  f->guard_breaks = clamp(m->guard_breaks, 0, kMostBreaks);
  const int32_t damage = clamp(m->damage, 0, most);
  // With a maximum life of 1000, a received 1200 counts as 1000. Equal damage leaves the combo
  // damage and both flag words alone.
  if (damage != f->damage) {
    if (damage > f->damage) ChrWord(f, 540) |= 0x400;
    f->combo_damage = clamp(m->combo_damage, 0, most);
    f->damage = damage;
    if ((static_cast<uint32_t>(f->action) & 0x1000) != 0) {
      ChrWord(f, 540) &= ~0x40000000u;
    } else {
      // Bits 11-20 of +548 and bits 9-10 of +540 stay local, so the 0x400 set above survives the
      // merge.
      ChrWord(f, 548) = (m->reaction_word & ~kOwnReaction) | (ChrWordOf(f, 548) & kOwnReaction);
      ChrWord(f, 540) = (m->frame_flags & ~kOwnFrameFlags) | (ChrWordOf(f, 540) & kOwnFrameFlags);
    }
  }
  f->pending_damage = 0;
  if (BtlLifeRatio(f) <= 0.2f) f->vitals_flags |= kLowLife;
  if (f->damage >= f->max_life) {
    // The link record carries the holder that held_by_hosted_throw reads below, so it has to be
    // applied first.
    ChrNetApplyLinks(f);
    // This status cancels the defeat by zeroing the damage, and the boost values are still taken;
    // a defeat returns before them.
    if (ChrStatusFlagsA(f, 0x1) != 0) {
      f->damage = 0;
      f->damage_floor = 0;
    } else {
      ChrWord(f, 540) |= 0x200;
      if (held_by_hosted_throw(f)) ChrWord(f, 540) &= ~0x200u;
      ChrVitalsDefeat(f);
      return 1;
    }
  }
  take_boost(f, *m);
  return 1;
}

int32_t ChrNetReceiveVitals(FighterObject* f) {
  BtlVitalsRecord record;
  if (f->player < 0 || f->player > 3 || AdhocTakeStateMsg(f->player, &record, kVitalsKind) == 0) return 0;
  return ChrNetTakeVitals(f, &record);
}

}  // extern "C"
