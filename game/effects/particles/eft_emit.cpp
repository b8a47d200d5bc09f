// One emission step of every live emitter: the stop rules, holding, following, the rate
// accumulator and the shapes that place each new particle.
#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "effects/common/eft_rand.h"
#include "effects/particles/eft_data_set.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_emitter_walk.h"
#include "effects/particles/eft_owner_rules.h"
#include "effects/particles/eft_particle.h"
#include "effects/system/eft_manager.h"
#include "fighters/chr_for_each.h"
#include "sdk/math.h"
#include "shared/pause_state.h"

extern PauseState GamePause;

namespace {

constexpr float kUnits = 10430.378f;  // 16-bit angle units per radian
constexpr float kTiny = 1.1754944e-38f;
constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kPi = 3.1415927f;
constexpr uint32_t kTeamStopFlag = 0x8000000;

// The fraction of a unit is cut off: 1 radian gives 10430.
int32_t units(float radians) { return static_cast<int32_t>(kUnits * radians); }

// atan2 in 16-bit units, a quarter turn (signed by y) when x is too small to divide by.
int32_t angle_of(float y, float x) {
  if (fabsf(x) < kTiny) return y < 0.0f ? -int32_t{kAngleQuarter} : int32_t{kAngleQuarter};
  return MathAtan2Angle16(y, x);
}

// The stop rule that is met (its bit), or 0.
uint32_t stop_rule_met(const EftpsEmitter* e) {
  // Only one rule is reported per step, and the team flag comes before the owner's action.
  if ((e->rules & kRuleStopOnTeamFlag) != 0 && (EftBattleFlags() & 0x400) != 0 &&
      ChrCountTeamFlags(-1, kChrWord560, kTeamStopFlag) != 0) {
    return kRuleStopOnTeamFlag;
  }
  const bool action_changed = e->owner != nullptr && e->owner->action != e->owner_action;
  return (e->rules & kRuleStopOnAction) != 0 && action_changed ? uint32_t{kRuleStopOnAction} : 0u;
}

// The turn that carries the local Z axis onto the unit direction d.
void turn_to(SdkMat4* r, const SdkVec3& d) {
  // `a` is the angle of d in the YZ plane and `b` its lean towards X, so the matrix's third row
  // (sin b, sin a cos b, cos a cos b) is d itself. For d = (0, 0, 1) both are 0 and the result is
  // the identity.
  const int32_t a = angle_of(d.y, d.z);
  const float sa = MathSin16(a), ca = MathCos16(a);
  const int32_t b = angle_of(d.x, d.y * sa + d.z * ca);
  const float sb = MathSin16(b), cb = MathCos16(b);
  *r = {{{cb, -sa * sb, -ca * sb, 0.0f}, {0.0f, ca, -sa, 0.0f}, {sb, sa * cb, ca * cb, 0.0f}, {0, 0, 0, 1.0f}}};
}

// Removes the scale of the followed matrix, which would otherwise stretch offsets and velocities.
void normalised_axis(SdkVec4* out, const SdkVec4& in) {
  SdkVec3 v = {in.x, in.y, in.z};
  sdk_vec3_normalize(&v, &v);
  *out = {v.x, v.y, v.z, 0.0f};
}

// The orientation every particle of one call is emitted in.
void orientation(const EftpsEmitter* e, float speed, SdkMat4* o) {
  sdk_mat4_identity(o);
  const uint32_t no_axes = kRuleNoFollowAxes | kRuleFollowTranslationOnly;
  if ((e->kind & kDefFollow) != 0 && e->follow != nullptr && (e->rules & no_axes) == 0 &&
      (e->flags & kEmitterIgnoreFollowAxes) == 0) {
    for (int i = 0; i < 3; ++i) normalised_axis(&o->rows[i], e->follow->rows[i]);
  }
  if ((e->kind & kDefLocalMatrix) != 0) sdk_mat4_mul(o, &e->local, o);
  // Shape 1 uses the direction as its velocity directly, so it is not turned here. A direction of
  // almost no length cannot be normalised and leaves the orientation as it is.
  if ((e->kind & kDefShapeMask) == 1 || speed <= kFloatEpsilon) return;
  SdkVec3 d;
  sdk_vec3_normalize(&d, &e->direction);
  SdkMat4 r;
  turn_to(&r, d);
  sdk_mat4_mul(o, o, &r);
}

// Values worked out once per EftpsEmit call and shared by its particles; k counts the even
// azimuths handed out so far.
struct Emission {
  EftpsEmitter* e;
  SdkMat4 o;
  float speed;
  int32_t start, step, k;  // even azimuths
  bool even;
};

bool circular(uint32_t shape) { return shape == 0 || shape == 3 || shape == 4 || shape == 6 || shape == 7; }

// Gravity and drag are parameters because emit_orbit sends other values in those two fields.
void spawn_at(EftpsEmitter* e, const SdkVec3& position, const SdkVec3& velocity, uint32_t extra_flags, float gravity,
              float drag) {
  EftpsSpawnRequest q = {};
  q.emitter = e;
  q.list = e->list;
  q.slot = e->slot;
  q.definition = e->definition;
  q.flags = e->flags | extra_flags;
  q.group = e->group;
  q.program = e->program;
  q.life = e->particle_life;
  q.position = position;
  q.velocity = velocity;
  q.size = e->size;
  q.gravity = gravity;
  q.drag = drag;
  q.first_update = 1;
  EftpsSpawnParticle(&q);
}

// The offset is turned and then added to the emitter's position; the velocity is only turned.
void place(Emission& m, const SdkVec3& offset, const SdkVec3& velocity) {
  SdkVec3 p, v;
  MtxTransformPoint(&p, &m.o, &offset);
  sdk_vec3_add(&p, &p, &m.e->position);
  MtxRotateVector(&v, &m.o, &velocity);
  spawn_at(m.e, p, v, 0, m.e->gravity, m.e->drag);
}

// k is raised before use, so the first particle sits one step past the start: start 100 and step
// 1000 give 1100, then 2100.
int32_t azimuth(Emission& m, int32_t random_one) {
  if (m.even) return m.start + ++m.k * m.step;
  return random_one;
}

void emit_circular(Emission& m, uint32_t shape) {
  const EftpsEmitter* e = m.e;
  const float* p = e->shape;
  float t = 1.0f, radius = fabsf(e->radius);
  // A negative radius keeps t at 1, which puts every particle on the rim with the full spread.
  if (e->radius >= 0.0f) {
    t = effect_rand_unit();
    // The root spreads particles evenly over the disc instead of crowding the centre: a random
    // 0.25 becomes 0.5, so a quarter of them fall within half the radius, which is a quarter of
    // the area.
    if (shape == 3 || shape == 4) t = sqrtf(t);
    radius = t * e->radius;
  }
  const int32_t phi = m.even ? azimuth(m, 0) : units((p[1] - p[0]) * effect_rand_unit()) + units(p[0]);
  int32_t theta;
  if (shape == 7) {
    // theta is measured from the local Z axis, so shape 7 shoots sideways, and the sign of the
    // spread decides which way it leans.
    theta = e->spread >= 0.0f ? kAngleQuarter + units(t * e->spread) : kAngleQuarter - units(t * fabsf(e->spread));
  } else if (shape == 6) {
    theta = units(fabsf(e->spread));
    if (fabsf(e->radius) < kTiny) {
      theta += p[2] < 0.0f ? kAngleHalf : 0;
    } else {
      // The angle off the axis whose tangent is radius / height: with both 1 it is 16384 - 8192 =
      // 8192 units, or 45 degrees. With no radius the particles go along the axis, or backwards
      // for a negative height.
      theta += kAngleQuarter - MathAtan2Angle16(p[2], e->radius);
    }
  } else {
    // The lean grows with t, the same fraction that sets the radius: a particle at the centre goes
    // straight ahead and one on the rim leans by the whole spread.
    theta = units(t * fabsf(e->spread));
  }
  SdkVec3 offset = {radius * MathCos16(phi), radius * MathSin16(phi), 0.0f};
  if (shape >= 6) {
    const float u = effect_rand_unit();
    offset.z = u * p[2];
    // Shape 6 narrows to a point at height p[2], while shape 7 stays a cylinder.
    if (shape == 6) offset.x *= 1.0f - u, offset.y *= 1.0f - u;
  }
  const float st = MathSin16(theta);
  float speed = m.speed;
  // In shape 3 the speed also falls towards the centre, in step with the radius.
  if (shape == 3) speed *= t;
  const SdkVec3 velocity = {speed * st * MathCos16(phi), speed * st * MathSin16(phi), speed * MathCos16(theta)};
  place(m, offset, velocity);
}

// Starts anywhere on the line from the emitter's position to the shape vector, and moves by the
// direction as given, length included.
void emit_line(Emission& m) {
  const float u = effect_rand_unit();
  const SdkVec3 offset = {u * m.e->shape[0], u * m.e->shape[1], u * m.e->shape[2]};
  place(m, offset, m.e->direction);
}

void emit_orbit(Emission& m) {
  EftpsEmitter* e = m.e;
  const float t = e->radius < 0.0f ? 1.0f : effect_rand_unit();
  const float az = m.even ? static_cast<float>(azimuth(m, 0)) : effect_rand_unit() * 65536.0f;
  const SdkVec4& z = m.o.rows[2];
  const int32_t tilt1 = angle_of(z.y, z.z);
  const float q = z.y * MathSin16(tilt1) + z.z * MathCos16(tilt1);
  const int32_t tilt2 = angle_of(z.x, q);
  // The fields carry other meanings here: velocity holds the azimuth in angle units and the radius
  // fraction, gravity and drag the two tilts of the orbit's axis. The orbit flag marks such a
  // particle, so code that reads these fields must test it.
  spawn_at(e, {0.0f, 0.0f, 0.0f}, {az, t, 0.0f}, kEmitterOrbitParticles, static_cast<float>(tilt1),
           static_cast<float>(tilt2));
}

// Moves a 0-1 coordinate to the nearer of two opposite faces.
float snap(float r) { return r > 0.5f ? 1.0f : 0.0f; }

void emit_box(Emission& m) {
  const float* p = m.e->shape;
  float r[3] = {effect_rand_unit(), effect_rand_unit(), effect_rand_unit()};
  // The mode is a set of bits, 1 for X, 2 for Y and 4 for Z, naming the axes whose faces may be
  // used. One of them is snapped per particle; mode 0 fills the whole volume.
  const int32_t mode = static_cast<int32_t>(p[kBoxFaceMode]);
  const float a = p[1], b = p[2], c = p[3];
  switch (mode) {
    case 1: r[0] = snap(r[0]); break;
    case 2: r[1] = snap(r[1]); break;
    case 4: r[2] = snap(r[2]); break;
    case 3: { const int i = a / (a + b) < effect_rand_unit() ? 1 : 0; r[i] = snap(r[i]); break; }
    case 5: { const int i = a / (a + c) < effect_rand_unit() ? 2 : 0; r[i] = snap(r[i]); break; }
    case 6: { const int i = b / (b + c) < effect_rand_unit() ? 2 : 1; r[i] = snap(r[i]); break; }
    case 7: {
      // Picks Z, Y or X in proportion to a*b, a*c and b*c. With a, b, c of 1, 2, 3, d is 1/11 and
      // the chances are 2/11, 3/11 and 6/11.
      const float d = 1.0f / (a * (b + c) + b * c), s = effect_rand_unit();
      const int i = s < d * a * b ? 2 : (1.0f - d * a * c < s ? 1 : 0);
      r[i] = snap(r[i]);
      break;
    }
    default: break;
  }
  SdkVec3 offset = {0.0f, 0.0f, 0.0f};
  const int axes[3] = {kBoxAxisX, kBoxAxisY, kBoxAxisZ};
  for (int i = 0; i < 3; ++i) {
    const SdkVec3 axis = {p[axes[i]], p[axes[i] + 1], p[axes[i] + 2]};
    SdkVec3 part;
    // The axes are full edges and the box is centred: for an edge of (4, 0, 0), r of 0 gives -2
    // and r of 1 gives 2.
    sdk_vec3_scale(&part, &axis, r[i] - 0.5f);
    sdk_vec3_add(&offset, &offset, &part);
  }
  // Particles leave along the box's Z axis, whichever face they start on.
  SdkVec3 v = {p[kBoxAxisZ], p[kBoxAxisZ + 1], p[kBoxAxisZ + 2]};
  sdk_vec3_normalize(&v, &v);
  sdk_vec3_scale(&v, &v, m.speed);
  place(m, offset, v);
}

void emit_sphere(Emission& m) {
  EftpsEmitter* e = m.e;
  const float* p = e->shape;
  SdkVec3 d;
  // A p[2] of 0, or of pi and more, means all directions; any other value is the half angle of a
  // cone around the local Z axis.
  if (p[2] == 0.0f || p[2] >= kPi) {
    d = {effect_rand(-1.0f, 1.0f), effect_rand(-1.0f, 1.0f), effect_rand(-1.0f, 1.0f)};
    sdk_vec3_normalize(&d, &d);
  } else {
    // The root keeps directions from bunching around the axis.
    const int32_t theta = static_cast<int32_t>(kUnits * p[2] * sqrtf(effect_rand_unit()));
    const int32_t phi = static_cast<int32_t>(kUnits * effect_rand_unit() * 6.2831855f);
    const float st = MathSin16(theta);
    d = {st * MathCos16(phi), st * MathSin16(phi), MathCos16(theta)};
  }
  const float radius = e->radius < 0.0f ? fabsf(e->radius) : e->radius * sqrtf(effect_rand_unit());
  SdkVec3 dir, v, position;
  MtxRotateVector(&dir, &m.o, &d);
  // The speed of this shape is p[0], not the length of the direction; a negative one moves
  // particles inward.
  sdk_vec3_scale(&v, &dir, p[0]);
  // Inward particles of a spread radius arrive together.
  if (e->radius > 0.0f && p[0] < 0.0f) sdk_vec3_scale(&v, &v, radius / e->radius);
  sdk_vec3_scale(&position, &dir, radius);
  SdkVec3 centre = e->position;
  if ((e->kind & kDefLocalMatrix) != 0) MtxTransformPoint(&centre, &m.o, &e->position);
  sdk_vec3_add(&position, &position, &centre);
  spawn_at(e, position, v, 0, e->gravity, e->drag);
}

void start_even(Emission& m, uint32_t shape) {
  // The number of particles this call will emit, so it must be read before the loop in EftpsEmit
  // uses up the accumulator. An accumulator of 4.3 over a full circle gives n 4 and a step of
  // 16384.
  const int32_t n = m.e->accumulator >= 2.0f ? static_cast<int32_t>(m.e->accumulator) : 1;
  const float r = effect_rand_unit();
  if (circular(shape)) {
    m.step = units(m.e->shape[1] - m.e->shape[0]) / n;
    // A random part of one step shifts the ring, so successive rings do not line up.
    m.start = units(m.e->shape[0]) + static_cast<int32_t>(static_cast<float>(m.step) * r);
  } else {
    m.step = static_cast<int32_t>(65536 / n);
    m.start = static_cast<int32_t>(r * 65536.0f);
  }
}

}  // namespace

extern "C" {

int EftpsEmitterHeld(const EftpsEmitter* e) {
  if (GamePause.value != 0 || (e->flags & kEmitterPaused) != 0) return 1;
  return EftOwnerRulesHold(e->rules, e->owner);
}

void EftpsEmitterFollowUpdate(EftpsEmitter* e) {
  if ((e->kind & kDefFollow) == 0 || e->follow == nullptr) return;
  // An emitter that follows rotation only keeps its position, unless the axes are switched off as
  // well.
  if ((e->rules & kRuleFollowRotationOnly) != 0 && (e->rules & kRuleNoFollowAxes) == 0) return;
  SdkVec3* target = &e->position;
  if (e->frame != nullptr &&
      (((e->kind & kDefSharedFrame) != 0 && e->frame->owner == e) || (e->rules & kRuleFollowFrame) != 0)) {
    // With a shared frame that this emitter owns, or under the frame rule, the frame moves instead
    // of the emitter's position, so the particles attached to that frame move too.
    target = &e->frame->translation;
  }
  MtxTransformPoint(target, e->follow, &e->local_offset);
}

float EftpsEmitterStep(const EftpsEmitter* e) { return EftTimeScale() * e->time_scale; }

void EftpsEmit(EftpsEmitter* e) {
  Emission m = {};
  m.e = e;
  m.speed = sdk_vec3_length(&e->direction);
  orientation(e, m.speed, &m.o);
  const uint32_t shape = e->kind & kDefShapeMask;
  m.even = e->spread < 0.0f;
  if (m.even) start_even(m, shape);
  // Takes whole particles and leaves the fraction for the next step: 2.7 emits two and keeps 0.7.
  // A shape without a branch below still uses up its count.
  while (e->accumulator >= 1.0f) {
    e->accumulator -= 1.0f;
    if (circular(shape)) {
      emit_circular(m, shape);
    } else if (shape == 1) {
      emit_line(m);
    } else if (shape == 2) {
      emit_orbit(m);
    } else if (shape == 5) {
      emit_box(m);
    } else if (shape == 8) {
      emit_sphere(m);
    }
  }
}

void EftpsEmitAll(uint32_t mask) {
  EftEmitterWalk& walk = GameEftEmitterWalk;
  // The next emitter is read back from the shared walk state, not from a local, so this emitter
  // may be killed during its own step and a change to walk.next by called code takes effect.
  for (EftpsEmitter* e = walk.live; e != nullptr; e = walk.next) {
    walk.current = e;
    walk.next = e->next;
    // A set bit skips that list altogether, ageing included: mask 4 skips list 2.
    if ((mask & (1u << e->list)) != 0) continue;
    const uint32_t stop = stop_rule_met(e);
    if (stop != 0) {
      e->life = 1.0f;
      e->rate = 0.0f;
      // The rule is cleared because it would otherwise set life back to 1 on every call; with a
      // step of 0.5 the emitter would never run out.
      e->rules &= ~stop;
    }
    if (EftpsEmitterHeld(e) != 0) continue;
    // Comes before emission, so that new particles start from the place the followed matrix has
    // now.
    EftpsEmitterFollowUpdate(e);
    if (e->ops != nullptr && e->ops->step != nullptr) e->ops->step(e);
    const float dt = EftpsEmitterStep(e);
    // Within its last unit of life an emitter adds its rate unscaled by the time step.
    const bool last = e->life > 0.0f && e->life <= 1.0f;
    const float rate = fabsf(e->rate);
    // A negative rate is steady: -0.5 at a step of 1 gives one particle every second step. A
    // positive rate is multiplied by a new random share each step.
    if (e->rate < 0.0f) {
      e->accumulator += last ? rate : rate * dt;
    } else {
      e->accumulator += (last ? e->rate : e->rate * dt) * effect_rand_unit();
    }
    if (e->accumulator >= 1.0f) EftpsEmit(e);
    // A life of exactly 0 means endless, so it is tested before the step is taken off. A life that
    // runs down to 0 is killed at once and so cannot turn into an endless one.
    if (e->life == 0.0f) continue;
    e->life -= dt;
    if (e->life <= 0.0f) EftpsEmitterKill(e);
  }
  // Leaves no pointer to an emitter behind once the walk is over.
  walk.current = nullptr;
  walk.next = nullptr;
}

}  // extern "C"
