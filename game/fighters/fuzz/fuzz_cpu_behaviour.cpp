// Bytes as a computer player's behaviour in its fighter's package: the modifier block, the
// candidate list, the move table and an input sequence in the package's data block, with both
// fighters' status words, actions and positions fuzzed: 120 frames of the situation pass, the
// plan commit and step, reactions, the sequence, every query, gate and geometry question and
// the awareness lists. The guest never stops with an error and every frame ends within the
// call's instruction budget.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "action_guest.h"
#include "fuzz_input_words.h"
#include "support/clock_at_zero.h"

namespace {

using fighters_test::ActionGuest;
using fighters_test::u32;
namespace symbols = fighters_test::symbols;

constexpr std::size_t kStateWords = 24, kMaxPackageWords = 4096;
constexpr int kFrames = 120;

void place(FighterObject& f, const u32* s) {
  for (int i = 0; i < 10; ++i) f.status[i] = s[i];
  f.state_flags = s[10] & ~0x28u;
  f.action = static_cast<int32_t>(s[11] % 400);
  f.character = static_cast<int32_t>(s[12] % 100);
  for (int i = 0; i < 3; ++i) f.position[i] = static_cast<float>(static_cast<int32_t>(s[13 + i] % 2001) - 1000) / 100.0f;
  f.gauge = static_cast<float>(s[16] % 400) / 100.0f;
  f.attack_set.state = s[17] & 0x1F;
  f.attack_set.start_delay = static_cast<float>(s[18] % 32);
  f.attack_set.flags_a = s[19];
  f.max_life = 1000;
  f.damage = static_cast<int32_t>(s[20] % 1000);
  for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
}

// A place in the package's words, or the package's end for an offset word past it.
u32 at(const ActionGuest& g, u32 offset_word, std::size_t words) {
  return g.base() + 4 * static_cast<u32>(words == 0 ? 0 : offset_word % words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ActionGuest g;
  // The maths tables read the clock for the game's seed: a clock at 0.
  static const bool clock = (test_support::register_clock_at_zero(g.guest().guest().runtime()), true);
  (void)clock;
  u32 state[kStateWords];
  std::vector<u32> words;
  if (!fighters_fuzz::split_words(data, size, state, kStateWords, kMaxPackageWords, words)) return 0;
  try {
    g.setup(words);
    FighterObject f = g.read(), p = g.read(g.partner());
    place(f, state);
    u32 other[kStateWords];
    for (std::size_t i = 0; i < kStateWords; ++i) other[i] = state[(i + 7) % kStateWords] ^ state[21];
    place(p, other);
    f.team = 0, p.team = 1, f.player = 0, p.player = 1;
    g.write(f);
    g.write(p, g.partner());
    const std::size_t n = words.size();
    g.call(symbols::sym_cpu_fuzz_begin, {g.fighter(), g.partner(), at(g, state[21], n), at(g, state[22], n), at(g, state[23], n)});
    const u32 sequence = at(g, state[20], n);
    u32 seed = state[0] ^ state[1];
    for (int frame = 0; frame < kFrames; ++frame) {
      seed = seed * 1103515245u + 12345u;
      g.guest().store(g.partner() + 532, g.guest().load(g.partner() + 532) ^ (seed & 0x2322000));
      g.guest().store(g.partner() + 540, seed >> 3 & 0xF0A00);
      g.guest().store(g.fighter() + 540, seed >> 9 & 0x30A0C);
      g.call(symbols::sym_cpu_fuzz_frame, {g.fighter(), sequence, seed});
    }
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
