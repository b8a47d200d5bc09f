#pragma once
#include <initializer_list>
#include <vector>

#include "ui2d_guest.h"

// The shooting scene for the host tests: a fresh scene in the 2D test program, its records
// read and written by their offsets, its operations called with floats as bits, and the
// events and queued sound ids read back.
namespace scn_test {

using kelprun::u32;
using ui2d_test::as_float;
using ui2d_test::bits;

// The operations of scn_op, by number.
enum Op : u32 {
  kTilt, kSpinSpeed, kPlayerPath, kActorVolume, kItemVolume, kItemCapsule, kOrbit, kSpawnFrom, kFire,
  kItemSpawn, kActorSpawn, kActorTween, kPlayerTween, kPlayerSpin, kOffsetTween,
};

// Record sizes and the offsets the tests read.
constexpr u32 kActorBytes = 676, kItemBytes = 316, kPartBytes = 944;
constexpr u32 kActorFlags = 0, kActorPos = 20, kActorState = 432, kActorLife = 660;
constexpr u32 kPlayerPos = 8, kPlayerLife = 376;
constexpr u32 kPartMatrix = 704;

struct Vec {
  float x, y, z;
};

struct Event {
  u32 code, object;
  bool operator==(const Event&) const = default;
};

class ScnGuest {
 public:
  ScnGuest();
  u32 call(u32 function, std::initializer_list<u32> args = {});
  u32 op(Op op, std::initializer_list<u32> words);
  u32 game() { return word(scene_); }
  u32 player() { return word(scene_ + 4); }
  u32 actor(u32 n) { return word(scene_ + 8) + kActorBytes * n; }
  u32 item(u32 n) { return word(scene_ + 12) + kItemBytes * n; }
  // `count` world-space parts; part n at parts + 944 n.
  u32 parts(u32 count);
  u32 create_player(u32 part);
  void hold(u32 buttons);

  u32 word(u32 address);
  int32_t sword(u32 address) { return static_cast<int32_t>(word(address)); }
  float real(u32 address) { return as_float(word(address)); }
  Vec vec(u32 address) { return {real(address), real(address + 4), real(address + 8)}; }
  void set(u32 address, u32 value);
  void set_real(u32 address, float value) { set(address, bits(value)); }
  void set_vec(u32 address, Vec v);

  // Actor spawned at a point facing (0, 180, 0); item spawned with a direction.
  u32 spawn_actor(u32 flags, Vec at, u32 owner = 0);
  u32 spawn_item(u32 flags, Vec at, Vec direction, u32 owner = 0, u32 kind = 0, float angle = 0);
  std::vector<Event> events();
  std::vector<int32_t> pending_sounds();
  ui2d_test::Ui2dGuest& ui2d() { return g_; }

 private:
  ui2d_test::Ui2dGuest g_;
  u32 scene_;
};

// Sixteen floats, a matrix, written from `at`.
inline void set_matrix(ScnGuest& g, u32 at, const std::vector<float>& m) {
  for (u32 i = 0; i < 16; ++i) g.set_real(at + 4 * i, m[i]);
}

}  // namespace scn_test
