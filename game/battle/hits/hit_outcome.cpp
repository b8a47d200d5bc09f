/*
 * Turns a judged hit into flight, stun, slide, camera shake and hit-stop. BtlHitOutcome serves
 * landed hits and BtlGuardPushback guarded ones; both slide the defender through set_slide(), so
 * the no-knockback flag and the turn for a facing defender hold for either. The numbers come from
 * the attack's HitVolumeSet, often picked or scaled by the strength level. Hit-stop is a separate
 * request that also writes to the attack set.
 */
#include "battle/hits/hit_outcome.h"

#include "battle/battle_state.h"
#include "battle/hits/reaction_word.h"
#include "battle/pair_event.h"
#include "battle/shots/shot_object.h"
#include "core/base/math_tables.h"
#include "fighters/chr_meters.h"
#include "render3d/view/battle_camera.h"

namespace {

// Flags A.
constexpr uint32_t kNoKnockback = 0x100, kShakeByLevel = 0x400000, kHeavyShake = 0x800000,
                   kLevelHitStop = 0x200000, kPenalty = 0x4000000, kDownMark = 0x8000000;
constexpr uint32_t kThrow = 0x2, kFinisher = 0x800000;  // flags B
constexpr uint32_t kAltTrajectory = 0x200000;          // A +560
constexpr uint32_t kLightShot = 0x200;                  // shot +20
constexpr int32_t kShakeCurve = 6, kEventCameraMode = 13;

// Reads the bits as a float and does not convert the number: 0x3F800000 gives 1.0.
float as_float(uint32_t w) { return *reinterpret_cast<const float*>(&w); }

// A table of three values by strength level 0, 1, 2; `other` for any other level.
int32_t by_level(int32_t level, int32_t weak, int32_t medium, int32_t strong, int32_t other) {
  switch (level) {
    case 0: return weak;
    case 1: return medium;
    case 2: return strong;
    default: return other;
  }
}

bool reacts_kind_1(const HitVolumeSet* s) {
  return s->reactions[0] == 1 || s->reactions[1] == 1 || s->reactions[2] == 1;
}

// side_record holds an address as an integer, with 0 for none; the seventh word of the record must
// be nonzero as well.
bool has_timing_record(const FighterObject* f) {
  return f->side_record != 0 && reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(f->side_record))[6] != 0;
}

// The flight the attack carried (the alternate one while A +560 has 0x200000) for a knock-down,
// else only the height.
void take_trajectory(const HitContext& h) {
  FighterObject* d = h.defender;
  const HitVolumeSet* s = h.attack;
  d->recovery_lock = s->value_248;
  // The main trajectory's first word decides even when the alternate one would be read: at zero or
  // less neither is used, and the frames, hang and distance on the defender stay as they were.
  if ((h.word & kReactKnockDown) == 0 || static_cast<int32_t>(s->trajectory[0]) <= 0) {
    d->trajectory_rise = s->value_152;
    return;
  }
  const uint32_t* t = (h.attacker->status[kFighterStatus560] & kAltTrajectory) != 0 ? s->trajectory_alt : s->trajectory;
  d->trajectory_frames = static_cast<int32_t>(t[0]);
  d->trajectory_hang = static_cast<int32_t>(t[1]);
  d->trajectory_distance = as_float(t[2]);
  d->trajectory_rise = as_float(t[3]);
  // The fifth word is a float, truncated here, and it replaces the value_248 stored above.
  d->recovery_lock = static_cast<int32_t>(as_float(t[4]));
}

// Kind 7 takes the attack's launch pair; from the fourth juggle hit on the launch shrinks by
// sin(90 - 20 n) degrees, and is gone past 90.
void take_launch(const HitContext& h) {
  FighterObject* d = h.defender;
  // Without kind 7 the launch already on the defender stays, and can still shrink below. Only the
  // first of the pair decays.
  if ((h.word & kReactKind7) != 0) {
    d->launch_pair[0] = h.attack->launch[0];
    d->launch_pair[1] = -h.attack->launch[1];
  }
  const int32_t juggles = d->combo_taken[2];
  if ((h.word & kReactNoJuggleDecay) != 0 || juggles < 4 || !(d->launch_pair[0] > 0.0f)) return;
  // Four juggles give 10 degrees, which leaves about 0.17 of the launch; five give -10, so from
  // there on it is zero.
  const int32_t degrees = 90 - 20 * juggles;
  if (degrees < 0) {
    d->launch_pair[0] = 0.0f;
    return;
  }
  // At 182.044 units a degree a full turn is about 65536, and the shift turns units into table
  // entries: 10 degrees gives 1820, then entry 455. The mask keeps the index inside the table.
  const int32_t angle = static_cast<int32_t>(182.044f * static_cast<float>(degrees));
  d->launch_pair[0] = d->launch_pair[0] * MathSineEntry(((angle + 2) >> 2) & (kSineEntries - 1));
}

void take_stun(const HitContext& h) {
  FighterObject* d = h.defender;
  const HitVolumeSet* s = h.attack;
  const bool kind_1 = reacts_kind_1(s);
  // The defender's present stun is the starting value. It stays as the base for a melee hit
  // without a timing record, and a kind 1 reaction leaves it unchanged unless the fixed rule
  // applies.
  int32_t stun = d->guard_stun;
  if (GameEventBlock.fixed_stun_rule == 1) {
    stun = by_level(h.level, 10, 12, 16, stun);
  } else if (!kind_1) {
    if (h.shot != nullptr)
      stun = h.shot->stun > 0 ? h.shot->stun : (h.shot->mode_flags & kLightShot) != 0 ? 5 : 20;
    else if (has_timing_record(h.attacker))
      stun = by_level(h.level, 10, 12, 16, stun);
  }
  // The attack's own stun may be negative: a base of 16 with -20 gives -4, stored as 0.
  if (!kind_1) stun += h.counter != 0 ? s->stun[1] : s->stun[0];
  d->guard_stun = stun < 0 ? 0 : stun;
}

// Speed and factor, turned round for a defender facing the attack, none for flags A 0x100.
void set_slide(const HitContext& h, float speed, float factor) {
  FighterObject* d = h.defender;
  if ((h.attack->flags_a & kNoKnockback) != 0) speed = factor = 0.0f;
  if (h.front != 0) {
    speed = -speed;
    factor = -factor;
  }
  d->speed_forward = speed;
  d->speed_forward_change = factor;
}

// The heavy shake wins when both flags are set. By level, anything outside 0 to 2 gives no shake.
void shake(const HitContext& h) {
  const uint32_t a = h.attack->flags_a;
  int32_t frames = 0;
  float amplitude = 0.0f;
  if ((a & kHeavyShake) != 0) {
    frames = 40;
    amplitude = 0.4f;
  } else if ((a & kShakeByLevel) != 0) {
    switch (h.level) {
      case 0: frames = 25, amplitude = 0.25f; break;
      case 1: frames = 30, amplitude = 0.35f; break;
      case 2: frames = 42, amplitude = 0.435f; break;
      default: return;
    }
  } else {
    return;
  }
  BattleCamera* cam = CamGetBattle();
  if (cam != nullptr) CamRequestShake(cam, frames, kShakeCurve, amplitude, 0.0f);
}

bool hit_stop_allowed(const HitContext& h) {
  const BattleCamera* cam = CamGetBattle();
  // In a four-player battle hit-stop needs a camera with an active event; the tests below are for
  // the other battles.
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0) return cam != nullptr && CamIsEventActive(cam) != 0;
  if (cam != nullptr && cam->mode == kEventCameraMode) return false;
  // Both bits together refuse the hit-stop; one alone does not.
  const uint32_t held = 0x8000 | 0x1000000;
  return (h.attacker->status[kFighterStatus532] & held) != held;
}

// Both fighters' pending hit-stop and delay; with a delay running on either, a request shorter
// than either pending one is ignored.
void request_both(FighterObject* a, FighterObject* d, int32_t frames, int32_t delay) {
  // An equal length still passes, and with no delay running a shorter request replaces a longer
  // one.
  if ((a->stop_delay > 0 || d->stop_delay > 0) && (frames < a->stop_counter_b || frames < d->stop_counter_b)) return;
  a->stop_counter_b = d->stop_counter_b = frames;
  a->stop_delay = d->stop_delay = delay;
}

}  // namespace

extern "C" {

void BtlHitOutcome(HitContext* h) {
  FighterObject* d = h->defender;
  const HitVolumeSet* s = h->attack;
  take_trajectory(*h);
  take_launch(*h);
  take_stun(*h);
  d->revival_hit_timer = s->word_116;
  set_slide(*h, s->knockback[0], s->knockback[1]);
  shake(*h);
  if ((s->flags_a & kPenalty) != 0) ChrAddPenaltyLevel(d, 1);
  if ((s->flags_a & kDownMark) != 0) d->status[kFighterStatus544] |= 0x100;
  if ((s->flags_b & kFinisher) != 0) d->status[kFighterStatus544] |= 0x800;
}

void BtlGuardPushback(HitContext* h) {
  FighterObject* d = h->defender;
  const HitVolumeSet* s = h->attack;
  // The attack can shorten the guard stun too: level 0 with -8 gives -2, stored as 0.
  const int32_t stun = by_level(h->level, 6, 8, 11, 6) + s->stun[2];
  d->guard_stun_frames = stun < 0 ? 0 : stun;
  const bool thrown = (s->flags_b & kThrow) != 0;
  // f scales the slide's speed and g its change. At level 2 with flags B 0x2, a push of 10 becomes
  // 14.5 and the change is cut to 0.55 of its value.
  float f = 1.0f, g = 1.0f;
  switch (h->level) {
    case 2: f = thrown ? 1.45f : 1.35f, g = thrown ? 0.55f : 0.65f; break;
    case 1: f = 1.25f, g = thrown ? 0.65f : 0.75f; break;
    case 0: f = thrown ? 1.15f : 1.0f, g = thrown ? 0.85f : 1.0f; break;
    default: break;
  }
  const float factor = h->level == 1 && !thrown ? static_cast<float>(static_cast<double>(s->guard_push[1]) * 0.75)
                                                : s->guard_push[1] * g;
  set_slide(*h, s->guard_push[0] * f, factor);
}

void BtlHitStopRequest(HitContext* h) {
  if (h->landed == 0 || !hit_stop_allowed(*h)) return;
  HitVolumeSet* s = h->attack;
  FighterObject *a = h->attacker, *d = h->defender;
  if (s->hit_stop > 0) {
    // The time the set has been open is taken off the delay, with 1 as the least: 5 less 2.5 gives
    // 2, while 5 less 7 gives 1.
    const int32_t delay = static_cast<int32_t>(static_cast<float>(s->hit_stop_delay) - s->open_time);
    request_both(a, d, s->hit_stop, delay > 0 ? delay : 1);
    return;
  }
  if ((s->flags_a & (kLevelHitStop | kHeavyShake)) == 0) return;
  // The length is kept in the attack set, so a later request with the same set finds it above zero
  // and takes the branch above, with that branch's delay.
  s->hit_stop = (s->flags_a & kHeavyShake) != 0 ? 10 : by_level(h->level, 3, 6, 10, 10);
  request_both(a, d, s->hit_stop, 1);
}

}  // extern "C"
