/*
 * Grows lightning bolts point by point and draws each as a textured ribbon. The task's step
 * message emits bolts at an interval and steps those alive; its draw message builds the ribbons. A
 * bolt grows until its reserved points are used, holds, fades and then releases itself, and
 * branches join the same list as the bolts they leave. Bolts and points come from shared pools and
 * go back through EftBoltRelease, and an ending effect stays until a step finds its list empty.
 */
#include "effects/objects/eft_lightning.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/particles/eft_owner_rules.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "fighters/chr_visible.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/cam_vectors.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"

using namespace cam_vectors;

namespace {

// State 0 is an effect or bolt that has not had its first step. Bolts use 0, running and fading;
// the other two belong to the effect.
constexpr int32_t kRunning = 1, kAskedToEnd = 239, kFading = 240, kGone = 241;

EftBolt* bolt_of(EftObjLink* link) { return static_cast<EftBolt*>(link->data); }
EftBoltPoint* point_of(EftObjLink* link) { return static_cast<EftBoltPoint*>(link->data); }

// Degrees as 16-bit angle units, x 65536 / 360 truncated.
int32_t units(int32_t degrees) { return static_cast<int32_t>(static_cast<int64_t>(degrees) * 65536 / 360); }

// Walks the list from its head, so the cost grows with the index; null past the end.
EftBoltPoint* point_at(EftBolt* b, int32_t index) {
  int32_t i = 0;
  for (EftObjLink* l = b->points.next; l != &b->points; l = l->next, ++i) {
    if (i == index) return point_of(l);
  }
  return nullptr;
}

// The frame whose Y axis follows `dir`, normalised.
void frame_along(SdkMat4* frame, const SdkVec3& dir) {
  const SdkVec3 unit = normalize(dir);
  MathBasisFromDir(frame, 1, &unit, 0);
}

// Angles are taken from the frame's Y axis: a pitch of 0 gives that axis whatever the yaw.
SdkVec3 turned(const SdkMat4& frame, int32_t pitch, int32_t yaw) {
  SdkVec3 local, out;
  EftDirFromAngles(&local, pitch, yaw);
  MtxRotateVector(&out, &frame, &local);
  return normalize(out);
}

void step_bolts(EftLightning* e, int32_t* live) {
  for (EftObjLink* l = e->bolts.next; l != &e->bolts;) {
    // Read before the step, because a bolt that has faded out releases itself there. Branches born
    // during the walk go to the front of the list and wait for the next one.
    EftObjLink* next = l->next;
    EftBoltStep(bolt_of(l));
    if (live != nullptr) ++*live;
    l = next;
  }
}

void step(EftLightning* e) {
  const int asked = EftObjEndCheck(e->owner, &e->flags, e->state);
  if (asked == kEftEndNow) e->state = kGone;
  if (asked == kEftEndFade) e->state = kAskedToEnd;
  // An emitter without an owner has no action to check.
  if (asked == kEftEndNone && e->recorded_action >= 0 && e->owner != nullptr && e->owner->action != e->recorded_action) {
    // Cleared so that the change of action is acted on once. An effect that has not started has
    // nothing to fade and goes at once.
    e->recorded_action = -1;
    e->state = e->state == 0 ? kGone : kAskedToEnd;
  }
  if (EftObjStatusEnd(&e->kind_flags, kEftBoltStatusEnd) != 0) e->state = kGone;
  int32_t time_step = 256;
  // The pause holds back running and fading effects, while a request to end is carried out even
  // during a pause.
  if (e->state == kRunning || e->state == kFading) {
    if (EftObjPaused(e->owner, e->flags) != 0) return;
    time_step = EftObjTimeStep(e->owner, e->flags);
    if (time_step < 0) return;
  }
  if (e->state == kGone) {
    EftLightningRelease(e);
    return;
  }
  if (e->state == 0) {
    // The set flags mark a start or direction already given, which the node must not overwrite.
    if ((e->kind_flags & kEftBoltStartSet) == 0 && e->start_node != nullptr) e->start = EftObjPoint(e->start_node, &e->start_offset);
    if ((e->kind_flags & kEftBoltDirectionSet) == 0 && e->direction_node != nullptr) {
      MtxRotateVector(&e->direction, e->direction_node, &e->direction_offset);
    }
    e->state = kRunning;
  }
  if (e->state == kRunning) {
    if ((e->kind_flags & kEftBoltStartEachFrame) != 0 && e->start_node != nullptr) e->start = EftObjPoint(e->start_node, &e->start_offset);
    if ((e->kind_flags & kEftBoltDirectionEachFrame) != 0 && e->direction_node != nullptr) {
      MtxRotateVector(&e->direction, e->direction_node, &e->direction_offset);
    }
    // Counts steps, not scaled time: an interval of 3 emits on every fourth step. New bolts are
    // stepped in the same pass below.
    if (--e->emit_countdown < 0) {
      e->emit_countdown = e->emit_interval;
      for (int32_t i = 0; i < e->bolts_per_emission; ++i) EftBoltCreate(e, nullptr, &e->bolt);
    }
    step_bolts(e, nullptr);
    // A life of 0 means no countdown. The subtraction stops at 0, so a life of 100 with a time
    // step of 256 ends now and does not go negative.
    if (e->life > 0) {
      e->life = e->life < time_step ? 0 : e->life - time_step;
      if (e->life == 0) e->state = kAskedToEnd;
    }
    if (e->state == kRunning) return;
  }
  if (e->state == kAskedToEnd) e->state = kFading;
  int32_t live = 0;
  // No bolts are emitted from here on, but those alive go on growing and fading by themselves. The
  // count includes a bolt that released itself in this pass, so the effect goes one step later.
  step_bolts(e, &live);
  if (live == 0) EftLightningRelease(e);
}

// ---- the ribbons ----

void ribbon(EftBolt* b, const SdkVec3& reference, bool facing) {
  const int32_t n = b->points_used;
  // One point has no segment and so no direction to widen the ribbon across.
  if (n < 2) return;
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), static_cast<size_t>(2 * n) * sizeof(EftTexVertex)));
  if (v == nullptr) return;
  const EftLightning* e = b->emitter;
  const uint32_t white = 0x00FFFFFFu | static_cast<uint32_t>(static_cast<int32_t>(b->alpha * 255.0f)) << 24;
  // Swaps the v coordinate of the two sides, which mirrors the texture across the ribbon.
  const bool flipped = (e->kind_flags & kEftBoltFlicker) != 0 && b->flip == 1;
  const float plus_v = flipped ? 1.0f : 0.0f;
  SdkVec3 side{};
  float t = 0.0f;
  EftObjLink* l = b->points.next;
  for (int32_t i = 0; i < n; ++i, l = l->next) {
    const SdkVec3& p = point_of(l)->p;
    // The last point starts no segment and keeps the side of the one before. The side is at right
    // angles to the segment and the reference, half a width long.
    if (i + 1 < n) {
      const SdkVec3 seg = sub(point_of(l->next)->p, p);
      side = scale(normalize(cross(normalize(seg), reference)), b->width / 2.0f);
      if (i % 2 == 0) {
        // Even points have u 0 and odd points t, so the texture runs forward and back along the
        // bolt. With u_scale 0.5 and width 0.1, a segment of 0.1 gives 0.5, and one of 0.4 gives
        // 2, held to 1.
        t = e->u_scale * length(seg) / b->width;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
      }
    }
    const float u = i % 2 == 0 ? 0.0f : t;
    // A camera-facing ribbon has alpha 0 at its last point, so the tip fades out.
    const uint32_t colour = facing && i == n - 1 ? 0x00FFFFFFu : white;
    v[2 * i] = {u, plus_v, colour, add(p, side)};
    v[2 * i + 1] = {u, 1.0f - plus_v, colour, sub(p, side)};
  }
  EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, kEftTexVertexType, 2 * n, v, 1);
}

}  // namespace

extern "C" {

// Pitch is measured from +Y and yaw turns about it: pitch 16384, a quarter turn, with yaw 0 gives
// (-1, 0, 0).
void EftDirFromAngles(SdkVec3* out, int32_t pitch, int32_t yaw) {
  *out = {-MathSin16(pitch) * MathCos16(yaw), MathCos16(pitch), MathSin16(pitch) * MathSin16(yaw)};
}

EftLightning* EftLightningCreate(FighterObject* owner, uint32_t flags) {
  EftLightning* e = static_cast<EftLightning*>(EftObjCreate(18, EftLightningTask, kEftPoolLightning, sizeof(EftLightning)));
  if (e == nullptr) return nullptr;
  EftObjListInit(&e->bolts);
  e->flags = flags;
  e->owner = owner;
  e->kill_id = static_cast<int16_t>(ChrOwnerId(owner));
  e->direction_offset = {1.0f, 0.0f, 0.0f};
  // Turns the action check off until a real action number is stored.
  e->recorded_action = -1;
  e->bolts_per_emission = 1;
  e->bolt_fade = 16;
  e->spread_max = 32768;
  e->jag = 11832;
  e->u_scale = 0.5f;
  return e;
}

// Each release unlinks the bolt, which is what ends the loop. The effect must not be used after
// this call.
void EftLightningRelease(EftLightning* e) {
  while (!EftObjListEmpty(&e->bolts)) EftBoltRelease(bolt_of(e->bolts.next));
  TaskDelete(e);
}

// Without a parent the values come from p; with one they are drawn from the parent and p is not
// read, so a branch may pass null. Null is returned when no bolt or fewer than two points can be
// had.
EftBolt* EftBoltCreate(EftLightning* e, EftBolt* parent, const EftBoltParams* p) {
  ItemPool* bolts = GameEffects.pools[kEftPoolBolts];
  ItemPool* points = GameEffects.pools[kEftPoolBoltPoints];
  EftBolt* b = bolts != nullptr ? static_cast<EftBolt*>(ItemPoolGet(bolts)) : nullptr;
  if (b == nullptr) return nullptr;
  memset(b, 0, sizeof *b);
  // Linked, with its point list made, before anything can fail, because EftBoltRelease unlinks the
  // bolt and gives its points back.
  EftObjListPushFront(&e->bolts, &b->link, b);
  EftObjListInit(&b->points);
  b->emitter = e;
  b->parent = parent;
  b->alpha = 1.0f;
  b->flicker = 3;
  b->flip = EftRandInt(0, 2) > 0 ? 1 : 0;
  int32_t count;
  if (parent == nullptr) {
    count = EftRandInt(p->count / 2, p->count);
    b->new_points_bound = p->new_points_bound;
    b->width = p->width;
    b->segment_length = p->segment_length;
    b->branch_chance = p->branch_chance;
  } else {
    // A branch is shorter than its parent: 20 points give a count between 5 and 10. The chance
    // falls as well, 0.5 to 0.3 to 0.18, so branching dies down.
    count = EftRandInt(parent->point_count / 4, parent->point_count / 2);
    b->new_points_bound = parent->new_points_bound;
    b->width = effect_rand(parent->width / 4.0f, parent->width);
    b->segment_length = effect_rand(parent->segment_length / 4.0f, parent->segment_length);
    b->branch_chance = 0.6f * parent->branch_chance;
  }
  if (count < 2) count = 2;
  int32_t taken = 0;
  for (; taken < count && points != nullptr; ++taken) {
    EftBoltPoint* q = static_cast<EftBoltPoint*>(ItemPoolGet(points));
    if (q == nullptr) break;
    memset(q, 0, sizeof *q);
    EftObjListAppend(&b->points, &q->link, q);
  }
  // Records the points really obtained, so a pool running short makes a shorter bolt.
  b->point_count = static_cast<int16_t>(taken);
  EftBoltPoint* first = point_at(b, 0);
  if (taken < 2) {
    EftBoltRelease(b);
    return nullptr;
  }
  if (parent == nullptr) {
    first->p = e->start;
    b->points_used = 1;
    frame_along(&b->frame, e->direction);
    int32_t pitch = EftRandInt(e->spread_min, e->spread_max);
    if ((e->kind_flags & kEftBoltSignedSpread) != 0 && EftRandInt(0, 2) > 0) pitch = -pitch;
    const int32_t yaw = EftRandInt(0, 65536);
    // The frame is first laid along the effect's direction, then laid again along a random turn
    // away from it, which becomes the bolt's own heading.
    frame_along(&b->frame, turned(b->frame, units(pitch), units(yaw)));
    return b;
  }
  EftBoltPoint* newest = parent->points_used >= 2 ? point_at(parent, parent->points_used - 1) : nullptr;
  EftBoltPoint* before = parent->points_used >= 2 ? point_at(parent, parent->points_used - 2) : nullptr;
  if (newest == nullptr || before == nullptr) {
    EftBoltRelease(b);
    return nullptr;
  }
  // EftBoltStep calls this before it counts its new point, so the branch leaves from the point
  // before that one and heads along the segment leading to it.
  first->p = newest->p;
  b->points_used = 1;
  frame_along(&b->frame, sub(newest->p, before->p));
  return b;
}

void EftBoltRelease(EftBolt* b) {
  EftObjListGiveBack(&b->points, GameEffects.pools[kEftPoolBoltPoints]);
  EftObjListRemove(&b->link);
  ItemPoolPut(GameEffects.pools[kEftPoolBolts], b);
}

void EftBoltStep(EftBolt* b) {
  EftLightning* e = b->emitter;
  if (b->state == 0) b->state = kRunning;
  if (b->state != kRunning && b->state != kFading) return;
  // The counter starts at 3, so the first flip comes on the third step and later ones on every
  // second.
  if ((e->kind_flags & kEftBoltFlicker) != 0 && --b->flicker == 0) {
    b->flip ^= 1;
    b->flicker = 2;
  }
  if ((e->kind_flags & kEftBoltFollowStart) != 0) {
    EftBoltPoint* first = point_at(b, 0);
    // Moves the used points together, so the bolt keeps its shape while its first point returns to
    // the start.
    const SdkVec3 offset = sub(e->start, first->p);
    int32_t i = 0;
    for (EftObjLink* l = b->points.next; l != &b->points && i < b->points_used; l = l->next, ++i) {
      point_of(l)->p = add(point_of(l)->p, offset);
    }
  }
  if (b->state == kFading) {
    // A hold of 3 starts the fade on the third step. With a fade of 16 the alpha then drops by
    // 1/16 a step, and b is gone after the release.
    if (b->hold_timer != 0) --b->hold_timer;
    if (b->hold_timer <= 0) {
      b->alpha -= b->alpha_step;
      if (b->alpha <= 0.0f) EftBoltRelease(b);
    }
    return;
  }
  const int32_t k = EftRandInt(1, b->new_points_bound);
  for (int32_t n = 0; n < k; ++n) {
    const int32_t pitch = EftRandInt(-e->jag, e->jag), yaw = EftRandInt(-180, 180);
    // Each turn is taken from the bolt's fixed frame and not from the last segment, so the bolt
    // zigzags about one heading.
    const SdkVec3 dir = turned(b->frame, units(pitch), units(yaw));
    const float len = effect_rand(b->segment_length / 2.0f, b->segment_length);
    EftBoltPoint* last = point_at(b, b->points_used - 1);
    // Exists because a running bolt has fewer used points than reserved ones; the step that uses
    // the last one switches to fading and returns.
    EftBoltPoint* next = point_at(b, b->points_used);
    next->p = add(last->p, scale(dir, len));
    if (b->points_used >= 2 && effect_rand(0.0f, 1.0f) < b->branch_chance) EftBoltCreate(e, b, nullptr);
    if (++b->points_used == b->point_count) {
      b->state = kFading;
      b->hold_timer = e->bolt_hold;
      b->alpha_step = b->alpha / static_cast<float>(e->bolt_fade);
      return;
    }
  }
}

int EftLightningTask(void* work, uint32_t message) {
  EftLightning* e = static_cast<EftLightning*>(work);
  if (message == kTaskStep) {
    step(e);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    EftLightningRelease(e);
    TaskMarkHandled();
    return 1;
  }
  if ((message & 0x80) != 0) {
    EftLightningDraw(e);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  // This code removes the effect at once, whereas a matching kill code below just marks it and
  // leaves the release to a later step.
  if (GameSysWork.kill_code == kKillAll) {
    EftLightningRelease(e);
    TaskMarkHandled();
    return 1;
  }
  if (!EftObjKillMatches(e->kill_id, e->kill_code)) return 0;
  e->life = 0;
  e->kind_flags |= kEftBoltSignalled;
  return 1;
}

void EftLightningDraw(EftLightning* e) {
  if ((EftBattleFlags() & 0x20000000) != 0) return;
  if ((e->kind_flags & kEftBoltOwnerShown) != 0 && e->owner != nullptr && ChrIsVisible(e->owner) == 0) return;
  if (EftObjBattleHidden(e->owner, e->flags) != 0) return;
  EftObjBeginDraw(e->flags);
  EftObjBindImage(e->texture);
  const bool flat = (e->kind_flags & kEftBoltFlat) != 0;
  SdkVec3 reference = {0.0f, 1.0f, 0.0f};
  if (!flat) {
    // Stands in when there is no current view. A flat ribbon uses world Y instead and so does not
    // turn with the camera.
    reference = {0.0f, 0.0f, 1.0f};
    if (ViewCamera* view = ViewGetCurrent()) ViewGetForward(view, &reference);
  }
  for (EftObjLink* l = e->bolts.next; l != &e->bolts; l = l->next) ribbon(bolt_of(l), reference, !flat);
  RendFlushState();
}

}  // extern "C"
