/*
 * Hands out animators from one fixed pool, runs them frame by frame and returns them when they
 * finish. A caller takes an animator, links it into an owner's list and fills the union member
 * that matches its kind. EftAnimAdvance then passes each list entry to step, which writes through
 * the animator's target pointer and frees it once its frames run out. Freeing always unlinks, so
 * an animator has to be in a list before it is freed. Both pools are file state, so
 * EftScriptPoolsInit must run before an animator or animator task can be had.
 */
#include "effects/script/eft_animators.h"

#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/task.h"
#include "effects/script/eft_script.h"
#include "fighters/stage_col_ray.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kAnimTasks = 32;
constexpr uint32_t kAnimators = 300;
// A full turn is 65536 units, so 90 degrees become 16384.
constexpr float kDegreesToUnits = 182.04445f;

struct AnimPools {
  ItemPool* tasks;
  ItemPool* animators;
};
AnimPools pools;

// x^e for x >= 1 in double precision: whole exponents by squaring, others through the
// logarithm and the exponential.
double log_of(double x) {
  // Scales x to m * 2^k with m in [1, 2): 10 becomes 1.25 with k = 3. x must be positive, as 0
  // would never leave the second loop; power filters that out.
  int k = 0;
  while (x >= 2.0) x *= 0.5, ++k;
  while (x < 1.0) x *= 2.0, --k;
  // ln m = 2 * (z + z^3/3 + z^5/5 + ...). With m below 2, z stays under 1/3, so each term is less
  // than a ninth of the one before.
  const double z = (x - 1.0) / (x + 1.0), z2 = z * z;
  double term = z, sum = 0;
  for (int n = 1; n < 60; n += 2, term *= z2) sum += term / n;
  return 2.0 * sum + k * 0.69314718055994530942;
}

// Past these the double is infinite or 0: the halvings and doublings below would take up to
// 2^31 steps to get there.
constexpr double kExpOverflow = 710.0, kExpUnderflow = -746.0;

double exp_of(double y) {
  // The negated test also catches a NaN, which is returned as it came.
  if (!(y < kExpOverflow)) return y != y ? y : __builtin_inf();
  if (y < kExpUnderflow) return 0.0;
  const double ln2 = 0.69314718055994530942;
  // The cast truncates towards zero, so r keeps the sign of y and stays smaller than ln 2, where
  // the series converges fast. For y = -1, k is -1 and r about -0.307; the sum 0.736 is halved
  // once to 0.368.
  int k = static_cast<int>(y / ln2);
  const double r = y - k * ln2;
  double term = 1, sum = 1;
  // term becomes r^n / n! by one multiplication a round.
  for (int n = 1; n < 30; ++n) sum += term *= r / n;
  for (; k > 0; --k) sum *= 2.0;
  for (; k < 0; ++k) sum *= 0.5;
  return sum;
}

double power(double x, double e) {
  // The logarithm has no value here: 0 or a negative base gives 0, except that exponent 0 gives 1.
  if (x <= 0.0) return e == 0.0 ? 1.0 : 0.0;
  const auto whole = static_cast<int64_t>(e);
  if (static_cast<double>(whole) == e && whole >= 0 && whole < 64) {
    double out = 1, base = x;
    // Each set bit of n multiplies in the matching square: for exponent 5 (binary 101), out takes
    // x, skips x^2 and takes x^4.
    for (int64_t n = whole; n != 0; n >>= 1, base *= base) {
      if ((n & 1) != 0) out *= base;
    }
    return out;
  }
  return exp_of(e * log_of(x));
}

uint8_t to_byte(float v) {
  // Negative values and NaN end here, because converting them to an unsigned integer is undefined.
  // Fractions are cut, so 254.9 gives 254.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<uint32_t>(v));
}

void curve_step(EftAnimCurve& c) {
  // Counting comes before the blend, so the first frame already moves and the last reaches counter
  // == frames, where t is 1. With 10 frames and exponent 2, the fifth frame has t = 25 / 100 =
  // 0.25.
  if (c.counter < c.frames) ++c.counter;
  const auto t = static_cast<float>(power(c.counter, c.exponent) * c.factor);
  switch (c.value_type) {
    case kCurveScalar: {
      const float v = c.start[0] + t * (c.end[0] - c.start[0]);
      if (c.store == kCurveStoreByte) *static_cast<uint8_t*>(c.target) = to_byte(v);
      else memcpy(c.target, &v, sizeof v);
      break;
    }
    case kCurveMatrix: {
      // start[0] and end[0] hold the bits of 32-bit addresses here, not numbers. Both matrices are
      // read anew each frame, so they must outlive the animator, and changes to them show in the
      // result.
      const auto* from = reinterpret_cast<const SdkMat4*>(static_cast<uintptr_t>(__builtin_bit_cast(uint32_t, c.start[0])));
      const auto* to = reinterpret_cast<const SdkMat4*>(static_cast<uintptr_t>(__builtin_bit_cast(uint32_t, c.end[0])));
      auto* out = static_cast<SdkMat4*>(c.target);
      // All but the position comes straight from the end matrix. The result is built in a local,
      // so the target may be one of the two source matrices.
      SdkMat4 m = *to;
      m.rows[3].x = from->rows[3].x + t * (to->rows[3].x - from->rows[3].x);
      m.rows[3].y = from->rows[3].y + t * (to->rows[3].y - from->rows[3].y);
      m.rows[3].z = from->rows[3].z + t * (to->rows[3].z - from->rows[3].z);
      *out = m;
      break;
    }
    default: {
      const float* from = c.start;
      const float* to = c.end;
      if (c.value_type == kCurveVector) {
        from = reinterpret_cast<const float*>(static_cast<uintptr_t>(__builtin_bit_cast(uint32_t, c.start[0])));
        to = reinterpret_cast<const float*>(static_cast<uintptr_t>(__builtin_bit_cast(uint32_t, c.end[0])));
      }
      auto* out = static_cast<float*>(c.target);
      for (int i = 0; i < 3; ++i) out[i] = from[i] + t * (to[i] - from[i]);
      break;
    }
  }
}

void bounce_step(EftAnimator* a) {
  auto& b = a->bounce;
  SdkVec4& position = b.target->rows[3];
  position.x += b.speed.x, position.y += b.speed.y, position.z += b.speed.z;
  // For this kind kAnimSnap switches the ground test off.
  if ((a->flags & kAnimSnap) == 0) {
    const SdkVec3 at = {position.x, position.y, position.z};
    // The position rests half the radius above the ground. On contact y is put back there and the
    // vertical speed turns round: -4 with bounce 0.5 becomes 2.
    const float floor = StgColGroundHeight(&at) + b.radius * 0.5f;
    if (position.y < floor) {
      position.y = floor;
      b.speed.x *= b.bounce, b.speed.y *= -b.bounce, b.speed.z *= b.bounce;
    }
  }
  // Gravity is added after the bounce and before the drag, so drag also scales this frame's
  // gravity.
  b.speed.y += b.gravity;
  sdk_vec3_scale(&b.speed, &b.speed, b.drag);
}

// Kind 16 at the end of a phase: the target to one value, the next goal the other.
void blink_flip(EftAnimator* a) {
  auto& b = a->blink;
  // The phase alternates between 0 and all ones. In phase 0 the value runs from value_b to value_a
  // over duration_a frames, in the other from value_a to value_b over duration_b. With value_a 10,
  // value_b 2 and duration_b 4, the first flip from 0 sets 10 and a step of -2.
  b.phase = ~b.phase;
  const bool first = b.phase == 0;
  b.value = static_cast<float>(first ? b.value_b : b.value_a);
  *b.target = b.value;
  a->frames_left = first ? b.duration_a : b.duration_b;
  const auto goal = static_cast<float>(first ? b.value_a : b.value_b);
  b.step = a->frames_left > 0 ? (goal - b.value) / static_cast<float>(a->frames_left) : 0.0f;
  // A negative count is never lowered, so such a blink runs until its owner frees it.
  if (b.repeats > 0) --b.repeats;
}

// One frame of the animator; false once it is freed.
bool step(EftAnimator* a) {
  switch (a->kind) {
    case kAnimVector:
      for (int i = 0; i < 4; ++i) a->vector.target[i] += a->vector.step[i];
      break;
    case kAnimFloat: {
      float v = *a->scalar.target + a->scalar.step;
      // One wrap by 1 a frame: 1.25 becomes 0.25 and -1.25 becomes -0.25, while exactly 1 or -1
      // stays.
      if ((a->flags & kAnimWrap) != 0) v = v > 1.0f ? v - 1.0f : v < -1.0f ? v + 1.0f : v;
      *a->scalar.target = v;
      break;
    }
    case kAnimAccel:
    case kAnimAccelGoal:
      *a->accel.target += a->accel.speed;
      // The value moves before the speed changes, so n frames add n * speed + accel * n * (n - 1)
      // / 2: speed 1 and acceleration 2 give 1 + 3 + 5 = 9 in three frames.
      a->accel.speed += a->accel.accel;
      break;
    case kAnimAccelVector:
    case kAnimAccelVectorGoal: {
      auto& v = a->accel_vector;
      sdk_vec3_add(v.target, v.target, &v.speed);
      sdk_vec3_add(&v.speed, &v.speed, &v.accel);
      // On the last frame the exact goal replaces the sum, dropping the rounding error of the
      // additions.
      if (a->kind == kAnimAccelVectorGoal && a->frames_left == 1 && (a->flags & kAnimSnap) != 0) *v.target = v.goal;
      break;
    }
    case kAnimColour:
      // The running colour is kept in floats, since steps below 1 would be lost in the packed
      // bytes.
      for (int i = 0; i < 4; ++i) a->colour.colour[i] += a->colour.step[i];
      EftPackColour(a->colour.target, a->colour.colour);
      break;
    case kAnimByte:
      a->byte.value += a->byte.step;
      *a->byte.target = static_cast<uint8_t>(static_cast<int32_t>(a->byte.value));
      break;
    case kAnimRotation:
      MathMatRotAxis(a->rotation.target, a->rotation.axis, static_cast<int32_t>(kDegreesToUnits * a->rotation.speed));
      a->rotation.speed += a->rotation.accel;
      break;
    case kAnimBounce: bounce_step(a); break;
    case kAnimCurve: curve_step(a->curve); break;
    case kAnimBlink:
      // Tested before anything is written, so after the flip that uses up the last repeat the
      // target keeps that value, and the next frame frees the animator.
      if (a->blink.repeats == 0) {
        EftAnimFree(a);
        return false;
      }
      a->blink.value += a->blink.step;
      *a->blink.target = a->blink.value;
      // Blinks return here because frames_left counts one phase, not the animator's whole life.
      if (--a->frames_left <= 0) blink_flip(a);
      return true;
    default: break;
  }
  // The countdown follows the work, so an animator made with 0 frames still acts once.
  if (--a->frames_left > 0) return true;
  EftAnimFree(a);
  return false;
}

}  // namespace

extern "C" {

void EftScriptPoolsInit(void) {
  pools.tasks = TaskPoolCreate(kAnimTasks, sizeof(EftAnimTaskWork));
  pools.animators = HeapPoolCreate(kAnimators, sizeof(EftAnimator));
}

// Lists must be emptied first, as their animators lie in the pool released here. The cleared
// pointers make EftAnimNew and EftAnimTaskCreate return null afterwards.
void EftScriptPoolsTerm(void) {
  ItemPool** both[] = {&pools.tasks, &pools.animators};
  for (ItemPool** pool : both) {
    if (*pool != nullptr) HeapFree(&MainHeap, *pool);
    *pool = nullptr;
  }
}

EftAnimator* EftAnimNew(int32_t kind, int32_t frames) {
  auto* a = pools.animators != nullptr ? static_cast<EftAnimator*>(ItemPoolGet(pools.animators)) : nullptr;
  if (a == nullptr) return nullptr;
  // Pool items are reused; stale flags, curve counter or blink phase would otherwise carry over.
  memset(a, 0, sizeof *a);
  a->kind = kind;
  a->frames_left = frames;
  return a;
}

EftAnimator* EftAnimCurveNew(const EftAnimCurveParams* p) {
  EftAnimator* a = EftAnimNew(kAnimCurve, p->frames);
  if (a != nullptr) EftAnimCurveSet(a, p);
  return a;
}

// The curve counter is not reset, so the blend starts from the 0 that EftAnimNew left.
void EftAnimCurveSet(EftAnimator* a, const EftAnimCurveParams* p) {
  a->kind = kAnimCurve;
  a->frames_left = p->frames;
  a->flags = p->flags;
  EftAnimCurve& c = a->curve;
  c.store = p->store;
  c.value_type = p->value_type;
  c.target = p->target;
  c.frames = p->frames;
  c.exponent = p->exponent;
  // Computed once, so that each frame needs only one power.
  c.factor = 1.0 / power(p->frames, p->exponent);
  switch (p->value_type) {
    case kCurveScalar:
      memcpy(c.start, p->start, 4);
      memcpy(c.end, p->end, 4);
      break;
    case kCurveVectorCopied:
      memcpy(c.start, p->start, 12);
      memcpy(c.end, p->end, 12);
      break;
    default: {
      const auto from = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->start));
      const auto to = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->end));
      memcpy(c.start, &from, 4);
      memcpy(c.end, &to, 4);
      break;
    }
  }
}

EftAnimator* EftAnimCurveAdd(EftScript* instance, const EftAnimCurveParams* params) {
  EftAnimator* a = EftAnimCurveNew(params);
  if (a != nullptr) EftAnimLink(&instance->animators, a);
  return a;
}

void EftAnimLink(ListLink* list, EftAnimator* animator) { ListAppend(list, &animator->node, animator); }

void EftAnimAdvance(ListLink* list) {
  for (ListLink* at = list->prev; at != list;) {
    // step may free the node, so its neighbour is read beforehand.
    ListLink* before = at->prev;
    step(static_cast<EftAnimator*>(at->owner));
    at = before;
  }
}

void EftAnimFree(EftAnimator* animator) {
  ListUnlink(&animator->node);
  ItemPoolPut(pools.animators, animator);
}

void EftAnimFreeAll(ListLink* list) {
  while (list->next != list) EftAnimFree(static_cast<EftAnimator*>(list->next->owner));
}

int32_t EftAnimCount(const ListLink* list) {
  int32_t n = 0;
  for (const ListLink* at = list->next; at != list; at = at->next) ++n;
  return n;
}

void EftPackColour(uint32_t* target, const float* colour) {
  uint32_t word = 0;
  // {255, 128, 0, 64} packs to 0x400080FF.
  for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(to_byte(colour[i])) << (8 * i);
  *target = word;
}

void EftUnpackColour(uint32_t word, float* colour) {
  for (int i = 0; i < 4; ++i) colour[i] = static_cast<float>((word >> (8 * i)) & 0xFF);
}

// On null the animator has not been linked and stays with the caller. Owner, model and node state
// start null, for the caller to fill in.
EftAnimTaskWork* EftAnimTaskCreate(int list, EftAnimator* animator) {
  if (pools.tasks == nullptr) return nullptr;
  auto* work = static_cast<EftAnimTaskWork*>(TaskCreatePooled(list, EftAnimTask, pools.tasks));
  if (work == nullptr) return nullptr;
  memset(work, 0, sizeof *work);
  ListInitHead(&work->animators);
  EftAnimLink(&work->animators, animator);
  return work;
}

void EftAnimTaskFree(EftAnimTaskWork* work) {
  // The list head lives in the task's work, so the animators go back before the task is deleted.
  EftAnimFreeAll(&work->animators);
  TaskDelete(work);
}

}  // extern "C"
