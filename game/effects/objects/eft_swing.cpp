/*
 * Drives a sheet from step messages alone: each step samples every edge point, live or from a
 * recording, into that edge's ring, and the draw passes only read the rings. The edges hang on a
 * circular list whose head lies in the sheet, and all of them share the sheet's newest index,
 * point count and replay time, so they must be filled together before these move on. A lead-in
 * first gathers two places per edge for the spline, then the sheet runs, fades and is freed by a
 * step. Ending messages only change the state and leave the release to the next step.
 */
#include "effects/objects/eft_swing.h"

#include "battle/battle_state.h"
#include "battle/motion_rate.h"
#include "core/base/heap.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/particles/eft_owner_rules.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "fighters/chr_visible.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/cam_vectors.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"

using namespace cam_vectors;

namespace {

constexpr int32_t kRunning = 1, kAskedToEnd = 239, kFading = 240, kGone = 241;
constexpr int32_t kSwingEndCode = 1019;
// A rate of 0 is replaced by kSlowest before dividing, and kRoundUp makes the cut to an integer
// round a positive frame count up.
constexpr float kSlowest = 0.0001f, kRoundUp = 0.9999f, kEftLookScreenShift = 0.01f, kEftLookScreenLower = 0.008f;
constexpr uint32_t kOwnerPoseBit = 0x4;  // status word 9

struct ScreenUv {
  float x, y;
};

// Valid only for links that belong to an edge; the list head has none behind it, which is why each
// walk stops at &s->edges.
EftSwingEdge* edge_of(EftObjLink* link) { return static_cast<EftSwingEdge*>(link->data); }

bool action_changed(const EftSwing* s) {
  return s->owner != nullptr && s->owner->action != s->action_latch;
}

SdkVec3 live_point(const EftSwingEdge* e) {
  return e->node_matrix != nullptr ? EftObjPoint(e->node_matrix, &e->local) : e->current;
}

// A recorded frame's matrix under the model's node 0, and the edge point through it.
SdkVec3 recorded_point(const EftSwing* s, const EftSwingEdge* e, int32_t frame) {
  // The frame must lie within the recording; point_at checks this before calling.
  const SdkMat4& rec = s->recording[frame];
  const SdkMat4* base = s->model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(s->model, 0)) : nullptr;
  SdkMat4 m = rec;
  if (base != nullptr) {
    sdk_mat4_mul(&m, base, &rec);
    const SdkVec3 at = {rec.rows[3].x, rec.rows[3].y, rec.rows[3].z}, moved = EftObjPoint(base, &at);
    // The recorded origin is taken through the base as a point and written back with w 1, so the
    // edge point gets the base's translation as well as its rotation.
    m.rows[3] = {moved.x, moved.y, moved.z, 1.0f};
  }
  return EftObjPoint(&m, &e->local);
}

// The edge point at the sheet's time: the recording's frame, blended toward the next one by
// the time's fraction; the live node without a recording or past its end.
SdkVec3 point_at(const EftSwing* s, const EftSwingEdge* e) {
  // Time counts hundredths of a recorded frame: 250 gives frame 2 with 50 left over, so the result
  // lies halfway between frames 2 and 3.
  const int32_t b = static_cast<int32_t>(0.01f * static_cast<float>(s->time));
  if (s->recording == nullptr || b >= s->recorded_frames || b < 0) return live_point(e);
  const int32_t f = s->time - 100 * b;
  const SdkVec3 p = recorded_point(s, e, b);
  // The last recorded frame has no successor to blend with, so it is used as it is.
  if (f <= 0 || b + 1 >= s->recorded_frames || s->time + 100 >= s->recorded_frames * 100) return p;
  const SdkVec3 q = recorded_point(s, e, b + 1);
  return add(scale(p, 0.01f * static_cast<float>(100 - f)), scale(q, 0.01f * static_cast<float>(f)));
}

int32_t ring_at(const EftSwing* s, int32_t i) { return i % s->capacity; }

// One edge's B-spline points from its previous and current places to the new one, then the
// raw new point after them.
void fill_edge(EftSwing* s, EftSwingEdge* e, const SdkVec3& next) {
  const int32_t n = s->sub_steps;
  for (int32_t k = 1; k <= n; ++k) {
    // The first spline point replaces the raw head left by the fill before. newest is not advanced
    // here, because the other edges still have to write the same slots.
    e->ring[ring_at(s, s->newest + k - 1)] =
        EftObjSpline(&e->previous, &e->current, &next, static_cast<float>(k) / static_cast<float>(n));
  }
  e->ring[ring_at(s, s->newest + n)] = next;
  e->previous = e->current;
  e->current = next;
}

void move_on(EftSwing* s) {
  s->newest = static_cast<int16_t>(ring_at(s, s->newest + s->sub_steps));
  // The count grows by the sub-steps alone, so it is one less than the slots written at first: 4
  // sub-steps fill slots 0 to 4 but count 4, and drawing starts from slot 1.
  const int32_t count = s->point_count + s->sub_steps;
  s->point_count = static_cast<int16_t>(count < s->capacity ? count : s->capacity);
}

float motion_rate(const EftSwing* s) { return s->owner != nullptr ? BtlMotionRate(s->owner) : 1.0f; }

void fill(EftSwing* s) {
  if (s->recording == nullptr) {
    for (EftObjLink* l = s->edges.next; l != &s->edges; l = l->next) fill_edge(s, edge_of(l), live_point(edge_of(l)));
    move_on(s);
    return;
  }
  const float rate = motion_rate(s);
  // With per-edge timing the edges take turns in time: three edges at rate 1 sample at t, t + 100
  // and t + 200, and the next round starts at t + 300.
  const float per_step = 100.0f * rate * (s->per_edge_timing != 0 ? static_cast<float>(s->edge_count) : 1.0f);
  const int16_t start = s->time;
  for (int32_t i = 0; i < s->steps_per_frame; ++i) {
    // Worked out from the start time on every round, which drops the per-edge advances made below
    // and keeps cut fractions from adding up.
    s->time = static_cast<int16_t>(start + static_cast<int32_t>(static_cast<float>(i) * per_step));
    // Past the recording's end no points are added and the sheet keeps its shape.
    if (s->time >= s->recorded_frames * 100) break;
    for (EftObjLink* l = s->edges.next; l != &s->edges; l = l->next) {
      fill_edge(s, edge_of(l), point_at(s, edge_of(l)));
      if (s->per_edge_timing != 0) s->time = static_cast<int16_t>(s->time + static_cast<int32_t>(100.0f * rate));
    }
    move_on(s);
  }
  // Time moves by the whole step even when the loop stopped early, so it stays beyond the end on
  // later steps. steps_per_frame must be set for a replay, since at 0 neither points nor time
  // advance.
  s->time = static_cast<int16_t>(start + static_cast<int32_t>(static_cast<float>(s->steps_per_frame) * per_step));
}

// Each edge's v: its running distance from the first edge over the whole blade.
void place_along_blade(EftSwing* s) {
  // The walk starts at the second edge and the first keeps v 0. Gaps of 2 and 6 give totals 0, 2
  // and 8, so v becomes 0, 0.25 and 1; a blade of no length gets 0 throughout.
  float total = 0.0f;
  for (EftObjLink* l = s->edges.next->next; l != &s->edges; l = l->next) {
    total += length(sub(edge_of(l)->current, edge_of(l->prev)->current));
    edge_of(l)->v = total;
  }
  for (EftObjLink* l = s->edges.next; l != &s->edges; l = l->next) edge_of(l)->v = total > 0.0f ? edge_of(l)->v / total : 0.0f;
}

void first_lead_in_frame(EftSwing* s) {
  if ((s->flags & kEftObjOwnerTime) != 0 && s->owner != nullptr) {
    float rate = BtlMotionRate(s->owner);
    if (rate == 0.0f) rate = kSlowest;
    // Lead-in and life are given in the owner's frames: 3 frames at rate 0.7 become 4.286 +
    // 0.9999, cut to 5.
    s->lead_in = static_cast<int16_t>(kRoundUp + static_cast<float>(s->lead_in) / rate);
    s->life = static_cast<int16_t>(kRoundUp + static_cast<float>(s->life) / rate);
  }
  for (EftObjLink* l = s->edges.next; l != &s->edges; l = l->next) edge_of(l)->current = edge_of(l)->previous = point_at(s, edge_of(l));
  // Needs the current points set just above. The proportions are measured this once and kept, even
  // if the edges later move apart.
  if ((s->flags & kEftSwingImage) != 0) place_along_blade(s);
  // Marks the first frame as done; lead_in sets newest back to 0 before the ring is used.
  s->newest = 1;
}

void lead_in(EftSwing* s) {
  if (s->newest == 0) first_lead_in_frame(s);
  for (EftObjLink* l = s->edges.next; l != &s->edges; l = l->next) {
    EftSwingEdge* e = edge_of(l);
    e->previous = e->current;
    e->current = point_at(s, e);
    // Each edge samples one recorded frame later than the one before it, as in fill.
    if (s->recording != nullptr && s->per_edge_timing != 0) s->time = static_cast<int16_t>(s->time + 100);
  }
  // A lead-in of 0 or 1 ends on this very step, after the points are taken, so the first fill has
  // both its places.
  if (--s->lead_in < 1) {
    s->newest = 0;
    s->state = kRunning;
    // The current points already hold the frame at this time, so the first fill has to begin one
    // frame on.
    if (s->recording != nullptr && s->per_edge_timing == 0) s->time = static_cast<int16_t>(s->time + 100);
  } else if (s->recording != nullptr && s->per_edge_timing != 0) {
    // While the lead-in lasts, every step samples the same opening frames again. On its last step
    // time is left advanced, at 300 for three edges, which is where fill takes over.
    s->time = 0;
  }
}

bool end_rules(EftSwing* s) {
  const int asked = EftObjEndCheck(s->owner, &s->flags, s->state);
  if (asked == kEftEndNow) s->state = kGone;
  if (asked == kEftEndFade) s->state = kAskedToEnd;
  if (asked == kEftEndNone && (s->kind_flags & kEftSwingFadeOnAction) != 0 && action_changed(s)) {
    // Cleared so the rule fires once; the latched action stays the same, and a lasting difference
    // would otherwise restart the fade each step.
    s->kind_flags &= ~kEftSwingFadeOnAction;
    s->state = s->state == 0 ? kGone : kAskedToEnd;
  } else if (asked == kEftEndNone && (s->kind_flags & kEftSwingEndOnAction) != 0 && action_changed(s)) {
    s->kind_flags &= ~kEftSwingEndOnAction;
    s->state = kGone;
  }
  if (EftObjStatusEnd(&s->kind_flags, kEftSwingStatusEnd) != 0) s->state = kGone;
  // Creation may get fewer edges than asked for, so the reference index is checked against the
  // real count. The image look needs two edges to spread its v across.
  if (s->reference_edge >= s->edge_count || ((s->flags & kEftSwingImage) != 0 && s->edge_count < 2)) s->state = kGone;
  return s->state == kGone;
}

void step(EftSwing* s) {
  // The end rules come first so that they work during a pause too, and a sheet already gone passes
  // the pause to be freed.
  if (!end_rules(s) && EftObjPaused(s->owner, s->flags) != 0) return;
  if (s->state == 0) {
    lead_in(s);
    return;
  }
  if (s->state == kRunning) {
    fill(s);
    // A life of 3 gives three fills before the fade is asked for. A life of 0 drops to -1 without
    // meeting the test, so it runs until something else ends it, as a negative one does.
    if (s->life >= 0 && --s->life == 0) s->state = kAskedToEnd;
    return;
  }
  if (s->state == kAskedToEnd) {
    s->state = kFading;
    s->life = static_cast<int16_t>(s->fade_out);
    // With its code cleared, a repeat of the same nonzero kill code no longer matches and cannot
    // cut the fade short.
    s->kill_code = 0;
    if (s->fade_out == 0) s->state = kGone;
  }
  if (s->state == kFading) {
    if ((s->kind_flags & kEftSwingHoldFading) == 0) {
      fill(s);
    } else if (--s->hold_frames > 0) {
      return;
    }
    s->alpha = s->fade_out > 0 ? static_cast<float>(s->life) / static_cast<float>(s->fade_out) : 0.0f;
    if (--s->life < 0) s->state = kGone;
  }
  // The record and its edges are gone after this, so step must end here.
  if (s->state == kGone) EftSwingFree(s);
}

// ---- the sheet ----

// How far point j of n moves toward the reference edge.
float pull(const EftSwing* s, int32_t j, int32_t n) {
  if ((s->kind_flags & kEftSwingBulge) == 0) {
    // The tail is pulled most and the head not at all: shrink 0.2 gives 0.8 at point 0 and 0 at
    // the last, while the default 1 pulls nothing.
    return (1.0f - static_cast<float>(j) / static_cast<float>(n - 1)) * (1.0f - s->shrink);
  }
  const int32_t h = n / 2;
  // c climbs to 1 near the middle and falls back to 0: for n = 8 it is 1 at point 3, 0.75 at point
  // 4 and 0 at both ends. A shrink of 2 then gives pull 1 at the ends and 0 at point 3. At least 4
  // points are needed, or h - 1 would be 0.
  const float c = j <= h - 1 ? static_cast<float>(j) / static_cast<float>(h - 1)
                             : static_cast<float>(n - 1 - j) / static_cast<float>(n - h);
  return 1.0f + c * (1.0f - s->shrink);
}

ScreenUv screen_of(const SdkVec3& p) {
  ScreenUv out;
  ProjectToScreenTex(&out.x, &out.y, &p);
  return out;
}

// A read-only view of the rings for one draw, with j counted from the oldest point to the newest
// whatever their slots. n must be at least 2, because several methods divide by n - 1.
struct Sheet {
  const EftSwing* s;
  const EftSwingEdge* reference;
  int32_t n, oldest;
  EftObjLook look;

  int32_t at(int32_t j) const { return ring_at(s, oldest + j); }
  SdkVec3 point(const EftSwingEdge* e, int32_t j) const {
    SdkVec3 out;
    VecLerpFromTo(&out, &e->ring[at(j)], &reference->ring[at(j)], pull(s, j, n));
    return out;
  }
  uint32_t colour(const EftSwingEdge* e, int32_t j) const {
    float a = s->alpha * static_cast<float>(e->colour >> 24);
    // The tail becomes clear and the head keeps its full strength; the next rule can still clear
    // the head itself.
    if ((s->kind_flags & kEftSwingAlphaToHead) != 0) a *= static_cast<float>(j) / static_cast<float>(n - 1);
    if ((s->kind_flags & kEftSwingHeadClear) != 0 && j == n - 1) a = 0.0f;
    return (e->colour & 0xFFFFFF) | (static_cast<uint32_t>(static_cast<int32_t>(a)) & 0xFF) << 24;
  }
  // The screen look's shift along the swing: toward point j from the one before it.
  ScreenUv along(const EftSwingEdge* e, int32_t j) const {
    // Point 0 has none before it, so it takes the direction toward point 1.
    const ScreenUv a = screen_of(point(e, j > 0 ? j - 1 : j)), b = screen_of(point(e, j > 0 ? j : j + 1));
    const float dx = b.x - a.x, dy = b.y - a.y, len = sqrtf(dx * dx + dy * dy);
    // Points that fall on the same screen place have no direction and get no shift, which avoids a
    // division by zero.
    return len > 0.0f ? ScreenUv{dx / len * s->screen_offset, dy / len * s->screen_offset} : ScreenUv{0.0f, 0.0f};
  }
  EftTexVertex textured(const EftSwingEdge* e, int32_t j) const {
    const SdkVec3 p = point(e, j);
    if (look == kEftLookImage) {
      // u runs with time from the tail at 0 to the head at 1, while v comes from the edge's place
      // along the blade.
      const float u = static_cast<float>(j) / static_cast<float>(n - 1);
      return {(s->kind_flags & kEftSwingMirrorU) != 0 ? 1.0f - u : u, (s->kind_flags & kEftSwingMirrorV) != 0 ? 1.0f - e->v : e->v,
              colour(e, j), p};
    }
    ScreenUv uv = screen_of(p);
    // The fixed shift wins over the one along the swing when both flags are set; the lowering
    // below is added to either.
    if ((s->kind_flags & kEftSwingScreenShift) != 0) {
      uv.x += kEftLookScreenShift, uv.y += kEftLookScreenShift;
    } else if ((s->kind_flags & kEftSwingScreenAlong) != 0) {
      const ScreenUv d = along(e, j);
      uv.x += d.x, uv.y += d.y;
    }
    if ((s->kind_flags & kEftSwingScreenLower) != 0) uv.y -= kEftLookScreenLower;
    return {uv.x, uv.y, colour(e, j), p};
  }
  void strip(const EftSwingEdge* a, const EftSwingEdge* b) const {
    const int32_t count = 2 * n;
    // The look decides the vertex layout, so the size here, the type written below and the type
    // passed to the draw call must agree.
    const size_t size = look == kEftLookFlat ? sizeof(EftColourVertex) : sizeof(EftTexVertex);
    void* memory = ge_list_data(gu_list(), static_cast<size_t>(count) * size);
    if (memory == nullptr) return;
    for (int32_t j = 0; j < n; ++j) {
      const EftSwingEdge* pair[2] = {a, b};
      for (int k = 0; k < 2; ++k) {
        if (look == kEftLookFlat) {
          // The two edges alternate within the strip, edge a on even places and b on odd, so each
          // pair of ring points adds two triangles.
          static_cast<EftColourVertex*>(memory)[2 * j + k] = {colour(pair[k], j), point(pair[k], j)};
        } else {
          static_cast<EftTexVertex*>(memory)[2 * j + k] = textured(pair[k], j);
        }
      }
    }
    EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, look == kEftLookFlat ? kEftColourVertexType : kEftTexVertexType, count, memory, s->repeat);
  }
};

const EftSwingEdge* reference_of(EftSwing* s) {
  int32_t i = 0;
  for (EftObjLink* l = s->edges.next; l != &s->edges; l = l->next, ++i) {
    if (i == s->reference_edge) return edge_of(l);
  }
  // Reached when the index fits no edge; a draw pass can come before a step has run the same
  // check.
  return nullptr;
}

bool hidden(const EftSwing* s) {
  if ((EftBattleFlags() & 0x20000000) != 0 || s->state == 0) return true;
  if ((s->kind_flags & kEftSwingOwnerShown) != 0 && s->owner != nullptr && ChrIsVisible(s->owner) == 0) return true;
  if ((s->kind_flags & kEftSwingOwnerPose) != 0 && s->owner != nullptr && (s->owner->status[9] & kOwnerPoseBit) != 0) {
    return true;
  }
  if (EftObjBattleHidden(s->owner, s->flags) != 0) return true;
  // These minimums keep the divisions in pull and Sheet away from zero.
  return s->point_count < ((s->kind_flags & kEftSwingBulge) != 0 ? 4 : 2);
}

}  // namespace

extern "C" {

EftSwing* EftSwingCreate(int list, FighterObject* owner, int32_t edge_count, int32_t frames, int32_t sub_steps,
                         uint32_t spawn_word) {
  EftSwing* s = static_cast<EftSwing*>(EftObjCreate(list, EftSwingTask, kEftPoolSwing, sizeof(EftSwing)));
  if (s == nullptr) return nullptr;
  EftObjListInit(&s->edges);
  s->owner = owner;
  s->action_latch = EftObjOwnerAction(owner);
  s->spawn_word = spawn_word;
  // Each edge's ring holds kEftSwingPoints: more frames x sub-steps would run past it.
  const int64_t capacity = static_cast<int64_t>(frames) * sub_steps;
  constexpr int64_t kMost = kEftSwingPoints;
  // The product is taken in 64 bits and held to 1 to 120, so 20 frames x 7 sub-steps, which is
  // 140, keeps 120 points and loses the oldest ones sooner.
  s->capacity = static_cast<int16_t>(capacity < 1 ? 1 : capacity > kMost ? kMost : capacity);
  s->sub_steps = static_cast<int16_t>(sub_steps);
  s->shrink = 1.0f;
  s->alpha = 1.0f;
  s->fade_out = s->capacity;
  s->repeat = 1;
  s->screen_offset = 0.01f;
  ItemPool* pool = GameEffects.pools[kEftPoolSwingEdges];
  for (int32_t i = 0; i < edge_count && pool != nullptr; ++i) {
    EftSwingEdge* e = static_cast<EftSwingEdge*>(ItemPoolGet(pool));
    // A pool that runs dry leaves a sheet with the edges it has; edge_count records the real
    // number, and only an empty list makes creation fail.
    if (e == nullptr) break;
    memset(e, 0, sizeof *e);
    EftObjListAppend(&s->edges, &e->link, e);
    ++s->edge_count;
  }
  if (s->edge_count == 0) {
    TaskDelete(s);
    return nullptr;
  }
  return s;
}

void EftSwingFree(EftSwing* s) {
  // The edges go back first, as the list head that reaches them lies in the record the task
  // deletion gives up.
  EftObjListGiveBack(&s->edges, GameEffects.pools[kEftPoolSwingEdges]);
  TaskDelete(s);
}

int EftSwingTask(void* work, uint32_t message) {
  EftSwing* s = static_cast<EftSwing*>(work);
  if (message == kTaskStep) {
    step(s);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    s->state = kGone;
    return 1;
  }
  if ((message & kEftObjPassBits & s->pass_mask) != 0) {
    EftObjPassOk(message);
    if (s->state == 0 || ((s->kind_flags & kEftSwingHiddenAfterAction) != 0 && action_changed(s))) return 0;
    EftSwingDraw(s);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code);
  if (code == kKillAll) {
    s->state = kGone;
  } else if (s->owner != nullptr && static_cast<int32_t>(GameSysWork.kill_target) == ChrOwnerId(s->owner) &&
             (code == s->kill_code || code == kSwingEndCode)) {
    // The sheet's own code lets a running sheet fade; in any other state, or with the general end
    // code, it goes without one.
    s->state = code == s->kill_code && s->state == kRunning ? kAskedToEnd : kGone;
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftSwingDraw(EftSwing* s) {
  if (hidden(s)) return;
  const EftSwingEdge* reference = reference_of(s);
  if (reference == nullptr) return;
  EftObjBeginDraw(s->flags);
  const EftObjLook look = EftObjBindLook((s->flags & kEftSwingScreen) != 0, (s->flags & kEftSwingImage) != 0, s->texture);
  // Before the ring is full the points run from slot 1 up to newest; once it is full the oldest
  // sits just after newest, and ring_at wraps a start equal to the capacity.
  const Sheet sheet = {s, reference, s->point_count, s->point_count == s->capacity ? s->newest + 1 : 1, look};
  // Each strip joins an edge to the next one, so three edges give two strips and a single edge
  // draws nothing.
  for (EftObjLink* l = s->edges.next; l->next != &s->edges && l != &s->edges; l = l->next) {
    sheet.strip(edge_of(l), edge_of(l->next));
  }
  RendFlushState();
}

}  // extern "C"
