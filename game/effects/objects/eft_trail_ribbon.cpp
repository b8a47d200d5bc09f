/*
 * Draws a band behind a moving point from a short history of samples, newest at index 0. Each step
 * takes one or more samples between the last and the current position, and build later turns the
 * stored centres, axes and smoothed edges into one triangle strip. The state goes from delay
 * through running and a requested end to fading and gone, and a single step may pass through
 * several of these. Drawing changes no samples, so repeated passes show the same band. The sampled
 * flag lives for one message and keeps a step from sampling twice.
 */
#include "effects/objects/eft_trail_ribbon.h"

#include "battle/battle_state.h"
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/cam_vectors.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "shared/ge_commands.h"

using namespace cam_vectors;

namespace {

constexpr float kUnitsPerDegree = 182.04445f, kSmoothing = 0.75f;
constexpr int32_t kRunning = 1, kAskedToEnd = 239, kFading = 240, kGone = 241;

bool same(const SdkVec3& a, const SdkVec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The samples kept, inside the arrays whatever the command stored.
int32_t kept(const EftTrail* t) {
  const int32_t n = t->sample_count;
  return n < 1 ? 1 : n > kEftTrailSamples ? kEftTrailSamples : n;
}

bool drifting(const EftTrail* t) {
  return (t->flags & kEftTrailDrifts) != 0 && (t->state == kAskedToEnd || t->state == kFading || t->state == kGone);
}

// Every sample one place older: copied, or while drifting moved toward its newer neighbour.
void shift(EftTrail* t) {
  const bool drift = drifting(t);
  SdkVec3* arrays[3] = {t->edges, t->axes, t->centres};
  for (SdkVec3* a : arrays) {
    // Running from the oldest sample down reads each newer neighbour before it changes. With a
    // damping of 0.5, a drifting value of 4 next to an 8 becomes 6.
    for (int32_t k = kept(t) - 1; k >= 1; --k) a[k] = drift ? add(a[k], scale(sub(a[k - 1], a[k]), t->damping)) : a[k - 1];
  }
  t->previous_direction =
      drift ? add(t->previous_direction, scale(sub(t->direction, t->previous_direction), t->damping)) : t->direction;
}

// Puts every kept sample on the newest one, so the band starts with no length.
void collapse(EftTrail* t) {
  for (int32_t k = 1; k < kept(t); ++k) {
    t->edges[k] = t->edges[0];
    t->axes[k] = t->axes[0];
    t->centres[k] = t->centres[0];
  }
  t->previous_direction = t->direction;
}

// The sampled point of this frame: the stored position, the offset through the node, or
// (no node) where the newest sample already is.
SdkVec3 followed_point(const EftTrail* t) {
  if ((t->flags & kEftTrailFixedPoint) != 0) return t->position;
  return t->matrix != nullptr ? EftObjPoint(t->matrix, &t->offset) : t->centres[0];
}

// Adds this frame's samples. The followed point is read once, and the samples are spread evenly
// from the previous centre to it, so a fast motion still gives a smooth curve.
void sample(EftTrail* t) {
  SdkVec3 start{}, target{};
  const int32_t n = t->samples_per_frame;
  for (int32_t i = 0; i < n; ++i) {
    shift(t);
    if (i == 0) {
      if (!drifting(t)) {
        t->centres[0] = followed_point(t);
        t->drift = sub(t->centres[0], t->centres[1]);
      } else {
        // A drifting trail no longer follows its source: it coasts on its last movement, with both
        // movement and spin scaled by the damping each frame.
        t->drift = scale(t->drift, t->damping);
        t->centres[0] = add(t->centres[0], t->drift);
        t->spin_speed *= t->damping;
      }
      target = t->centres[0];
      start = t->centres[1];
    }
    // With four samples the centres land at 1/4, 1/2, 3/4 and the full way to the target.
    t->centres[0] = add(start, scale(sub(target, start), static_cast<float>(i + 1) / static_cast<float>(n)));
    // Without movement there is no direction to derive, so the previous one is used again.
    if (same(t->centres[0], t->centres[1])) {
      t->direction = t->previous_direction;
      VecNormalizeSafe(&t->direction);
    } else {
      t->direction = normalize(sub(t->centres[0], t->centres[1]));
    }
    SdkMat4 basis, frame;
    MathBasisFromDir(&basis, 2, &t->direction, 0);
    // The angle is in degrees and the rotation takes 65536 units to a turn, so 90 degrees becomes
    // 16384.
    MathMatRotZ(&frame, &basis, static_cast<int32_t>(kUnitsPerDegree * t->spin_angle));
    const SdkVec3 up = {frame.rows[1].x, frame.rows[1].y, frame.rows[1].z};
    t->axes[0] = up;
    const SdkVec3 edge = add(t->centres[0], up);
    // The new edge keeps three quarters of the previous one: from 0 toward 4 it reaches 1. This
    // softens sudden turns of the band.
    t->edges[0] = sub(edge, scale(sub(edge, t->edges[1]), kSmoothing));
    // On the very first sample the older entries hold no trail yet, so they are overwritten before
    // anything is drawn from them.
    if (t->frame_count == 0 && i == 0) collapse(t);
    if (t->spin_speed != 0.0f) {
      t->spin_angle += t->spin_speed / static_cast<float>(n);
      if (t->spin_angle >= 360.0f) t->spin_angle -= 360.0f;
    }
    // This moves the point once per sample, not once per frame, so velocity is in units per
    // sample.
    if ((t->flags & kEftTrailFixedPoint) != 0) t->position = add(t->position, t->velocity);
  }
}

void wait_delay(EftTrail* t) {
  for (int32_t k = 1; k < kept(t); ++k) t->edges[k] = t->centres[k] = t->centres[0];
  // A delay of 0 or 1 starts running in this same step; 3 starts on the third.
  if (--t->delay < 1) t->state = kRunning;
}

void run(EftTrail* t) {
  sample(t);
  t->alpha = 1.0f;
  if (t->fade_in >= 1) {
    // The first frame is at alpha 0; a fade-in of 4 then gives 0.25, 0.5, 0.75 and 1.
    const float part = static_cast<float>(t->frame_count) / static_cast<float>(t->fade_in);
    t->alpha = part < 1.0f ? part : 1.0f;
  }
  // A life of 1 ends after this sample. A life of 0 drops to -1 and then, like other negative
  // values, is not counted.
  if (t->life >= 0 && --t->life == 0) t->state = kAskedToEnd;
  ++t->frame_count;
  t->flags |= kEftTrailSampled;
}

// A fade over 0 frames shows its one frame at alpha 0.
void fade(EftTrail* t) {
  // On the step that leaves kRunning, run has already sampled; sampling again would move the trail
  // twice in one frame.
  if ((t->flags & kEftTrailSampled) == 0) sample(t);
  t->alpha = t->fade_out > 0 ? static_cast<float>(t->life) / static_cast<float>(t->fade_out) : 0.0f;
  // From here life is the fade timer: a fade-out of 2 gives alpha 1, 0.5 and 0, and the step that
  // gives 0 also marks the trail gone.
  if (--t->life < 0) t->state = kGone;
}

void step(EftTrail* t) {
  const int asked = EftObjEndCheck(t->owner, &t->flags, t->state);
  if (asked == kEftEndNow) t->state = kGone;
  if (asked == kEftEndFade) t->state = kAskedToEnd;
  if (EftObjStatusEnd(&t->flags, kEftTrailStatusEnd) != 0) t->state = kGone;
  // kAskedToEnd and kGone are absent, so a pause does not hold back an end already asked for.
  const bool live = t->state == 0 || t->state == kRunning || t->state == kFading;
  if (live && EftObjPaused(t->owner, t->flags) != 0) return;
  if (t->state == 0) wait_delay(t);
  if (t->state == kRunning) {
    run(t);
    if (t->state == kRunning) return;
  }
  if (t->state == kAskedToEnd) {
    t->state = kFading;
    t->life = static_cast<int16_t>(t->fade_out);
    t->kill_code = 0;
  }
  if (t->state == kFading) fade(t);
  if (t->state == kGone) TaskDelete(t);
}

// One sample's place on the band: its mid point and half-width vector.
struct Edge {
  SdkVec3 mid, half;
};

float along(const EftTrail* t, int32_t k, float start, float end) {
  const int32_t n = kept(t);
  // Runs from start at the newest sample to end at the oldest: with five samples, 10 to 2 gives 8
  // at k = 1. A single sample takes start, avoiding a division by zero.
  return n > 1 ? start - static_cast<float>(k) * (start - end) / static_cast<float>(n - 1) : start;
}

Edge edge_at(const EftTrail* t, int32_t k) {
  const float w = along(t, k, t->width_start, t->width_end), s = along(t, k, t->offset_start, t->offset_end);
  return {add(t->centres[k], scale(t->axes[k], s)), scale(normalize(sub(t->centres[k], t->edges[k])), w)};
}

// The textured v of the band's edge with kEftTrailVFromWidth.
float width_v_at(const EftTrail* t, int32_t k) {
  return -t->width_start - t->v_factor * along(t, k, 0.0f, t->width_start - t->width_end);
}

// A sample whose edge equals its newer neighbour's would add a piece of no length. The newest
// sample is kept in any case.
bool skipped(const EftTrail* t, int32_t k) { return k > 0 && same(t->edges[k], t->edges[k - 1]); }

uint32_t colour_at(const EftTrail* t, uint32_t colour, int32_t k, int32_t n) {
  const int32_t a = static_cast<int32_t>(colour >> 24);
  int32_t alpha = static_cast<int32_t>(t->alpha * static_cast<float>(a - k * a / n));
  // k counts all samples but n just the drawn ones, so k can exceed n: an alpha of 200 with n = 4
  // and k = 6 gives -100, held at 0.
  if (alpha < 0) alpha = 0;
  return (colour & 0xFFFFFF) | static_cast<uint32_t>(alpha & 0xFF) << 24;
}

// The vertex at p; `v` and the textured look's u as the look gives them.
struct Writer {
  const EftTrail* t;
  EftObjLook look;
  void* memory;
  int32_t at = 0;
  void put(const SdkVec3& p, uint32_t colour, float u, float v) {
    if (look == kEftLookFlat) {
      static_cast<EftColourVertex*>(memory)[at++] = {colour, p};
      return;
    }
    if (look == kEftLookScreen) {
      ProjectToScreenTex(&u, &v, &p);
      // Scaling about 0.5 enlarges or shrinks the picture around the screen's middle: a u of 0.9
      // at scale 0.5 becomes 0.7.
      u = 0.5f + (u - 0.5f) * t->screen_u_scale;
      v = 0.5f + (v - 0.5f) * t->screen_v_scale;
    }
    static_cast<EftTexVertex*>(memory)[at++] = {u, v, colour, p};
  }
};

void build(const EftTrail* t, EftObjLook look) {
  const int32_t count = kept(t);
  int32_t n = 1;
  // This count sizes the buffer at four vertices per drawn sample, so it must use the same skip
  // test as the two loops that fill it.
  for (int32_t k = 1; k < count; ++k) n += skipped(t, k) ? 0 : 1;
  const size_t bytes = static_cast<size_t>(4 * n) * (look == kEftLookFlat ? sizeof(EftColourVertex) : sizeof(EftTexVertex));
  Writer out{t, look, ge_list_data(gu_list(), bytes)};
  if (out.memory == nullptr) return;
  const bool width_v = (t->flags & kEftTrailVFromWidth) != 0;
  float us[kEftTrailSamples] = {};
  // u grows with the length of the edge line, so the texture is not squeezed where samples lie
  // close together.
  for (int32_t k = 1; k < count; ++k) us[k] = us[k - 1] + t->u_per_length * length(sub(t->edges[k - 1], t->edges[k]));
  for (int32_t k = 0; k < count; ++k) {
    if (skipped(t, k)) continue;
    const Edge e = edge_at(t, k);
    const float x = width_v_at(t, k);
    out.put(add(e.mid, e.half), colour_at(t, t->edge_colour, k, n), us[k], width_v ? x : 0.0f);
    out.put(e.mid, colour_at(t, t->centre_colour, k, n), us[k], width_v ? -x / 2.0f : 0.5f);
  }
  // The second half runs back from the oldest sample to the newest. It begins on the mid point
  // where the first half stopped, so both halves join in one strip.
  for (int32_t k = count - 1; k >= 0; --k) {
    if (skipped(t, k)) continue;
    const Edge e = edge_at(t, k);
    const float x = width_v_at(t, k);
    out.put(e.mid, colour_at(t, t->centre_colour, k, n), us[k], width_v ? x / 2.0f : 0.5f);
    out.put(sub(e.mid, e.half), colour_at(t, t->edge_colour, k, n), us[k], width_v ? -x / 2.0f : 1.0f);
  }
  EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, look == kEftLookFlat ? kEftColourVertexType : kEftTexVertexType, out.at, out.memory, t->repeat);
}

}  // namespace

extern "C" {

EftTrail* EftTrailCreate(FighterObject* owner, uint32_t flags, uint32_t spawn_word) {
  EftTrail* t = static_cast<EftTrail*>(EftObjCreate(18, EftTrailTask, kEftPoolTrail, sizeof(EftTrail)));
  if (t == nullptr) return nullptr;
  t->flags = flags;
  t->spawn_word = spawn_word;
  t->owner = owner;
  t->pass_mask = 0x80;
  t->alpha = 1.0f;
  return t;
}

int EftTrailTask(void* work, uint32_t message) {
  EftTrail* t = static_cast<EftTrail*>(work);
  // Cleared on every message, so the flag set by run can affect fade within the same step but not
  // a later one.
  t->flags &= ~kEftTrailSampled;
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
    EftTrailDraw(t);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  if (GameSysWork.kill_code == kKillAll) {
    t->state = kGone;
  } else if (t->owner != nullptr && EftObjKillMatches(ChrOwnerId(t->owner), t->kill_code)) {
    // A running trail gets its fade-out; one still waiting or already ending goes at the next
    // step.
    t->state = t->state == kRunning ? kAskedToEnd : kGone;
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftTrailDraw(EftTrail* t) {
  if (t->state == 0 || EftObjDrawHidden(t->owner, t->flags) != 0) return;
  EftObjBeginDraw(t->flags);
  build(t, EftObjBindLook((t->flags & kEftTrailScreen) != 0, (t->flags & kEftTrailImage) != 0, t->texture));
  RendFlushState();
}

}  // extern "C"
