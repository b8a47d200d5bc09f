#pragma once
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game_gmo_draw_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"
#include "talvok/gpu/gpu_state.h"

// The drawing entries of the model runtime recompiled, called one at a time, and the lists
// they write run through the host's GE, whose registers and matrices the tests read back.
namespace gmo_draw_test {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;
namespace symbols = recompiled_game_gmo_draw_calls::symbols;

// The fields of a bone, by the index the test program's draw_bone_field takes.
enum BoneField : u32 { kFlags, kVisibility, kMorphWeights, kMorphCount, kAnimated, kTranslation, kRotation,
                       kScale, kLocal, kWorld, kPendingScale, kMorphIndex, kBlendMatrices };

u32 bits(float value);
float from_bits(u32 bits);
// The GE's 24-bit form of a float.
inline u32 ge_float(float value) { return bits(value) >> 8; }

struct GeRun {
  std::array<u32, 256> registers{};
  talvok::GeMatrices matrices;
  std::string error;  // the run's stop reason, empty when the list ran
};

// The list of `words` words at `list` run on the host's GE after FINISH and END (a fresh GE
// and GPU state first when `fresh`).
GeRun run_ge_list(kelprun::Runtime& runtime, u32 list, u32 words, bool fresh = true);

class GmoDrawGuest {
 public:
  static constexpr u32 kHeapBytes = 6u << 20;
  static constexpr u32 kSlots = 6;
  // Guest areas inside the input area: data the tests lay out, then lists.
  static constexpr u32 kData = GuestCall::kInput;
  static constexpr u32 kList = GuestCall::kInput + 0x200000;
  // The writer's list holder and size holder words.
  static constexpr u32 kHolder = GuestCall::kInput + 0x1FFF00;
  static constexpr u32 kSize = kHolder + 4;

  GmoDrawGuest();
  // A fresh heap of `heap_bytes` with the counting slots; the fuzzer's interface.
  void reset(u32 heap_bytes = kHeapBytes) { call(symbols::sym_draw_setup, {heap_bytes}); }
  u32 heap_used() { return call(symbols::sym_draw_heap_used, {}); }
  int slot_blocks(u32 slot) { return static_cast<int>(call(symbols::sym_draw_slot_blocks, {slot})); }
  // Runs the entry; false when it stopped the module (a fatal stop) instead of returning.
  bool try_call(u32 function, std::initializer_list<u32> args, u32& result);
  u32 call(u32 function, std::initializer_list<u32> args);

  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  void set_word(u32 address, u32 value) { guest_.runtime().memory.store32(address, value); }
  float real(u32 address) { return from_bits(word(address)); }
  u32 put_floats(u32 address, const std::vector<float>& values);
  u32 put_words(u32 address, const std::vector<u32>& values);
  std::vector<u32> words(u32 address, u32 count);
  std::vector<float> floats(u32 address, u32 count);
  // A model file copied to the data area (at `offset`) and loaded; 0 when refused.
  u32 load(const std::vector<u8>& file, u32 offset = 0);

  // GmoListBegin on kList with `bytes` bytes (no size holder when negative) and `mode`.
  void begin(i32 bytes, u32 mode = 0xFFFF);
  // GmoListEnd's result; the list's words written so far are words_written().
  int end();
  u32 words_written() { return (word(kHolder) - kList) / 4; }
  u32 cursor();
  // The list from kList to the writer's cursor run on the GE, after FINISH and END.
  GeRun run_ge(u32 list, u32 words, bool fresh = true);
  GeRun run_written();
  kelprun::Runtime& runtime() { return guest_.runtime(); }

 private:
  GuestCall guest_;
};

}  // namespace gmo_draw_test
