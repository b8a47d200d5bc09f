// Placement and the stage push-out: a fighter placed and turned, apart for companions; a pair
// pulled back toward the fighters' centre; a fighter walking into a room's wall stopped there,
// pushed straight at its target when the wall pushes toward it, and not at all on its target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "col_fixtures.h"
#include "move_guest.h"

namespace fighters_test {
namespace {

constexpr u32 kTouches = 0x1000;

// A body sphere of list B that sizes the push-out.
void give_body_sphere(FighterObject& f, float radius) {
  f.volumes_b[0] = 1;
  f.volumes_b[1] = 0x1 | 0x20 | 0x80 | 0x100;
  f.volumes_b[6] = bits(radius);
}

TEST(ChrPlaceAt, PutsAndTurnsTheFighterAndCompanionsApart) {
  struct Case {
    const char* name;
    u32 s528;
    int32_t team, apart;
    float x, z;
  };
  const Case cases[] = {
      {"a fighter at the point", 0x4, 0, 1, 2.0f, 3.0f},
      {"a companion of an even team behind and to the left", 0x8, 0, 1, 1.25f, 2.0f},
      {"a set-up partner of an odd team to the right", 0x40, 1, 1, 2.75f, 2.0f},
      {"a companion placed without apart", 0x8, 0, 0, 2.0f, 3.0f},
  };
  MoveGuest g;
  for (const Case& c : cases) {
    FighterObject f = g.read();
    f.state_flags = c.s528;
    f.team = c.team;
    g.write(f);
    g.call(symbols::sym_move_place, {g.fighter(), g.put_vec(MoveGuest::kArgs, 2.0f, 0.5f, 3.0f), 90, static_cast<u32>(c.apart)});
    f = g.read();
    EXPECT_FLOAT_EQ(f.position[0], c.x) << c.name;
    EXPECT_FLOAT_EQ(f.position[1], 0.5f) << c.name;
    EXPECT_FLOAT_EQ(f.position[2], c.z) << c.name;
    EXPECT_NEAR(f.facing, 16384, 1) << c.name << ": truncate(182.04445 x 90)";
    EXPECT_EQ(f.facing, static_cast<int32_t>(g.call(symbols::sym_MdlGetYaw, {f.model}))) << c.name;
    EXPECT_NE(f.state_flags & 0x100, 0u) << c.name;
  }
}

class NearCentre : public ::testing::Test {
 protected:
  // Both at x = -at and +at, the centre at 0, the round running.
  std::pair<float, float> keep(float at, int32_t character, u32 round_flags, u32 battle_flags = 0) {
    g.place(g.fighter(), -at, 0, 0);
    g.place(g.partner(), at, 0, 0);
    FighterObject p = g.read(g.partner());
    p.character = character;
    g.write(p, g.partner());
    g.guest().store(symbols::sym_GameBattle + 32, round_flags);
    g.guest().store(symbols::sym_GameBattle, battle_flags);
    g.call(symbols::sym_ChrKeepNearCentre, {g.fighter(), g.partner()});
    return {g.read().position[0], g.read(g.partner()).position[0]};
  }
  MoveGuest g;
};

TEST_F(NearCentre, FightersBeyondTheRadiusArePulledBack) {
  struct Case {
    const char* name;
    float at;
    int32_t character;
    u32 round, battle;
    float want;
  };
  const Case cases[] = {
      {"4.5 from the centre: pulled back 0.5", 4.5f, 1, 0x1, 0, 4.0f},
      {"inside the radius", 3.5f, 1, 0x1, 0, 3.5f},
      {"character 79 widens it to 15", 4.5f, 79, 0x1, 0, 4.5f},
      {"beyond 15 with character 79", 16.0f, 79, 0x1, 0, 15.0f},
      {"four players: 20", 16.0f, 1, 0x1, 0x80000000u, 16.0f},
      {"the round not running", 4.5f, 1, 0, 0, 4.5f},
      {"round flag 0x400", 4.5f, 1, 0x401, 0, 4.5f},
  };
  for (const Case& c : cases) {
    const auto [left, right] = keep(c.at, c.character, c.round, c.battle);
    EXPECT_FLOAT_EQ(left, -c.want) << c.name;
    EXPECT_FLOAT_EQ(right, c.want) << c.name;
  }
}

class PushOut : public ::testing::Test {
 protected:
  PushOut() : g(col_fixtures::room()) {}
  // The fighter at (x, 0, z) having moved by (dx, 0, 0) this frame, its target at (tx, 0, tz).
  FighterObject resolve(float x, float z, float dx, float tx, float tz, u32 s552 = 0) {
    g.place(g.fighter(), x, 0, z);
    g.place(g.partner(), tx, 0, tz);
    FighterObject f = g.read();
    give_body_sphere(f, 0.5f);
    f.root_motion[0] = dx;
    f.target = g.partner();
    f.status[kFighterStatus552] = s552;
    f.status[kFighterStatus540] = kTouches;
    g.write(f);
    g.call(symbols::sym_ChrResolveStageCollision, {g.fighter()});
    return g.read();
  }
  MoveGuest g;
};

TEST_F(PushOut, WalkingIntoAWallStopsThere) {
  // The target off to the side: the wall's own push, back to the sphere's radius from it.
  const FighterObject f = resolve(4.8f, 0.0f, 0.2f, 4.8f, -4.0f);
  EXPECT_NEAR(f.position[0], 4.5f, 1e-5);
  EXPECT_EQ(f.position[2], 0.0f);
  EXPECT_EQ(f.status[kFighterStatus540] & kTouches, kTouches);
  EXPECT_EQ(std::vector<float>(f.wall_push, f.wall_push + 3), (std::vector<float>{-1.0f, 0.0f, 0.0f}));
}

TEST_F(PushOut, AWallTowardTheTargetPushesStraightAtIt) {
  const FighterObject f = resolve(4.8f, 0.0f, 0.2f, -2.0f, 3.0f);
  const float dx = f.position[0] - 4.8f, dz = f.position[2];
  EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 0.3f, 1e-5) << "the wall's depth";
  const float tx = -6.8f, tz = 3.0f, t = std::sqrt(tx * tx + tz * tz);
  EXPECT_NEAR(dx / 0.3f, tx / t, 1e-4);
  EXPECT_NEAR(dz / 0.3f, tz / t, 1e-4);
  EXPECT_EQ(f.position[1], 0.0f) << "horizontally";
  EXPECT_EQ(f.wall_push[0], -1.0f) << "the wall's direction is kept";
}

TEST_F(PushOut, NoPushOnTheTargetWithPushOutOffOrAwayFromWalls) {
  struct Case {
    const char* name;
    float x, tx;
    u32 s552;
    bool touches;
  };
  const Case cases[] = {
      {"standing on the target: touching, not pushed", 4.8f, 4.8f, 0, true},
      {"push-out off (+552 0x1000)", 4.8f, 0.0f, 0x1000, false},
      {"in the middle of the room", 0.5f, -2.0f, 0, false},
  };
  for (const Case& c : cases) {
    const FighterObject f = resolve(c.x, 0.0f, 0.2f, c.tx, 0.0f, c.s552);
    EXPECT_EQ(f.position[0], c.x) << c.name;
    EXPECT_EQ((f.status[kFighterStatus540] & kTouches) != 0, c.touches) << c.name;
  }
}

TEST_F(PushOut, EachFighterIsResolvedOnItsSlotsChannelAfterTheOther) {
  // Fighter 0 (slot 0, channel 0) at the +x wall, then its partner (slot 1, channel 1) at the
  // -x wall: each push-out resets its channel first, so the second sees only its own wall.
  const FighterObject first = resolve(4.8f, 0.0f, 0.2f, 4.8f, -4.0f);
  g.place(g.partner(), -4.8f, 0.0f, 0.0f);
  g.place(g.fighter(), -4.8f, 0.0f, -4.0f);
  FighterObject p = g.read(g.partner());
  give_body_sphere(p, 0.5f);
  p.root_motion[0] = -0.2f;
  p.target = g.fighter();
  g.write(p, g.partner());
  g.call(symbols::sym_ChrResolveStageCollision, {g.partner()});
  p = g.read(g.partner());
  EXPECT_NEAR(first.position[0], 4.5f, 1e-5);
  EXPECT_NEAR(p.position[0], -4.5f, 1e-5);
  EXPECT_EQ(std::vector<float>(p.wall_push, p.wall_push + 3), (std::vector<float>{1.0f, 0.0f, 0.0f}));
  EXPECT_GT(g.call(symbols::sym_StgColCandidateCount, {1}), 0u) << "the partner's walls on channel 1";
}

TEST_F(PushOut, TheStageIsBelowInsideTheRoomOnly) {
  g.place(g.fighter(), 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(g.call(symbols::sym_ChrStageBelow, {g.fighter()}), 1u);
  g.place(g.fighter(), 30.0f, 1.0f, 0.0f);
  EXPECT_EQ(g.call(symbols::sym_ChrStageBelow, {g.fighter()}), 0u);
}

}  // namespace
}  // namespace fighters_test
