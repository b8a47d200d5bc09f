/*
 * Sweeps a ribbon of triangles along a smooth curve through points fixed to a model's nodes, then
 * fades it out and frees it. Create builds the task and one heap block holding its working arrays.
 * The task steps a small state machine, whose later states call Update to refresh the curve, and
 * draws in the passes its mask selects. Update has to fill the spline arrays before edge_pair can
 * turn a point into two border vertices, which the strip writers copy into the display list. Kill
 * messages only change the state or the tint; the memory goes back in a later step.
 */
#include "effects/objects/eft_chain_band.h"

#include "battle/battle_state.h"
#include "battle/motion_rate.h"
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_splines.h"
#include "effects/objects/eft_frames.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/particles/eft_owner_rules.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "fighters/chr_visible.h"
#include "fighters/model_parts.h"
#include "files/draw_verts.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

constexpr float kHundredth = 0.01f, kDegreesPerRadian = 57.2957763671875f, kUnitsPerDegree = 182.04444f;
constexpr float kUWrap = 8.0f, kSecondStart = 0.01f;
// These are compared by order as well as by value: the pause test and the kill-code test treat
// anything up to kShown as still live, so a new live state has to stay below 3.
constexpr int32_t kRunning = 1, kShown = 2, kAskedToEnd = 239, kFading = 240, kGone = 241;
constexpr int32_t kTintCode = 1110, kHiddenModelCharacter = 28, kSubParts = 0x800;
constexpr uint32_t kHiddenDisplay = 0x3, kBattleFour = 0x80000000u, kLeftBattle = 0x80, kOutOfPlay = 0x400000;

// The parameter block mixes integers and floats in one word array, so a float is read by its bits,
// not converted.
float real(const uint32_t* block, int word) { return __builtin_bit_cast(float, block[word]); }
// Rounds up to a multiple of 16, so 156 bytes take 160 and each array of points or angles starts
// 16-aligned relative to the heap block.
uint64_t rounded(uint64_t bytes) { return (bytes + 15) & ~uint64_t{15}; }

// Normalised so that scale in a node's matrix does not distort the dot product angle_between
// takes.
SdkVec3 axis(const SdkMat4* m, int k) {
  SdkVec3 a = {m->rows[k].x, m->rows[k].y, m->rows[k].z};
  sdk_vec3_normalize(&a, &a);
  return a;
}

float angle_between(const SdkVec3& a, const SdkVec3& b) {
  float c = sdk_vec3_dot(&a, &b);
  // Rounding can push the dot product of two unit vectors just past 1 or -1, where acosf returns
  // NaN.
  c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
  return acosf(c) * kDegreesPerRadian;
}

// Width runs from 1 at point 0 to f1 at taper_first, holds f1 up to taper_last, then runs to f2 at
// the final point. With taper_first 4 and f1 2, point 2 gets 1 + 2 * 1 / 4 = 1.5.
float width_factor(const EftChainBand* c, int32_t i) {
  if ((c->flags & kEftChainTaper) == 0 || i <= 0) return 1.0f;
  const float f1 = c->taper_factor_1, f2 = c->taper_factor_2;
  if (i <= c->taper_first) return 1.0f + static_cast<float>(i) * (f1 - 1.0f) / static_cast<float>(c->taper_first);
  if (i <= c->taper_last) return f1;
  // Reached only for i above taper_last, so with i at most total - 1 the divisor is at least 1.
  return f1 + static_cast<float>(i - c->taper_last) * (f2 - f1) / static_cast<float>(c->total - c->taper_last - 1);
}

// The two vertices of point i: across the view, or along the turned node's Y axis.
void edge_pair(const EftChainBand* c, int32_t i, SdkVec3* out) {
  const float w = c->half_width * width_factor(c, i);
  const SdkVec3& p = c->spline_positions[i];
  if ((c->flags & kEftChainFacing) != 0) {
    SdkVec3 d, side;
    // The direction is that of the segment arriving at point i. Point 0 has none and borrows the
    // segment leaving it, so at least two points are needed.
    sdk_vec3_sub(&d, i == 0 ? &c->spline_positions[1] : &p, i == 0 ? &p : &c->spline_positions[i - 1]);
    VecNormalizeSafe(&d);
    const SdkMat4* view = ViewMatrix(ViewGetCurrent());
    const SdkVec3 row2 = {view->rows[2].x, view->rows[2].y, view->rows[2].z};
    sdk_vec3_cross(&side, &d, &row2);
    VecNormalizeSafe(&side);
    sdk_vec3_scale(&side, &side, w);
    sdk_vec3_add(&out[0], &p, &side);
    sdk_vec3_sub(&out[1], &p, &side);
    return;
  }
  // g is the node at or before point i and h the point's place in that span. With 4 subdivisions,
  // point 6 gives g 1 and h 2, so it starts from entries[0]; the last point gives h 0 and g equal
  // to the node count.
  const int32_t s = c->subdivisions, g = i / s, h = i % s;
  SdkMat4 m;
  EftOrthonormal(&m, g == 0 ? c->root_matrix : c->entries[g - 1].matrix);
  const float* turned = &c->spline_angles[g * s + h].x;
  const float* base = &c->spline_angles[g * s].x;
  // The spline angles are running totals along the chain, while the matrix already holds the
  // node's own orientation. Only the difference since that node is applied: for point 6 above,
  // angle 6 less angle 4. The factor makes 360 degrees 65536 units.
  for (int k = 0; k < 3; ++k) MathMatRotAxis(&m, k, static_cast<int32_t>((turned[k] - base[k]) * kUnitsPerDegree));
  // Done after the turns, so the rotated frame ends up sitting on the spline point and not on the
  // node.
  MtxCopyRow(&m, 3, &p);
  const SdkVec3 up = {0.0f, w, 0.0f}, down = {0.0f, -w, 0.0f};
  MtxTransformPoint(&out[0], &m, &up);
  MtxTransformPoint(&out[1], &m, &down);
}

// The points the first pass draws: all, or up to the split with the second pass.
int32_t first_pass_points(const EftChainBand* c) {
  // The split point belongs to both passes, so no gap opens between them. With 13 points and a
  // split at 8, the first pass draws points 0 to 8 and the second 8 to 12.
  return (c->flags & kEftChainSecondPass) != 0 ? c->split + 1 : c->total;
}

float next_u(const EftChainBand* c, float u, float* direction, int32_t i) {
  const int32_t from = i == 0 ? 1 : i - 1;
  u += *direction * c->texture_rate * VecDistance(&c->spline_positions[i], &c->spline_positions[from]);
  if ((c->flags & kEftChainPingPong) != 0) {
    // Overshoot is folded back, not cut off: 1.2 becomes 0.8 and u then runs downwards until it
    // passes 0.
    if (u > 1.0f) u = 2.0f - u, *direction = -1.0f;
    if (u < 0.0f) u = -u, *direction = 1.0f;
  }
  return u > kUWrap ? 0.0f : u;
}

bool hidden(const EftChainBand* c) {
  // A missing view counts as hidden because edge_pair reads the view's matrix.
  if (c->state == 0 || ViewGetCurrent() == nullptr || (c->flags & kEftChainNotDrawn) != 0) return true;
  const FighterObject* o = c->owner;
  // Without an owner, none of the fighter tests below apply.
  if (o == nullptr) return false;
  if ((o->status[6] & kHiddenDisplay) != 0) return true;
  if (o->character == kHiddenModelCharacter && ModelPartIsShown(o, 0, kSubParts) == 0) return true;
  if (ChrIsVisible(o) == 0) return true;
  if ((EftBattleFlags() & kBattleFour) == 0) return false;
  return ((o->status[0] & kLeftBattle) == 0 && (o->status[0] & kOutOfPlay) != 0) || (o->status[6] & kHiddenDisplay) != 0;
}

void begin(const EftChainBand* c) {
  gu_set_enabled_states(0);
  EftObjDepthMode(c->flags);
  EftObjBlendMode(c->flags);
}

void step(EftChainBand* c) {
  if ((c->flags & kEftChainAskFade) != 0) {
    c->flags &= ~kEftChainAskFade;
    // A band still in state 0 has shown nothing, so it skips the fade and goes straight to
    // release.
    c->state = c->state == 0 ? kGone : kAskedToEnd;
  }
  if ((c->flags & kEftChainAskEnd) != 0) {
    c->flags &= ~kEftChainAskEnd;
    c->state = kGone;
  }
  // kAskedToEnd and kGone are left out, so a band told to go is released even during a pause; a
  // fade under way waits.
  if (c->state <= kShown || c->state == kFading) {
    if (EftObjPaused(c->owner, c->flags) != 0) return;
    // Only a rate of exactly 0 holds the band. At other rates the counters still move one whole
    // frame per step.
    if ((c->flags & kEftObjOwnerTime) != 0 && c->owner != nullptr && BtlMotionRate(c->owner) == 0.0f) return;
  }
  switch (c->state) {
    case 0:
      if (c->fade_in > 0) {
        c->strength_step = 1.0f / static_cast<float>(c->fade_in);
        c->strength = 0.0f;
      }
      c->state = kRunning;
      return;
    case kRunning:
      // Strength climbs by 1 / fade_in a step: a fade_in of 10 adds 0.1 ten times, and the next
      // step moves on to kShown.
      if (c->fade_in > 0) {
        c->strength = c->strength + c->strength_step > 1.0f ? 1.0f : c->strength + c->strength_step;
        --c->fade_in;
        return;
      }
      c->strength = 1.0f;
      c->state = kShown;
      [[fallthrough]];
    case kShown:
      // A life of 3 asks for the end on the third shown step. A life of 0 drops to -1 here and,
      // like a negative one, never runs out.
      if (c->life >= 0 && c->life-- == 1) c->state = kAskedToEnd;
      EftChainBandUpdate(c);
      return;
    case kAskedToEnd:
      c->strength = 1.0f;
      // A fade_out of 4 takes 0.25 off per step and releases on the fourth. Zero or less gives a
      // step of 1, so the band goes in this same call.
      c->strength_step = c->fade_out > 0 ? 1.0f / static_cast<float>(c->fade_out) : 1.0f;
      c->state = kFading;
      EftChainBandUpdate(c);
      [[fallthrough]];
    case kFading:
      EftChainBandUpdate(c);
      c->strength -= c->strength_step;
      // The task is deleted in here, so c must not be touched afterwards.
      if (c->strength <= 0.0f) EftChainBandRelease(c);
      return;
    case kGone:
      EftChainBandRelease(c);
      return;
    default:
      return;
  }
}

}  // namespace

extern "C" {

EftChainBand* EftChainBandCreate(FighterObject* owner, ModelInstance* model, const uint32_t* block,
                                 const uint32_t* nodes) {
  const int32_t j = static_cast<int32_t>(block[19]), s = static_cast<int32_t>(block[9]);
  // Zero subdivisions would divide by zero in the weights and in edge_pair. Zero nodes is
  // accepted, but gives a single point, which Draw refuses.
  if (j < 0 || s < 1) return nullptr;
  EftChainBand* c = static_cast<EftChainBand*>(TaskCreate(static_cast<int>(block[3]), EftChainBandTask, sizeof(EftChainBand)));
  if (c == nullptr) return nullptr;
  memset(c, 0, sizeof *c);
  c->owner = owner;
  c->owner_id = ChrOwnerId(owner);
  // An explicit model wins; otherwise the owner's current one is used. With neither, no heap block
  // is taken and creation fails.
  c->model = model != nullptr || owner == nullptr ? model : reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(owner->model));
  // The answering bit is set whatever the block says, and cleared once the band has accepted its
  // kill code.
  c->flags = block[0] | kEftChainAnswers;
  c->pass_mask = block[1];
  c->root_point = {real(block, 5), real(block, 6), real(block, 7)};
  c->half_width = real(block, 8) * kHundredth;
  c->subdivisions = s;
  c->nodes = j;
  c->texture_rate = real(block, 13);
  c->base_colour = c->colour = block[14];
  c->life = static_cast<int32_t>(block[15]);
  c->kill_code = static_cast<int32_t>(block[16]);
  c->fade_in = static_cast<int32_t>(block[17]);
  c->fade_out = static_cast<int32_t>(block[18]);
  c->strength = 1.0f;
  const int64_t total = static_cast<int64_t>(s) * j + 1;
  c->total = static_cast<int32_t>(total);
  const int32_t split = static_cast<int32_t>(block[23]);
  // The split must lie strictly inside the curve: with 13 points, 1 to 11 are accepted. This keeps
  // the second pass at two points or more and its u step finite.
  if ((c->flags & kEftChainTextured) != 0 && split > 0 && split < total - 1) {
    c->split = split;
  } else {
    c->flags &= ~kEftChainSecondPass;
  }
  c->taper_first = static_cast<int32_t>(block[24]);
  c->taper_factor_1 = real(block, 25);
  c->taper_last = static_cast<int32_t>(block[26]);
  c->taper_factor_2 = real(block, 27);
  if ((c->flags & kEftChainTaper) != 0) {
    // A negative index means the last point. An index of 0 in either place turns tapering off.
    if (c->taper_first < 0) c->taper_first = c->total - 1;
    if (c->taper_last < 0) c->taper_last = c->total - 1;
    if (c->taper_first == 0 || c->taper_last == 0) c->flags &= ~kEftChainTaper;
  }
  const uint64_t points = rounded(12 * static_cast<uint64_t>(total)), joints = rounded(12 * (static_cast<uint64_t>(j) + 1));
  // For 4 subdivisions and 3 nodes there are 13 points: 2 * (160 + 48) + 64 + 48 = 528 bytes. The
  // order is two point arrays, two joint arrays, weights, entries, and the pointers set below must
  // follow it.
  const uint64_t bytes = 2 * (points + joints) + 16 * static_cast<uint64_t>(s) + 16 * static_cast<uint64_t>(j);
  // The size is compared in 64 bits before it is narrowed for HeapAlloc, so an oversized request
  // is turned away and not truncated.
  uint8_t* heap = c->model != nullptr && bytes <= HeapLargestFree(&MainHeap)
                      ? static_cast<uint8_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)))
                      : nullptr;
  if (heap == nullptr) {
    TaskDelete(c);
    return nullptr;
  }
  memset(heap, 0, static_cast<size_t>(bytes));
  c->spline_positions = reinterpret_cast<SdkVec3*>(heap);
  c->spline_angles = reinterpret_cast<SdkVec3*>(heap + points);
  c->node_positions = reinterpret_cast<SdkVec3*>(heap + 2 * points);
  c->node_angles = reinterpret_cast<SdkVec3*>(heap + 2 * points + joints);
  c->weights = reinterpret_cast<float*>(heap + 2 * (points + joints));
  c->entries = reinterpret_cast<EftChainNode*>(heap + 2 * (points + joints) + 16 * static_cast<uint64_t>(s));
  // One row of four weights per step within a span, at i / s: 0, 0.25, 0.5 and 0.75 for four
  // subdivisions. The spans share these rows.
  for (int32_t i = 0; i < s; ++i) EftSplineWeights(static_cast<float>(i) / static_cast<float>(s), c->weights + 4 * i);
  // Matrix pointers are kept, not copies, so Update reads the pose they hold at that moment. The
  // model therefore has to outlive the band.
  c->root_matrix = reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(c->model, static_cast<int32_t>(block[4])));
  bool complete = c->root_matrix != nullptr;
  for (int32_t i = 0; i < j && complete; ++i) {
    const uint32_t* e = nodes + 4 * i;
    c->entries[i].matrix = reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(c->model, static_cast<int32_t>(e[0])));
    c->entries[i].point = {__builtin_bit_cast(float, e[1]), __builtin_bit_cast(float, e[2]), __builtin_bit_cast(float, e[3])};
    complete = c->entries[i].matrix != nullptr;
  }
  // The heap block exists by now, so this failure needs Release, where the earlier one needed only
  // TaskDelete.
  if (!complete) {
    EftChainBandRelease(c);
    return nullptr;
  }
  return c;
}

int EftChainBandTask(void* work, uint32_t message) {
  EftChainBand* c = static_cast<EftChainBand*>(work);
  if (message == kTaskStep) {
    step(c);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    // Only marked here; the next step frees the band.
    c->state = kGone;
    return 1;
  }
  if ((message & kEftObjPassBits & c->pass_mask) != 0) {
    EftChainBandDraw(c);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  // The kill code, target and tint factors travel in GameSysWork, so a sender has to fill them in
  // before sending the message.
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code);
  if (code == kKillAll && (c->flags & kEftChainSurvives) == 0) {
    c->state = kGone;
  } else if ((c->flags & kEftChainAnswers) != 0 && c->owner != nullptr &&
             static_cast<int32_t>(GameSysWork.kill_target) == c->owner_id && code == c->kill_code && c->state < 3) {
    c->state = kAskedToEnd;
    // The band takes its kill code once. With this bit gone it also ignores tints, though kKillAll
    // still reaches it.
    c->flags &= ~kEftChainAnswers;
  } else if ((c->flags & kEftChainAnswers) != 0 && c->owner != nullptr &&
             static_cast<int32_t>(GameSysWork.kill_target) == c->owner_id && code == kTintCode) {
    EftChainBandTint(c, GameSysWork.msg_float);
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftChainBandUpdate(EftChainBand* c) {
  const int32_t j = c->nodes;
  // The node arrays have J + 1 entries: index 0 is the root and entry i goes to i + 1.
  MtxTransformPoint(&c->node_positions[0], c->root_matrix, &c->root_point);
  for (int32_t i = 0; i < j; ++i) MtxTransformPoint(&c->node_positions[i + 1], c->entries[i].matrix, &c->entries[i].point);
  c->node_angles[0] = {0.0f, 0.0f, 0.0f};
  for (int32_t i = 0; i < j; ++i) {
    const SdkMat4* before = i == 0 ? c->root_matrix : c->entries[i - 1].matrix;
    float* out = &c->node_angles[i + 1].x;
    const float* previous = &c->node_angles[i].x;
    for (int k = 0; k < 3; ++k) {
      // Each value is the angle between matching axes of neighbouring nodes, added to the total so
      // far: links of 10 and 20 degrees give 0, 10, 30. The spline needs these totals; edge_pair
      // takes differences of them.
      out[k] = angle_between(axis(before, k), axis(c->entries[i].matrix, k)) + (i >= 1 ? previous[k] : 0.0f);
    }
  }
  // Positions and angles go through the same weights, so index i means the same place on the curve
  // in both results.
  EftSplineEval(c->spline_positions, j + 1, c->node_positions, c->subdivisions, c->weights);
  EftSplineEval(c->spline_angles, j + 1, c->node_angles, c->subdivisions, c->weights);
}

void EftChainBandDraw(EftChainBand* c) {
  // One point has no neighbour to take a direction from and makes no triangle.
  if (hidden(c) || c->total < 2) return;
  begin(c);
  if ((c->flags & kEftChainTextured) != 0) {
    EftObjBindImage(c->texture_1);
    EftChainBandStripTextured(c);
  } else {
    EftChainBandStripFlat(c);
  }
  if ((c->flags & kEftChainSecondPass) != 0) {
    // The render states are set up afresh for the second pass, which also binds its own image.
    begin(c);
    EftObjBindImage(c->texture_2);
    EftChainBandStripSecond(c);
  }
  RendFlushState();
}

void EftChainBandStripTextured(EftChainBand* c) {
  const int32_t n = first_pass_points(c);
  // The vertices go straight into display list memory, two per point; if there is no room the pass
  // is dropped for this frame.
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), static_cast<size_t>(2 * n) * sizeof(EftTexVertex)));
  if (v == nullptr) return;
  // Fading acts on alpha alone, through strength; the stored colour is left as it is.
  const uint32_t colour = EftAlphaTimes(c->colour, c->strength);
  float u = 0.0f, direction = 1.0f;
  for (int32_t i = 0; i < n; ++i) {
    SdkVec3 e[2];
    edge_pair(c, i, e);
    v[2 * i] = {u, 0.0f, colour, e[0].x, e[0].y, e[0].z};
    v[2 * i + 1] = {u, 1.0f, colour, e[1].x, e[1].y, e[1].z};
    u = next_u(c, u, &direction, i);
  }
  DrawVertsTex(v, GE_PRIM_TRIANGLE_STRIP, 2 * n);
}

void EftChainBandStripFlat(EftChainBand* c) {
  const int32_t n = first_pass_points(c);
  EftColourVertex* v =
      static_cast<EftColourVertex*>(ge_list_data(gu_list(), static_cast<size_t>(2 * n) * sizeof(EftColourVertex)));
  if (v == nullptr) return;
  const uint32_t colour = EftAlphaTimes(c->colour, c->strength);
  for (int32_t i = 0; i < n; ++i) {
    SdkVec3 e[2];
    edge_pair(c, i, e);
    v[2 * i] = {colour, e[0].x, e[0].y, e[0].z};
    v[2 * i + 1] = {colour, e[1].x, e[1].y, e[1].z};
  }
  DrawVertsColor(v, GE_PRIM_TRIANGLE_STRIP, 2 * n);
}

void EftChainBandStripSecond(EftChainBand* c) {
  const int32_t n = c->total - c->split;
  if (2 * n < 4) return;
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), static_cast<size_t>(2 * n) * sizeof(EftTexVertex)));
  if (v == nullptr) return;
  const uint32_t colour = EftAlphaTimes(c->colour, c->strength);
  // u is spread over the point count, not by distance. Five points give a step of 0.25 and u of
  // 0.01, 0.26, 0.51, 0.76 and then 1, where the clamp cuts 1.01.
  const float step = 1.0f / static_cast<float>(c->total - c->split - 1);
  float u = kSecondStart;
  for (int32_t k = 0; k < n; ++k) {
    SdkVec3 e[2];
    edge_pair(c, c->split + k, e);
    v[2 * k] = {u, 0.0f, colour, e[0].x, e[0].y, e[0].z};
    v[2 * k + 1] = {u, 1.0f, colour, e[1].x, e[1].y, e[1].z};
    u = u + step > 1.0f ? 1.0f : u + step;
  }
  DrawVertsTex(v, GE_PRIM_TRIANGLE_STRIP, 2 * n);
}

void EftChainBandTint(EftChainBand* c, const float* f) {
  if (f[0] == 1.0f && f[1] == 1.0f && f[2] == 1.0f && f[3] == 1.0f) {
    c->colour = c->base_colour;
    return;
  }
  uint32_t colour = 0;
  for (int i = 0; i < 4; ++i) {
    // Scaling starts from base_colour, so repeated tints replace each other and do not build up.
    // f[0] acts on the lowest byte and f[3] on the highest; a byte of 200 at 0.5 gives 100.
    colour |= EftColourByte(static_cast<float>((c->base_colour >> (8 * i)) & 0xFF) * f[i]) << (8 * i);
  }
  c->colour = colour;
}

void EftChainBandRelease(EftChainBand* c) {
  // spline_positions is the start of the single block, so this one call frees all six arrays.
  if (c->spline_positions != nullptr) HeapFree(&MainHeap, c->spline_positions);
  TaskDelete(c);
}

}  // extern "C"
