// One simulation step of a particle: holding, fades, its program, life, motion, its attach
// point and its per-frame function.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "effects/particles/eft_data_set.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_frame_matrix.h"
#include "effects/particles/eft_owner_rules.h"
#include "effects/particles/eft_particle.h"
#include "effects/system/eft_manager.h"
#include "sdk/math.h"
#include "sdk/string.h"
#include "shared/pause_state.h"

// Advances particles by one step, list by list. EftpsUpdateParticle runs the fades first, then the
// program if its wait has run out, then life, motion, the attach point and the per-frame function.
// The program ends a particle by setting its life to -1, which the life check right after it turns
// into a release in the same step. Since a particle can be released during its own update, the
// function returns the node to go on from. Orbit particles reuse the velocity, gravity and drag
// fields for other values, so their motion takes a separate path.
extern PauseState GamePause;

namespace {

// Turns radians into the angle units of MathSin16 and MathCos16, with 65536 to a full turn:
// 10430.378 times 6.2831855 is 65536.
constexpr float kUnits = 10430.378f;

// Size and rotation approach their targets; at the end they land on them.
void approach(float* value, float target, float* left, float dt) {
  // Zero means no fade is running, and it would also be the divisor below. With a step of 1, going
  // from 0 to 10 in 5 frames gives 2, 4, 6, 8 and 10.
  if (*left == 0.0f) return;
  *value += (target - *value) / *left;
  *left -= dt;
  if (*left <= 0.0f) {
    *value = target;
    *left = 0.0f;
  }
}

// A fade whose drawn value is worked out when drawing: it counts down and then takes its target.
template <typename T>
void count_down(float* total, float* left, T* value, const T& target, float dt) {
  if (*total == 0.0f) return;
  *left -= dt;
  // Until the end the value keeps the colour or pair the fade started from, because the mix needs
  // both ends.
  if (*left > 0.0f) return;
  *value = target;
  *total = 0.0f;
  *left = 0.0f;
}

struct BytePair {
  uint8_t v[2];
};

void run_fades(EftpsParticle* p, float dt) {
  approach(&p->size, p->size_target, &p->size_fade, dt);
  approach(&p->rotation, p->rotation_target, &p->rotation_fade, dt);
  count_down(&p->colour1_fade, &p->colour1_left, &p->colour1, p->colour1_target, dt);
  count_down(&p->colour2_fade, &p->colour2_left, &p->colour2, p->colour2_target, dt);
  BytePair a, b, c;
  // Pair C lives in user bytes 1 and 2; byte 0 takes no part in the fade.
  memcpy(&a, p->pair_a, 2), memcpy(&b, p->pair_b, 2), memcpy(&c, &p->user[1], 2);
  count_down(&p->pair_a_fade, &p->pair_a_left, &a, *reinterpret_cast<const BytePair*>(p->pair_a_target), dt);
  count_down(&p->pair_b_fade, &p->pair_b_left, &b, *reinterpret_cast<const BytePair*>(p->pair_b_target), dt);
  count_down(&p->pair_c_fade, &p->pair_c_left, &c, *reinterpret_cast<const BytePair*>(p->pair_c_target), dt);
  memcpy(p->pair_a, &a, 2), memcpy(p->pair_b, &b, 2), memcpy(&p->user[1], &c, 2);
}

// The emitter's gravity serves as the turning speed here. A gravity of 0.01 gives 1043 units per
// step, about 63 steps for a full turn.
int32_t orbit_step(const EftpsEmitter* e) { return static_cast<int32_t>(kUnits * e->gravity * 10.0f); }

// The orbit's radius at height h for the radius fraction `fraction`.
float orbit_radius(const EftpsEmitter* e, float h, float fraction) {
  const int32_t spread = static_cast<int32_t>(kUnits * fabsf(e->spread));
  const float tangent = MathSin16(spread) / MathCos16(spread);
  // The orbit widens with height like a cone: radius 2, height 4, tangent 0.5 and fraction 0.5
  // give (2 + 2) * 0.5 = 2.
  return (fabsf(e->radius) + h * tangent) * fraction;
}

// The orbit's offset at `azimuth` on the circle of radius r at height h, tilted by the
// particle's two tilt angles.
SdkVec3 orbit_offset(const EftpsParticle* p, int32_t azimuth, float r, float h) {
  const float a = r * MathCos16(azimuth), b = r * MathSin16(azimuth), c = 2.0f * h;
  // The tilts are already in 16-bit angle units. With both at 0 the circle lies in x and y and the
  // height runs along z: radius 3, azimuth 0 and height 1 give (3, 0, 2).
  const int32_t t1 = static_cast<int32_t>(p->gravity), t2 = static_cast<int32_t>(p->drag);
  const float s1 = MathSin16(t1), c1 = MathCos16(t1), s2 = MathSin16(t2), c2 = MathCos16(t2);
  return {a * c2 + c * s2, c2 * (c * s1) + s2 * (-a * s1) + b * c1, c2 * (c * c1) + s2 * (-a * c1) - b * s1};
}

void orbit(EftpsParticle* p, const EftpsEmitter* e) {
  const float h = p->velocity.z += 0.5f * e->shape[0];
  p->velocity.x += static_cast<float>(orbit_step(e));
  // The radius uses the fraction from before the climb is added; EftpsOrbitTangent subtracts the
  // climb to get the same radius back.
  const float r = orbit_radius(e, h, p->velocity.y);
  p->velocity.y += p->climb;
  SdkVec3 at = orbit_offset(p, static_cast<int32_t>(p->velocity.x), r, h);
  if ((e->kind & kDefLocalMatrix) != 0) {
    SdkVec3 local;
    MtxTransformPoint(&local, &e->local, &at);
    at = local;
  } else {
    sdk_vec3_add(&at, &at, &e->position);
  }
  p->position = {at.x, at.y, at.z, 0.0f};
}

void fall(EftpsParticle* p, float dt) {
  const EftpsEmitter* e = p->emitter;
  float* v = &p->velocity.x;
  if (p->frame != nullptr && e != nullptr && (e->kind & kDefGravityIgnoresFrame) == 0) {
    const SdkMat4* m = p->frame->mode == 2 ? &p->frame->matrix : EftpsFrameBuildMatrix(p->frame);
    for (int k = 0; k < 3; ++k) {
      // The y of each normalized row is that axis's share of world up, so gravity still pulls down
      // in the world when the frame is turned. An identity matrix changes velocity.y alone, as in
      // the plain case below.
      SdkVec3 n = {m->rows[k].x, m->rows[k].y, m->rows[k].z};
      sdk_vec3_normalize(&n, &n);
      v[k] -= 0.5f * n.y * p->gravity * dt;
      v[k] -= 0.5f * n.y * p->gravity;
    }
    return;
  }
  p->velocity.y -= 0.5f * p->gravity * dt;
  p->velocity.y -= 0.5f * p->gravity;
}

void move(EftpsParticle* p, float dt) {
  // This must come before gravity and drag, since an orbit particle keeps its tilt angles in those
  // two fields.
  if ((p->state & kStateOrbit) != 0) {
    if (p->emitter != nullptr) orbit(p, p->emitter);
    return;
  }
  if ((p->state & kStateGravity) != 0) fall(p, dt);
  if ((p->state & kStateDrag) != 0) {
    // A drag of 1 keeps the whole velocity, 0.5 keeps 0.625 of it and 0 still keeps a quarter.
    const float keep = 0.25f + 0.75f * p->drag;
    p->velocity.x *= keep, p->velocity.y *= keep, p->velocity.z *= keep;
  }
  p->position.x += p->velocity.x * dt;
  p->position.y += p->velocity.y * dt;
  p->position.z += p->velocity.z * dt;
}

void write_attach_point(const EftpsParticle* p) {
  EftAttachPoint& point = GameEftAttach[(p->state >> kStateAttachShift) & 7];
  if (point.matrix == nullptr) {
    point.matrix = static_cast<SdkMat4*>(HeapAlloc(&MainHeap, sizeof(SdkMat4)));
    if (point.matrix == nullptr) return;
    sdk_mat4_identity(point.matrix);
    // Marks the block for let_go_attach_point to free with the last holder.
    point.owned = 1;
  }
  point.matrix->rows[3] = {p->position.x, p->position.y, p->position.z, 1.0f};
}

}  // namespace

extern "C" {

float EftpsParticleStep(const EftpsParticle* p) {
  const float emitter = p->emitter != nullptr ? p->emitter->time_scale : 1.0f;
  return p->time_scale * emitter * EftTimeScale();
}

int EftpsParticleHeld(const EftpsParticle* p) {
  if (GamePause.value != 0 || (p->state & kStatePaused) != 0) return 1;
  if (p->emitter != nullptr && (p->emitter->flags & kEmitterPaused) != 0) return 1;
  return EftOwnerRulesHold(EftParticleOwnerRules(p->rules), p->owner);
}

EftpsNode* EftpsUpdateParticle(EftpsParticle* p) {
  if (EftpsParticleHeld(p) != 0) return p->node.next;
  const float dt = EftpsParticleStep(p);
  run_fades(p, dt);
  if (p->wait != 0.0f) {
    p->wait -= dt;
    if (p->wait <= 0.0f) {
      // Zero leaves the program idle unless the run below sets a new wait.
      p->wait = 0.0f;
      EftpsRunProgram(p, dt);
    }
  }
  if (p->life != 0.0f) {
    p->life -= dt;
    if (p->life <= 0.0f) return EftpsParticleRelease(p);
  }
  move(p, dt);
  if ((p->state & kStateAttach) != 0) write_attach_point(p);
  if (p->per_frame != nullptr) {
    const int32_t result = p->per_frame(p);
    // A result of -2 drops the function and keeps the particle, while -1 releases the particle.
    if (result == -2) p->per_frame = nullptr;
    if (result == -1) return EftpsParticleRelease(p);
  }
  return p->node.next;
}

void EftpsOrbitTangent(const EftpsParticle* p, SdkVec3* out) {
  const EftpsEmitter* e = p->emitter;
  *out = {0.0f, 0.0f, 0.0f};
  if (e == nullptr) return;
  // The radius of the last step: its fraction before the climb was added.
  const float h = p->velocity.z, r = orbit_radius(e, h, p->velocity.y - p->climb);
  const int32_t azimuth = static_cast<int32_t>(p->velocity.x);
  const SdkVec3 now = orbit_offset(p, azimuth, r, h), before = orbit_offset(p, azimuth - orbit_step(e), r, h);
  SdkVec3 step;
  sdk_vec3_sub(&step, &now, &before);
  if ((e->kind & kDefLocalMatrix) != 0) {
    // The chord is a direction, so the local matrix rotates it without moving it.
    MtxRotateVector(out, &e->local, &step);
  } else {
    *out = step;
  }
}

void EftpsUpdateAll(uint32_t mask) {
  for (uint32_t n = 0; n < kParticleLists; ++n) {
    // A set bit leaves that list out of this pass.
    if ((mask & (1u << n)) != 0) continue;
    EftpsNode* head = EftpsParticleList(n);
    for (EftpsNode* node = head->next; node != head;) node = EftpsUpdateParticle(node->self);
  }
}

}  // extern "C"
