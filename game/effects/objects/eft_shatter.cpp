/*
 * Draws a disc of rings that grows outward and then breaks ring by ring into shards, either in a
 * flat colour or textured with the picture on screen. The step waits out the delay, grows and
 * breaks rings through the shared ring clock, then waits for the last shards or fades the disc,
 * and finally frees the memory. Messages that end the effect only set its state and leave the
 * freeing to a later step. Drawing and breaking take their points from the same placement, column
 * angles and radii, so shards appear where the ring stood.
 */
#include "effects/objects/eft_shatter.h"

#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_pause_rule.h"
#include "effects/objects/eft_shards.h"
#include "effects/objects/eft_unproject.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/image/img_texture.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

constexpr float kHundredth = 0.01f, kUnitsPerDegree = 182.04444f, kDegreesPerRadian = 57.2957763671875f;
constexpr float kCaptureScale = 1024.0f;
constexpr int32_t kScreenTurn = 5370, kLargestSide = 512, kScreenRows = 272, kTrueColour = 3;
constexpr int32_t kRunning = 1, kShardsOnly = 2, kAskedToEnd = 239, kFading = 240, kGone = 241;
constexpr uint32_t kFlatPass = 0x40;

float real(const uint32_t* block, int word) { return __builtin_bit_cast(float, block[word]); }

int32_t column_angle(const EftShatter* s, int32_t k) {
  // Even spacing drops the remainder: 8 segments give 8192 units apiece, while 7 give 9362 and
  // close 2 units short of a full turn.
  if (s->angles == nullptr) return k * (65536 / s->segments);
  // Column 0 is fixed at angle 0 and has no table entry; column k reads entry k - 1. With one
  // entry per segment, a last entry of 360 closes the disc.
  if (k == 0) return 0;
  return static_cast<int32_t>(s->angles[(k - 1) % s->angle_count] * kUnitsPerDegree);
}

// The camera-facing basis: minus the right, the up and minus the requested direction.
void camera_basis(SdkMat4* basis) {
  sdk_mat4_identity(basis);
  const ViewCamera* view = ViewGetCurrent();
  if (view == nullptr) return;
  SdkVec3 right, up, dir;
  ViewGetRight(view, &right);
  ViewGetUp(view, &up);
  ViewGetRequestDir(view, &dir);
  sdk_vec3_scale(&right, &right, -1.0f);
  sdk_vec3_scale(&dir, &dir, -1.0f);
  MtxCopyRow(basis, 0, &right);
  MtxCopyRow(basis, 1, &up);
  MtxCopyRow(basis, 2, &dir);
}

// The basis the disc is drawn and broken in: the camera's with 0x2000000, after the screen
// plane is refreshed in screen mode.
void prepare(EftShatter* s, SdkMat4* basis) {
  // This comes first because it rewrites the placement, radius and angles that point() works from.
  if ((s->flags & kEftShatterScreen) != 0) EftShatterScreenPlane(s);
  // Built whatever the flags are, but point() uses it only with kEftShatterFacing set.
  camera_basis(basis);
}

SdkVec3 centre(const EftShatter* s) {
  return {s->placement.rows[3].x, s->placement.rows[3].y, s->placement.rows[3].z};
}

// Column k at ring radius index r, in the world.
SdkVec3 point(const EftShatter* s, const SdkMat4* basis, int32_t k, int32_t r) {
  const int32_t a = column_angle(s, k);
  const float radius = s->radius / static_cast<float>(s->rings) * static_cast<float>(r);
  float scale = 1.0f;
  // The closing column, k = segments, meets column 0 when the segment count is a multiple of the
  // table's length.
  if (s->radius_scales != nullptr) scale = s->radius_scales[k % s->radius_count];
  const SdkVec3 local = {radius * MathCos16(a) * scale, radius * MathSin16(a) * scale, 0.0f};
  SdkVec3 out;
  if ((s->flags & kEftShatterFacing) == 0) {
    MtxTransformPoint(&out, &s->placement, &local);
  } else {
    // A facing disc takes its position from the placement but ignores the rotation there.
    MtxRotateVector(&out, basis, &local);
    const SdkVec3 c = centre(s);
    sdk_vec3_add(&out, &out, &c);
  }
  return out;
}

// The projected texture coordinates of a world point, zoomed about the centre's.
void zoomed_uv(const EftShatter* s, const SdkVec3* p, float* uv) {
  const SdkVec3 c = centre(s);
  float uc, vc, u, v;
  ProjectToScreenTex(&uc, &vc, &c);
  ProjectToScreenTex(&u, &v, p);
  // Zoom 1 leaves the picture as it is. Zoom 1.5 halves the distance from the centre's
  // coordinates, which shows the picture twice as large, and 2 collapses it to a single point.
  const float k = 2.0f - s->zoom;
  uv[0] = uc + k * (u - uc);
  uv[1] = vc + k * (v - vc);
}

// trunc(1024 r) + 1 for the largest radius (the largest scale entry, at least 0, with a table).
int64_t capture_edge(const EftShatter* s) {
  float r = s->radius;
  if (s->radius_scales != nullptr) {
    r = 0.0f;
    for (int32_t i = 0; i < s->radius_count; ++i) r = s->radius_scales[i] > r ? s->radius_scales[i] : r;
  }
  const float scaled = kCaptureScale * r;
  // The negated test sends a NaN here as well as a huge radius; the result is too large for any
  // side EftShatterCaptureSide tries.
  if (!(scaled < 1.0e9f)) return INT64_MAX / 4;
  return (scaled > 0.0f ? static_cast<int64_t>(scaled) : 0) + 1;
}

int32_t store_entries(const EftShatter* s) {
  const int64_t n = s->segments, r = s->rings;
  // With 4 segments and 3 rings this is 12 + 20 = 32 entries, enough for the 6 + 10 + 10 = 26
  // vertices of the whole disc.
  return r < 1 ? 0 : static_cast<int32_t>(3 * n + 2 * (n + 1) * (r - 1));
}

struct TexturedDraw {
  EftShatter* s;
  uint32_t colour;
  int32_t index;  // the running vertex index of the capture store
};

EftTexVertex textured_vertex(TexturedDraw* d, const SdkVec3& p, const float* uv_in) {
  float uv[2] = {uv_in[0], uv_in[1]};
  EftShatter* s = d->s;
  if ((s->flags & kEftShatterCapture) != 0 && s->store != nullptr && d->index < store_entries(s)) {
    float* entry = s->store + 2 * d->index;
    // Until the countdown goes negative, a draw overwrites the store with live coordinates. After
    // that they are read back, so the part of the picture shown no longer follows the camera.
    // Vertices beyond the store use live coordinates.
    if (s->capture_countdown >= 0) {
      entry[0] = uv[0];
      entry[1] = uv[1];
    } else {
      uv[0] = entry[0];
      uv[1] = entry[1];
    }
  }
  ++d->index;
  return {uv[0], uv[1], d->colour, p.x, p.y, p.z};
}

EftTexVertex textured_at(TexturedDraw* d, const SdkMat4* basis, int32_t k, int32_t r) {
  const SdkVec3 p = point(d->s, basis, k, r);
  float uv[2];
  zoomed_uv(d->s, &p, uv);
  return textured_vertex(d, p, uv);
}

int drawn_in_screen_pass(EftShard* shard, const void* owner) {
  const EftShatter* s = static_cast<const EftShatter*>(owner);
  if ((s->flags & kEftShatterScreen) != 0) {
    SdkVec4 p;
    // The camera may have moved since the step, so the centre is put back on the screen plane from
    // its stored screen place.
    EftUnprojectScreen(&p, 512.0f * shard->screen_u, 512.0f * shard->screen_v);
    shard->orientation.rows[3] = {p.x, p.y, p.z, shard->orientation.rows[3].w};
  }
  return shard->phase == 0;
}

int drawn_in_flat_pass(EftShard* shard, const void* owner) {
  const EftShatter* s = static_cast<const EftShatter*>(owner);
  // Called for its repositioning; its answer is dropped because this pass also draws fading
  // shards, whose phase is -1.
  drawn_in_screen_pass(shard, owner);
  return shard->phase == 0 || (s->flags & kEftShatterShardsFade) != 0;
}

void release(EftShatter* s) {
  if (s->capture != nullptr) SysVramFree(s->capture);
  if (s->store != nullptr) HeapFree(&MainHeap, s->store);
  EftShardsGiveBack(&s->shards);
  // The task is deleted last, since its record holds the pointers given back above.
  TaskDelete(s);
}

void run(EftShatter* s) {
  if ((s->flags & kEftShatterCapture) != 0) {
    // A countdown of 2 waits two steps, copies the picture on the third and then rests at -1.
    if (s->capture_countdown == 0 && s->capture != nullptr) EftShatterCapture(s);
    if (s->capture_countdown >= 0) --s->capture_countdown;
  }
  if (EftRingClockTick(&s->clock, s->rings, &s->flags, kEftShatterGrowing, kEftShatterBreaking) != 0) {
    // The ring must break before EftRingClockBroke counts it, as EftShatterBreakRing takes its
    // ring number from clock.broken.
    if ((s->flags & kEftShatterNoBreak) == 0) EftShatterBreakRing(s);
    if (EftRingClockBroke(&s->clock, s->rings) != 0) {
      s->state = kShardsOnly;
      return;
    }
  }
  EftShatterShardsStep(s);
  // A disc that does not break ends by its counter; one starting at 0 or below has no time limit.
  if ((s->flags & kEftShatterNoBreak) != 0 && s->counter > 0 && --s->counter == 0) s->state = kAskedToEnd;
}

void step(EftShatter* s) {
  // Tested before the pause, so an ended effect is freed even while the game is paused.
  if (s->state == kGone) {
    release(s);
    return;
  }
  if (EftPausedExceptFlags(s->flags)) return;
  if (s->state == 0) {
    // This applies in screen mode too, although EftShatterScreenPlane later forces 4 segments, so
    // the block must ask for at least 4 there as well.
    if (s->segments < 4) {
      s->state = kGone;
      return;
    }
    if (s->delay > 0) {
      --s->delay;
      return;
    }
    s->flags |= kEftShatterGrowing;
    // Must precede the allocation, because it fixes the segment count that sizes the store.
    if ((s->flags & kEftShatterScreen) != 0) EftShatterScreenPlane(s);
    if ((s->flags & kEftShatterCapture) != 0) {
      s->flags |= kEftShatterScreenOnly;
      if (s->capture == nullptr && EftShatterAllocCapture(s) == 0) {
        // Whatever was allocated before the failure stays in the record, and release() frees it on
        // the next step.
        s->state = kGone;
        return;
      }
    }
    s->state = kRunning;
  }
  if (s->state == kRunning) {
    run(s);
    return;
  }
  if (s->state == kShardsOnly) {
    if (EftShatterShardsStep(s) == 0) s->state = kGone;
    return;
  }
  if (s->state == kAskedToEnd) {
    s->counter = s->fade_out;
    s->state = kFading;
  }
  if (s->state == kFading) {
    --s->counter;
    // A fade of 4 gives 0.75, 0.5, 0.25 and 0, with the release in the step that sets 0. A fade of
    // 0 releases at once. Shards are not stepped meanwhile.
    s->strength = s->fade_out != 0 ? static_cast<float>(s->counter) / static_cast<float>(s->fade_out) : 0.0f;
    if (s->counter <= 0) release(s);
  }
}

}  // namespace

extern "C" {

EftShatter* EftShatterCreate(const SdkMat4* placement, const uint32_t* block) {
  EftShatter* s = static_cast<EftShatter*>(
      EftObjCreate(static_cast<int>(block[1]), EftShatterTask, kEftPoolShatter, sizeof(EftShatter)));
  if (s == nullptr) return nullptr;
  ListInitHead(&s->shards);
  s->placement = *placement;
  s->flags = block[0];
  s->segments = static_cast<int16_t>(block[2]);
  s->rings = static_cast<int16_t>(block[3]);
  s->draw_repeat = block[4];
  s->counter = static_cast<int32_t>(block[5]);
  s->fade_out = static_cast<int32_t>(block[6]);
  s->delay = static_cast<int32_t>(block[7]);
  EftShardBlockTimes(&s->shard_times, &s->clock, block + 8);
  s->gravity = real(block, 14) * kHundredth;
  s->radius = real(block, 15);
  EftShardBlockMotion(&s->motion, block + 16);
  s->zoom = real(block, 25);
  s->capture_countdown = static_cast<int32_t>(block[26]);
  s->colour = block[27];
  s->end_colour = block[28];
  s->kill_code = static_cast<int32_t>(block[29]);
  s->kill_id = static_cast<int32_t>(block[30]);
  const int32_t n1 = static_cast<int32_t>(block[31]);
  // The block's tail varies in length: 8 scales fill words 32 to 39, which puts the angle count in
  // word 40 and the angles from 41 on. A count of 0 or less takes up no words.
  const uint32_t* after_scales = block + 32 + (n1 > 0 ? n1 : 0);
  const int32_t n2 = static_cast<int32_t>(after_scales[0]);
  if (n1 > 0) {
    // Both tables are pointed at, not copied, so the block must stay in memory as long as the
    // effect uses them.
    s->radius_scales = reinterpret_cast<const float*>(block + 32);
    s->radius_count = n1;
  }
  if (n2 > 0) {
    s->angles = reinterpret_cast<const float*>(after_scales + 1);
    s->angle_count = n2;
  }
  s->strength = 1.0f;
  // With a break delay of 0 the clock never starts breaking, so the flag hands the ending to the
  // counter in run().
  if (s->clock.break_delay == 0) s->flags |= kEftShatterNoBreak;
  return s;
}

int EftShatterTask(void* work, uint32_t message) {
  EftShatter* s = static_cast<EftShatter*>(work);
  if (message == kTaskStep) {
    step(s);
    return 0;
  }
  if ((message & kFlatPass) != 0 && (s->flags & kEftShatterScreenOnly) == 0) {
    EftShatterDrawFlat(s);
    return 1;
  }
  if ((message & kTaskEffectDraw) != 0 && (s->flags & (kEftShatterScreenOnly | kEftShatterCapture)) != 0) {
    EftShatterDrawScreen(s);
    return 1;
  }
  if ((message & kEftObjEndMessage) != 0) {
    s->state = kGone;
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code);
  // Kill-all removes the effect without a fade, while a match on its own kill code lets it fade.
  // An effect that survives kill-all is still tested against its own code.
  if (code == kKillAll && (s->flags & kEftShatterSurvives) == 0) {
    s->state = kGone;
  } else if (s->kill_code != 0 && EftObjKillMatches(s->kill_id, s->kill_code) != 0) {
    s->state = kAskedToEnd;
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftShatterDrawScreen(EftShatter* s) {
  if (s->state == 0) return;
  EftObjBeginDraw(s->flags);
  EftBindScreenTexture();
  SdkMat4 basis;
  prepare(s, &basis);
  EftShatterDiscTextured(s, &basis);
  EftShardsDraw(&s->shards, drawn_in_screen_pass, s);
  gu_tex_flush();
  RendFlushState();
}

void EftShatterDrawFlat(EftShatter* s) {
  if (s->state == 0) return;
  gu_set_enabled_states(0);
  gu_disable(GU_TEXTURE_2D);
  ImgBindTexture(nullptr);
  EftObjDepthMode(s->flags);
  int32_t blend = 1;
  // Bit 0x4 wins over 0x8, and 0x8 over 0x10; with none of them set the mode is 1, as for 0x4.
  if ((s->flags & 0x4) == 0) blend = (s->flags & 0x8) != 0 ? 2 : (s->flags & 0x10) != 0 ? 3 : 1;
  RendSetBlendMode(blend);
  SdkMat4 basis;
  prepare(s, &basis);
  EftShatterDiscFlat(s, &basis);
  EftShardsDraw(&s->shards, drawn_in_flat_pass, s);
  RendFlushState();
}

void EftShatterDiscTextured(EftShatter* s, const SdkMat4* basis) {
  const int32_t n = s->segments;
  if (n < 1) return;
  TexturedDraw d = {s, EftAlphaTimes(s->colour, s->strength), 0};
  // At a countdown of 0 the next running step makes the copy, so the disc is drawn at alpha 1 to
  // be all but absent from this frame.
  if ((s->flags & kEftShatterHideAtCapture) != 0 && s->capture_countdown == 0) d.colour = (s->colour & 0xFFFFFF) | 1u << 24;
  // Only rings still standing are drawn: broken 2 and grown 5 gives rings 2, 3 and 4. Ring 0 is a
  // fan of the centre and n + 1 rim points, the last closing it, so 8 segments need 10 vertices
  // there and 18 in each later strip.
  for (int32_t i = s->clock.broken; i < s->clock.grown; ++i) {
    const int32_t count = i == 0 ? n + 2 : 2 * (n + 1);
    EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), static_cast<size_t>(count) * sizeof(EftTexVertex)));
    if (v == nullptr) return;
    if (i == 0) {
      const SdkVec3 c = centre(s);
      float uv[2];
      zoomed_uv(s, &c, uv);
      v[0] = textured_vertex(&d, c, uv);
      for (int32_t k = 0; k <= n; ++k) v[1 + k] = textured_at(&d, basis, k, 1);
    } else {
      for (int32_t k = 0; k <= n; ++k) {
        v[2 * k] = textured_at(&d, basis, k, i);
        v[2 * k + 1] = textured_at(&d, basis, k, i + 1);
      }
    }
    EftObjDrawRepeated(i == 0 ? GE_PRIM_TRIANGLE_FAN : GE_PRIM_TRIANGLE_STRIP, kEftTexVertexType, count, v,
                       static_cast<int32_t>(s->draw_repeat));
  }
}

void EftShatterDiscFlat(EftShatter* s, const SdkMat4* basis) {
  const int32_t n = s->segments;
  if (n < 1) return;
  const uint32_t colour = EftAlphaTimes(s->colour, s->strength);
  for (int32_t i = s->clock.broken; i < s->clock.grown; ++i) {
    // With one colour throughout, ring 0 needs no centre vertex: a fan over the n rim points fills
    // a convex rim.
    const int32_t count = i == 0 ? n : 2 * n + 2;
    EftColourVertex* v =
        static_cast<EftColourVertex*>(ge_list_data(gu_list(), static_cast<size_t>(count) * sizeof(EftColourVertex)));
    if (v == nullptr) return;
    const auto at = [&](int32_t k, int32_t r) {
      const SdkVec3 p = point(s, basis, k, r);
      return EftColourVertex{colour, p.x, p.y, p.z};
    };
    if (i == 0) {
      for (int32_t k = 0; k < n; ++k) v[k] = at(k, 1);
    } else {
      for (int32_t k = 0; k <= n; ++k) {
        // The modulo puts the closing column exactly on column 0, whatever the rounding in
        // column_angle or the length of the scale table.
        v[2 * k] = at(k % n, i);
        v[2 * k + 1] = at(k % n, i + 1);
      }
    }
    EftObjDrawRepeated(i == 0 ? GE_PRIM_TRIANGLE_FAN : GE_PRIM_TRIANGLE_STRIP, kEftColourVertexType, count, v,
                       static_cast<int32_t>(s->draw_repeat));
  }
}

void EftShatterBreakRing(EftShatter* s) {
  SdkMat4 basis;
  prepare(s, &basis);
  const int32_t n = s->segments, b = s->clock.broken;
  SdkVec3 p[3];
  float uv[3][2];
  if (b == 0) {
    p[0] = centre(s);
    zoomed_uv(s, &p[0], uv[0]);
    for (int32_t k = 0; k < n; ++k) {
      p[1] = point(s, &basis, k, 1);
      p[2] = point(s, &basis, k + 1, 1);
      zoomed_uv(s, &p[1], uv[1]);
      zoomed_uv(s, &p[2], uv[2]);
      EftShardSpawn(s, p, uv);
    }
    return;
  }
  // Walks the ring as a triangle strip through a window of three points, inner and outer radius by
  // turns. The first two passes only fill the window, so 8 segments give 18 points and 16 shards.
  for (int32_t j = 0; j < 2 * (n + 1); ++j) {
    p[0] = p[1];
    p[1] = p[2];
    uv[0][0] = uv[1][0], uv[0][1] = uv[1][1];
    uv[1][0] = uv[2][0], uv[1][1] = uv[2][1];
    p[2] = point(s, &basis, j / 2, b + j % 2);
    zoomed_uv(s, &p[2], uv[2]);
    if (j >= 2) EftShardSpawn(s, p, uv);
  }
}

void EftShatterScreenPlane(EftShatter* s) {
  if (ViewGetCurrent() == nullptr) return;
  SdkVec4 c4, x4, y4, corner4;
  // The centre, right edge, top edge and top right corner of the 480 x 272 screen, taken back into
  // the world.
  EftUnprojectScreen(&c4, 240.0f, 136.0f);
  EftUnprojectScreen(&x4, 480.0f, 136.0f);
  EftUnprojectScreen(&y4, 240.0f, 0.0f);
  EftUnprojectScreen(&corner4, 480.0f, 0.0f);
  const SdkVec3 c = {c4.x, c4.y, c4.z}, x_end = {x4.x, x4.y, x4.z}, y_end = {y4.x, y4.y, y4.z};
  const SdkVec3 corner = {corner4.x, corner4.y, corner4.z};
  SdkVec3 to_x, to_y, x, y, z, both;
  sdk_vec3_sub(&to_x, &x_end, &c);
  sdk_vec3_sub(&to_y, &y_end, &c);
  sdk_vec3_normalize(&x, &to_x);
  sdk_vec3_normalize(&y, &to_y);
  sdk_vec3_cross(&z, &y, &x);
  sdk_vec3_normalize(&z, &z);
  MtxCopyRow(&s->placement, 0, &x);
  MtxCopyRow(&s->placement, 1, &y);
  MtxCopyRow(&s->placement, 2, &z);
  MtxCopyRow(&s->placement, 3, &c);
  // 5370 units are about 29.5 degrees, the slope from the screen's centre to a corner (136 over
  // 240), so that column 0 points at a corner.
  MathMatRotAxis(&s->placement, 2, kScreenTurn);
  s->radius = VecDistance(&c, &corner);
  s->segments = 4;
  sdk_vec3_add(&both, &to_x, &to_y);
  sdk_vec3_normalize(&both, &both);
  float cosine = sdk_vec3_dot(&both, &y);
  // Rounding can push the dot product of two unit vectors just past 1, where acosf has no result.
  cosine = cosine > 1.0f ? 1.0f : cosine < -1.0f ? -1.0f : cosine;
  const float a = acosf(cosine) * kDegreesPerRadian;
  // With half-sides in the ratio 240 to 136, a is about 60.5 degrees and the columns stand near 0,
  // 121, 180 and 301, the spacing of the four corners.
  s->screen_angles[0] = 2.0f * a;
  s->screen_angles[1] = 180.0f;
  s->screen_angles[2] = 180.0f + 2.0f * a;
  s->screen_angles[3] = 360.0f;
  // Replaces the block's table with one inside the record itself, so the record must not be moved
  // while in use.
  s->angles = s->screen_angles;
  s->angle_count = 4;
}

int32_t EftShatterCaptureSide(const EftShatter* s) {
  if ((s->flags & kEftShatterScreen) != 0) {
    const int32_t width = GameEffectFrameBuffer.width;
    return width > 0 && width <= kLargestSide ? width : 0;
  }
  const int64_t pixels = capture_edge(s);
  // A radius of 2 gives 2049, so the side is 64: 32 x 32 is 1024, too few, and 64 x 64 is 4096.
  for (int32_t side = 2; side <= kLargestSide; side *= 2) {
    if (static_cast<int64_t>(side) * side >= pixels) return side;
  }
  return 0;
}

int EftShatterAllocCapture(EftShatter* s) {
  const int32_t side = EftShatterCaptureSide(s);
  if (side <= 0) return 0;
  const uint32_t pixel = GameEffectFrameBuffer.format == kTrueColour ? 4 : 2;
  s->capture = static_cast<uint8_t*>(SysVramAlloc((static_cast<uint32_t>(side * side) * pixel + 15) & ~15u));
  if (s->capture == nullptr) return 0;
  if (s->rings < 1) return 1;
  const uint64_t bytes = (static_cast<uint64_t>(store_entries(s)) * 8 + 15) & ~uint64_t{15};
  // Compared in 64 bits, before the size is narrowed for HeapAlloc.
  if (bytes > HeapLargestFree(&MainHeap)) return 0;
  s->store = static_cast<float*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  return s->store != nullptr ? 1 : 0;
}

void EftShatterCapture(EftShatter* s) {
  const EffectFrameBuffer& shown = GameEffectFrameBuffer;
  if (shown.address == 0) return;
  const uint32_t pixel = shown.format == kTrueColour ? 4 : 2;
  const int32_t side = EftShatterCaptureSide(s);
  uint64_t pixels = static_cast<uint64_t>(kScreenRows) * static_cast<uint32_t>(shown.width);
  if ((s->flags & kEftShatterScreen) == 0) {
    const uint64_t edge = static_cast<uint64_t>(capture_edge(s));
    pixels = edge * edge;
  }
  const uint64_t room = static_cast<uint64_t>(side) * static_cast<uint64_t>(side);
  // The side is worked out afresh here, so this limit matches the allocated block as long as the
  // flags, the radius and the frame's width and format are what they were at allocation.
  if (pixels > room) pixels = room;
  memcpy(s->capture, reinterpret_cast<const void*>(static_cast<uintptr_t>(shown.address)),
         static_cast<size_t>(pixels * pixel));
}

}  // extern "C"
