#pragma once
#include <climits>
#include <functional>
#include <string>

#include "action_guest.h"
#include "battle_record.h"

// Two fighters of the action fixture for the selection chain's handlers: fighter 0 (player 0)
// and fighter 1 (player 1), their status slots free, written before each call and read after.
namespace fighters_test {

constexpr u32 kEventKind = 4, kEventSlots = 12, kEventStep = 28, kEventHoldInput = 352;

class ChainGuest {
 public:
  ChainGuest() {
    g.setup({});
    f = g.read();
    p = g.read(g.partner());
    f.player = 0, p.player = 1;
    // Each is the other's opponent, as in a battle (the hit response asks for one).
    f.target = g.partner(), p.target = g.fighter();
    for (FighterObject* x : {&f, &p}) {
      for (FighterStatusSlot& slot : x->status_slots) slot.kind = -1;
      x->buffered_move = x->matched_action = x->landing_action = -1;
      x->max_life = 1000;
      x->command_params.stance = x->command_params.required_kind = x->command_params.forbidden_kind = -1;
    }
  }
  void battle(u32 offset, u32 value) { g.guest().store(symbols::sym_GameBattle + offset, value); }
  void event(u32 offset, u32 value) { g.guest().store(symbols::sym_GameEventBlock + offset, value); }
  u32 event_word(u32 offset) { return g.guest().load(symbols::sym_GameEventBlock + offset); }
  // Both written, `function` called on fighter 0 (or on fighter 1), both read back.
  int32_t run(u32 function, bool on_partner = false) {
    g.write(f);
    g.write(p, g.partner());
    const int32_t answer = static_cast<int32_t>(g.call(function, {on_partner ? g.partner() : g.fighter()}));
    f = g.read();
    p = g.read(g.partner());
    return answer;
  }
  // The game's seed, and the draw game_rand_range(a, b) would give from it.
  u32 seed() { return g.guest().load(symbols::sym_GameMath + kSeed); }
  void set_seed(u32 s) { g.guest().store(symbols::sym_GameMath + kSeed, s); }
  int32_t draw_from(u32 s, int32_t a, int32_t b) {
    set_seed(s);
    const int32_t v = static_cast<int32_t>(g.call(symbols::sym_game_rand_range, {static_cast<u32>(a), static_cast<u32>(b)}));
    set_seed(s);
    return v;
  }
  static u32& word(FighterObject& x, int offset) { return x.status[(offset - 532) / 4]; }

  ActionGuest g;
  FighterObject f{}, p{};

 private:
  static constexpr u32 kSeed = 16;  // the game's random seed in its maths words
};

using X = ChainGuest;
// A status word of the fighter by its offset (from 532), to set and to read.
inline u32& s(FighterObject& f, int offset) { return X::word(f, offset); }
inline u32 s(const FighterObject& f, int offset) { return f.status[(offset - 532) / 4]; }

// The answer of a handler that answers nothing (not compared).
constexpr int32_t kNoAnswer = INT32_MIN;

// A case of a handler's table: the state it is given, the answer wanted and the words checked.
struct ChainCase {
  std::string name;
  std::function<void(ChainGuest&)> given;
  int32_t answer;
  std::function<void(ChainGuest&)> then = [](const ChainGuest&) {};
};

// Each case on a fresh pair of fighters prepared by `base`.
void RunChainCases(u32 function, const std::function<void(ChainGuest&)>& base, const std::vector<ChainCase>& cases);

}  // namespace fighters_test
