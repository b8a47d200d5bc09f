// The special-move matcher recompiled beside its host model (command_model.cpp): random
// command lists over random input, every state, the match result and the parameters equal on
// every frame; then the description's cases one by one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "command_model.h"
#include "fighters_guest.h"
#include "guest_fighter_area.h"

namespace fighters_test {
namespace {

using command_model::Block;
using command_model::Fighter;
using command_model::World;

// These addresses lie past the 11,712 bytes of fighter record that load clears (0x3000 is 12,288),
// so the task, header and resource survive a reload and only the block is written anew.
constexpr u32 kTask = kFighter + 0x3000, kHeader = kFighter + 0x3100, kResource = kFighter + 0x3200,
              kBlock = kFighter + 0x4000, kBlockBytes = 0x2000;

// One fighter with a script task whose resource is the data block.
class MatchRun {
 public:
  MatchRun() {
    for (u32 w = 0; w < kBlock + kBlockBytes - kFighter; w += 4) g.store(kFighter + w, 0);
    g.store(kFighter + 32, kTask);
    g.store(kTask + 20, kHeader);               // context records: record 0 is the header
    g.store(kHeader + 88, kResource);           // header word 22: the resource
    g.store(kHeader + 92, kBlock);              // header word 23: the data base
    g.store(kResource + 52, kBlock);
  }

  // A fresh fighter over the block.
  void load(const Block& b) {
    for (u32 w = 0; w < 11712; w += 4) g.store(kFighter + w, 0);
    g.store(kFighter + 32, kTask);
    // Writes the whole 8,192 bytes, zeros after the words, so nothing of a longer list loaded
    // earlier is left behind.
    for (u32 i = 0; i < kBlockBytes / 4; ++i) g.store(kBlock + 4 * i, i < b.words.size() ? b.words[i] : 0);
    g.store(kResource + 56, static_cast<u32>(4 * b.words.size()));
    g.store(kFighter + 7204, b.list);
  }

  // Copies into the guest what the matcher reads. The command states, match result and parameters
  // are left out: the guest carries its own from frame to frame, so a difference shows up in
  // expect instead of being overwritten.
  void put(const World& w, const Fighter& f) {
    const u32 words[][2] = {{528, f.s528}, {532, f.s532}, {540, f.s540}, {548, f.s548}, {552, f.s552},
                            {556, f.s556}, {560, f.s560}, {564, f.s564}, {1512, u32(f.action)},
                            {11108, u32(f.controller)}, {1244, u32(f.preset0)}, {16, u32(f.character)},
                            {1652, u32(f.motion_frame)}, {11240, u32(f.lock)}, {10948, u32(f.hit_stop)},
                            {10920, u32(f.stop_counter)}, {10932, u32(f.second_stop)}, {656, bits(f.gauge)},
                            {620, f.conditions}, {7196, f.buffer_flags}, {7032, f.held}, {7036, f.pressed},
                            {7052, f.short_latch}, {7056, f.long_latch}};
    for (const auto& [offset, value] : words) g.store(kFighter + offset, value);
    g.guest().runtime().memory.store16(kFighter + 614, static_cast<kelprun::u16>(f.stance));
    for (u32 i = 0; i < 6; ++i) {
      g.store(kFighter + 740 + 84 * i + 4, u32(f.slot_kinds[i]));
      g.store(kFighter + 740 + 84 * i + 16, f.slot_a[i]);
      g.store(kFighter + 740 + 84 * i + 20, f.slot_b[i]);
    }
    for (u32 i = 0; i < 5; ++i) g.store(kFighter + 11644 + 8 * i + 4, f.timed_flags[i]);
    g.store(symbols::sym_GameBattle + 32, w.round_flags);
  }

  // Compares the guest's memory with the model. The 52 states of 28 bytes fill 9348 to 10803,
  // right before the match result at 10804. A failed ASSERT leaves only this function, so a caller
  // that loops has to test for the failure itself.
  void expect(const Fighter& f, const std::string& where) {
    for (u32 i = 0; i < 52; ++i) {
      const u32 at = kFighter + 9348 + 28 * i;
      const command_model::State s{g.load(at), g.load(at + 4), g.load(at + 8), std::int32_t(g.load(at + 12)),
                                   std::int32_t(g.load(at + 16)), g.load(at + 20), g.load(at + 24)};
      ASSERT_EQ(s, f.states[i]) << where << " command " << i << " at " << std::hex << s.position << " want "
                                << f.states[i].position << std::dec << " window " << s.window << "/"
                                << f.states[i].window << " hold " << s.hold << "/" << f.states[i].hold;
    }
    ASSERT_EQ(std::int32_t(g.load(kFighter + 10804)), f.matched_action) << where;
    ASSERT_EQ(g.load(kFighter + 10808), f.matched_flags) << where;
    ASSERT_EQ(std::int32_t(g.load(kFighter + 10812)), f.matched_frames) << where;
    for (u32 k = 0; k < 26; ++k) ASSERT_EQ(g.load(kFighter + 10816 + 4 * k), f.params[k]) << where << " parameter " << k;
    ASSERT_EQ(g.load(kFighter + 7196), f.buffer_flags) << where;
  }

  void bind(const World& w, Fighter& f, const Block& b, std::int32_t start) {
    put(w, f);
    g.call(symbols::sym_ChrBindCommands, {kFighter, static_cast<u32>(start)});
    command_model::bind(f, b, start);
  }
  // The guest runs first, on values put from f, and the model then changes f itself. The other way
  // round, put would hand the guest the model's results, such as a buffer flag it had already
  // cleared.
  void frame(const World& w, Fighter& f, const Block& b) {
    put(w, f);
    g.call(symbols::sym_ChrMatchCommands, {kFighter});
    command_model::match(w, f, b);
  }

  FightersGuest g;
};

// Random byte code: input steps (some that the input meets often), rotations, state tests, a
// commit with its parameters and the end, now and then a name, an unknown op or code that runs
// off the block.
class CodeWriter {
 public:
  explicit CodeWriter(std::mt19937& rng) : rng_(rng) {}

  u32 pick(std::initializer_list<u32> values) {
    auto it = values.begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng_));
    return *it;
  }
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }

  void command(std::vector<u32>& out) {
    const int steps = std::uniform_int_distribution<int>(1, 5)(rng_);
    for (int s = 0; s < steps; ++s) step(out);
    if (chance(85)) {
      // A commit: op 0, action, frames. With 0 frames the match is gone at the start of the next
      // frame.
      out.insert(out.end(), {0, pick({5, 9, 100, 224, 300}), pick({0, 1, 3, 10})});
      if (chance(50)) out.insert(out.end(), {15, pick({0, 1, 2, 7})});
      // Selectors 3 and 12 have no parameter slot, so with them these ops must leave the
      // parameters as they are.
      if (chance(50)) out.insert(out.end(), {pick({16, 17, 18}), pick({0, 2, 3, 4, 7, 8, 10, 11, 12}), pick({1, 0x6, 0x2000})});
      if (chance(30)) out.insert(out.end(), {19, bits(0.5f)});
      if (chance(40)) out.insert(out.end(), {pick({20, 21, 22}), pick({0, 3, 18})});
    }
    // A name ends with the first word that holds a zero byte, here the second of its text, so it
    // takes three words in all.
    if (chance(10)) out.insert(out.end(), {23, 0x6D616E61, 0x00000065});
    // None of these ops has a length in the model, so the command stops there and stays until it
    // is bound again.
    if (chance(5)) out.push_back(pick({7, 24, 26, 40}));
    out.push_back(27);
  }

 private:
  void step(std::vector<u32>& out) {
    switch (std::uniform_int_distribution<int>(0, 9)(rng_)) {
      case 0: case 1: case 2: case 3:
        // Operands in order: window, count, source, mask, value. Window -1 has no limit, a count
        // of 0 never uses up the window, and source 0 reads as no input.
        out.insert(out.end(), {pick({1, 2, 3, 4, 6}), pick({0xFFFFFFFFu, 0, 1, 2, 3, 5, 10}), pick({0, 1, 2, 3}),
                               pick({1, 2, 3, 4, 1, 0}), pick({0xF, 0x3, 0xC, 0xF0, 0xFF}),
                               pick({1, 2, 4, 8, 0x10, 0x20, 0x9, 0x50})});
        return;
      case 4: case 5: out.insert(out.end(), {5, pick({0xFFFFFFFFu, 1, 2, 4, 8})}); return;
      case 6: out.insert(out.end(), {8, pick({0, 50, 150})}); return;
      case 7:
        out.insert(out.end(), {9, pick({0, 1, 2, 3}), pick({0, 1, 2, 3, 5, 7, 10, 11, 13, 14}), pick({0x1, 0x8, 0x200, 0x3})});
        return;
      case 8: out.insert(out.end(), {pick({10, 11}), pick({0, 1, 3})}); return;
      // Ops 13 and 14 are one word long, so the word after them is read as the next op: 0 starts a
      // commit and 3 an input step, with whatever follows as operands.
      default: out.insert(out.end(), {pick({12, 12, 13, 14}), pick({0, 3}), pick({0, 1})}); return;
    }
  }
  std::mt19937& rng_;
};

Block random_block(std::mt19937& rng) {
  CodeWriter writer(rng);
  Block b;
  b.base = kBlock;
  b.list = kBlock;
  const int n = std::uniform_int_distribution<int>(1, 52)(rng);
  b.words.assign(3 * (n + 1), 0);
  for (int i = 0; i < n; ++i) {
    const u32 offset = static_cast<u32>(4 * b.words.size());
    writer.command(b.words);
    b.words[3 * i] = writer.chance(15) ? writer.pick({0x10, 0x20, 0x40, 0x800, 0x2000000, 0x400, 0x1000}) : 0;
    // The matcher looks only at the low 16 bits of a condition, so 0x10000 must never hold a
    // command back.
    b.words[3 * i + 1] = writer.chance(20) ? writer.pick({0x1, 0x2, 0x10000}) : 0;
    // Binding rounds offsets up to a multiple of four, so taking off up to 3 still finds the code:
    // 24 - 3 = 21 becomes 24. The offset 0x40000 is outside the block and leaves the command idle.
    b.words[3 * i + 2] = writer.chance(4) ? 0x40000 : offset - writer.pick({0, 0, 0, 1, 2, 3});
  }
  b.words[3 * n] = 0xFFFFFFFFu;
  if (writer.chance(20)) b.words.resize(b.words.size() - writer.pick({1, 2, 4}));  // the last code runs off the block
  return b;
}

// Input that stays a while: directions and buttons held over several frames.
void random_input(std::mt19937& rng, Fighter& f) {
  const u32 previous = f.held;
  if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
    constexpr u32 kDirections[] = {0, 1, 2, 4, 8, 5, 6, 9, 10};
    f.held = kDirections[std::uniform_int_distribution<int>(0, 8)(rng)] | (rng() & 0xF0 & rng());
  }
  f.pressed = f.held & ~previous;
  // An old bit outlives a frame with a chance of one half here and three quarters in the long
  // latch; new presses always go in.
  f.short_latch = f.pressed | (f.short_latch & rng());
  f.long_latch = f.pressed | (f.long_latch & (rng() | rng()));
}

void random_state(std::mt19937& rng, World& w, Fighter& f) {
  // Each bit of the mask comes out set one time in four.
  auto some = [&](u32 bits) { return rng() & rng() & bits; };
  if (std::uniform_int_distribution<int>(0, 9)(rng) != 0) return;
  f.s528 = some(0x1048);
  f.s532 = some(0x2128C008);
  f.s540 = some(0x10A04);
  f.s548 = some(0x201);
  f.s552 = some(0xC00000);
  f.s560 = some(0x18000);
  f.s564 = some(0x1);
  f.slot_kinds[1] = (rng() & 1) != 0 ? 3 : -1;
  f.slot_a[1] = some(0x201);
  f.slot_b[1] = some(0x3);
  f.timed_flags[4] = some(0x201000);
  f.stance = static_cast<std::int32_t>(rng() % 3);
  f.action = static_cast<std::int32_t>(rng() % 4);
  // Half of this range, from 1,024 up, makes the matcher clear bit 0 of the buffer flags.
  f.motion_frame = static_cast<std::int32_t>(rng() % 2048);
  f.gauge = static_cast<float>(rng() % 300) / 100.0f;
  f.conditions = some(0x3);
  f.hit_stop = (rng() % 4) == 0 ? 1 : 0;
  f.controller = (rng() % 3) == 0 ? 17 : 0;
  f.preset0 = static_cast<std::int32_t>(rng() % 2);
  f.lock = (rng() % 4) == 0 ? 2 : 0;
  f.buffer_flags = rng() & 1;
  w.round_flags = some(0x20004);
}

TEST(CommandMatch, RandomListsMatchTheModelEveryFrame) {
  MatchRun run;
  std::mt19937 rng(0x5EC0DE);
  int commits = 0, steps = 0, rotations = 0;
  for (int list = 0; list < 100; ++list) {
    Block b = random_block(rng);
    ASSERT_LE(4 * b.words.size(), kBlockBytes);
    run.load(b);
    World w;
    Fighter f;
    // Also brings the matched action to -1 on both sides: load left 0 in the guest, while a fresh
    // Fighter has -1.
    run.bind(w, f, b, -2);
    for (int frame = 0; frame < 200; ++frame) {
      random_input(rng, f);
      random_state(rng, w, f);
      // The start runs from -3 to 52: -3 and 52 change nothing, -2 and -1 go through the list, the
      // rest bind one command at most.
      if (rng() % 50 == 0) run.bind(w, f, b, static_cast<std::int32_t>(rng() % 56) - 3);
      const Fighter before = f;
      run.frame(w, f, b);
      // A new match with no more frames than the one it replaces is not counted, so this is a
      // lower bound.
      commits += f.matched_frames > before.matched_frames || (f.matched_action != -1 && before.matched_action == -1);
      for (int i = 0; i < 52; ++i) {
        const bool completed = f.states[i].earlier != before.states[i].earlier || f.states[i].last != before.states[i].last;
        steps += completed;
        // Both directions must be set and differ, so a state just cleared by binding is left out.
        rotations += completed && (f.states[i].last & 0xF) != 0 && (before.states[i].last & 0xF) != 0 &&
                     (f.states[i].last & 0xF) != (before.states[i].last & 0xF);
      }
      run.expect(f, "list " + std::to_string(list) + " frame " + std::to_string(frame));
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  // The lists commit, complete steps and turn the stick.
  EXPECT_GT(commits, 200);
  EXPECT_GT(steps, 2000);
  EXPECT_GT(rotations, 100);
}

struct Command {
  u32 flags = 0, condition = 0;
  std::vector<u32> code;
};

Block block_of(const std::vector<Command>& commands) {
  Block b;
  b.base = b.list = kBlock;
  b.words.assign(3 * (commands.size() + 1), 0);
  for (size_t i = 0; i < commands.size(); ++i) {
    b.words[3 * i] = commands[i].flags;
    b.words[3 * i + 1] = commands[i].condition;
    // Read before the code is inserted. Two commands of four words each have a nine-word table, so
    // their codes start at bytes 36 and 52.
    b.words[3 * i + 2] = static_cast<u32>(4 * b.words.size());
    b.words.insert(b.words.end(), commands[i].code.begin(), commands[i].code.end());
  }
  b.words[3 * commands.size()] = 0xFFFFFFFFu;
  return b;
}

// A run of one hand-made list: the held word of each frame given, the model kept beside.
struct CaseRun {
  explicit CaseRun(const std::vector<Command>& commands) : b(block_of(commands)) {
    run.load(b);
    run.bind(w, f, b, -2);
  }
  // One frame with this held word (pressed: what went on).
  void frame(u32 held, const std::string& where) {
    f.pressed = held & ~f.held;
    f.held = f.short_latch = f.long_latch = held;
    run.frame(w, f, b);
    run.expect(f, where);
  }
  std::int32_t action() { return std::int32_t(run.g.load(kFighter + 10804)); }
  u32 position(u32 i) { return run.g.load(kFighter + 9348 + 28 * i); }
  MatchRun run;
  Block b;
  World w;
  Fighter f;
};

constexpr u32 kForward = 8, kDown = 2, kSquare = 0x10;
// Commits action 100 for 30 frames, longer than the cases that use it, so the match is not spent
// before it is read.
const std::vector<u32> kCommitEnd = {0, 100, 30, 27};

std::vector<u32> step(u32 op, std::int32_t window, std::int32_t count, u32 mask, u32 value) {
  return {op, static_cast<u32>(window), static_cast<u32>(count), 1, mask, value};
}
std::vector<u32> then(std::vector<u32> a, const std::vector<u32>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each command commits on a neutral stick. With bit 0x2 set, the second stops the pass, so 3 from
// the first stands; with no bit set all three commit and the last, 9, is kept.
TEST(CommandMatch, ConditionBitsStopTheLaterCommands) {
  CaseRun c({{0, 0, then(step(1, -1, 1, 0xF, 0), {0, 3, 5, 27})},
             {0, 0x2, then(step(1, -1, 1, 0xF, 0), {0, 7, 5, 27})},
             {0, 0, then(step(1, -1, 1, 0xF, 0), {0, 9, 5, 27})}});
  c.f.conditions = 0x2;
  c.frame(0, "condition bit shared");
  EXPECT_EQ(c.action(), 3);
  c.f.conditions = 0;
  c.frame(0, "no condition bit");
  EXPECT_EQ(c.action(), 9);
}

TEST(CommandMatch, StepsCountWindowsAndHolds) {
  struct Case {
    const char* name;
    std::int32_t window, count;
    std::vector<u32> held;   // the held word frame by frame
    int commit_frame;        // -1: no commit
  };
  // In the first case the hold reaches 3 on frame 4, but the step completes on frame 5, which must
  // match too. In the sixth, frame 4 ends the window and starts the next one at once, so frames 4,
  // 5 and 6 are enough.
  const Case cases[] = {
      {"three matches in ten frames complete on the frame after", 10, 3, {8, 0, 8, 8, 8, 8}, 5},
      {"a miss on the frame after clears the hold", 10, 3, {8, 8, 8, 0, 8, 8}, -1},
      {"three matches outside the window", 3, 3, {8, 0, 8, 8, 8, 8}, -1},
      {"a count of one completes at once", 1, 1, {8}, 0},
      {"a window of one that misses restarts next frame", 1, 1, {0, 8}, 1},
      {"a window of five restarts in the same frame after five", 5, 2, {0, 0, 0, 0, 8, 8, 8}, 6},
      {"an unlimited window waits", -1, 2, {0, 0, 0, 8, 8, 8}, 5},
  };
  for (const Case& k : cases) {
    CaseRun c({{0, 0, then(step(1, k.window, k.count, 0xF, kForward), kCommitEnd)}});
    int committed = -1;
    for (size_t i = 0; i < k.held.size() && committed < 0; ++i) {
      c.frame(k.held[i], k.name);
      if (c.action() == 100) committed = static_cast<int>(i);
    }
    EXPECT_EQ(committed, k.commit_frame) << k.name;
  }
}

TEST(CommandMatch, TheMatchStaysItsFramesUnlessStopped) {
  CaseRun c({{0, 0, then(step(2, -1, 1, 0xF0, kSquare), {0, 100, 3, 27})}});
  c.frame(kSquare, "commit");
  ASSERT_EQ(c.action(), 100);
  c.f.hit_stop = 1;
  for (int i = 0; i < 4; ++i) c.frame(kSquare, "hit-stop keeps it");
  EXPECT_EQ(c.action(), 100);
  c.f.hit_stop = 0;
  // With square released nothing commits again, and the three frames run down 2, 1, 0; at 0 the
  // action goes back to -1.
  c.frame(0, "2 left");
  c.frame(0, "1 left");
  EXPECT_EQ(c.action(), 100);
  c.frame(0, "spent");
  EXPECT_EQ(c.action(), -1);
}

TEST(CommandMatch, RotationTurnsFromTheLastDirection) {
  struct Case {
    u32 word;
    bool completes;
  };
  for (const Case& k : {Case{1, true}, Case{2, true}, Case{3, true}, Case{0xA, false}, Case{8, false}, Case{0, false}}) {
    // The first step leaves 8 as the last direction with none before it, so 1 or 2 may follow,
    // alone or together; 0xA still has the 8 and fails.
    CaseRun c({{0, 0, then(then(step(1, -1, 1, 0xF, kForward), {5, 10}), kCommitEnd)}});
    c.frame(kForward, "forward");
    c.frame(k.word, "turned");
    // A completed rotation ends the command's frame, so the commit runs only on this one.
    c.frame(0, "after");
    EXPECT_EQ(c.action() == 100, k.completes) << "word " << k.word;
  }
}

TEST(CommandMatch, TheLastCommitOfAFrameWins) {
  std::vector<Command> list(8);
  // Op 13 passes while neither of its round flags is set, so these commands run through and end
  // without committing.
  for (u32 i = 0; i < 8; ++i) list[i].code = {13, 27};
  list[3].code = {0, 33, 4, 27};
  list[7].code = {0, 77, 9, 27};
  CaseRun c(list);
  c.frame(0, "both commit");
  EXPECT_EQ(c.action(), 77);
  EXPECT_EQ(c.run.g.load(kFighter + 10812), 9u);
}

// The byte code stays inside the data block and a frame inside 1,024 ops of a command.
TEST(CommandMatch, ByteCodeStaysInsideItsBlock) {
  {
    std::vector<u32> many;
    // The first frame does 1,024 of the 1,100 ops; the next does the 76 left and reaches the
    // commit.
    for (int i = 0; i < 1100; ++i) many.push_back(13);
    CaseRun c({{0, 0, then(many, {0, 55, 5, 27})}});
    c.frame(0, "the op limit ends the frame");
    EXPECT_EQ(c.action(), -1);
    c.frame(0, "the rest runs next frame");
    EXPECT_EQ(c.action(), 55);
  }
  {
    CaseRun c({{0, 0, {13, 0, 55}}});  // a commit cut off by the block's end
    // Leaves op 0 as the last word, without room for its three. The guest needs a new load, since
    // its copy of the block and the size are written there.
    c.b.words.pop_back();
    c.run.load(c.b);
    c.run.bind(c.w, c.f, c.b, -2);
    const u32 at = c.position(0);
    c.frame(0, "an op past the block");
    EXPECT_EQ(c.position(0), at + 4);
    EXPECT_EQ(c.action(), -1);
  }
  {
    CaseRun c({{0, 0, {23, 0x41414141, 0x41414141}}});  // a name whose text runs off the block
    // No word of the text has a zero byte, so the search runs to the block's end; the position
    // must still be at the name, not part way.
    const u32 at = c.position(0);
    c.frame(0, "a name off the block");
    EXPECT_EQ(c.position(0), at);
  }
  {
    Block b = block_of({{0, 0, kCommitEnd}, {0, 0, kCommitEnd}});
    b.words[5] = 0x10000;  // the second command's code outside the block
    CaseRun c({});
    c.b = b;
    c.run.load(b);
    c.run.bind(c.w, c.f, b, -2);
    EXPECT_NE(c.position(0), 0u);
    EXPECT_EQ(c.position(1), 0u);
    c.frame(0, "an offset outside leaves the command idle");
    // The list has two commands, so 2 is its end mark; 52 and 60 are past the states. A start of 0
    // or more also leaves the match result alone.
    for (std::int32_t start : {2, 52, 60}) c.run.bind(c.w, c.f, b, start);  // past the list: nothing
    c.run.expect(c.f, "binding past the list");
  }
}

// An op of one word as the data block's last word reads nothing after it: the block lies at the
// end of RAM, where a read past it stops the guest.
TEST(CommandMatch, AOneWordOpAtTheBlocksEndReadsNothingPastIt) {
  constexpr u32 kRamEnd = 0x0A000000;
  for (const u32 op : {13u, 14u, 27u}) {
    SCOPED_TRACE(op);
    MatchRun run;
    // Five words make 20 bytes: the entry, a one-word end mark at byte 12 and the op at byte 16.
    // The block therefore starts 20 bytes below the end of RAM.
    const std::vector<u32> words = {0, 0, 16, 0xFFFFFFFFu, op};  // one command, its code the last word
    const u32 block = kRamEnd - 4 * static_cast<u32>(words.size());
    for (u32 i = 0; i < words.size(); ++i) run.g.store(block + 4 * i, words[i]);
    run.g.store(kHeader + 92, block);
    run.g.store(kResource + 52, block);
    run.g.store(kResource + 56, 4 * static_cast<u32>(words.size()));
    run.g.store(kFighter + 7204, block);
    run.g.call(symbols::sym_ChrBindCommands, {kFighter, static_cast<u32>(-2)});
    // A command bound to 0 would be passed over, and the call below would then prove nothing.
    ASSERT_EQ(run.g.load(kFighter + 9348), block + 16) << "the command bound at its code";
    EXPECT_NO_THROW(run.g.call(symbols::sym_ChrMatchCommands, {kFighter}));
  }
}

}  // namespace
}  // namespace fighters_test
