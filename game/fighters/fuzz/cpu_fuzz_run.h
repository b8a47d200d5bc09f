// One input of the computer player's fuzzer: the modifier block, candidate list, move table and
// input sequence in the package's words, both fighters' status words, actions and positions
// from the head, 120 frames of every question the behaviour answers. The game's tables (the
// maths tables read from a clock at 0), the heap and the fighter tables are made once
// (cpu_fuzz_start), before the copy of RAM every input starts from; making them again for
// every input took more than half the fuzzer's time.
#pragma once
#include <cstddef>
#include <vector>

#include "action_guest.h"
#include "fuzz_input_words.h"
#include "kelprun/ram_snapshot.h"
#include "support/clock_at_zero.h"

namespace fighters_fuzz {

class CpuFuzz {
 public:
  static constexpr std::size_t kStateWords = 24, kMaxPackageWords = 4096;
  static constexpr int kFrames = 120;

  CpuFuzz() : start_(set_up(g_)) {}

  // The frames' answers summed; false for an input shorter than the head and one word. Throws
  // when the guest stops with an error or a frame does not end within the call's budget.
  bool run(const kelprun::u8* data, std::size_t size, fighters_test::u32& answers) {
    using fighters_test::u32;
    namespace symbols = fighters_test::symbols;
    u32 state[kStateWords];
    std::vector<u32> words;
    if (!split_words(data, size, state, kStateWords, kMaxPackageWords, words)) return false;
    start_.restore();
    g_.setup(words);
    FighterObject f = g_.read(), p = g_.read(g_.partner());
    place(f, state);
    u32 other[kStateWords];
    for (std::size_t i = 0; i < kStateWords; ++i) other[i] = state[(i + 7) % kStateWords] ^ state[21];
    place(p, other);
    f.team = 0, p.team = 1, f.player = 0, p.player = 1;
    g_.write(f);
    g_.write(p, g_.partner());
    const std::size_t n = words.size();
    g_.call(symbols::sym_cpu_fuzz_begin,
            {g_.fighter(), g_.partner(), at(state[21], n), at(state[22], n), at(state[23], n)});
    const u32 sequence = at(state[20], n);
    u32 seed = state[0] ^ state[1];
    answers = 0;
    fighters_test::FightersGuest& guest = g_.guest();
    for (int frame = 0; frame < kFrames; ++frame) {
      seed = seed * 1103515245u + 12345u;
      guest.store(g_.partner() + 532, guest.load(g_.partner() + 532) ^ (seed & 0x2322000));
      guest.store(g_.partner() + 540, seed >> 3 & 0xF0A00);
      guest.store(g_.fighter() + 540, seed >> 9 & 0x30A0C);
      answers += g_.call(symbols::sym_cpu_fuzz_frame, {g_.fighter(), sequence, seed});
    }
    return true;
  }
  const kelprun::GuestMemory& memory() { return g_.guest().guest().runtime().memory; }

 private:
  // The guest's memory once its set-up ran.
  static kelprun::GuestMemory& set_up(fighters_test::ActionGuest& g) {
    kelprun::Runtime& runtime = g.guest().guest().runtime();
    test_support::register_clock_at_zero(runtime);
    g.call(fighters_test::symbols::sym_cpu_fuzz_start, {});
    return runtime.memory;
  }

  static void place(FighterObject& f, const fighters_test::u32* s) {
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
  fighters_test::u32 at(fighters_test::u32 offset_word, std::size_t words) const {
    return g_.base() + 4 * static_cast<fighters_test::u32>(words == 0 ? 0 : offset_word % words);
  }

  fighters_test::ActionGuest g_;
  kelprun::RamSnapshot start_;
};

}  // namespace fighters_fuzz
