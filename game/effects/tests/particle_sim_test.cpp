// Emitters, particles, their programs and function sets and the manager task, recompiled and
// under qemu-mipsel: each case's reports against the values its rules give, and both builds'
// words equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "game_particle_sim_program_program.h"
#include "result_parts.h"
#include "support/guest_program_run.h"
#include "talvok/asset_writer/par_writer.h"
#include "talvok/asset_writer/particle_program_writer.h"

namespace {

namespace aw = talvok::asset_writer;
using effect_test::parts;
using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// All ones stands for "nothing": a refused creation, a particle without a ring, a state not yet
// seen in a display list, and what Log::word returns past the end.
constexpr u32 N = 0xFFFFFFFFu;
constexpr u32 kSlot = 5;
// Script opcodes, numbered from 1 in this order. Operands follow their opcode inline: kCreate
// takes list, slot and definition; kPoke takes emitter index, byte offset and the new word. A
// missing or extra operand would shift the rest of the script.
enum Op : u32 {
  kCreate = 1, kPoke, kFrames, kParticles, kEmitters, kBatches, kMessage, kSeeds, kParfunc, kTrails, kIds,
  kAttachAt, kPause, kTimeScale, kRunTasks, kScale, kFreeEmitter, kSendList, kTextures, kDraw
};
// Byte offsets in the emitter record.
constexpr u32 kEmitterRate = 8, kEmitterPosition = 32, kEmitterLife = 132;

u32 fbits(float f) { return std::bit_cast<u32>(f); }
float as_float(u32 w) { return std::bit_cast<float>(w); }

// One particle as kParticles reports it, in 14 words. Cell, list and program position share a
// single word there, so this struct can't be copied over the log directly.
struct Particle {
  u32 state;
  float life, pos[3], vel[3], size, rotation;
  u32 colour, cell, list, pc, id;
  float wait;
};

struct Emitter {
  u32 id;
  float life, accumulator, rate;
  u32 particles;
};

// The words of one case, read in the order its script reports them.
class Log {
 public:
  // Keeps a reference, not a copy, so the vector passed in must outlive the Log.
  explicit Log(const std::vector<u32>& words) : w_(words) {}
  // Running past the end records a failure and yields N rather than throwing, so the check goes on
  // to its own expectations.
  u32 word() {
    if (at_ >= w_.size()) {
      ADD_FAILURE() << "the log ends early";
      return N;
    }
    return w_[at_++];
  }
  float real() { return as_float(word()); }
  // The first word is the particle count and sizes the vector; the loop then reads the fields in
  // report order, so its statements can't be swapped.
  std::vector<Particle> particles() {
    std::vector<Particle> out(word());
    for (Particle& p : out) {
      p.state = word();
      p.life = real();
      for (float& v : p.pos) v = real();
      for (float& v : p.vel) v = real();
      p.size = real();
      p.rotation = real();
      p.colour = word();
      const u32 packed = word();
      // Bits 0-7 hold the cell, 8-15 the list and 16-31 the program position: 0x00040302 gives
      // cell 2, list 3 and position 4.
      p.cell = packed & 0xFF, p.list = (packed >> 8) & 0xFF, p.pc = packed >> 16;
      p.id = word();
      p.wait = real();
    }
    return out;
  }
  std::vector<Emitter> emitters() {
    std::vector<Emitter> out(word());
    // Braced initialisation evaluates its items left to right, so the five reads follow the
    // report's order; a plain constructor call would not promise that.
    for (Emitter& e : out) e = {word(), real(), real(), real(), word()};
    return out;
  }
  // Each particle's ring: head, count and length, and the recorded x values.
  struct Ring {
    // The -1 defaults stay for a particle that has no ring, which sets it apart from a ring with
    // nothing recorded yet (count 0).
    i32 head = -1, count = -1, length = -1;
    std::vector<float> xs;
  };
  std::vector<Ring> trails() {
    std::vector<Ring> out(word());
    for (Ring& r : out) {
      const u32 packed = word();
      // A particle without a ring reports this single word and no x values, so nothing more may be
      // read for it.
      if (packed == N) continue;
      r = {static_cast<i32>(packed & 0xFF), static_cast<i32>((packed >> 8) & 0xFF), static_cast<i32>(packed >> 16), {}};
      // Only the recorded entries follow, so the loop runs to the count and not to the ring's
      // length.
      for (i32 i = 0; i < r.count; ++i) r.xs.push_back(real());
    }
    return out;
  }
  std::vector<u32> words(std::size_t n) {
    std::vector<u32> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(word());
    return out;
  }
  // The words no check has read. The test wants 0 here, so a check must consume all that its
  // script reports, down to emitter ids it has no use for.
  std::size_t left() const { return w_.size() - at_; }

 private:
  const std::vector<u32>& w_;
  std::size_t at_ = 0;
};

// One scenario: the function set file, the batch specs as capacity and attribute word, the script,
// and the check that reads back its reports. The script and the check must agree word for word on
// what is reported.
struct Case {
  std::string what;
  std::vector<u8> par;
  std::vector<std::pair<i32, u32>> specs;
  std::vector<u32> ops;
  std::function<void(Log&)> check;
};

// A program that runs past its section's end ends its particle, so every program here ends
// in a long wait.
aw::ParDef still(std::vector<aw::ParOp> program = {{"wait", {8000}}}, u16 life = 100) {
  // The rate is left at the writer's default of -1, which gives one particle a sub-step and so two
  // a frame; kill_case and pause_case count on that.
  aw::ParDef d;
  d.direction[2] = 0.0f;  // no speed, no turn: particles start at the emitter
  d.particle_life = life;
  d.program = aw::write_particle_program(program);
  return d;
}

std::vector<u8> set_of(const std::vector<std::optional<aw::ParDef>>& defs, u32 slot = kSlot, u32 cells = 4) {
  // The slot is written into the set itself, so scripts must create from this same slot. The set
  // has one texture group; pass_words_case builds its own file because it needs three.
  const aw::ParPtl ptl{0, static_cast<u16>(slot), 0, defs};
  return aw::write_par({{"ptl", aw::write_ptl_section(ptl)}, {"txg", aw::write_txg_section({aw::ParGroup{cells}})}});
}

// One emitter of definition `def` that emits one particle and stops.
// An emitter of the next index that emits one particle at its first step, and stops.
std::vector<u32> one_shot(u32 emitter, u32 def, u32 slot = kSlot) {
  // Rate -1 spawns one particle in the first sub-step and life 1 ends the emitter there. `emitter`
  // must be the index this creation receives, since the pokes use it. Creation reports the id, one
  // word that the check has to read; the pokes report nothing.
  return {kCreate, 0, slot, def, kPoke, emitter, kEmitterRate, fbits(-1.0f), kPoke, emitter, kEmitterLife, fbits(1.0f)};
}

std::vector<u32> cat(std::initializer_list<std::vector<u32>> parts) {
  std::vector<u32> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

float angle_of(const Particle& p) { return std::atan2(p.pos[1], p.pos[0]); }

// Ids run to 65535 and wrap to 256.
Case ids_case() {
  // The first id handed out is 257, so 65279 ids reach 257 + 65279 - 1 = 65535. The two single
  // requests after that show the wrap to 256 and the normal count from there.
  return {"ids past 65535 wrap to 256", set_of({still()}), {}, {kIds, 65279, kIds, 1, kIds, 1},
          [](Log& log) { EXPECT_EQ(log.words(3), (std::vector<u32>{65535, 256, 257})); }};
}

// Creation refuses lists above 7, slots above 127 and definitions the slot does not hold.
Case refusals_case() {
  // The three refused creations come first, so the last one also shows that a refusal uses up no
  // id: it still receives 257.
  return {"creation refusals", set_of({still()}), {},
          {kCreate, 8, kSlot, 0, kCreate, 0, 128, 0, kCreate, 0, kSlot, 1, kCreate, 7, kSlot, 0},
          [](Log& log) {
            EXPECT_EQ(log.word(), N) << "list 8";
            EXPECT_EQ(log.word(), N) << "slot 128";
            EXPECT_EQ(log.word(), N) << "definition 1 of 1";
            EXPECT_EQ(log.word(), 257u) << "list 7 takes the first id";
          }};
}

// A steady rate of -2 emits exactly two particles a sub-step; the starting accumulators.
Case rates_case() {
  // Flag 0x100 makes an emitter start with a full accumulator. A negative rate is an exact count
  // per sub-step; a positive one starts just below 1, at 1 - 2^-23.
  aw::ParDef steady = still();
  steady.rate = -2.0f;
  aw::ParDef full = still();
  full.rate = 3.0f;
  full.flags = 0x100;
  aw::ParDef full_steady = still();
  full_steady.rate = -0.5f;
  full_steady.flags = 0x100;
  // Emitters are reported straight after creation, before a step can change their accumulators.
  // The second report follows two more creations with no frame in between, for the same reason.
  return {"rate -2 exact, start accumulators", set_of({steady, full, full_steady}), {},
          {kCreate, 0, kSlot, 0, kEmitters, kFrames, 3, kParticles, kPoke, 0, kEmitterRate, 0,
           kCreate, 1, kSlot, 1, kCreate, 1, kSlot, 2, kEmitters},
          [](Log& log) {
            log.word();
            const std::vector<Emitter> first = log.emitters();
            ASSERT_EQ(first.size(), 1u);
            EXPECT_EQ(first[0].accumulator, 0.0f) << "a steady rate starts empty";
            const std::vector<Particle> ps = log.particles();
            EXPECT_EQ(ps.size(), 12u) << "two a sub-step, two sub-steps a frame, three frames";
            log.word(), log.word();
            const std::vector<Emitter> all = log.emitters();
            // New emitters go in directly behind the first, so the newest is at index 1: the third
            // creation, rate -0.5, comes before the second, rate 3.
            ASSERT_EQ(all.size(), 3u);
            // The live list: the first, then each new one after it.
            EXPECT_EQ(all[1].accumulator, 1.0f) << "start full, rate -0.5";
            EXPECT_EQ(all[2].accumulator, 0.99999988f) << "start full, positive rate";
          }};
}

// Spread -1 on a full circle: one random phase, then azimuths a quarter turn apart.
Case even_azimuth_case() {
  // A negative radius fixes the distance from the centre and a negative spread steps the azimuth
  // evenly. Rate -4 puts four particles in a sub-step, a quarter turn apart.
  aw::ParDef ring = still();
  ring.rate = -4.0f;
  ring.radius = -1.0f;
  ring.spread = -1.0f;
  return {"even azimuths", set_of({ring}), {}, {kCreate, 0, kSlot, 0, kFrames, 1, kParticles},
          [](Log& log) {
            log.word();
            const std::vector<Particle> ps = log.particles();
            ASSERT_EQ(ps.size(), 8u);
            // The step is 16383 of 65536 units, one short of a quarter turn. The tolerance of 2e-3
            // radians is about 21 units, so table rounding passes while a random azimuth would
            // hardly do so three times.
            constexpr float kStep = 16383.0f / 65536.0f * 2.0f * std::numbers::pi_v<float>;
            // The loop stops at four because the next four belong to the second sub-step, which
            // draws its own starting phase.
            for (std::size_t i = 1; i < 4; ++i) {
              float d = angle_of(ps[i]) - angle_of(ps[i - 1]);
              // atan2 jumps from pi to -pi, so a step across that seam comes out negative and
              // needs a full turn added.
              if (d < 0) d += 2.0f * std::numbers::pi_v<float>;
              EXPECT_NEAR(d, kStep, 2e-3) << "particle " << i;
            }
            for (const Particle& p : ps) {
              EXPECT_NEAR(std::hypot(p.pos[0], p.pos[1]), 1.0f, 1e-3) << "the fixed radius";
            }
          }};
}

// A box with A < 0 emits only from its faces x = +-A/2; a sphere of fixed radius on its shell.
Case shapes_case() {
  // Side -2 puts the faces at x = -1 and 1; the positive sides 1 and 3 bound y by 0.5 and z by
  // 1.5. The box particles have no speed, so they are still there when reported.
  aw::ParDef box = still();
  box.kind = 5;
  box.rate = -8.0f;
  box.shape[0] = -2.0f, box.shape[1] = 1.0f, box.shape[2] = 3.0f;
  aw::ParDef sphere = still();
  sphere.kind = 8;
  sphere.rate = -8.0f;
  sphere.radius = -2.0f;
  sphere.direction[2] = 1.0f;
  // Freeing the box's emitter stops it from spawning in the second frame. The total is then its
  // old 16 particles plus 16 from the sphere, which follow them in the report.
  return {"box faces and the sphere's shell", set_of({box, sphere}), {},
          {kCreate, 0, kSlot, 0, kFrames, 1, kParticles, kFreeEmitter, 0, kCreate, 1, kSlot, 1, kFrames, 1, kParticles},
          [](Log& log) {
            log.word();
            const std::vector<Particle> boxes = log.particles();
            ASSERT_EQ(boxes.size(), 16u);
            for (const Particle& p : boxes) {
              EXPECT_NEAR(std::fabs(p.pos[0]), 1.0f, 1e-6) << "a face of x";
              EXPECT_LE(std::fabs(p.pos[1]), 0.5f);
              EXPECT_LE(std::fabs(p.pos[2]), 1.5f);
            }
            log.word();
            const std::vector<Particle> all = log.particles();
            ASSERT_EQ(all.size(), 32u) << "the box's particles stay";
            for (std::size_t i = 16; i < all.size(); ++i) {
              const Particle& p = all[i];
              // Radial motion of one or two steps from the shell of radius 2.
              const float r = std::hypot(p.pos[0], p.pos[1], p.pos[2]);
              // Particles of the second sub-step have moved once (2 + 1 = 3), those of the first
              // twice (2 + 2 = 4). The shell's radius itself does not occur, as a particle is
              // already updated in the sub-step that spawns it.
              EXPECT_TRUE(std::fabs(r - 3.0f) < 1e-4 || std::fabs(r - 4.0f) < 1e-4) << r;
              EXPECT_NEAR(std::hypot(p.vel[0], p.vel[1], p.vel[2]), 1.0f, 1e-4) << "speed P0";
            }
          }};
}

// The emission shapes against a double-precision model of their rules. The emitter's time
// scale is 2^-20 and its rate -2^20, so each of the frame's two sub-steps spawns one particle
// that hardly moves (the model moves it too: the first by two steps, the second by one); the
// direction lies along z, so no turn applies. Draws come from seeds set first.
constexpr u32 kEmitterTimeScale = 172;
// Both seeds are set in the script and in Draws, so the model and the emitter walk the same two
// sequences. They differ, so a draw taken from the wrong seed shows.
constexpr u32 kSeedA = 0x01234567u, kSeedB = 0x089ABCDEu;
constexpr double kStep = 1.0 / 1048576.0;

// The random source of the model. Each draw advances its seed, so the model must draw in the same
// order and number as the emitter; one draw too many shifts all later values from that seed.
struct Draws {
  u32 a = kSeedA, b = kSeedB;
  // A linear congruential step that wraps at 32 bits; the upper 16 bits of the new seed are the
  // result, so it lies in 0 to 65535.
  static u32 next(u32& seed) {
    seed = seed * 214013u + 2531011u;
    return seed >> 16;
  }
  // The range is 0 up to 65535/65536: 1 itself is not reached, which the comparisons in the box
  // and cone branches rely on.
  double unit() { return next(b) / 65536.0; }        // seed B
  double spray() { return -1.0 + next(a) * 2.0 / 65536.0; }  // seed A, -1 .. 1
};

// The shared sine table's entries: an angle in 16-bit units rounded to a quarter unit.
double sin16(i32 a) { return std::sin(2.0 * std::numbers::pi * (((static_cast<u32>(a) & 0xFFFF) + 2) >> 2) / 16384.0); }
// 16384 units are a quarter turn, and sin16 masks its argument to 16 bits, so the sum may pass a
// full turn.
double cos16(i32 a) { return sin16(a + 16384); }
// Angles become 16-bit units from single-precision products, as the emitter works them out.
i32 units(float radians) { return static_cast<i32>(10430.378f * radians); }
constexpr float kFullTurn = 6.2831855f;

// World position and velocity for most shapes. For shape 2 the velocity holds the orbit's own
// numbers instead: azimuth in 16-bit units, radius factor and height.
struct Spawned {
  double pos[3], vel[3];
};

// One particle of the definition `d` (its speed along z) at emitter position `at`; `k` its
// number in the call, `even` the evenly stepped azimuth's start and step.
Spawned model_particle(const aw::ParDef& d, Draws& r, const double at[3], int k, i32 start, i32 step) {
  // The shape is the low four bits of the kind. The branches below draw at different points, and
  // the order of the r.unit() and r.spray() calls is part of the model.
  const u32 shape = d.kind & 0xF;
  const double speed = d.direction[2];
  const bool even = d.spread < 0.0f;
  const float a = d.shape[0], b = d.shape[1], c = d.shape[2];
  Spawned s{};
  // Turns an offset from the emitter into a world position; the velocity goes through unchanged.
  auto put = [&](double ox, double oy, double oz, double vx, double vy, double vz) {
    s = {{ox + at[0], oy + at[1], oz + at[2]}, {vx, vy, vz}};
  };
  if (shape == 0 || shape == 3 || shape == 4 || shape == 6 || shape == 7) {
    // The first two shape values are the start and end azimuth in radians. Both at zero means the
    // whole circle, while 0.2 and 1.4 give an arc of 1.2 radians.
    const float p0 = a, p1 = (a == 0.0f && b == 0.0f) ? kFullTurn : b;
    float t = 1.0f;
    double radius = std::fabs(d.radius);
    // A negative radius is fixed: t stays 1 and no number is drawn. Radius 0 still takes a draw,
    // so the test must include equality to keep the sequence in step.
    if (d.radius >= 0.0f) {
      t = static_cast<float>(r.unit());
      // The root spreads particles evenly over the disc's area: a draw of 0.25 lands at half the
      // radius, which encloses a quarter of the area.
      if (shape == 3 || shape == 4) t = std::sqrt(t);
      radius = static_cast<double>(t) * d.radius;
    }
    // Even stepping draws nothing here, as the phase was drawn before the call. Otherwise span and
    // start are each truncated to units on their own and then added; truncating the sum could
    // differ by one unit.
    const i32 phi = even ? start + k * step : units((p1 - p0) * static_cast<float>(r.unit())) + units(p0);
    // The lean from the z axis grows with t, so a particle at the centre goes straight along z and
    // one at the rim leans by the full spread.
    i32 theta = units(t * std::fabs(d.spread));
    // The cylinder starts from a quarter turn, straight out from the axis, and the sign of the
    // spread decides which way the angle moves from there.
    if (shape == 7) theta = 16384 + (d.spread >= 0.0f ? units(t * d.spread) : -units(t * std::fabs(d.spread)));
    if (shape == 6) {
      // The slope of the cone's side in 16-bit units: height 1 over radius 1 is 8192. With spread
      // 0.2 the angle becomes 2086 + 16384 - 8192 = 10278, whatever t was drawn.
      const i32 rise = static_cast<i32>(std::lround(std::atan2(c, d.radius) * 65536.0 / (2.0 * std::numbers::pi)));
      theta = units(std::fabs(d.spread)) + 16384 - rise;
    }
    double ox = radius * cos16(phi), oy = radius * sin16(phi), oz = 0.0;
    // Shapes 6 and 7 draw the height last, after radius and azimuth. In the cone the same draw
    // narrows the circle: at u = 0.25 the particle is a quarter up at 0.75 of the radius.
    if (shape >= 6) {
      const double u = r.unit();
      oz = u * c;
      if (shape == 6) ox *= 1.0 - u, oy *= 1.0 - u;
    }
    // In shape 3 the speed follows the same root as the radius, so particles at the centre stand
    // still and those at the rim have the full speed.
    const double v = shape == 3 ? speed * t : speed;
    put(ox, oy, oz, v * sin16(theta) * cos16(phi), v * sin16(theta) * sin16(phi), v * cos16(theta));
  } else if (shape == 1) {
    // A single draw scales all three coordinates, which keeps the point on the segment from the
    // emitter to (a, b, c): for (1, -2, 0.5), u = 0.5 gives (0.5, -1, 0.25).
    const double u = r.unit();
    put(u * a, u * b, u * c, d.direction[0], d.direction[1], d.direction[2]);
  } else if (shape == 2) {
    // The radius factor is drawn before the azimuth, and not at all for a fixed radius. The
    // azimuth is rounded to single precision because the particle stores it as a float.
    const double t = d.radius < 0.0f ? 1.0 : r.unit();
    const double az = even ? start + k * step : static_cast<double>(static_cast<float>(r.unit() * 65536.0));
    put(0, 0, 0, az, t, 0);  // the orbit's own fields; model_orbit places it
  } else if (shape == 5) {
    double rs[3] = {r.unit(), r.unit(), r.unit()};
    // One bit for each negative side. One bit set snaps that axis to a face without a further
    // draw, all three pick an axis with a fourth draw, and two negative sides snap nothing.
    const int mode = (a < 0 ? 1 : 0) | (b < 0 ? 2 : 0) | (c < 0 ? 4 : 0);
    auto snap = [&](int i) { rs[i] = rs[i] > 0.5 ? 1.0 : 0.0; };
    if (mode == 1 || mode == 2 || mode == 4) snap(mode == 1 ? 0 : mode == 2 ? 1 : 2);
    if (mode == 7) {
      // q is one over the sum of the three face areas, so each axis is picked in proportion to its
      // faces. Sides -1, -2, -3 give areas 2, 3 and 6: u below 2/11 snaps z, above 8/11 snaps y,
      // and between them x.
      const double q = 1.0 / (a * (b + c) + b * c), u = r.unit();
      snap(u < q * a * b ? 2 : (1.0 - q * a * c < u ? 1 : 0));
    }
    // A negative third side also turns the speed around, so the box on all faces emits towards -z.
    const double sz = c < 0 ? -1.0 : 1.0;
    put((rs[0] - 0.5) * a, (rs[1] - 0.5) * b, (rs[2] - 0.5) * c, 0, 0, speed * sz);
  } else if (shape == 8) {
    double dir[3];
    const double cone = std::fabs(a);
    // An angle of 0 or of pi and more means the full sphere: three draws from seed A, scaled to
    // length 1. Narrower cones use seed B instead, so this choice also decides which sequence
    // advances.
    if (cone == 0.0 || cone >= std::numbers::pi) {
      for (double& x : dir) x = r.spray();
      const double l = std::hypot(dir[0], dir[1], dir[2]);
      for (double& x : dir) x /= l;
    } else {
      // The angle from the axis is drawn first, with a root that evens out the density for narrow
      // cones, then the azimuth. The products stay in single precision so that truncation gives
      // the same unit.
      const i32 theta = static_cast<i32>(10430.378f * static_cast<float>(cone) * std::sqrt(static_cast<float>(r.unit())));
      const i32 phi = static_cast<i32>(10430.378f * static_cast<float>(r.unit()) * kFullTurn);
      dir[0] = sin16(theta) * cos16(phi), dir[1] = sin16(theta) * sin16(phi), dir[2] = cos16(theta);
    }
    const double radius = d.radius < 0.0f ? std::fabs(d.radius) : d.radius * std::sqrt(r.unit());
    const double p0 = a < 0 ? -speed : speed;
    // Inward speed shrinks with the starting radius, so all particles need the same time to the
    // centre: full radius over speed, or 1.5 / 0.6 = 2.5 for the inward cone case.
    const double inward = d.radius > 0.0f && p0 < 0.0 ? radius / d.radius : 1.0;
    put(radius * dir[0], radius * dir[1], radius * dir[2], p0 * inward * dir[0], p0 * inward * dir[1], p0 * inward * dir[2]);
  }
  return s;
}

// An orbit particle after `updates` steps: height, azimuth and its place on the circle (no
// tilt: the orbit's axis is z).
Spawned model_orbit(const aw::ParDef& d, Spawned s, int updates, const double at[3]) {
  // The stored height grows by half the speed in each update and is doubled for the position:
  // speed 0.3 after two updates stores 0.3 and stands at 0.6. Time scale does not enter, unlike in
  // the straight motion of the other shapes.
  const double h = updates * 0.5 * d.direction[2];
  // The gravity field serves as the turning speed, times 10 in radians: 0.01 gives 1043.04,
  // truncated to 1043 units an update. The truncation comes before the multiplication by updates,
  // so it must not be moved.
  const double az = s.vel[0] + updates * static_cast<i32>(10430.378f * d.gravity * 10.0f);
  const double r = std::fabs(d.radius) * s.vel[1];
  // The table lookup uses the azimuth without its fraction, while the particle keeps the fraction
  // and reports it.
  const i32 angle = static_cast<i32>(az);
  return {{r * cos16(angle) + at[0], r * sin16(angle) + at[1], 2.0 * h + at[2]}, {az, s.vel[1], h}};
}

Case shape_model_case(const std::string& what, aw::ParDef d) {
  // Replaces whatever program the definition had with a long wait, so that motion comes from the
  // emission alone during the two updates.
  d.program = aw::write_particle_program({{"wait", {8000}}});
  d.particle_life = 100;
  // Seeds are set before creation so that no draw comes before them, and all pokes precede the
  // frame. Emitter z is left at 0, matching `at` in the check.
  return {"shape model: " + what, set_of({d}), {},
          {kSeeds, kSeedA, kSeedB, kCreate, 0, kSlot, 0, kPoke, 0, kEmitterPosition, fbits(1.5f), kPoke, 0,
           kEmitterPosition + 4, fbits(-0.5f), kPoke, 0, kEmitterTimeScale, fbits(static_cast<float>(kStep)), kPoke, 0,
           kEmitterRate, fbits(-1048576.0f), kFrames, 1, kParticles},
          [d](Log& log) {
            log.word();
            const std::vector<Particle> ps = log.particles();
            ASSERT_EQ(ps.size(), 2u);
            const double at[3] = {1.5, -0.5, 0.0};
            // Declared outside the loop: the second sub-step continues the sequence where the
            // first left off.
            Draws r;
            std::vector<Spawned> want;
            for (int sub = 0; sub < 2; ++sub) {
              i32 start = 0, step = 0;
              if (d.spread < 0.0f) {
                // The phase is drawn once for each call, ahead of the particle's own draws, and
                // only with a negative spread.
                const double u = r.unit();
                const bool round = d.kind == 0 || d.kind == 3 || d.kind == 4 || d.kind == 6 || d.kind == 7;
                const float p0 = d.shape[0], p1 = (d.shape[0] == 0 && d.shape[1] == 0) ? kFullTurn : d.shape[1];
                // The arc is shared among the call's particles; with one particle the step is the
                // whole arc. For the arc 0.5 to 2.5 it is units(2) = 20860.
                step = round ? units(p1 - p0) : 65536;
                start = round ? units(p0) + static_cast<i32>(static_cast<float>(step) * static_cast<float>(u))
                              : static_cast<i32>(static_cast<float>(u) * 65536.0f);
              }
              // Particles are numbered from 1 in a call, so the first already lies one step past
              // the start.
              Spawned s = model_particle(d, r, at, 1, start, step);
              // A particle is updated in the sub-step that spawns it, so the first gets two
              // updates in the frame and the second one.
              const int updates = 2 - sub;
              if ((d.kind & 0xF) == 2) {
                s = model_orbit(d, s, updates, at);
              } else {
                // One update moves a particle by its velocity times the emitter's time scale, a
                // shift of at most a few millionths here.
                for (int k = 0; k < 3; ++k) s.pos[k] += updates * kStep * s.vel[k];
              }
              want.push_back(s);
            }
            // The lists' order is the pool's: each particle against the model it is nearest.
            for (const Particle& p : ps) {
              double best = 1e9;
              for (const Spawned& w : want) {
                double e = 0;
                // The error is the worst of the six components, so a right position can't make up
                // for a wrong velocity.
                for (int k = 0; k < 3; ++k) e = std::max({e, std::fabs(p.pos[k] - w.pos[k]), std::fabs(p.vel[k] - w.vel[k])});
                best = std::min(best, e);
              }
              // The bound leaves room for the single-precision arithmetic that the double model
              // does not share.
              EXPECT_LT(best, 1e-5) << "at (" << p.pos[0] << ", " << p.pos[1] << ", " << p.pos[2] << ")";
            }
          }};
}

aw::ParDef shaped(u16 kind, float speed, float radius, float spread, std::array<float, 3> abc = {0, 0, 0}) {
  // Starts from the writer's default and not from still(), which would clear the speed along z
  // that the model needs.
  aw::ParDef d;
  d.kind = kind;
  d.direction[2] = speed;
  d.radius = radius;
  d.spread = spread;
  d.shape[0] = abc[0], d.shape[1] = abc[1], d.shape[2] = abc[2];
  return d;
}

std::vector<Case> shape_model_cases() {
  // The list is chosen to reach the model's branches: random and fixed radius, free and even
  // azimuth, one and three negative box sides, full sphere and inward cone. A new branch in
  // model_particle needs an entry here.
  return {shape_model_case("0, a disc", shaped(0, 0.8f, 1.2f, 0.7f)),
          shape_model_case("0, even azimuths on a fixed ring", shaped(0, 0.5f, -1.0f, -0.4f, {0.5f, 2.5f, 0})),
          shape_model_case("1, a line", shaped(1, 0.6f, 0, 0, {1.0f, -2.0f, 0.5f})),
          shape_model_case("2, an orbit", [] { aw::ParDef d = shaped(2, 0.3f, 1.5f, 0); d.gravity = 0.01f; return d; }()),
          shape_model_case("3, speed by the root", shaped(3, 0.9f, 2.0f, 1.1f)),
          shape_model_case("4, an arc", shaped(4, 0.4f, 1.0f, 0.3f, {0.2f, 1.4f, 0})),
          shape_model_case("5, a box on its x faces", shaped(5, 0.7f, 0, 0, {-2.0f, 1.0f, 3.0f})),
          shape_model_case("5, a box on all faces", shaped(5, 0.7f, 0, 0, {-1.0f, -2.0f, -3.0f})),
          shape_model_case("6, a cone's side", shaped(6, 0.5f, 1.0f, 0.2f, {0, 0, 1.0f})),
          shape_model_case("7, a cylinder", shaped(7, 0.5f, 0.8f, 0.3f, {0, 0, 2.0f})),
          shape_model_case("8, a sphere", shaped(8, 0.6f, 1.3f, 0)),
          shape_model_case("8, a cone inward", shaped(8, 0.6f, 1.5f, 0, {-0.5f, 0, 0}))};
}

// An emitter of life 30 whose particles outlive it stays, stopped, until the last is gone.
Case stopping_case() {
  aw::ParDef d = still({{"wait", {8000}}}, 40);
  d.emitter_life = 30;
  // Sixteen frames are 32 steps, past the emitter's 30 but within the life of its later particles.
  // Thirty more frames add 60 steps, beyond the 40 that the last particle can live.
  return {"an emitter waits for its particles", set_of({d}), {},
          {kCreate, 0, kSlot, 0, kFrames, 16, kEmitters, kFrames, 30, kEmitters},
          [](Log& log) {
            log.word();
            const std::vector<Emitter> stopping = log.emitters();
            ASSERT_EQ(stopping.size(), 1u);
            EXPECT_EQ(stopping[0].rate, 0.0f);
            EXPECT_EQ(stopping[0].life, -1.0f);
            EXPECT_GT(stopping[0].particles, 0u);
            EXPECT_TRUE(log.emitters().empty()) << "freed after its last particle";
          }};
}

// One particle of a one-definition set runs `program` for `frames` frames (two updates each,
// the first at its spawn).
Case row(std::string what, std::vector<aw::ParOp> program, u32 frames, std::function<void(const std::vector<Particle>&)> check,
         std::vector<u32> before = {}) {
  // `before` runs ahead of the creation, so attachment points are in place at the first update.
  // Its operations must report nothing, since the check skips just one word, the emitter's id.
  std::vector<u32> ops = cat({before, one_shot(0, 0), {kFrames, frames, kParticles}});
  return {what, set_of({still(std::move(program))}), {}, ops, [check](Log& log) {
            log.word();
            check(log.particles());
          }};
}

aw::ParDef raw(std::vector<u8> program) {
  // Takes program bytes as they are, past the program writer, so that a case can cut a command off
  // before its operands.
  aw::ParDef d = still();
  d.program = std::move(program);
  return d;
}

const float kHalf = 0.5f;

std::vector<Case> program_rows() {
  using Ps = const std::vector<Particle>&;
  auto dead = [](Ps ps) { EXPECT_TRUE(ps.empty()); };
  // Wraps a check of one particle: the assertion leaves the lambda early, so f does not read from
  // an empty list.
  auto one = [](std::function<void(const Particle&)> f) {
    return [f](Ps ps) {
      ASSERT_EQ(ps.size(), 1u);
      f(ps[0]);
    };
  };
  // A frame is two updates, so a single frame doubles a per-step effect: gravity 1 gives -2. Six
  // frames give the ten-step fade twelve updates, and ten frames cover three waits of five with
  // some left over. The long wait at the end keeps a surviving particle alive to be read.
  std::vector<Case> rows = {
      row("0xff ends the particle in its first update", {{"end"}}, 1, dead),
      row("0x87 sets the position", {{"pos_set", {7, 1, 2, 3}}, {"wait", {100}}}, 1, one([](const Particle& p) {
            EXPECT_EQ(std::vector<float>(p.pos, p.pos + 3), (std::vector<float>{1, 2, 3}));
          })),
      row("gravity 1 takes 1 of velocity y a step", {{"gravity", {1}}, {"wait", {100}}}, 1,
          one([](const Particle& p) { EXPECT_EQ(p.vel[1], -2.0f); })),
      row("drag 0.2 keeps 0.4 a step", {{"vel_set", {1, 1}}, {"drag", {0.2}}, {"wait", {100}}}, 1,
          one([](const Particle& p) {
            // Each update scales the velocity first and then moves: 1 becomes 0.4 and then 0.16,
            // and x is 0.4 + 0.16 = 0.56.
            EXPECT_FLOAT_EQ(p.vel[0], 0.16f);
            EXPECT_FLOAT_EQ(p.pos[0], 0.56f);
          })),
      row("a size fade over 10 frames lands on its target", {{"size_fade", {10, 2}}, {"wait", {100}}}, 6,
          one([](const Particle& p) { EXPECT_EQ(p.size, 2.0f); })),
      row("a wait byte 0x40 sets the cell without waiting", {{"wait_cell", {0, 2}}, {"wait", {100}}}, 1,
          one([](const Particle& p) {
            EXPECT_EQ(p.cell, 2u);
            EXPECT_EQ(p.pc, 4u) << "past the cell byte and the wait of 100";
          })),
      row("0xfa 3 repeats three times with its waits", {{"repeat", {3}}, {"pos_add", {1, 1}}, {"wait", {5}},
          {"repeat_end"}, {"wait", {100}}}, 10, one([](const Particle& p) { EXPECT_EQ(p.pos[0], 3.0f); })),
      row("a loop without a wait ends the particle", {{"loop"}, {"pos_add", {1, 1}}, {"loop_end"}}, 1, dead),
      row("0xfa 0 without a wait ends the particle", {{"repeat", {0}}, {"nop"}, {"repeat_end"}}, 1, dead),
      row("0xb7 takes its point & 7", {{"seek", {9}}, {"wait", {100}}}, 1,
          one([](const Particle& p) { EXPECT_EQ(p.vel[0], 4.0f); }), {kAttachAt, 1, fbits(4), 0, 0}),
      row("0xb8 arrives within its radius", {{"attract", {2, 1, kHalf}}, {"wait", {100}}}, 1, dead,
          {kAttachAt, 2, fbits(0.3f), 0, 0}),
      row("0xb8 pulls by strength over the squared distance", {{"attract", {2, 2, 0.5}}, {"wait", {100}}}, 1,
          one([](const Particle& p) { EXPECT_FLOAT_EQ(p.vel[0], 0.5f); }), {kAttachAt, 2, fbits(4), 0, 0}),
      row("0xa7 99 always ends it", {{"chance", {99}}, {"wait", {100}}}, 1, dead),
      row("0xe4 1 mirrors the texture", {{"mirror_u", {1}}, {"wait", {100}}}, 1,
          one([](const Particle& p) { EXPECT_NE(p.state & 0x40000u, 0u); })),
      row("0xcf 0 sets colour 1 at once", {{"colour1", {0, 15, 10, 20, 30, 40}}, {"wait", {100}}}, 1,
          one([](const Particle& p) { EXPECT_EQ(p.colour, 0x281E140Au); })),
      row("0xec without a function set writes nothing", {{"param", {3, 5}}, {"wait", {100}}}, 1,
          one([](const Particle& p) { EXPECT_GT(p.life, 90.0f); })),
      row("0xe8 stretches with a tail alpha", {{"stretch", {0.5}}, {"wait", {100}}}, 1,
          one([](const Particle& p) { EXPECT_NE(p.state & 0x100000u, 0u); })),
  };
  // An operand past the section's end: the particle ends instead of reading on.
  rows.push_back({"a command past its section's end ends the particle", set_of({raw({0x81})}), {}, cat({one_shot(0, 0), {kFrames, 1, kParticles}}),
                  [](Log& log) {
                    log.word();
                    EXPECT_TRUE(log.particles().empty());
                  }});
  return rows;
}

// Children: 0xf2 copies position and velocity and is updated once; 0xf0 starts an emitter.
Case children_case() {
  // The velocity is set before the child is made, so the copy carries it. Both children use
  // definition 1.
  aw::ParDef parent = still({{"vel_set", {1, 1}}, {"child_copy", {1}}, {"emitter", {1, 3}}, {"wait", {100}}});
  aw::ParDef child = still({{"wait", {100}}});
  // Rate 0 keeps the child emitter from spawning, so the two particles counted below are the
  // parent and its copy.
  child.rate = 0.0f;
  return {"child particles and emitters", set_of({parent, child}), {}, cat({one_shot(0, 0), {kFrames, 1, kParticles, kEmitters}}),
          [](Log& log) {
            log.word();
            const std::vector<Particle> ps = log.particles();
            ASSERT_EQ(ps.size(), 2u);
            // The child is linked before its parent and shares its id.
            EXPECT_EQ(ps[0].vel[0], 1.0f);
            EXPECT_EQ(ps[0].id, ps[1].id);
            EXPECT_EQ(ps[0].pos[0], ps[1].pos[0]);
            const std::vector<Emitter> es = log.emitters();
            ASSERT_EQ(es.size(), 2u);
            EXPECT_EQ(es[0].particles, 2u) << "the child counts for its parent's emitter";
            EXPECT_EQ(es[1].id, ps[1].id) << "the child emitter takes the particle's id";
          }};
}

// Ribbon trails keep 10 quads in their batch: room 11 attaches, room 10 refuses.
Case ribbon_case(u32 plain, bool attached) {
  aw::ParDef ribbon = still();
  ribbon.flags = 1;
  // This poke replaces the rate set by one_shot, so the first emitter spawns `plain` particles in
  // its single sub-step, before the ribbon particle asks for room.
  std::vector<u32> ops = cat({one_shot(0, 0), {kPoke, 0, kEmitterRate, fbits(-static_cast<float>(plain))},
                              one_shot(1, 1), {kParfunc, 1, 0, kFrames, 1, kBatches, kTrails}});
  return {"a ribbon on a batch with " + std::to_string(plain + 1) + " in use", set_of({still(), ribbon}),
          {{100, 0x100}, {100, 0x100}}, ops, [plain, attached](Log& log) {
            log.words(2);
            // The two specs of 100 share an attribute word and act as one batch of 200. With 188
            // plain particles and the ribbon's own, 189 are used and 10 more make 199; with 189
            // there are 190 in use, and exactly 10 free is not enough.
            EXPECT_EQ(log.word(), attached ? plain + 11 : plain + 1) << "the batch's use count";
            const auto rings = log.trails();
            ASSERT_EQ(rings.size(), plain + 1);
            // The ribbon particle was made last and is reported last. -1 means that it lives on
            // without a ring.
            EXPECT_EQ(rings.back().length, attached ? 12 : -1);
          }};
}

// A ribbon shortened to 8 gives 4 quads back, and 6 when it is freed; a bound trail is drawn
// as a trail but records nothing.
Case ribbon_length_case() {
  // The ring starts at 12 points and holds two quads fewer, 10. Cutting it to 8 points leaves 6
  // quads, so 4 return to the batch; 13 is more than the ring can hold and is ignored.
  aw::ParDef ribbon = still({{"vel_set", {1, 1}}, {"param", {0, 8}}, {"param", {0, 13}}, {"wait", {100}}});
  ribbon.flags = 1;
  aw::ParDef bound = still({{"vel_set", {1, 1}}, {"wait", {100}}});
  return {"ribbon lengths and bound trails", set_of({ribbon, bound}), {{200, 0x100}, {200, 0x101}},
          cat({one_shot(0, 0), {kParfunc, 0, 0}, one_shot(1, 1), {kParfunc, 1, 2, kFrames, 2, kBatches, kTrails, kParticles, kMessage, 0x1000, 1001, 0x28, kBatches}}),
          [](Log& log) {
            log.words(2);
            EXPECT_EQ(log.words(2), (std::vector<u32>{7, 1})) << "1 + 10 - 4 for the ribbon, 1 for the bound trail";
            const auto rings = log.trails();
            ASSERT_EQ(rings.size(), 2u);
            EXPECT_EQ(rings[0].length, 8) << "13 changes nothing";
            // Two frames are four updates, each recording one point, so the ring is still half
            // empty.
            EXPECT_EQ(rings[0].count, 4);
            EXPECT_EQ(rings[1].count, 0) << "a bound trail records nothing";
            const std::vector<Particle> ps = log.particles();
            ASSERT_EQ(ps.size(), 2u);
            EXPECT_NE(ps[1].state & 0x10000000u, 0u) << "drawn as a trail";
            EXPECT_EQ(log.word(), 1u);
            EXPECT_EQ(log.words(2), (std::vector<u32>{0, 0})) << "the freed ribbon gave back 6 and itself";
          }};
}

// A streak's ring fills for 12 steps, then overwrites its oldest; a length of 0 is ignored.
Case ring_case() {
  aw::ParDef streak = still({{"vel_set", {1, 1}}, {"param", {0, 0}}, {"wait", {100}}});
  return {"a trail's ring", set_of({streak}), {}, cat({one_shot(0, 0), {kParfunc, 0, 0, kFrames, 6, kTrails, kFrames, 1, kTrails}}),
          [](Log& log) {
            log.word();
            const auto full = log.trails();
            ASSERT_EQ(full.size(), 1u);
            EXPECT_EQ(full[0].count, 12);
            // The head is where the next point goes. After 12 records in a ring of 12 it has come
            // round to 0, which alone would look like an empty ring; the count tells them apart.
            EXPECT_EQ(full[0].head, 0);
            EXPECT_EQ(full[0].length, 12) << "a length of 0 changes nothing";
            EXPECT_EQ(full[0].xs.front(), 1.0f);
            const auto after = log.trails();
            // One more frame records x = 13 and 14 over entries 0 and 1 and leaves the head at 2.
            EXPECT_EQ(after[0].head, 2);
            EXPECT_EQ(after[0].xs[0], 13.0f);
            EXPECT_EQ(after[0].xs[1], 14.0f);
          }};
}

// A kill-all message frees particles and stops emitters of slots 0-100; slot 101 runs on.
// A draw message while effects may not draw is ignored whole.
Case kill_case(u32 slot) {
  // The same script runs for slots 100 and 101, the two sides of the limit, so only the slot
  // number can account for the different outcome.
  aw::ParDef d = still();
  return {"a kill-all message in slot " + std::to_string(slot), set_of({d}, slot), {},
          {kCreate, 0, slot, 0, kFrames, 1, kMessage, 0x1040, 1001, 0x08, kEmitters, kMessage, 0x1000, 1001, 0x28,
           kEmitters, kParticles},
          [slot](Log& log) {
            log.word();
            EXPECT_EQ(log.word(), 0u) << "draw bit 0x20 clear: ignored";
            const std::vector<Emitter> before = log.emitters();
            ASSERT_EQ(before.size(), 1u);
            // The rate is still the default -1, so the ignored message has stopped nothing.
            EXPECT_EQ(before[0].rate, -1.0f);
            EXPECT_EQ(log.word(), 1u);
            const std::vector<Emitter> after = log.emitters();
            const std::size_t particles = log.particles().size();
            if (slot <= 100) {
              EXPECT_EQ(particles, 0u);
              // No frame runs after the message, so the emitter may already be gone or may still
              // be listed with its rate cleared; both count as stopped.
              EXPECT_TRUE(after.empty() || after[0].rate == 0.0f);
            } else {
              EXPECT_EQ(particles, 2u);
              ASSERT_EQ(after.size(), 1u);
              EXPECT_EQ(after[0].rate, -1.0f);
            }
          }};
}

// Timed scales: paused frames do not count; code 1016 ends all, each restoring what it saw.
Case time_scale_case() {
  // The first scale takes 30 counted frames: 10 under pause don't count, 29 leave it running and
  // one more ends it. Then two overlap: the first saves 1 and sets 0.5, the second saves 0.5 and
  // sets 0.25. Code 1016 ends them in that order, so 0.5 is written last.
  return {"timed scales", set_of({still()}), {},
          {kTimeScale, 30, fbits(0.5f), kScale, kPause, 15, kRunTasks, 10, kPause, 0, kRunTasks, 29, kScale, kRunTasks, 1,
           kScale, kTimeScale, 100, fbits(0.5f), kTimeScale, 100, fbits(0.25f), kScale, kSendList, 18, 0x1000, 1016,
           kRunTasks, 1, kScale},
          [](Log& log) {
            // kScale reports two words: the current scale and how many timed scales are running.
            EXPECT_EQ(log.words(2), (std::vector<u32>{fbits(0.5f), 1}));
            EXPECT_EQ(log.words(2), (std::vector<u32>{fbits(0.5f), 1})) << "29 frames counted of 30";
            EXPECT_EQ(log.words(2), (std::vector<u32>{fbits(1.0f), 0}));
            EXPECT_EQ(log.words(2), (std::vector<u32>{fbits(0.25f), 2}));
            EXPECT_EQ(log.words(2), (std::vector<u32>{fbits(0.5f), 0})) << "the value the last to end saved";
          }};
}

// While the game pauses neither particles nor emitters move.
Case pause_case() {
  aw::ParDef d = still({{"vel_set", {1, 1}}, {"wait", {100}}});
  return {"pause holds everything", set_of({d}), {},
          {kCreate, 0, kSlot, 0, kFrames, 1, kPause, 15, kFrames, 3, kParticles, kPause, 0, kFrames, 1, kParticles},
          [](Log& log) {
            log.word();
            const std::vector<Particle> held = log.particles();
            // Just the two particles of the first frame: the three paused frames would otherwise
            // have added six.
            ASSERT_EQ(held.size(), 2u);
            EXPECT_EQ(held[0].pos[0], 2.0f);
            const std::vector<Particle> moved = log.particles();
            ASSERT_EQ(moved.size(), 4u);
            // The oldest particle had moved two steps before the pause and moves two more after
            // it, with nothing caught up from the paused frames.
            EXPECT_EQ(moved[0].pos[0], 4.0f);
          }};
}

// A display list's commands, the data blocks that jumps step over left out.
struct Command {
  // A display list word split up: the command in the top 8 bits, its argument in the lower 24.
  u32 cmd, arg;
};

std::vector<Command> commands(Log& log) {
  // The report gives the list's address, its word count and then the words. The upper four address
  // bits are masked off so that the address compares with jump targets.
  const u32 start = log.word() & 0x0FFFFFFF;
  const std::vector<u32> words = log.words(log.word());
  std::vector<Command> out;
  u32 base = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Command c{words[i] >> 24, words[i] & 0xFFFFFF};
    // Command 16 carries the high address bits for later jumps, so the last one seen must be
    // remembered.
    if (c.cmd == 16) base = c.arg;
    if (c.cmd == 8) {
      // Bits 16-19 of the base become address bits 24-27. With base 0x080000, argument 0x900010
      // and the list at 0x08900000, the target is byte 16, word 4; the index is set to 3 because
      // the loop adds one.
      i = (((base & 0xF0000) << 8 | c.arg) - start) / 4 - 1;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Batches of one pass: orders 2, 0, 9 and 0 by their specs, each of its own group colour;
// drawn by order, each order from the list's end, order 9 never.
Case pass_words_case() {
  // The outcome pairs definition i with spec i. Definitions 0 and 2 share group 0 and its colour;
  // definition 2 goes to the spec of order 9, which is not drawn.
  std::vector<std::optional<aw::ParDef>> defs(4, still());
  defs[0]->flags = 1u << 22;  // additive
  defs[1]->group = 1;
  defs[3]->group = 2;
  defs[3]->flags = 3u << 22;  // no blending
  std::vector<std::optional<aw::ParGroup>> groups = {aw::ParGroup{1, 0x112233}, aw::ParGroup{1, 0x445566},
                                                     aw::ParGroup{1, 0x778899}};
  const aw::ParPtl ptl{0, kSlot, 0, defs};
  const std::vector<u8> par =
      aw::write_par({{"ptl", aw::write_ptl_section(ptl)}, {"txg", aw::write_txg_section(groups)}});
  const std::vector<u32> ops = cat({one_shot(0, 0), one_shot(1, 0), one_shot(2, 1), one_shot(3, 2), one_shot(4, 3),
                                    {kFrames, 1, kTextures, kDraw, 0, kDraw, 1}});
  return {"the pass words", par, {{200, 2u << 13}, {200, 0}, {200, 9u << 13}, {200, 3}}, ops, [](Log& log) {
            log.words(5);
            const std::vector<Command> list = commands(log);
            struct Draw {
              u32 tec, prims, depth_test, blending;
            };
            std::vector<Draw> draws;
            // The latest value of each state, as a display list sets a state once and it holds for
            // the strips that follow. N marks a state not set so far.
            u32 tec = N, depth = N, blending = N, alpha = N, tfunc = N, vtype = N;
            bool states_off = false;
            for (std::size_t i = 0; i < list.size(); ++i) {
              const Command& c = list[i];
              // Counts only before the first colour command, so it shows that the states were
              // cleared ahead of the batches and not between them.
              if (c.cmd == 34 && c.arg == 0 && tec == N) states_off = true;
              if (c.cmd == 202) tec = c.arg;
              if (c.cmd == 35) depth = c.arg;
              if (c.cmd == 33) blending = c.arg;
              if (c.cmd == 34) alpha = c.arg;
              if (c.cmd == 201) tfunc = c.arg;
              if (c.cmd == 18) vtype = c.arg;
              if (c.cmd != 4) continue;
              EXPECT_EQ(c.arg, 4u << 16 | 4u) << "strips of 4";
              EXPECT_EQ(alpha, 1u);
              EXPECT_EQ(tfunc, 0u) << "modulate, the texture's RGB";
              EXPECT_EQ(vtype, 0x19Fu);
              // Neighbouring strips of one colour count as one draw. If order 9 were drawn right
              // after order 2, it would show as a third strip of colour 0x112233.
              if (!draws.empty() && draws.back().tec == tec) {
                ++draws.back().prims;
              } else {
                draws.push_back({tec, 1, depth, blending});
              }
            }
            EXPECT_TRUE(states_off) << "every state off before the batches";
            ASSERT_EQ(draws.size(), 3u);
            EXPECT_EQ(draws[0].tec, 0x778899u) << "order 0, the list's last first";
            EXPECT_EQ(draws[0].prims, 1u);
            EXPECT_EQ(draws[0].depth_test, 1u) << "depth test and writes";
            EXPECT_NE(draws[0].blending, 1u) << "no blending";
            EXPECT_EQ(draws[1].tec, 0x445566u);
            EXPECT_EQ(draws[1].depth_test, 0u);
            EXPECT_EQ(draws[1].blending, 1u);
            EXPECT_EQ(draws[2].tec, 0x112233u);
            EXPECT_EQ(draws[2].prims, 2u) << "two particles, one draw of two strips";
            const std::vector<Command> other = commands(log);
            // The other pass may still hold state commands; what it must lack is a strip.
            for (const Command& c : other) EXPECT_NE(c.cmd, 4u) << "nothing of pass 1";
          }};
}

// A stretched orbit particle's quad: its length along the orbit's chord of one azimuth step
// at its radius (the double model), its height in the chord's direction; without the
// orbit's tangent it would have no length and take its size. (The default batch pair draws
// in pass 2.)
Case stretched_orbit_case() {
  // Emitter life 1 gives a single particle, and the fixed radius makes its radius factor 1. Size
  // 0.01 is far below the chord of about 0.4, so a quad that fell back on its size could not pass.
  aw::ParDef d;
  d.kind = 2;
  d.emitter_life = 1;
  d.gravity = 0.02f;  // the azimuth's step
  d.direction[2] = 0.1f;
  d.radius = -2.0f;
  d.size = 0.01f;
  d.program = aw::write_particle_program({{"stretch", {0.5}}, {"wait", {8000}}});
  return {"a stretched orbit particle along its orbit", set_of({d}), {},
          {kCreate, 0, kSlot, 0, kPoke, 0, kEmitterPosition + 8, fbits(5.0f), kFrames, 1, kParticles, kTextures, kDraw, 2},
          [](Log& log) {
            log.word();
            const std::vector<Particle> ps = log.particles();
            ASSERT_EQ(ps.size(), 1u);
            const u32 start = log.word();
            const std::vector<u32> words = log.words(log.word());
            // The raw words are searched here and not commands(), which drops the data blocks that
            // hold the vertices. `vertices` becomes a byte offset from the list's start.
            u32 base = 0, vertices = N;
            for (const u32 w : words) {
              if (w >> 24 == 16) base = w & 0xFFFFFF;
              if (w >> 24 == 1) vertices = ((base & 0xF0000) << 8 | (w & 0xFFFFFF)) - (start & 0x0FFFFFFF);
            }
            ASSERT_NE(vertices, N) << "the quad was drawn";
            // Four corners of six words each must lie within the reported words before they are
            // read.
            ASSERT_LE(vertices / 4 + 24, words.size());
            // Words 3 to 5 of a vertex are its position, so k picks x, y or z.
            auto corner = [&](std::size_t v, std::size_t k) { return as_float(words[vertices / 4 + 6 * v + 3 + k]); };
            const double axis[3] = {corner(0, 0) - corner(2, 0), corner(0, 1) - corner(2, 1), corner(0, 2) - corner(2, 2)};
            // Gravity 0.02 gives 2086 units an update. The chord runs from the azimuth one update
            // back to the present one.
            const i32 az = static_cast<i32>(ps[0].vel[0]), step = static_cast<i32>(10430.378f * 0.02f * 10.0f);
            const double r = 2.0 * ps[0].vel[1];
            const double chord[2] = {r * (cos16(az) - cos16(az - step)), r * (sin16(az) - sin16(az - step))};
            const double length = std::hypot(chord[0], chord[1]);
            // Corners 0 and 2 lie twice the chord apart. At radius 2 a turn of 2086 units, about
            // 11.5 degrees, makes a chord of 2 * 2 * sin(5.73 degrees), about 0.4.
            EXPECT_NEAR(std::hypot(axis[0], axis[1], axis[2]) / 2.0, length, 1e-4) << "half its length: the chord";
            EXPECT_NEAR(std::fabs(axis[1]) / (2.0 * length), std::fabs(chord[1]) / length, 1e-3) << "along the chord";
          }};
}

std::vector<Case> cases() {
  // A case must be listed here to run. The first one also sets the heap counts that the later ones
  // are held against.
  std::vector<Case> all = {ids_case(), refusals_case(), rates_case(), even_azimuth_case(), shapes_case(), stopping_case(),
                           children_case(), ribbon_case(188, true), ribbon_case(189, false), ring_case(), ribbon_length_case(), kill_case(100),
                           kill_case(101), time_scale_case(), pause_case(), pass_words_case(), stretched_orbit_case()};
  for (Case& c : program_rows()) all.push_back(std::move(c));
  for (Case& c : shape_model_cases()) all.push_back(std::move(c));
  return all;
}

// Lays out a case as the guest reads it: three words for the set's byte size, the spec count and
// the script's word count, then the set padded to a word, the specs and the script. Words are
// copied in the host's byte order, which must be little-endian to match the guest.
std::vector<u8> input(const std::vector<Case>& all) {
  std::vector<u8> in;
  auto put = [&in](u32 w) { in.insert(in.end(), reinterpret_cast<const u8*>(&w), reinterpret_cast<const u8*>(&w) + 4); };
  for (const Case& c : all) {
    put(static_cast<u32>(c.par.size()));
    // A negative capacity ends the specs: the rest take the default pair.
    std::vector<std::pair<i32, u32>> specs_ended = c.specs;
    // The end marker is added to a copy and counted in the spec count, so a case without specs
    // still sends one.
    specs_ended.push_back({-1, 0});
    put(static_cast<u32>(specs_ended.size()));
    put(static_cast<u32>(c.ops.size()));
    in.insert(in.end(), c.par.begin(), c.par.end());
    // The size sent above is the unpadded one, so the reader must round up as here to find the
    // specs: 5 bytes take up 8.
    in.resize((in.size() + 3) & ~std::size_t{3}, 0);
    const std::vector<u8> specs = aw::write_batch_specs(specs_ended);
    in.insert(in.end(), specs.begin(), specs.end());
    for (const u32 w : c.ops) put(w);
  }
  return in;
}

// Each case in a run of its own (the result buffer holds 2,048 words): its reports, then the
// heap's blocks after the system's stop, which every run must leave alike.
TEST(GameParticleSim, CasesFollowTheirRulesAndQemuAsRecompiled) {
  // Filled by the first case and compared from then on: one count is taken with the system still
  // started, the other after its stop.
  std::optional<u32> blocks_after, blocks_between;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const std::vector<u8> in = input({c});
    const auto run = test_support::run_recompiled(game_particle_sim_program_program(),
                                                  test_support::install_game_program_services, 400000000, in);
    // A run that does not return normally ends the whole test, because its words can't be trusted
    // to split into parts.
    ASSERT_EQ(run.stop_reason, test_support::kThreadReturned);
    const std::vector<u32> recompiled = test_support::result_words(run.result);
    const std::vector<std::vector<u32>> got = parts(recompiled);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[0].size() >= 1 && got[1].size() == 1, true) << "the case's words and the final heap";
    // The last word of the first part is the heap count and not the case's own, so it is left out.
    // The copy is a named variable because Log only refers to it.
    const std::vector<u32> words(got[0].begin(), got[0].end() - 1);
    Log log(words);
    // An assertion that fails inside a check leaves that check alone: the heap and qemu
    // comparisons still run, and the unread words are then reported as well.
    c.check(log);
    EXPECT_EQ(log.left(), 0u) << "words left over";
    if (!blocks_after) blocks_after = got[1][0], blocks_between = got[0].back();
    EXPECT_EQ(got[0].back(), *blocks_between) << "the heap's blocks with the system started, the case undone";
    EXPECT_EQ(got[1][0], *blocks_after) << "the heap's blocks after the stop";
    const std::vector<u32> qemu = test_support::result_words(
        test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_PARTICLE_SIM_PROGRAM_LINUX_ELF, in));
    // The rules are checked on the recompiled run; equal words carry those results over to the
    // build under qemu. The whole buffer is compared, heap counts included.
    EXPECT_EQ(qemu, recompiled);
  }
}

}  // namespace
