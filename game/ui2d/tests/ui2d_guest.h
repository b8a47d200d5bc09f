#pragma once
#include <bit>
#include <initializer_list>
#include <string>
#include <vector>

#include "game_ui2d_calls_program.h"
#include "kelprun/ram_snapshot.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The 2D entries for the host tests: a fresh heap and queue, layout parts driven by number,
// the queue's lists and a pass's display-list words read back.
namespace ui2d_test {

using kelprun::u32;

// The operations of ui2d_op, by number.
enum Op : u32 {
  kSetup, kSetPos, kTweenPos, kWrapPos, kApproachPos, kAccelPos, kSpeedPos, kPosDelay, kTweenRot, kSetColor,
  kTweenColor, kShakePos, kSetSize, kSetFlags, kLinkPart, kSetScale, kTweenScale, kSetAttr, kSetRot, kOrbit,
  kSetUserInt, kGetUserInt, kSetKindData, kSetUserFloat, kSetKindWord,
};

// The heap the fuzzers set up: room for a layout, the queue and the text boxes.
constexpr u32 kFuzzHeapBytes = 0x80000;

inline u32 bits(float f) { return std::bit_cast<u32>(f); }
inline float as_float(u32 w) { return std::bit_cast<float>(w); }

// One queued command: the list's index, its kind and its first word.
struct Queued {
  u32 list, kind, first;
  bool operator==(const Queued&) const = default;
};

class Ui2dGuest {
 public:
  static constexpr u32 kArgs = GuestCall::kInput;
  static constexpr u32 kOut = GuestCall::kInput + 0x10000;

  // Draw2dInit's result with the queue of `buffer_bytes` and 21 layers (mode 1: no packs).
  explicit Ui2dGuest(u32 buffer_bytes = 0x18000, u32 mode = 1);
  int32_t init_result() const { return init_; }

  u32 call(u32 function, std::initializer_list<u32> args);
  u32 create(u32 parts);
  u32 part(u32 layout, u32 index);
  int32_t op(u32 part, Op op, std::initializer_list<u32> args);
  // The words of the part from `offset` after each of `frames` updates.
  std::vector<u32> run(u32 layout, u32 frames, u32 index, u32 offset, u32 words, u32 step = 256, u32 paused = 0);
  std::vector<Queued> queued(u32 pass);
  void sprite(int32_t layer, u32 tag, u32 mode = 0);
  void poly(int32_t layer, float x4);
  u32 used();
  std::vector<u32> mode_words(const std::vector<u32>& modes);
  u32 load(u32 address);
  void store(u32 address, std::initializer_list<u32> words);
  // The words of the `index`-th command of the pass (from its kind byte); empty when none.
  std::vector<u32> command(u32 pass, u32 index, u32 words);
  void update(u32 layout);
  // The display answers the frame-buffer query as during play: the shown frame at the start of
  // video memory, 512 pixels a line, 16-bit (the capture kind binds it as a texture).
  void show_frame();
  GuestCall& guest() { return guest_; }
  // The lines the guest printed.
  const std::vector<std::string>& printed() const { return printed_; }

 private:
  GuestCall guest_;
  int32_t init_ = 0;
  std::vector<std::string> printed_;
};

// The guest set up as the fuzzers take it (a heap of kFuzzHeapBytes, a queue of 0x18000
// bytes, 21 layers, mode 1, the displayed frame shown), then `more` run: the RAM every input
// starts from. Going back to it costs the pages an input wrote; the set-up's clearing of the
// whole heap, run again for every input, took a third of a fuzzer's time and more.
template <typename More>
kelprun::RamSnapshot fuzz_start(Ui2dGuest& g, More more) {
  g.show_frame();
  g.call(recompiled_game_ui2d_calls::symbols::sym_ui2d_setup, {kFuzzHeapBytes, 0x18000, 21, 1});
  more();
  return kelprun::RamSnapshot(g.guest().runtime().memory);
}
inline kelprun::RamSnapshot fuzz_start(Ui2dGuest& g) {
  return fuzz_start(g, [] {});
}

}  // namespace ui2d_test
