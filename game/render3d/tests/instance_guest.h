#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game_instance_calls_program.h"
#include "gmo_draw_guest.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The view, fog, model-instance, pose, render-state cache and shadow entries of the game
// module recompiled, called one at a time over a pack of model files; the lists they write
// run through the host's GE.
namespace instance_test {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;
using Vec3 = std::array<float, 3>;
using Mat4 = std::array<float, 16>;
namespace symbols = recompiled_game_instance_calls::symbols;
using gmo_draw_test::bits;
using gmo_draw_test::from_bits;
using gmo_draw_test::GeRun;

class InstanceGuest {
 public:
  static constexpr u32 kHeapBytes = 6u << 20;
  // Guest areas inside the input area: the pack, strings, data the tests lay out, a list.
  static constexpr u32 kStrings = GuestCall::kInput + 0x300000;
  static constexpr u32 kData = GuestCall::kInput + 0x310000;
  static constexpr u32 kList = GuestCall::kInput + 0x380000;
  static constexpr u32 kListWords = 0x8000;

  InstanceGuest();
  // A fresh heap, cache and slot table, with a pack of these files (path, bytes) open; with
  // `keep_tables`, the maths tables of the last reset are kept (instance_world.h).
  void reset(const std::vector<std::pair<std::string, std::vector<u8>>>& files = {}, u32 heap_bytes = kHeapBytes,
             bool keep_tables = false);
  // A pack of these files opened in the world reset made.
  void open(const std::vector<std::pair<std::string, std::vector<u8>>>& files);
  // Runs the entry; false when it stopped the module instead of returning.
  bool try_call(u32 function, std::initializer_list<u32> args, u32& result);
  u32 call(u32 function, std::initializer_list<u32> args);
  u32 string(const std::string& text, u32 slot = 0);

  u32 word(u32 address) { return runtime().memory.load32(address); }
  void set_word(u32 address, u32 value) { runtime().memory.store32(address, value); }
  float real(u32 address) { return from_bits(word(address)); }
  void set_real(u32 address, float value) { set_word(address, bits(value)); }
  std::vector<float> floats(u32 address, u32 count);
  std::vector<u32> words(u32 address, u32 count);
  u32 put_floats(u32 address, const std::vector<float>& values);
  u32 put_words(u32 address, const std::vector<u32>& values);

  // The graphics library's writer over kList; after the calls, what they wrote run on the GE.
  void list_begin() { call(symbols::sym_instance_list_begin, {kList, kListWords}); }
  GeRun run_list();
  u32 heap_used() { return call(symbols::sym_instance_heap_used, {}); }
  kelprun::Runtime& runtime() { return guest_.runtime(); }
  // The formats of the module's debug prints so far.
  const std::string& printed() const { return printed_; }

 private:
  GuestCall guest_;
  std::string printed_;
};

// ViewCamera's fields.
constexpr u32 kViewFlags = 0, kRequestedEye = 32, kRequestedTarget = 64, kRequestedFov = 144, kRequestedRoll = 152,
              kViewFrame = 176, kViewMatrix = 368;
constexpr double kPi = 3.14159265358979323846;

// ModelInstance's node states and matrices; a node state's size and fields.
constexpr u32 kNodeStates = 92, kMatrices = 96;
constexpr u32 kNodeBytes = 320, kNodePosition = 32, kNodeScale = 48, kNodeAngles = 64, kNodeMatrix = 160,
              kNodeRest = 240;

// A 4x4 matrix of doubles, row by row, the unit matrix and the product of two.
using M = std::array<double, 16>;
inline M identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
inline M mul(const M& a, const M& b) {
  M out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) out[4 * r + c] += a[4 * r + k] * b[4 * k + c];
  return out;
}

// The bone names b_0 ... of a skeleton of `count` bones.
inline std::vector<std::string> bone_names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("b_" + std::to_string(i));
  return names;
}

}  // namespace instance_test
