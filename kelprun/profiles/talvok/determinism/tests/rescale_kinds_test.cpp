// Every rescaling kind, run three times at one probe site as the game would reach it: the
// expected values are worked out by hand from the rules' definitions, run by run, with the
// count of rescaled stores after each run.
#include <cmath>
#include <functional>
#include <limits>

#include "sixty_hz_fixture.h"

namespace talvok::test {
namespace {

// Drives the 60 Hz probe through each rescaling kind with one rule at one site and compares three
// runs in a row. A KindCase holds the rule, the store instruction, what the game does before the
// probe and what to look at afterwards. run_three installs the rule and plays the runs, while
// check resets the determinism state before each case and calls it. Guest memory and registers
// carry over between runs, so a case whose game step does not rewrite its value shows the effect
// building up.
constexpr u32 kSite = 0x08900000;
constexpr u32 kBase = 29;  // the store's base register
constexpr u32 kF = 0x09000000;
constexpr u32 kData = 0x09100000;
// run_three puts these in the top six bits of the instruction word. For some kinds the opcode
// changes the arithmetic: kind 4 takes half of a float register for kSwc1 and half of an integer
// register for kSw.
constexpr u32 kSw = 0x2B, kSb = 0x28, kSh = 0x29, kSwc1 = 0x39;

// The count is compared along with the value because a run can leave the value alone and still
// count, as kind 13 does for an older replay, or leave it alone and not count.
struct Observed {
  u32 value;
  u64 counted;
  bool operator==(const Observed&) const = default;
};
// The base goes back to decimal before the count, so a failure shows the value in hex and the
// count as a plain number.
std::ostream& operator<<(std::ostream& out, const Observed& o) {
  return out << "{" << std::hex << o.value << std::dec << ", " << o.counted << "}";
}
using Runs = std::array<Observed, 3>;

struct KindCase {
  const char* name;
  // The values are the address, kind, A, D, B and W, in that order. Cases leave the address at 0
  // because run_three fills in kSite.
  RescaleSite rule;
  u32 opcode, rt, ea;
  std::array<u64, 3> frames;  // the 60 Hz frame count at each run
  std::function<void(int run)> game;  // what the game stored or left before the probe
  std::function<u32()> observe;
  Runs expected;
};

class RescaleKinds : public SixtyHzTest {
 protected:
  // Putting a fighter at kF lets a case choose between an address inside a fighter and kData
  // outside one. The fighter has to outlast reset_determinism_state, since check resets before
  // every case.
  void SetUp() override {
    SixtyHzTest::SetUp();
    put_fighter(0, kF);
  }

  // Nothing is reset here, so the counts go on from whatever stores_rescaled already holds. A
  // caller that goes around check must start from a fresh state or clear the counter itself.
  Runs run_three(const KindCase& c) {
    RescaleSite rule = c.rule;
    rule.address = kSite;
    SixtyHzSites sites;
    sites.rules = {rule};
    sixty_hz_on(sites);
    // The offset in the low 16 bits is zero, so the store's address is just the value of the base
    // register, which is set to c.ea in each run.
    rt.memory.store32(kSite, c.opcode << 26 | kBase << 21 | c.rt << 16);
    Runs out{};
    for (int run = 0; run < 3; ++run) {
      ctx.gpr(kBase) = c.ea;
      state().live.sixty_frame = c.frames[static_cast<std::size_t>(run)];
      // The game step comes before the probe, so the probe sees memory and registers as the store
      // has left them.
      if (c.game) c.game(run);
      sixty_hz_probe(rt, ctx, kSite);
      out[static_cast<std::size_t>(run)] = {c.observe(), state().stores_rescaled};
    }
    return out;
  }

  void check(const std::vector<KindCase>& cases) {
    for (const KindCase& c : cases) {
      // The reset comes before a case and not after it, so a test can still inspect the state left
      // by the last case once check returns.
      reset_determinism_state();
      EXPECT_EQ(run_three(c), c.expected) << c.name;
    }
  }

  // The same value is written before every run, so a result that stays at 4 means 8 was halved
  // each time, not that the probe stopped acting.
  std::function<void(int)> store_f(u32 address, float v) {
    return [this, address, v](int) { set_f32(address, v); };
  }
  std::function<void(int)> store_w(u32 address, u32 v) {
    return [this, address, v](int) { rt.memory.store32(address, v); };
  }
  std::function<u32()> word(u32 address) {
    return [this, address] { return rt.memory.load32(address); };
  }
  std::function<u32()> gpr(u32 n) {
    return [this, n] { return ctx.gpr(n); };
  }
  // This gives the raw bits of the register, so expected floats are written with bits().
  std::function<u32()> fpr(u32 n) {
    return [this, n] { return ctx.fpr(n); };
  }
};

// Even, odd, even: kinds that depend on the frame's parity see both, starting with an even one.
constexpr std::array<u64, 3> kFrames = {2, 3, 4};

TEST_F(RescaleKinds, StoresOfAValueAreScaled) {
  // This is the acceleration that kind 1 reads: 8 / 2 - 2 / 2 = 3. Register 3 holds 2 as well, so
  // kind 4 gives 8 - 2 / 2 = 7, and kind 15 goes halfway from 2 to 10, which is 6.
  set_f32(kF + 1352, 2.0f);
  ctx.fpr(3) = bits(2.0f);
  check({
      {"0 halves", {0, 0}, kSw, 5, kData, kFrames, store_f(kData, 8), word(kData),
       {{{bits(4), 1}, {bits(4), 2}, {bits(4), 3}}}},
      {"1 in a fighter: less half its acceleration", {0, 1}, kSw, 5, kF + 100, kFrames, store_f(kF + 100, 8),
       word(kF + 100), {{{bits(3), 1}, {bits(3), 2}, {bits(3), 3}}}},
      {"1 outside a fighter halves", {0, 1}, kSw, 5, kData, kFrames, store_f(kData, 8), word(kData),
       {{{bits(4), 1}, {bits(4), 2}, {bits(4), 3}}}},
      {"4 of an FPU store: less half of register A", {0, 4, 3}, kSwc1, 5, kData, kFrames, store_f(kData, 8),
       word(kData), {{{bits(7), 1}, {bits(7), 2}, {bits(7), 3}}}},
      {"15 halves the way from register A", {0, 15, 3}, kSwc1, 5, kData, kFrames, store_f(kData, 10), word(kData),
       {{{bits(6), 1}, {bits(6), 2}, {bits(6), 3}}}},
  });
}

TEST_F(RescaleKinds, AccelerationsAreQuarteredAndTheVerticalSpeedCorrected) {
  // The speed is written once, here, and not by the game step. It goes from 10 to 9 in the first
  // run, and a correction that repeated would show as 8 and then 7. The acceleration is quartered
  // from 8 to 2.
  set_f32(kF + 1348, 10.0f);
  // Kind 2 at the acceleration word: the first run corrects by the change from 0, later runs by
  // none, since the probe keeps the acceleration it saw.
  check({{"2", {0, 2}, kSw, 5, kF + 1352, kFrames, store_f(kF + 1352, 8), word(kF + 1348),
          {{{bits(9), 1}, {bits(9), 2}, {bits(9), 3}}}}});
  EXPECT_EQ(f32(kF + 1352), 2.0f);
  EXPECT_EQ(state().live.last_accel[0], 2.0f);
  // Kind 3 elsewhere in the fighter: the correction waits for the frame step.
  check({{"3", {0, 3}, kSw, 5, kF + 200, kFrames, store_f(kF + 200, 8), word(kF + 200),
          {{{bits(2), 1}, {bits(2), 2}, {bits(2), 3}}}}});
  EXPECT_EQ(state().live.pending_accel[0], (PendingAccel{true, 1, 2.0f, 0.0f}));
}

TEST_F(RescaleKinds, AnOddStepOfARegisterAlternatesItsRemainder) {
  // Half of 5 is not whole, so the runs take off 2 and then 3, which adds up to the full 5 over
  // two runs: 100 gives 98, then 97. The larger part comes second because a reset clears the
  // toggle. An even step of 6 has no remainder and takes 3 each time.
  check({
      {"4, 5: -2, -3, -2", {0, 4, 3}, kSw, 5, kData, kFrames, [this](int) { ctx.gpr(3) = 5; rt.memory.store32(kData, 100); },
       word(kData), {{{98, 1}, {97, 2}, {98, 3}}}},
      {"4, -5: +2, +3, +2", {0, 4, 3}, kSw, 5, kData, kFrames,
       [this](int) { ctx.gpr(3) = static_cast<u32>(-5); rt.memory.store32(kData, 100); }, word(kData),
       {{{102, 1}, {103, 2}, {102, 3}}}},
      {"4, 5 with D -1 adds", {0, 4, 3, -1}, kSw, 5, kData, kFrames,
       [this](int) { ctx.gpr(3) = 5; rt.memory.store32(kData, 100); }, word(kData), {{{102, 1}, {103, 2}, {102, 3}}}},
      {"4, 6: -3 every run", {0, 4, 3}, kSw, 5, kData, kFrames,
       [this](int) { ctx.gpr(3) = 6; rt.memory.store32(kData, 100); }, word(kData), {{{97, 1}, {97, 2}, {97, 3}}}},
  });
}

TEST_F(RescaleKinds, EverySecondStepOfACounterIsUndone) {
  // The first and third runs take the step back and the second keeps it. With D of 2, a stored 5
  // becomes 3, 5, 3; with D of -1, 0x10 becomes 0x11. The arithmetic stays within the store's
  // width, so a byte of 0 goes to 255. Kind 6 clears the toggle kept under the store's address.
  check({
      {"5 byte wraps, then the game's value is kept", {0, 5}, kSb, 5, kData, kFrames,
       [this](int) { rt.memory.store8(kData, 0); }, [this] { return u32{rt.memory.load8(kData)}; },
       {{{255, 1}, {0, 2}, {255, 3}}}},
      {"5 half-word with D -1", {0, 5, 0, -1}, kSh, 5, kData, kFrames,
       [this](int) { rt.memory.store16(kData, 0x10); }, [this] { return u32{rt.memory.load16(kData)}; },
       {{{0x11, 1}, {0x10, 2}, {0x11, 3}}}},
      {"5 word with D 2", {0, 5, 0, 2}, kSw, 5, kData, kFrames, store_w(kData, 5), word(kData),
       {{{3, 1}, {5, 2}, {3, 3}}}},
      {"6 clears the toggle", {0, 6}, kSw, 5, kData, kFrames, [this](int) { state().live.toggles[kData] = true; },
       [this] { return u32{state().live.toggles[kData]}; }, {{{0, 1}, {0, 2}, {0, 3}}}},
  });
}

TEST_F(RescaleKinds, ATimerIsPutBackEverySecondFrameAndHeldAtZeroOnAnOddFrame) {
  // The game counts the timer down by one each run.
  const auto count_down = [this](u32 start) {
    // The start value is written when the helper is called, and the returned step only counts down
    // from what memory holds, so each run builds on what the probe left.
    rt.memory.store32(kData, start);
    return [this](int) { rt.memory.store32(kData, rt.memory.load32(kData) - 1); };
  };
  // From 10 the game counts to 9 and frame 2 puts back 10. Frame 3 keeps 9, and frame 4 turns 8
  // back into 9. The count rises even in the run that keeps the game's value.
  KindCase running{"7 running", {0, 7, 0, -1}, kSw, 5, kData, kFrames, nullptr, word(kData),
                   {{{10, 1}, {9, 2}, {9, 3}}}};
  running.game = count_down(10);
  EXPECT_EQ(run_three(running), running.expected) << running.name;
  reset_determinism_state();
  KindCase at_zero{"7 at zero", {0, 7, 0, -1}, kSw, 5, kData, {2, 3, 4}, nullptr, word(kData),
                   {{{1, 1}, {1, 2}, {0, 3}}}};
  // The game leaves 0 before each run. Frames 2 and 3 both give 1 and frame 4 leaves 0, so parity
  // alone does not decide the outcome at zero.
  at_zero.game = [this](int) { rt.memory.store32(kData, 0); };
  rt.memory.store32(kData, 0);
  EXPECT_EQ(run_three(at_zero), at_zero.expected) << "put back on the odd frame, the toggle still set";
  EXPECT_EQ(state().live.remembered[kData], 0u);
  check({{"8 remembers", {0, 8}, kSw, 5, kData, kFrames, [this](int run) { rt.memory.store32(kData, 7 + static_cast<u32>(run)); },
          [this] { return state().live.remembered[kData]; }, {{{7, 1}, {8, 2}, {9, 3}}}}});
}

TEST_F(RescaleKinds, RegistersAreSteppedOrHalved) {
  ctx.fpr(13) = bits(8);
  // Kinds 9, 14 and 12 set their register only in run 0, so the changes add up. Halving -7 gives
  // -3, -1 and 0, where an arithmetic shift would give -4, -2 and -1. The mask 0xE000 picks
  // registers 13, 14 and 15. Kind 12 stands last so that its registers can be checked after check
  // returns.
  check({
      {"9 adds D", {0, 9, 3, -128}, kSw, 5, kData, kFrames, [this](int run) { if (run == 0) ctx.gpr(3) = 1000; },
       gpr(3), {{{872, 1}, {744, 2}, {616, 3}}}},
      {"10 steps every second run", {0, 10, 2, -1, 3}, kSw, 5, kData, kFrames,
       [this](int) { ctx.gpr(2) = 5; ctx.gpr(3) = 0x1234; }, gpr(2), {{{6, 1}, {5, 2}, {6, 3}}}},
      {"14 halves toward zero", {0, 14, 18}, kSw, 5, kData, kFrames, [this](int run) { if (run == 0) ctx.gpr(18) = static_cast<u32>(-7); },
       gpr(18), {{{static_cast<u32>(-3), 1}, {static_cast<u32>(-1), 2}, {0, 3}}}},
      {"12 halves the masked FPU registers", {0, 12, 0, 0xE000}, kSw, 5, kData, kFrames,
       [this](int run) { if (run == 0) ctx.fpr(13) = ctx.fpr(15) = bits(8); }, fpr(15),
       {{{bits(4), 1}, {bits(2), 2}, {bits(1), 3}}}},
  });
  EXPECT_EQ(as_float(ctx.fpr(13)), 1.0f);
  EXPECT_EQ(as_float(ctx.fpr(12)), 0.0f) << "outside the mask";
}

TEST_F(RescaleKinds, ASiteNamedInWClearsTheStepperToggle) {
  // The toggle's key has the site from W in the high half and the value of register B in the low
  // half. The cast to 64 bits comes before the shift, since a 32-bit value cannot be shifted by
  // 32.
  check({{"11 clears (W << 32 | B)", {0, 11, 0, 0, 3, kSite}, kSw, 5, kData, kFrames,
          [this](int) { ctx.gpr(3) = 0x1234; state().live.toggles[static_cast<u64>(kSite) << 32 | 0x1234] = true; },
          [this] { return u32{state().live.toggles[static_cast<u64>(kSite) << 32 | 0x1234]}; },
          {{{0, 1}, {0, 2}, {0, 3}}}}});
}

TEST_F(RescaleKinds, KindThirteenKeepsTheRegistersOfAReplayOfAnOlderSimulation) {
  struct Replay {
    u32 state, sim;
    u32 after_first;
  } replays[] = {{0, 0, bits(4)}, {1, 1, bits(8)}, {1, 2, bits(4)}, {2, 0, bits(8)}};
  for (const Replay& r : replays) {
    reset_determinism_state();
    // The hooks are emptied each round so that those of the round before do not linger. For state
    // 0 they stay empty, and the probe must manage without them.
    sixty_hz_replay_hooks() = {};
    if (r.state != 0) {
      sixty_hz_replay_hooks().replay_player_state = [s = r.state] { return s; };
      sixty_hz_replay_hooks().armed_replay_sim = [v = r.sim] { return v; };
    }
    KindCase c{"13", {0, 13, 0, 0x2000}, kSw, 5, kData, kFrames, [this](int) { ctx.fpr(13) = bits(8); }, fpr(13),
               {{{r.after_first, 1}, {r.after_first, 2}, {r.after_first, 3}}}};
    EXPECT_EQ(run_three(c), c.expected) << "state " << r.state << " sim " << r.sim << ": counted either way";
  }
}

TEST_F(RescaleKinds, FramesFromSecondsNeedTheFighterOnTheGroundAndCountOnlyWhenActing) {
  constexpr u32 kS1 = 0x09200000, kS0 = 0x09300000;
  // Seconds become frames at 60 a second: 0.5 gives 30 in mode 0, and the linked record's doubled
  // 1.0 gives 60 in mode 3. Register 2 starts at 77 so that a row that does nothing can be told
  // from one that writes 0. A float outside the integer range has no defined conversion in C++, so
  // the expected results pin the clamped ends.
  const auto ground = [this](u32 mode, float seconds) {
    return [this, mode, seconds](int) {
      ctx.gpr(17) = kS1;
      ctx.gpr(16) = kS0;
      ctx.gpr(2) = 77;
      rt.memory.store32(kS1 + 532, 0x20000);
      rt.memory.store32(kS0, mode);
      rt.memory.store32(kS1 + 92, kData);
      set_f32(kS1 + 1660, seconds);
      set_f32(kData + 8, seconds * 2);
    };
  };
  check({
      {"16 mode 0: its own seconds", {0, 16}, kSw, 5, kData, kFrames, ground(0, 0.5f), gpr(2),
       {{{30, 1}, {30, 2}, {30, 3}}}},
      {"16 mode 3: the linked record's", {0, 16}, kSw, 5, kData, kFrames, ground(3, 0.5f), gpr(2),
       {{{60, 1}, {60, 2}, {60, 3}}}},
      {"16 mode 1: nothing, not counted", {0, 16}, kSw, 5, kData, kFrames, ground(1, 0.5f), gpr(2),
       {{{77, 0}, {77, 0}, {77, 0}}}},
      {"16 not a number: 0", {0, 16}, kSw, 5, kData, kFrames, ground(0, std::numeric_limits<float>::quiet_NaN()),
       gpr(2), {{{0, 1}, {0, 2}, {0, 3}}}},
      {"16 past the range: its end", {0, 16}, kSw, 5, kData, kFrames, ground(0, 1e10f), gpr(2),
       {{{0x7FFFFFFF, 1}, {0x7FFFFFFF, 2}, {0x7FFFFFFF, 3}}}},
      {"16 negative: 0", {0, 16}, kSw, 5, kData, kFrames, ground(0, -1.0f), gpr(2), {{{0, 1}, {0, 2}, {0, 3}}}},
  });
  // The ground setup runs first and then only its flag word is replaced, so the flag is the one
  // difference from the mode 0 case that gives 30.
  const auto airborne = [this, ground](int run) {
    ground(0, 0.5f)(run);
    rt.memory.store32(kS1 + 532, 0x1);
  };
  check({{"16 in the air: nothing", {0, 16}, kSw, 5, kData, kFrames, airborne, gpr(2), {{{77, 0}, {77, 0}, {77, 0}}}}});
  // Kind 17 acts only when register 2 is 0 and the word at 11004 still has frames: 0 with 5 left
  // becomes 1, while 3 with 5 left and 0 with none left stay as they are, uncounted.
  const auto waiting = [this](u32 v0, u32 frames) {
    return [this, v0, frames](int) {
      ctx.gpr(17) = kS1;
      ctx.gpr(2) = v0;
      rt.memory.store32(kS1 + 532, 0x100000);
      rt.memory.store32(kS1 + 11004, frames);
    };
  };
  check({
      {"17 a wait of 0 becomes 1", {0, 17}, kSw, 5, kData, kFrames, waiting(0, 5), gpr(2), {{{1, 1}, {1, 2}, {1, 3}}}},
      {"17 a wait left alone", {0, 17}, kSw, 5, kData, kFrames, waiting(3, 5), gpr(2), {{{3, 0}, {3, 0}, {3, 0}}}},
      {"17 no frames left", {0, 17}, kSw, 5, kData, kFrames, waiting(0, 0), gpr(2), {{{0, 0}, {0, 0}, {0, 0}}}},
  });
}

TEST_F(RescaleKinds, HalfAFrameMoreForAFighterThatMatches) {
  rt.memory.store32(kF + 92, 0x4321);
  rt.memory.store32(kF + 3268, 1);
  // The expected values are added up step by step, as the register is, because the bits are
  // compared exactly and 3 / 120 might round differently. Each step is half of a sixtieth of a
  // second.
  const float one = 0.0f + 1.0f / 120.0f, two = one + 1.0f / 120.0f, three = two + 1.0f / 120.0f;
  check({{"18", {0, 18}, kSw, 5, kData, kFrames, [this](int run) { ctx.gpr(21) = 0x4321; if (run == 0) ctx.fpr(0) = 0; },
          fpr(0), {{{bits(one), 1}, {bits(two), 2}, {bits(three), 3}}}},
         {"18 no fighter matches", {0, 18}, kSw, 5, kData, kFrames, [this](int) { ctx.gpr(21) = 1; ctx.fpr(0) = 0; },
          fpr(0), {{{0, 0}, {0, 0}, {0, 0}}}}});
}

TEST_F(RescaleKinds, ARepeatedStepIsHalved) {
  // The game's word steps by register A's value each run; the second and third runs see the
  // step the probe remembered and halve the register.
  check({{"19", {0, 19, 0, 4, 16}, kSw, 5, kData, kFrames,
          [this](int run) {
            ctx.gpr(16) = kData;
            ctx.fpr(0) = bits(1.0f);
            set_f32(kData + 4, run == 0 ? 5.0f : run == 1 ? 4.0f : 3.5f);
          },
          fpr(0), {{{bits(1.0f), 1}, {bits(0.5f), 2}, {bits(0.5f), 3}}}},
         {"19 outside memory", {0, 19, 0, 4, 16}, kSw, 5, kData, kFrames,
          [this](int) { ctx.gpr(16) = 0x0A000000 - 4; ctx.fpr(0) = bits(1.0f); }, fpr(0),
          {{{bits(1.0f), 0}, {bits(1.0f), 0}, {bits(1.0f), 0}}}}});
}

TEST_F(RescaleKinds, AWordIsHeldEverySecondRunAndPutBackByItsPartner) {
  constexpr u32 kWord = 0x08A42C94;
  // The register's 10 is replaced by the largest signed value in the first and third runs and left
  // alone in the second. The saved word is 9, one less than the register held.
  check({{"20", {0, 20, 4, 0, 0, kWord}, kSw, 5, kData, kFrames, [this](int) { ctx.gpr(4) = 10; }, gpr(4),
          {{{0x7FFFFFFF, 1}, {10, 2}, {0x7FFFFFFF, 3}}}}});
  EXPECT_EQ(state().live.saved_words[kWord], 9u);
  check({{"21 without 20: nothing, not counted", {0, 21, 4, 0, 0, kWord}, kSw, 5, kData, kFrames,
          store_w(kWord, 3), word(kWord), {{{3, 0}, {3, 0}, {3, 0}}}}});
  // The entry is planted after check because its reset would remove it, and run_three is called
  // directly for the same reason. The first run writes 9 and uses the entry up, so the later two
  // leave 3 and are not counted.
  state().live.saved_words[kWord] = 9;
  KindCase put_back{"21 after 20", {0, 21, 4, 0, 0, kWord}, kSw, 5, kData, kFrames, store_w(kWord, 3), word(kWord),
                    {{{9, 1}, {3, 1}, {3, 1}}}};
  EXPECT_EQ(run_three(put_back), put_back.expected);
}

TEST_F(RescaleKinds, PositionsAreSavedOnOddFramesAndMeasuredOnTheNext) {
  // Frame 4 is even, so the saved frame stays at 3 until frame 5, though all three runs count. The
  // position kept is that of the last run, 2.
  check({{"22", {0, 22}, kSw, 5, kData, {3, 4, 5}, [this](int run) { set_f32(kF + 1292, static_cast<float>(run)); },
          [this] { return static_cast<u32>(state().live.saved_position_frame[0]); }, {{{3, 1}, {3, 2}, {5, 3}}}}});
  EXPECT_EQ(state().live.saved_positions[0][0], 2.0f);
  state().live.saved_position_frame[0] = 5;
  state().live.saved_positions[0] = {0, 0, 0};
  // Offsets of 3 and 4 from a saved position of zero make a distance of 5, and frame 6 directly
  // follows saved frame 5, so the register gets half of it, 2.5. Frame 7 is odd and gives 0. At
  // frame 8 the saved position is too old, and the register's own 1.0 is doubled.
  set_f32(kF + 1280, 3);
  set_f32(kF + 1288, 4);
  KindCase measure{"23", {0, 23, 23, 0, 21}, kSw, 5, kData, {6, 7, 8},
                   [this](int) { ctx.gpr(21) = kF; ctx.fpr(23) = bits(1.0f); ctx.fpr(24) = bits(1.0f); }, fpr(23),
                   {{{bits(2.5f), 1}, {0, 2}, {bits(2.0f), 3}}}};
  // The count is cleared by hand because a reset through check would also drop the saved position
  // set just above.
  state().stores_rescaled = 0;
  EXPECT_EQ(run_three(measure), measure.expected);
  state().live.sixty_frame = 9;
  ctx.fpr(24) = bits(1.0f);
  // The rule and the instruction from run_three are still in place, so one more probe can look at
  // a second register.
  sixty_hz_probe(rt, ctx, kSite);
  EXPECT_EQ(ctx.fpr(24), 0u) << "register 24 too on an odd frame";
}

TEST_F(RescaleKinds, AHoldFlagZeroesTheRegisterOnTheFrameAfterItWasSet) {
  // Register 4 gives the flag's key, 0x100, and the game sets register 12 back to 1.0 before each
  // run. The zero therefore belongs to frame 2 alone and does not carry over to frame 3.
  check({{"24", {0, 24, 12, 0, 4}, kSw, 5, kData, {1, 2, 3}, [this](int) { ctx.gpr(4) = 0x100; ctx.fpr(12) = bits(1.0f); },
          fpr(12), {{{bits(1.0f), 1}, {0, 2}, {bits(1.0f), 3}}}}});
}

TEST_F(RescaleKinds, KindTwentyFiveCountsAStoreThatNoFactorRescales) {
  check({{"25", {0, 25}, kSw, 5, kData, kFrames, store_w(kData, 1), word(kData), {{{1, 0}, {1, 0}, {1, 0}}}}});
  // These stores go to a counter of their own, which is why the count beside each value above
  // stays at 0.
  EXPECT_EQ(state().stores_not_rescalable, 3u);
}

TEST_F(RescaleKinds, AStoreAtTheEndOfMemorySkipsTheRowUncounted) {
  constexpr u32 kLastByte = 0x0A000000 - 1;
  // A byte at 0x09FFFFFF fits, so kind 5 still works there: 4 becomes 3, 4, 3. Kinds 0 and 7 leave
  // the byte as it was and do not count. For kind 8 the half-word itself fits but four bytes would
  // not. It is observed through the map's size, since indexing the map would insert the entry
  // being looked for.
  check({
      {"5 byte at the last byte still acts", {0, 5}, kSb, 5, kLastByte, kFrames,
       [this](int) { rt.memory.store8(kLastByte, 4); }, [this] { return u32{rt.memory.load8(kLastByte)}; },
       {{{3, 1}, {4, 2}, {3, 3}}}},
      {"0 at the last byte: no value to read", {0, 0}, kSb, 5, kLastByte, kFrames,
       [this](int) { rt.memory.store8(kLastByte, 4); }, [this] { return u32{rt.memory.load8(kLastByte)}; },
       {{{4, 0}, {4, 0}, {4, 0}}}},
      {"7 at the last byte", {0, 7, 0, -1}, kSb, 5, kLastByte, kFrames,
       [this](int) { rt.memory.store8(kLastByte, 4); }, [this] { return u32{rt.memory.load8(kLastByte)}; },
       {{{4, 0}, {4, 0}, {4, 0}}}},
      {"8 at the last byte", {0, 8}, kSh, 5, kLastByte - 1, kFrames, nullptr,
       [this] { return static_cast<u32>(state().live.remembered.size()); }, {{{0, 0}, {0, 0}, {0, 0}}}},
  });
}

}  // namespace
}  // namespace talvok::test
