/*
 * Runs an expanding ring effect as a task, from start delay through growth, breaking and fading to
 * release. Step messages drive the state. Draw messages rebuild the geometry from the ring clock,
 * which marks the rings from `broken` up to `grown` as whole. When a ring breaks, its triangles
 * join the shard list, which is stepped and drawn beside the remaining band. In screen mode the
 * band also shares a per-column table of texture coordinates, filled while ring 0 is drawn and
 * read for every edge further out.
 */
#include "effects/objects/eft_shock_ring.h"

#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_pause_rule.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/image/img_texture.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace {

constexpr float kHundredth = 0.01f, kHighestU = 0.9375f, kHighestV = 0.53125f;
// State 0 waits out the delay. kAskedToEnd lasts only until the next unpaused step, which loads
// the fade timer, and kGone is a mark that the next step turns into a release.
constexpr int32_t kRunning = 1, kShardsOnly = 2, kAskedToEnd = 239, kFading = 240, kGone = 241;
constexpr uint32_t kFlatPass = 0x40;

float real(const uint32_t* block, int word) { return __builtin_bit_cast(float, block[word]); }

// Column k on ring edge i, in the world.
SdkVec3 point(const EftShockRing* r, int32_t k, int32_t i) {
  // A full turn is 65536 units: with 8 segments the columns lie 8192 apart and column 8 closes the
  // ring. Radius and height both grow linearly with the edge, so inner 1, outer 3 and 4 rings put
  // edge 2 at radius 2 and half the height.
  const int32_t a = k * (65536 / r->segments);
  const float share = static_cast<float>(i) / static_cast<float>(r->rings);
  const float radius = r->inner + static_cast<float>(i) * (r->outer - r->inner) / static_cast<float>(r->rings);
  const SdkVec3 local = {MathCos16(a) * radius, share * r->height, MathSin16(a) * radius};
  SdkVec3 out;
  MtxTransformPoint(&out, &r->placement, &local);
  return out;
}

float clamped(float x, float high) { return x < 0.0f ? 0.0f : x > high ? high : x; }

// The strip of ring i: for each column its two edges, through `vertex`.
template <typename Vertex, typename Make>
Vertex* strip(const EftShockRing* r, int32_t i, Make make) {
  // The loop runs to k = n inclusive because the last column closes the ring, hence 2 * (n + 1)
  // vertices. Neighbouring rings compute their common edge from the same index, so their strips
  // meet.
  const int32_t n = r->segments;
  Vertex* v = static_cast<Vertex*>(ge_list_data(gu_list(), static_cast<size_t>(2 * (n + 1)) * sizeof(Vertex)));
  if (v == nullptr) return nullptr;
  for (int32_t k = 0; k <= n; ++k) {
    v[2 * k] = make(k, i, point(r, k, i));
    v[2 * k + 1] = make(k, i + 1, point(r, k, i + 1));
  }
  return v;
}

// The shard list head and the table pointer live inside the object, so both are dealt with before
// TaskDelete. inner_v lies in the same allocation as inner_u and must not be freed separately. The
// object is not to be touched afterwards.
void release(EftShockRing* r) {
  EftShardsGiveBack(&r->shards);
  if (r->inner_u != nullptr) HeapFree(&MainHeap, r->inner_u);
  TaskDelete(r);
}

void run(EftShockRing* r) {
  // EftShockRingBreakRing reads clock.broken to find its ring, so it runs before EftRingClockBroke
  // is given the clock. With kEftShockNoShards the ring simply stops being drawn.
  if (EftRingClockTick(&r->clock, r->rings, &r->flags, kEftShockGrowing, kEftShockBreaking) != 0) {
    if ((r->flags & kEftShockNoShards) == 0) EftShockRingBreakRing(r);
    if (EftRingClockBroke(&r->clock, r->rings) != 0) {
      r->state = kShardsOnly;
      return;
    }
  }
  EftRingShardsStep(r);
  // A counter that starts at zero or below never triggers this, so such a ring ends only by
  // breaking completely or by a message.
  if (r->counter > 0 && --r->counter == 0) r->state = kAskedToEnd;
}

void step(EftShockRing* r) {
  // Tested ahead of the pause rule, so a ring marked as gone is freed even during a pause, while
  // delay, life and fade stand still.
  if (r->state == kGone) {
    release(r);
    return;
  }
  if (EftPausedExceptFlags(r->flags)) return;
  if (r->state == 0) {
    if (r->segments < 3) {
      r->state = kGone;
      return;
    }
    if (r->delay > 0) {
      --r->delay;
      return;
    }
    r->flags |= kEftShockGrowing;
    r->state = kRunning;
  }
  if (r->state == kRunning) {
    run(r);
    return;
  }
  if (r->state == kShardsOnly) {
    if (EftRingShardsStep(r) == 0) r->state = kGone;
    return;
  }
  // Falls through into the fade in the same step. With fade_out 4 the strengths are 0.75, 0.5 and
  // 0.25, and the fourth step releases the object. With fade_out 0 it is released at once, and the
  // division is skipped.
  if (r->state == kAskedToEnd) {
    r->counter = r->fade_out;
    r->state = kFading;
  }
  if (r->state == kFading) {
    --r->counter;
    r->strength = r->fade_out != 0 ? static_cast<float>(r->counter) / static_cast<float>(r->fade_out) : 0.0f;
    if (r->counter <= 0) release(r);
  }
}

int drawn(EftShard* shard, const void*) { return shard->phase == 0; }

}  // namespace

extern "C" {

void EftClampScreenUV(float* out, float u, float v) {
  out[0] = clamped(u, kHighestU);
  out[1] = clamped(v, kHighestV);
  out[2] = 1.0f;
}

EftShockRing* EftShockRingCreate(const SdkMat4* placement, const uint32_t* block) {
  EftShockRing* r = static_cast<EftShockRing*>(
      EftObjCreate(static_cast<int>(block[1]), EftShockRingTask, kEftPoolShockRing, sizeof(EftShockRing)));
  if (r == nullptr) return nullptr;
  ListInitHead(&r->shards);
  r->placement = *placement;
  r->flags = block[0];
  r->segments = static_cast<int16_t>(block[2]);
  r->rings = static_cast<int16_t>(block[3]);
  r->draw_repeat = block[4];
  r->counter = static_cast<int32_t>(block[5]);
  r->fade_out = static_cast<int32_t>(block[6]);
  r->delay = static_cast<int32_t>(block[7]);
  EftShardBlockTimes(&r->shard_times, &r->clock, block + 8);
  r->gravity = real(block, 14) * kHundredth;
  r->height = real(block, 15);
  r->inner = real(block, 16);
  r->outer = real(block, 17);
  EftShardBlockMotion(&r->motion, block + 18);
  r->pull_u = real(block, 27);
  r->pull_v = real(block, 28);
  r->colour = block[29];
  r->end_colour = block[30];
  r->kill_code = static_cast<int32_t>(block[31]);
  r->kill_id = static_cast<int32_t>(block[32]);
  r->strength = 1.0f;
  // One float per column in each half, rounded up to 16 bytes: 12 segments give 13 columns, 52
  // bytes, so 64 per half and 128 in all. If the allocation fails the task is deleted and the
  // caller gets null.
  if ((r->flags & kEftShockScreen) != 0) {
    const int32_t columns = r->segments >= 0 ? r->segments + 1 : 0;
    const uint32_t half = (static_cast<uint32_t>(columns) * 4 + 15) & ~15u;
    uint8_t* block_uv = static_cast<uint8_t*>(HeapAlloc(&MainHeap, 2 * half));
    if (block_uv == nullptr) {
      TaskDelete(r);
      return nullptr;
    }
    memset(block_uv, 0, 2 * half);
    r->inner_u = reinterpret_cast<float*>(block_uv);
    r->inner_v = reinterpret_cast<float*>(block_uv + half);
  }
  return r;
}

int EftShockRingTask(void* work, uint32_t message) {
  EftShockRing* r = static_cast<EftShockRing*>(work);
  // The step message is matched by equality, the others by bits, so it has to be ruled out first.
  if (message == kTaskStep) {
    step(r);
    return 0;
  }
  if ((message & kFlatPass) != 0 && (r->flags & kEftShockScreen) == 0) {
    EftShockRingDraw(r);
    return 1;
  }
  if ((message & kTaskEffectDraw) != 0 && (r->flags & kEftShockScreen) != 0) {
    EftShockRingDrawScreen(r);
    return 1;
  }
  if ((message & kEftObjEndMessage) != 0) {
    r->state = kGone;
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  // A kill-all marks the ring as gone without a fade unless kEftShockSurvives is set. A match on
  // its own id and code starts the fade instead, and that test still applies to a surviving ring.
  if (static_cast<int32_t>(GameSysWork.kill_code) == kKillAll && (r->flags & kEftShockSurvives) == 0) {
    r->state = kGone;
  } else if (r->kill_code != 0 && EftObjKillMatches(r->kill_id, r->kill_code) != 0) {
    r->state = kAskedToEnd;
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftShockRingDrawScreen(EftShockRing* r) {
  if (r->state == 0) return;
  EftObjBeginDraw(r->flags);
  EftBindScreenTexture();
  EftShockRingBandTextured(r);
  EftShardsDraw(&r->shards, drawn, r);
  gu_tex_flush();
  RendFlushState();
}

void EftShockRingDraw(EftShockRing* r) {
  if (r->state == 0) return;
  gu_set_enabled_states(0);
  gu_disable(GU_TEXTURE_2D);
  ImgBindTexture(nullptr);
  EftObjDepthMode(r->flags);
  EftObjBlendMode(r->flags);
  EftShockRingBandFlat(r);
  EftShardsDraw(&r->shards, drawn, r);
  RendFlushState();
}

void EftShockRingBandTextured(EftShockRing* r) {
  const uint32_t colour = EftAlphaTimes(r->colour, r->strength);
  const int32_t count = 2 * (r->segments + 1);
  // Only whole rings are drawn: those below `broken` have turned to shards and those from `grown`
  // on have not appeared yet.
  for (int32_t i = r->clock.broken; i < r->clock.grown; ++i) {
    const auto make = [&](int32_t k, int32_t edge, const SdkVec3& p) {
      float u, v, uv[3];
      ProjectToScreenTex(&u, &v, &p);
      // strip() makes a column's inner edge before its outer one, so ring 0 stores the value just
      // before edge 1 needs it. Once ring 0 has broken, the table keeps its last values and the
      // outer rings go on using them.
      if (edge == 0) {
        r->inner_u[k] = u;
        r->inner_v[k] = v;
      } else {
        // A pull of 1 leaves the picture in place and 0 collapses it onto the innermost edge. With
        // inner 0.4, projected 0.6 and pull 0.5 the result is 0.5.
        u = r->inner_u[k] + r->pull_u * (u - r->inner_u[k]);
        v = r->inner_v[k] + r->pull_v * (v - r->inner_v[k]);
      }
      EftClampScreenUV(uv, u, v);
      return EftTexVertex{uv[0], uv[1], colour, p.x, p.y, p.z};
    };
    EftTexVertex* v = strip<EftTexVertex>(r, i, make);
    if (v == nullptr) return;
    EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, kEftTexVertexType, count, v, static_cast<int32_t>(r->draw_repeat));
  }
}

void EftShockRingBandFlat(EftShockRing* r) {
  const uint32_t colour = EftAlphaTimes(r->colour, r->strength);
  const int32_t count = 2 * (r->segments + 1);
  for (int32_t i = r->clock.broken; i < r->clock.grown; ++i) {
    const auto make = [&](int32_t, int32_t, const SdkVec3& p) { return EftColourVertex{colour, p.x, p.y, p.z}; };
    EftColourVertex* v = strip<EftColourVertex>(r, i, make);
    if (v == nullptr) return;
    EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, kEftColourVertexType, count, v, static_cast<int32_t>(r->draw_repeat));
  }
}

void EftShockRingBreakRing(EftShockRing* r) {
  const SdkVec3 centre = {r->placement.rows[3].x, r->placement.rows[3].y, r->placement.rows[3].z};
  float uc, vc;
  ProjectToScreenTex(&uc, &vc, &centre);
  const int32_t b = r->clock.broken;
  SdkVec3 p[3];
  float uv[3][2];
  // Walks the ring in the same zigzag order as the strip, keeping the last three points. The first
  // two only fill the window, so 12 segments give 26 points and 24 shards.
  for (int32_t j = 0; j < 2 * (r->segments + 1); ++j) {
    p[0] = p[1];
    p[1] = p[2];
    uv[0][0] = uv[1][0], uv[0][1] = uv[1][1];
    uv[1][0] = uv[2][0], uv[1][1] = uv[2][1];
    p[2] = point(r, j / 2, b + j % 2);
    float u, v, clamped_uv[3];
    ProjectToScreenTex(&u, &v, &p[2]);
    EftClampScreenUV(clamped_uv, uc + (2.0f - r->pull_u) * (u - uc), vc + (2.0f - r->pull_v) * (v - vc));
    uv[2][0] = clamped_uv[0];
    uv[2][1] = clamped_uv[1];
    if (j >= 2) EftRingShardSpawn(r, p, uv);
  }
}

}  // extern "C"
