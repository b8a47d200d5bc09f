/*
 * Eases a band around a circle from its start to its end values and draws it as one triangle
 * strip. EftRingBandTask routes the messages: a step runs the state, a pass message draws, and end
 * and kill messages only set state 241, which the next step turns into deletion. The speed fields
 * hold the end values until the first step replaces them with real speeds, so frames,
 * accelerations and the end strength must be set between creation and that step. Drawing first
 * places the centre, then binds the look's texture, then builds the vertices.
 */
#include "effects/objects/eft_ring_band.h"

#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "shared/ge_commands.h"

namespace {

constexpr float kUnitsPerDegree = 182.04445f;
// A band of more segments could not fit any display list; its vertex count would wrap.
constexpr uint32_t kMostSegments = 0xFFFF;
// State 0 still has end values in the speed fields. 240 means the frames have run out and 241 that
// the band was ended; both lead to deletion.
constexpr int32_t kRunning = 1, kDone = 240, kGone = 241;

struct PlainVertex {
  uint32_t colour;
  float x, y, z;
};
struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
constexpr uint32_t kPlainType = GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_32F;
constexpr uint32_t kTexturedType = kPlainType | GE_VERTEX_TEXTURE_32F;

SdkVec3 through(const SdkMat4& m, float x, float y, float z) {
  const SdkVec3 p = {x, y, z};
  return EftObjPoint(&m, &p);
}

int32_t units(float degrees) { return static_cast<int32_t>(degrees * kUnitsPerDegree); }

// The speed and acceleration that take `value` from its start to `end` in n frames: the data's
// acceleration turned to the direction of travel and limited so that it never overshoots.
void ease(float start, float end, float* speed, float* accel, int32_t n) {
  const float d = end - start;
  const float frames = static_cast<float>(n);
  // The largest acceleration that keeps the speed from changing sign on the way. n must be at
  // least 1, as it divides here and below.
  const float limit = 2.0f * d / (frames * frames);
  float a = *accel;
  if (fabsf(a) > fabsf(limit)) {
    // A positive setting starts from rest and a negative one ends at rest. For d = 10 and n = 10
    // the limit is 0.2: a setting of 0.5 gives speed 1 - 1 = 0, and -0.5 gives 1 + 1 = 2.
    a = a > 0.0f ? limit : -limit;
  } else if (d < 0.0f) {
    a = -a;
  }
  *accel = a;
  *speed = d / frames - a * frames / 2.0f;
}

// Each speed goes in by value as the end and comes out as the speed through the pointer. A second
// run would take speeds for end values, so the state moves on here.
void first_frame(EftRingBand* b) {
  for (int i = 0; i < kEftBandShape; ++i) ease(b->shape[i], b->shape_speed[i], &b->shape_speed[i], &b->shape_accel[i], b->frames);
  ease(b->strength, b->strength_speed, &b->strength_speed, &b->strength_accel, b->frames);
  b->state = kRunning;
}

// Adds each speed before changing it, so the first step uses the speed ease worked out. It counts
// whole steps with no rate, and the band is deleted only in the step after the last one.
void run(EftRingBand* b) {
  for (int i = 0; i < kEftBandShape; ++i) {
    b->shape[i] += b->shape_speed[i];
    b->shape_speed[i] += b->shape_accel[i];
  }
  b->strength += b->strength_speed;
  b->strength_speed += b->strength_accel;
  b->wave_phase += b->wave_phase_speed;
  if (--b->frames <= 0) b->state = kDone;
}

// Tells whether the band must go; a request to fade counts as an end too, since the band has no
// fade-out. The common check gets no owner, as the owner's action is compared here against
// recorded_action, where a negative value switches the test off.
bool ends(EftRingBand* b) {
  const int asked = EftObjEndCheck(nullptr, &b->flags, b->state);
  if (asked == kEftEndNow || asked == kEftEndFade) return true;
  if (asked == kEftEndNone && b->recorded_action >= 0 && b->owner != nullptr && b->owner->action != b->recorded_action) {
    b->recorded_action = -1;
    return true;
  }
  return EftObjStatusEnd(&b->flags, kEftBandStatusEnd) != 0;
}

void step(EftRingBand* b) {
  if (ends(b)) b->state = kGone;
  // An ended band is removed even during a pause, while one whose frames ran out waits for the
  // pause to end.
  if (b->state != kGone && EftObjPaused(b->owner, b->flags) != 0) return;
  if (b->state == kDone || b->state == kGone) {
    TaskDelete(b);
    return;
  }
  if (b->state == 0) first_frame(b);
  run(b);
}

SdkMat4 facing(void) {
  SdkMat4 r;
  EftObjFacing(&r);
  return r;
}

// Scales only the top byte and cuts the fraction: 0xFF at 0.5 becomes 0x7F.
uint32_t with_alpha(uint32_t colour, float factor) {
  return (colour & 0xFFFFFF) | static_cast<uint32_t>(static_cast<float>(colour >> 24) * factor) << 24;
}

struct Pair {
  SdkVec3 inner, outer;
};

// Without the camera flag the circle lies in the x and z axes of base, which alone places it, and
// y carries the height. Width with no height span gives a flat ring, span with no width a wall,
// both a cone. Facing the camera, the heights are not used and the centre is added.
Pair pair_at(const EftRingBand* b, const SdkMat4& r, float c, float s) {
  const float radius = b->shape[0], out = b->shape[0] + b->shape[1];
  if ((b->flags & kEftBandFacesCamera) == 0) {
    return {through(b->base, radius * c, b->shape[2], radius * s),
            through(b->base, out * c, b->shape[2] + b->shape[3], out * s)};
  }
  const SdkVec3 in = through(r, radius * c, radius * s, 0.0f), far = through(r, out * c, out * s, 0.0f);
  const SdkVec3& o = b->centre;
  return {{o.x + in.x, o.y + in.y, o.z + in.z}, {o.x + far.x, o.y + far.y, o.z + far.z}};
}

void screen_uv(const EftRingBand* b, const SdkVec3& p, float centre_u, float centre_v, float* u, float* v) {
  ProjectToScreenTex(u, v, &p);
  // A repeat of 1 leaves the samples where they are. 1.5 halves their distance from the centre, so
  // the picture looks twice as large.
  const float push = 2.0f - b->texture_repeat;
  *u = centre_u + push * (*u - centre_u);
  *v = centre_v + push * (*v - centre_v);
}

void build(const EftRingBand* b, bool textured) {
  const uint32_t n = b->segments;
  // Zero segments would divide by zero in the angle step.
  if (n < 1 || n > kMostSegments) return;
  // One pair more than the segments, so the last pair closes the circle at 360 degrees: 20
  // segments take 42 vertices.
  const uint32_t count = (n + 1) * 2;
  const size_t bytes = count * (textured ? sizeof(TexturedVertex) : sizeof(PlainVertex));
  void* memory = ge_list_data(gu_list(), bytes);
  if (memory == nullptr) return;
  const bool screen = (b->flags & kEftBandScreen) != 0;
  const SdkMat4 r = (b->flags & kEftBandFacesCamera) != 0 ? facing() : b->base;
  float centre_u = 0.0f, centre_v = 0.0f;
  if (screen) ProjectToScreenTex(&centre_u, &centre_v, &b->centre);
  const float step = 1.0f / static_cast<float>(n);
  for (uint32_t i = 0; i <= n; ++i) {
    const int32_t a = units(360.0f * static_cast<float>(i) * step);
    const Pair p = pair_at(b, r, MathCos16(a), MathSin16(a));
    float wave = b->strength;
    // The closing pair keeps the plain strength, as the first does with cos 0 = 1, so the seam
    // matches whatever the phase. With phase 180 and 20 segments, pair 10 stands at 90 degrees and
    // fades to nothing.
    if (i != n) wave *= fabsf(MathCos16(units(static_cast<float>(i) * b->wave_phase / static_cast<float>(n))));
    const uint32_t colours[2] = {with_alpha(b->inner_colour, wave), with_alpha(b->outer_colour, wave)};
    const SdkVec3* points[2] = {&p.inner, &p.outer};
    for (int k = 0; k < 2; ++k) {
      const SdkVec3& q = *points[k];
      if (!textured) {
        static_cast<PlainVertex*>(memory)[2 * i + k] = {colours[k], q.x, q.y, q.z};
        continue;
      }
      // u runs from 0 to texture_repeat around the band and v from 0 inside to 1 outside; the
      // screen look replaces both.
      float u = b->texture_repeat * static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(k);
      if (screen) screen_uv(b, q, centre_u, centre_v, &u, &v);
      static_cast<TexturedVertex*>(memory)[2 * i + k] = {u, v, colours[k], q.x, q.y, q.z};
    }
  }
  EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, textured ? kTexturedType : kPlainType, static_cast<int>(count), memory,
                     static_cast<int32_t>(b->draw_repeat));
}

void place_centre(EftRingBand* b) {
  if ((b->flags & kEftBandCentreKept) != 0) return;
  ViewCamera* view = ViewGetCurrent();
  if ((b->flags & kEftBandCentreFromView) != 0) {
    if (view != nullptr) b->centre = EftObjPoint(ViewMatrix(view), &b->offset);
  } else if (b->node_matrix != nullptr) {
    b->centre = EftObjPoint(b->node_matrix, &b->offset);
  }
  // The centre then stays for good unless it is to follow at each draw. It is marked kept even
  // when no matrix was found, which leaves the value already in the field.
  if ((b->flags & kEftBandCentreEachDraw) == 0) b->flags |= kEftBandCentreKept;
}

}  // namespace

extern "C" {

EftRingBand* EftRingBandCreate(int list, const float* start_shape, const float* end_shape) {
  EftRingBand* b =
      static_cast<EftRingBand*>(EftObjCreate(list, EftRingBandTask, kEftPoolRingBand, sizeof(EftRingBand)));
  if (b == nullptr) return nullptr;
  for (int i = 0; i < kEftBandShape; ++i) {
    b->shape[i] = start_shape[i];
    b->shape_speed[i] = end_shape[i];
  }
  b->pass_mask = 0x80;
  b->strength = 1.0f;
  b->draw_repeat = 1;
  b->segments = 20;
  b->texture_repeat = 1.0f;
  b->inner_colour = b->outer_colour = 0xFFFFFFFF;
  // Until the caller sets base, the band lies around the world origin.
  sdk_mat4_identity(&b->base);
  b->recorded_action = -1;
  return b;
}

int EftRingBandTask(void* work, uint32_t message) {
  EftRingBand* b = static_cast<EftRingBand*>(work);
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
    EftRingBandDraw(b);
    TaskMarkHandled();
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  if (GameSysWork.kill_code != kKillAll && !EftObjKillMatches(b->kill_id, b->kill_code)) return 0;
  b->state = kGone;
  TaskMarkHandled();
  return 1;
}

void EftRingBandDraw(EftRingBand* b) {
  // A hidden band returns before place_centre, so a kept centre is taken at the first visible
  // draw.
  if (EftObjDrawHidden(b->owner, b->flags) != 0) return;
  place_centre(b);
  EftObjBeginDraw(b->flags);
  // The screen look wins when the image flag is set as well.
  if ((b->flags & kEftBandScreen) != 0) {
    EftBindScreenTexture();
    build(b, true);
    gu_tex_flush();
  } else if ((b->flags & kEftBandImage) != 0) {
    EftObjBindImage(b->texture);
    build(b, true);
  } else {
    build(b, false);
  }
  RendFlushState();
}

}  // extern "C"
