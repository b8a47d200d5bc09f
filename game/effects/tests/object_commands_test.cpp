// The effect-object commands from an effect script, recompiled and under qemu-mipsel: tints
// made by command 0 from a block (flags 8, pass 0x10, fade-in 4, hold 20, fade-out 6, colour
// 0x80402010, shape 1, 0.5, 2, 0.25, kill id 7, code 9) and built ones, then changed row by row.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "command_words.h"
#include "result_parts.h"
#include "script_run.h"

namespace {

using kelprun::u32;
using Words = std::vector<u32>;

using effect_test::kNone;
constexpr u32 kWhite = 0xFFFFFFFFu;

// A tint's report: flags, pass mask, hold; per channel the fade-in delay and length, the
// fade-out delay and length and the colour; the shape; kill id and code; the recorded action,
// the end-at-once byte and the owner (1 the test fighter).
struct Channel {
  u32 in_delay = 0, in = 0, out_delay = 0, out = 0, colour = kWhite;
};
struct Tint {
  u32 flags, pass, hold;
  std::array<Channel, 5> channels;
  std::array<float, 4> shape;
  u32 kill_id = 0, kill_code = 0, action = kNone, end = 0, owner = 0;
};

Words tint_words(const Tint& t) {
  Words w = {t.flags, t.pass, t.hold};
  for (const Channel& c : t.channels) w.insert(w.end(), {c.in_delay | c.in << 16, c.out_delay | c.out << 16, c.colour});
  for (const float v : t.shape) w.push_back(std::bit_cast<u32>(v));
  w.insert(w.end(), {t.kill_id | t.kill_code << 16, t.action, t.end, t.owner});
  return w;
}

// Five channels with the same times; colour c in `coloured` of them from `first`.
std::array<Channel, 5> channels(u32 in, u32 out, u32 colour, int first, int coloured) {
  std::array<Channel, 5> out_channels;
  for (int c = 0; c < 5; ++c) {
    out_channels[c] = {0, in, 0, out, c >= first && c < first + coloured ? colour : kWhite};
  }
  return out_channels;
}

void append(Words& to, const Words& w) { to.insert(to.end(), w.begin(), w.end()); }

class ObjectCommands : public effect_test::ProgramRun<3> {};

TEST_F(ObjectCommands, TintsMadeAndChangedRowByRow) {
  const std::array<float, 4> block_shape = {1, 0.5f, 2, 0.25f}, set_shape = {3, 4, 5, 6};
  const Tint from_block{8, 0x10, 20, channels(4, 6, 0x80402010u, 0, 4), block_shape, 7, 9, kNone, 0, 1};
  Tint fan = from_block;
  fan.flags = 0x200008;
  fan.channels = channels(4, 6, 0x80402010u, 1, 4);
  fan.channels[0].colour = 0x11223344u;
  const Tint flash{4, 0x80, 1, channels(1, 10, kWhite, 0, 4), {1.05f, 1.05f, 1.05f, 1.05f}, 0, 0, kNone, 0, 1};
  const Tint plain{4, 0x80, 4, channels(3, 5, 0xFF00FF00u, 0, 4), {1.25f, 1.25f, 1.25f, 1.25f}};
  // 3, 4, 5, 6, 7, 8: pass 0x40, times 11, 12, 13, colour, shape, (8 | 0x30) & ~0x18, the
  // kill words cut to 16 bits.
  Tint changed{0x20, 0x40, 12, channels(11, 13, 0xAABBCCDDu, 0, 4), set_shape, 0x2345, 6, kNone, 0, 1};
  Words want = {3, 1, 1};  // the words taken, both results the tint, as the spawn routine makes it
  append(want, tint_words(from_block));
  want.push_back(4), append(want, tint_words(fan));
  want.push_back(4), append(want, tint_words(flash));
  want.push_back(6), append(want, tint_words(plain));
  append(want, {3, 5, 3, 6, 4, 6});
  append(want, tint_words(changed));
  // 9: the owner's id (slot 2: 102) and code 1010; 10: channels 0-3, a fan's 1-4.
  changed.kill_id = 102, changed.kill_code = 1010;
  for (int c = 0; c < 4; ++c) changed.channels[c].colour = static_cast<u32>(c + 1);
  for (int c = 0; c < 4; ++c) fan.channels[c + 1].colour = static_cast<u32>(c + 1);
  append(want, {6, 6, 6});
  append(want, tint_words(changed));
  append(want, tint_words(fan));
  // 11: hold 40 and channels 0-3's timing; channel 4 kept.
  changed.hold = 40;
  for (u32 c = 0; c < 4; ++c) changed.channels[c] = {1 + c, 5 + c, 9 + c, 13 + c, c + 1};
  want.push_back(19), append(want, tint_words(changed));
  // 12 colours all five; 13 hold 50 and every channel's timing.
  changed.hold = 50;
  for (u32 c = 0; c < 5; ++c) changed.channels[c] = {1 + c, 6 + c, 11 + c, 16 + c, 5 + c};
  append(want, {7, 23});
  append(want, tint_words(changed));
  // 14 records the owner's action (33) and the low byte of 0x101, a null fighter nothing;
  // 15, 16, 17 the hold and every channel's fade lengths from operands.
  changed.hold = 60, changed.action = 33, changed.end = 1;
  for (Channel& c : changed.channels) c.in = 61, c.out = 62;
  append(want, {5, 5, 4, 4, 4});
  append(want, tint_words(changed));
  // Null tints take the same words; sub-code 18 stops the instance.
  append(want, {23, 6, 4, kNone, 1});
  EXPECT_EQ(part(0), want);
}

// Rings, streaks and swing sheets: made by commands 2, 3 and 4 equal to their spawn routines
// objects from the same blocks (but for the lists and buffers each owns), then changed.
TEST_F(ObjectCommands, RingsStreaksAndSwingSheetsMadeAsTheSpawnRoutinesMakeThemAndChanged) {
  const Words want = {
      5, 1,  // 2/0 and the same ring
      6, 6, 5, 3,  // 2/8, 2/10 form 0, 2/16 form 1, 2/11 form 2
      7, 1010, 4 * 256, 5 * 256, 6 * 256, std::bit_cast<u32>(2.5f), 0xFF0000FFu,
      9, 0x800,  // 2/20 and the block's kind flags
      12, 1,     // 3/1 with its times and the same streak
      6, std::bit_cast<u32>(0.5f), std::bit_cast<u32>(0.25f),  // 3/4: hundredths
      3, 6,      // 3/20: the kill code into r3
      10, 0,     // 3/10 without a block: nothing made
      6, 1,      // 4/0 and the same sheet
      8, 1,      // 4/1: one edge from the copy
      5, 6, 0x80,  // 4/15 with names of 3 and 4 characters, the textured look
      8, 3, 0x2345, 7,  // 4/25
      7, 5, 4,   // null objects: 2/13 form 1, 3/2, 4/24
      kNone, 1,  // 2/29 stops the instance
  };
  EXPECT_EQ(part(1), want);
}

// Ripples, trail ribbons, screen waves, beams, shatters and shock rings: the words each row
// takes, made as their spawn routines and creators make them, the fields the rows write.
TEST_F(ObjectCommands, ScreenEffectsAndRibbonsMadeAsTheirCreatorsMakeThemAndChanged) {
  const u32 t = 1, f1 = std::bit_cast<u32>(1.0f), f2 = std::bit_cast<u32>(2.0f), f3 = std::bit_cast<u32>(3.0f);
  const auto f = [](float v) { return std::bit_cast<u32>(v); };
  const Words ripples = {
      9, t, t, t,                    // 14/0: the words, both results, equal but for the random colours
      3, 6, 4, 4, 6, 6, 6, 6, 4,     // 14/1, 4, 5, 6, 7 (axis 1), 7 (axis 3: nothing), 8, 9, 10
      0x40, 0x400030, f(2.5f),       // pass mask, flags set and cleared, radius
      f(7), f(8), f(9),              // a fixed ripple's own copy of the matrix
      0, f(45), 0, f2, f(0.5f), 2,   // angles, speed about X, damping about Z, order
      4, f(8),                       // following a node: the node's matrix written
      2, 2, 0x60000,                 // fade and end requests
      6,                             // a null ripple
  };
  const Words ribbons = {
      11, t, t, 11, 6,               // 15/0 keeps 128 of 20 x 8 samples; 3 x 2 keep 6
      5, 3, 5, 0x2345, 7, f(30),     // 15/2 (life cut to 16 bits), 15/3
      4, f(45),                      // 15/4
      3, f1, f2, f3, f(4), f(5), f(6),  // 15/5: velocity, position the newest sample
      3, 6, 0x20, 0x11111111, 0x22222222,
      6, 0x4000048, f(0.5f), f(0.25f),  // 15/10: the screen look
      5, 0x4000088,                  // 15/1: the image look
      2, 2, 0x60000, 5,              // fade, end, a null ribbon
  };
  const Words waves_beams = {3, t, t, 4, t, t, 3, 0x20, 3, 9, t, t, t};
  const Words breaks = {3, t, t, 3, t, t, 3, t, t, 3, 0};
  Words want;
  for (const Words* w : {&ripples, &ribbons, &waves_beams, &breaks}) append(want, *w);
  for (int i = 0; i < 5; ++i) append(want, {kNone, 1});  // 14/11, 15/11, 16/3, 20/1, 21/0 stop
  append(want, {1, 1, 1, 1, 1, 1});                      // every pool back after the kill-all
  EXPECT_EQ(part(2), want);
}

// Lightning emitters, spline bands, ring bands, the lens flare, node tweens, messages and node
// queries on the three-node model: the words each row takes, made as the spawn routines make
// them, the fields written.
TEST_F(ObjectCommands, LightningSplineAndRingBandsAndTheLensFlareMadeAndChanged) {
  const u32 t = 1;
  const auto f = [](float v) { return std::bit_cast<u32>(v); };
  const Words lightning = {
      9, t, t, 10, t, 13, t,            // 7/0 as the spawn routine; 7/1 and 7/2 take 5 and 8 placement words
      5, f(1), f(2), f(3),              // 7/5: the start offset as floats
      4, 4, 41,                         // 7/8: the fighter's action, a null fighter nothing
      3, 7 * 256,                       // 7/9: the life in 1/256 frame
      3, f(4), f(5), f(6), 0x4,         // 7/10: the start point and its kind flag
      3, f(7), f(8), f(9),              // 7/11
      4, 4, 5, 9,                       // 7/12, 13
      2, 2, 0x60000, 5,                 // fade, end, a null emitter
  };
  const Words bands = {
      6, t,                             // 10/0 as the spawn routine, node records too
      5, kNone, 0xFFFF8000u, 7,         // 10/1: signed 16-bit delay and life
      3, 0x40,                          // 10/3
      10, t, f(1), f(2), f(3), 0xABCDEF01u,  // 10/5: record 2 on the fighter's node 1, hundredths
      10, 10, 10, 0xABCDEF01u,          // a null model, a null fighter, record 9: nothing
      6, f(2.5f), 0x88,                 // 10/6: the image look
      2, 2, 0x60000, 10,                // fade, end, a null band
  };
  const Words ring_bands = {
      5, t, 7, t, 7, t,                 // 1/0 on the model's node, 1/8 on the fighter's, 1/8 owner only
      6, 7, 6, 100, 1016,               // 1/3 kill words, 1/4 the owner's id
      3, 5, 5, 5, f(0.2f),              // 1/6 20 frames, 1/12 shortened to 5 (not to 9): (2 - 1) / 5
      4, t, f(1), f(2), f(3),           // 1/16: the matrix, no node
      3, f(4), f(5), f(6),              // 1/2: its translation
      3, 2, f(5), f(6), f(7),           // 1/1 offset (1, 1, 1); 1/11 turns about that point
      3, 0x2000000, f(7), f(8), f(9),   // 1/10: the centre from the view
      11, f(1), 0, 0, f(-1), 0, 0,      // 1/9: at (100, 0, 0) hundredths on node 0, its X row
      11, f(1), f(2), f(3),             // 1/21 on node 1
      11, f(1), f(2), f(3),             // 1/15: the model's nodes gone, nothing
      5, 0, f(1), 0,                    // 1/13: a quarter about Z
      4, 2, 2, 0x2060030,               // 1/17 sets 0x30 and clears the copy bit; fade, end
      4, 4, t, 41, 11,                  // owner, action, a null band
  };
  const Words flare = {
      12, 1, f(1), f(2), f(3),          // 13/20: the kind truncated from 1.9
      16, t, 16, f(15), 16, 1,          // 13/23 scales, 24 distances, 25 cells
      7, 4, 1, t, 4,                    // 26, 22, 21 removes it, 22 without a flare
  };
  Words want;
  for (const Words* w : {&lightning, &bands, &ring_bands, &flare}) append(want, *w);
  for (int i = 0; i < 4; ++i) append(want, {kNone, 1});  // 7/3, 10/8, 13/19, 1/22 stop
  // 12: node 1's position y eased 0, 2.5, 5 and posed; no model nothing; vector 0x100 and
  // component 4 stop.
  append(want, {14, 14, 0, f(2.5f), f(5), f(5), 0xE04, kNone, 1, kNone, 1});
  // 31/0 and 1: the kill words left (the fighter's owner id 100 for a negative id, the owner
  // only then); queries 1, 5, 6 the model and node matrices; 2 and 4 the point (1, 0, 0) on
  // node 1 brought up to date (its local matrix, 7 along X); 0 halfway to node 2; 3 a
  // direction; query 7 and sub-code 2 stop.
  append(want, {8, 1010, 100, t, 10, 7, t, 4, t, 6, t, 6, t});
  append(want, {9, f(8), 0, 0, 9, f(8), 0, 0, 12, f(3.5f), 0, 0, 8, 0, 0, f(-1), kNone, 1, kNone, 1});
  append(want, {1, 1, 1, 1});
  EXPECT_EQ(part(3), want);
}

// Tethers on the three-node model: the words each row takes, made as the spawn routine makes
// them, the ends and fields the rows write; weapon trails only on three models.
TEST_F(ObjectCommands, TethersPlacedAndChangedAndWeaponTrailsOnlyOnThreeModels) {
  const u32 t = 1;
  const auto f = [](float v) { return std::bit_cast<u32>(v); };
  const Words want = {
      7, t,                                          // 6/0 as the spawn routine makes it
      15, t, f(1), 0, 0, 0, f(0.5f), 0,              // 6/1: world nodes 1 and 2, offsets in hundredths
      7, 0, 7, t,                                    // 6/0 with a null model: on bones none, else made
      9, t, f(3), 0, 0, 9, t,                        // 6/9 the extra node, a null model none
      14, t,                                         // 6/10: the ends on nodes 2 and 1
      12, t, 0, 0, f(2),                             // 6/11: matrices, inline offsets
      8, t, f(3), f(4), f(5), f(6), f(7), f(8),      // 6/12: matrices, offsets from vectors
      5, 256, 512, 768,                              // 6/2 in 1/256 frame
      5, f(0.5f), 4,                                 // 6/5: sag in hundredths, lag
      3, 3, 0x108,                                   // 6/6 stores, 6/13 adds flags
      3, 6, 6, 0x12,                                 // 6/7, 19 and 18 on the pass mask
      6, 0x100,                                      // 6/17 on the state
      2, t,                                          // 6/8: the stage's colour, alphas kept
      4, 3, 1010,                                    // 6/20, 21
      4, 4, f(2.5f), f(7),                           // 6/24, 25: the lagged middle
      4, t, 4, 99, t,                                // 6/15, 16 answer the tether
      2, 2, 0x60000,                                 // fade and end requests
      4, 5, 14,                                      // null tethers: no answer, the same words
      9, 0, 9, t,                                    // 6/14: no trail without model C, one with three
      kNone, 1,                                      // 6/26 stops the instance
      1, 1,                                          // every tether and weapon trail back
  };
  EXPECT_EQ(part(4), want);
}

// Node strands along built-in paths and the script's lists, emitter trails on model nodes: the
// words each row takes, made as the spawn routine and creator make them, the fields written.
TEST_F(ObjectCommands, StrandsAlongPathsAndEmitterTrailsOnNodes) {
  const u32 t = 1;
  const auto f = [](float v) { return std::bit_cast<u32>(v); };
  const Words want = {
      5, t, f(0.3f), f(0.12f),           // 8/0: path 21 with the built-in radii of nodes 7 and 13
      5, 0,                              // 8/0 with path 25: nothing
      7, t,                              // 8/1 as the spawn routine makes it
      4, 30, 0x2345, 6, 40, 7,           // 8/4 (interval cut to 16 bits), 8/5
      4, 0x32, 2, 2, 0x60000, 6,         // 8/6 kind flags, fade, end, a null effect
      8, t, 8, 0,                        // 9/0 as the creator makes it; no node 7: nothing
      11, t, 41, 1,                      // 9/8: the owner's, armed on its action
      6, 1010,                           // 9/1
      5, 5, 1, 0,                        // 9/2 form 1 arms the second condition; form 5 nothing
      6, 1, 9,                           // 9/3 adds an emitter choice
      4, 4, 4, 3, f(2.5f), t, 512, 1024, f(0.75f),  // 9/4-7
      4,                                 // a null trail
      kNone, 1, kNone, 1,                // 8/7 and 9/9 stop
      1, 1, 1, 1,                        // every effect, strand record, trail and trail block back
  };
  EXPECT_EQ(part(5), want);
}

// The chain band of four joints of four subdivisions (T = 17): made as the spawn routine makes
// it, its root node written into the block, its fields by operation and the values refused.
TEST_F(ObjectCommands, ChainBandFieldsByOperationWithTheValuesEachRefuses) {
  const u32 t = 1;
  const auto f = [](float v) { return std::bit_cast<u32>(v); };
  const Words want = {
      6, t, 8, 2, t, 16,                  // 11/0, 11/1 with root node 2 written, T - 1
      6, t, 6, 6, 6, 6, 110,              // life read, stored 50, refused at state 239, + 5, x 2
      6, 6, 6, 6, 2, 0x18800000,          // split refused untextured, 11/3 textures, 16 refused, 2
      6, 16, 6, 6, 6, 3,                  // taper: -1 the last point; 0 and 17 refused
      6, 6, 6, 6, 0x3F4CCCCC,             // half-width 30, + 10, x 200 hundredths, read (0.8 rounded down)
      6, 6, 6, f(1.5f),                   // a factor; operation 4 and field 3 nothing
      2, 0x20000, 6,                      // fade request, a null band
      kNone, 1, t,                        // 11/6 stops; every task ends
  };
  EXPECT_EQ(part(6), want);
}

// Debug shapes take their words (spheres 6, the capsule 8, the line 7), draw nothing and the
// instance runs on; shape 4 and sub-code 2 stop it.
TEST_F(ObjectCommands, DebugShapesTakeTheirWordsAndUnknownOnesStop) {
  EXPECT_EQ(part(7), (Words{6, 0, 6, 0, 8, 0, 7, 0, 2, 0, kNone, 1, kNone, 1}));
}

TEST_F(ObjectCommands, EveryObjectEndsAndQemuAsRecompiled) {
  EXPECT_EQ(part(8), (Words{1, 1, 1, 1}));
  // Each instance stopped, in order: its command and what was wrong.
  const std::pair<int, const char*> stopped[] = {
      {0, "sub-code"},  {2, "sub-code"},  {14, "sub-code"}, {15, "sub-code"},    {16, "sub-code"},
      {20, "sub-code"}, {21, "sub-code"}, {7, "sub-code"},  {10, "sub-code"},    {13, "sub-code"},
      {1, "sub-code"},  {12, "node vector"}, {12, "node vector"}, {31, "node query"}, {31, "sub-code"}, {6, "sub-code"}, {8, "sub-code"},
      {9, "sub-code"},  {11, "sub-code"}, {33, "debug shape"}, {33, "sub-code"}};
  ASSERT_EQ(lines_.size(), std::size(stopped));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string c = std::to_string(stopped[i].first), what = stopped[i].second;
    const std::string reason = what.starts_with("node") ? "no such " + what : "unknown " + what;
    EXPECT_EQ(lines_[i], "[game] effect script opcode 90 sub " + c + " at +0x0: " + reason + " of effect command " + c + "\n");
  }
  EXPECT_EQ(qemu_, log_) << test_support::first_word_difference(effect_test::bytes_of(log_), effect_test::bytes_of(qemu_));
}

}  // namespace
