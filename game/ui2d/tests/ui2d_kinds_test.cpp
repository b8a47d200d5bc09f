// The part kinds: which codes draw their own quad, the afterimage trail's fading ring, the
// flip-book's image sequence, the view rectangles, the circle and the free-form shapes, the
// text parts and the screen capture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "talvok_guest_addresses.h"
#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Each test builds a fresh guest, turns part 0 into one kind by number, feeds it through its user
// values or a data block at kData, updates the layout and reads back what was queued or changed in
// guest memory. Starting afresh for each case keeps its command count free of the one before. The
// indices here count words from a command's kind byte, not bytes.
constexpr u32 kSpriteX0 = 4, kSpriteColour0 = 22;
// Points, UVs and colours are guest addresses to follow with load(), and the point count is the
// last of the 13 words.
constexpr u32 kPolyWords = 13, kPolyPoints = 4, kPolyUvs = 5, kPolyColours = 6, kPolyCount = 12;
constexpr u32 kKindCircle = 37;
// Compared with the top byte of a display-list word; the low 24 bits are the operand.
constexpr u32 kPrimitive = 4, kScissorEnd = 213;

// A layout of `parts` parts; part 0 set up live on layer 0 as a 10 x 10 quad at (x, y).
struct Scene {
  // Members are initialised in the order declared: the layout is created through g, and part0 is
  // looked up in the layout, so the order of these three must stay.
  Ui2dGuest g;
  u32 layout;
  u32 part0;
  explicit Scene(u32 parts = 4, float x = 100.0f, float y = 50.0f) : layout(g.create(parts)), part0(g.part(layout, 0)) {
    g.op(part0, kSetup, {static_cast<u32>(-1), 0, 0, 0});
    g.op(part0, kSetSize, {bits(10), bits(10)});
    g.op(part0, kSetPos, {0, bits(x)});
    g.op(part0, kSetPos, {1, bits(y)});
  }
  // Reads commands until the guest returns an empty one, so `words` must be at least 1: with 0 the
  // first command would already look like the end. The length is the same for each command
  // whatever its kind, so it has to cover the highest index the caller looks at.
  std::vector<std::vector<u32>> drawn(u32 words) {
    std::vector<std::vector<u32>> out;
    for (u32 i = 0;; ++i) {
      std::vector<u32> c = g.command(kFront, i, words);
      if (c.empty()) return out;
      out.push_back(c);
    }
  }
};

TEST(LytKinds, OnlyTheOwnQuadCodesDrawThePartsQuad) {
  struct Case {
    int32_t kind;
    size_t commands;
  };
  for (const Case c : {Case{20, 1}, Case{140, 1}, Case{13, 0}, Case{44, 0}, Case{192, 0}, Case{300, 0}}) {
    SCOPED_TRACE(c.kind);
    Scene s;
    s.g.op(s.part0, kSetKindData, {static_cast<u32>(c.kind), 0});
    s.g.update(s.layout);
    EXPECT_EQ(s.drawn(1).size(), c.commands);
  }
}

// The part moves 10 to the right each frame and ends at 90, which the trail leaves out: its newest
// quad is frame 8's, at 80 - 5 = 75. The alphas go down from 255 in steps of 63, that is 255 / 4
// rounded down, giving 192, 129, 66 and 3.
TEST(LytKinds, AnAfterimageTrailShowsThePreviousPositionsNewestFirstFading) {
  constexpr u32 kBase = 8, kLength = 4;
  // User int 0 names the first ring part, and the ring spans 32 parts whatever the length, so 8 +
  // 32 = 40 parts just hold it.
  Scene s(kBase + 32, 0.0f, 0.0f);
  s.g.op(s.part0, kSetKindData, {36, 0});
  s.g.op(s.part0, kSetUserInt, {0, kBase});
  s.g.op(s.part0, kSetUserInt, {1, kLength});
  for (u32 frame = 0; frame < 10; ++frame) {
    s.g.op(s.part0, kSetPos, {0, bits(10.0f * static_cast<float>(frame))});
    if (frame < 9) {
      s.g.run(s.layout, 1, 0, 0, 1);
    } else {
      // The last frame goes through update() so that its commands can be read; the expected four
      // quads also require that the nine run() calls leave none behind.
      s.g.update(s.layout);
    }
  }
  const auto sprites = s.drawn(kSpriteWords);
  ASSERT_EQ(sprites.size(), kLength) << "the trail only: kind 36 draws no quad of its own";
  const float lefts[] = {75.0f, 65.0f, 55.0f, 45.0f};  // frames 8, 7, 6, 5 less half the width
  const u32 alphas[] = {192, 129, 66, 3};
  for (u32 i = 0; i < kLength; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(as_float(sprites[i][kSpriteX0]), lefts[i]);
    EXPECT_EQ(sprites[i][kSpriteColour0], alphas[i] << 24 | 0xFFFFFF);
  }
  EXPECT_EQ(s.g.load(s.g.part(s.layout, kBase) + 776 + 4), kLength) << "the filled count stops at the length";
}

// A length of 4 would fit in parts 1 to 4; it is the full span of 32 from part 1 that overruns the
// 20 parts, and the whole trail is refused for it.
TEST(LytKinds, ARingPastTheLayoutDrawsAndKeepsNothing) {
  Scene s(20);
  s.g.op(s.part0, kSetKindData, {36, 0});
  s.g.op(s.part0, kSetUserInt, {0, 1});  // parts 1 to 32 of 20
  s.g.op(s.part0, kSetUserInt, {1, 4});
  s.g.run(s.layout, 3, 0, 0, 1);
  s.g.update(s.layout);
  EXPECT_TRUE(s.drawn(1).empty());
}

TEST(LytKinds, AFlipBookStepsThroughItsImagesByItsMode) {
  struct Case {
    std::string name;
    int32_t target, count, per_image, mode;
    std::vector<u32> images;  // the target's image after each frame
  };
  const u32 none = static_cast<u32>(-1);
  // The step moves on ahead of the first image: after frame f the index is (f + 1) / 2 at two
  // frames an image, so the run opens on 101, not 100. Frame 5 gives index 3 of 3 images, which
  // clamps to 102 or wraps to 100; frame 7 gives 4 and wraps to 101.
  const std::vector<Case> cases = {
      {"clamped", 1, 3, 2, 0, {101, 101, 102, 102, 102, 102}},
      {"wrapping", 1, 3, 2, 1, {101, 101, 102, 102, 100, 100, 101}},
      {"one image", 1, 1, 1, 1, {100, 100, 100}},
      {"no images", 1, 0, 1, 1, {none, none}},
      {"a target past the layout", 9, 3, 1, 1, {none, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.g.store(kData, {static_cast<u32>(c.target), static_cast<u32>(c.count), static_cast<u32>(c.per_image),
                      static_cast<u32>(c.mode), 100, 101, 102});
    s.g.op(s.part0, kSetKindData, {44, 0});
    s.g.op(s.part0, kSetUserInt, {1, kData});
    s.g.op(s.part0, kSetUserInt, {2, kData + 16});
    // Part 1 is watched in each case; when the target is 9 of 4 parts, it must keep the image
    // value it was created with.
    EXPECT_EQ(s.g.run(s.layout, static_cast<u32>(c.images.size()), 1, kImageWord, 1), c.images);
  }
}

TEST(LytKinds, AFollowingPartStandsAtTheFightersAveragePlace) {
  constexpr u32 kHeads = symbols::sym_GameTeamHeads, kObjects = kData + 0x100, kObjectBytes = 11712;
  // Objects 0 to 4 end below the head blocks, but a fifth index would run over them, so a case can
  // list five objects at most. Object 8, used for the slot table, starts beyond the nodes.
  constexpr u32 kHeadBlocks = kData + 0x10000, kNodes = kHeadBlocks + 0x100, kNodeBytes = 20, kNext = 12;
  constexpr u32 kSlots = symbols::sym_ObjectSlotTable;
  constexpr u32 kPosition = 1280, kPosCurrent = 156, kPosStride = 44, kOptions = kData;
  struct Case {
    std::string name;
    u32 on, options;
    std::vector<u32> teams;  // object i's team list, at place (10 i, 20 + 10 i, -4 i)
    float want[3];
  };
  // Two fighters stand at (0, 20, 0) and (10, 30, -4), so their average is (5, 25, -2). Option 0x1
  // sets the height to 0 after three average to (10, 30, -4). Where the part stays, it keeps the
  // (1, 2, 3) given at set-up.
  const std::vector<Case> cases = {
      {"two fighters", 1, 0, {0, 3}, {5.0f, 25.0f, -2.0f}},
      {"flattened, two in one list", 1, 0x1, {1, 0, 1}, {10.0f, 0.0f, -4.0f}},
      {"switched off", 0, 0, {0, 3}, {1.0f, 2.0f, 3.0f}},
      {"none and no camera: stays", 1, 0, {}, {1.0f, 2.0f, 3.0f}},
      {"the camera asked for and none: stays", 1, 0x4, {0, 3}, {1.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s(4, 1.0f, 2.0f);
    s.g.op(s.part0, kSetPos, {2, bits(3.0f)});
    // A head block per list; each object in its list by a node, and in the slot table, which
    // the visit does not read: an object in a slot only is left out.
    u32 last[4];
    for (u32 team = 0; team < 4; ++team) {
      last[team] = kHeadBlocks + 32 * team;
      s.g.store(last[team] + kNext, {0});
      s.g.store(kHeads + 4 * team, {last[team]});
    }
    for (u32 slot = 0; slot < 12; ++slot) s.g.store(kSlots + 8 * slot, {0, 0});
    // Placed at 1000 on each axis so that counting it would show: the first case's x would be 1010
    // / 3 instead of 5.
    s.g.store(kSlots, {1, kObjects + 8 * kObjectBytes});
    s.g.store(kObjects + 8 * kObjectBytes + kPosition, {bits(1000.0f), bits(1000.0f), bits(1000.0f)});
    for (u32 i = 0; i < c.teams.size(); ++i) {
      const u32 object = kObjects + i * kObjectBytes, node = kNodes + i * kNodeBytes;
      const float fi = static_cast<float>(i);
      s.g.store(object + kPosition, {bits(10.0f * fi), bits(20.0f + 10.0f * fi), bits(-4.0f * fi)});
      // Word 0 is the object, word 3 the next node, with 0 ending the list, and word 4 the node or
      // head before it. `last` then moves on, so two objects of one team chain in order.
      s.g.store(node, {object, 0, 0, 0, last[c.teams[i]]});
      s.g.store(last[c.teams[i]] + kNext, {node});
      last[c.teams[i]] = node;
    }
    s.g.store(kOptions, {c.options});
    s.g.op(s.part0, kSetKindData, {40, 0});
    s.g.op(s.part0, kSetUserInt, {0, c.on});
    s.g.op(s.part0, kSetUserInt, {1, kOptions});
    s.g.run(s.layout, 1, 0, 0, 1);
    for (u32 axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(as_float(s.g.load(s.part0 + kPosCurrent + kPosStride * axis)), c.want[axis]) << "axis " << axis;
    }
  }
}

TEST(LytKinds, ViewRectanglesHandOverTheirFixedRectangles) {
  struct Case {
    int32_t kind;
    u32 flags;
    std::vector<u32> rect;
  };
  // A filler no rectangle holds, so a kind whose flag word is 0 can be seen to have left all four
  // words alone.
  const u32 unset = 0xEEEEEEEE;
  for (const Case& c : {Case{10, 1, {0, 0, 480, 272}}, Case{11, 1, {0, 0, 480, 272}}, Case{12, 1, {479, 271, 0, 0}},
                        Case{10, 0, {unset, unset, unset, unset}}}) {
    SCOPED_TRACE(c.kind);
    Scene s;
    s.g.store(kData, {c.flags, unset, unset, unset, unset});
    s.g.op(s.part0, kSetKindData, {static_cast<u32>(c.kind), kData});
    s.g.update(s.layout);
    EXPECT_EQ((std::vector<u32>{s.g.load(kData + 4), s.g.load(kData + 8), s.g.load(kData + 12), s.g.load(kData + 16)}),
              c.rect);
    EXPECT_TRUE(s.drawn(1).empty());
  }
}

TEST(LytKinds, ACircleIsAFanOfTheCentreAndSeventeenRingPoints) {
  Scene s;
  s.g.op(s.part0, kSetKindData, {kKindCircle, 0});
  s.g.op(s.part0, kSetUserFloat, {0, bits(20.0f)});
  s.g.op(s.part0, kSetScale, {1, bits(50.0f)});
  s.g.op(s.part0, kSetColor, {0, 0xFF0000FF});
  s.g.update(s.layout);
  const auto polys = s.drawn(kPolyWords);
  ASSERT_EQ(polys.size(), 1u);
  const std::vector<u32>& p = polys[0];
  EXPECT_EQ(p[0] & 0xFF, 4u) << "an untextured polygon";
  ASSERT_EQ(p[kPolyCount], 18u);
  EXPECT_EQ(p[kPolyUvs], 0u);
  // Points are pairs of floats, 8 bytes each, read through the address the command carries.
  const auto point = [&](u32 i) { return std::pair{as_float(s.g.load(p[kPolyPoints] + 8 * i)),
                                                    as_float(s.g.load(p[kPolyPoints] + 8 * i + 4))}; };
  EXPECT_EQ(point(0), (std::pair{100.0f, 50.0f}));
  EXPECT_EQ(point(1), (std::pair{120.0f, 50.0f}));
  // Sixteen steps make the circle, so point 5 is a quarter turn from point 1, straight below the
  // centre. Its distance is 20 * 0.5 * 0.5 = 5. A tolerance is needed as the cosine of a quarter
  // turn is not exactly 0 in floats.
  EXPECT_NEAR(point(5).first, 100.0f, 1e-3);
  EXPECT_NEAR(point(5).second, 55.0f, 1e-3) << "the 50 % scale takes the radius and the matrix";
  EXPECT_EQ(point(17), point(1)) << "the ring closes on its first point";
  // Only the centre takes the part's colour 0; the ring keeps the white of a colour never set
  // here.
  EXPECT_EQ(s.g.load(p[kPolyColours]), 0xFF0000FFu);
  EXPECT_EQ(s.g.load(p[kPolyColours] + 4), 0xFFFFFFFFu);
}

TEST(LytKinds, FreeFormShapesNeedTheirPointsAndTheirSwitch) {
  struct Case {
    std::string name;
    int32_t kind;
    bool points;
    int32_t bits, link;
    u32 kind_byte;  // 0: nothing drawn
  };
  // For the polygon, bit 2 is the switch and bit 1 takes the points from the linked part. With bit
  // 1 set, a link to part 9 of 4 draws nothing even though the part has points of its own: there
  // is no falling back.
  const std::vector<Case> cases = {
      {"quad", 16, true, 0, -1, 1},          {"quad without data", 16, false, 0, -1, 0},
      {"polygon switched off", 17, true, 0, -1, 0}, {"polygon", 17, true, 2, -1, 2},
      {"polygon without data", 17, false, 2, -1, 0}, {"polygon linked past the layout", 17, true, 3, 9, 0},
      {"polygon from its link", 17, false, 3, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // Twelve floats make six (x, y) points, the polygon's count; the quad's first corner is the
    // first pair, so its left edge is 100 - 5 = 95.
    s.g.store(kData, {bits(-5), bits(-5), bits(-5), bits(5), bits(5), bits(-5), bits(5), bits(5), bits(0), bits(8),
                      bits(8), bits(0)});
    s.g.op(s.part0, kSetKindData, {static_cast<u32>(c.kind), c.points ? kData : 0});
    s.g.op(s.part0, kSetUserInt, {2, static_cast<u32>(c.bits)});
    if (c.link >= 0) {
      s.g.op(s.part0, kLinkPart, {static_cast<u32>(c.link), 0});
      // Part 1 gets the points whatever the link's number, so the bad link fails for its number
      // and not for want of data.
      s.g.op(s.g.part(s.layout, 1), kSetKindData, {0, kData});
    }
    s.g.update(s.layout);
    const auto drawn = s.drawn(kSpriteWords);
    ASSERT_EQ(drawn.size(), c.kind_byte == 0 ? 0u : 1u);
    if (c.kind_byte == 0) continue;
    EXPECT_EQ(drawn[0][0] & 0xFF, c.kind_byte);
    if (c.kind_byte == 1) {
      EXPECT_EQ(as_float(drawn[0][kSpriteX0]), 95.0f) << "the first offset at the part's place";
    }
    if (c.kind_byte == 2) {
      EXPECT_EQ(drawn[0][kPolyCount], 6u);
    }
  }
}

TEST(LytKinds, TextPartsQueueTheirTextFromTheirSource) {
  Scene s;
  const char text[] = "AB";
  u32 word = 0;
  // Copies three bytes, the terminator included, over a zeroed word, which leaves the fourth byte
  // 0.
  memcpy(&word, text, sizeof text);
  s.g.store(kData, {word});
  s.g.op(s.part0, kSetKindData, {0, kData});
  s.g.op(s.part0, kSetKindWord, {0x4 | 0x20});
  s.g.op(s.part0, kSetUserInt, {1, 7});
  s.g.update(s.layout);
  const auto drawn = s.drawn(11);
  ASSERT_EQ(drawn.size(), 1u);
  const std::vector<u32>& t = drawn[0];
  EXPECT_EQ(t[0] & 0xFF, 7u);
  // The command carries the text's address, kData, rather than its characters.
  EXPECT_EQ((std::vector<u32>{t[2], t[3], t[4], t[5], t[6], t[7]}),
            (std::vector<u32>{bits(100), bits(50), 0xFFFFFFFF, kData, 1, 7}));
  EXPECT_EQ(t[9], s.part0 + 776) << "the options are the part's user ints";

  Scene package;  // a package-data text needs its script
  package.g.op(package.part0, kSetKindData, {0, 0});
  package.g.op(package.part0, kSetKindWord, {0x4 | 0x40});
  package.g.update(package.layout);
  EXPECT_TRUE(package.drawn(1).empty());
}

TEST(LytKinds, TheCaptureKindQueuesOneCaptureOnTheTopLayer) {
  Scene s;
  s.g.op(s.part0, kSetKindData, {270, 0});
  s.g.update(s.layout);
  const std::vector<Queued> q = s.g.queued(kFront);
  ASSERT_EQ(q.size(), 1u);
  // The guest is set up with 21 layers, so list 20 is the topmost.
  EXPECT_EQ(q[0].list, 20u);
  EXPECT_EQ(q[0].kind, 26u);
  // Must come before the flush, which is where the capture turns into display-list words and binds
  // the shown frame.
  s.g.show_frame();
  ASSERT_EQ(s.g.call(symbols::sym_ui2d_flush_front, {}), 1u) << "the capture's pass fits its list";
  const u32 n = s.g.call(symbols::sym_ui2d_list_words, {kData, 0x4000});
  std::vector<u32> prims, scissors;
  for (u32 i = 0; i < n; ++i) {
    const u32 w = s.g.load(kData + 4 * i);
    if (w >> 24 == kPrimitive) prims.push_back(w & 0xFFFFFF);
    if (w >> 24 == kScissorEnd) scissors.push_back(w & 0xFFFFFF);
  }
  // The clear, then four strips of four vertices.
  EXPECT_EQ(prims, (std::vector<u32>{prims.empty() ? 0 : prims[0], 0x40004, 0x40004, 0x40004, 0x40004}));
  ASSERT_GE(scissors.size(), 2u);
  EXPECT_EQ((std::vector<u32>{scissors[0], scissors[1]}), (std::vector<u32>{255 | 255 << 10, 479 | 271 << 10}))
      << "256 x 256, then the screen again";
}

}  // namespace
}  // namespace ui2d_test
