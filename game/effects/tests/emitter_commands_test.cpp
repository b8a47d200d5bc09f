// The emitter commands (25 and 26) from an effect script, recompiled and under qemu-mipsel:
// the words each row takes, its results and the emitter fields it writes. The model's node 1
// is turned a quarter about Z at (1, 2, 3), so the offset (1, -0.5, 0.25) in hundredths lands
// at (1.5, 3, 3.25) and angles (0, 0) on it point along +X; node 2 stands at (0, 0, 5).
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "command_words.h"
#include "result_parts.h"
#include "script_run.h"

namespace {

using kelprun::u32;
using Words = std::vector<u32>;

using effect_test::f;
using effect_test::kNone;

struct V {
  float x, y, z;
};

constexpr V kZero{0, 0, 0}, kUp{0, 1, 0}, kNodePoint{1.5f, 3, 3.25f}, kOffset{1, -0.5f, 0.25f};

void add(Words& w, V v) { w.insert(w.end(), {f(v.x), f(v.y), f(v.z)}); }

// An emitter's report: position, direction, local offset, life, particle life, kind, owner
// (1 the fighter) and follow target (1 node 1's matrix).
struct Emitter {
  V position = kZero, direction = kUp, offset = kZero;
  float life = 50;
  u32 particle_life = 30, kind = 0, owner = 0, follow = 0;
};

Words emitter_words(const Emitter& e) {
  Words w;
  add(w, e.position), add(w, e.direction), add(w, e.offset);
  w.insert(w.end(), {f(e.life), e.particle_life, e.kind, e.owner, e.follow});
  return w;
}

Words join(std::initializer_list<Words> parts) {
  Words out;
  for (const Words& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class EmitterCommands : public effect_test::ProgramRun<2> {};

TEST_F(EmitterCommands, CreatingRowsPlaceTheirEmittersAndTakeTheirWords) {
  // Each row: the words taken, then both results (1: the emitter made) or the emitter.
  const Emitter at_vector{.position = {4, 5, 6}, .particle_life = 12};
  const Emitter at_node{.position = kNodePoint, .life = 40, .owner = 1};
  const Emitter def1_life{.position = kNodePoint, .life = 51, .owner = 1};
  const Emitter local{.life = 0, .kind = 0x400, .owner = 1};
  const Emitter on_model{.position = kNodePoint, .life = 9};
  const Emitter turned{.position = kNodePoint, .direction = {1, 0, 0}, .life = 9};
  const Emitter follows{.offset = kOffset, .life = 0, .kind = 0x200, .owner = 1, .follow = 1};
  const Emitter follows_model{.offset = kOffset, .life = 0, .kind = 0x200, .follow = 1};
  const Emitter inverse{.life = 3, .kind = 0x400};
  const Emitter on_matrix{.offset = kOffset, .life = 5, .kind = 0x200, .follow = 1};
  const Emitter random_at{.position = {1, 2, 3}, .life = 6, .owner = 1};
  Words want = join({
      {5, 1, 1}, emitter_words(at_vector),  // 8: r27 1, r28 the emitter
      {5, 0, 0},                    // 8 on a null vector
      {9, 1, 1}, emitter_words(at_node),    // 9 with life 40
      {9}, emitter_words(def1_life),        // life -1 keeps definition 1's
      // A null fighter, a node without a matrix, a definition the slot lacks: 0, none made.
      {9, 0, 0, 9, 0, 0, 9, 0, 0, 0},
      {12}, emitter_words(local)});
  // 10's local matrix: +X turned a quarter back about Z, at the node point.
  want.insert(want.end(), {f(1), 0, 0, 0, f(1e-8f), f(1), 0, f(-1), f(1e-8f)});
  add(want, kNodePoint);
  want = join({want, {9}, emitter_words(on_model), {12}, emitter_words(turned), {9}, emitter_words(follows), {9},
               emitter_words(follows_model), {11}, emitter_words(inverse)});
  // 14: the inverse of node 1's turn turned back by 90 degrees about Z: the unit rows.
  want.insert(want.end(), {f(1), 0, 0, 0, f(1), 0, 0, 0, f(1)});
  add(want, kNodePoint);
  want = join({want, {8}, emitter_words(on_matrix), {9}, emitter_words(random_at),
               // 18 on a drawn node the model lacks: made, results left at 7; 20 on null: 0.
               {8, 7, 7, 1, 8, 0, 0}});
  EXPECT_EQ(part(0), want);
}

TEST_F(EmitterCommands, FacingEmitterWithoutAndWithATarget) {
  // Without a target: node 1's local translation (7, 0, 0) plus the raw offset, particle life
  // 8, no frame. With one whose node 2 is the fighter's: node 0's Z axis, the frame's rows
  // the unit rows, its translation the offset through node 2's inverse (z 5 taken off); a
  // particle life of -1 keeps the definition's.
  Words want = join({{12, 1, 1}, emitter_words({.position = {7.5f, 0.25f, -1}, .particle_life = 8}), {1},
                     {12}, emitter_words({}), {1}});
  want.insert(want.end(), {f(1), 0, 0, 0, f(1), 0, 0, 0, f(1)});
  add(want, {0.5f, 0.25f, -6});
  EXPECT_EQ(part(1), want);
}

TEST_F(EmitterCommands, DataSetsSlotsFramesAndTheTimeScale) {
  const Words want = {
      4, 1, 1, 5, 1, 1,  // an inline name of 3 characters takes one word, of 4 two
      5, 1, 1,           // a name at an address, flags in B
      1, 1,              // 64 characters stop the instance
      2, 1, 1, 2, 0, 0, 2, 0, 0,  // slot 3 in use, slot 4 not, slot 300 none
      3, 4, 6, 3, 2, 3,           // 1, 2, 3 on a null set; 5, 6, 7
      5, 30, f(51),               // 8 with particle life -1: the definition's
      5, 1, 1, 2, f(3), f(3), f(3),  // 15: the frame (mode 2) scaled by 3, A after the head
      5, 0, 0,                       // 15 on a null emitter
      5, 5, 7, 2, 5, 7, kNone,       // a second emitter; 16: two holders, then -1, r27 kept
      8, f(2), f(4), f(6),           // 17: node 1's translation plus (1, 2, 3)
      4, f(0.5f), 1, 1016, f(1),     // 100 the scale; 101 ends it with code 1016
      1, 0, 1, kNone, 1};            // 4 kills every emitter; 21; 26 stops the instance
  EXPECT_EQ(part(2), want);
}

TEST_F(EmitterCommands, ParticleRowsWriteTheirFields) {
  const Emitter placed{.position = kNodePoint, .direction = kZero, .life = 25, .owner = 1};
  const Emitter placed_turned{.position = kNodePoint, .direction = {1, 0, 0}, .life = 25, .owner = 1};
  const Emitter turned{.position = kNodePoint, .direction = {1, 0, 0}, .life = 25};
  const Emitter follows{.direction = {1, 0, 0}, .life = 25, .kind = 0x200, .follow = 1};
  const Emitter made_following{.direction = kUp, .life = 51, .kind = 0x200, .follow = 1};
  const Emitter made_with_offset{.offset = {1, 2, 3}, .life = 51, .kind = 0x200, .follow = 1};
  Words want = {6, 1, 1, 8, f(1), f(2), f(3), 3, f(4), f(5), f(6), 3, f(4), f(5), f(6),
                // 4: row 1 of the turn, row 0 negated, row 4 nothing; 5 the translation row
                5, f(-1), 0, 0, 5, f(-0.0f), f(-1), f(-0.0f), 5, f(-0.0f), f(-1), f(-0.0f), 4, f(1), f(2), f(3),
                4, f(25), 4, f(25)};  // 6: a positive life taken, 0 not
  want = join({want, {8}, emitter_words(placed), {11}, emitter_words(placed_turned), {8, 7}, emitter_words(turned), {11},
               emitter_words(turned), {12, 10}, emitter_words(turned),
               {8, 8, 0, 0, 0},       // a null emitter, a null fighter: the same words, nothing
               {6, 6, 0x20, 0x20}});  // 12 and 53: (1 | 0x30) & ~0x11
  Emitter f13 = follows, f14 = follows;
  f13.owner = f14.owner = 0;
  want = join({want, {5}, emitter_words(f13), {5}, emitter_words(f14), {4, 4}, emitter_words(f13), {6},
               emitter_words(f13),
               {5, f(1), f(2), f(3), 2, 0x800, 2, 0,  // 16; 17 pauses, 18 resumes
                4, 1, 4, 1, 4, 41, 0x40000,           // 22, 38 the owner; 55 its action
                8, 1,                                 // 23 on the ground
                4, 4, 3, f(7),                        // 24, 58, 57: 3.5 x 2 read into r8
                4, 4, 4, f(3.25f), 4, f(2.5f), 4, f(0.75f)}});  // radius 1.5 x 2 + 0.25; sizes
  want.push_back(8);
  add(want, kNodePoint);  // 25: the current view's frame
  want = join({want, {2, 0, 0, 2, 1, 2, 12, 12}});  // 26 no frame; 60 the id; 67 the life 12
  want.push_back(3), add(want, {7, 8, 9}), want.push_back(3), add(want, kNodePoint);  // 62, 65
  want.push_back(4), add(want, {4, 5, 6}), add(want, {0.5f, 0.25f, 0.125f});           // 41
  want = join({want, {5, f(1), f(2), f(3), 0x400, 5, 0, 3, 1, 2, 0x400,  // 50 forms 0 and 2; 51; 52
                      4, 0x34E1, 4, 0x14E1, 4, 1,                        // 35, 36, 37
                      4, 4, 1, 1, 1,                                     // 39 (point 8 nothing), 40
                      8, 1, 1},
               emitter_words(made_following), {11}, emitter_words(made_with_offset),  // 33, 34
               {4, 4, 4, 4, 8,                                        // slot rows
                2, f(-1), 0,                                          // 19 stops
                3, 1,                                                 // 61 kills by id
                kNone, 1, kNone, 1}});                                // 43, 68 stop
  EXPECT_EQ(part(3), want);
}

TEST_F(EmitterCommands, EveryEmitterAndFrameBackAndQemuAsRecompiled) {
  EXPECT_EQ(part(4), (Words{0, 0}));
  const std::vector<std::string> lines = {
      "[game] effect script opcode 90 sub 25 at +0x0: effect data set name longer than 63 characters\n",
      "[game] effect script opcode 90 sub 25 at +0x0: unknown sub-code of effect command 25\n",
      "[game] effect script opcode 90 sub 26 at +0x0: unknown sub-code of effect command 26\n",
      "[game] effect script opcode 90 sub 26 at +0x0: unknown sub-code of effect command 26\n"};
  EXPECT_EQ(lines_, lines);
  EXPECT_EQ(qemu_, log_) << test_support::first_word_difference(effect_test::bytes_of(log_), effect_test::bytes_of(qemu_));
}

}  // namespace
