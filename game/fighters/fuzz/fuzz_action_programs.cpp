// Bytes as a fighter's action table and programs in its package's data block, with fuzzed
// status and input words and a matched command: 120 frames of programs, the decision test, the
// command decision and the commit. The guest never stops with an error (a read outside guest memory, a fault)
// and every frame ends within the call's instruction budget.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "action_guest.h"
#include "fuzz_input_words.h"

namespace {

using fighters_test::ActionGuest;
using fighters_test::u32;
namespace symbols = fighters_test::symbols;

constexpr std::size_t kStateWords = 16, kMaxPackageWords = 8192;
constexpr int kFrames = 120;

// The fighter's words from the input's first sixteen: status words, input words, action,
// stance, gauge, the attack set's state and time.
void place_state(FighterObject& f, const u32* s) {
  for (int i = 0; i < 10; ++i) f.status[i] = s[i % 8];
  f.state_flags = s[8] & ~0x28u;  // neither a companion nor sharing an owner's vitals
  f.action = static_cast<int32_t>(s[9] % 400);
  f.stance = static_cast<int16_t>(s[10] % 4);
  f.gauge = static_cast<float>(s[11] % 400) / 100.0f;
  f.attack_set.state = s[12] & 0x1F;
  f.motion_frame = static_cast<int32_t>(s[13] % 4096);
  f.decision_write = static_cast<int32_t>(s[14] & 1);
  f.decision_read = static_cast<int32_t>(s[14] >> 1 & 1);
  for (FighterStatusSlot& slot : f.status_slots) slot.kind = static_cast<int32_t>(s[15] % 5) - 1;
  f.matched_action = static_cast<int32_t>(s[2] % 400) - 1;
  f.matched_flags = s[3];
  f.command_params.stance = f.command_params.required_kind = f.command_params.forbidden_kind = -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ActionGuest g;
  u32 state[kStateWords];
  std::vector<u32> words;
  if (!fighters_fuzz::split_words(data, size, state, kStateWords, kMaxPackageWords, words)) return 0;
  try {
    g.setup(words, state[0] & 0x10);
    FighterObject f = g.read();
    place_state(f, state);
    f.action_table = g.base();
    g.write(f);
    g.call(symbols::sym_act_bind, {g.fighter(), u32(-1)});
    u32 seed = state[1];
    for (int frame = 0; frame < kFrames; ++frame) {
      seed = seed * 1103515245u + 12345u;
      f = g.read();
      f.input.held = seed >> 8 & 0xFFFF, f.input.pressed = seed >> 4 & 0xFFF;
      f.input.short_latch = seed & 0xFF, f.input.long_latch = seed >> 16;
      f.attack_set.open_time = static_cast<float>(seed % 64);
      if ((seed & 0x700) == 0) f.action = static_cast<int32_t>(seed >> 20 & 0x1FF);
      g.write(f);
      g.call(symbols::sym_act_run, {g.fighter()});
      if (g.call(symbols::sym_act_ready, {g.fighter()}) > 1) std::abort();
      if ((seed & 1) != 0) g.call(symbols::sym_ChrCommandDecision, {g.fighter()});
      if (g.call(symbols::sym_act_commit, {g.fighter()}) > 1) std::abort();
    }
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
