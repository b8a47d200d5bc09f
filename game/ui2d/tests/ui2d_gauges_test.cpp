// The battle HUD's gauges read back from the queue: life bar layers at bases of life, the
// damage trail's hold and drain frame by frame, the tag swap and the special panel's slide,
// the special gauge's levels, boost and icons, four-player slots, the record panel's cells,
// and slot indexes outside the layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "talvok_guest_addresses.h"
#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Fighter objects start 0x1000 bytes into the scratch block, which leaves its beginning free for
// small results such as the clock's three words.
constexpr u32 kGaugeObjects = kData + 0x1000;

// FighterObject, BattleState and LayoutPart offsets the HUD reads.
enum : u32 {
  kPlayer = 4, kTeam = 12, kAttach = 24, kFighterState = 528, kStatus564 = 564, kBase = 624, kMaxLife = 628,
  kDamage = 636, kCombo = 648, kGauge = 656, kSideMeter = 676, kBoostActive = 680, kBoostTimer = 712, kBoostStart = 716,
  kStatusSlotKinds = 744, kRoundsWon = 11312, kTarget = 11372, kTimedFlags = 11648,
};
// Word offsets in the battle state, used with set_battle. In kSideFlags 0x4 stands for a partner
// on player 0's side and 0x8 for one on player 1's.
enum : u32 {
  kBattleFlags = 0, kSideFlags = 4, kSubMode = 16, kRoundsToWin = 60,
  kTimeLeft = 68, kBattleCount = 92, kMainFighters = 124, kFirstScoreTime = 284,
};
// Word offsets in a layout part. User ints are 4 bytes apart and end where the user floats begin,
// so there are 16 of them.
enum : u32 { kScaleX = 288, kScaleY = 320, kUserInt = 776, kUserFloat = 840 };

// The first two are bits of the word at kFighterState; the third belongs to the word at
// kStatus564.
constexpr u32 kOffField = 0x80000, kKnockedOut = 0x1000, kSwitching = 0x100;
constexpr int32_t kSlot0Layer = 4;

// A queued quad: offset, corner 0 and corner 2 x (their order shows a mirror), the height,
// the UV rectangle, colour, mode, image and scale.
struct Quad {
  float x, y, x0, x2, h, u0, v0, u1, v1;
  u32 colour, mode, image;
  float scale;
};

// Reads the front queue from its start until a command comes back empty, so the quads keep their
// drawing order and a later one lies over an earlier one.
std::vector<Quad> drawn_quads(Ui2dGuest& g) {
  std::vector<Quad> out;
  for (u32 i = 0;; ++i) {
    const std::vector<u32> c = g.command(kFront, i, kSpriteWords);
    if (c.empty()) return out;
    // A corner takes two words, x then y. Corner 1 differs from corner 0 in y and corner 2 in x,
    // so the height comes from corners 0 and 1, the right UV edge from corner 3 and the bottom one
    // from corner 1.
    out.push_back({as_float(c[kOffset]), as_float(c[kOffset + 1]), as_float(c[kPositions]), as_float(c[kPositions + 4]),
                   as_float(c[kPositions + 3]) - as_float(c[kPositions + 1]), as_float(c[kUvs]), as_float(c[kUvs + 1]),
                   as_float(c[kUvs + 6]), as_float(c[kUvs + 3]), c[kColours], c[kMode], c[kImage], as_float(c[kScale])});
  }
}

// Places are compared exactly, so the caller must name the very position queued. Order is kept,
// which lets the tests read a trail at index 0 and its bar at index 1.
std::vector<Quad> where(const std::vector<Quad>& quads, float x, float y) {
  std::vector<Quad> out;
  for (const Quad& q : quads) {
    if (q.x == x && q.y == y) out.push_back(q);
  }
  return out;
}

// A four-part layout: parts 0-2 the slot parts (not drawn themselves), part 3 the gauge part
// of `kind` naming them by user ints 10-12; slot 0 on layer 4.
struct Hud {
  // The guest is declared before layout and battle because their initializers call it, and members
  // are built in declaration order.
  Ui2dGuest g;
  u32 layout, parts[4], battle;
  Hud(u32 kind, const float (&at)[4][2]) : layout(g.create(4)), battle(g.call(symbols::sym_ui2d_battle, {})) {
    for (u32 i = 0; i < 4; ++i) {
      parts[i] = g.part(layout, i);
      // The parts have no image of their own. Slot 0 gets layer 4 and the rest layer 9.
      g.op(parts[i], kSetup, {static_cast<u32>(-1), 0, i == 0 ? static_cast<u32>(kSlot0Layer) : 9u, 0});
      g.op(parts[i], kSetPos, {0, bits(at[i][0])});
      g.op(parts[i], kSetPos, {1, bits(at[i][1])});
      // The slot parts serve as positions and as storage for counters; this flag keeps them from
      // drawing. Part 3 stays active because it runs the gauge kind.
      if (i < 3) g.op(parts[i], kSetFlags, {0x80000000u});
    }
    g.op(parts[3], kSetKindData, {kind, 0});
    // User ints 10-12 name the parts for slots 0-2. The gauge part itself serves as slot 3, which
    // is why four-player cases give it a position too.
    for (u32 i = 0; i < 3; ++i) g.op(parts[3], kSetUserInt, {10 + i, i});
  }
  u32 object(u32 player) const { return kGaugeObjects + player * kObjectBytes; }
  // A fighter of `player` on team `player`, its life max - damage of one bar of `base`.
  u32 fighter(u32 player, int32_t base, int32_t max, int32_t damage) {
    const u32 f = object(player);
    // The three words from kPlayer on are the player, a zero and the team, so each fighter starts
    // on a team of its own.
    g.store(f + kPlayer, {player, 0, player});
    // Base life, maximum, a zero and damage lie side by side from kBase. Life left is maximum
    // minus damage: 3000 and 2000 leave 1000, one full bar at a base of 1000.
    g.store(f + kBase, {static_cast<u32>(base), static_cast<u32>(max), 0, static_cast<u32>(damage)});
    // The six status slots, 84 bytes apart, are marked -1 so that none holds a kind until a test
    // writes one.
    for (u32 i = 0; i < 6; ++i) g.store(f + kStatusSlotKinds + 84 * i, {static_cast<u32>(-1)});
    // The object becomes visible to the HUD through this table: its slot is marked as used and
    // points to it. The words above can still be changed afterwards, since the table holds the
    // address.
    g.store(symbols::sym_ObjectSlotTable + 8 * player, {1, f});
    return f;
  }
  void set(u32 address, u32 value) { g.store(address, {value}); }
  void set_battle(u32 offset, u32 value) { g.store(battle + offset, {value}); }
  int32_t user_int(u32 part, u32 n) { return static_cast<int32_t>(g.load(parts[part] + kUserInt + 4 * n)); }
  float word_float(u32 part, u32 offset) { return as_float(g.load(parts[part] + offset)); }
  // Each call is one HUD frame: it advances the counters even if the caller drops the quads. The
  // queue is reset first so that frames do not pile up in it.
  std::vector<Quad> frame() {
    g.call(symbols::sym_Draw2dReset, {});
    g.update(layout);
    return drawn_quads(g);
  }
};

// Slot 0 draws its bar at x - 14 = 186 and slot 1 at x + 14 = 294, which are the places the life
// bar tests look up.
constexpr float kTwoSide[4][2] = {{200, 30}, {280, 30}, {150, 20}, {330, 20}};

// One quad at a bar place: its UV right edge and top, corner 0 x and whether it is the red trail.
struct Bar {
  float u1, v0, x0;
  bool red;
};

// A bar is 170 px wide and is cropped from its left: a width w gives a UV right edge of 171 - w.
// Half a bar is 85 px and gives 86.
struct BarCase {
  std::string name;
  int32_t base, max, damage;
  u32 hidden, partner_read;
  std::vector<Bar> want;  // player 0's quads at the front bar place (186, 30), in order
  size_t frames;          // gauge frames drawn
};

TEST(HudLifeUpdate, BarLayersByLifeInBasesTrailsAndFrames) {
  const std::vector<BarCase> cases = {
      {"exactly one base: layer 0 full, layers 1 and 2 empty", 1000, 3000, 2000, 0, 0,
       {{1, 20, -170, true}, {1, 12, -170, false}}, 2},
      {"2.5 bases: layers 0 and 1 full, layer 2 half with its trail", 1000, 3000, 500, 0, 0,
       {{1, 12, -170, false}, {1, 16, -170, false}, {86, 20, -85, true}, {86, 20, -85, false}}, 2},
      {"a life below 1/170 of a bar still draws 1 px", 1700, 1700, 1699, 0, 0,
       {{170.915f, 20, -1, true}, {170.9f, 12, -1, false}}, 2},
      {"no life left: no bar", 1000, 1000, 1000, 0, 0, {}, 2},
      {"a base life of 0: no bar and no division by it", 0, 1000, 0, 0, 0, {}, 2},
      {"hidden from the HUD: neither bars nor frame", 1000, 1000, 0, 1, 0, {}, 1},
      {"an off-field tag member shows its partner's life", 1000, 1000, 0, 0, 1,
       {{86, 20, -85, true}, {86, 12, -85, false}}, 2},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    Hud h(100, kTwoSide);
    const u32 lead = h.fighter(0, c.base, c.max, c.damage);
    h.fighter(1, 1000, 1000, 0);
    // Hides the fighter through timed entry 4, so the HUD has to look beyond the first entry.
    if (c.hidden != 0) h.set(lead + kTimedFlags + 8 * 4, 0x80000000u);
    // The lead is off the field and carries the attach bit, and player 2 has half its life. The
    // bar at the lead's place must then be 85 px and not the lead's own 170.
    if (c.partner_read != 0) {
      h.set(lead + kAttach, 0x40000000u);
      h.set(lead + kFighterState, kOffField);
      h.fighter(2, 1000, 1000, 500);
    }
    // With one round to win no round marks are queued, so they cannot mix with the bars and frames
    // counted below.
    h.set_battle(kRoundsToWin, 1);
    const auto quads = h.frame();
    const auto got = where(quads, 186, 30);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].u1, c.want[i].u1, 1e-3) << i;
      EXPECT_EQ(got[i].v0, c.want[i].v0) << i;
      EXPECT_EQ(got[i].x0, c.want[i].x0) << i;
      EXPECT_EQ(got[i].colour, c.want[i].red ? 0xff0000ffu : 0xffffffffu) << i;
      EXPECT_EQ(got[i].x2, 0.0f) << "right-aligned at x";
      EXPECT_EQ(got[i].h, 4.0f);
      EXPECT_EQ(got[i].image, 0x1f0000u);
    }
    // Gauge frames are recognised by their UV bottom and mode. A hidden player 0 leaves just
    // player 1's.
    size_t frames = 0;
    for (const Quad& q : quads) frames += q.v1 == 12 && q.mode == 0x2000;
    EXPECT_EQ(frames, c.frames);
    // Player 1's full bar lies mirrored right of x + 14.
    const auto right = where(quads, 294, 30);
    // Index 0 is the trail and 1 the bar. Corner 0 lies to the right of corner 2, which is how the
    // mirrored image shows in the queue.
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[1].x0, 170.0f);
    EXPECT_EQ(right[1].x2, 0.0f);
  }
}

// Marks start 20 px inside the slot's x and go outwards 20 px at a time: 220, 200 for player 0 and
// 260 for player 1. A count of 1000000 stops after twelve marks at x 0, so the loop is bounded by
// the screen and not by the count.
TEST(HudLifeUpdate, NothingWithoutBothLeadsAndRoundMarksUnlessOneRoundWins) {
  struct Case {
    std::string name;
    u32 rounds_to_win, second_lead, rounds;
    std::vector<float> mark_x;
  };
  const std::vector<Case> cases = {
      {"two rounds to win: player 0 won 2, player 1 won 1", 2, 1, 2, {220, 200, 260}},
      {"one round to win: no marks", 1, 1, 2, {}},
      {"player 1 has no fighter: nothing at all", 2, 0, 2, {}},
      {"a wild count: marks up to the screen's edge", 2, 1, 1000000,
       {220, 200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0, 260}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hud h(100, kTwoSide);
    h.set(h.fighter(0, 1000, 1000, 0) + kRoundsWon, c.rounds);
    if (c.second_lead != 0) h.set(h.fighter(1, 1000, 1000, 0) + kRoundsWon, 1);
    h.set_battle(kRoundsToWin, c.rounds_to_win);
    const auto quads = h.frame();
    std::vector<float> marks;
    for (const Quad& q : quads) {
      // Picks the marks by image, cell and height, 4 px below the slot, from all the quads of the
      // frame.
      if (q.image == 0x1e0001u && q.u0 == 26 && q.y == 34) marks.push_back(q.x);
    }
    EXPECT_EQ(marks, c.mark_x);
    if (c.second_lead == 0) {
      EXPECT_TRUE(quads.empty());
    }
  }
}

// The trail is slot user int 1 in ten-thousandths of a bar, the hold is user int 4. Both are read
// after the frame has run.
struct TrailFrame {
  u32 frame;
  int32_t trail, hold;
};

// Player 0 (one bar of 1000) loses 400 after frame 0; `combo` frames of it with the hold word set.
std::vector<TrailFrame> trail_run(u32 combo, u32 frames) {
  // The first frame runs at full life so that the trail stands at 10000 before the damage is
  // written; the hit is then seen from frame 1 on.
  Hud h(100, kTwoSide);
  const u32 lead = h.fighter(0, 1000, 1000, 0);
  h.fighter(1, 1000, 1000, 0);
  h.frame();
  h.set(lead + kDamage, 400);
  std::vector<TrailFrame> out;
  for (u32 f = 1; f <= frames; ++f) {
    h.set(lead + kCombo, f <= combo ? 120 : 0);
    const auto quads = where(h.frame(), 186, 30);
    const int32_t trail = h.user_int(0, 1);
    out.push_back({f, trail, h.user_int(0, 4)});
    EXPECT_EQ(quads.size(), 2u) << "frame " << f;
    if (quads.size() == 2) {
      EXPECT_EQ(quads[0].colour, 0xff0000ffu) << "the red trail comes first";
    }
  }
  return out;
}

// The hold counts 9 at frame 1 down to 2 at frame 8. From frame 9 it stays at 1 while 200 go each
// frame, so the fall from 10000 to 6000 takes 20 frames and ends at frame 28 with a hold of 0.
TEST(HudLifeUpdate, TheTrailHoldsEightFramesThenDrainsTwoPercentAFrame) {
  const auto run = trail_run(0, 30);
  for (const TrailFrame& f : run) {
    const int32_t want = f.frame <= 8 ? 10000 : std::max(10000 - 200 * static_cast<int32_t>(f.frame - 8), 6000);
    EXPECT_EQ(f.trail, want) << "frame " << f.frame;
  }
  EXPECT_EQ(run[7].hold, 2);
  EXPECT_EQ(run[8].hold, 1) << "draining";
  EXPECT_EQ(run[27].hold, 0) << "met the bar at frame 28";
}

// While the hold word is set the counter stands at 1 instead of counting from 9, so no wait is
// left when the combo ends: frame 13 already shows 9800.
TEST(HudLifeUpdate, DuringACombo_TheTrailStaysAndDrainsAtOnceAfterIt) {
  const auto run = trail_run(12, 16);
  for (const TrailFrame& f : run) {
    const int32_t want = f.frame <= 12 ? 10000 : 10000 - 200 * static_cast<int32_t>(f.frame - 12);
    EXPECT_EQ(f.trail, want) << "frame " << f.frame;
    if (f.frame <= 12) {
      EXPECT_EQ(f.hold, 1) << "frame " << f.frame;
    }
  }
}

// The hold word is set here, yet player 3's counter goes 9, 8, 7 as in the case without a combo.
// Player 2 in the same state loses its trail at once.
TEST(HudLifeUpdate, PlayerThreesTrailOffTheFieldStaysAndDrainsWithoutWaitingOnTheHoldWord) {
  struct Case {
    std::string name;
    u32 player;
    std::vector<int32_t> trail;  // frames 1-3 after a hit of 400 during a combo
  };
  const std::vector<Case> cases = {
      {"player 2 off the field: no trail", 2, {0, 0, 0}},
      {"player 3 off the field: held 10 frames as if released", 3, {10000, 10000, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hud h(100, kTwoSide);
    h.fighter(0, 1000, 1000, 0);
    h.fighter(1, 1000, 1000, 0);
    const u32 f = h.fighter(c.player, 1000, 1000, 0);
    // Both sides get their partner flag, so players 2 and 3 have gauges. The frame that follows
    // runs before the hit to set the trails at full.
    h.set_battle(kSideFlags, 0xC);
    h.frame();
    h.set(f + kFighterState, kOffField);
    h.set(f + kCombo, 50);
    h.set(f + kDamage, 400);
    std::vector<int32_t> got;
    for (int i = 0; i < 3; ++i) {
      h.frame();
      got.push_back(h.user_int(c.player, 1));
    }
    EXPECT_EQ(got, c.trail);
    if (c.player == 3) {
      EXPECT_EQ(h.user_int(3, 4), 7) << "counting down, not held at 1";
    }
  }
}

// The ramp grows by 0.026 a frame: 31 frames give 0.806. The ten paused frames add nothing, and
// ten more reach 41 steps, 1.066, which is held at 1.
TEST(HudLifeUpdate, CountersAdvanceUnlessPaused) {
  Hud h(100, kTwoSide);
  h.fighter(0, 1000, 1000, 0);
  h.fighter(1, 1000, 1000, 0);
  for (int i = 0; i < 31; ++i) h.frame();
  EXPECT_EQ(h.user_int(3, 7), 31) << "slot 3's frame counter";
  EXPECT_NEAR(h.word_float(0, kUserFloat + 16), 0.806f, 1e-4) << "fill ramp";
  EXPECT_EQ(h.user_int(1, 5), 1200) << "the shine wrapped below -1200 at frame 31";
  h.g.call(symbols::sym_ui2d_set_pause, {15});
  for (int i = 0; i < 10; ++i) h.frame();
  EXPECT_EQ(h.user_int(3, 7), 31);
  EXPECT_EQ(h.user_int(1, 5), 1200);
  h.g.call(symbols::sym_ui2d_set_pause, {0});
  for (int i = 0; i < 10; ++i) h.frame();
  EXPECT_FLOAT_EQ(h.word_float(2, kUserFloat + 16), 1.0f) << "the ramp stops at 1";
}

struct Place {
  float x, y, scale;
  bool operator==(const Place&) const = default;
};

void PrintTo(const Place& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.scale << "%)"; }

TEST(HudLifeSwap, TheSidesGaugesTradePlacesSixFramesAfterTheSwitchEnds) {
  Hud h(100, {{232, 20}, {248, 20}, {172, 8}, {308, 8}});
  const u32 lead = h.fighter(0, 1000, 1000, 0);
  h.fighter(1, 1000, 1000, 0);
  h.fighter(2, 1000, 1000, 400);
  h.set_battle(kSideFlags, 0x4);
  // The partner's gauge rests at 75 percent; the swap hands this size to the lead's gauge along
  // with the place.
  h.g.op(h.parts[2], kSetScale, {0, bits(75)});
  h.g.op(h.parts[2], kSetScale, {1, bits(75)});
  h.frame();
  h.set(lead + kFighterState, kOffField);
  h.set(lead + kStatus564, kSwitching);
  // Reads the part's present position and scale, so a call in the middle of a track gives a point
  // on the way.
  auto place = [&](u32 part) { return Place{h.word_float(part, kPosX), h.word_float(part, kPosY), h.word_float(part, kScaleY)}; };
  for (int f = 0; f < 3; ++f) h.frame();
  h.set(lead + kStatus564, 0);
  for (int f = 0; f < 5; ++f) {
    h.frame();
    EXPECT_EQ(h.user_int(0, 6), 0) << "still waiting, frame " << f;
    EXPECT_EQ(place(0), (Place{232, 20, 100}));
  }
  // The partner's trail waits above its bar: cleared by the swap, it is not drawn again.
  h.g.store(h.parts[2] + kUserInt + 4, {9000});
  h.g.store(h.parts[2] + kUserInt + 16, {9});
  h.frame();  // the hold reached 0: the tracks start
  EXPECT_EQ(h.user_int(0, 6), 1);
  EXPECT_EQ(h.user_int(2, 1), 0) << "trails cleared";
  std::vector<float> lead_scale;
  for (int f = 0; f < 4; ++f) {
    h.frame();
    lead_scale.push_back(h.word_float(0, kScaleX));
  }
  EXPECT_EQ(lead_scale, (std::vector<float>{93.75f, 87.5f, 81.25f, 75.0f})) << "linear over 4 frames";
  EXPECT_EQ(place(0), (Place{172, 8, 75}));
  EXPECT_EQ(place(2), (Place{232, 20, 100}));
  // Back on the field: the reverse.
  h.set(lead + kFighterState, 0);
  // The switching bit is not set this time, so there is no wait and five frames cover the whole
  // way back.
  for (int f = 0; f < 5; ++f) h.frame();
  EXPECT_EQ(h.user_int(0, 6), 0);
  EXPECT_EQ(place(0), (Place{232, 20, 100}));
  EXPECT_EQ(place(2), (Place{172, 8, 75}));
}

// The first two rounds have the partner flag and are held by a rule bit. The third has no rule
// bit, but its 0x8 belongs to the other side, so player 0's side has no partner to swap with.
TEST(HudLifeSwap, NoStepWhileTheRulesHideTheHudOrWithoutAPartnerFlag) {
  for (const u32 round_flags : {0x04000000u, 0x10000000u, 0u}) {
    SCOPED_TRACE(round_flags);
    Hud h(100, kTwoSide);
    h.set(h.fighter(0, 1000, 1000, 0) + kFighterState, kOffField);
    h.fighter(1, 1000, 1000, 0);
    h.fighter(2, 1000, 1000, 0);
    h.set_battle(kRoundFlags, round_flags);
    h.set_battle(kSideFlags, round_flags == 0 ? 0x8 : 0x4);
    h.frame();
    EXPECT_EQ(h.user_int(0, 6), 0);
  }
}

struct SlideFrame {
  u32 frame;
  int32_t state;
  float target_x;
  int32_t lock;
};

// The side's lock word is 6 during the switch and then falls by one a frame. States 1, 2 and 3
// follow: out towards x 2, the partner shown, and back in towards 130. The return runs through 4
// and 5 to 0.
TEST(HudSpecialSlide, ThePanelSlidesOutAndInForTheFighterItShows) {
  Hud h(101, {{130, 250}, {283, 250}, {0, 0}, {0, 0}});
  const u32 lead = h.fighter(0, 1000, 1000, 0);
  h.fighter(1, 1000, 1000, 0);
  h.set(h.fighter(2, 1000, 1000, 0) + kGauge, bits(1.0f));
  h.set_battle(kSideFlags, 0x4);
  h.set(lead + kStatus564, kSwitching);
  h.frame();
  EXPECT_EQ(static_cast<int32_t>(h.g.call(symbols::sym_HudSideLockWord, {0})), 6);
  h.set(lead + kStatus564, 0);
  h.set(lead + kFighterState, kOffField);
  std::vector<SlideFrame> got;
  for (u32 f = 1; f <= 10; ++f) {
    h.frame();
    got.push_back({f, h.user_int(0, 6), h.word_float(0, kPosTargetX),
                   static_cast<int32_t>(h.g.call(symbols::sym_HudSideLockWord, {0}))});
  }
  // Five frames of waiting, then out (2), partner shown (state 2) and in (130).
  const std::vector<std::pair<int32_t, float>> want = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                                       {1, 2}, {2, 2}, {3, 130}, {3, 130}, {3, 130}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].state, want[i].first) << "frame " << got[i].frame;
    // A target of 0 in the table means that the target is not checked in that frame.
    if (want[i].second != 0) {
      EXPECT_EQ(got[i].target_x, want[i].second) << "frame " << got[i].frame;
    }
  }
  EXPECT_EQ(got[0].lock, 5);
  EXPECT_EQ(got[6].lock, 0);
  h.set(lead + kFighterState, 0);
  std::vector<int32_t> back;
  for (int f = 0; f < 5; ++f) {
    h.frame();
    back.push_back(h.user_int(0, 6));
  }
  EXPECT_EQ(back, (std::vector<int32_t>{4, 4, 5, 0, 0}));
  EXPECT_EQ(h.word_float(0, kPosTargetX), 130.0f);
}

// The bars are cropped from the left, so a larger u0 means a shorter bar. An empty list means that
// no bar is drawn at that place.
struct GaugeCase {
  std::string name;
  float gauge;
  int32_t boost, boost_timer, boost_start;
  std::vector<float> bar_u0;  // halves or the boost bar at (112, 252), cropped from their right edge
  float icon_u0;              // 0: no level icon
  bool animation;
};

// Each half is 77 px and stands for 1.5 of gauge. At 0.75 it shows 38.5 px, and its cell ends at u
// 190, so u0 is 151.5. The boost cell ends at 252: half the time gives 213.5. Level icons appear
// at 1.5 and at 3.
TEST(HudSpecialUpdate, HalvesLevelIconsAndBoostByGauge) {
  const std::vector<GaugeCase> cases = {
      {"level 0 at 0.75: half a half", 0.75f, 0, 0, 0, {151.5f}, 0, false},
      {"level 1 at 1.5: a full first half", 1.5f, 0, 0, 0, {113}, 192, false},
      {"level 1 at 2.25: and half the second", 2.25f, 0, 0, 0, {113, 151.5f}, 192, false},
      {"level 2 at 3: both full", 3.0f, 0, 0, 0, {113, 113}, 212, false},
      {"a gauge above 3 counts as 3", 5.0f, 0, 0, 0, {113, 113}, 212, false},
      {"boost at half its time", 3.0f, 1, 500, 1000, {213.5f}, 0, true},
      {"boost with a total of 0: no bar, the animation", 3.0f, 1, 500, 0, {}, 0, true},
      {"a negative boost time: no bar", 3.0f, 1, -5, 1000, {}, 0, true},
  };
  for (const GaugeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Hud h(101, {{130, 250}, {283, 250}, {0, 0}, {0, 0}});
    const u32 f = h.fighter(0, 1000, 1000, 0);
    h.fighter(1, 1000, 1000, 0);
    h.set(f + kGauge, bits(c.gauge));
    h.g.store(f + kBoostActive, {static_cast<u32>(c.boost)});
    // Time left and total time are neighbouring words, so one store writes both. A total of 0 must
    // give no bar and not a division.
    h.g.store(f + kBoostTimer, {static_cast<u32>(c.boost_timer), static_cast<u32>(c.boost_start)});
    const auto quads = h.frame();
    std::vector<float> bars;
    float icon = 0;
    bool animation = false;
    // A loop over at most one quad leaves the default in place when nothing is drawn, so an absent
    // icon reads as 0 and an absent animation as false.
    for (const Quad& q : where(quads, 112, 252)) bars.push_back(q.u0);
    for (const Quad& q : where(quads, 30, 251)) icon = q.u0;
    for (const Quad& q : where(quads, 30, 248)) animation = q.mode == 0x100 && q.u0 == 0 && q.v0 == 41;
    EXPECT_EQ(bars, c.bar_u0);
    EXPECT_EQ(icon, c.icon_u0);
    EXPECT_EQ(animation, c.animation);
    EXPECT_EQ(where(quads, 130, 252).size(), 1u) << "the gauge frame";
  }
}

// The cell is step * 8 / 12, rounded down, and the first frame is already step 1: steps 1 to 4
// give 0, 1, 2, 2. Step 12 wraps to cell 0 and step 13 is still in it, hence the two zeros at the
// end.
TEST(HudSpecialUpdate, BoostFramesCycleTwelveStepsOverEightCells) {
  Hud h(101, {{130, 250}, {283, 250}, {0, 0}, {0, 0}});
  const u32 f = h.fighter(0, 1000, 1000, 0);
  h.fighter(1, 1000, 1000, 0);
  // Kind 18 in the fourth status slot must be enough to show the boost, so the search has to go
  // past the first slot.
  h.g.store(f + kStatusSlotKinds + 84 * 3, {18});  // a boost status slot, boost mode itself off
  h.g.store(f + kBoostTimer, {250, 1000});
  std::vector<float> cells;
  for (int i = 0; i < 13; ++i) {
    const auto anim = where(h.frame(), 30, 248);
    ASSERT_EQ(anim.size(), 1u);
    cells.push_back(anim[0].u0 / 24.0f);
    EXPECT_EQ(anim[0].h, 22.0f) << "23 px about its centre, the half pixels cut";
  }
  EXPECT_EQ(cells, (std::vector<float>{0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 0, 0}));
  const auto bar = where(h.frame(), 112, 252);
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].u0, 232.75f) << "a quarter of the boost time: 19.25 of 77 px";
}

// States 0 and 5 read the lead and states 2 and 4 the partner. Their gauges differ, 0.75 and 1.5,
// so the first half's crop of 151.5 or 113 tells whose gauge was drawn.
TEST(HudSpecialUpdate, TheSlideStateChoosesTheFighterAndHiddenOrKnockedOutShowNothing) {
  struct Case {
    std::string name;
    int32_t slide_state;
    u32 lead_timed, lead_state;
    float want_u0;  // the first half's cell: 0 none
  };
  const std::vector<Case> cases = {
      {"state 0: the lead's gauge 0.75", 0, 0, 0, 151.5f}, {"state 2: the partner's gauge 1.5", 2, 0, 0, 113},
      {"state 4: the partner's", 4, 0, 0, 113},         {"state 5: the lead's again", 5, 0, 0, 151.5f},
      {"the lead hidden", 0, 0x80000000u, 0, 0},        {"the lead knocked out", 0, 0, kKnockedOut, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hud h(101, {{130, 250}, {283, 250}, {0, 0}, {0, 0}});
    const u32 lead = h.fighter(0, 1000, 1000, 0);
    h.fighter(1, 1000, 1000, 0);
    h.set(h.fighter(2, 1000, 1000, 0) + kGauge, bits(1.5f));
    h.set(lead + kGauge, bits(0.75f));
    h.set(lead + kTimedFlags, c.lead_timed);
    h.set(lead + kFighterState, c.lead_state);
    h.g.op(h.parts[0], kSetUserInt, {6, static_cast<u32>(c.slide_state)});
    // Without this rule bit the slide would run in the same frame and could replace the state set
    // above.
    h.set_battle(kRoundFlags, 0x04000000u);  // no slide step
    const auto bars = where(h.frame(), 112, 252);
    if (c.want_u0 == 0) {
      EXPECT_TRUE(bars.empty());
      continue;
    }
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0].u0, c.want_u0);
  }
}

// The level icon's alpha rises by 255 / 20 a frame, cut to a whole number: frame 7 has 89. The
// switch icon repeats every 16 frames: its solid quad shrinks by 0.04 a frame down to 0.72 and
// grows back, while the halo gains 34 of alpha on the way down and loses it on the way up.
TEST(HudSpecialUpdate, TheLevelIconBlinksAndTheSwitchIconPulses) {
  Hud h(101, {{130, 250}, {283, 250}, {0, 0}, {0, 0}});
  const u32 lead = h.fighter(0, 1000, 1000, 0);
  h.fighter(1, 1000, 1000, 0);
  h.fighter(2, 1000, 1000, 0);
  h.set(lead + kGauge, bits(2.0f));
  h.set(lead + kSideMeter, bits(300.0f));
  h.set_battle(kSideFlags, 0x4);
  struct Want {
    u32 frame, icon_alpha;
    float solid_scale;
    u32 halo_alpha;
    float halo_scale;
  };
  const std::vector<Want> want = {{1, 12, 0.96f, 34, 0.74f},   {7, 89, 0.72f, 238, 0.98f},  {8, 102, 0.72f, 238, 1.02f},
                                  {15, 191, 1.0f, 0, 1.30f},    {16, 204, 1.0f, 0, 0.70f},   {20, 255, 0.84f, 136, 0.86f},
                                  {40, 0, 0.72f, 238, 1.02f},   {41, 0, 0.76f, 204, 1.06f},  {42, 12, 0.80f, 170, 1.10f}};
  size_t next = 0;
  // Frames that are not listed still have to be run, because the pulses advance with each update.
  for (u32 f = 1; next < want.size(); ++f) {
    const auto quads = h.frame();
    if (f != want[next].frame) continue;
    SCOPED_TRACE(f);
    const auto icon = where(quads, 30, 251);
    const auto tag = where(quads, 50, 228);
    ASSERT_EQ(icon.size(), 1u);
    ASSERT_EQ(tag.size(), 2u);
    EXPECT_EQ(icon[0].colour >> 24, want[next].icon_alpha);
    EXPECT_EQ(tag[0].mode, 0x2100u) << "the halo a layer below";
    EXPECT_EQ(tag[0].colour >> 24, want[next].halo_alpha);
    EXPECT_NEAR(tag[0].scale, want[next].halo_scale, 1e-5);
    EXPECT_EQ(tag[1].mode, 0x2000u);
    EXPECT_NEAR(tag[1].scale, want[next].solid_scale, 1e-5);
    ++next;
  }
  // 300 is the full meter: one less and both quads of the switch icon are gone.
  h.set(lead + kSideMeter, bits(299.0f));
  EXPECT_TRUE(where(h.frame(), 50, 228).empty()) << "no icon below a full tag gauge";
}

// The session form names player 2 as the own player, so in game mode 7 the slots show players 2,
// 0, 1, 3. Slot 0 has a 110 px bar that ends at x + 57; the others have 58 px from x - 30.
TEST(HudLifeUpdate4, SlotsOwnFirstInMode7ComputerTagsAndTheTargetMarker) {
  Hud h(100, {{100, 240}, {200, 240}, {300, 240}, {400, 240}});
  for (u32 p = 0; p < 4; ++p) {
    const u32 f = h.fighter(p, 1000, 1000, p == 2 ? 500 : 0);
    h.set(f + kTeam, p);
  }
  // The fill ramp is set to its end, so that the bars have their full length in the first frame.
  for (u32 k = 0; k < 4; ++k) h.g.store(h.parts[k] + kUserFloat + 16, {bits(1.0f)});
  // Player 2 targets player 1, who is shown in slot 2. The marker must therefore follow the slot
  // order and not the player number: x 324 is slot 2's 300 + 24.
  h.set(h.object(2) + kTarget, h.object(1));
  h.set_battle(kBattleFlags, 0x80000000u);
  h.set_battle(kGameMode, 7);
  h.g.call(symbols::sym_AdhocSetSessionForm, {3, 2});
  const auto quads = h.frame();
  // Slot 0 (player 2, half its life): 55 of 110 px right-aligned at x + 57; the trail below it.
  const auto own = where(quads, 157, 240);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].colour, 0xff00ffffu);
  EXPECT_EQ(own[1].x0, -55.0f);
  EXPECT_EQ(own[1].v0, 98.0f) << "team 2's row";
  // Slots 1-3 (players 0, 1, 3): 58 px left-aligned at x - 30.
  for (const float x : {170.0f, 270.0f, 370.0f}) EXPECT_EQ(where(quads, x, 240).back().x0, 58.0f) << x;
  struct Tag {
    float x, y, u0, v0;
    u32 colour;
  };
  const std::vector<Tag> tags = {{144, 254, 202, 88, 0xff14c637u},
                                 {176, 254, 178, 88, 0xff3674f3u},
                                 {276, 254, 178, 104, 0xffef9158u},
                                 {374, 254, 218, 68, 0xff42fbffu}};
  for (const Tag& t : tags) {
    const auto q = where(quads, t.x, t.y);
    ASSERT_EQ(q.size(), 1u) << t.x;
    EXPECT_EQ(q[0].u0, t.u0) << t.x;
    EXPECT_EQ(q[0].v0, t.v0) << t.x;
    EXPECT_EQ(q[0].colour, t.colour) << t.x;
  }
  const auto marker = where(quads, 324, 230);
  ASSERT_EQ(marker.size(), 1u) << "player 1 lies in slot 2";
  EXPECT_EQ(marker[0].u0, 106.0f);
  EXPECT_EQ(marker[0].v0, 64.0f) << "own team 2's marker";
  size_t panels = 0;
  // The panels are counted by their colour, white at alpha 0xc0, one for each slot.
  for (const Quad& q : quads) panels += q.colour == 0xc0ffffffu;
  EXPECT_EQ(panels, 4u);
}

// The game mode is not set to 7, so the slots follow the player numbers. Slot 2 next to the empty
// one still has its trail and bar, which shows that the zero stops one gauge and not the frame.
TEST(HudLifeUpdate4, AMaximumLifeOfZeroDrawsNoBar) {
  Hud h(100, {{100, 240}, {200, 240}, {300, 240}, {400, 240}});
  for (u32 p = 0; p < 4; ++p) h.fighter(p, 1000, p == 1 ? 0 : 1000, 0);
  for (u32 k = 0; k < 4; ++k) h.g.store(h.parts[k] + kUserFloat + 16, {bits(1.0f)});
  h.set_battle(kBattleFlags, 0x80000000u);
  const auto quads = h.frame();
  EXPECT_TRUE(where(quads, 170, 240).empty()) << "player 1 in slot 1";
  EXPECT_EQ(where(quads, 270, 240).size(), 2u);
}

// Four fighters exist in each round, but the battle's count decides how many slots are filled. In
// slot 0 a half is 68 px, so a gauge of 0.75 gives 34; the other slots have their bars at x - 13.
TEST(HudSpecialUpdate4, SlotsFilledByThePlayerCountWithBarsAndPanels) {
  for (const u32 players : {2u, 3u, 4u}) {
    SCOPED_TRACE(players);
    Hud h(101, {{100, 240}, {200, 240}, {300, 240}, {400, 240}});
    for (u32 p = 0; p < 4; ++p) h.set(h.fighter(p, 1000, 1000, 0) + kGauge, bits(0.75f));
    h.set_battle(kBattleFlags, 0x80000000u);
    h.set_battle(kMainFighters, players);
    const auto quads = h.frame();
    EXPECT_EQ(where(quads, 134, 240).size(), 1u) << "slot 0's bar at x + 34";
    EXPECT_EQ(where(quads, 134, 240)[0].x0, -34.0f) << "half a half of 68 px";
    size_t others = 0, panels = 0;
    for (const float x : {187.0f, 287.0f, 387.0f}) others += where(quads, x, 240).size();
    for (const Quad& q : quads) panels += q.colour == 0xc0ffffffu;
    EXPECT_EQ(others, players - 1);
    EXPECT_EQ(panels, players);
  }
}

// The positive gauge is the control: with the same image registered it does draw a bar in both
// slots, so the empty result at -0.75 is due to the sign alone.
TEST(HudSpecialUpdate4, AGaugeBelowZeroDrawsNoBarEvenWhereTheImageGivesASpan) {
  for (const float gauge : {0.75f, -0.75f}) {
    SCOPED_TRACE(gauge);
    Hud h(101, {{100, 240}, {200, 240}, {300, 240}, {400, 240}});
    h.g.call(symbols::sym_TexRegisterEmpty, {2, 0x1f, 0});
    for (u32 p = 0; p < 2; ++p) h.set(h.fighter(p, 1000, 1000, 0) + kGauge, bits(gauge));
    h.set_battle(kBattleFlags, 0x80000000u);
    h.set_battle(kMainFighters, 2);
    const auto quads = h.frame();
    EXPECT_EQ(where(quads, 134, 240).size(), gauge > 0 ? 1u : 0u);
    EXPECT_EQ(where(quads, 187, 240).size(), gauge > 0 ? 1u : 0u);
  }
}

// Bit 0 of computer_sides marks entry 0 as played by the computer and bit 1 entry 1.
struct RecordCase {
  std::string name;
  u32 mode, sub_mode;
  int32_t value;
  u32 computer_sides;
  std::vector<std::pair<float, float>> want;  // x and u0 of each cell
};

// Digit cells are 16 apart from u 256, so 9 is at 400. Counts drop leading zeros and stop at 9999;
// the plural end follows any tested count above 1. Times show all six digits with marks between:
// 45 frames at 30 a second are 00:01.50.
TEST(HudRecordUpdate, CountAndTimeCells) {
  // The cells start 43 px right of part 3, the one that runs the gauge kind.
  const float x = 100 + 43;
  const std::vector<RecordCase> cases = {
      {"a count of 1: the count and the word", 5, 1, 1, 0, {{x + 36, 272}, {x + 55, 450}}},
      {"a count of 2: the plural end too", 5, 2, 2, 0, {{x + 36, 288}, {x + 55, 450}, {x + 79, 480}}},
      {"1034: a zero inside is drawn", 5, 1, 1034, 0,
       {{x, 272}, {x + 12, 256}, {x + 24, 304}, {x + 36, 320}, {x + 55, 450}, {x + 79, 480}}},
      {"a count beyond 9999 saturates", 5, 1, 123456, 0,
       {{x, 400}, {x + 12, 400}, {x + 24, 400}, {x + 36, 400}, {x + 55, 450}, {x + 79, 480}}},
      {"a time of 0: 00, 00, 00 with both marks", 6, 0, 0, 0,
       {{x, 256}, {x + 12, 256}, {x + 24, 424}, {x + 34, 256}, {x + 46, 256}, {x + 57, 434}, {x + 68, 256},
        {x + 80, 256}}},
      {"45 frames: 00:01.50", 1, 0, 45, 0,
       {{x, 256}, {x + 12, 256}, {x + 24, 424}, {x + 34, 256}, {x + 46, 272}, {x + 57, 434}, {x + 68, 336},
        {x + 80, 256}}},
      {"100 minutes and more: 99:59.99", 6, 0, 200000, 0,
       {{x, 400}, {x + 12, 400}, {x + 24, 424}, {x + 34, 336}, {x + 46, 400}, {x + 57, 434}, {x + 68, 400},
        {x + 80, 400}}},
      {"no record time", 6, 0, -1, 0, {}},
      {"mode 3 with both entries played by the computer", 3, 0, 45, 3, {}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    Hud h(102, {{0, 0}, {0, 0}, {0, 0}, {100, 200}});
    h.set_battle(kGameMode, c.mode);
    h.set_battle(kSubMode, c.sub_mode);
    // Mode 5 shows the battle count; the other modes in the table take their time from kTimeLeft.
    h.set_battle(c.mode == 5 ? kBattleCount : kTimeLeft, static_cast<u32>(c.value));
    for (u32 side = 0; side < 2; ++side) h.g.call(symbols::sym_ProgSetEntryComputer, {side, (c.computer_sides >> side) & 1});
    std::vector<std::pair<float, float>> got;
    for (const Quad& q : h.frame()) {
      got.emplace_back(q.x, q.u0);
      EXPECT_EQ(q.y, 200.0f);
      EXPECT_EQ(q.image, 0x1e0001u);
    }
    EXPECT_EQ(got, c.want);
  }
}

// The time left is 0 here, so a reading of the wrong word would show 00:00.00 instead of 12:34.50.
TEST(HudRecordUpdate, ScoreBattlesShowTheFirstScoreRecordsTime) {
  Hud h(102, {{0, 0}, {0, 0}, {0, 0}, {100, 200}});
  h.set_battle(kGameMode, 4);
  h.set_battle(kTimeLeft, 0);
  h.set_battle(kFirstScoreTime, 1800 * 12 + 30 * 34 + 15);  // 12:34.50
  std::vector<float> u;
  for (const Quad& q : h.frame()) u.push_back(q.u0);
  EXPECT_EQ(u, (std::vector<float>{272, 288, 424, 304, 320, 434, 336, 256}));
}

// Hundredths are rounded down: 29 frames are 96.67, shown as 96. From 180000 frames on the clock
// stays at 99:59.99, so the last step jumps from 96 to 99. Negative times read as 0.
TEST(FramesToClock, ThirtyFramesASecondCappedAt99Minutes) {
  struct Case {
    int32_t frames, m, s, h;
  };
  const std::vector<Case> cases = {{45, 0, 1, 50},      {0, 0, 0, 0},         {29, 0, 0, 96}, {1800, 1, 0, 0},
                                   {179999, 99, 59, 96}, {180000, 99, 59, 99}, {-30, 0, 0, 0}};
  Ui2dGuest g;
  for (const Case& c : cases) {
    g.call(symbols::sym_ui2d_frames_clock, {static_cast<u32>(c.frames), kData});
    EXPECT_EQ(static_cast<int32_t>(g.load(kData)), c.m) << c.frames;
    EXPECT_EQ(static_cast<int32_t>(g.load(kData + 4)), c.s) << c.frames;
    EXPECT_EQ(static_cast<int32_t>(g.load(kData + 8)), c.h) << c.frames;
  }
}

// The companion has a life of 500 and no boost or status slot of its own, so an answer of 700 or 1
// can come from its owner alone. Timed states are the exception: they are not passed on.
TEST(HudGauges, TheFighterQueriesResolveCompanionsToTheirOwners) {
  constexpr u32 kOwner = 11356, kCompanion = 0x8, kSharesVitals = 0x20;
  Hud h(100, kTwoSide);
  const u32 owner = h.fighter(0, 1000, 1000, 300);
  const u32 other = h.fighter(1, 1000, 1000, 1200);
  // The companion is not entered in the object table; the queries get its address directly.
  const u32 companion = h.object(2);
  h.g.store(companion + kFighterState, {kCompanion | kSharesVitals});
  // Sets the maximum to 500 and, two words on, the damage to 0.
  h.g.store(companion + kMaxLife, {500, 0, 0});
  h.set(companion + kOwner, owner);
  h.set(owner + kTimedFlags + 8 * 2, 0x80000000u);
  h.set(owner + kBoostActive, 1);
  h.set(other + kBoostActive, 2);
  h.set(owner + kStatusSlotKinds + 84 * 5, 18);
  h.set(other + kStatusSlotKinds, 17);
  struct Case {
    std::string name;
    u32 function, fighter, mask, entry, want;
  };
  const u32 timed = symbols::sym_ChrTestTimedState, boost = symbols::sym_ChrInBoostMode,
            slot = symbols::sym_ChrHasBoostSlot, life = symbols::sym_BtlLifeLeft;
  const std::vector<Case> cases = {
      {"timed state in entry 2, all entries asked", timed, owner, 0x80000000u, static_cast<u32>(-1), 1},
      {"entry 2 asked", timed, owner, 0x80000000u, 2, 1},
      {"entry 3 asked", timed, owner, 0x80000000u, 3, 0},
      {"another mask", timed, owner, 0x40000000u, static_cast<u32>(-1), 0},
      {"entry 5 is no entry", timed, owner, 0x80000000u, 5, 0},
      {"a companion has no timed states", timed, companion, 0x80000000u, static_cast<u32>(-1), 0},
      {"boost word 1", boost, owner, 0, 0, 1},
      {"boost word 2 is not boost", boost, other, 0, 0, 0},
      {"a companion in its owner's boost", boost, companion, 0, 0, 1},
      {"a kind-18 slot", slot, owner, 0, 0, 1},
      {"a kind-17 slot only", slot, other, 0, 0, 0},
      {"the companion asks its owner's slots", slot, companion, 0, 0, 1},
      {"life left", life, owner, 0, 0, 700},
      {"damage past the maximum leaves 0", life, other, 0, 0, 0},
      {"shared vitals: the owner's life", life, companion, 0, 0, 700},
  };
  for (const Case& c : cases) {
    // Each case passes three arguments; mask and entry matter to the timed-state query and are
    // left 0 in the cases for the others.
    EXPECT_EQ(h.g.call(c.function, {c.fighter, c.mask, c.entry}), c.want) << c.name;
  }
  // This comes after the loop because it cuts the link to the owner that the companion cases need.
  // The shared-vitals bit is still set, so the answer shows the fallback to the companion's own
  // life.
  h.set(companion + kOwner, 0);
  EXPECT_EQ(h.g.call(life, {companion}), 500u) << "no owner: its own block";
}

// 4 is the first index past the four parts, and 0x80000000 is negative when signed. Just slot 1 is
// given the bad index, yet the whole gauge must stay empty.
TEST(HudGauges, SlotIndexesOutsideTheLayoutDrawAndStepNothing) {
  for (const u32 kind : {100u, 101u}) {
    for (const u32 bad : {4u, 99u, 0x80000000u}) {
      SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(bad));
      Hud h(kind, kTwoSide);
      // The lead is off the field and has a partner, the state that starts a swap or slide, so the
      // zeros checked below show that the bad index stopped the step.
      h.set(h.fighter(0, 1000, 1000, 0) + kFighterState, kOffField);
      h.fighter(1, 1000, 1000, 0);
      h.fighter(2, 1000, 1000, 0);
      h.set_battle(kSideFlags, 0x4);
      h.g.op(h.parts[3], kSetUserInt, {11, bad});
      for (int f = 0; f < 8; ++f) EXPECT_TRUE(h.frame().empty());
      EXPECT_EQ(h.user_int(3, 7), 0) << "no counter moved";
      EXPECT_EQ(h.user_int(0, 6), 0) << "no swap or slide";
      EXPECT_EQ(h.user_int(0, 1), 0) << "no trail written";
    }
  }
}

}  // namespace
}  // namespace ui2d_test
