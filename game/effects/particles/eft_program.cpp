// The particle program: wait bytes and commands read from the particle's definition, run
// from its pc until a wait. A run that reads past its section's end, or goes 4,096 steps
// without a wait (a loop that never waits), ends the particle.
#include "core/base/math_tables.h"
#include "effects/common/eft_rand.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_colour.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_frame_matrix.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/particles/eft_particle.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

// Interprets the byte program that changes a particle over time. EftpsRunProgram resumes at the
// stored pc and reads one byte at a time: values below 0x80 are waits, the rest are commands whose
// operands follow them in the stream. Operands have to be read in stream order and in full, or the
// next byte is taken for the wrong command. Commands that change a fading value first bring it to
// its present state, then set a new target that run_fades in the update file works toward. A
// particle ends through a life of -1, which its update acts on after the run.
constexpr uint32_t kStepsWithoutWait = 4096;
constexpr float kUnits = 10430.378f;
constexpr float kTwoPi = 6.2831855f;

// The program bytes with their end; a read past it marks the run bad.
class Reader {
 public:
  Reader(const uint8_t* program, const uint8_t* end, uint32_t pc) : base_(program), pc_(pc) {
    // A missing end, or one not after the program's start, leaves no room, so the first read marks
    // the run bad and the particle ends.
    const uintptr_t room = end != nullptr && end > program ? static_cast<uintptr_t>(end - program) : 0;
    // The particle stores its pc in 16 bits, so bytes beyond 0x10000 could not be resumed from.
    limit_ = room > 0x10000 ? 0x10000 : static_cast<uint32_t>(room);
  }
  bool bad() const { return bad_; }
  bool at_end() const { return pc_ >= limit_; }
  uint32_t pc() const { return pc_; }
  // The target is not checked here; the next read compares it with the limit.
  void jump(uint32_t pc) { pc_ = pc; }
  uint8_t u8() {
    if (pc_ >= limit_) {
      bad_ = true;
      return 0;
    }
    return base_[pc_++];
  }
  uint16_t u16() {
    // The low byte is read in its own statement, because the order of two reads within one
    // expression is not fixed.
    const uint8_t lo = u8();
    return static_cast<uint16_t>(lo | u8() << 8);
  }
  float f32() {
    uint8_t bytes[4];
    for (uint8_t& b : bytes) b = u8();
    float v;
    memcpy(&v, bytes, 4);
    return v;
  }
  uint32_t count() {
    const uint8_t first = u8();
    if ((first & 0x80) == 0) return first;
    // The high bit of the first byte announces a second one: 0x81 0x2C is 1 * 256 + 44 = 300
    // frames, while 0x2C alone is 44.
    return (first & 0x7Fu) * 256u + u8();
  }

 private:
  const uint8_t* base_;
  uint32_t pc_;
  uint32_t limit_ = 0;
  bool bad_ = false;
};

float r() { return effect_rand_unit(); }

uint8_t clamp_byte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
uint8_t* channel(EftRgba* c, int i) { return &c->r + i; }

// The colour as its running fade has brought it; the fade goes on from there.
void bake(EftRgba* current, const EftRgba& target, float* total, float left) {
  if (*total == 0.0f) return;
  *current = EftFadeMix(*current, target, left, *total);
  *total = left;
}

void bake_colour1(EftpsParticle* p) {
  bake(&p->colour1, p->colour1_target, &p->colour1_fade, p->colour1_left);
  // Without a running fade the target may be left from an earlier one, so it is set to the colour
  // before add_to_target builds on it.
  if (p->colour1_fade == 0.0f) p->colour1_target = p->colour1;
}

void bake_colour2(EftpsParticle* p) {
  bake(&p->colour2, p->colour2_target, &p->colour2_fade, p->colour2_left);
  if (p->colour2_fade == 0.0f) p->colour2_target = p->colour2;
}

void bake_pair(uint8_t* value, const uint8_t* target, float* total, float left) {
  if (*total == 0.0f) return;
  for (int i = 0; i < 2; ++i) {
    // The result lies between target and start by the share of time left: from 200 to 100 with 5
    // of 10 frames left it is 150. The caller's total then becomes 5, so the rest of the fade runs
    // on from 150 without a jump.
    value[i] = static_cast<uint8_t>(target[i] + static_cast<int32_t>(left / *total * static_cast<float>(value[i] - target[i])));
  }
  *total = left;
}

// A change to a target; without a running fade the colour takes it at once.
void add_to_target(EftRgba* current, EftRgba* target, float total, int i, int32_t d) {
  *channel(target, i) = clamp_byte(*channel(target, i) + d);
  // With no fade running nothing would carry the colour to its new target, so it is copied now.
  if (total == 0.0f) *channel(current, i) = *channel(target, i);
}

void start_fade(EftRgba* current, const EftRgba& target, float* total, float* left, uint32_t frames) {
  if (frames == 0) {
    *current = target;
    *total = 0.0f;
    *left = 0.0f;
    // Zero frames must not start a fade: the total is the divisor of the mix and its zero means
    // idle.
    return;
  }
  *total = *left = static_cast<float>(frames);
}

// Drops bit 7 and reads the doubled byte as signed, giving even steps from -128 to 126: 0x3F is
// 126 and 0x7F is -2.
int32_t signed_step(uint8_t s) { return static_cast<int8_t>(static_cast<uint8_t>(s << 1)); }

float quantised(uint8_t q) {
  if (q == 0) return r();
  // Gives one of q + 1 evenly spaced levels from 0 to 1. With q 4 and a draw of 0.5, 5 * 0.5 is
  // cut to 2 and the result is 0.5.
  return static_cast<float>(static_cast<int32_t>(static_cast<float>(q + 1) * r())) / static_cast<float>(q);
}

void size_fade(EftpsParticle* p, uint32_t frames, float target) {
  p->size_target = target;
  p->size_fade = static_cast<float>(frames);
  if (frames == 0) p->size = target;
}

void set_cell(EftpsParticle* p, uint32_t cell) {
  p->cell = static_cast<uint8_t>(cell);
  const EftpsTexGroup* g = EftDataSlotGroup(p->slot, p->group);
  // This sets the bit and does not clear it; command 0xA1 does that.
  if (g != nullptr && g->texture != nullptr && p->cell < g->cells) p->state |= kStateCellValid;
}

// The velocity turned to `angle` from `axis` at a random azimuth, its speed kept.
void turn_from(EftpsParticle* p, SdkVec3 axis, float angle) {
  SdkVec3 v = {p->velocity.x, p->velocity.y, p->velocity.z};
  const float speed = sdk_vec3_length(&v);
  sdk_vec3_normalize(&axis, &axis);
  // Without a speed or an axis there is no direction to turn, so the velocity stays as it is.
  if (speed == 0.0f || sdk_vec3_length(&axis) == 0.0f) return;
  // The helper axis must not be nearly parallel to the given one, or the cross product below would
  // shrink toward zero. For an axis along x it is y.
  const SdkVec3 other = fabsf(axis.x) < 0.9f ? SdkVec3{1.0f, 0.0f, 0.0f} : SdkVec3{0.0f, 1.0f, 0.0f};
  SdkVec3 u, w;
  sdk_vec3_cross(&u, &axis, &other);
  sdk_vec3_normalize(&u, &u);
  // Two perpendicular unit vectors give a unit vector, so this one needs no normalizing.
  sdk_vec3_cross(&w, &axis, &u);
  const int32_t tilt = static_cast<int32_t>(kUnits * angle);
  // A random share of a full turn picks the side, so repeated calls spread over a cone around the
  // axis.
  const int32_t phi = static_cast<int32_t>(kUnits * kTwoPi * r());
  const float st = MathSin16(tilt), ct = MathCos16(tilt), sp = MathSin16(phi), cp = MathCos16(phi);
  p->velocity.x = speed * (ct * axis.x + st * (cp * u.x + sp * w.x));
  p->velocity.y = speed * (ct * axis.y + st * (cp * u.y + sp * w.y));
  p->velocity.z = speed * (ct * axis.z + st * (cp * u.z + sp * w.z));
}

void set_speed(EftpsParticle* p, float s) {
  SdkVec3 v = {p->velocity.x, p->velocity.y, p->velocity.z};
  const float speed = sdk_vec3_length(&v);
  if (speed == 0.0f) return;
  // Scales the direction already there: (3, 0, 4) has speed 5, so a new speed of 10 doubles it to
  // (6, 0, 8). A negative speed reverses it.
  const float k = s / speed;
  p->velocity.x *= k, p->velocity.y *= k, p->velocity.z *= k;
}

void mirror(EftpsParticle* p, uint32_t bit, uint8_t mode) {
  switch (mode & 3) {
    case 0: p->state &= ~bit; break;
    case 1: p->state |= bit; break;
    case 2: p->state ^= bit; break;
    // Mode 3 picks set or clear by chance, so particles with the same program can face different
    // ways.
    default:
      if (r() >= 0.5f) {
        p->state |= bit;
      } else {
        p->state &= ~bit;
      }
  }
}

const SdkMat4* attach_matrix(const EftpsParticle* p, uint8_t n) {
  // The base shifts the points a program names and the sum wraps at 8: point 5 with base 6 is
  // point 3. The matrix is null until something has given the point one.
  return GameEftAttach[(n + p->attach_base) & 7].matrix;
}

void attract(EftpsParticle* p, uint8_t n, float strength, float radius) {
  const SdkMat4* m = attach_matrix(p, n);
  if (m == nullptr) return;
  SdkVec3 d = {m->rows[3].x - p->position.x, m->rows[3].y - p->position.y, m->rows[3].z - p->position.z};
  // This is the squared distance, compared with the squared radius below to spare a square root.
  const float e = sdk_vec3_dot(&d, &d);
  if (radius < 0.0f || e == 0.0f) return;
  if (e <= radius * radius) {
    // The particle has arrived. The run still goes on to its next wait, and the update then
    // releases the particle.
    p->life = -1.0f;
    return;
  }
  if (((n + p->attach_base) & 7) != 7) {
    // The pull falls off with distance, since the offset is divided by its squared length:
    // strength 1 at distance 2 adds a speed of 0.5.
    const float k = strength / e;
    p->velocity.x += d.x * k, p->velocity.y += d.y * k, p->velocity.z += d.z * k;
    return;
  }
  // Steering: the direction turns toward the point, the speed kept.
  SdkVec3 v = {p->velocity.x, p->velocity.y, p->velocity.z};
  const float speed = sdk_vec3_length(&v);
  SdkVec3 u, w;
  sdk_vec3_normalize(&u, &v);
  sdk_vec3_normalize(&w, &d);
  // A strength of 0.01 gives a factor of 1, which points the particle straight at the target in
  // one go; 0.005 goes half of the way.
  const float f = 100.0f * strength;
  SdkVec3 blend = {u.x + (w.x - u.x) * f, u.y + (w.y - u.y) * f, u.z + (w.z - u.z) * f};
  sdk_vec3_normalize(&blend, &blend);
  p->velocity.x = blend.x * speed, p->velocity.y = blend.y * speed, p->velocity.z = blend.z * speed;
}

uint32_t particle_rules_from(uint32_t rules) {
  // The same pairs as copied_rules in the pool file, in another order. The two must agree, or
  // children would keep different rules from the particles their emitter spawns.
  constexpr uint8_t kFrom[] = {5, 6, 7, 1, 9, 10, 11, 12};
  constexpr uint8_t kTo[] = {2, 3, 4, 0, 5, 6, 7, 8};
  uint32_t out = 0;
  for (int i = 0; i < 8; ++i) out |= ((rules >> kFrom[i]) & 1u) << kTo[i];
  return out;
}

enum ChildCopy { kCopyPosition, kCopyMotion };

void spawn_child(EftpsParticle* p, uint32_t def, ChildCopy copy, bool with_rules) {
  // The request carries no emitter, so the links and the emitter's count are filled in below. The
  // first update is held back for the same reason.
  EftpsParticle* c = EftpsSpawnFromDefinition(p, p->list, p->slot, EftDataSlotRef(p->slot, def), 0);
  if (c == nullptr) return;
  c->id = p->id;
  c->emitter = p->emitter;
  c->owner = p->owner;
  if (c->emitter != nullptr) {
    ++c->emitter->particle_count;
    if (with_rules) c->rules = particle_rules_from(c->emitter->rules);
  }
  c->time_scale = p->time_scale;
  EftpsParticleAttachFrame(c, p->frame);
  c->position = p->position;
  if (copy == kCopyMotion) c->velocity = p->velocity;
  // The child stands before its parent in the list, where the current pass will not reach it, so
  // it gets its first step here. That step may release it, so nothing uses it afterwards.
  EftpsUpdateParticle(c);
}

const SdkVec3* frame_translation(const EftpsFrame* f) { return f != nullptr ? &f->translation : nullptr; }

void spawn_emitter(EftpsParticle* p, uint32_t def, uint8_t order) {
  EftpsEmitter* e = EftpsEmitterCreate(static_cast<uint32_t>(p->list), p->slot, EftDataSlotRef(p->slot, def));
  if (e == nullptr) return;
  e->draw_order = order;
  e->id = p->id;
  const EftpsEmitter* from = p->emitter;
  if (from != nullptr) {
    e->follow = from->follow;
    e->rules = from->rules;
    if ((from->rules & kRuleChildDirection) != 0) e->direction = from->direction;
  }
  if ((p->rules & kParticleOwnFrame) == 0) EftpsEmitterAttachFrame(e, p->frame);
  e->owner = p->owner;
  e->position = {p->position.x, p->position.y, p->position.z};
  // In a shared frame the particle's position already has the right meaning.
  if (e->frame == p->frame) return;
  if (p->frame != nullptr) {
    // The frame's owner is brought up to date before its translation is read. Position 1 in a
    // frame at 10, moved to a frame at 4, becomes 1 + 10 - 4 = 7.
    if (p->frame->owner != nullptr) EftpsEmitterFollowUpdate(const_cast<EftpsEmitter*>(p->frame->owner));
    sdk_vec3_add(&e->position, &e->position, &p->frame->translation);
  }
  if (e->frame != nullptr) {
    EftpsEmitterFollowUpdate(e);
    sdk_vec3_sub(&e->position, &e->position, frame_translation(e->frame));
  }
}

void leave_frame(EftpsParticle* p) {
  EftpsFrame* f = p->frame;
  if (f == nullptr || f->face_camera != 0) return;
  // The owner's follow step comes first, so that the matrix is built from where the owner is now.
  if (f->owner != nullptr) EftpsEmitterFollowUpdate(const_cast<EftpsEmitter*>(f->owner));
  const SdkMat4* m = EftpsFrameBuildMatrix(f);
  const SdkVec3 at = {p->position.x, p->position.y, p->position.z};
  float out[3];
  for (int k = 0; k < 3; ++k) {
    const SdkVec3 axis = {m->rows[k].x, m->rows[k].y, m->rows[k].z};
    out[k] = sdk_vec3_dot(&axis, &at);
  }
  p->position = {out[0], out[1], out[2], 0.0f};
  EftpsParticleDetachFrame(p);
}

void parameter(EftpsParticle* p, uint8_t index, float value) {
  const EftpsParfunc* set = p->emitter != nullptr ? p->emitter->parfuncs : nullptr;
  if (set != nullptr && set->param != nullptr) {
    set->param(p, index, value);
    return;
  }
  // Without a set's own parameter function, a word of the record it holds.
  if (p->function_work != nullptr && index < sizeof(EftpsTrail) / 4) {
    memcpy(static_cast<uint8_t*>(p->function_work) + 4u * index, &value, 4);
  }
}

void axes(Reader& in, float* v, uint32_t mask, bool add) {
  for (int k = 0; k < 3; ++k) {
    // An axis left out of the mask has no operand in the stream, so the command's length depends
    // on its mask.
    if ((mask & (1u << k)) == 0) continue;
    const float value = in.f32();
    v[k] = add ? v[k] + value : value;
  }
}

void channel_fade(Reader& in, EftpsParticle* p, uint8_t op, bool second) {
  const uint32_t frames = in.count();
  EftRgba* current = second ? &p->colour2 : &p->colour1;
  EftRgba* target = second ? &p->colour2_target : &p->colour1_target;
  float* total = second ? &p->colour2_fade : &p->colour1_fade;
  float* left = second ? &p->colour2_left : &p->colour1_left;
  // The running fade is settled first, so a channel the command does not name stays at the value
  // it has now.
  second ? bake_colour2(p) : bake_colour1(p);
  EftRgba next = *current;
  for (int i = 0; i < 4; ++i) {
    if ((op & (1u << i)) != 0) *channel(&next, i) = in.u8();
  }
  *target = next;
  start_fade(current, *target, total, left, frames);
}

void pair_fade(Reader& in, uint8_t* value, uint8_t* target, float* total, float* left) {
  const uint32_t frames = in.count();
  const uint8_t m = in.u8();
  // This has to come before the targets change, since the present value is worked out from the old
  // target.
  bake_pair(value, target, total, *left);
  target[0] = (m & 1) != 0 ? in.u8() : value[0];
  if ((m & 8) != 0) target[1] = in.u8();
  if (frames == 0) {
    value[0] = target[0];
    *total = 0.0f;
    return;
  }
  *total = *left = static_cast<float>(frames);
}

void random_both(EftpsParticle* p, Reader& in) {
  uint8_t s[4];
  for (uint8_t& b : s) b = in.u8();
  bake_colour1(p);
  bake_colour2(p);
  for (int i = 0; i < 4; ++i) {
    // One draw per channel goes to both colours, which keeps their shift the same.
    const int32_t d = static_cast<int32_t>(static_cast<float>(signed_step(s[i])) * r());
    add_to_target(&p->colour1, &p->colour1_target, p->colour1_fade, i, d);
    add_to_target(&p->colour2, &p->colour2_target, p->colour2_fade, i, d);
  }
}

void random_masked(EftpsParticle* p, Reader& in) {
  const uint8_t mask = in.u8(), q = in.u8();
  bake_colour1(p);
  bake_colour2(p);
  const float shared = quantised(q);
  for (int i = 0; i < 4; ++i) {
    if ((mask & (1u << i)) == 0) continue;
    // Red, green and blue share one draw, so they move in proportion to their steps; alpha gets a
    // draw of its own.
    const float rr = i == 3 ? quantised(q) : shared;
    const int32_t d = static_cast<int32_t>(static_cast<float>(in.u8()) * 2.0f * rr);
    if ((mask & 0x10) != 0) add_to_target(&p->colour1, &p->colour1_target, p->colour1_fade, i, d);
    if ((mask & 0x20) != 0) add_to_target(&p->colour2, &p->colour2_target, p->colour2_fade, i, d);
  }
}

void random_colour(EftpsParticle* p, Reader& in, bool second) {
  second ? bake_colour2(p) : bake_colour1(p);
  EftRgba* current = second ? &p->colour2 : &p->colour1;
  EftRgba* target = second ? &p->colour2_target : &p->colour1_target;
  const float total = second ? p->colour2_fade : p->colour1_fade;
  for (int i = 0; i < 4; ++i) {
    const uint8_t s = in.u8();
    // The first colour can go up or down, the second only up: a byte of 0x70 is -32 for the first
    // and 224 for the second, before the random factor.
    const float step = second ? static_cast<float>(s) * 2.0f : static_cast<float>(signed_step(s));
    add_to_target(current, target, total, i, static_cast<int32_t>(step * r()));
  }
}

void orbit_speed(EftpsParticle* p, float s) {
  const EftpsEmitter* e = p->emitter;
  if (e == nullptr) return;
  // For an orbit particle this field is the radius fraction, so a speed of 0.1 leaves it unchanged
  // and sets a climb of 0.025 per step. A negative emitter radius adds a random factor.
  p->velocity.y *= e->radius < 0.0f ? s * r() * 10.0f : s * 10.0f;
  p->climb = s * 0.25f;
}

// Runs one command; false when the run stops (the particle's end).
bool command(EftpsParticle* p, Reader& in, uint8_t op) {
  if (op < 0xA0) {
    // The low three bits choose the axes and bit 3 adds instead of setting: 0x8D adds to position
    // x and z, and 0x92 sets velocity y.
    float* v = op < 0x90 ? &p->position.x : &p->velocity.x;
    axes(in, v, op & 7u, (op & 8) != 0);
    return true;
  }
  if (op >= 0xC0 && op < 0xE0) {
    // The low four bits name the channels: 0xC7 fades red, green and blue of the first colour, and
    // 0xD8 the alpha of the second.
    channel_fade(in, p, op, op >= 0xD0);
    return true;
  }
  switch (op) {
    case 0xA0: { const uint32_t n = in.count(); size_fade(p, n, in.f32()); break; }
    case 0xA1: p->state &= ~kStateCellValid; break;
    case 0xA2: p->gravity = in.f32(); p->state = p->gravity != 0.0f ? p->state | kStateGravity : p->state & ~kStateGravity; break;
    // A drag of 1 slows nothing, so it switches the drag step off.
    case 0xA3: p->drag = in.f32(); p->state = p->drag != 1.0f ? p->state | kStateDrag : p->state & ~kStateDrag; break;
    // A result of exactly 0 makes the particle endless.
    case 0xA6: { const uint16_t base = in.u16(), range = in.u16(); p->life = base + range * r(); break; }
    // The draw is cut to a whole number and compared with the byte: 30 ends the particle on draws
    // 0 to 30, and a byte of 0 still ends it on a draw of 0.
    case 0xA7: if (in.u8() >= static_cast<int32_t>(r() * 100.0f)) { p->life = -1.0f; return false; } break;
    case 0xA8: {
      float j[3];
      for (float& v : j) v = in.f32();
      float* pos = &p->position.x;
      // Spreads evenly to both sides: with 3, a draw of 0 gives -3, 0.5 gives 0 and values near 1
      // approach 3.
      for (int k = 0; k < 3; ++k) pos[k] += 2.0f * j[k] * r() - j[k];
      break;
    }
    case 0xA9: turn_from(p, {p->velocity.x, p->velocity.y, p->velocity.z}, in.f32()); break;
    case 0xAA: { const uint16_t base = in.u16(), range = in.u16(); spawn_child(p, base + static_cast<uint32_t>(range * r()), kCopyPosition, true); break; }
    case 0xAB: { const float s = in.f32(); p->velocity.x *= s, p->velocity.y *= s, p->velocity.z *= s; break; }
    case 0xAC: { const uint32_t n = in.count(); const float target = in.f32(); size_fade(p, n, target + in.f32() * r()); break; }
    case 0xAD: p->state |= kStateWhite; break;
    // The four commands write 0 to 3 into the two bits 0x60; 0xB0 gives 0x40.
    case 0xAE: case 0xAF: case 0xB0: case 0xB1: p->state = (p->state & ~0x60u) | ((op - 0xAEu) << 5); break;
    case 0xB2: leave_frame(p); break;
    case 0xB3: {
      const uint32_t n = in.count();
      const uint8_t a = in.u8(), b = in.u8(), c = in.u8();
      bake_pair(&p->user[1], p->pair_c_target, &p->pair_c_fade, p->pair_c_left);
      // User byte 0 changes at once, even when the other two fade.
      p->user[0] = a;
      p->pair_c_target[0] = b, p->pair_c_target[1] = c;
      if (n == 0) {
        p->user[1] = b, p->user[2] = c, p->pair_c_fade = 0.0f;
      } else {
        p->pair_c_fade = p->pair_c_left = static_cast<float>(n);
      }
      break;
    }
    case 0xB4: p->state |= kStateMark9; break;
    case 0xB5: p->state &= ~kStateMark9; break;
    case 0xB6: {
      const uint32_t n = in.count();
      // The turn is added to the target and not to the present angle, so a command during a
      // running turn adds up with it.
      p->rotation_target += in.f32();
      p->rotation_fade = static_cast<float>(n);
      if (n == 0) p->rotation = p->rotation_target;
      break;
    }
    case 0xB7: {
      const SdkMat4* m = attach_matrix(p, in.u8());
      if (m != nullptr) {
        // The velocity becomes the whole offset to the point, which a step of 1 covers at once.
        // Scaling it by 0.1 afterwards with 0xAB makes that about ten steps.
        p->velocity = {m->rows[3].x - p->position.x, m->rows[3].y - p->position.y, m->rows[3].z - p->position.z, 0.0f};
      }
      break;
    }
    // The operands before the last go through locals, because the order in which call arguments
    // are evaluated is not fixed.
    case 0xB8: { const uint8_t n = in.u8(); const float s = in.f32(); attract(p, n, s, in.f32()); break; }
    case 0xB9: case 0xF2: spawn_child(p, in.u16(), kCopyMotion, true); break;
    case 0xBA: random_colour(p, in, false); break;
    case 0xBB: random_colour(p, in, true); break;
    case 0xBC: { const uint8_t c = in.u8(), n = in.u8(); set_cell(p, (c + static_cast<uint32_t>(n * r())) & 0xFF); break; }
    case 0xBD: {
      const float base = in.f32(), range = in.f32();
      const float s = base + range * r();
      (p->state & kStateOrbit) != 0 ? orbit_speed(p, s) : set_speed(p, s);
      break;
    }
    case 0xBE: { const float x = in.f32(), y = in.f32(); p->velocity.x *= x, p->velocity.y *= y, p->velocity.z *= in.f32(); break; }
    case 0xBF: {
      const uint32_t point = (in.u8() + p->attach_base) & 7u;
      if ((p->state & kStateAttach) == 0 || ((p->state >> kStateAttachShift) & 7) != point) ++GameEftAttach[point].holders;
      p->state = (p->state & ~(7u << kStateAttachShift)) | kStateAttach | point << kStateAttachShift;
      break;
    }
    case 0xE0: random_both(p, in); break;
    // Operand 0 removes the per-frame function, so the set numbers are stored one higher.
    case 0xE1: { const uint8_t n = in.u8(); p->per_frame = n == 0 ? nullptr : EftpsGetParfuncUpdate(n - 1u); break; }
    case 0xE2: p->state |= kStateProgramMark; break;
    case 0xE3: p->user_byte = in.u8(); break;
    case 0xE4: mirror(p, kStateMirrorU, in.u8()); break;
    case 0xE5: mirror(p, kStateMirrorV, in.u8()); break;
    case 0xE6: p->state |= kStateTurn; break;
    case 0xE7: p->state &= ~kStateTurn; break;
    case 0xE8: {
      const float t = in.f32();
      if (t < 0.0f) {
        p->state &= ~kStateStretch;
      } else {
        p->state |= kStateStretch;
        p->tail_alpha = t;
      }
      break;
    }
    case 0xE9: random_masked(p, in); break;
    case 0xEA: pair_fade(in, p->pair_a, p->pair_a_target, &p->pair_a_fade, &p->pair_a_left); break;
    case 0xEB: pair_fade(in, p->pair_b, p->pair_b_target, &p->pair_b_fade, &p->pair_b_left); break;
    case 0xEC: { const uint8_t i = in.u8(); parameter(p, i, in.f32()); break; }
    case 0xED: {
      const float base = in.f32(), range = in.f32();
      // The value and its target shift together, so a running turn still has the same distance to
      // go.
      const float a = base + range * quantised(in.u8());
      p->rotation += a;
      p->rotation_target += a;
      break;
    }
    case 0xF0: { const uint16_t def = in.u16(); spawn_emitter(p, def, in.u8()); break; }
    case 0xF1: spawn_child(p, in.u16(), kCopyPosition, false); break;
    case 0xF4: {
      float v[4];
      for (float& f : v) f = in.f32();
      const EftpsEmitter* e = p->emitter;
      if (e != nullptr) turn_from(p, {e->direction.x + v[0], e->direction.y + v[1], e->direction.z + v[2]}, v[3]);
      break;
    }
    case 0xF7:
      p->state |= kStateMark29;
      if (p->batch != nullptr) p->batch->key_flags &= ~1u;
      break;
    case 0xFA: p->repeat_count = in.u8(); p->repeat_mark = static_cast<uint16_t>(in.pc()); break;
    // A count of 3 runs the body three times: the checks see 3 and 2 and jump, then see 1 and go
    // on. A count of 0 passes below 1 and keeps jumping. There is one mark and one counter, so
    // repeats do not nest.
    case 0xFB: if (p->repeat_count-- != 1) in.jump(p->repeat_mark); break;
    case 0xFC: p->loop_mark = static_cast<uint16_t>(in.pc()); break;
    // The body of such a loop needs a wait, or the run reaches its step limit and the particle
    // ends.
    case 0xFD: in.jump(p->loop_mark); break;
    case 0xFE: case 0xFF: p->life = -1.0f; return false;
    // An unassigned command is passed over as a single byte with no operands.
    default: break;
  }
  return true;
}

// A wait byte; true when the run goes on at once.
bool wait_byte(EftpsParticle* p, Reader& in, uint8_t b, float dt) {
  uint32_t n = b & 0x1Fu;
  // Bit 0x20 extends the count by a byte: 0x21 0x04 waits 260 steps. With the top bits at 01 a
  // cell byte follows: 0x45 0x03 shows cell 3 and waits 5.
  if ((b & 0x20) != 0) n = n * 256u + in.u8();
  if ((b >> 6) == 1) set_cell(p, in.u8());
  if (n == 0) return true;
  // The update subtracts dt each step, so at a steady time scale the count is in updates: 4 at a
  // dt of 0.5 is stored as 2.0 and lasts four.
  p->wait = static_cast<float>(n) * dt;
  return false;
}

}  // namespace

extern "C" {

void EftpsRunProgram(EftpsParticle* p, float dt) {
  if (p->program == nullptr) return;
  Reader in(p->program, GameEftSlots.ptl_end[p->slot & (kEftDataSlots - 1)], p->pc);
  for (uint32_t steps = 0; steps < kStepsWithoutWait; ++steps) {
    const uint8_t op = in.u8();
    const bool going = op < 0x80 ? wait_byte(p, in, op, dt) : command(p, in, op);
    // A command cut short has already acted on zeros in place of its missing operands, which no
    // longer matters as the particle ends below.
    if (in.bad()) break;
    // Stored after each command, so that the next run begins just behind the wait that stopped
    // this one.
    p->pc = static_cast<uint16_t>(in.pc());
    if (!going) return;
  }
  p->life = -1.0f;
}

}  // extern "C"
