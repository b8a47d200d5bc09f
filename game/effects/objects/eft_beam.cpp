/*
 * Draws a ribbon along a curve through control points and runs its life as a task: a delay, a
 * running time, a fade and the release. Creation checks the block, copies its values and lays five
 * arrays in one heap allocation. Steps move the state on and rebuild the curve in a placement
 * taken from a model node when the delay ends; draw messages turn the latest curve into two
 * triangle strips, one on each side of the centre line. Kills and requests set a state that a step
 * acts on, while the object end message releases at once.
 */
#include "effects/objects/eft_beam.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "effects/common/eft_splines.h"
#include "effects/objects/eft_frames.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace {

constexpr float kHundredth = 0.01f;
// State 0 is the delay. State 239 only loads the fade timer and passes to 240, and 241 is released
// by the step that meets it. The total is stored in 16 signed bits, hence the limit of 32767.
constexpr int32_t kRunning = 1, kAskedToEnd = 239, kFading = 240, kGone = 241, kLargestTotal = 32767;
constexpr int32_t kHitCode = 1117;
constexpr uint32_t kDrawPass = 0x40, kOwnerKeeps = 0x1000000 | 0x2000, kStoredShownBit = 0x8000;
constexpr uint32_t kDrawnPaused = kEftBeamRunsInPause | kEftBeamKeepsPlacement;

float real(const uint32_t* block, int word) { return __builtin_bit_cast(float, block[word]); }

// Rounds up to a multiple of 16, so 108 becomes 112 and each array starts at a 16-byte offset in
// the shared block.
uint64_t rounded(uint64_t bytes) { return (bytes + 15) & ~uint64_t{15}; }

ModelInstance* model_of(const FighterObject* owner) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(owner->model));
}

SdkVec3 entry(const uint32_t* list, int32_t i) {
  // An entry takes four words, of which the last is not read.
  const uint32_t* e = list + 4 * i;
  return {__builtin_bit_cast(float, e[0]), __builtin_bit_cast(float, e[1]), __builtin_bit_cast(float, e[2])};
}

// The control points from the list: the points, and the spans' control points between them.
void take_points(EftBeam* b, const uint32_t* list) {
  // In the cubic mode entry 3k is point k, and entries 3k + 1 and 3k + 2 are the controls after
  // it, so three points need a list of seven entries.
  const int32_t n = b->count, per_span = b->mode;  // 0, 1 or 2 controls between two points
  for (int32_t k = 0; k < n; ++k) {
    b->points[k] = entry(list, (per_span + 1) * k);
    if (k + 1 == n) break;
    for (int32_t c = 0; c < per_span; ++c) b->controls[per_span * k + c] = entry(list, (per_span + 1) * k + 1 + c);
  }
}

void make_weights(EftBeam* b) {
  const int32_t s = b->subdivisions, stride = b->mode == kEftBeamQuadratic ? 3 : 4;
  for (int32_t i = 0; i < s; ++i) {
    // u stops short of 1, because a span's end is the first sample of the next. With s = 4 and i =
    // 1 it is 0.25, and the quadratic weights are 0.5625, 0.375 and 0.0625.
    const float u = static_cast<float>(i) / static_cast<float>(s), v = 1.0f - u;
    float* w = b->weights + stride * i;
    if (b->mode == kEftBeamCatmullRom) {
      EftSplineWeights(u, w);
    } else if (b->mode == kEftBeamQuadratic) {
      w[0] = v * v, w[1] = 2.0f * u * v, w[2] = u * u;
    } else {
      w[0] = v * v * v, w[1] = 3.0f * u * v * v, w[2] = 3.0f * u * u * v, w[3] = u * u * u;
    }
  }
}

// The owner gone from its model, or out of its action: the beam ends (at once in its delay).
bool owner_left(const EftBeam* b) {
  const FighterObject* o = b->owner;
  if (o == nullptr) return false;
  // A model pointer that differs from the one stored at creation counts as the owner being gone.
  if ((b->flags & kEftBeamNoModelCheck) == 0 && model_of(o) != b->model) return true;
  return (b->flags & kEftBeamEndWithOwner) != 0 && (o->status[1] & kOwnerKeeps) == 0;
}

void strip(EftBeam* b, EftColourVertex* v, float side_sign, bool with_hidden, const SdkVec3& forward) {
  const int32_t last = b->total - 1, half = last / 2;
  for (int32_t j = 0; j < last; ++j) {
    const SdkVec3& p = b->curve[j];
    SdkVec3 d, side;
    sdk_vec3_sub(&d, &b->curve[j + 1], &p);
    VecNormalizeSafe(&d);
    // The side is at right angles to both the curve and the view direction, which turns the
    // ribbon's flat face to the camera.
    sdk_vec3_cross(&side, &d, &forward);
    VecNormalizeSafe(&side);
    // With last = 10, t rises from 0 at j = 0 to 0.5 at j = 5 and falls to 0.1 at j = 9. The
    // division is sound because two points and one subdivision already give last = 1.
    const float t = static_cast<float>(j < half ? j : last - j) / static_cast<float>(last);
    const float width = side_sign * b->half_width * (b->end_ratio + (1.0f - b->end_ratio) * t);
    const bool gone = with_hidden && b->hidden[j + 1] != 0;
    // Clearing the top byte keeps the colour and sets its alpha to 0, so a hidden stretch leaves a
    // gap without breaking the strip.
    const uint32_t edge = gone ? b->edge_colour & 0xFFFFFF : EftAlphaTimes(b->edge_colour, b->strength);
    const uint32_t centre = gone ? b->centre_colour & 0xFFFFFF : EftAlphaTimes(b->centre_colour, b->strength);
    v[2 * j] = {edge, p.x + side.x * width, p.y + side.y * width, p.z + side.z * width};
    v[2 * j + 1] = {centre, p.x, p.y, p.z};
  }
  const SdkVec3& end = b->curve[last];
  // No segment starts at the last point, so both of its vertices lie on it and the ribbon closes
  // to a tip.
  v[2 * last] = {EftAlphaTimes(b->edge_colour, b->strength), end.x, end.y, end.z};
  v[2 * last + 1] = {EftAlphaTimes(b->centre_colour, b->strength), end.x, end.y, end.z};
}

void end_now_or_fade(EftBeam* b) {
  if (b->state == 0) {
    b->state = kGone;
  } else {
    b->state = kFading;
    b->fade_timer = b->fade_out;
  }
}

void step(EftBeam* b) {
  // Both requests are cleared as they are taken, and they are read before the pause test, so they
  // also work during a pause. With both set, the immediate end wins.
  if ((b->flags & kEftBeamAskFade) != 0) {
    b->flags &= ~kEftBeamAskFade;
    b->state = b->state == 0 ? kGone : kAskedToEnd;
  }
  if ((b->flags & kEftBeamAskEnd) != 0) {
    b->flags &= ~kEftBeamAskEnd;
    b->state = kGone;
  }
  if (b->state == 0 || b->state == kRunning) {
    // A pause holds the delay, the life and the owner check unless one of the two flags lets the
    // beam go on; a fade is held whatever the flags say.
    if (GamePause.value != 0 && (b->flags & kDrawnPaused) == 0) return;
    if (owner_left(b)) end_now_or_fade(b);
  } else if (b->state == kFading && GamePause.value != 0) {
    return;
  }
  switch (b->state) {
    case 0:
      // A delay of 0 or 1 starts the beam on its first step, a delay of 5 on its fifth.
      if (--b->delay > 0) return;
      // The block gives the full width, halved once here: 50 in the block was stored as 0.5 and
      // becomes 0.25 for each side.
      b->half_width *= 0.5f;
      // Has to run before the state changes, since the node is taken only in state 0.
      EftBeamTakeNode(b);
      b->state = kRunning;
      EftBeamCurve(b);
      return;
    case kRunning:
      EftBeamCurve(b);
      // Life 3 asks for the end on the third running step. Life 0 drops to -1 here and then runs
      // without limit, like a negative one.
      if (b->life >= 0 && --b->life == 0) b->state = kAskedToEnd;
      return;
    case kAskedToEnd:
      b->fade_timer = b->fade_out;
      b->state = kFading;
      return;
    case kFading:
      EftBeamCurve(b);
      // A fade-out of 4 gives strengths 1, 0.75, 0.5, 0.25 and 0 over five steps and releases in
      // the last; a fade-out of 0 releases in its first step.
      b->strength = b->fade_out != 0 ? static_cast<float>(b->fade_timer) / static_cast<float>(b->fade_out) : 0.0f;
      if (--b->fade_timer < 0) EftBeamRelease(b);
      return;
    case kGone:
      EftBeamRelease(b);
      return;
    default:
      return;
  }
}

}  // namespace

extern "C" {

EftBeam* EftBeamCreate(FighterObject* owner, int32_t value, int32_t mode, const uint32_t* block, const uint32_t* list) {
  const int32_t n = static_cast<int32_t>(block[1]), s = static_cast<int32_t>(block[2]);
  if (n < 2 || s < 1 || mode < 0 || mode > kEftBeamCubic) return nullptr;
  // Worked out in 64 bits so that large counts from the block cannot wrap before the limit is
  // tested; 3 points with 4 subdivisions give 9.
  const int64_t total = static_cast<int64_t>(s) * (n - 1) + 1;
  if (total > kLargestTotal) return nullptr;
  EftBeam* b = static_cast<EftBeam*>(EftObjCreate(18, EftBeamTask, kEftPoolBeam, sizeof(EftBeam)));
  if (b == nullptr) return nullptr;
  b->flags = block[0];
  b->mode = mode;
  b->owner = owner;
  b->owner_id = ChrOwnerId(owner);
  b->value = value;
  if (owner != nullptr) {
    b->model = model_of(owner);
  } else {
    memcpy(&b->placement, GameSysWork.unit_matrix, sizeof b->placement);
    b->flags = (b->flags | kEftBeamNoModelCheck) & ~kEftBeamEndWithOwner;
  }
  b->count = static_cast<int16_t>(n);
  b->subdivisions = static_cast<int16_t>(s);
  b->total = static_cast<int16_t>(total);
  b->centre_colour = block[3];
  b->edge_colour = block[4];
  b->delay = static_cast<int32_t>(block[5]);
  b->life = static_cast<int32_t>(block[6]);
  // A zero in the block makes kKillAll the beam's own code, so a kill-all aimed at its owner id
  // still fades a beam that is flagged to survive the general one.
  b->kill_code = block[7] != 0 ? static_cast<int32_t>(block[7]) : kKillAll;
  b->half_width = real(block, 8) * kHundredth;
  b->end_ratio = real(block, 9) * kHundredth;
  b->fade_out = static_cast<int32_t>(block[10]);
  b->draw_repeat = static_cast<int32_t>(block[11]);
  b->offset = {real(block, 12), real(block, 13), real(block, 14)};
  b->node = static_cast<int32_t>(block[15]);
  b->strength = b->full_strength = 1.0f;
  const uint64_t controls = mode == kEftBeamCatmullRom ? 0 : static_cast<uint64_t>(mode) * (n - 1);
  const uint64_t curve = rounded(12 * static_cast<uint64_t>(total)), flags = rounded(4 * static_cast<uint64_t>(total));
  const uint64_t points = rounded(12 * static_cast<uint64_t>(n)), pairs = rounded(12 * controls);
  const uint64_t weights = rounded(static_cast<uint64_t>(s) * (mode == kEftBeamQuadratic ? 12 : 16));
  // Three cubic points with 4 subdivisions take 112 bytes for the curve, 48 each for the flags,
  // points and controls, and 64 for the weights: 320 in all.
  const uint64_t bytes = curve + flags + points + pairs + weights;
  // Comparing with the largest free block first lets a beam that does not fit fail here, where its
  // task is deleted and the caller gets null.
  uint8_t* heap = bytes <= HeapLargestFree(&MainHeap) ? static_cast<uint8_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes))) : nullptr;
  if (heap == nullptr) {
    TaskDelete(b);
    return nullptr;
  }
  memset(heap, 0, static_cast<size_t>(bytes));
  // The curve lies at the start of the block, so its pointer is also the one that frees all five
  // arrays.
  b->curve = reinterpret_cast<SdkVec3*>(heap);
  b->hidden = reinterpret_cast<int32_t*>(heap + curve);
  b->points = reinterpret_cast<SdkVec3*>(heap + curve + flags);
  b->controls = reinterpret_cast<SdkVec3*>(heap + curve + flags + points);
  b->weights = reinterpret_cast<float*>(heap + curve + flags + points + pairs);
  take_points(b, list);
  make_weights(b);
  return b;
}

int EftBeamTask(void* work, uint32_t message) {
  EftBeam* b = static_cast<EftBeam*>(work);
  if (message == kTaskStep) {
    step(b);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    EftBeamRelease(b);
    return 1;
  }
  if ((message & kDrawPass) != 0) {
    EftBeamDraw(b);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code), id = static_cast<int32_t>(GameSysWork.kill_target);
  // The order of the tests matters: code 1117 for the owner's id ends an owned beam without a
  // fade, even when 1117 is also its own kill code, which would otherwise start one.
  if (code == kKillAll && (b->flags & kEftBeamSurvives) == 0) {
    b->state = kGone;
  } else if (b->owner != nullptr && b->state < 2 && id == b->owner_id && code == kHitCode) {
    b->state = kGone;
    return 1;
  } else if (id == b->owner_id && code == b->kill_code && (b->state == 0 || b->state == kRunning)) {
    b->state = kAskedToEnd;
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftBeamTakeNode(EftBeam* b) {
  // Once the delay is over the placement is no longer taken from the node, so the beam does not
  // follow later movement of the model.
  if (b->state != 0 || (b->flags & kEftBeamKeepsPlacement) != 0 || b->model == nullptr) return;
  const SdkMat4* m = reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(b->model, b->node));
  if (m != nullptr) EftOrthonormal(&b->placement, m);
}

void EftBeamCurve(EftBeam* b) {
  b->curve_frame = b->placement;
  SdkVec3 origin;
  MtxTransformPoint(&origin, &b->placement, &b->offset);
  // The offset is measured along the placement's axes, and the resulting point replaces the
  // frame's translation.
  MtxCopyRow(&b->curve_frame, 3, &origin);
  const int32_t n = b->count, s = b->subdivisions;
  if (b->mode == kEftBeamCatmullRom) {
    EftSplineEval(b->curve, n, b->points, s, b->weights);
    // The samples are transformed in place, so the transform has to accept the same point as input
    // and output.
    for (int32_t i = 0; i < b->total; ++i) MtxTransformPoint(&b->curve[i], &b->curve_frame, &b->curve[i]);
    return;
  }
  const int32_t stride = b->mode == kEftBeamQuadratic ? 3 : 4;
  for (int32_t k = 0; k + 1 < n; ++k) {
    for (int32_t j = 0; j < s; ++j) {
      const float* w = b->weights + stride * j;
      // The mode is also the number of controls in a span, so span 2 of a cubic beam starts at
      // control 4.
      const SdkVec3* c = b->controls + b->mode * k;
      SdkVec3 p, term;
      sdk_vec3_scale(&p, &b->points[k], w[0]);
      for (int32_t i = 0; i < b->mode; ++i) {
        sdk_vec3_scale(&term, &c[i], w[1 + i]);
        sdk_vec3_add(&p, &p, &term);
      }
      sdk_vec3_scale(&term, &b->points[k + 1], w[stride - 1]);
      sdk_vec3_add(&p, &p, &term);
      MtxTransformPoint(&b->curve[k * s + j], &b->curve_frame, &p);
    }
  }
  // The samples of a span reach u = (s - 1) / s at most, so the curve's end point is written
  // separately.
  MtxTransformPoint(&b->curve[b->total - 1], &b->curve_frame, &b->points[n - 1]);
}

void EftBeamDraw(EftBeam* b) {
  if (b->state == 0 || (b->flags & kEftBeamNotDrawn) != 0) return;
  // Bit 0x8000 of the block's flags must not reach the hidden test as it stands; it is cleared and
  // then set only from the beam's own flag for a hidden owner.
  uint32_t rules = b->flags & ~kStoredShownBit;
  if ((b->flags & kEftBeamShownWithOwnerHidden) != 0) rules |= kStoredShownBit;
  if (EftObjDrawHidden(b->owner, rules) != 0) return;
  EftObjBeginDraw(b->flags & 0x1F);
  EftBeamStrips(b);
  RendFlushState();
}

void EftBeamStrips(EftBeam* b) {
  const ViewCamera* view = ViewGetCurrent();
  if (view == nullptr) return;
  SdkVec3 forward;
  ViewGetForward(view, &forward);
  const int32_t count = 2 * b->total;
  if (count < 3) return;
  for (int pass = 0; pass < 2; ++pass) {
    // The GE reads vertices after this function has returned, so they live in the display list,
    // with a fresh array for each side.
    EftColourVertex* v =
        static_cast<EftColourVertex*>(ge_list_data(gu_list(), static_cast<size_t>(count) * sizeof(EftColourVertex)));
    if (v == nullptr) return;
    strip(b, v, pass == 0 ? 1.0f : -1.0f, pass == 0, forward);
    EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, kEftColourVertexType, count, v, b->draw_repeat);
  }
}

void EftBeamRelease(EftBeam* b) {
  // The heap block goes first because its pointer is kept in the beam, which must not be touched
  // after TaskDelete.
  if (b->curve != nullptr) HeapFree(&MainHeap, b->curve);
  TaskDelete(b);
}

}  // extern "C"
