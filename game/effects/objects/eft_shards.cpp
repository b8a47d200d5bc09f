/*
 * Carries triangular fragments from creation to release for two kinds of owner. An owner's ring
 * clock says when a ring breaks; the owner then passes triangles and their texture coordinates to
 * a spawn function, which gathers its settings and fills one record from the shared pool. Stepping
 * moves the shards of a list and gives finished ones back, and drawing sends those the owner's
 * callback accepts. Creation and stepping must be given the same mode bits, since the colour rate
 * is set in one and the fade in the other.
 */
#include "effects/objects/eft_shards.h"

#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/pool_links.h"
#include "effects/common/eft_rand.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/eft_unproject.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/effect_system.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace {

constexpr float kUnitsPerDegree = 182.04444f;
constexpr float kThird = 0.33329999446868896f;  // the stored constant, not exactly a third
constexpr float kPicture = 512.0f, kHundredth = 0.01f;

// Each owner kind's spin-axis counter, never reset.
int32_t shatter_axis, ring_axis;

uint32_t* pool_head() {
  ItemPool* pool = GameEffects.pools[kEftPoolShards];
  return pool != nullptr ? reinterpret_cast<uint32_t*>(&pool->free_head) : nullptr;
}

int32_t units(float degrees) { return static_cast<int32_t>(degrees * kUnitsPerDegree); }

// The result points at the owner's placement instead of copying it, so it must not outlast the
// owner.
EftShardSettings shatter_settings(const EftShatter* s) {
  uint32_t mode = 0;
  if ((s->flags & kEftShatterShardsFade) != 0) mode |= kEftShardFade | kEftShardStepByLife;
  if ((s->flags & kEftShatterScreen) != 0) mode |= kEftShardScreen;
  return {s->shard_times, s->motion, s->gravity, s->colour, s->end_colour, &s->placement, mode};
}

EftShardSettings ring_settings(const EftShockRing* r) {
  return {r->shard_times, r->motion, r->gravity, r->colour, r->end_colour, &r->placement, 0};
}

void step_one(EftShard* s, uint32_t mode) {
  SdkVec4& at = s->orientation.rows[3];
  // The move uses the velocity from before this step's acceleration, so the first step covers the
  // full starting velocity.
  at.x += s->velocity.x;
  at.y += s->velocity.y;
  at.z += s->velocity.z;
  sdk_vec3_add(&s->velocity, &s->velocity, &s->acceleration);
  SdkMat4 turned;
  sdk_mat4_mul(&turned, &s->orientation, &s->spin);
  s->orientation = turned;
  for (int i = 0; i < 4; ++i) s->colour[i] += s->colour_step[i];
  if (s->life > 0) {
    --s->life;
  } else {
    if ((mode & kEftShardFade) == 0) {
      // The phase runs 1, 2, 0 and round again, so a blinking shard shows on one step in three.
      if (++s->phase == 3) s->phase = 0;
    } else if (s->phase >= 0 && s->after_life != 0) {
      // Done once, as a phase of -1 bars a second pass. With alpha 90 and an after-life of 3 the
      // step is -30, and alpha gets to 0 on the step that frees the shard.
      s->colour_step[0] = s->colour_step[1] = s->colour_step[2] = 0.0f;
      s->colour_step[3] = -s->colour[3] / static_cast<float>(s->after_life);
      s->phase = -1;
    }
    // A shard lasts life + after-life + 1 steps. Once given back, the record belongs to the pool,
    // hence the return before the screen work below.
    if (--s->after_life < 0) {
      ListUnlinkKeep(&s->node);
      PoolGive(pool_head(), &s->pool_link);
      return;
    }
  }
  if ((mode & kEftShardScreen) != 0) {
    // Projecting the moved centre and unprojecting it again puts it back on the screen plane. The
    // screen place is kept so that the shatter's draw callbacks can repeat the second half.
    const SdkVec3 centre = {at.x, at.y, at.z};
    ProjectToScreenTex(&s->screen_u, &s->screen_v, &centre);
    SdkVec4 p;
    EftUnprojectScreen(&p, kPicture * s->screen_u, kPicture * s->screen_v);
    at = {p.x, p.y, p.z, at.w};
  }
}

}  // namespace

extern "C" {

void EftDirFromDegrees(SdkVec3* out, float a, float b) {
  // Angles of 0 and 0 give (0, 1, 0); 90 and 0 give (-1, 0, 0).
  const int32_t ua = units(a), ub = units(b);
  const float sa = MathSin16(ua), ca = MathCos16(ua);
  *out = {-sa * MathCos16(ub), ca, sa * MathSin16(ub)};
}

int EftRingClockTick(EftRingClock* c, int16_t rings, uint32_t* flags, uint32_t growing, uint32_t breaking) {
  // An interval of 0 or 1 adds a ring on each tick; 3 adds them on ticks 3, 6, 9 and so on.
  if ((*flags & growing) != 0 && ++c->grow_counter >= c->grow_interval) {
    c->grow_counter = 0;
    if (c->grown < rings && ++c->grown == rings) {
      *flags &= ~growing;
      // A negative delay becomes 1, and the countdown below takes it to 0 in this same call, so
      // breaking starts on the tick that adds the last ring. A positive delay counts from the
      // first tick and can run out while rings are still growing.
      if (c->break_delay < 0) c->break_delay = 1;
    }
  }
  if (c->break_delay > 0 && --c->break_delay == 0) *flags |= breaking;
  if ((*flags & breaking) == 0 || rings <= 0 || ++c->break_counter < c->break_interval) return 0;
  c->break_counter = 0;
  return 1;
}

void EftShardBlockTimes(EftShardTimes* times, EftRingClock* clock, const uint32_t* w) {
  times->after_life = static_cast<int16_t>(w[0]);
  times->life_min = static_cast<int16_t>(w[1]);
  times->life_max = static_cast<int16_t>(w[2]);
  clock->grow_interval = static_cast<int16_t>(w[3]);
  clock->break_interval = static_cast<int16_t>(w[4]);
  clock->break_delay = static_cast<int16_t>(w[5]);
}

void EftShardBlockMotion(EftShardMotion* m, const uint32_t* w) {
  // Fills the struct as nine consecutive floats in block order, so its fields must not be
  // reordered.
  float* out = &m->speed_min;
  for (int i = 0; i < 9; ++i) out[i] = __builtin_bit_cast(float, w[i]);
  m->speed_min *= kHundredth;
  m->speed_max *= kHundredth;
}

int EftRingClockBroke(EftRingClock* c, int16_t rings) { return ++c->broken >= rings ? 1 : 0; }

void EftShardMake(ListLink* list, const EftShardSettings* k, int32_t* axis, const SdkVec3* p, const float (*pairs)[2]) {
  uint32_t* head = pool_head();
  EftShard* s = head != nullptr ? reinterpret_cast<EftShard*>(PoolTake(head)) : nullptr;
  // An exhausted pool means no shard, and the axis counter stays where it was.
  if (s == nullptr) return;
  memset(reinterpret_cast<uint8_t*>(s) + sizeof s->pool_link, 0, sizeof *s - sizeof s->pool_link);
  ListInsertAfter(s, &s->node, list);
  const EftShardMotion& m = k->motion;
  s->life = EftRandInt(k->times.life_min, k->times.life_max);
  s->after_life = k->times.after_life;
  const float a = effect_rand(m.a_min, m.a_max);
  const float b = effect_rand(m.b_min, m.b_max);
  SdkVec3 local, direction;
  EftDirFromDegrees(&local, a, b);
  MtxRotateVector(&direction, k->placement, &local);
  sdk_vec3_scale(&s->velocity, &direction, effect_rand(m.speed_min, m.speed_max));
  const float span = static_cast<float>(s->life + s->after_life);
  sdk_vec3_scale(&s->acceleration, &s->velocity, (1.0f - m.keep) * (1.0f / span));
  // Gravity goes in after the direction has been turned by the placement, so it acts along world Y
  // however the owner is tilted.
  s->acceleration.y -= k->gravity;
  SdkVec3 centre;
  sdk_vec3_add(&centre, &p[0], &p[1]);
  sdk_vec3_add(&centre, &centre, &p[2]);
  // The corners are stored relative to this centre, so the slightly short third shifts the pivot
  // of the spin but not the triangle as first placed.
  sdk_vec3_scale(&centre, &centre, kThird);
  sdk_mat4_identity(&s->orientation);
  s->orientation.rows[3] = {centre.x, centre.y, centre.z, 1.0f};
  sdk_mat4_identity(&s->spin);
  if ((k->mode & kEftShardScreen) != 0) ProjectToScreenTex(&s->screen_u, &s->screen_v, &centre);
  for (int i = 0; i < 3; ++i) {
    sdk_vec3_sub(&s->corners[i], &p[i], &centre);
    s->uv[i][0] = pairs[i][0];
    s->uv[i][1] = pairs[i][1];
  }
  const float divisor = (k->mode & kEftShardStepByLife) != 0 ? static_cast<float>(s->life) : span;
  for (int i = 0; i < 4; ++i) {
    const float from = static_cast<float>((k->start_colour >> (8 * i)) & 0xFF);
    const float to = static_cast<float>((k->end_colour >> (8 * i)) & 0xFF);
    s->colour[i] = from;
    // From 255 to 55 with a life of 20 and an after-life of 30, the step is -10 by life and -4
    // otherwise. In step-by-life mode a life of 0 takes the whole change at once instead of
    // dividing by zero.
    s->colour_step[i] = (k->mode & kEftShardStepByLife) != 0 && s->life == 0 ? to - from : (to - from) / divisor;
  }
  const int32_t spin = EftRandInt(units(m.spin_min), units(m.spin_max));
  // Successive shards of one owner kind turn about axes 0, 1, 2, 0 and so on.
  MtxSetAxisRotation(&s->spin, *axis % 3, spin);
  ++*axis;
}

int32_t EftShardsStep(ListLink* list, uint32_t mode) {
  int32_t count = 0;
  for (ListLink* at = list->next; reinterpret_cast<uintptr_t>(at->owner) != kListHeadMark;) {
    EftShard* s = static_cast<EftShard*>(at->owner);
    step_one(s, mode);
    at = at->next;  // unlinking keeps the shard's own links
    // Shards freed in this step count too, so an owner sees 0 one step after its last shard has
    // gone.
    ++count;
  }
  return count;
}

void EftShardsGiveBack(ListLink* list) {
  uint32_t* head = pool_head();
  // The head still points at returned records afterwards, so the owner must not walk the list
  // again.
  for (ListLink* at = list->next; reinterpret_cast<uintptr_t>(at->owner) != kListHeadMark; at = at->next) {
    if (head != nullptr) PoolGive(head, &static_cast<EftShard*>(at->owner)->pool_link);
  }
}

void EftShardsDraw(ListLink* list, int (*drawn)(EftShard*, const void*), const void* owner) {
  for (ListLink* at = list->next; reinterpret_cast<uintptr_t>(at->owner) != kListHeadMark; at = at->next) {
    EftShard* s = static_cast<EftShard*>(at->owner);
    if (drawn(s, owner) != 0) EftShardDraw(nullptr, s);
  }
}

void EftShardSpawn(EftShatter* owner, const SdkVec3* points, const float (*pairs)[2]) {
  const EftShardSettings k = shatter_settings(owner);
  EftShardMake(&owner->shards, &k, &shatter_axis, points, pairs);
}

void EftRingShardSpawn(EftShockRing* owner, const SdkVec3* points, const float (*pairs)[2]) {
  const EftShardSettings k = ring_settings(owner);
  EftShardMake(&owner->shards, &k, &ring_axis, points, pairs);
}

int32_t EftShatterShardsStep(EftShatter* owner) {
  return EftShardsStep(&owner->shards, shatter_settings(owner).mode);
}

// Mode 0 makes ring shards blink instead of fade and leaves them off the screen plane.
int32_t EftRingShardsStep(EftShockRing* owner) { return EftShardsStep(&owner->shards, 0); }

int EftShardDraw(void*, EftShard* s) {
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), 3 * sizeof(EftTexVertex)));
  if (v == nullptr) return 0;
  const uint32_t colour =
      EftColourByte(s->colour[0]) | EftColourByte(s->colour[1]) << 8 | EftColourByte(s->colour[2]) << 16 |
      EftColourByte(s->colour[3]) << 24;
  for (int i = 0; i < 3; ++i) {
    SdkVec3 p;
    MtxTransformPoint(&p, &s->orientation, &s->corners[i]);
    v[i] = {s->uv[i][0], s->uv[i][1], colour, p.x, p.y, p.z};
  }
  gu_draw_array(GE_PRIM_TRIANGLES, kEftTexVertexType, 3, nullptr, v);
  return 0;
}

}  // extern "C"
