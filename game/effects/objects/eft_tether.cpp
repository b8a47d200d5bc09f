/*
 * Strings a ribbon between two node matrices and bends it through a middle point that can trail
 * their motion. EftTetherCreate copies a parameter block into the object; EftTetherTask then
 * answers messages, where a step advances the lifecycle, a draw pass shapes the points and builds
 * vertices from them, and a kill moves the state toward its end. The middle's history ages when
 * the tether is shaped for drawing, not when it steps, so the lag counts shaped draws. Delay, life
 * and fade-out are held in 1/256 of a frame. End and kill messages change the state and leave the
 * deletion to step.
 */
#include "effects/objects/eft_tether.h"

#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_lookups.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/particles/eft_owner_rules.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "fighters/chr_visible.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "shared/ge_commands.h"

namespace {

constexpr float kHundredth = 0.01f, kJump = 1.5f, kShortest = 0.001f, kFixedStep = 0.033f, kScreenRaise = 0.008f;
constexpr float kWrapU = 32.0f, kPointCount = kEftTetherPoints;
constexpr int32_t kFrame = 256, kGone = 241, kFading = 240;
constexpr uint32_t kOwnerShownPose = 0x3;  // status word 6

SdkVec3 add(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SdkVec3 scale(const SdkVec3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
SdkVec3 translation(const SdkMat4* m) { return {m->rows[3].x, m->rows[3].y, m->rows[3].z}; }
float distance(const SdkVec3& a, const SdkVec3& b) {
  const SdkVec3 d = sub(a, b);
  return sdk_vec3_length(&d);
}

// The lifecycle fields in and out of the shared states.
EftObjLife life_of(const EftTether* t) {
  return {t->state, t->delay, t->life, 0, t->fade_out, 0, t->strength, t->kill_code};
}
// The shared lifecycle code works on a copy, so a field missing here keeps its old value; fade_out
// is handed over by life_of but not taken back.
void take_life(EftTether* t, const EftObjLife& l) {
  t->state = l.state, t->delay = l.delay, t->life = l.life, t->strength = l.strength, t->kill_code = l.kill_code;
}

bool has_ends(const EftTether* t) { return t->end_a != nullptr && t->end_b != nullptr; }

// 239 and 241 are left out, so a requested end still advances under a pause, while a fade already
// in 240 stands still with it.
bool live_state(int32_t state) { return state == 0 || state == 1 || state == 2 || state == kFading; }

// The step's time; -1 when a live tether stands still this frame (paused, or its owner's time
// stopped), while the ending states run on regardless.
int32_t time_step(const EftTether* t) {
  const bool live = live_state(t->state);
  if (live && EftObjPaused(t->owner, t->flags) != 0) return -1;
  const int32_t s = EftObjTimeStep(t->owner, t->flags);
  return s >= 0 || live ? s : 0;
}

void step(EftTether* t) {
  if (EftObjStatusEnd(&t->flags, kEftTetherStatusEnd) != 0) t->state = kGone;
  const int asked = EftObjEndCheck(t->owner, &t->flags, t->state);
  if (asked == kEftEndNow) t->state = kGone;
  if (asked == kEftEndFade) t->state = 239;
  const int32_t s = time_step(t);
  if (s < 0) return;
  if (t->state == 0 && has_ends(t)) {
    // During the delay the history is refilled with the current middle, so the ribbon does not
    // start out trailing toward an old position. Offsets and sag are not applied here.
    const SdkVec3 middle = scale(add(translation(t->end_a), translation(t->end_b)), 0.5f);
    for (SdkVec3& h : t->history) h = middle;
  }
  EftObjLife l = life_of(t);
  const int release = EftObjLifeRun(&l, s, 1.0f, nullptr, nullptr);
  take_life(t, l);
  if (release != 0) TaskDelete(t);
}

// The stage supplies red, green and blue; the top byte, the alpha, stays the tether's own.
uint32_t stage_tinted(uint32_t colour, bool stage) {
  return stage ? (EftStageColour(0) & 0xFFFFFF) | (colour & 0xFF000000) : colour;
}

// The ribbon along the points; each drawn segment two vertices.
void build(EftTether* t, bool textured) {
  constexpr int kMost = 2 * kEftTetherPoints;
  // Space is taken for all 30 points before it is known how many will be skipped, so the writes
  // below cannot run past it.
  void* memory = ge_list_data(gu_list(), kMost * (textured ? sizeof(EftTexVertex) : sizeof(EftColourVertex)));
  if (memory == nullptr) return;
  SdkMat4 facing;
  EftObjFacing(&facing);
  const SdkVec3 forward = {facing.rows[2].x, facing.rows[2].y, facing.rows[2].z};
  const bool stage = (t->flags & kEftTetherStageColour) != 0;
  float running[4], target[4];
  EftObjColourChannels(stage_tinted(t->colour_a, stage), running);
  EftObjColourChannels(stage_tinted(t->colour_b, stage), target);
  float colour_step[4];
  // The step is a whole number, cut toward zero: a difference of 100 gives 3 per drawn point, and
  // one below 30 gives no change at all.
  for (int k = 0; k < 4; ++k) colour_step[k] = static_cast<float>(static_cast<int32_t>(target[k] - running[k]) / kEftTetherPoints);
  float u = 0.0f;
  bool reversing = false;
  int drawn = 0;
  for (int i = 0; i < kEftTetherPoints; ++i) {
    // The first point has no predecessor, so it borrows the direction of the segment that follows
    // it.
    const SdkVec3 seg = i == 0 ? sub(t->points[1], t->points[0]) : sub(t->points[i], t->points[i - 1]);
    const float length = sdk_vec3_length(&seg);
    // A segment this short has no usable direction to normalise. The skipped point also leaves
    // colour, u and the vertex index alone, so the strip has no gap.
    if (length < kShortest) continue;
    SdkVec3 along, side;
    sdk_vec3_normalize(&along, &seg);
    // Crossing with the facing matrix's third row makes the width run across the view, which keeps
    // the ribbon turned to the camera.
    sdk_vec3_cross(&side, &along, &forward);
    sdk_vec3_normalize(&side, &side);
    // With widths 0.1 and 0.4, point 15 gets 0.25 and the last point 0.39, since i stops at 29 of
    // 30.
    const float w = t->width_a + (static_cast<float>(i) / kPointCount) * (t->width_b - t->width_a);
    side = scale(side, w);
    const SdkVec3 ends[2] = {add(t->points[i], side), sub(t->points[i], side)};
    for (int k = 0; k < 2; ++k) {
      const uint32_t colour = EftObjRibbonColour(running, t->strength, (t->flags & kEftTetherSheen) != 0, &ends[k]);
      const int at = 2 * drawn + k;
      if (!textured) {
        static_cast<EftColourVertex*>(memory)[at] = {colour, ends[k]};
        continue;
      }
      float tu = u, tv = static_cast<float>(k);
      if ((t->flags & kEftTetherScreen) != 0) {
        ProjectToScreenTex(&tu, &tv, &ends[k]);
        if ((t->flags & kEftTetherRaisedV) != 0) tv -= kScreenRaise;
      }
      static_cast<EftTexVertex*>(memory)[at] = {tu, tv, colour, ends[k]};
    }
    for (int k = 0; k < 4; ++k) running[k] += colour_step[k];
    const float move = (t->flags & kEftTetherFixedStep) != 0 ? kFixedStep : t->texture_scale * length;
    u += reversing ? -move : move;
    if (u > kWrapU) u -= kWrapU;
    if ((t->flags & kEftTetherBounceU) != 0) {
      // The turn comes after the limit is passed: moves of 0.4 give u 0, 0.4, 0.8, 1.2, then 0.8.
      if (u > 1.0f) reversing = true;
      if (u < 0.0f) reversing = false;
    }
    ++drawn;
  }
  if (drawn > 0) gu_draw_array(GE_PRIM_TRIANGLE_STRIP, textured ? kEftTexVertexType : kEftColourVertexType, 2 * drawn, nullptr, memory);
}

bool drawn_hidden(const EftTether* t) {
  if ((EftBattleFlags() & 0x20000000) != 0) return true;
  if ((t->flags & kEftTetherWithOwner) != 0 && t->owner != nullptr && ChrIsVisible(t->owner) == 0) return true;
  return EftObjBattleHidden(t->owner, t->flags) != 0;
}

}  // namespace

extern "C" {

EftTether* EftTetherCreate(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b, const uint32_t* block) {
  EftTether* t = static_cast<EftTether*>(EftObjCreate(kEftTetherList, EftTetherTask, kEftPoolTether, sizeof(EftTether)));
  if (t == nullptr) return nullptr;
  const float* real = reinterpret_cast<const float*>(block);
  t->owner = owner;
  t->flags = block[0];
  t->delay = static_cast<int32_t>(block[2]) * kFrame;
  t->life = static_cast<int32_t>(block[3]) * kFrame;
  t->fade_out = static_cast<int32_t>(block[4]) * kFrame;
  t->texture_scale = real[8];
  t->width_a = real[10] * kHundredth;
  t->width_b = real[11] * kHundredth;
  t->sag = real[12] * kHundredth;
  // A lag below 1 would read the history before its first entry.
  const int32_t lag = static_cast<int32_t>(block[13]);
  // EftTetherShape indexes history[lag - 1], so the upper limit matters as well: 0 becomes 1 and
  // 50 becomes 32.
  t->lag = lag < 1 ? 1 : lag > kEftTetherHistory ? kEftTetherHistory : lag;
  t->kill_code = static_cast<int32_t>(block[14]);
  t->offset_a = {real[16] * kHundredth, real[17] * kHundredth, real[18] * kHundredth};
  t->colour_a = block[19];
  t->offset_b = {real[21] * kHundredth, real[22] * kHundredth, real[23] * kHundredth};
  t->colour_b = block[24];
  if ((t->flags & kEftTetherNoBones) == 0) {
    // The pointers are kept, not copies of the matrices, so shaping reads what they hold at that
    // moment and they must outlive the tether. While either is null, EftTetherShape leaves the
    // points as they are.
    t->end_a = reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(model_a, static_cast<int32_t>(block[15])));
    t->end_b = reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(model_b, static_cast<int32_t>(block[20])));
  }
  t->pass_mask = 0x80;
  t->strength = 1.0f;
  return t;
}

int EftTetherTask(void* work, uint32_t message) {
  EftTether* t = static_cast<EftTether*>(work);
  if (message == kTaskStep) {
    step(t);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    t->state = kGone;
    return 1;
  }
  if ((message & kEftObjPassBits & t->pass_mask) != 0) {
    EftObjPassOk(message);
    if (t->state == 0) return 0;
    EftTetherDraw(t, message);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  // A tether with kEftTetherSurvives falls through to the owner test below instead of ending here.
  if (GameSysWork.kill_code == kKillAll && (t->flags & kEftTetherSurvives) == 0) {
    t->state = kGone;
    TaskMarkHandled();
    return 1;
  }
  if (t->owner == nullptr || !EftObjKillMatches(ChrOwnerId(t->owner), t->kill_code)) return 0;
  EftObjLife l = life_of(t);
  EftObjLifeSignal(&l);
  take_life(t, l);
  TaskMarkHandled();
  return 1;
}

// Turns the two ends into 30 points: ages the history, stores the new sagged middle at index 0,
// then runs a spline from end A to end B through the delayed middle.
void EftTetherShape(EftTether* t) {
  if (!has_ends(t)) return;
  const SdkVec3 a = EftObjPoint(t->end_a, &t->offset_a), b = EftObjPoint(t->end_b, &t->offset_b);
  t->distance = distance(a, b);
  const SdkVec3 previous = t->history[0];
  // Going from old to new reads each entry before it is overwritten. Entries beyond the lag copy
  // history[lag - 1]: with a lag of 5, index 20 takes index 4.
  for (int i = kEftTetherPoints - 1; i >= 1; --i) t->history[i] = t->history[i - 1 < t->lag - 1 ? i - 1 : t->lag - 1];
  SdkVec3 middle = scale(add(a, b), 0.5f);
  middle.y -= t->sag * t->distance;
  t->history[0] = middle;
  // A middle that moved 1.5 or more in one go counts as a jump; the history is flattened so the
  // ribbon does not stretch back to the old place.
  if (distance(middle, previous) >= kJump) {
    for (int i = 1; i < kEftTetherPoints; ++i) t->history[i] = middle;
  }
  if ((t->flags & kEftTetherWithOwner) != 0 && t->owner != nullptr && (t->owner->status[6] & kOwnerShownPose) != 0) {
    // In this pose the ribbon is a straight line without sag or lag. The history above was still
    // updated, so the curve can resume from recent middles.
    for (int i = 0; i < kEftTetherPoints; ++i) {
      t->points[i] = add(b, scale(sub(a, b), static_cast<float>(i + 1) / kPointCount));
    }
    return;
  }
  const SdkVec3& back = t->history[t->lag - 1];
  // Leading mirrors the delayed middle across the current one: a middle at 3 with an old one at 2
  // gives 4. A lag of 1 makes both choices equal the current middle.
  SdkVec3 c = (t->flags & kEftTetherLeads) != 0 ? add(middle, sub(middle, back)) : back;
  if (t->extra_node != nullptr) {
    SdkMat4 turn = *t->extra_node;
    // Clearing the translation lets the node turn the extra offset without adding its own
    // position.
    turn.rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
    c = add(c, EftObjPoint(&turn, &t->extra_offset));
  }
  // Doubling both ends gives three overlapping triples, one per span, with ten points each at
  // parameters 0 to 0.9.
  const SdkVec3 control[5] = {a, a, c, b, b};
  for (int span = 0; span < 3; ++span) {
    for (int j = 0; j < 10; ++j) {
      t->points[span * 10 + j] = EftObjSpline(&control[span], &control[span + 1], &control[span + 2], static_cast<float>(j) * 0.1f);
    }
  }
}

void EftTetherDraw(EftTether* t, uint32_t) {
  if (drawn_hidden(t)) return;
  // While time stands still the points of the last shaping are drawn again; shaping here would age
  // the history during a pause.
  if (time_step(t) >= 0) EftTetherShape(t);
  EftObjBeginDraw(t->flags);
  if ((t->flags & kEftTetherScreen) != 0) {
    EftBindScreenTexture();
    build(t, true);
    gu_tex_flush();
  } else if ((t->flags & kEftTetherImage) != 0) {
    EftObjBindImage(t->texture);
    build(t, true);
  } else {
    build(t, false);
  }
  RendFlushState();
}

}  // extern "C"
