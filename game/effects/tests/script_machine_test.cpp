// The effect-script machine's scenarios, recompiled and under qemu-mipsel: starts and their
// limits, waits at both time steps, holds and hides, end rules, layers by pass, signals and
// kills, the run counter, repeat blocks, program faults, the handle registry, bindings and the
// bound models placed, posed and drawn.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "command_words.h"
#include "result_parts.h"
#include "script_run.h"
#include "talvok/asset_writer/keyframe_writer.h"

namespace {

using kelprun::u32;
using Words = std::vector<u32>;

// The colour clock's source the material rows read (its byte count, then the file): part slot
// 0's channel with component 0 from 0 to 1 and component 2 from 1 to 0.5 over frames 0-8, slot
// 5's second channel with component 1 held at 0.5; nothing for slots 1-4 or slot 5's first.
std::vector<kelprun::u8> colour_source() {
  namespace aw = talvok::asset_writer;
  aw::ComponentItemSpec first, second;
  first[0] = {{0.0f, 0.0f}, {8.0f, 1.0f}};
  first[2] = {{0.0f, 1.0f}, {8.0f, 0.5f}};
  second[1] = {{0.0f, 0.5f}};
  const std::vector<kelprun::u8> file = aw::write_mil({false, 0, {{first}, {}, {}, {}, {}, {{}, second}}});
  std::vector<kelprun::u8> out = effect_test::bytes_of({static_cast<u32>(file.size())});
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

class EffectScriptMachine : public effect_test::ProgramRun<1, colour_source> {};

TEST_F(EffectScriptMachine, StartsTakeWhatTheyAskAndGiveBackWhatAFailedStartTook) {
  // Ten threads; eleven refused; a binding refused; four integers cleared; the start's flags
  // and state; register 1 names the instance; 8 threads left after the pool ran dry, the failed
  // start took no instance; every thread, instance and heap block back after the frees.
  EXPECT_EQ(part(0), (Words{10, 1, 1, 4, 1, 0x400008, 0, 1, 8, 1, 1, 1, 1, 1}));
}

TEST_F(EffectScriptMachine, WaitsCountInSteps) {
  EXPECT_EQ(part(1), (Words{0, 0, 0, 1, 1,             // 3 frames at 256: runs in frame 3
                            0, 0, 0, 0, 0, 0, 1, 1,    // at 128 a frame: frame 6
                            1,                         // the first frame ignores a wait
                            1, 1, 1, 1}));             // a negative wait never runs out
}

TEST_F(EffectScriptMachine, HoldAndHideRules) {
  // Held = 1, hidden = 2, by the rows of the program's table.
  const Words rows = {0, 1, 1, 1, 0, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 2, 0, 0};
  const Words got = part(2);
  ASSERT_EQ(got.size(), rows.size() + 3);
  EXPECT_EQ(Words(got.begin(), got.begin() + rows.size()), rows);
  // Paused: the main program ran only in the first frame (which ignores holds), the per-frame
  // program every frame; after the pause the main program goes on.
  EXPECT_EQ(Words(got.begin() + rows.size(), got.end()), (Words{0, 3, 1}));
}

TEST_F(EffectScriptMachine, EndRulesEndInTheFrameTheyMatch) {
  EXPECT_EQ(part(3), (Words{240, 1, 240, 1, 240, 1, 240, 1, 1, 1,
                            0, 240, 9}));  // thread 1 did not run after thread 0 changed the action
}

TEST_F(EffectScriptMachine, DrawPassesByLayer) {
  // Bits: passes 0x10, 0x20, 0x40, 0x80, 0x100, 0x180 drawn; layers 0-3; then nothing drawn
  // with effects off.
  EXPECT_EQ(part(4), (Words{0x10, 0x11, 0x38, 0x10, 7}));
}

TEST_F(EffectScriptMachine, SignalsAndKills) {
  EXPECT_EQ(part(5), (Words{103,      // owner id of slot 3
                            2, 0,     // two listeners counted twice; another target none
                            1, 1, 0,  // the two listeners of 55 ran, the one of 56 not
                            240, 0,   // kill by owner 103: only its instance (the other still new)
                            0, 240,   // kill-all: flag 0x2 survives
                            1, 241}));  // the stop message
}

TEST_F(EffectScriptMachine, RunCounterCountsRunningThreads) {
  // {counter, r4 of the waiting thread} per frame: three threads add 3 a frame; a wait for 10
  // passes at 12; a wait for 0xFFFFFFFF never (unsigned).
  EXPECT_EQ(part(6), (Words{3, 0, 6, 0, 9, 0, 12, 1, 15, 1, 3, 0, 6, 0, 9, 0, 12, 0, 15, 0}));
}

TEST_F(EffectScriptMachine, RepeatBlocks) {
  // r4 (the body) | r5 (after the block) << 8 | r26 << 16, per frame.
  EXPECT_EQ(part(7), (Words{0x20001, 0x20001, 0x10002, 0x10002, 0x3, 0x3, 0x103,  // count 3, interval 2
                            0x103, 0x103, 0x103, 0x103, 0x103, 0x103, 0x103,      // interval 0
                            0x101, 0}));  // a jump out of the body ends the block
}

TEST_F(EffectScriptMachine, ProgramFaultsStopTheInstance) {
  // Descriptors 33, 43, 50; a label of 6; sub-code 9 of opcode 0; opcode 13; descriptor 48
  // without an array and past it; a failed assertion; a loop that never yields; a repeat
  // block of no runs: each faulted, state 240, the next instruction not run, freed at the
  // next frame.
  Words want;
  for (int i = 0; i < 11; ++i) want.insert(want.end(), {1, 240, 0, 0});
  EXPECT_EQ(part(8), want);
  // One line each, naming the instruction by opcode, sub-code and offset in its program.
  // (The bindings scenario's node-matrix, model and command faults come after them.)
  ASSERT_GE(lines_.size(), 11u);
  const std::vector<std::string> faults(lines_.begin(), lines_.begin() + 11);
  EXPECT_EQ(faults[0], "[game] effect script opcode 4 sub 6 at +0x0: invalid operand descriptor\n");
  EXPECT_EQ(faults[3], "[game] effect script opcode 0 sub 12 at +0x0: label not a multiple of 4\n");
  EXPECT_EQ(faults[5], "[game] effect script opcode 13 sub 0 at +0x0: undefined opcode\n");
  EXPECT_EQ(faults[6], "[game] effect script opcode 4 sub 6 at +0x0: integer outside the array\n");
  EXPECT_EQ(faults[9], "[game] effect script opcode 0 sub 12 at +0x0: no yield within the instruction budget\n");
}

TEST_F(EffectScriptMachine, MatrixPoolTakesAndGivesBackOnlyItsOwn) {
  EXPECT_EQ(part(9), (Words{120, 119, 1,  // taken, set to the identity
                            120, 120,     // given back once, not twice
                            119,          // null, a foreign matrix, an address inside one: nothing
                            0, 0, 0,      // the pool empty: 0 stored, no fault
                            120}));
}

u32 bits(float v) { return std::bit_cast<u32>(v); }
using effect_test::as_float;

// The kinds frame by frame against the same single-precision steps worked here.
TEST_F(EffectScriptMachine, AnimatorKinds) {
  Words want;
  float v = 0;
  for (int i = 0; i < 10; ++i) want.push_back(bits(v += 0.1f));
  want.insert(want.end(), {bits(v), 0});  // freed after the tenth frame, the value kept
  float w = 0.5f + 0.4f;
  want.push_back(bits(w));
  want.push_back(bits(w = (w + 0.4f) - 1.0f));
  want.insert(want.end(), {bits(w + 0.4f), 0});
  want.insert(want.end(), {bits(4), bits(8), 0});
  want.insert(want.end(), {bits(1), bits(1.75f), bits(2.25f), bits(2.5f), 0});
  want.insert(want.end(), {bits(1), bits(2.5f), bits(9), 0});  // snapped to the goal
  want.insert(want.end(), {0xF5FF466Eu, 0xEBFF78D2u, 0});     // bytes clamped to 0-255
  want.insert(want.end(), {0xAAAA82AAu, 0xAAAAA1AAu, 0});     // one byte written
  const Words got = part(10);
  ASSERT_GE(got.size(), want.size() + 3);
  EXPECT_EQ(Words(got.begin(), got.begin() + want.size()), want);
  std::size_t at = want.size();
  EXPECT_NEAR(as_float(got[at]), std::cos(M_PI / 4), 1e-4) << "45 degrees about z";
  EXPECT_NEAR(as_float(got[at + 1]), 0.0, 1e-4) << "90 degrees";
  EXPECT_EQ(got[at + 2], 0u);
  at += 3;
  for (const double exponent : {1.0, 2.0, 0.5}) {
    ASSERT_GE(got.size(), at + 11);
    for (int c = 1; c <= 10; ++c) {
      EXPECT_NEAR(as_float(got[at + c - 1]), 2 + 4 * std::pow(c / 10.0, exponent), 1e-5)
          << "exponent " << exponent << ", frame " << c;
    }
    EXPECT_EQ(got[at + 10], 0u);
    at += 11;
  }
  EXPECT_NEAR(as_float(got[at - 11 - 11 + 4]), 3.0, 1e-6) << "exponent 2: a quarter of the way at half time";
  ASSERT_EQ(got.size(), at + 5 + 10);
  EXPECT_EQ(Words(got.begin() + at, got.begin() + at + 5), (Words{0xAAAAA103u, 0xAAAAA104u, 0xAAAAA105u, 0xAAAAA106u, 0}));
  at += 5;
  // The blink: 15, 20 becoming A on the phase change, towards B, then B and the count spent.
  EXPECT_EQ(Words(got.begin() + at, got.end()),
            (Words{bits(15), bits(10), bits(15), bits(20), bits(20), bits(20), bits(20), bits(20), bits(20), 0}));
}

TEST_F(EffectScriptMachine, AnimatorRulesAndTheAnimatorTask) {
  Words want = {bits(2)};  // held frames do not advance
  float y = 1.0f, vy = -0.5f;
  for (int i = 0; i < 6; ++i) {
    y += vy;
    if (y < 0.25f) y = 0.25f, vy *= -0.5f;
    vy += -0.1f;
    vy *= 1.0f;
    want.push_back(bits(y));
  }
  want.push_back(0);
  want.insert(want.end(), {bits(3), 0,   // the task's last frame written, then ended
                           bits(0), 1, 0,  // paused: unchanged; kill by owner: alive; kill-all: ended
                           300, 299, 0, 0, 1});
  EXPECT_EQ(part(11), want);
}

TEST_F(EffectScriptMachine, HandleRegistry) {
  EXPECT_EQ(part(12), (Words{1, 0, 1,                              // a key twice in a bank: refused
                            1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,   // twelve entries a bank
                            70, 72, 0, 180,                       // banks apart
                            1, 0, 0, 1, 300,                      // removed, the entry taken again
                            0, 0}));                              // no bank 3; cleared
}

TEST_F(EffectScriptMachine, BindingsOnAModelAndItsSubModels) {
  const u32 one = 0x3F800000u;
  const auto f = [](float v) { return std::bit_cast<u32>(v); };
  EXPECT_EQ(part(13), (Words{
      // Template: built, part flags used, highest layer 4; two parts; its own source; the
      // model marked. Part 0: one channel for two meshes on one material; the meshless part
      // no slot; part 2 in slot 5 with layer 4, two channels; channel 1's material words.
      0x51, 2, 1, 0x10, 1, 0, 0, 1, 1, 1, 0x9, 2, 2, 1, 0x102, 0x112, 0x122, 0xFFFFFFFFu,
      // Without part flags: slot 1.
      0x5, 1, 0, 2, 2,
      // Two sub-models reserved: flags kept 0x10001 with 0x20000 and 0x10; node 0 marked and
      // both nodes without 0x8000002; the reset vectors; the model's node matrix copied;
      // none left for a third.
      2, 1, 1, 0x30011, 0x2000040, 0x41, 0, 0, 0, one, one, 0, 0, 0, 0x41A80000u, 1,
      // The copy: flags without bits 0-1, parts and channels on the sub-model's own material
      // with the template's words; neutral transform; the texture clock; part 2's bit 0 gone.
      1, 0x50, 2, 1, 0x9, 2, 2, 1, 0x101, one, one, 1, 0x44160000u, one, 0x0405000Au,
      // The end gives the sub-models back (0x20000 cleared, 0x1 set); the model itself kept.
      0x10011, 0x10011, 1, 1,
      // Sub-model bindings: the first, an index past the bindings, the second, none left: the
      // instance freed with both given back.
      1, 1, 0, 1, 0, 0, 0x10011, 0x10011,
      // The colour clock from 1 to 10 by 1: held at 10 with the end flag; looping wraps; idle.
      0x40000000u, 0, 0x40400000u, 0, 0x40800000u, 0, 0x40A00000u, 0, 0x40C00000u, 0, 0x40E00000u, 0,
      0x41000000u, 0, 0x41100000u, 0, 0x41200000u, 2, 0x41200000u, 2, one, one,
      // Opcode 3: this instance; a child from the label (word 3) with the parent's base and
      // code; eleven threads refused.
      1, 1, 5, 1, 2, 0x4000000Cu, 1, 5, 0,
      // Values into thread 1's r3-r4; another thread or past r32: nothing.
      4, 1234, 5678, 4, 4, 0,
      // Store, or, and-not, xor, test, another W.
      0xF0, 0xFFFFFFFFu, 0xFF, 0xFFFFFFFFu, 0xCF, 0xFFFFFFFFu, 0x1CE, 0xFFFFFFFFu, 0x1CE, 0x1C0,
      0x1CE, 0xFFFFFFFFu,
      // The colour clock started from the source's range: lower 4 + 1, upper 20; binding 3: none.
      6, 1, 1, 0x40A00000u, 0x41A00000u, 6,
      // Opcode 15: a colour, a byte and a texture value set, the apply pass: material 0 takes
      // the byte-edited colour, material 1 (no colour flag) keeps its words, material 2 the
      // colour; layer 0 untouched, layer 1 marked with offset u 0.25 and scales 1.
      5, 6, 6, 2, 0xFF77FFFFu, 0xFF77FFFFu, 0xFF77FFFFu, 0x101, 0x111, 0x121, 0xAABBCCDDu, 0xAABBCCDDu,
      0xAABBCCDDu, 0, 0, 0, 0, 0, 1, 0x3E800000u, 0, one, one,
      // Flag 0x800 without 0x2 restores the saved words.
      6, 2, 0x100, 0x110, 0x120,
      // Texture time 0.5 - step 1: 0; paused no advance; then 1.0 with the advanced flag.
      4, 4, 0, 0, 1, one, 5,
      // Every channel's colour; the colour clock's set-up; a replaced texture outside the
      // model's table yields with result 0.
      3, 0x11223344u, 0x11223344u, 0x11223344u, 12, 0x40000000u, 0x3F000000u, one, 0x40400000u, 1,
      0xFFFFFFFFu, 0,
      // Opcode 16: node -1 edits every node's flags; node 1's position set, added to,
      // multiplied by a vector whose w became 1.0, by 0.5, its z set to 7 and read back alone
      // and whole.
      5, 0x8000102, 0x8000103, 8, 8, 0x40000000u, 0x40400000u, 0x40800000u, 0x40A00000u,
      5, 0x40800000u, 0x40C00000u, 0x41000000u, 0x40A00000u, one, 6, 7,
      0x40000000u, 0x40400000u, 0x40E00000u, 0x40200000u, 6, 0x40E00000u,
      5, 0x40000000u, 0x40400000u, 0x40E00000u, 0x40200000u,
      // Select 0x800: the direction, then the angles once the node is in angle mode.
      6, 0x41100000u, 0x41000000u,
      // The flag test over every node; a node without a state and binding 3: nothing; the
      // skipped row's seven words; no fault.
      4, 0x104, 8, 8, 0x40000000u, 0x40400000u, 0x40E00000u, 0x40200000u, 7, 0,
      // Opcode 17 on node 1: the identity; row 3 set to (1, 2, 3) and added to; rows scaled
      // by (2, 3, 4), then normalised; the point (1, 0, 0) through the matrix into row 2.
      3, one, 0, 0, one, 5, 5, f(2), f(4), f(6), 4, f(2), f(3), f(4), 3, one, one, one,
      5, f(3), f(4), f(6),
      // A quarter turn about z set (translation kept), then a quarter turn back multiplied in.
      6, f(-0.0f), one, 0, f(-1), f(-0.0f), 0, f(2), f(4), f(6), 6, one, 0, 0,
      // An unaligned matrix ignored, an aligned one copied; row 0 = minus its row 2; row 1 +=
      // (7, 8, 9) through operands.
      5, 0, 5, f(104), 7, f(-108), f(-109), f(-110), 7, f(111), f(113), f(115),
      // The node matrix's address by binding and by model; its row 3 into another matrix.
      4, 1, 4, 1, 6, f(112), f(113), f(114),
      // Facing an eye at (0, 0, -10) from the origin, mode 0: rows -d, u, s, the position kept.
      4, f(-0.0f), f(-0.0f), f(-1), 0, one, 0, one, 0, 0, 0, 0, 0,
      // A node without a matrix and binding 3: nothing; row 4 stops the instance.
      3, 3, f(-0.0f), 0, 0xFFFFFFFFu, 1}));
}

TEST_F(EffectScriptMachine, ModelRowsOnTheBoundModel) {
  const u32 one = 0x3F800000u, minus_one = 0xBF800000u;
  EXPECT_EQ(part(14), (Words{
      // Flags or 0x3, and-not 0x30; node states marked 0x100 then 0x2, the disabled one left.
      4, 0xC3, 3, 0x140, 0x40000, 2, 0x142,
      // Node 1's matrix by binding, none for binding 4; the model; through the owner into r27;
      // the world matrix of model B's node.
      4, 1, 4, 0, 2, 1, 4, 1, 5, 1,
      // Skipped rows' words: 10, 16, 22 with and without its second operand, 29, 100.
      2, 3, 5, 3, 1, 2,
      // A node state's flags or 0x3000, and-not 0x40000.
      6, 0x3000,
      // The second mode word; paused by a low byte 1 on every binding, cleared by 0x100; the
      // frame of binding 0 for B = -1.
      4, 77, 4, 1, 4, 0, 2, 0x41480000u,
      // The end test as r27 * 16 + r28: nothing asked, player running, texture clock running,
      // both ended, no binding.
      5, 0x11, 5, 0, 5, 0, 5, 0x11, 5, 0,
      // Part flags; draw bits 0x480 | 0x20 | 0x3000 replacing 0xF000's; placement row 3's y.
      8, 0x11F00C, 7, 0x11F4AC, 7, 4, 0x43550000u, 4,
      // 17/7 on the ground; 17/8 facing (rows -z, y, x) under the parent's moved frame; 17/9
      // about y with rows 0 and 2 swapped, the position kept.
      3, 1, 4, minus_one, 0, 0, 0, one, 0, 0, 0, minus_one, one, 0xC0000000u, 0x40400000u, one,
      5, 0, 0, one, 0, one, 0, one, 0, 0, 0x40800000u, 0x40A00000u, 0x40C00000u, one,
      // Sub-code 8 stops the instance.
      0xFFFFFFFFu, 1}));
}

TEST_F(EffectScriptMachine, AnimatorsOnNodesAndChannels) {
  const u32 one = 0x3F800000u;
  EXPECT_EQ(part(15), (Words{
      // To (4, 8, 12) in 4 equal steps: y 2 after one frame; all there, w kept, freed.
      9, 1, 0x40000000u, 0x40800000u, 0x41000000u, 0x41400000u, 0, 0,
      // A scale element to the operand 3.0 from 1.0 in two frames.
      9, 0x40000000u, 0x40400000u,
      // d 10 over 4 frames: a = 1 kept (speed 0.5); a = 2 capped at 1.25 (speed 0); a = -2 as
      // -1.25 (speed 5).
      9, 0x3F000000u, 0x40000000u, 0x40900000u, 0x41000000u,
      9, 0, 0x3FA00000u, 0x40700000u, 0x40F00000u,
      9, 0x40A00000u, 0x410C0000u, 0x41340000u, 0x41480000u,
      // Speed 1, acceleration 0.5 for 3 frames: 4.5. The vector ramp without a factor: d / N.
      11, 0x40900000u, 9, one, 0xC0000000u, 0x40400000u,
      // Channel 0 of slot 0 from bytes (0, 0x20, 0x40, 0x80) to (0x80, 0x40, 0x20, 0): a quarter
      // of the way, then there.
      0, 7, 0x60382820u, 0x00204080u,
      // A node without a state: none made, r28 0.
      9, 0, 0,
      // B = -1 over two sub-model bindings: two made, r28 the second's, on its own node.
      8, 2, 1, 1}));
}

TEST_F(EffectScriptMachine, AnimatorsToGoalsTurnsAndChannels) {
  const u32 one = 0x3F800000u, two = 0x40000000u, three = 0x40400000u, four = 0x40800000u, eight = 0x41000000u;
  const u32 half = 0x3F000000u;
  EXPECT_EQ(part(16), (Words{
      // 12: x 1.5 after 3 of 4 frames (factor 0.5, start speed 0), 4 on the last, freed; at the
      // goal none made, r28 0.
      10, 0x3FC00000u, four, 0, 10, 0, 0,
      // 14: (2, -4, 6) in two linear steps.
      9, one, 0xC0000000u, three, two, 0xC0800000u, 0x40C00000u,
      // 13, 15, 21 (bounds 1 and 1) and 22: scale z 0 -> 8 in 4 frames asking a = 1, as the
      // accelerated ramp gives it; at the goal none.
      9, eight, 0, 11, eight, 0, 10, eight, 0, 12, eight, 0,
      // 23: row 3 half-way to (1, 2, 3), then on it; 24: thrown to (5.5, 1, 3) in 2 frames.
      9, 0x41680000u, 0x41780000u, 0x41840000u, one, two, three, 14, 0x40B00000u, one, three,
      // 32: r27 1, the record on node 1's matrix with speed (1, 0, 0), radius 0.5, gravity
      // -0.25, drag 0.75, bounce 0.5; a stateless node: r27 = r28 = 0.
      14, 1, 1, one, 0, 0, half, 0xBE800000u, 0x3F400000u, half, 14, 0, 0,
      // 11: 90 degrees in 2 frames = 45 a frame about y; 16 as given about z; 17 between equal
      // bounds about x; 42 from operands.
      8, 1, 1, 0x42340000u, 0, 8, 1, 2, three, half, 9, 1, 0, 0x40C00000u, 0x3FC00000u,
      10, 1, 2, 0xC0000000u, 0x3E800000u,
      // 36: half-way from v0 to v1 = (2, 4, 6); 35: m1 with row 3 half-way from m0's (0) to
      // (8, 6, 4).
      12, one, two, three,
      11, one, 0, 0, 0, 0, one, 0, 0, 0, 0, one, 0, four, three, two, one,
      // 1: colour byte 1 from 0x20 to 0x60 in 2 frames; 31: byte 3 from 0x80 to 0x40.
      8, 0x80404000u, 0x80406000u, 12, 0x40406000u,
      // 20: the first value 1 -> 2, 25: float 7 0 -> -1, half-way.
      8, 12, 0x3FC00000u, 0xBF000000u,
      // 33: offset u a quarter of the way to 4 (exponent 2), the animator's flag word 1; 37:
      // colour byte 0 half-way to 200; the channel's curve flags 0x8 | 0x2.
      14, 1, 14, one, 100, 0xA,
      // 41: B = 0, then 1, 2 (A), 0 (B); freed with its count spent, the float left as it was.
      15, 0, one, two, 0, 0, 0,
      // B = -1 on two sub-models: binding 0 at the goal ends it (none); binding 0 away and
      // binding 1 at the goal: one.
      1, 10, 0, 10, 1,
      // Axis 3, row 4, channel float 10, frame orders 3 (17/5, 12/10): stopped, none made.
      1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST_F(EffectScriptMachine, EffectCommandsFromAnEffectScript) {
  const u32 one = 0x3F800000u;
  // The light's flags, position, follow (1: the node's matrix), offset, fade-in, hold,
  // fade-out, range, attenuation, colour and curve, from the words 100, -50, 25 (offset),
  // 10, 20, 30, 150, 300, 100, 50, 1, 0x00306090, 4.
  const auto light = [one](u32 x, u32 y, u32 z, u32 follow, Words offset) {
    Words w{0x650, x, y, z, follow};
    w.insert(w.end(), offset.begin(), offset.end());
    const Words rest{10, 20, 30, 0x3FC00000u, 0x40400000u, one, 0x3F000000u, 0x3C23D70Au, 0xFF306090u, 4};
    w.insert(w.end(), rest.begin(), rest.end());
    return w;
  };
  const Words offset{one, 0xBF000000u, 0x3E800000u};
  Words want{
      // 21 -> 27, 19 -> 28, others and a sequence thread's unchanged; the data offset.
      1, 1, 1, 1, 1,
      // Compass 16 (wrapped to 0), 7, 8, 15, 0; fine 3, 15, 16, -1; half-turn steps 1, 8, 9.
      0x7000, 0, 0xF000, 0x8000, 0x7000, 0x300, 0xF00, 0, 0, 0x1000, 0x8000, 0,
      // 32/13 at node 1 (its matrix moved by (1, 2, 3)): 16 words, both results the light.
      16, 1, 1};
  const auto append = [&want](const Words& w) { want.insert(want.end(), w.begin(), w.end()); };
  append(light(0x40000000u, 0x3FC00000u, 0x40500000u, 0, {0, 0, 0}));
  append({1, 16, 1, 1});  // slot 3 on; 32/14 follows the node with the offset
  append(light(0x40000000u, 0x3FC00000u, 0x40500000u, 1, offset));
  // A node without a world matrix: both results 0, the same words; 32/12 resets (state off).
  append({16, 0, 0, 2, 7, 7, 3});
  // 32/51 at r5's position, slot 3's position too.
  append({11});
  append(light(0x40800000u, 0x40A00000u, 0x40C00000u, 0, offset));
  append({0x40800000u, 0x40A00000u, 0x40C00000u});
  // 32/52 on the current view's frame; 32/50 resets, the head word alone.
  append({15, 1, 1, 1, 1, 3});
  // Command 34, empty slot 5 and 32/99 stop their instances.
  append({0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0xFFFFFFFFu, 1});
  EXPECT_EQ(part(17), want);
}

TEST_F(EffectScriptMachine, MaterialRowsAndTheColourClockOnItsSource) {
  const u32 one = 0x3F800000u, x2 = 0x40000000u, x3 = 0x40400000u, x4 = 0x40800000u;
  const u32 half = 0x3F000000u, quarter = 0x3E800000u, three_quarters = 0x3F400000u, white = 0xFFFFFFFFu;
  EXPECT_EQ(part(18), (Words{
      // A channel's colour from operands (the colour flag), then its byte 3 from an operand.
      8, white, white, 0x12345678u, 7, white, white, 0xAB345678u,
      // The five texture values from words, then scale v from an operand (the transform flag).
      9, half, x2, x3, quarter, three_quarters, 0x9, 7, half, x2, x4, quarter, three_quarters, 0x9,
      // Every channel's colour from an operand, byte 1 from words, byte 0 from an operand.
      4, 0x01020304u, 0x01020304u, 0x01020304u, 4, 0x0102EE04u, 0x0102EE04u, 0x0102EE04u,
      5, 0x0102EE55u, 0x0102EE55u, 0x0102EE55u,
      // Every channel's flags or 0x800, and-not 0x2; a colour from the vector (1.9, 2, 127.5,
      // 255) truncated byte by byte; the skipped row's operand, nothing changed.
      4, 0x809, 0x801, 0x801, 5, 0xFF7F0201u, 0x0102EE55u, 0x0102EE55u, 2, 0x80B, 0x801, 0x801,
      // The texture clock with bounds 2-8, step 3, no loop: 4, 7, then held at 8 with the end.
      4, x4, 0x4, 0x40E00000u, 0x4, 0x41000000u, 0x6,
      // The colour clock set up while idle; once running its time is not set; one advance.
      8, 6, 4, x3, one, 0, 0x41200000u, 0, x4,
      // Applied at 4: slot 0's components 0 and 2 (bits 24-31, 8-15) at 0.5 and 0.75, slot
      // 5's second channel's component 1 (bits 0-7) at 0.5; every channel marked changed.
      2, 0x7F7FBF01u, 0x0102EE55u, 0x0102EE7Fu, 0x80B, 0x803, 0x803,
      // At 5 with component 2 locked: 0.625 for component 0 alone; the apply pass writes the
      // colour into material 0's three words.
      0x9F7FBF01u, 0x9F7FBF01u, 0x9F7FBF01u, 0x9F7FBF01u,
      // Slot 5's second channel's texture from a resource set: nothing found for a missing set,
      // a missing dictionary or an entry past the dictionary's count; entry 1 found, with the
      // replacement flag.
      7, 0, 0x803, 7, 0, 0x803, 7, 0, 0x803, 7, 2, 0x823}));
}

TEST_F(EffectScriptMachine, ChildrenBindingsTasksAndSignalsFromAProgram) {
  const u32 released = 0x10011, owner_id = 103;
  EXPECT_EQ(part(19), (Words{
      // 3/0: one extra thread, two sub-models; r27 1; the pc at the label's target (word 8);
      // the parent's owner, owner id, base and code; then none left: r27 = r28 = 0.
      6, 1, 2, 2, 1, 0x40000020u, 1, 6, 0,
      // 3/2: the child bound like the template on its sub-models' own materials; no template.
      4, 1, 1, 4, 0,
      // The child's end gives both sub-models back.
      released, released,
      // 3/3 on another instance: both sub-models, then an index past its bindings refused.
      8, 1, 8, 1, 8, 0, 1, 1,
      // 3/4 steps task 1; 3/6 signals all three (steps, signals, target, code each).
      2, 5, 0, 1, owner_id, 1117, 1, 1, owner_id, 1117, 0, 1, owner_id, 1117,
      // 3/7 with no fighter (target 0) and the code from r5, limited to two handling tasks.
      5, 0, 2, 0, 1200, 1, 2, 0, 1200, 0, 1, owner_id, 1117,
      // 3/3 on this instance: an index past its binding goes on, kept; none left frees it and
      // nothing runs on.
      8, 0, 1, 0xFFFFFFFFu, 0,
      // From another instance with none left: r27 0, the target freed, its sub-models back.
      8, 0, 0, released, released}));
}

TEST_F(EffectScriptMachine, AnimatorOperandFormsAndSkips) {
  const auto f = [](float v) { return std::bit_cast<u32>(v); };
  const Words to_goal = {f(1), f(2), f(3), f(4), f(8), f(12), 0};
  const Words faded = {0x60382820u, 0x00204080u, 0};
  const Words byte_ramp = {0x80403000u, 0x80406000u, 0};
  Words want;
  const auto row = [&want](u32 words, const Words& rest) {
    want.push_back(words);
    want.insert(want.end(), rest.begin(), rest.end());
  };
  // Node 1's position to (4, 8, 12) over 4 frames: the goal a register vector (4), the node
  // an operand (5), three float operands (39).
  row(7, to_goal);
  row(8, to_goal);
  row(12, to_goal);
  // 7: a ramp by (2, 4, 6) over 2 frames, factor 0: in equal steps.
  row(10, {f(1), f(2), f(3), f(2), f(4), f(6), 0});
  // 10: scale y by 8 over 4 frames, no acceleration; 27: scale x from speed 1 gaining 0.5.
  row(11, {f(1), f(3), f(1), f(1), f(9), f(1), 0});
  row(9, {f(2), f(1), f(1), f(5.5f), f(1), f(1), 0});
  // The colour fades to 0x00204080 over 4 frames: goal an operand (18), part and channel
  // operands with the goal a word (28) or an operand (29).
  row(8, faded);
  row(9, faded);
  row(10, faded);
  // Byte 1 to 0x60: the goal an operand (19), part, channel and byte operands (30).
  row(9, byte_ramp);
  row(11, byte_ramp);
  // 34: the second further float from 1.0 to 3.0 along a linear curve.
  row(14, {0, f(1.5f), 0, f(3), 0});
  // 2 and 26 skip five and eight words and make nothing.
  row(9, {0, 0, 0, 0, 0, 0, 0});
  row(12, {0, 0, 0, 0, 0, 0, 0});
  // 80 frees both animators made.
  want.insert(want.end(), {2, 1, 0});
  EXPECT_EQ(part(20), want);
}

TEST_F(EffectScriptMachine, NodeVectorRowsFromOperands) {
  const auto v = [](u32 words, float x, float y, float z, float w) {
    return Words{words, std::bit_cast<u32>(x), std::bit_cast<u32>(y), std::bit_cast<u32>(z), std::bit_cast<u32>(w)};
  };
  // Each from node 1's position (1, 2, 3, 4) with r5-r8 (2, 3, 4, 5): the words taken, then
  // the position (r9-r12 for 21).
  const std::vector<Words> rows = {
      v(8, 2, 6, 12, 20),                      // 3: multiplied by words
      v(5, 2, 3, 4, 1), v(5, 3, 5, 7, 5),      // 4, 5: set, added from r5 with its w made 1.0
      v(7, 1, 2, 3.5f, 4), v(7, 1, 2, 1.5f, 4),  // 10, 11: z plus, times 0.5
      v(9, 2, 3, 4, 5), v(9, 3, 5, 7, 9), v(9, 2, 6, 12, 20),  // 13-15: node operand, words
      v(6, 2, 3, 4, 1), v(6, 3, 5, 7, 5), v(6, 2, 6, 12, 4),   // 16-18: node operand, r5
      v(5, 1, 2, 3, 4),                        // 21: read from the model into r9-r12
      v(8, 5, 6, 7, 8),                        // 22: node 0's scale of the fighter's model
  };
  Words want;
  for (const Words& row : rows) want.insert(want.end(), row.begin(), row.end());
  EXPECT_EQ(part(21), want);
}

TEST_F(EffectScriptMachine, SkippedRowsTakeTheirWordsAndNodeMatrixRowsByOperand) {
  EXPECT_EQ(part(22), (Words{
      // 14/11, 12, 13, 23, 28: the head and one immediate; 17/10, 14, 15: two immediates and
      // 3, 6, 2 words; no fault.
      2, 2, 2, 2, 2, 7, 10, 6, 0,
      // 17/16: node 1's matrix address into r9; 17/17: its row 2 = (7, 8, 9); 17/6: its row 0
      // = row 1 (4, 5, 6) of the owner's model's node 0 world matrix.
      4, 1, 7, 0x40E00000u, 0x41000000u, 0x41100000u, 7, 0x40800000u, 0x40A00000u, 0x40C00000u,
      // 17/23: row 2 the direction (0, 0, 2) as it stands; 17/24: row 2 (0, 0, -4) normalised,
      // then row 1 up for a zero vector; the translation (10, 11, 12) kept throughout.
      5, 0, 0, 0x40000000u, 6, 0, 0, 0xBF800000u, 6, 0, 0x3F800000u, 0, 0x41200000u, 0x41300000u, 0x41400000u}));
}

TEST_F(EffectScriptMachine, EmitterFrameCommands) {
  const u32 one = 0x3F800000u, minus_one = 0xBF800000u, zero = 0, neg_zero = 0x80000000u;
  const u32 x1_5 = 0x3FC00000u, x2 = 0x40000000u, x3 = 0x40400000u, x3_25 = 0x40500000u;
  const u32 x4 = 0x40800000u, x5 = 0x40A00000u, x6 = 0x40C00000u;
  EXPECT_EQ(part(23), (Words{
      // Words taken, then r27 and r28 (1: the frame; for null and counts 1 is 0); the frame
      // made with mode 2 and the emitter's id; the one it has; a null emitter 0.
      4, 1, 1, 2, 5, 2, 1, 1, 4, 1, 1,
      // Attached to the second emitter: two holders; a second time -1.
      4, 2, 2, 4, 0xFFFFFFFFu, 0xFFFFFFFFu,
      // Translation from r7, r6, r5.
      5, x6, x5, x4,
      // A model's and a fighter's node 1 (turned a quarter about Z, at (1, 2, 3)) applied to
      // (1, -0.5, 0.25); a null fighter and a node without a matrix leave it at 0.
      8, x1_5, x3, x3_25, 8, x1_5, x3, x3_25, 8, 8, zero, zero, zero,
      // A matrix's translation row; the vector r5-r7 as translation and as rotation.
      4, one, x2, x3, 3, 3, x4, x5, x6, x4, x5, x6, one, one, one,
      // Rotation y 90 degrees in radians (axis 3: nothing); scale all 2, x 3 (axis 5:
      // nothing); the owner's own frame's z 4 (the borrower's axis -2: nothing).
      6, 6, 6, 6, 6, 6, 6, x4, x5, x6, x4, 0x3FC90FDBu, x6, x3, x2, x4,
      // The borrower's position, then its local translation, moved into the frame and zeroed.
      5, 0x40E00000u, 0x41000000u, 0x41100000u, zero, zero, zero,
      5, 0x41200000u, 0x41300000u, 0x41400000u, zero, zero, zero,
      // The owner's own frame: form 2 nothing, form 1 its local translation; a null emitter.
      3, 0x41200000u, 0x41300000u, 0x41400000u, 3, 0x41500000u, 0x41600000u, 0x41700000u, 3,
      // The matrix copied (row 0's y); laid on the ground.
      4, one, 2, 1,
      // Set to a quarter turn about Z (translation kept), turned once more, form 2 nothing.
      7, neg_zero, one, zero, minus_one, neg_zero, zero, zero, zero, one, one, x2, x3, one,
      7, minus_one, zero, zero, 7, minus_one, zero, zero,
      // A null frame takes the same words; sub-code 17 stops the instance; no frame left out.
      5, 7, 0xFFFFFFFFu, 1, 0,
      1, 1, 1}));  // every binding, part and channel back
}

TEST_F(EffectScriptMachine, MotionFramesAndKeyframePlayers) {
  const auto v = [](float x, float y, float z) { return Words{bits(x), bits(y), bits(z)}; };
  // Node 1 at frame t between the ramp's keys (0 at 0, (100, 200, 300) at 10), in single
  // precision as the runtime takes a value between two keys, then x 0.1.
  const auto ramp = [&v](float t) {
    const float u = std::fabs(t - 0.0f) / std::fabs(10.0f - 0.0f);
    const auto key = [u](float k) { return (0.0f - u * (0.0f - k)) * 0.1f - 0.0f; };
    return v(key(100), key(200), key(300));
  };
  Words want = {
      // 0/25 at 30 frames: waits for 31, goes on at 30 and for a model no object plays.
      0xFFFFFFFFu, 4, 4,
      // 0/26 and 0/28 as r27 * 16 + r28: 30 reached, 31 not, the unplayed model (26 gives 0,
      // 28 leaves 9).
      4, 0x11, 0x11, 4, 0, 0, 4, 0, 0x99,
      // 0/29: nothing for the unplayed model, 30 for the played one.
      3, 7, 3, 30,
      // 0/27: neither counter, the stop counter, the hit-stop counter, a null fighter.
      2, 0, 2, 0x11, 2, 0x11, 2, 0,
      // 14/25: flags 0, frames 2 to 6, once through, pose 0, current 2.
      8, 0, bits(2), bits(6), bits(2), 0, 0};
  const auto append = [&want](const Words& w) { want.insert(want.end(), w.begin(), w.end()); };
  append(ramp(2));
  // 14/27: posed at 2, on to 3; three more to 6; the next holds 6 with the end bit.
  append({2, 0, bits(3)});
  append(ramp(2));
  append({0, bits(6), 2, bits(6)});
  append(ramp(6));
  // 14/60 at 0.5, looped over 0-2: at 2 after four steps (posed at 1.5), at 0 after five.
  append({4, 4, 4, 4, 0, bits(2)});
  append(ramp(1.5f));
  append({0, 0});
  append(v(0, 0, 0));
  // Paused: no step.
  append({1, 0});
  // 14/24 to 4; 14/31 at 5 leaves the moved node, at 4 poses it again; 14/32 to 8.
  append({4, 0, bits(4)});
  append(ramp(4));
  append({0, bits(4)});
  Words moved = ramp(4);
  moved[0] = 0;
  append(moved);
  append(ramp(4));
  append({0, bits(8)});
  append(ramp(8));
  // 14/65: the data the cache holds bound, other data not; 14/250 poses the named animation
  // at frame 0, the model's own kept.
  append({9, 1, 9, 1, 6});
  append(v(5, 5, 5));
  append({1});
  // 14/61 on the model's render-state bits; 14/62 on part 0's two meshes (lock mask, bits),
  // then part 1 (none); no fault.
  append({4, 0xFCFF, 4, 0xFCFE, 4, 0xFCFF, 4, 0xFCFE});
  append({6, 1, 0x11, 1, 0x11, 6, 1, 0x10, 1, 0x10, 6, 1, 0x10, 1, 0x10, 0});
  EXPECT_EQ(part(24), want);
}

TEST_F(EffectScriptMachine, RootPositionPosingAndDrawingRows) {
  const auto joined = [](std::initializer_list<Words> parts) {
    Words w;
    for (const Words& p : parts) w.insert(w.end(), p.begin(), p.end());
    return w;
  };
  const auto v = [](float x, float y, float z) { return Words{bits(x), bits(y), bits(z)}; };
  const Words zero = v(0, 0, 0);
  // A model's root bone's local and world translations and node 1's world translation: node 0
  // at (x, 0, 0) under a placement at (1, 2, 3) gives the root (x + 1, 2, 3), node 1 seven
  // further along z.
  const Words root0 = v(1.5f, 2, 3), root1 = v(0, 2, 3);
  const Words unposed = joined({zero, zero, zero});
  const Words posed0 = joined({root0, root0, v(1.5f, 2, 10)}), posed1 = joined({root1, root1, v(0, 2, 10)});
  const Words placed0 = joined({root0, root0, zero}), placed1 = joined({root1, root1, zero});
  const Words want = joined({
      // 14/5 reads the root placed; 14/4 to (4, 5, 6) moves the placement by (2.5, 3, 3) and
      // rebuilds the root bone alone; 14/5 reads it back; a null model changes nothing.
      {3}, root0, {3}, v(3.5f, 5, 6), v(4, 5, 6), v(4, 5, 6), zero, {3}, v(4, 5, 6), {3, 3, 9, 9, 9},
      // 14/14 by W 2 and 3: nothing; 1: the root placed, no bone rebuilt; 0: the whole pose; a
      // null model.
      {3}, unposed, {3}, unposed, {3}, root0, zero, zero, {3}, posed0, {3},
      // 14/18: binding 1 by W 1; both by 3; both by 2 after their placements moved: nothing.
      {3}, unposed, root1, zero, zero, {3}, posed0, posed1, {3}, posed0, posed1});
  const Words got = part(25);
  ASSERT_GE(got.size(), want.size() + 2);
  EXPECT_EQ(Words(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
  // Drawing: the words taken, the display list's words and the pose; a draw reads the root
  // position, which places the root (hidden or not), and only a shown model adds to the list.
  const u32 one = got[want.size() + 1];
  EXPECT_GT(one, 0u) << "a shown model is drawn";
  const Words drawn = joined({{3, one}, placed0, {3, 0}, placed1, {3, 0},
                              // 14/50 on both, then on binding 1 alone.
                              {2, 2 * one}, placed0, placed1, {2, one}, unposed, placed1,
                              {0}});  // no fault
  EXPECT_EQ(Words(got.begin() + static_cast<std::ptrdiff_t>(want.size()), got.end()), drawn);
}

TEST_F(EffectScriptMachine, EveryRecordBackAndQemuAsRecompiled) {
  const Words last = part(26);
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(Words(last.begin(), last.begin() + 3), (Words{1, 1, 1}));
  EXPECT_EQ(lines_.size(), 22u) << "a line for each fault and none else";
  EXPECT_EQ(lines_[11], "[game] effect script opcode 17 sub 3 at +0x0: matrix row outside 0-3\n");
  EXPECT_EQ(lines_[12], "[game] effect script opcode 14 sub 8 at +0x0: a program error row\n");
  const char* const animator_faults[] = {
      "[game] effect script opcode 18 sub 11 at +0x0: axis outside 0-2\n",
      "[game] effect script opcode 18 sub 23 at +0x0: matrix row outside 0-3\n",
      "[game] effect script opcode 18 sub 20 at +0x0: channel index outside its record\n",
      "[game] effect script opcode 17 sub 5 at +0x0: axis outside 0-2\n",
      "[game] effect script opcode 12 sub 10 at +0x0: axis outside 0-2\n"};
  for (std::size_t i = 0; i < std::size(animator_faults); ++i) EXPECT_EQ(lines_[13 + i], animator_faults[i]);
  EXPECT_EQ(lines_[18], "[game] effect script opcode 90 sub 34 at +0x0: no such effect command\n");
  EXPECT_EQ(lines_[19], "[game] effect script opcode 90 sub 5 at +0x0: no such effect command\n");
  EXPECT_EQ(lines_[20], "[game] effect script opcode 90 sub 32 at +0x0: unknown sub-code of effect command 32\n");
  EXPECT_EQ(lines_[21], "[game] effect script opcode 90 sub 27 at +0x0: unknown sub-code of effect command 27\n");
  EXPECT_EQ(qemu_, log_) << test_support::first_word_difference(effect_test::bytes_of(log_), effect_test::bytes_of(qemu_));
}

}  // namespace
