/*
 * Tests an attacker's shots against a defender's hurt volumes and folds the touching ones into one
 * hit record. ShotGatherHits takes each shot through refusal, touch, beam cut, spending, merging
 * and the closing marks in that order, and later steps read what earlier ones wrote. The hit count
 * and state word carry the outcome to later frames, where ShotIsLive turns away a shot that is
 * ended or done touching. Turning back is only requested here, by zeroing the task's return timer.
 */
#include "battle/shots/shot_gather.h"

#include "battle/battle_state.h"
#include "battle/extra_volumes.h"
#include "battle/hits/guard.h"
#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_merge.h"
#include "battle/shots/shot_motion.h"
#include "battle/shots/shot_pass_cache.h"
#include "battle/shots/shot_prepare.h"
#include "core/base/math_utils.h"
#include "fighters/chr_status.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kNoContacts = 0x400 | 0x8;  // rule flags
// Set +40 attack properties.
constexpr uint32_t kPiercing = 0x2000000, kNotOnFighters = 0x10000, kSpecial = 0x8, kEmpowered = 0x80000;
constexpr uint32_t kSetOff = 0x8;  // set +0
// Set +36 contact options.
constexpr uint32_t kSkipsLowA = 0x20, kSkipsLowB = 0x40, kSkipsAir = 0x80;
// Behaviour flags (+24).
constexpr uint32_t kNoBodyHits = 0x10, kNoDamage = 0x400, kOnlyOwnersTarget = 0x200000, kSkipsHeld = 0x400000;
constexpr uint32_t kArmed = 0x4000000;        // mode flags
constexpr uint32_t kTouchesOnce = 0x400000;   // class flags
constexpr uint32_t kBeamFree = 0x10000000;    // class flags: a beam that is never cut
// State word (+28).
constexpr uint32_t kEventMask = 0x1FF, kDoneTouching = 0x40000, kGuarded = 0x80000, kEnded = 0x80000000u;
constexpr uint32_t kAbsorbs = 0x2000000;       // defender +560
constexpr uint32_t kEmpowers = 0x20000000;     // owner +540
constexpr uint32_t kStatusBlocksShots = 0x80;  // status slot flag word A
constexpr int32_t kHurtVolumes = 16, kAnchoredBeam = 3, kReturning = 4;
constexpr uint32_t kCapsuleOption = 0x100, kSphereOption = 0x8000;
constexpr float kMoved = 0.001f;

uint32_t st(const FighterObject* f, int which) { return f->status[which]; }

// The event code shares the state word with the lasting flags, so only its low nine bits are
// replaced.
void set_event(ShotObject* s, uint32_t code) { s->state = (s->state & ~kEventMask) | code; }

bool refused(const FighterObject* a, const FighterObject* d, const ShotObject* s, bool pierce_blocked) {
  const uint32_t options = s->set.flags_a, d532 = st(d, kFighterStatus532);
  // A piercing set gets past both of the defender's blocks, but still has to pass every test
  // below.
  if ((s->set.flags_b & kPiercing) == 0 && (pierce_blocked || (st(d, kFighterStatus552) & 0x10) != 0)) return true;
  if (ShotIsPaused(s) != 0 || (s->mode_flags & kArmed) == 0 || s->timers[0] > 0 || ShotIsLive(s, 1) == 0) return true;
  if ((s->behaviour_flags & kNoBodyHits) != 0) return true;
  if ((s->behaviour_flags & kSkipsHeld) != 0 && (d->state_flags & 0x1000) != 0) return true;
  if ((options & kSkipsLowA) != 0 && (d532 & 0x6) != 0) return true;
  if ((options & kSkipsLowB) != 0 && (d532 & 0x4) != 0) return true;
  if ((options & kSkipsAir) != 0 && ((d532 & 0x18) != 0 || (st(d, kFighterStatus540) & 0x4) != 0)) return true;
  // Fighters hold their target as a 32-bit address, hence the comparison of addresses as numbers.
  return (s->behaviour_flags & kOnlyOwnersTarget) != 0 && a->target != static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d));
}

// The touching hurt volumes' mean contact point; 0 when none touched.
int32_t touch_body(ShotObject* s, FighterObject* d, SdkVec3* point) {
  // Contacts at x 1 and x 3 give a point at x 2. When nothing touches, `point` is left unwritten,
  // so callers must look at the count first.
  const uint32_t option = s->set.volume_kind == kColCapsule ? kCapsuleOption : kSphereOption;
  SdkVec3 sum = {0.0f, 0.0f, 0.0f};
  int32_t n = 0;
  for (int32_t i = 0; i < kHurtVolumes; ++i) {
    const void* v = VolSphereA(d, i);
    if (VolIsActive(v) == 0) continue;
    ColContact c = {};
    if (HitSetTestVolume(&c, &s->set, v, d, 0, option) == 0) continue;
    sum = {sum.x + c.point.x, sum.y + c.point.y, sum.z + c.point.z};
    ++n;
  }
  if (n > 0) *point = {sum.x / static_cast<float>(n), sum.y / static_cast<float>(n), sum.z / static_cast<float>(n)};
  return n;
}

// The box of the defender's hurt volumes.
ShotBound hurt_bound(FighterObject* d) {
  ShotBound b;
  ShotBoundEmpty(&b);
  for (int32_t i = 0; i < kHurtVolumes; ++i) ShotBoundAdd(&b, VolSphereA(d, i));
  ShotBoundClose(&b);
  return b;
}

// Spheres are tested first from the previous position (a touch there moves the shot back),
// then at the position. A shot too far from the hurt volumes is not tested.
int32_t touching(ShotObject* s, FighterObject* d, const ShotBound& hurt, SdkVec3* point) {
  const bool near = ShotApartFrom(s, &hurt) == 0;
  // A capsule shot gets a single test and is never moved back; the two-step test below is for the
  // other kinds.
  if (s->set.volume_kind == kColCapsule) return near ? touch_body(s, d, point) : 0;
  ShotTaskWork* w = ShotTaskOf(s);
  SdkVec3* drawn = ShotRow(w->drawn_matrix, 3);
  // The length is that of the previous position itself, so one within 0.001 of the world origin is
  // passed over and only the current position is tested.
  if (near && sdk_vec3_length(&s->previous_position) > kMoved) {
    *drawn = s->previous_position;
    const int32_t n = touch_body(s, d, point);
    if (n > 0) {
      // The shot now stands where it touched, and its previous position falls back to the frame's
      // start. Both are set before the refresh, and the drawn row already holds the same point.
      s->position = s->previous_position;
      s->previous_position = s->frame_start;
      ShotRefreshStale(s);
      return n;
    }
  }
  *drawn = s->position;
  return near ? touch_body(s, d, point) : 0;
}

// The touch's bookkeeping on the shot; 1 when it counts toward the combo.
int32_t spend(FighterObject* a, ShotObject* s, FighterObject* d) {
  s->hits_used += 1.0f;
  // With a limit of 1 the first touch ends the shot; with a negative limit this test never does.
  if (s->hits_used >= s->hit_limit && s->hit_limit >= 0.0f) s->state |= kEnded;
  set_event(s, 1);
  s->last_hit = d;
  int32_t counted = 1;
  if ((st(d, kFighterStatus560) & kAbsorbs) != 0) {
    // An absorbed shot is ended whatever its limit was, and its set is reset. The 0 returned keeps
    // it out of the combo count but does not stop the merge.
    s->hits_used = s->hit_limit + 1.0f;
    s->set.flags_b &= ~kSpecial;
    counted = 0;
    set_event(s, 1);
    s->state |= kEnded;
    HitSetReset(&s->set);
  }
  if (s->owner != nullptr && (st(s->owner, kFighterStatus540) & kEmpowers) != 0) s->set.flags_b |= kEmpowered;
  HitSetCountHit(&s->set, d, 0);
  (void)a;
  return counted;
}

}  // namespace

extern "C" {

int32_t ShotIsLive(const ShotObject* s, int32_t against_fighter) {
  if (ShotIsPaused(s) != 0 || (s->state & (kEnded | kDoneTouching)) != 0 || (s->set.state & kSetOff) != 0) return 0;
  // A set time of -1 or less is over; 0 still counts as within its time.
  if (!(s->set.active_time > -1.0f)) return 0;
  // Only a limit of exactly -1 means endless here. With any other negative limit the shot is not
  // live, since 0 hits used is already not below it.
  if (!(s->hits_used < s->hit_limit || s->hit_limit == -1.0f)) return 0;
  return against_fighter != 0 && (s->set.flags_b & kNotOnFighters) != 0 ? 0 : 1;
}

void ShotCutBeam(ShotObject* s, const SdkVec3* point, float margin) {
  ShotTaskWork* w = ShotTaskOf(s);
  if (w == nullptr) return;
  const auto* first = reinterpret_cast<const ColCapsule*>(s->capsules[0]);
  // With the point 5 from the start, a radius of 0.5 and a margin of 0.1, the new length is 4.4.
  // The length must be set before the refresh that places the beam by it.
  w->length = VecDistance(&w->start_point, point) - (first->radius + margin);
  ShotBeamRefresh(w);
  ShotRefreshDone(s);
}

void ShotCountTurnBack(ShotObject* s) {
  ShotTaskWork* w = ShotTaskOf(s);
  // A negative contact count turns this off. ShotUpdateReturning acts on the 0 and sets the timer
  // to -1, but a later touch zeroes it again, because the contacts stay at or above the count.
  if (s->kind == kReturning && w != nullptr && w->turn_back_contacts >= 0 && s->contacts >= w->turn_back_contacts)
    w->return_timer = 0;
}

int32_t ShotHitCountReached(const ShotObject* s) {
  // Equality makes the change happen once, as the count passes: with a change count of 2 the
  // second damaging touch triggers it and the third does not.
  return s->change_at >= 0 && s->counted_hits == s->change_at ? 1 : 0;
}

void ShotApplyHitChange(ShotObject* s) {
  HitVolumeSet& set = s->set;
  const uint32_t flags = s->change_flags;
  const uint32_t* v = s->change_values;
  if ((flags & 0x8) != 0) {
    set.flags_a = v[0];
    // The empowered bit survives the replacement because `spend` may have set it for this very
    // touch.
    set.flags_b = v[1] | (set.flags_b & kEmpowered);
    set.flags_c = v[2];
  }
  if ((flags & 0x1) != 0) {
    // The words are not in order: word 3 goes to the third reaction, words 4 and 5 to the first
    // two.
    set.reactions[0] = static_cast<int32_t>(v[4]);
    set.reactions[1] = static_cast<int32_t>(v[5]);
    set.reactions[2] = static_cast<int32_t>(v[3]);
  }
  // Trajectory and knockback are copied as raw bits, so these words must already hold the fields'
  // own format and not integers to convert.
  if ((flags & 0x2) != 0) memcpy(set.trajectory, v + 7, sizeof set.trajectory);
  if ((flags & 0x4) != 0) set.height_class = static_cast<int32_t>(v[6]);
  if ((flags & 0x10) != 0) memcpy(set.knockback, v + 12, 4 * sizeof(float));
}

int32_t ShotGatherHits(FighterObject* a, ShotListNode* list, FighterObject* d, ShotObject* rec, int32_t* count) {
  (void)list;
  // On this early return `*count` is not written, so a caller must rely on the returned 0 and not
  // on the count.
  if ((GameBattle.round_flags & kNoContacts) != 0 || (st(d, kFighterStatus556) & 0x8) != 0 ||
      ChrStatusFlagsA(d, kStatusBlocksShots) != 0)
    return 0;
  *count = 0;
  const bool pierce_blocked = (st(d, kFighterStatus532) & 0x800000) != 0;
  int32_t merged = 0;
  // The box is built once and shared by all shots, which spares a distant shot the sixteen volume
  // tests.
  const ShotBound hurt = hurt_bound(d);
  ChrForEachShot(a, [&](ShotObject* s) {
    if (refused(a, d, s, pierce_blocked)) return;
    SdkVec3 point;
    if (touching(s, d, hurt, &point) == 0) return;
    ShotTaskWork* w = ShotTaskOf(s);
    w->contact_point = point;
    sdk_vec3_normalize(&w->contact_direction, ShotRow(w->main_matrix, 2));
    // The cut uses the mean contact point, and comes before `spend` can reset the set.
    if (s->kind == kAnchoredBeam && (s->class_flags & kBeamFree) == 0) ShotCutBeam(s, &point, 0.0f);
    const int32_t counted = spend(a, s, d);
    // A shot without damage has still used a hit and raised its event; it just adds nothing to the
    // record or the counts.
    if ((s->behaviour_flags & kNoDamage) == 0) {
      ++s->counted_hits;
      // The change comes before the merge, so the touch that reaches the count already hits with
      // the new values.
      if (ShotHitCountReached(s) != 0) ShotApplyHitChange(s);
      ShotMergeHit(rec, s, merged);
      *count += counted;
      ++s->contacts;
      ++merged;
    }
    ShotCountTurnBack(s);
    if ((s->class_flags & kTouchesOnce) != 0) s->state |= kDoneTouching;
    // The guard test sees the set as it stands after any reset or hit change above.
    if (BtlIsGuarded(d, &s->set) != 0) s->state |= kGuarded;
  });
  // With nothing merged the record is not finished, so it is meaningful only when the result is
  // above 0.
  if (merged > 0) ShotMergeFinish(rec, merged);
  return merged;
}

}  // extern "C"
