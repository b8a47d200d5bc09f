// Opcodes 21 (shots) and 22 (fighters, the battle, the view) from an effect script,
// recompiled and under qemu-mipsel, on test-written records: a fighter in slot 2 at (1, 2, 3)
// on a 22-node body, its rival in slot 3 at (4, 6, 3), a shot of the fighter on the three-node
// model, a two-fighter event, the view (its matrix 1-16) and a battle camera.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "command_words.h"
#include "script_run.h"

namespace {

using kelprun::u32;
using Words = std::vector<u32>;

using effect_test::kNone;
using effect_test::U;

using effect_test::f;

class BattleOpcodes : public effect_test::ProgramRun<5> {};

// Per row: the words taken and both results (U: not written), then what the row wrote.
TEST_F(BattleOpcodes, ShotFlagsMotionDefinitionsPlacementAndGroundPoint) {
  const Words want = {
      3, U, U, 0xFF, 3, U, U, 0xF0, 3, U, U, 0xFF, 3, 0x0F, U, 0xFF, 3, U, U, 0x0F,  // 6: or, and-not, xor, test, store
      3, U, U, 3, U, U, 0x11, 0x11,                // index 0 the class flags, 3 the state word
      3, U, U,                                     // a null shot takes its words
      2, U, U, 0x102, 2, U, U,                     // 9 on the pending definition; none pending
      2, U, U, 2, U, U, 2, U, U, 2, U, U, 2, U, U, 2, U, U,  // 7: operations 1-6
      f(8), f(2), f(2), f(2),                      // speed 2, + 2, x 2; factor, minimum, maximum
      2, U, U, f(8), 2, U, U, 0,                   // 7/0: the speed of the shot, of none 0.0
      1, U, U, 0, 1, U, U, 0x200000, 1, U, U, 1,   // 1 without and with a definition; 2 drops it
      6, 0, 0, 6, 0, 0, 6, 0, 0, 6, 0, 0,          // 5 without source, block, fighter, free shot
      1, U, U, 1, f(1), f(7), f(1), f(2), f(3),    // 11: the record placed; the previous position
      1, U, U, U,                                  // no shot 4: the record untouched
      1, 2, 2, f(3), 0, f(7),                      // 13: both components meet y = 0
      1, 1, 1, 0, 0, f(5),                         // x too flat: the direction's own
      1, 0, 0, f(1), 0, f(1),                      // a level path meets nothing
      2, U, U, 2, U, U,                            // 3 and 10 take their words
  };
  EXPECT_EQ(part(0), want);
  // An index outside 0-3 and the sub-codes left undefined stop the instance.
  EXPECT_EQ(part(1), (Words{kNone, 1, kNone, 1, kNone, 1}));
}

TEST_F(BattleOpcodes, FighterEventStatusAndSideFlagRows) {
  Words want = {
      2, U, U, 2, U, U, 2, U, U, 0x20000, 0x20000,     // 17: k 1 and 3 lock words 1 and 0; 5 nothing
      1, U, U, f(1), f(2), f(3),                       // 23: the position
      1, 1, f(5), 1, 0, 0,                             // 81: the distance; a null fighter
      1, f(-0.46f), f(-0.46f), 1, f(-0.2f), f(-0.2f), 1, f(-0.2f), f(-0.2f), 1, f(-0.52f), f(-0.52f),
      1, f(-0.26f), f(-0.26f), 1, f(-0.26f), f(-0.26f), 1, 0, 0, 1, 0, 0,  // 50 by character; none
      1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0,              // 51: word 1 alone, with the set's bit, neither
      1, 2, 2, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0,     // 53: rule 0x1; none; no gauge; knocked out; off-line
      1, U, U, f(-0.5f), 1, U, U, f(-0.5f),            // 54: -50 / 100 pending; barred
      1, U, U, 5, 1, 1, 1, 1, 0, 0,                    // 55, 56, 212 for the first fighter
      1, U, U, static_cast<u32>(-5), 1, 0, 0, 1, 1, 1,  // ... and for the second
      1, 0, 0, 1, 0, 0, 1, 1, 1,                       // 212 and 210 without an event; 210 with one
      1, U, U, 0x28, 0x01,                             // 57: draw bit and side bit 7 cleared
      1, 1, 1, 1, U, U, 0x68, 0x81,                    // 58 with bit 7 clear; 59 sets both
      1, 0, 0, 1, 1, 1, 1, 1, 1,                       // 58 on 0 and 1 with bit 7 set; 142
      1, U, U, 0x01, 1, 0, 0,                          // 66 clears it; 211
      1, U, U, 0,                                      // 59 leaves a zero draw word
      1, U, U, 0x223344,                               // 65: the clear colour
      1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0,     // 80: standing, crouching, neither; none
      1, f(2.5f), f(2.5f), 1, U, U,                    // 92; none
      1, U, 7, 1, U, 5, 1, U, 20, 1, U, 7, 1, U, kNone,  // 82: a tie keeps 7; 5; 20; no model; none
      5, U, U, 1300, 102, f(2), f(2), f(3), 1,         // 90: carried by node 5, the frame orthonormal
      5, U, U, 1300, 102, f(2), f(2), f(3), 1,         // ... or the node's matrix itself
      6, U, U, 1301, f(1), f(3), f(3),                 // 91: the point from the second block
      1, 1, 1, 0, 0,                                   // 100: the partner; none
      1, 7, 7, 1, 1, 1, 1, 1, 1, 1, 0, 0,              // 141; 145 link, four players, neither
      3, 1, 1, 3, 1, 1, 1,                             // 120 adds kind 9, finds it again; 122
      1, U, U, 1, 0, 0,                                // 121 clears it; 122 finds none
      3, 1, 1, U, U, 1,                                // 123 clears both of kind 4
      3, 0, 0,                                         // 120 on no fighter
      2, U, U, 70, 2, U, U, U,                         // 170: W 0 the life left; W 1 nothing
      4, U, U, 30, 2, 2, 1, 1, 2, 0, 0, 4, U, U, 40, 2,  // 143 on itself; 144 by mask; 146 extends
      1, U, U, 1, 1, U, U, 1, U, U, 0, 1, U, U, 0,     // 160-162 on character 67; another character
      1, U, U, 2, U, U, 5, U, U, 2, U, U, 1, U, U, 7, U, U, 1, U, U,  // rows taking their words
  };
  EXPECT_EQ(part(2), want);
  // 5 (not built), 24, 52 and 20's stage test stop the instance.
  EXPECT_EQ(part(3), (Words{kNone, 1, kNone, 1, kNone, 1, kNone, 1}));
}

TEST_F(BattleOpcodes, ViewCameraAndGeometryRowsAndQemuAsRecompiled) {
  Words got = part(4);
  ASSERT_GT(got.size(), 64u);
  // 36 with a spread of 20 (the word after rows 0, 1, 34, 25 and 36 without spread): each
  // byte of 0xFA00F080 within 20 of its own.
  const std::size_t jitter = 77;
  const u32 moved = got.at(jitter);
  const int bytes[] = {0x80, 0xF0, 0x00, 0xFA};
  for (int i = 0; i < 4; ++i) {
    const int b = static_cast<int>((moved >> (8 * i)) & 0xFF);
    EXPECT_LE(std::abs(b - bytes[i]), 20) << "byte " << i;
  }
  got.at(jitter) = 0;
  const Words want = {
      1, U, U, f(2), f(5), f(16), 1, U, U, f(5), f(2), f(16),  // 0: copied, transposed
      1, U, U, 1, 1, U, U, 1,                                  // its address; its rigid inverse
      1, U, U, f(13), f(14), f(15), 1, U, U, f(9), f(10), f(11), 1, U, U, f(5), f(6), f(7),
      1, U, U, f(1), f(2), f(3), 1, U, U, f(1), f(2), f(3), 1, U, U, f(4), f(5), f(6),  // 1: rows, target, eye
      1, f(90), f(90), 1, U, U,                                // 34; no view
      1, U, U, f(5), 1, U, U, U,                               // 25; no camera
      2, U, U, 0xFA00F080, 2, U, U, 0,                         // 36 with no spread; with 20 (above)
      2, U, U, 2, U, U, 2, U, U, 2, U, U, 2, U, U, f(0), f(0),  // 40: set, add, subtract twice, read
      2, U, U, f(3), f(5), f(7),                               // 128
      4, U, U, f(1), f(2), f(3), 4, U, U, f(5), f(6), f(7),    // 129: the spline's ends
      3, U, U, 1, 3, U, U, 1,                                  // 130 and 127: the turn at t = 1
      2, U, U, f(1), f(0), f(2), 2, U, U, f(0),                // 20: on the empty stage's ground
      5, U, U, f(1), f(2), f(3), 5, U, U, f(4), f(5), f(6),    // 126: the table's first segment's ends
      3, U, U, 12, f(1.5f), f(0.5f), 2,                        // 3: the camera's shake
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(qemu_, log_) << test_support::first_word_difference(effect_test::bytes_of(log_), effect_test::bytes_of(qemu_));
}

// 70's capsules per binding; 30's sound rows by W; 115's camera requests; 126 on a table of
// two points.
TEST_F(BattleOpcodes, CapsulesSoundsCameraRequestsAndATwoPointSpline) {
  const u32 r1 = f(100.0f * 0.01f), r2 = f(200.0f * 0.01f), r3 = f(300.0f * 0.01f), mirrored = f(300.0f * -0.01f);
  const u32 radius = f(40.0f * 0.005f);
  const Words want = {
      6, U, U, 6, U, U,                                          // 70 on binding 1, then on both
      2, 1, 0, 0, 0, r1, r2, r3, radius,                         // node 5 of binding 1's model
      2, 1, 0, 0, 0, r1, r2, mirrored, radius,                   // mirrored, for each binding
      2, 1, 0, 0, 0, r1, r2, mirrored, radius, 6, U, U,          // no fighter
      4, 1, 1, 4, U, U, 4, U, U, 4, U, U, 4, U, U, 4095, 63,     // 30/0 plays; 2, 4, 5, 7
      4, U, U, 1,                                                // 3: a volume drawn in 0.92-1.08
      4, U, U, 4, U, U, 4, U, U,                                 // 2, 3, 5 without a request
      4, 1, 1, 4, U, U, 4, 1, 1, 4, U, U,                        // 6: own voice; no owner; owner's; none
      1, U, U, 1, U, U, 3, 5, 5, 1, U, U,                        // 115: both sides, the larger; none
      5, U, U, f(3), f(4), f(5),                                 // 126: halfway between the two points
  };
  EXPECT_EQ(part(5), want);
}

// 22 moves the posable model's root and syncs the fighter to it (position, synced bit,
// descending by the previous height) and runs the push-out (the stage-contact bit cleared);
// 30 with W 1 pans from the point with limit 1.0.
TEST_F(BattleOpcodes, RootMovedWithTheFighterSyncedAndAPanFromAPoint) {
  const Words want = {
      1, U, U, f(4), f(5), f(6), 0x100, 0x4 | 0x8,  // falling from 9: descending
      1, U, U, f(4), f(5), f(6), 0x100, 0x4,        // rising from 1: no longer
      f(3.5f), f(5), f(6),                          // the placement carried the root there
      1, U, U, 0, 1, U, U,                          // no model; no fighter
      4, U, U, 96, 4, U, U, 48, 4, U, U, 127,       // 30/1: x 0.5, -0.25, 2 (held at 1.0)
      4, U, U, 77,                                  // a null request
  };
  EXPECT_EQ(part(6), want);
}

// 152: the table's angle (16-bit units) in degrees; the table holds 16383 at a cosine of 0
// (index 8192) and 32767 at -1 (index 0; each a unit short of its turn, as the start-up fills
// the table), 0 at 1 (its last entry) and 2961 at index trunc(1.96 x 8192) = 16056.
TEST_F(BattleOpcodes, TheAngleBetweenTwoVectorsComesFromTheArcsineTable) {
  const auto degrees = [](float units) { return f(units * 0.005493164f); };
  const u32 square = degrees(16383), opposite = degrees(32767), apart = degrees(2961);
  const Words want = {1, square, square, 1, opposite, opposite, 1, 0, 0, 1, apart, apart};
  EXPECT_EQ(part(7), want);
}

// 67 shows and hides sub-parts by code and leaves the others; 71 answers the first part of the
// class with the code; 68 and 69 apply a preset to the second and the main class.
TEST_F(BattleOpcodes, ModelPartRowsOnTheFightersBodyModel) {
  const Words want = {
      2, U, U, 2, U, U,                                 // 67: code 2 shown, then code 3 hidden
      0x10001, 0x800, 0x801, 0x40, 0x40, 0x41, 0x80, 0x81,  // ... the other classes untouched
      2, 1, 1, 2, 0, 0, 2, 0, 0, 2, 0, 0,               // 71: shown, hidden, no such code, no fighter
      2, U, U, 2, U, U,                                 // 68 preset 2; 69 preset 0
      0x10001, 0x800, 0x801, 0x41, 0x41, 0x40, 0x81, 0x80,  // code 2 of 0x40, code 1 of 0x80 shown
      2, U, U, 2, U, U,                                 // no fighter
  };
  EXPECT_EQ(part(8), want);
}

}  // namespace
