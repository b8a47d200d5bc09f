/*
 * Settles contacts between one fighter's shots and another fighter's attack set. The two entry
 * points split the shots by one mode flag, so a shot meets either the counter rules or the guard
 * rules. Each looks for a touch, which also stores the contact in the shot's task work, and then
 * the clash winner decides who ends, who strikes and whether the defender's set is spent. The
 * whole walk shares that one set, so an earlier clash may affect later shots.
 */
#include "battle/shots/shot_set_clash.h"

#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/chr_signals.h"
#include "battle/hits/clash_pass.h"
#include "battle/shots/shot_clash_rules.h"
#include "battle/shots/shot_gather.h"
#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_object.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"
#include "sound/sound_manager.h"

namespace {

constexpr uint32_t kNoContacts = 0x400 | 0x8;  // rule flags
constexpr uint32_t kGuardClass = 0x400000, kAlwaysLoses = 0x40000000;  // mode flags
constexpr uint32_t kIgnoresCounters = 0x4000;  // behaviour flags
// Set +40 of the defender.
constexpr uint32_t kMeetsShots = 0x8000, kRepels = 0x800000, kDrains = 0x1000000;
constexpr uint32_t kSetSpentOnShot = 0x10000000;  // fighter +540
constexpr int32_t kTagUnmarked = 2, kFighterTarget = 0, kShotTarget = 1, kHitEffect = 0, kClashEffect = 3;
constexpr int32_t kMaxContacts = 16, kCapsuleBytes = 44, kSphereBytes = 28;
constexpr int32_t kClashSound = 0x1018, kRepelSound = 0x1033, kRepelNotice = 27;
constexpr uint32_t kCapsuleOption = 0x100, kSphereOption = 0x8000;
constexpr float kDrainedGauge = -0.1875f;
// The shot's set is the first argument to HitSetClashWinner, so kFirst means the shot wins and
// kSecond means the defender does.
enum Winner { kNeither = 0, kFirst = 1, kSecond = 2, kBoth = 3 };

struct Volumes {
  const uint8_t* base;
  int32_t stride, count;
};

struct Touch {
  SdkVec3 point, direction;
};

bool open(const HitVolumeSet& set) { return (set.state & kHitSetOpen) != 0; }

// The shot's set against each volume; the touching volumes' mean point and the first non-zero
// direction (else the shot's main Z axis), normalised, into the shot's task work.
bool touch(ShotObject* s, FighterObject* d, const Volumes& vols, Touch* out) {
  ShotTaskWork* w = ShotTaskOf(s);
  if (w == nullptr || vols.base == nullptr) return false;
  const uint32_t option = s->set.volume_kind == kColCapsule ? kCapsuleOption : kSphereOption;
  SdkVec3 sum = {0.0f, 0.0f, 0.0f}, direction = *ShotRow(w->main_matrix, 2);
  int32_t n = 0;
  bool directed = false;
  // The limit counts volumes tested, not touches, so a seventeenth volume is ignored.
  for (int32_t i = 0; i < vols.count && i < kMaxContacts; ++i) {
    ColContact c = {};
    if (HitSetTestVolume(&c, &s->set, vols.base + i * vols.stride, d, kFighterTarget, option) == 0) continue;
    sum = {sum.x + c.point.x, sum.y + c.point.y, sum.z + c.point.z};
    ++n;
    if (!directed && (c.normal.x != 0.0f || c.normal.y != 0.0f || c.normal.z != 0.0f)) {
      direction = c.normal;
      directed = true;
    }
  }
  if (n == 0) return false;
  const float k = 1.0f / static_cast<float>(n);
  w->contact_point = {sum.x * k, sum.y * k, sum.z * k};
  sdk_vec3_normalize(&w->contact_direction, &direction);
  *out = {w->contact_point, w->contact_direction};
  return true;
}

Volumes set_volumes(FighterObject* d) {
  const HitVolumeSet& set = d->attack_set;
  const int32_t stride = set.volume_kind == kColCapsule ? kCapsuleBytes : kSphereBytes;
  return {reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(set.volumes)), stride, set.volume_count};
}

// Steps through the defender's own capsule array by 44 bytes whatever volume kind the set names;
// only the count comes from the set.
Volumes guard_capsules(FighterObject* d) { return {d->attack_capsules, kCapsuleBytes, d->attack_set.volume_count}; }

// The defender's set strikes the shot with its hit effect at the touch.
void defender_strikes(FighterObject* a, FighterObject* d, ShotObject* s, const Touch& t) {
  ShotSetStrikes(&d->attack_set, d, a, s, kShotTarget, kHitEffect, &t.point, &t.direction, s);
}

// The shot's set strikes the defender with its clash effect at the shot's contact.
void shot_strikes(FighterObject* a, FighterObject* d, ShotObject* s) {
  // No null test is needed: touch returns true only when the task work exists, and it has just
  // filled both contact fields.
  const ShotTaskWork* w = ShotTaskOf(s);
  ShotSetStrikes(&s->set, a, d, d, kFighterTarget, kClashEffect, &w->contact_point, &w->contact_direction, s);
}

void spend_defender_set(FighterObject* d) {
  HitSetReset(&d->attack_set);
  d->status[kFighterStatus540] |= kSetSpentOnShot;
}

void restart_clash_sound() {
  SndStopSlot(kClashSound);
  SndPlay(kClashSound);
}

// A tie ends the shot and spends the defender's set, and neither set strikes. A defender's win
// ends the shot but does not spend the defender's set, so it can still meet later shots. A shot's
// win uses up one of its hits and spends the defender's set. With no winner nothing changes.
void counter_clash(FighterObject* a, FighterObject* d, ShotObject* s, const Touch& t) {
  HitVolumeSet& set = d->attack_set;
  const int32_t w = HitSetClashWinner(&s->set, &set);
  if (w == kBoth) {
    ShotEndWith(s, 264);
    ShotGuardHitEffects(s, a, d, &t.point, &t.direction);
    HitSetReset(&s->set);
    spend_defender_set(d);
  } else if (w == kSecond) {
    ShotEndWith(s, 258);
    defender_strikes(a, d, s, t);
    HitSetReset(&s->set);
    if ((set.flags_b & kRepels) != 0) restart_clash_sound();
    if ((set.flags_b & kDrains) != 0) BtlAddGauge(d, kDrainedGauge);
  } else if (w == kFirst) {
    // The cost must be added before asking whether the shot is spent, since this clash may be the
    // one that uses it up.
    ShotAddClashCost(s, &s->set, nullptr, &set);
    if (ShotIsSpent(s) != 0) ShotEndWith(s, 2);
    ShotUseOneHit(s);
    shot_strikes(a, d, s);
    spend_defender_set(d);
    if ((set.flags_b & kRepels) != 0) {
      ChrRepel(d, 60, 0xFFFFFFFFu, 0x200);
      SndPlay(kRepelSound);
      SndPlay(kClashSound);
      BtlBroadcastNotice(kRepelNotice, d->player);
    }
  }
}

void guard_clash(FighterObject* a, FighterObject* d, ShotObject* s, const Touch& t) {
  HitVolumeSet& set = d->attack_set;
  // The flag decides the clash without comparing the sets, so such a shot ends whatever
  // HitSetClashWinner would answer.
  const int32_t w = (s->mode_flags & kAlwaysLoses) != 0 ? kSecond : HitSetClashWinner(&s->set, &set);
  if (w == kBoth || w == kSecond) {
    ShotEndWith(s, w == kBoth ? 264 : 258);
    defender_strikes(a, d, s, t);
    HitSetReset(&s->set);
  } else if (w == kFirst) {
    shot_strikes(a, d, s);
    HitSetCountHit(&set, s, kShotTarget);
  }
  // Reached even when there is no winner. A limit of 0 or 1 spends the set on this touch; from 2
  // up the set is not reset, and the shot's fighter is marked as hit instead.
  if (set.per_target_limit < 2) {
    spend_defender_set(d);
  } else {
    HitSetMarkHit(&set, a, kFighterTarget);
  }
}

}  // namespace

extern "C" {

int32_t ShotVsCounterSet(FighterObject* a, FighterObject* d) {
  if ((GameBattle.round_flags & kNoContacts) != 0 || (d->attack_set.flags_b & kMeetsShots) == 0) return 0;
  ChrForEachShot(a, [&](ShotObject* s) {
    // The defender's set is tested again for each shot, because a clash earlier in the walk may
    // have reset it.
    if (ShotIsLive(s, 0) == 0 || (s->mode_flags & kGuardClass) != 0 || s->timers[0] > 0 || !open(d->attack_set)) return;
    if ((s->behaviour_flags & kIgnoresCounters) != 0 || ShotTag(s) == kTagUnmarked) return;
    Touch t;
    if (touch(s, d, set_volumes(d), &t)) counter_clash(a, d, s, t);
  });
  return 0;
}

int32_t ShotVsGuardSet(FighterObject* a, FighterObject* d) {
  if ((GameBattle.round_flags & kNoContacts) != 0) return 0;
  ChrForEachShot(a, [&](ShotObject* s) {
    if (ShotIsLive(s, 0) == 0 || (s->mode_flags & kGuardClass) == 0 || s->timers[0] > 0 || !open(d->attack_set)) return;
    Touch t;
    if (touch(s, d, guard_capsules(d), &t)) guard_clash(a, d, s, t);
  });
  return 0;
}

}  // extern "C"
