// The action programs against the host's reading of their rules: random programs over random
// frames of input, action and state changes, with the fighter record, the ring and the shared
// condition block compared after every frame; then the cases the rules single out and the
// package data that would lead the interpreter outside its block.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "action_guest.h"
#include "action_program_model.h"

namespace fighters_test {
namespace {


// Draws from small ranges on purpose, so that random actions, masks and frames often agree and
// programs get past their tests. Every draw advances the one engine, so an added or removed draw
// changes all programs and frames after it.
struct Generator {
  std::mt19937 rng;
  u32 pick(u32 n) { return static_cast<u32>(rng() % n); }
  bool chance(u32 percent) { return pick(100) < percent; }
  u32 action() { return pick(6); }
  u32 bits() {
    static const u32 kBits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x4000};
    return kBits[pick(9)] | (chance(30) ? kBits[pick(9)] : 0u);
  }

  void instruction(std::vector<u32>& w) {
    const u32 op = pick(24);
    switch (op) {
      case 0: w.insert(w.end(), {0, action()}); return;
      case 1: w.insert(w.end(), {1, action(), action()}); return;
      // pick(8) - 1 wraps for 0, which gives an earliest frame of -1 to 6, where -1 means none.
      case 2: w.insert(w.end(), {2, pick(8) - 1, chance(30) ? u32(-1) : pick(40), pick(20)}); return;
      case 3:
      // Selectors 0 and 5 name no input word and read as 0, so that path is drawn too.
      case 4: w.insert(w.end(), {op, pick(6), bits(), bits()}); return;
      case 5: w.insert(w.end(), {5, pick(5), bits(), bits(), bits(), bits() & 0xF}); return;
      case 6: {
        const u32 n = pick(4);
        w.insert(w.end(), {6, n});
        for (u32 k = 0; k < n; ++k) w.push_back(action());
        return;
      }
      case 7: w.insert(w.end(), {7, action()}); return;
      case 8: w.insert(w.end(), {8, pick(3)}); return;
      case 9: w.insert(w.end(), {9, pick(320)}); return;
      case 10: w.insert(w.end(), {10, pick(4), pick(16), bits()}); return;
      // One time in ten the entry is 72 to 75, past the table, which must stop the program.
      case 11: w.insert(w.end(), {11, chance(10) ? 72 + pick(4) : pick(8), pick(2)}); return;
      case 12: w.push_back(12); return;
      case 13:
      case 14: w.insert(w.end(), {op, bits()}); return;
      case 15:
      case 16: {
        const float f = static_cast<float>(pick(300)) / 100.0f;
        u32 bits_of;
        std::memcpy(&bits_of, &f, 4);
        w.insert(w.end(), {op, bits_of});
        return;
      }
      case 17: w.insert(w.end(), {17, pick(4) - 1}); return;
      case 18:
      case 19: w.insert(w.end(), {op, pick(4) - 1, pick(20)}); return;
      case 20: {
        w.push_back(20);
        const u32 chars = pick(10);
        for (u32 k = 0; k < chars / 4; ++k) w.push_back(0x41414141u);
        // Six letters give one full word and then 0x41414141 >> 16 = 0x4141, whose high bytes end
        // the text. A multiple of four needs its own zero word, as the shift would be by 32.
        w.push_back(chars % 4 == 0 ? 0u : 0x41414141u >> (8 * (4 - chars % 4)));
        return;
      }
      case 21: w.push_back(24); return;
      case 22: w.push_back(21 + pick(20)); return;  // without a meaning
      default: w.insert(w.end(), {6, 2, action(), action()}); return;
    }
  }

  // The table and the programs behind it; the last program may run past the block's end.
  std::vector<u32> package() {
    std::vector<u32> w(kTable, 0xFFFFFFFFu);
    const u32 programs = 1 + pick(chance(20) ? 72 : 10);
    for (u32 i = 0; i < programs; ++i) {
      // A few entries point far outside the block or two bytes off a word boundary; both must bind
      // to position 0.
      w[i] = chance(3) ? (chance(50) ? 0x7FFFFFF0u : 4 * static_cast<u32>(w.size()) + 2) : 4 * static_cast<u32>(w.size());
      const u32 count = 1 + pick(12);
      for (u32 k = 0; k < count; ++k) instruction(w);
    }
    // Cutting one to three words off the end can leave the last instruction incomplete.
    if (chance(20)) w.resize(w.size() - 1 - pick(3));
    return w;
  }

  void frame(FighterObject& f) {
    f.input.held = bits(), f.input.pressed = bits(), f.input.short_latch = bits(), f.input.long_latch = bits();
    if (chance(30)) f.action = static_cast<int32_t>(action());
    // Below 2400 / 256, so frames 0 to 9, on both sides of the earliest frames drawn above.
    f.motion_frame = static_cast<int32_t>(pick(2400));
    f.stance = static_cast<int16_t>(pick(3));
    // Reaches 3.99, so the cap at 3.0 is exercised.
    f.gauge = static_cast<float>(pick(400)) / 100.0f;
    for (int s : {0, 4, 5, 6, 8}) f.status[s] = chance(50) ? bits() : 0;
    // Bits 0x40000 and 0x80000 are set and cleared by take, bind and run. They have to survive
    // from frame to frame, so only the other bits are redrawn.
    f.status[2] = (f.status[2] & 0xC0000) | (chance(50) ? bits() : 0);
    // bits() can't produce 0x8000, so the gauge waiver is drawn separately, in a fifth of the
    // frames.
    f.status[7] = chance(20) ? 0x8000 : bits();
    for (FighterStatusSlot& s : f.status_slots) {
      s.kind = chance(70) ? -1 : static_cast<int32_t>(pick(4));
      s.flags_a = bits(), s.flags_b = bits();
    }
    f.attack_set.state = pick(8);
    f.attack_set.open_time = static_cast<float>(pick(50));
  }
};

// Compares every byte, so a stray write to a field the model doesn't touch fails as well.
bool same(const FighterObject& a, const FighterObject& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(const ActionConditionBlock& a, const ActionConditionBlock& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The block starts reset, which has to match the guest's block after setup, since the two are
// compared from the first frame on.
action_model::World world_of(const ActionGuest& g, const std::vector<u32>& words) {
  action_model::World w;
  w.package.base = g.base();
  w.package.end = g.base() + static_cast<u32>(4 * words.size());
  w.package.words = words;
  w.table = g.base();
  action_model::reset_block(w.block);
  return w;
}

TEST(ActionPrograms, RandomProgramsRunAsTheRulesSay) {
  ActionGuest g;
  Generator gen{std::mt19937(68)};
  int fired = 0, taken = 0, restarts = 0;
  for (int program = 0; program < 200; ++program) {
    const std::vector<u32> words = gen.package();
    g.setup(words);
    action_model::World w = world_of(g, words);
    // The model starts from the guest's own bytes and is not read back later, so a difference
    // can't be hidden by copying.
    FighterObject m = g.read();
    m.action_table = g.base();
    g.write(m);
    g.call(symbols::sym_act_bind, {g.fighter(), u32(-1)});
    action_model::bind(w, m, -1);
    for (int frame = 0; frame < 120; ++frame) {
      gen.frame(m);
      const u32 rebind = gen.pick(100);
      // Both sides get the same frame before any bind, take or run.
      g.write(m);
      if (rebind < 5) {
        g.call(symbols::sym_act_bind, {g.fighter(), u32(-1)});
        action_model::bind(w, m, -1);
      } else if (rebind < 10) {
        // Indexes 72 to 79 lie past the table and must change nothing.
        const int index = static_cast<int>(gen.pick(80));
        g.call(symbols::sym_act_bind, {g.fighter(), static_cast<u32>(index)});
        action_model::bind(w, m, index);
        ++restarts;
      }
      // Taking only half the time leaves some decisions pending, so runs that must do nothing are
      // compared too. The next line is the host's version of the take.
      if (m.decision_read != m.decision_write && gen.chance(50)) {
        g.call(symbols::sym_act_take, {g.fighter()});
        m.decision_read = (m.decision_read + 1) % 2, m.committed_action = -1, m.status[2] |= 0xC0000;
        ++taken;
      }
      // Sampled after the rebind, because a full bind also sets decision_write to 0 and would
      // count as a fire.
      const int32_t write_before = m.decision_write;
      g.call(symbols::sym_act_run, {g.fighter()});
      action_model::run(w, m);
      fired += m.decision_write != write_before;
      const FighterObject got = g.read();
      ASSERT_TRUE(same(got, m)) << "program " << program << " frame " << frame;
      ASSERT_TRUE(same(g.block(), w.block)) << "program " << program << " frame " << frame;
      // Event kind 0 is not one that blocks decisions, so only the fighter's own state decides
      // here.
      ASSERT_EQ(g.call(symbols::sym_act_ready, {g.fighter()}), action_model::ready(m, 0) ? 1u : 0u)
          << "program " << program << " frame " << frame;
    }
  }
  // The run exercised what it compares.
  EXPECT_GT(fired, 500);
  // These floors fail the test if a change to the generator leaves fires, takes or restarts too
  // rare for the comparison to mean much.
  EXPECT_GT(taken, 200);
  EXPECT_GT(restarts, 100);
}

}  // namespace
}  // namespace fighters_test
