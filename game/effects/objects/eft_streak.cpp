/*
 * Runs a streak as a task: step messages drive a state machine from delay through running and
 * fading to release, while draw passes both record new points and paint the band. Creation leaves
 * the node, colours, width and pass mask zero for the caller to set. Because recording and the
 * delay countdown sit in EftStreakDraw, a hidden streak neither gains points nor gets through its
 * delay. Recording and painting share the ring, its newest index and its point count. A step that
 * ends in the last state frees the record, so nothing may touch it afterwards.
 */
#include "effects/objects/eft_streak.h"

#include "battle/battle_state.h"
#include "battle/motion_rate.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "effects/common/eft_screen.h"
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

// State 239 does not outlast the step that sees it: step turns it into 240 when there is a
// fade-out and into 241 otherwise, and 241 is freed in that same step.
constexpr int32_t kRunning = 1, kAskedToEnd = 239, kFading = 240, kGone = 241, kStreakEndCode = 1017;
// A full turn is 65536 angle units, so one degree is 65536 / 360 = 182.04445 of them.
constexpr float kUnitsPerDegree = 182.04445f;
// kRoundUp is added before the cut to an integer, so a positive frame count rounds up: 3 frames at
// rate 0.7 give 4.286 + 0.99999 = 5.286, hence 5.
constexpr double kSlowest = 0.0001, kRoundUp = 0.99999;
constexpr uint32_t kOwnerStatusFade = 0x2100000;  // action-flag word
constexpr uint32_t kOwnerPosed = 0x400000;        // status word 0
constexpr uint64_t kLargestRing = 0x7FFF;         // points an s16 capacity counts

bool action_changed(const EftStreak* s) { return s->owner != nullptr && s->owner->action != s->action_latch; }

// Without a node, the current point stands in for the followed one: the streak stays where current
// was last put, and local plays no part.
SdkVec3 followed(const EftStreak* s) {
  return s->node_matrix != nullptr ? EftObjPoint(s->node_matrix, &s->local) : s->current;
}

void end_rules(EftStreak* s) {
  const int asked = EftObjEndCheck(s->owner, &s->flags, s->state);
  if (asked == kEftEndNow) s->state = kGone;
  if (asked == kEftEndFade) s->state = kAskedToEnd;
  if (asked == kEftEndNone && (s->kind_flags & kEftStreakFadeOnAction) != 0 && action_changed(s)) {
    // The latch is not renewed here, so the action can go on counting as changed. Dropping the
    // flag lets the rule fire once instead of restarting the fade on every step.
    s->kind_flags &= ~kEftStreakFadeOnAction;
    // In its delay a streak has drawn nothing yet, so there is nothing to fade.
    s->state = s->state == 0 ? kGone : kAskedToEnd;
  } else if (asked == kEftEndNone && (s->kind_flags & kEftStreakEndOnAction) != 0 && action_changed(s)) {
    s->kind_flags &= ~kEftStreakEndOnAction;
    s->state = kGone;
  }
  if (EftObjStatusEnd(&s->kind_flags, kEftStreakStatusEnd) != 0) s->state = kGone;
  // Limited to the states before the fade, since owner bits that stay set would otherwise start
  // the fade over each step.
  if ((s->state == 0 || s->state == kRunning) && (s->kind_flags & kEftStreakOwnerStatusFade) != 0 && s->owner != nullptr &&
      (s->owner->status[1] & kOwnerStatusFade) != 0) {
    s->state = kAskedToEnd;
  }
}

void step(EftStreak* s) {
  end_rules(s);
  const bool live = s->state == 0 || s->state == kRunning || s->state == kFading;
  // A pause holds back only the lasting states. 239 and 241 pass, so a requested end is taken up
  // even while the owner is paused.
  if (live && EftObjPaused(s->owner, s->flags) != 0) return;
  // A life of 0 (given, or counted down) fades from the first running step; a negative one never.
  if (s->state == kRunning && s->life >= 1) --s->life;
  if (s->state == kRunning && s->life == 0) s->state = kAskedToEnd;
  if (s->state == kAskedToEnd) {
    s->life = s->fade_out;
    s->state = s->life > 0 ? kFading : kGone;
  }
  if (s->state == kFading) {
    // Alpha is taken before the count drops: with a fade-out of 4, successive steps give 1, 0.75,
    // 0.5 and 0.25, and the fifth reaches 0 and frees the streak.
    s->alpha = s->fade_out >= 1 ? static_cast<float>(s->life) / static_cast<float>(s->fade_out) : 0.0f;
    if (--s->life < 0) s->state = kGone;
  }
  if (s->state == kGone) EftStreakFree(s);
}

// ---- moving and filling (in the draw passes) ----

// The second local point in a frame at `at` facing the camera.
SdkVec3 facing_point(const EftStreak* s, const SdkVec3& at) {
  ViewCamera* view = ViewGetCurrent();
  if (view == nullptr) return at;
  const SdkMat4* m = ViewMatrix(view);
  const SdkVec3 eye = {m->rows[3].x, m->rows[3].y, m->rows[3].z};
  // z runs from the eye through the point, x and y lie across the view, so a positive
  // second_local.z pushes the point away from the camera.
  const SdkVec3 z = normalize(sub(at, eye)), x = normalize(up_cross(z)), y = normalize(cross(z, x));
  return add(add(add(at, scale(x, s->second_local.x)), scale(y, s->second_local.y)), scale(z, s->second_local.z));
}

void fill(EftStreak* s) {
  SdkVec3 next = s->current;
  // A staying streak feeds its current point in again, so the ring keeps advancing and the tail
  // catches up with the resting head.
  const bool stays = ((s->kind_flags & kEftStreakStopsFading) != 0 && s->state >= 2) || (s->kind_flags & kEftStreakStill) != 0;
  if (!stays) {
    next = followed(s);
    if ((s->kind_flags & kEftStreakFacingPoint) != 0) next = facing_point(s, next);
  }
  const int32_t n = s->sub_steps, cap = s->capacity;
  if (s->point_count == 0) s->point_count = 1;  // the first raw point's place
  for (int32_t k = 1; k <= n; ++k) {
    // The first spline point overwrites the raw head of the last fill, and the new raw head lands
    // n slots on. With 4 sub-steps and newest 0, slots 0 to 3 take spline points, slot 4 the raw
    // one, and the count becomes 5.
    const int32_t at = (s->newest + k - 1) % cap;
    s->positions[at] = EftObjSpline(&s->previous, &s->current, &next, static_cast<float>(k) / static_cast<float>(n));
    // A pending mark covers all the spline points of one fill and is cleared below, so one request
    // opens a gap one fill long.
    s->marks[at] = s->pending_mark;
    if (s->point_count < cap) ++s->point_count;
  }
  s->newest = static_cast<int16_t>((s->newest + n) % cap);
  s->positions[s->newest] = next;
  s->marks[s->newest] = 0;
  s->previous = s->current;
  s->current = next;
  s->last_mark = s->pending_mark;
  s->pending_mark = 0;
}

// The delay's passes: the point followed, nothing drawn; false while still waiting.
bool wait(EftStreak* s) {
  if (EftObjPaused(s->owner, s->flags) != 0) return false;
  // During the delay newest only tells whether the first pass has run; it goes back to 0 before
  // recording so that the ring starts at slot 0.
  if (s->newest == 0) {
    if ((s->flags & kEftObjOwnerTime) != 0 && s->owner != nullptr) {
      double rate = BtlMotionRate(s->owner);
      if (rate == 0.0) rate = kSlowest;
      s->delay = static_cast<int32_t>(s->delay / rate + kRoundUp);
      s->life = static_cast<int32_t>(s->life / rate + kRoundUp);
    }
    s->current = s->previous = followed(s);
    s->newest = 1;
  }
  // Keeps two successive places ready, because the first fill needs both a previous and a current
  // point for its spline.
  s->previous = s->current;
  s->current = followed(s);
  if (--s->delay > 0) return false;
  // The caller gives the full width. From here on it is the half-width, measured from the centre
  // line to either edge, and the change of state keeps this from happening twice.
  s->width /= 2.0f;
  s->newest = 0;
  s->state = kRunning;
  return false;
}

// ---- drawing ----

uint32_t with_alpha(uint32_t colour, float factor) {
  // The factor must stay within 0 to 1, as the result is cut to one byte: alpha 0x80 at 0.5
  // becomes 0x40, but 255 at 1.01 would wrap to 1.
  return (colour & 0xFFFFFF) | (static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(colour >> 24) * factor)) & 0xFF) << 24;
}

// Vertices of one look into display-list memory: colours and points, or with the screen's
// picture texture coordinates spread from the head's.
struct Painter {
  const EftStreak* s;
  bool screen;
  float cu, cv;  // the head's place on the screen texture
  void* memory = nullptr;
  int32_t at = 0;

  // The count must cover every put that follows before draw, and null memory means the caller has
  // to give up this piece.
  bool begin(int32_t count) {
    at = 0;
    memory = ge_list_data(gu_list(), static_cast<size_t>(count) * (screen ? sizeof(EftTexVertex) : sizeof(EftColourVertex)));
    return memory != nullptr;
  }
  void put(const SdkVec3& p, uint32_t colour) {
    if (!screen) {
      static_cast<EftColourVertex*>(memory)[at++] = {colour, p};
      return;
    }
    float u, v;
    ProjectToScreenTex(&u, &v, &p);
    // Distances from the head are scaled: with the head at 0.5, a factor of 0.5 moves a true 0.7
    // to 0.6, so a smaller part of the picture covers the same area.
    static_cast<EftTexVertex*>(memory)[at++] = {cu + s->screen_factor * (u - cu), cv + s->screen_factor * (v - cv), colour, p};
  }
  void draw(int primitive) const {
    EftObjDrawRepeated(primitive, screen ? kEftTexVertexType : kEftColourVertexType, at, memory, primitive == GE_PRIM_TRIANGLE_FAN ? 1 : s->repeat);
  }
};

// A fan about the head: rim points at the width, angles first + span x k / m, in the frame of
// rows a and b.
void cap(Painter& out, const SdkVec3& head, const SdkVec3& a, const SdkVec3& b, float first, float span) {
  const EftStreak* s = out.s;
  // The rim follows the band's fineness: 4 sub-steps give m = 12, so a half-disc has 15 degree
  // slices and needs 14 vertices, the centre plus 13 on the rim.
  const int32_t m = 2 * (s->sub_steps + 2);
  if (!out.begin(m + 2)) return;
  out.put(head, with_alpha(s->centre_colour, s->alpha));
  const uint32_t edge = with_alpha(s->edge_colour, s->alpha);
  for (int32_t k = 0; k <= m; ++k) {
    const int32_t angle = static_cast<int32_t>(kUnitsPerDegree * (first + span * static_cast<float>(k) / static_cast<float>(m)));
    out.put(add(head, add(scale(a, MathCos16(angle) * s->width), scale(b, MathSin16(angle) * s->width))), edge);
  }
  out.draw(GE_PRIM_TRIANGLE_FAN);
}

SdkVec3 row(const SdkMat4* m, int i) { return {m->rows[i].x, m->rows[i].y, m->rows[i].z}; }

void band(Painter& out, const SdkVec3& forward, int32_t oldest) {
  const EftStreak* s = out.s;
  const int32_t n = s->point_count, cap_points = s->capacity;
  // Index 0 is the tail and n - 1 the head, whatever slot the ring has reached.
  auto point = [&](int32_t i) { return s->positions[(oldest + i) % cap_points]; };
  auto marked = [&](int32_t i) { return s->marks[(oldest + i) % cap_points] != 0; };
  const SdkVec3 head = point(n - 1);
  const bool head_marked = marked(n - 1);
  // Compares the straight distance between the two ends, not the path length, with the half-width,
  // so a path that loops back to its start also becomes a disc.
  if (length(sub(point(0), head)) < s->width) {
    if (head_marked) return;
    // The disc faces the camera: the view's first two rows (the identity's without a view).
    ViewCamera* view = ViewGetCurrent();
    SdkMat4 m;
    sdk_mat4_identity(&m);
    if (view != nullptr) m = *ViewMatrix(view);
    cap(out, head, row(&m, 0), row(&m, 1), 0.0f, 360.0f);
    return;
  }
  const float signs[2] = {1.0f, -1.0f};
  // One strip for each side of the centre line, both sharing the centre points, so colour runs
  // from the centre to either edge.
  for (const float sign : signs) {
    if (!out.begin(2 * n)) return;
    SdkVec3 side{};
    for (int32_t i = 0; i + 1 < n; ++i) {
      SdkVec3 dir = sub(point(i), point(i + 1));
      // Two equal neighbours give no direction, so the direction is taken across the point, from
      // the one before to the one after.
      if (dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f && i > 0) dir = sub(point(i - 1), point(i + 1));
      // Perpendicular to both the path and the view direction, which keeps the band's flat side
      // toward the camera.
      side = normalize(cross(normalize(dir), forward));
      const float share = static_cast<float>(i) / static_cast<float>(n - 1);
      // Width grows from taper at the tail to 1 at the head: taper 0.25 halfway along gives 0.25 +
      // 0.75 x 0.5 = 0.625 of the half-width.
      const SdkVec3 offset = scale(side, sign * s->width * (s->taper + (1.0f - s->taper) * share));
      const float fade = marked(i + 1) ? 0.0f : s->alpha * share;
      out.put(add(point(i), offset), with_alpha(s->edge_colour, fade));
      out.put(point(i), with_alpha(s->centre_colour, fade));
    }
    // The head has no next point, so it reuses the last segment's side at full width and strength.
    out.put(add(head, scale(side, sign * s->width)), with_alpha(s->edge_colour, s->alpha));
    out.put(head, with_alpha(s->centre_colour, s->alpha));
    out.draw(GE_PRIM_TRIANGLE_STRIP);
  }
  if (head_marked) return;
  const SdkVec3 along = normalize(sub(head, point(n - 2)));
  // Angle 0 points along the motion and the ends at -90 and 90 lie across it, so the rim meets the
  // band's two edges.
  cap(out, head, along, normalize(cross(along, forward)), -90.0f, 180.0f);
}

bool hidden(const EftStreak* s) {
  if ((EftBattleFlags() & 0x20000000) != 0 || (s->kind_flags & kEftStreakHidden) != 0) return true;
  if ((s->kind_flags & kEftStreakOwnerShown) != 0 && s->owner != nullptr &&
      (ChrIsVisible(s->owner) == 0 || (s->owner->status[0] & kOwnerPosed) != 0)) {
    return true;
  }
  return EftObjBattleHidden(s->owner, s->flags) != 0;
}

}  // namespace

extern "C" {

EftStreak* EftStreakCreate(int list, FighterObject* owner, int32_t frames, int32_t sub_steps) {
  ItemPool* pool = GameEffects.pools[kEftPoolStreak];
  if (pool == nullptr) return nullptr;
  void* work = TaskCreatePooled(list, EftStreakTask, pool);
  if (work == nullptr) return nullptr;
  EftStreak* s = EftContextRecord<EftStreak>(work);
  memset(s, 0, sizeof *s);
  s->screen_factor = 1.0f;
  // Multiplied in 64 bits so that the range test below sees the true product, not one already cut
  // to the s16 field.
  const int64_t capacity = static_cast<int64_t>(frames) * sub_steps;
  s->capacity = static_cast<int16_t>(capacity);
  s->sub_steps = static_cast<int16_t>(sub_steps);
  s->taper = 1.0f;
  s->fade_out = s->capacity;
  s->alpha = 1.0f;
  s->repeat = 1;
  s->action_latch = -1;
  if (owner != nullptr) {
    s->owner = owner;
    s->kill_id = ChrOwnerId(owner);
    s->model = EftObjOwnerModel(owner);
    s->action_latch = owner->action;
  }
  // The ring's positions and marks in one block; a ring its counters cannot hold is a failed one.
  const uint64_t bytes = static_cast<uint64_t>(capacity) * (sizeof(SdkVec3) + sizeof(uint32_t));
  // Positions come first and marks follow: 10 frames x 4 sub-steps make 40 points, 480 bytes of
  // positions and 160 of marks. Only slots already filled are ever painted, so the block needs no
  // clearing.
  uint8_t* block = capacity >= 1 && static_cast<uint64_t>(capacity) <= kLargestRing
                       ? static_cast<uint8_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)))
                       : nullptr;
  if (block == nullptr) {
    TaskDelete(work);
    return nullptr;
  }
  s->positions = reinterpret_cast<SdkVec3*>(block);
  s->marks = reinterpret_cast<uint32_t*>(block + capacity * sizeof(SdkVec3));
  return s;
}

void EftStreakFree(EftStreak* s) {
  // The marks share this block, so one release covers both. It must come before the task goes,
  // because the record lies in the task's memory.
  HeapFree(&MainHeap, s->positions);
  TaskDelete(EftContextWork(s));
}

int EftStreakTask(void* work, uint32_t message) {
  EftStreak* s = EftContextRecord<EftStreak>(work);
  if (message == kTaskStep) {
    step(s);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    EftStreakFree(s);
    return 1;
  }
  if ((message & kEftObjPassBits & s->pass_mask) != 0) {
    EftObjPassOk(message);
    EftStreakDraw(s);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code);
  // The survive flag shields a streak from the general kill only; the streak end code removes it
  // regardless.
  if ((code == kKillAll && (s->kind_flags & kEftStreakSurvives) == 0) || code == kStreakEndCode) {
    s->state = kGone;
    TaskMarkHandled();
    return 1;
  }
  if (!EftObjKillMatches(s->kill_id, s->kill_code)) return 0;
  // A matching kill lets the streak fade out, unlike the two codes above, which skip the fade.
  s->state = kAskedToEnd;
  return 1;
}

void EftStreakDraw(EftStreak* s) {
  if (hidden(s)) return;
  if (s->state == 0) {
    wait(s);
    return;
  }
  // A held or stopped streak is still painted from the points it has; it just gains no new ones.
  const bool held = (s->state == kRunning || s->state == kFading) && EftObjPaused(s->owner, s->flags) != 0;
  const bool stopped = (s->kind_flags & kEftStreakNoPointsFading) != 0 && (s->state == kFading || s->state == kGone);
  if (!held && !stopped) fill(s);
  if (s->point_count < 2) return;
  EftObjBeginDraw(s->flags);
  SdkVec3 forward = {0.0f, 0.0f, 1.0f};
  if (ViewCamera* view = ViewGetCurrent()) ViewGetForward(view, &forward);
  Painter out{s, (s->flags & kEftStreakScreen) != 0, 0.0f, 0.0f};
  // Once the ring is full the oldest point sits just after the newest: capacity 40 and newest 4
  // give 5. Before that the points start at slot 0.
  const int32_t oldest = s->point_count == s->capacity ? (s->newest + 1) % s->capacity : 0;
  if (out.screen) {
    EftBindScreenTexture();
    // The head must be projected before any vertex is put, since all texture coordinates spread
    // from it.
    ProjectToScreenTex(&out.cu, &out.cv, &s->positions[s->newest]);
  }
  band(out, forward, oldest);
  RendFlushState();
}

}  // extern "C"
