/*
 * Draws a ribbon along a spline through a chain of nodes, each placed by a bone matrix or by a
 * fixed offset, and times its delay, life and fade. A step message moves the state on, often
 * through several states at once, and releases the band when it is gone. A draw message whose bit
 * is in pass_mask reads the nodes again, samples the curve and writes two vertices per sample into
 * the display list, so the ribbon follows its bones. EftSplineBandCreate sets only counts, flags
 * and a few defaults; node contents, widths, timers and pass mask are left to its caller.
 */
#include "effects/objects/eft_spline_band.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_curves.h"
#include "core/base/math_rotations.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/view/cam_vectors.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"

using namespace cam_vectors;

namespace {

// Timers count kFrame units to a frame, so a delay of 512 is two frames at normal speed.
constexpr int32_t kRunning = 1, kNoLife = 2, kAskedToEnd = 239, kFading = 240, kGone = 241, kFrame = 256;
constexpr float kWrapU = 8.0f;
constexpr int kMostPoints = kEftSplineNodes * kEftSplineSegments;

EftSplineNode* node_of(EftObjLink* link) { return static_cast<EftSplineNode*>(link->data); }

void step(EftSplineBand* b) {
  const int asked = EftObjEndCheck(b->owner, &b->flags, b->state);
  if (asked == kEftEndNow) b->state = kGone;
  if (asked == kEftEndFade) b->state = kAskedToEnd;
  // The action is compared with the one recorded at creation. The flag is cleared on the first
  // change, as otherwise every later step would start the fade again. A band still in its delay
  // has shown nothing and goes without a fade.
  if (asked == kEftEndNone && (b->flags & kEftSplineEndOnAction) != 0 && b->owner != nullptr &&
      b->owner->action != b->recorded_action) {
    b->flags &= ~kEftSplineEndOnAction;
    b->state = b->state == 0 ? kGone : kAskedToEnd;
  }
  int32_t time_step = kFrame;
  // State 0 is not in this list, so the delay runs down by whole frames even during a pause. kGone
  // is not either, so a band marked by a message is released regardless.
  if (b->state == kRunning || b->state == kNoLife || b->state == kAskedToEnd || b->state == kFading) {
    if (EftObjPaused(nullptr, b->flags) != 0) return;
    time_step = EftObjTimeStep(b->owner, b->flags);
    if (time_step < 0) return;
  }
  if (b->state == 0) {
    b->delay -= time_step;
    if (b->delay > 0) return;
    b->state = b->life <= 0 ? kNoLife : kRunning;
  }
  // The step that ends the delay already uses up life: 768 units at 256 a step run out on the
  // third step, which goes straight on to the fade.
  if (b->state == kRunning) {
    if (b->life >= 0) b->life -= time_step;
    if (b->life > 0) return;
    b->state = kAskedToEnd;
  }
  // From here on `life` holds the fade timer. A band created with no life comes here as soon as
  // its delay ends.
  if (b->state == kNoLife || b->state == kAskedToEnd) {
    b->state = kFading;
    b->life = b->fade_out;
    b->kill_code = 0;
  }
  if (b->state == kFading) {
    // With fade_out 1024 the strengths are 1, 0.75, 0.5, 0.25 and 0, and the fifth step releases
    // the band. A fade shorter than one frame gives strength 0 and avoids a division by zero.
    const int32_t frames = b->fade_out / kFrame;
    b->strength = frames > 0 ? static_cast<float>(b->life / kFrame) / static_cast<float>(frames) : 0.0f;
    b->life -= time_step;
    if (b->life < 0) b->state = kGone;
  }
  // Must stay last, since the band no longer exists after it.
  if (b->state == kGone) EftSplineBandRelease(b);
}

// ---- the ribbon ----

struct Curve {
  SdkVec3 points[kMostPoints];
  SdkVec3 directions[kMostPoints];
  int32_t count;
};

SdkVec3 span_point(const SdkVec3* p, int32_t n, int32_t i, float t) {
  // Each node has its own span, shaped by its neighbours, and the end nodes stand in for the
  // neighbours they lack. Four nodes give the triples 0 0 1, 0 1 2, 1 2 3 and 2 3 3. Needs n of at
  // least 2.
  const SdkVec3& q0 = i == 0 ? p[0] : i == n - 1 ? p[n - 2] : p[i - 1];
  const SdkVec3& q1 = i == 0 ? p[0] : p[i];
  const SdkVec3& q2 = i == n - 1 ? p[n - 1] : p[i + 1];
  return EftObjSpline(&q0, &q1, &q2, t);
}

void curve_of(const SdkVec3* p, int32_t n, int32_t s, Curve* c) {
  c->count = 0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < s; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(s);
      const SdkVec3 at = span_point(p, n, i, t);
      // The first sample of a span looks ahead to the sample at 1/s, the others look back to the
      // point before. The very first point has none before it, so looking back there would read
      // outside the array.
      c->directions[c->count] = j == 0 ? sub(span_point(p, n, i, 1.0f / static_cast<float>(s)), at) : sub(at, c->points[c->count - 1]);
      c->points[c->count++] = at;
    }
  }
}

// The running colour of each span: its start and its step per segment.
void span_colours(const uint32_t* colours, int32_t n, int32_t s, int32_t i, float* start, float* step) {
  // Span i blends from the colour of node i - 1 towards that of node i. Span 0 has no node before
  // it and takes the first two colours, so at least two nodes are needed.
  float from[4], to[4];
  EftObjColourChannels(colours[i == 0 ? 0 : i - 1], from);
  EftObjColourChannels(colours[i == 0 ? 1 : i], to);
  const bool halved = i == 0 || i == 1 || i == n - 2 || i == n - 1;
  for (int k = 0; k < 4; ++k) {
    step[k] = (to[k] - from[k]) / static_cast<float>(s);
    if (halved) step[k] /= 2.0f;
    start[k] = from[k];
    if (i == 1 || i == n - 1) start[k] += step[k] * static_cast<float>(s) / 2.0f;
  }
}

void build(EftSplineBand* b, EftObjLook look) {
  const int32_t n = b->node_count, s = b->segments, total = n * s;
  SdkVec3 p[kEftSplineNodes];
  uint32_t colours[kEftSplineNodes];
  const SdkMat4* bones[kEftSplineNodes];
  int32_t k = 0;
  for (EftObjLink* l = b->nodes.next; l != &b->nodes && k < n; l = l->next, ++k) {
    const EftSplineNode* node = node_of(l);
    bones[k] = node->matrix;
    // The matrix is read at every draw. Without one, the offset itself is the position.
    p[k] = node->matrix != nullptr ? EftObjPoint(node->matrix, &node->offset) : node->offset;
    colours[k] = node->colour;
  }
  // A list shorter than node_count would leave the arrays partly unset, so nothing is drawn.
  if (k < n) return;
  // One buffer serves all bands and is overwritten by each build, so two builds must not overlap.
  static Curve curve;
  curve_of(p, n, s, &curve);
  const size_t bytes = static_cast<size_t>(2 * total) * (look == kEftLookFlat ? sizeof(EftColourVertex) : sizeof(EftTexVertex));
  void* memory = ge_list_data(gu_list(), bytes);
  if (memory == nullptr) return;
  SdkMat4 facing;
  EftObjFacing(&facing);
  const SdkVec3 forward = {facing.rows[2].x, facing.rows[2].y, facing.rows[2].z};
  const bool from_bones = (b->flags & (kEftSplineSidesX | kEftSplineSidesY)) != 0;
  float u = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    float running[4], step_colour[4];
    span_colours(colours, n, s, i, running, step_colour);
    for (int32_t j = 0; j < s; ++j) {
      const int32_t g = i * s + j;
      const SdkVec3& at = curve.points[g];
      // total is at least 2, given the limits checked at creation, so the divisor is never zero.
      // The width is laid off to both sides, making the ribbon 2 * w across.
      const float w = b->width_first + (b->width_last - b->width_first) * static_cast<float>(g) / static_cast<float>(total - 1);
      // Perpendicular to both the curve and the view direction, which turns the ribbon's flat side
      // to the camera.
      SdkVec3 side = scale(normalize(cross(normalize(curve.directions[g]), forward)), w);
      // The last span has no next bone and blends its own with itself. If either bone is missing,
      // the camera-facing side stays in use. X wins when both side flags are set.
      const SdkMat4* towards = bones[i + 1 < n ? i + 1 : i];
      if (from_bones && bones[i] != nullptr && towards != nullptr) {
        SdkMat4 a = *bones[i], blended;
        MathMatBlendRot(&blended, &a, towards, static_cast<float>(j) / static_cast<float>(s));
        const int row = (b->flags & kEftSplineSidesX) != 0 ? 0 : 1;
        side = scale({blended.rows[row].x, blended.rows[row].y, blended.rows[row].z}, w);
      }
      uint32_t colour = EftObjRibbonColour(running, b->strength, (b->flags & kEftSplineSheen) != 0, &at);
      // Touches only the last three points: of 32, points 29, 30 and 31 keep 2/31, 1/31 and 0 of
      // their alpha.
      if ((b->flags & kEftSplineTailFade) != 0 && g >= total - 3) {
        const float alpha = static_cast<float>(colour >> 24) * (1.0f - static_cast<float>(g) / static_cast<float>(total - 1));
        colour = (colour & 0xFFFFFF) | static_cast<uint32_t>(alpha) << 24;
      }
      const SdkVec3 ends[2] = {add(at, side), sub(at, side)};
      for (int e = 0; e < 2; ++e) {
        if (look == kEftLookFlat) {
          static_cast<EftColourVertex*>(memory)[2 * g + e] = {colour, ends[e]};
          continue;
        }
        float tu = u, tv = static_cast<float>(e);
        if (look == kEftLookScreen) ProjectToScreenTex(&tu, &tv, &ends[e]);
        static_cast<EftTexVertex*>(memory)[2 * g + e] = {tu, tv, colour, ends[e]};
      }
      // u advances with the distance covered, so the texture is not stretched where samples lie
      // further apart, and it is kept within 0 to kWrapU. The last point has no next one to
      // measure to.
      if (g + 1 < total) u = MathWrapAddFloat(u, b->texture_scale * length(sub(curve.points[g + 1], at)), 0.0f, kWrapU);
      for (int c = 0; c < 4; ++c) running[c] += step_colour[c];
    }
  }
  gu_draw_array(GE_PRIM_TRIANGLE_STRIP, look == kEftLookFlat ? kEftColourVertexType : kEftTexVertexType, 2 * total, nullptr, memory);
}

}  // namespace

extern "C" {

EftSplineBand* EftSplineBandCreate(int list, FighterObject* owner, const uint32_t* params, uint32_t tag) {
  const int32_t n = static_cast<int32_t>(params[2]), s = static_cast<int32_t>(params[3]);
  // The chain's arrays hold 8 bones and 16 segments a span; a span needs two bones.
  if (n < 2 || n > kEftSplineNodes || s < 1 || s > kEftSplineSegments) return nullptr;
  EftSplineBand* b =
      static_cast<EftSplineBand*>(EftObjCreate(list, EftSplineBandTask, kEftPoolSplineBand, sizeof(EftSplineBand)));
  if (b == nullptr) return nullptr;
  EftObjListInit(&b->nodes);
  ItemPool* pool = GameEffects.pools[kEftPoolSplineNodes];
  for (int32_t i = 0; i < n; ++i) {
    EftSplineNode* node = pool != nullptr ? static_cast<EftSplineNode*>(ItemPoolGet(pool)) : nullptr;
    if (node == nullptr) {
      // The list is set up before the first node is taken, so the release can give back however
      // many were obtained.
      EftSplineBandRelease(b);
      return nullptr;
    }
    memset(node, 0, sizeof *node);
    EftObjListAppend(&b->nodes, &node->link, node);
  }
  b->flags = params[0];
  b->tag = tag;
  b->node_count = n;
  b->segments = s;
  b->strength = 1.0f;
  b->texture_scale = 1.0f;
  b->recorded_action = -1;
  if (owner != nullptr) {
    b->owner = owner;
    b->recorded_action = owner->action;
  }
  return b;
}

// Counts in the same list order that build() follows, so index 0 is the ribbon's first node. An
// index outside the list gives null.
EftSplineNode* EftSplineBandNode(EftSplineBand* b, int32_t index) {
  int32_t i = 0;
  for (EftObjLink* l = b->nodes.next; l != &b->nodes; l = l->next, ++i) {
    if (i == index) return node_of(l);
  }
  return nullptr;
}

void EftSplineBandRelease(EftSplineBand* b) {
  // The list head is part of the band, so the nodes go back to their pool before the task is
  // deleted.
  EftObjListGiveBack(&b->nodes, GameEffects.pools[kEftPoolSplineNodes]);
  TaskDelete(b);
}

int EftSplineBandTask(void* work, uint32_t message) {
  EftSplineBand* b = static_cast<EftSplineBand*>(work);
  if (message == kTaskStep) {
    step(b);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    b->state = kGone;
    return 1;
  }
  if ((message & kEftObjPassBits & b->pass_mask) != 0) {
    EftObjPassOk(message);
    EftSplineBandDraw(b);
    return 1;
  }
  // Only a kill-all ends the band here, and it does so without a fade: the next step releases it.
  if ((message & kTaskMsgKill) == 0 || GameSysWork.kill_code != kKillAll) return 0;
  b->state = kGone;
  TaskMarkHandled();
  return 1;
}

void EftSplineBandDraw(EftSplineBand* b) {
  if (b->state == 0 || EftObjDrawHidden(b->owner, b->flags) != 0) return;
  EftObjDepthMode(b->flags);
  EftObjBlendMode(b->flags);
  // The vertex format follows the look returned here, not the flags, so build() has to be given
  // this value.
  const EftObjLook look = EftObjBindLook((b->flags & kEftSplineScreen) != 0, (b->flags & kEftSplineImage) != 0, b->texture);
  build(b, look);
  if (look == kEftLookScreen) gu_tex_flush();
}

}  // extern "C"
