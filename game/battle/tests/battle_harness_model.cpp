#include "battle_harness_model.h"

#include <cmath>

namespace battle_harness {

namespace {

using kelprun::u32;

constexpr int kStand = 0, kWalk = 1, kWalkBack = 2, kWalkEnd = 22;
constexpr u32 kForward = 0x8, kBack = 0x4, kDirections = 0xF;
constexpr float kWalkSpeed = 0.05f, kWalkBackSpeed = -0.03f, kBodyRadius = 0.4f, kGaugeTop = 3.0f;
constexpr int kMaxLife = 300;  // the set's 200 for a side of one fighter
constexpr int kHitStop = 8, kStop = 4, kStopDelay = 2;
constexpr u32 kFlashRed = 0xFF3030FF, kFlashWhite = 0xFFFFFFFF, kModelColour = 0xFFFFFFFF;
constexpr int kFadeFrames = 10;

// The colour flash's state and its tick.
struct Flash {
  u32 a = 0, b = 0, colour = 0;
  int frame = 0, period = 0, passes = 0, phase = 0;  // phase 0 A to B, 1 B to A, -1 the fade

  static u32 blend(u32 from, u32 to, int k) {
    u32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int x = static_cast<int>((from >> shift) & 0xFF), y = static_cast<int>((to >> shift) & 0xFF);
      out |= (static_cast<u32>(x + (((y - x) * k) >> 8)) & 0xFF) << shift;
    }
    return out;
  }
  void tick() {
    if (passes == 0) return;
    frame += 1;
    const int k = 255 * frame / period;
    colour = phase == 1 ? blend(b, a, k) : blend(a, b, k);
    if (frame < period) return;
    passes -= 1;
    if (phase != -1) frame = 0, phase = phase == 0 ? 1 : 0;
    if (passes == 0 && phase != -1) frame = 0, phase = -1, passes = 1, period = kFadeFrames, a = colour, b = kModelColour;
  }
};

struct Fighter {
  ModelFighter out;
  float prev = 0.0f, speed = 0.0f;
  int pending_hit_stop = 0, pending_stop = 0, stop_delay = 0;
  int pending_damage = 0;
  float pending_gauge = 0.0f;
  bool changed = false;
  Flash flash;
};

float life_ratio(const Fighter& f) {
  if (f.out.damage == 0) return 1.0f;
  return static_cast<float>(kMaxLife - f.out.damage) / static_cast<float>(kMaxLife);
}

// A gain gets the bonus of the life left when it is added.
void add_gauge(Fighter& f, float x) {
  const float r = life_ratio(f);
  x *= 1.0f;
  if (r < 0.25f) {
    x *= 1.3f;
  } else if (r < 0.5f) {
    x *= 1.2f;
  } else if (r < 0.75f) {
    x *= 1.1f;
  }
  const float p = f.pending_gauge + x;
  f.pending_gauge = p > kGaugeTop ? kGaugeTop : p;
}

void drive(int n, Fighter& a, Fighter& d) {
  switch (n) {
    case kFirstHit:
      a.pending_hit_stop = d.pending_hit_stop = kHitStop;
      d.pending_damage += 100;
      add_gauge(a, 0.5f);
      d.flash = {kFlashRed, kFlashWhite, 0, 0, 8, 2, 0};
      break;
    case kSecondHit:
      d.pending_damage += 150;
      add_gauge(d, 0.5f);
      d.pending_stop = kStop, d.stop_delay = kStopDelay;
      break;
    case kGains:
      add_gauge(d, 0.5f);
      add_gauge(a, 0.9f);
      break;
    case kFullGauge: add_gauge(a, 2.0f); break;
    default: break;
  }
}

// The control pass's counting down, then its pull and the pending stop's start.
void control_pass(Fighter& f) {
  if (f.out.hit_stop != 0) {
    f.out.hit_stop -= 1;
  } else if (f.out.stop > 0) {
    f.out.stop -= 1;
  }
  if (f.out.hit_stop == 0 && f.pending_hit_stop != 0) f.out.hit_stop = f.pending_hit_stop, f.pending_hit_stop = 0;
  if (f.pending_stop == 0) return;
  if (f.stop_delay != 0) {
    f.stop_delay -= 1;
  } else {
    f.out.stop = f.pending_stop, f.pending_stop = 0;
  }
}

// The selection chain's plain controls: forward walks, back walks back, the stick let go ends
// a walk and stands.
int stick_action(int action, u32 held) {
  switch (held & kDirections) {
    case kForward: return kWalk;
    case kBack: return kWalkBack;
    default: return action == kWalk || action == kWalkBack ? kWalkEnd : kStand;
  }
}

// The vitals and the flash; then, free of every stop, the chain: the root's movement and the
// action picked from the input, current at once.
void control_step(Fighter& f, u32 held) {
  if (f.pending_damage != 0) {
    const int t = f.out.damage + f.pending_damage;
    f.out.damage = t > kMaxLife ? kMaxLife : t;
    f.pending_damage = 0;
    if (life_ratio(f) <= 0.2f) f.out.vitals_flags |= 0x2;
  }
  const float g = f.out.gauge + f.pending_gauge;
  f.out.gauge = g < 0.0f ? 0.0f : g > kGaugeTop ? kGaugeTop : g;
  f.pending_gauge = 0.0f;
  f.flash.tick();
  f.out.flash_colour = f.flash.colour;
  if (f.out.hit_stop != 0 || f.out.stop != 0) return;
  f.prev = f.out.z;
  const int action = stick_action(f.out.action, held);
  f.changed = action != f.out.action;
  f.out.action = action;
}

// Overlapping body spheres push both apart by half the depth each, the pusher (fighter 0,
// the first team list's) back also by half its root's move.
void body_push(Fighter& p, Fighter& r) {
  p.out.pushed = r.out.pushed = false;
  const float dz = p.out.z - r.out.z;
  const float depth = (kBodyRadius + kBodyRadius) - std::sqrt(dz * dz);
  if (!(depth > 0.0f)) return;
  const float n = dz < 0.0f ? -1.0f : 1.0f;
  const float hp = 0.5f * std::fabs(p.out.z - p.prev), hr = 0.5f * std::fabs(r.out.z - r.prev);
  p.out.z = p.out.z + n * (hp + depth * 0.5f);
  r.out.z = r.out.z - n * (hr + depth * 0.5f);
  p.out.pushed = r.out.pushed = true;
}

// A new action's commit: the scene's speeds for it along the facing.
void commit(Fighter& f, float direction) {
  if (!f.changed) return;
  f.changed = false;
  const float speed = f.out.action == kWalk ? kWalkSpeed : f.out.action == kWalkBack ? kWalkBackSpeed : 0.0f;
  f.speed = speed * direction;
}

}  // namespace

std::vector<ModelFrame> model_frames(const std::vector<HarnessFrame>& recorded) {
  Fighter f[2];
  f[0].out.z = f[0].prev = -0.5f * kApart;
  f[1].out.z = f[1].prev = 0.5f * kApart;
  std::vector<ModelFrame> out;
  for (std::size_t n = 0; n < recorded.size(); ++n) {
    drive(static_cast<int>(n), f[0], f[1]);
    for (Fighter& x : f) control_pass(x);
    for (int i = 0; i < 2; ++i) control_step(f[i], recorded[n].fighters[i].input_held);
    for (Fighter& x : f) x.out.z = x.out.z + x.speed;
    body_push(f[0], f[1]);
    commit(f[0], 1.0f);
    commit(f[1], -1.0f);
    out.push_back({f[0].out, f[1].out});
  }
  return out;
}

}  // namespace battle_harness
