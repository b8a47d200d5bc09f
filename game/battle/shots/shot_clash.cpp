#include "battle/shots/shot_clash.h"

#include "battle/battle_state.h"
#include "battle/shots/shot_clash_rules.h"
#include "battle/shots/shot_gather.h"
#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_motion.h"
#include "battle/shots/shot_pass_cache.h"
#include "battle/shots/shot_prepare.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kNoContacts = 0x400 | 0x8;  // rule flags
constexpr uint32_t kEnded = 0x80000000u, kHeldForFrame = 0x400, kLostBits = 0x440;  // state word
constexpr uint32_t kBeatenBits = kEnded | kHeldForFrame, kClashedBit = 0x8000000;
constexpr uint32_t kHitsBarrier = 0x2000, kBarrierHit = 0x4000;  // state word
// Class flags.
constexpr uint32_t kBarrier = 0x2, kBeamFree = 0x10000000, kLimitsToOne = 0x20000000, kLastsAsAttached = 0x40000000;
constexpr uint32_t kArmed = 0x4000000, kClashException = 0x10000000;  // mode flags
// Behaviour flags.
constexpr uint32_t kNoMarks = 0x8000, kKeepsOther = 0x40000, kExceptionMatch = 0x100000;
constexpr int32_t kAnchoredBeam = 3, kAttached = 5, kShotTarget = 1, kClashEffect = 3, kTagUnmarked = 2;
constexpr uint32_t kCapsuleOption = 0x100, kSphereOption = 0x8000;
constexpr float kMoved = 0.001f;
enum Winner { kNeither = 0, kFirst = 1, kSecond = 2, kBoth = 3 };

struct Side {
  ShotObject* shot;
  FighterObject* owner;
};

bool ready(const ShotObject* s) { return ShotIsLive(s, 0) != 0 && (s->mode_flags & kArmed) != 0 && s->timers[1] <= 0; }
bool beam(const ShotObject* s) { return s->kind == kAnchoredBeam; }
bool no_marks(const ShotObject* a, const ShotObject* b) { return ((a->behaviour_flags | b->behaviour_flags) & kNoMarks) != 0; }
SdkVec3 negated(const SdkVec3& v) { return {-v.x, -v.y, -v.z}; }

// O's set against M's volumes (capsules, or spheres at O's position and then its previous
// one); a touch at the previous position moves O back there. Shots too far apart are not
// scanned.
bool touch(ShotObject* o, ShotObject* m, ColContact* c) {
  const bool capsules = m->set.volume_kind == kColCapsule, near = ShotsApart(o, m) == 0;
  const auto scan = [&](uint32_t option) {
    for (int32_t i = 0; near && i < kShotVolumeSlots; ++i) {
      const void* v = capsules ? static_cast<const void*>(m->capsules[i]) : static_cast<const void*>(m->spheres[i]);
      if (VolIsActive(v) == 0) continue;
      *c = ColContact{};
      if (HitSetTestVolume(c, &o->set, v, m, kShotTarget, option) != 0) return true;
    }
    return false;
  };
  if (capsules) return scan(kCapsuleOption);
  if (m->set.volume_kind != kColSphere) return false;
  if (scan(kSphereOption)) return true;
  ShotTaskWork* w = ShotTaskOf(o);
  if (w == nullptr || sdk_vec3_length(&o->previous_position) <= kMoved) return false;
  SdkVec3* drawn = ShotRow(w->drawn_matrix, 3);
  *drawn = o->previous_position;
  if (scan(kSphereOption)) {
    o->position = o->previous_position;
    o->previous_position = o->frame_start;
    ShotRefreshStale(o);
    return true;
  }
  *drawn = o->position;
  return false;
}

void set_contact(ShotObject* s, const SdkVec3& point, const SdkVec3& direction) {
  ShotTaskWork* w = ShotTaskOf(s);
  if (w == nullptr) return;
  w->contact_point = point;
  w->contact_direction = direction;
}

void strike(Side from, Side to) {
  const ShotTaskWork* w = ShotTaskOf(from.shot);
  if (w == nullptr) return;
  ShotSetStrikes(&from.shot->set, from.owner, to.owner, to.shot, kShotTarget, kClashEffect, &w->contact_point,
                 &w->contact_direction, from.shot);
}

void count_contact(ShotObject* t) {
  ++t->contacts;
  ShotCountTurnBack(t);
}

// The barrier u takes the beaten shot's place as its previous position and flies against it.
void face_off(ShotObject* u, const ShotObject* t) {
  u->previous_position = t->position;
  u->direction = negated(t->direction);
  ShotBoundStale(u);
}

void both_prevail(Side t, Side u) {
  ShotSetEvent(t.shot, 8);
  ShotSetEvent(u.shot, 8);
  ShotObject *ts = t.shot, *us = u.shot;
  if (!beam(ts) && (us->class_flags & kLimitsToOne) != 0) ts->hit_limit = 1.0f;
  if ((us->kind == kAttached && (us->class_flags & kLastsAsAttached) != 0) || (beam(ts) && us->kind == kAttached)) {
    if (ShotIsSpent(ts) != 0) {
      ShotEndWith(ts, 8);
    } else {
      ShotSetEvent(ts, 64);
      ts->state |= kHeldForFrame;
    }
    if (ShotIsSpent(us) != 0) ShotEndWith(us, 8);
  } else {
    ts->state |= kEnded;
    us->state |= kEnded;
  }
  ShotUseOneHit(ts);
  ShotUseOneHit(us);
  count_contact(ts);
  ShotPairHitEffects(ts, us, t.owner, u.owner);
}

void barrier_prevails(Side t, Side u) {
  ShotObject *ts = t.shot, *us = u.shot;
  if (!beam(ts)) HitSetCountHit(&us->set, ts, kShotTarget);
  ShotSetEvent(ts, 4);
  ts->state |= kBeatenBits;
  if (ShotIsSpent(us) != 0) {
    us->state &= ~kLostBits;
    ShotEndWith(us, 2);
  }
  face_off(us, ts);
  if ((ts->behaviour_flags & kKeepsOther) == 0) ShotUseOneHit(us);
  count_contact(ts);
  if (!no_marks(ts, us)) strike(u, t);
}

void shot_prevails(Side t, Side u) {
  ShotObject *ts = t.shot, *us = u.shot;
  if (!beam(ts)) HitSetCountHit(&ts->set, us, kShotTarget);
  if (!beam(ts) && (us->class_flags & kLimitsToOne) != 0) ts->hit_limit = 1.0f;
  ShotSetEvent(us, 2);
  us->state |= kBeatenBits;
  if (ShotIsSpent(ts) == 0) {
    ts->previous_position = ts->position;
    ts->direction = negated(ts->direction);
    ShotBoundStale(ts);
    ShotSetEvent(ts, 64);
    ts->state |= kHeldForFrame;
  } else {
    ts->state &= ~kLostBits;
    ShotEndWith(ts, 4);
    face_off(us, ts);
  }
  if ((us->behaviour_flags & kKeepsOther) == 0) ShotUseOneHit(ts);
  count_contact(ts);
  if (ShotTag(us) != kTagUnmarked && !no_marks(ts, us)) strike(t, u);
}

bool excepted(const ShotObject* a, const ShotObject* b) {
  return (a->mode_flags & kClashException) != 0 && (b->behaviour_flags & kExceptionMatch) != 0;
}

// Exactly one of the two is a barrier; r is the barrier's owner.
void barrier_clash(Side o, Side m, const ColContact& c) {
  if (excepted(o.shot, m.shot) || excepted(m.shot, o.shot)) return;
  const bool o_barrier = (o.shot->class_flags & kBarrier) != 0;
  const Side t = o_barrier ? m : o, u = o_barrier ? o : m;
  ShotObject *ts = t.shot, *us = u.shot;
  set_contact(ts, c.point, c.normal);
  set_contact(us, c.point, c.normal);
  const float t_cost = ShotAddClashCost(ts, &ts->set, us, &us->set);
  const float u_cost = ShotAddClashCost(us, &us->set, ts, &ts->set);
  const int32_t w = HitSetClashWinner(&ts->set, &us->set);
  if (w == kBoth && ShotIsSpent(ts) == ShotIsSpent(us)) {
    ts->hits_used += t_cost;
    us->hits_used += u_cost;
  }
  if (w != kNeither) {
    ts->state |= kHitsBarrier;
    us->state |= kBarrierHit;
    u.owner->status[kFighterStatus540] |= kClashedBit;
  }
  if (w == kBoth) both_prevail(t, u);
  if (w == kSecond) barrier_prevails(t, u);
  if (w == kFirst) shot_prevails(t, u);
  if (w != kNeither && beam(ts) && (ts->class_flags & kBeamFree) == 0) ShotCutBeam(ts, &c.point, 0.0f);
  face_off(us, ts);
}

// The winner spends its cost and one hit; the loser ends with event 2.
void one_prevails(Side win, Side lose) {
  ShotObject *ws = win.shot, *ls = lose.shot;
  ShotAddClashCost(ws, &ws->set, ls, &ls->set);
  if (ShotIsSpent(ws) != 0) ShotEndWith(ws, 2);
  if ((ls->behaviour_flags & kKeepsOther) == 0) ShotUseOneHit(ws);
  HitSetCountHit(&ls->set, ws, kShotTarget);
  ShotEndWith(ls, 2);
  if (!no_marks(ws, ls)) strike(win, lose);
}

bool cuttable_beam(const ShotObject* s) {
  return beam(s) && s->set.volume_kind == kColCapsule && (s->class_flags & kBeamFree) == 0;
}

void ordinary_clash(Side o, Side m, const ColContact& c) {
  ShotObject *os = o.shot, *ms = m.shot;
  if (cuttable_beam(os) && cuttable_beam(ms)) {
    ShotObject* const pair[] = {os, ms};
    for (ShotObject* s : pair) {
      if (ShotTaskWork* w = ShotTaskOf(s)) w->contact_point = c.point;
      ShotCutBeam(s, &c.point, 0.5f * c.depth);
    }
  }
  const int32_t w = ShotClashHook(os, ms, HitSetClashWinner(&os->set, &ms->set));
  if (w == kNeither) return;
  set_contact(os, c.point, os->direction);
  set_contact(ms, c.point, ms->direction);
  if (w == kSecond) return one_prevails(m, o);
  if (w == kFirst) return one_prevails(o, m);
  const float o_cost = ShotAddClashCost(os, &os->set, ms, &ms->set);
  const float m_cost = ShotAddClashCost(ms, &ms->set, os, &os->set);
  if (ShotIsSpent(os) == ShotIsSpent(ms)) {
    os->hits_used += o_cost;
    ms->hits_used += m_cost;
  }
  ShotObject* const pair[] = {os, ms};
  for (ShotObject* s : pair) {
    ShotSetEvent(s, 8);
    s->state |= kHeldForFrame | (ShotIsSpent(s) != 0 ? kEnded : 0);
  }
  ShotPairHitEffects(os, ms, o.owner, m.owner);
}

bool attached_in_mode_0(const ShotObject* s) {
  const ShotTaskWork* w = ShotTaskOf(s);
  return s->kind == kAttached && w != nullptr && w->attach_mode == 0;
}

// A clash refreshes O when it is a beam or attached in mode 0, M when it is a beam.
bool refreshed_as_first(const ShotObject* o) { return beam(o) || attached_in_mode_0(o); }

// A touch of shots too far apart changes nothing but O's drawn position, put back at its
// position when M has spheres: nothing when it is there already.
bool drawn_at_position(const ShotObject* o) {
  const ShotTaskWork* w = ShotTaskOf(o);
  if (w == nullptr) return true;
  const auto* drawn = reinterpret_cast<const uint32_t*>(ShotRow(w->drawn_matrix, 3));
  const auto* at = reinterpret_cast<const uint32_t*>(&o->position);
  return drawn[0] == at[0] && drawn[1] == at[1] && drawn[2] == at[2];
}

// What a pass over O's pairs may use to skip one: O's box when known and the drawn position
// at the position (else the pairs with M of spheres are not skipped).
struct Known {
  const ShotBound* bound;
  bool drawn_home;
};

Known known_of(const ShotObject* o) { return {ShotKnownBound(o, refreshed_as_first(o)), drawn_at_position(o)}; }

// The defender's shots in list order, each with its box when known; a clash changes only its
// pair, whose boxes are looked up again after it.
struct Others {
  ShotObject* shot[kShotPoolSize];
  const ShotBound* bound[kShotPoolSize];
  int32_t count;
};

// A pair known to be apart, with nothing to refresh: a clash would change nothing.
bool passed_over(const Known& k, const ShotObject* m, const ShotBound* m_bound) {
  if (k.bound == nullptr || m_bound == nullptr || (m->set.volume_kind == kColSphere && !k.drawn_home)) return false;
  return ShotBoundsApart(k.bound, m_bound) != 0;
}

void clash(Side o, Side m) {
  if (beam(o.shot)) ShotRefreshOnce(o.shot);
  if (beam(m.shot)) ShotRefreshOnce(m.shot);
  if (attached_in_mode_0(o.shot)) ShotRefreshOnce(o.shot);
  ColContact c;
  if (!touch(o.shot, m.shot, &c)) return;
  const bool o_barrier = (o.shot->class_flags & kBarrier) != 0, m_barrier = (m.shot->class_flags & kBarrier) != 0;
  if (o_barrier != m_barrier) barrier_clash(o, m, c);
  if (!o_barrier && !m_barrier) ordinary_clash(o, m, c);
}

}  // namespace

extern "C" {

int32_t ShotClashPass(FighterObject* a, ShotListNode*, FighterObject* d, ShotListNode*) {
  if ((GameBattle.round_flags & kNoContacts) != 0) return 0;
  Others others;
  others.count = 0;
  ChrForEachShot(d, [&others](ShotObject* m) {
    others.shot[others.count] = m;
    others.bound[others.count++] = ShotKnownBound(m, beam(m));
  });
  ChrForEachShot(a, [&](ShotObject* o) {
    if (!ready(o)) return;
    Known k = known_of(o);
    for (int32_t i = 0; i < others.count; ++i) {
      ShotObject* m = others.shot[i];
      if (passed_over(k, m, others.bound[i]) || !ready(m) || ShotsMayClash(o, m) == 0) continue;
      clash({o, a}, {m, d});
      if ((o->state & kEnded) != 0) break;
      k = known_of(o);
      others.bound[i] = ShotKnownBound(m, beam(m));
    }
  });
  return 0;
}

}  // extern "C"
