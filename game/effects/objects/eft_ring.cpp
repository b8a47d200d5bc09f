/*
 * Steps and draws rings, each a task record with its own list of circle items whose vertices are
 * rebuilt in the display list on every draw. EftRingTask routes the messages: a step runs the
 * state machine from fade-in through timed or endless to fading and release, a pass message draws,
 * an end message frees at once, and a kill message only sets the state for a later step to act on.
 * Steps move the clock, alpha and life that drawing reads, while drawing may write an item's
 * matrix and captured centre. EftRingCreate leaves segments, sizes and duration for its caller to
 * fill in.
 */
#include "effects/objects/eft_ring.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_curves.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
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
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"

namespace {

// Angles are in 65536ths of a turn, 65536 / 360 to the degree, so 90 degrees become 16384
// (0x4000).
constexpr float kUnitsPerDegree = 182.04445f, kGroundHeight = 0.05f, kRimVLimit = 0.56f;
// States 0 to 3 are the live ones, tested as a range up to kEndless, so a new live state must fit
// inside it. 239 is a request that a step turns into 240, or into 241 when there is no fade-out
// time.
constexpr int32_t kFadeIn = 1, kTimed = 2, kEndless = 3, kAskedToEnd = 239, kFading = 240, kGone = 241;
constexpr uint32_t kOwnerStatusFade = 0x2100000;  // action-flag word
constexpr uint32_t kShifts = kEftRingShiftUp | kEftRingShiftDown | kEftRingShiftBack | kEftRingShiftFront;

// A fade time in whole frames as the rate's divisor (0 below one frame: an endless rate).
float whole_frames(int32_t time) { return static_cast<float>(time >> 8); }

EftRingItem* item_of(EftObjLink* link) { return static_cast<EftRingItem*>(link->data); }

// Moves the size clock by step (1/256 frames) and applies the loop mode once it has passed the
// duration. A clock exactly at the duration is left alone, so the end size is reached. The excess
// is dropped on a restart: with duration 1000, 900 + 256 gives 0, not 156.
void advance(EftRing* r, float step) {
  r->clock += step;
  if (r->clock <= r->duration) return;
  if (r->loop_mode == 0) {
    r->clock = r->duration;
  } else if (r->loop_mode == 1) {
    r->clock = 0.0f;
  } else if (r->loop_mode == 2) {
    // Ping-pong plays the way back as a new forward run with start and end sizes swapped. Curves
    // 1-3 trade places with 4-6 (2 becomes 5, 5 becomes 2) and other curve numbers stay.
    r->clock = 0.0f;
    const float x = r->size_x_start, y = r->size_y_start;
    r->size_x_start = r->size_x_end, r->size_x_end = x;
    r->size_y_start = r->size_y_end, r->size_y_end = y;
    int32_t* curves[2] = {&r->curve_x, &r->curve_y};
    for (int32_t* c : curves) {
      if (*c >= 1 && *c <= 6) *c = *c <= 3 ? *c + 3 : *c - 3;
    }
  }
}

// Swings alpha between pulse_low and pulse_high, with the sign of alpha_rate as the direction.
// fade_in is the time of the rise and fade_out that of the fall: from 1.0 to 0.2 with fade_out
// 2048 (8 frames) the rate is -0.1 a frame. A zero time becomes 1, which is under a frame, so the
// next move reaches the other bound at once.
void pulse(EftRing* r, float rate) {
  if (r->fade_in == 0) r->fade_in = 1;
  if (r->fade_out == 0) r->fade_out = 1;
  r->alpha += r->alpha_rate * rate;
  const float span = r->pulse_high - r->pulse_low;
  if (r->alpha_rate < 0.0f && r->alpha <= r->pulse_low) {
    r->alpha = r->pulse_low;
    r->alpha_rate = span / whole_frames(r->fade_in);
  } else if (r->alpha_rate >= 0.0f && r->alpha >= r->pulse_high) {
    r->alpha = r->pulse_high;
    r->alpha_rate = -span / whole_frames(r->fade_out);
  }
}

// The fade-in of state 1; true while it goes on this frame.
bool fade_in(EftRing* r, int32_t s, float step, float rate) {
  // A pulsing ring has no separate fade-in and starts on the falling side. If state 0 put alpha at
  // 0, the first pulse call lifts it to pulse_low and turns the rate upward.
  if ((r->kind_flags & kEftRingPulse) != 0) {
    if (r->fade_out == 0) r->fade_out = 1;
    r->alpha_rate = -(r->pulse_high - r->pulse_low) / whole_frames(r->fade_out);
  } else if (r->fade_in != 0) {
    advance(r, step);
    // The rate was fixed in state 0, before the countdown shortens fade_in. With fade_in 512 at
    // rate 1, alpha goes 0.5, 1.0, and the third step leaves this state.
    r->alpha += r->alpha_rate * rate;
    r->fade_in = r->fade_in - s < 1 ? 0 : r->fade_in - s;
    if (r->alpha > 1.0f) r->alpha = 1.0f;
    return true;
  } else {
    r->alpha = 1.0f;
  }
  // A life of 0 also becomes kTimed, where it means no countdown.
  r->state = r->life == 0xFFFFFFFFu ? kEndless : kTimed;
  return false;
}

void timed(EftRing* r, int32_t s, float step, float rate) {
  if ((r->kind_flags & kEftRingPulse) != 0) pulse(r, rate);
  // With no life set the ring neither counts down nor moves its size clock; only the pulse above
  // goes on.
  if (r->life == 0) return;
  advance(r, step);
  const uint32_t taken = static_cast<uint32_t>(s);
  // Compared before subtracting because life is unsigned and would wrap to a huge value. A life of
  // 300 at rate 1 becomes 44, and the next step ends it.
  if (r->life < taken) {
    r->life = 0;
    r->state = kAskedToEnd;
  } else {
    r->life -= taken;
    if (r->life == 0) r->state = kAskedToEnd;
  }
}

// The size clock moves here only for a pulsing ring. Nothing in this state counts life down from
// 0xFFFFFFFF, so it is 0 only when set from outside, which ends the ring.
void endless(EftRing* r, float step, float rate) {
  if ((r->kind_flags & kEftRingPulse) != 0) {
    advance(r, step);
    pulse(r, rate);
  }
  if (r->life == 0) r->state = kAskedToEnd;
}

// The ending rules of the common step; the owner's action and status end only a live ring.
void end_rules(EftRing* r) {
  const int asked = EftObjEndCheck(r->owner, &r->flags, r->state);
  if (asked == kEftEndNow) r->state = kGone;
  if (asked == kEftEndFade) r->state = kAskedToEnd;
  // Taken after the common check, so a ring that check has just ended is left to it. It is not
  // taken again, so the last rule below can still replace a kGone set in between with a fade.
  const bool live = r->state >= 0 && r->state <= kEndless;
  if (live && r->action_latch != -1 && r->owner != nullptr && r->owner->action != r->action_latch) {
    // Clearing the latch makes the action change count once. A ring still in state 0 has shown
    // nothing and goes without a fade.
    r->action_latch = -1;
    r->state = r->end_at_once != 0 || r->state == 0 ? kGone : kAskedToEnd;
  }
  if (EftObjStatusEnd(&r->kind_flags, kEftRingStatusEnd) != 0) r->state = kGone;
  if (live && (r->kind_flags & kEftRingOwnerStatusFade) != 0 && r->owner != nullptr &&
      (r->owner->status[1] & kOwnerStatusFade) != 0) {
    r->state = kAskedToEnd;
  }
}

// Runs the end rules before the pause test, so a paused ring can still be ended. States 239 and
// 241 are not held by a pause or a zero rate.
void step(EftRing* r) {
  end_rules(r);
  const bool live = (r->state >= 0 && r->state <= kEndless) || r->state == kFading;
  if (live && EftObjPaused(r->owner, r->flags) != 0) return;
  const float rate = EftObjRate(r->owner, r->flags);
  if (live && rate == 0.0f) return;
  // The clock, life and fade_in count in 1/256 frames (rate 0.5 gives 128), while alpha rates are
  // per frame and take rate itself.
  const int32_t s = static_cast<int32_t>(256.0f * rate);
  const float step = static_cast<float>(s);
  if (r->state == 0) {
    if (r->fade_in != 0) {
      r->alpha_rate = 1.0f / whole_frames(r->fade_in);
      r->alpha = 0.0f;
    }
    r->state = kFadeIn;
  }
  // When the fade-in is over, the new state below runs in this same step, so no frame is lost
  // between them.
  if (r->state == kFadeIn && fade_in(r, s, step, rate)) return;
  if (r->state == kTimed) {
    timed(r, s, step, rate);
  } else if (r->state == kEndless) {
    endless(r, step, rate);
  } else if (r->state == kAskedToEnd) {
    if (r->fade_out == 0) {
      r->state = kGone;
      return;
    }
    // Continues into the fading block below in the same step. The fade starts from 1 whatever
    // alpha a fade-in or pulse had reached.
    r->state = kFading;
    r->alpha = 1.0f;
    r->alpha_rate = 1.0f / whole_frames(r->fade_out);
  }
  if (r->state == kFading) {
    advance(r, step);
    r->alpha -= r->alpha_rate * rate;
    // The record is released here, so nothing after this may touch it.
    if (r->alpha <= 0.0f) EftRingFree(r);
  } else if (r->state == kGone) {
    EftRingFree(r);
  }
}

// ---- the circles ----

const SdkMat4* node_matrix(const EftRing* r, const EftRingItem* item) {
  if (r->model == nullptr) return nullptr;
  float* m = (r->kind_flags & kEftRingNodeRefreshed) != 0 ? MdlNodeMatrix(r->model, item->node_index)
                                                           : MdlNodeWorldMatrix(r->model, item->node_index);
  return reinterpret_cast<const SdkMat4*>(m);
}

// The item's placing matrix (the node's with kEftRingFollowNode, else its own), null for none.
const SdkMat4* item_matrix(const EftRing* r, const EftRingItem* item) {
  if ((r->kind_flags & kEftRingFollowNode) == 0) return item->matrix;
  const SdkMat4* m = node_matrix(r, item);
  return m != nullptr ? m : item->matrix;
}

// Returns the world point the circle is drawn around. Held and oriented rings use the stored
// point, others put the offset through the matrix, and without a matrix the offset is itself the
// world point.
SdkVec3 centre_of(EftRing* r, EftRingItem* item) {
  if ((r->kind_flags & (kEftRingHeld | kEftRingOriented)) != 0) return item->stored;
  if ((r->kind_flags & kEftRingFollowNode) != 0) item->matrix = item_matrix(r, item);
  SdkVec3 c = item->matrix != nullptr ? EftObjPoint(item->matrix, &item->offset) : item->offset;
  if ((r->kind_flags & kEftRingCaptureOnce) != 0) {
    r->kind_flags = (r->kind_flags & ~kEftRingCaptureOnce) | kEftRingHeld;
    item->stored = c;
  }
  // Orientation 7 lies in the same plane as 6, but a centre worked out here is also laid at the
  // fixed ground height.
  if (item->orientation == 7) c.y = kGroundHeight;
  return c;
}

// Chooses the axes for the rim: a basis built from offset as a direction for an oriented ring, the
// camera's for orientation 0, else those of the placing matrix, with the world axes when there is
// none.
SdkMat4 orientation_of(const EftRing* r, const EftRingItem* item, const SdkMat4& facing) {
  SdkMat4 m;
  if ((r->kind_flags & kEftRingOriented) != 0) {
    MathBasisFromDir(&m, 2, &item->offset, 0);
    MathMatRotAxis(&m, 2, 0x4000);
    m.rows[3] = {item->stored.x, item->stored.y, item->stored.z, 1.0f};
    return m;
  }
  if (item->orientation != 0) {
    const SdkMat4* own = item_matrix(r, item);
    if (own != nullptr) return *own;
    sdk_mat4_identity(&m);
    return m;
  }
  return facing;
}

// Lays the flat circle into two of the matrix's axes: 0 and 1 use x and y, 2 and 3 y and z, 4, 6
// and 7 x and z. The second of each pair swaps the radii's axes and runs the rim the other way:
// (2, 1) becomes (2, 0, 1) for 4 and (1, 0, 2) for 6.
SdkVec3 permuted(uint32_t orientation, float x, float y) {
  switch (orientation) {
    case 1:
      return {y, x, 0.0f};
    case 2:
      return {0.0f, x, y};
    case 3:
      return {0.0f, y, x};
    case 4:
      return {x, 0.0f, y};
    case 6:
    case 7:
      return {y, 0.0f, x};
    default:
      return {x, y, 0.0f};
  }
}

// Scales only the top byte, so 0x80FFFFFF at 0.5 gives 0x40FFFFFF. Alpha must stay within 0 to 1:
// 255 at 1.1 would be 280, which the mask turns into 24.
uint32_t faded(uint32_t colour, float alpha) {
  const uint32_t a = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(colour >> 24) * alpha));
  return (colour & 0xFFFFFF) | (a & 0xFF) << 24;
}

// Everything a look needs of one circle: its centre, rim points and radii.
struct Circle {
  SdkVec3 centre;
  SdkMat4 turn;
  float radius_x, radius_y;
  // Rim points including the closing one, so one more than the segments covered.
  int32_t steps;
};

Circle circle_of(EftRing* r, EftRingItem* item, const SdkMat4& facing) {
  Circle c;
  c.centre = centre_of(r, item);
  c.turn = orientation_of(r, item, facing);
  const int32_t clock = static_cast<int32_t>(r->clock), duration = static_cast<int32_t>(r->duration);
  const float a = MathCurveFloat(clock, duration, r->curve_x, r->size_x_start, r->size_x_end);
  const float b = MathCurveFloat(clock, duration, r->curve_y, r->size_y_start, r->size_y_end);
  // The sizes are diameters, hence the half: size 10 at scale 2 gives radius 10. x_scale stretches
  // only the first axis into an ellipse.
  c.radius_x = item->x_scale * (0.5f * item->scale * a);
  c.radius_y = 0.5f * item->scale * b;
  const int32_t segments = static_cast<int32_t>(r->segments);
  // 20 segments give 21 points, the last back at 360 degrees, and a half ring gives 11 points up
  // to 180. An odd count rounds up: half of 5 is 3 segments, ending at 216 degrees.
  c.steps = ((r->kind_flags & kEftRingHalf) != 0 ? (segments + 1) / 2 : segments) + 1;
  return c;
}

// Divides by segments, so EftRingDraw keeps rings without any away from it.
float step_degrees(const EftRing* r, int32_t j) { return 360.0f / static_cast<float>(r->segments) * static_cast<float>(j); }

SdkVec3 rim(const EftRing* r, const EftRingItem* item, const Circle& c, int32_t j) {
  const int32_t a = static_cast<int32_t>(kUnitsPerDegree * step_degrees(r, j));
  const SdkVec3 p = permuted(item->orientation, MathCos16(a) * c.radius_x, MathSin16(a) * c.radius_y);
  SdkVec3 turned;
  MtxRotateVector(&turned, &c.turn, &p);
  return {c.centre.x + turned.x, c.centre.y + turned.y, c.centre.z + turned.z};
}

// The refraction rim's sampling shift along the model's node 0, zero without one.
SdkVec3 sampling_shift(const EftRing* r) {
  const uint32_t k = r->kind_flags;
  if (r->model == nullptr || (k & kShifts) == 0) return {};
  // Only the low two bits of life choose the distance. An endless life ends in 3 and gives 0.16,
  // and whole-frame steps of 256 leave the bits unchanged.
  const float d = (r->life & 3) <= 1 ? 0.112f : 0.16f;
  const SdkVec3 along = (k & kEftRingShiftUp) != 0     ? SdkVec3{0.0f, d, 0.0f}
                        : (k & kEftRingShiftDown) != 0 ? SdkVec3{0.0f, -d, 0.0f}
                        : (k & kEftRingShiftBack) != 0 ? SdkVec3{0.0f, 0.0f, -d}
                                                       : SdkVec3{0.0f, 0.0f, d};
  const SdkMat4* local = reinterpret_cast<const SdkMat4*>(MdlNodeLocalMatrix(r->model, 0));
  if (local == nullptr) return {};
  SdkVec3 out;
  MtxRotateVector(&out, local, &along);
  return out;
}

// Writes one circle into display list memory: a fan with the centre as hub for the flat and screen
// looks, else a strip pairing the centre with each rim point. A circle that gets no memory is left
// out.
void draw_circle(EftRing* r, EftRingItem* item, const SdkMat4& facing, EftObjLook look) {
  const Circle c = circle_of(r, item, facing);
  const uint32_t inner = faded(r->inner_colour, r->alpha), outer = faded(r->outer_colour, r->alpha);
  if (look == kEftLookFlat || look == kEftLookScreen) {
    const int32_t count = c.steps + 1;
    const size_t bytes = static_cast<size_t>(count) * (look == kEftLookFlat ? sizeof(EftColourVertex) : sizeof(EftTexVertex));
    void* memory = ge_list_data(gu_list(), bytes);
    if (memory == nullptr) return;
    if (look == kEftLookFlat) {
      EftColourVertex* v = static_cast<EftColourVertex*>(memory);
      v[0] = {inner, c.centre};
      for (int32_t j = 0; j < c.steps; ++j) v[j + 1] = {outer, rim(r, item, c, j)};
      EftObjDrawRepeated(GE_PRIM_TRIANGLE_FAN, kEftColourVertexType, count, memory, item->repeat);
      return;
    }
    EftTexVertex* v = static_cast<EftTexVertex*>(memory);
    float u0, v0;
    ProjectToScreenTex(&u0, &v0, &c.centre);
    v[0] = {u0, v0, inner, c.centre};
    const SdkVec3 shift = sampling_shift(r);
    for (int32_t j = 0; j < c.steps; ++j) {
      const SdkVec3 p = rim(r, item, c, j), sampled = {p.x + shift.x, p.y + shift.y, p.z + shift.z};
      float u1, v1;
      ProjectToScreenTex(&u1, &v1, &sampled);
      // Scales the sample's distance from the centre by 2 - u_scale while the vertex stays in
      // place. At 1.0 the picture is unchanged; at 1.2, with a centre at 0.5, a rim sample at 0.6
      // moves to 0.58 and the picture looks enlarged.
      const float u = static_cast<float>(u0 + (2.0 - r->u_scale) * (static_cast<double>(u1) - u0));
      float vv = static_cast<float>(v0 + (2.0 - r->v_scale) * (static_cast<double>(v1) - v0));
      if ((r->options & 1) != 0 && vv > kRimVLimit) vv = kRimVLimit;
      v[j + 1] = {u, vv, outer, p};
    }
    EftObjDrawRepeated(GE_PRIM_TRIANGLE_FAN, kEftTexVertexType, count, memory, item->repeat);
    return;
  }
  const int32_t count = 2 * c.steps;
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), static_cast<size_t>(count) * sizeof *v));
  if (v == nullptr) return;
  for (int32_t j = 0; j < c.steps; ++j) {
    // u grows with the angle in degrees, so one picture around the full circle takes a u_scale of
    // 1/360.
    const float u = r->u_scale * step_degrees(r, j);
    v[2 * j] = {u, 0.0f, inner, c.centre};
    v[2 * j + 1] = {u, 1.0f, outer, rim(r, item, c, j)};
  }
  EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, kEftTexVertexType, count, v, item->repeat);
}

// State 0 is hidden because its starting alpha is set only by the first step. Without an owner the
// two visibility rules do not apply.
bool hidden(const EftRing* r) {
  if ((EftBattleFlags() & 0x20000000) != 0 || r->state == 0) return true;
  if (r->owner != nullptr && (r->kind_flags & kEftRingOwnerShown) != 0 && ChrIsVisible(r->owner) == 0) return true;
  if (r->owner != nullptr && (r->kind_flags & kEftRingOwnerHidden) != 0 && ChrIsVisible(r->owner) != 0) return true;
  return EftObjBattleHidden(r->owner, r->flags) != 0;
}

}  // namespace

extern "C" {

EftRing* EftRingCreate(uint32_t count, FighterObject* owner, ModelInstance* model, int list) {
  EftRing* r = static_cast<EftRing*>(EftObjCreate(list, EftRingTask, kEftPoolRing, sizeof(EftRing)));
  if (r == nullptr) return nullptr;
  EftObjListInit(&r->items);
  ItemPool* pool = GameEffects.pools[kEftPoolRingItems];
  for (uint32_t i = 0; i < count && pool != nullptr; ++i) {
    EftRingItem* item = static_cast<EftRingItem*>(ItemPoolGet(pool));
    if (item == nullptr) continue;
    // Clearing must come before linking, since it covers the item's link too.
    memset(item, 0, sizeof *item);
    EftObjListPushFront(&r->items, &item->link, item);
    item->repeat = 1;
    item->x_scale = 1.0f;
  }
  // This is the count asked for; an empty pool can leave fewer items linked, so loops must follow
  // the list.
  r->item_count = count;
  if (owner != nullptr) {
    r->owner = owner;
    r->kill_id = ChrOwnerId(owner);
  }
  r->model = model;
  r->u_scale = r->v_scale = 1.0f;
  // 8 is less than one frame (256), so unless the caller sets more, the fade rate is infinite and
  // the ring goes in the step that starts the fade.
  r->fade_out = 8;
  r->alpha = 1.0f;
  r->action_latch = -1;
  return r;
}

// The items go back to their pool first, because the list head lies in the record that TaskDelete
// gives up.
void EftRingFree(EftRing* r) {
  EftObjListGiveBack(&r->items, GameEffects.pools[kEftPoolRingItems]);
  TaskDelete(r);
}

int EftRingTask(void* work, uint32_t message) {
  EftRing* r = static_cast<EftRing*>(work);
  if (message == kTaskStep) {
    step(r);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    EftRingFree(r);
    TaskMarkHandled();
    return 1;
  }
  if ((message & kEftObjPassBits & r->pass_mask) != 0) {
    EftObjPassOk(message);
    EftRingDraw(r);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  // kEftRingSurvives shields only from the general kill; a match on the ring's own kill id and
  // code still ends it.
  if (GameSysWork.kill_code == kKillAll && (r->kind_flags & kEftRingSurvives) == 0) {
    r->state = kGone;
  } else if (r->state != kGone && EftObjKillMatches(r->kill_id, r->kill_code)) {
    r->state = kAskedToEnd;
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftRingDraw(EftRing* r) {
  // A hidden ring skips centre_of as well, so a centre to be captured once is taken at the first
  // visible draw.
  if (hidden(r)) return;
  EftObjBeginDraw(r->flags);
  SdkMat4 facing;
  EftObjFacing(&facing);
  const EftObjLook look =
      EftObjBindLook((r->flags & kEftRingScreen) != 0 || (r->kind_flags & kShifts) != 0, (r->flags & kEftRingImage) != 0, r->texture);
  // Without segments no step of the circle has an angle.
  if (r->segments >= 1) {
    for (EftObjLink* link = r->items.next; link != &r->items; link = link->next) draw_circle(r, item_of(link), facing, look);
  }
  if (look == kEftLookScreen) gu_tex_flush();
  RendFlushState();
}

}  // extern "C"
