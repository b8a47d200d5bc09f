// Actors: spawning into free records and the full pool, the step's states and results,
// braking, aiming with its turn limit, orbits against a float model, placement on a parent,
// damage and kills, contact with the player, leaving the screen, spawning and firing from an
// actor's part, and the release of its beams.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scn_guest.h"

namespace scn_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Byte offsets into one actor record, added to the address a spawn returns. A vector takes three
// words, so kActorAngles + 8 is the z angle and kActorScreen + 4 the screen y. kAlive at 672 is
// the last word of the 676-byte record.
constexpr u32 kActorPart = 12, kActorOwner = 16, kActorScreen = 44, kParent = 56, kParentOffset = 60, kLocal = 72,
              kActorAngles = 84, kActorMotion = 96, kVelocity = 100, kVelMode = 336, kAccel = 340, kActorRotation = 352,
              kActorSpin = 356, kSpheres = 436, kPoints = 668, kAlive = 672;
constexpr u32 kGameScore = 16, kGameKills = 20;
constexpr u32 kPartScale = 288;  // scale y at +320, z at +352
// Guest memory for a test's own matrix or vector. ScnGuest::op stores its words from kArgs
// upwards, at most 14 words or 56 bytes, so 0x200 further on they cannot overwrite it.
constexpr u32 kScratch = ui2d_test::Ui2dGuest::kArgs + 0x200;

// Returns 0 while the actor stays, 1 in the step that destroys it and 2 when it has left the
// screen.
u32 actor_step(ScnGuest& g, u32 actor) { return g.call(symbols::sym_ScnActorStep, {actor}); }

TEST(ScnActorSpawn, FillsFreeRecordsAndSendsAnEventUntilAllAreInUse) {
  ScnGuest g;
  const u32 first = g.spawn_actor(0x8, {1.0f, -0.5f, 2.0f});
  EXPECT_EQ(first, g.actor(0));
  EXPECT_EQ(g.sword(first + kActorState), 1);
  EXPECT_FLOAT_EQ(g.real(first + kLocal), 1.0f);
  EXPECT_FLOAT_EQ(g.real(first + kActorAngles + 4), 180.0f);
  EXPECT_FLOAT_EQ(g.real(first + kActorScreen), 340.0f);
  EXPECT_FLOAT_EQ(g.real(first + kActorScreen + 4), 186.0f);
  // n starts at 1 because the first spawn took record 0. The spawns have to fill the records in
  // order, and an assertion ends the test here since the full-pool checks mean nothing otherwise.
  for (u32 n = 1; n < 32; ++n) ASSERT_EQ(g.spawn_actor(0, {0, 0, 0}), g.actor(n));
  EXPECT_EQ(g.spawn_actor(0, {0, 0, 0}), 0u) << "all 32 in use";
  const std::vector<Event> events = g.events();
  ASSERT_EQ(events.size(), 32u) << "the refused spawn broadcast nothing";
  EXPECT_EQ(events[0], (Event{3, first}));
  // The answer is 1 with 32 records taken, so this call says whether there are actors, not how
  // many.
  EXPECT_EQ(g.call(symbols::sym_ScnActorsInUse), 1u);

  // A reset frees a record; the next spawn takes it.
  g.call(symbols::sym_ScnActorReset, {g.actor(5)});
  // With the other 31 records still taken, record 5 is the one place this spawn can go.
  EXPECT_EQ(g.spawn_actor(0, {0, 0, 0}), g.actor(5));
}

// Walks one record through states 1 new, 2 live and 3 destroyed. Result 1 is given just once, in
// the step that sees flag 0x1; the step after it returns 0 again.
TEST(ScnActorStep, StatesGoNewLiveDestroyedWithTheirResults) {
  ScnGuest g;
  const u32 a = g.spawn_actor(0, {0, 0, 0});
  EXPECT_EQ(actor_step(g, a), 0u);
  EXPECT_EQ(g.sword(a + kActorState), 1) << "new for its first frame";
  EXPECT_EQ(actor_step(g, a), 0u);
  EXPECT_EQ(g.sword(a + kActorState), 2);
  g.set(a + kActorFlags, 0x1);
  EXPECT_EQ(actor_step(g, a), 1u) << "destroyed this step";
  EXPECT_EQ(g.sword(a + kActorState), 3);
  EXPECT_EQ(actor_step(g, a), 0u);
  // Four steps have run by now, and the count includes the first one as new and the last one as
  // destroyed. The free record below is stepped too but its count stays 0.
  EXPECT_EQ(g.sword(a + kAlive), 4);
  EXPECT_EQ(actor_step(g, g.actor(1)), 0u) << "a free record";
  EXPECT_EQ(g.sword(g.actor(1) + kAlive), 0);
}

// In velocity mode 2 the acceleration works against the motion whatever its own sign: y starts at
// -0.5 with -0.2 and still slows to -0.3.
TEST(ScnActorStep, BrakingStopsEachComponentAtZero) {
  ScnGuest g;
  const u32 a = g.spawn_actor(0, {0, 0, 0});
  g.set_vec(a + kVelocity, {0.5f, -0.5f, 0.0f});
  g.set_vec(a + kAccel, {-0.2f, -0.2f, 0.3f});
  g.set(a + kVelMode, 2);
  struct Frame {
    float vx, vy, vz;
    int32_t mode;
  };
  // The third step would take x from 0.1 to -0.1; crossing zero stops it at exactly 0. Once all
  // components rest, the mode returns to 0. z starts at rest, so its 0.3 must never set it moving.
  const Frame frames[] = {{0.3f, -0.3f, 0, 2}, {0.1f, -0.1f, 0, 2}, {0, 0, 0, 0}};
  for (const Frame& f : frames) {
    actor_step(g, a);
    const Vec v = g.vec(a + kVelocity);
    EXPECT_NEAR(v.x, f.vx, 1e-6);
    EXPECT_NEAR(v.y, f.vy, 1e-6);
    EXPECT_EQ(v.z, f.vz);
    EXPECT_EQ(g.sword(a + kVelMode), f.mode);
  }
  EXPECT_EQ(g.vec(a + kAccel).x, 0.0f) << "a component that crossed 0 loses its acceleration";
}

// Rotation mode 3 turns the z angle to the player's direction less 180 degrees. A player at -y is
// at -90, and -90 - 180 = -270 is the same angle as 90.
TEST(ScnActorStep, AimTurnsTheZAngleTowardThePlayerWithinItsRate) {
  struct Case {
    std::string name;
    Vec player;
    float rate, want;
  };
  // Angles are turned in units of 1/65536 of a circle, so 1 degree is 182.04 units, cut to 182, or
  // 0.99976 degrees. The last player is too close to give a direction, and the angle stays.
  const std::vector<Case> cases = {
      {"rate 0 leaves the angle", {1, 0, 0}, 0.0f, 0.0f},
      {"rate 1 degree: 182 units", {1, 0, 0}, 1.0f, -182 * 360.0f / 65536},
      {"player at +x, whole turn", {1, 0, 0}, 360.0f, -180.0f},
      {"player at +y", {0, 1, 0}, 360.0f, -90.0f},
      {"player at -y", {0, -1, 0}, 360.0f, 90.0f},
      {"player on the actor", {0, 0.00005f, 0}, 360.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    const u32 p = g.create_player(0);
    g.set_vec(p + kPlayerPos, c.player);
    const u32 a = g.spawn_actor(0, {0, 0, 0});
    g.set(a + kActorRotation, 3);
    g.set_real(a + kActorSpin + 8, c.rate);
    actor_step(g, a);
    // The tolerance has to stay below 0.00024, the gap between 182 units and a full degree, or the
    // second case would no longer notice the cut.
    EXPECT_NEAR(g.real(a + kActorAngles + 8), c.want, 1e-4);
    EXPECT_EQ(g.sword(a + kActorRotation), 3) << "no frame count: it goes on";
  }
  // Without a player the aim does nothing.
  ScnGuest g;
  const u32 a = g.spawn_actor(0, {0, 0, 0});
  g.set(a + kActorRotation, 3);
  g.set_real(a + kActorSpin + 8, 360.0f);
  actor_step(g, a);
  EXPECT_EQ(g.real(a + kActorAngles + 8), 0.0f);
}

TEST(ScnActorStep, OrbitsFollowTheFloatModel) {
  struct Case {
    std::string name;
    bool from_position;
    Vec local, centre;
  };
  // In the second case the centre is worked back from the actor's place: the start angle is 30
  // degrees, so x is 3 - 0.5 * sin 30 = 2.75 and y is 3 - 0.25 * cos 30.
  const std::vector<Case> cases = {
      {"about a given centre", false, {0, 0, 0}, {1, 2, 0}},
      {"about the centre that puts the actor on the orbit", true, {3, 3, 0}, {3 - 0.5f * 0.5f, 3 - 0.25f * 0.8660254f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    const u32 a = g.spawn_actor(0, c.local);
    // The words are the actor, the centre, the radii, the start angle, the degrees per frame and
    // the flag that derives the centre from the actor's position.
    g.op(kOrbit, {a, bits(1.0f), bits(2.0f), 0, bits(0.5f), bits(0.25f), 0, bits(30.0f), bits(45.0f),
                  c.from_position ? 1u : 0u});
    for (int frame = 0; frame < 10; ++frame) {
      actor_step(g, a);
      // Frame 0 expects the start angle itself, so the step places the actor before it advances
      // the angle. Ten frames of 45 degrees go past a full turn and cover the wrap.
      const double angle = (30.0 + 45.0 * frame) * M_PI / 180;
      EXPECT_NEAR(g.real(a + kActorPos), c.centre.x + 0.5 * std::sin(angle), 1e-3) << frame;
      EXPECT_NEAR(g.real(a + kActorPos + 4), c.centre.y + 0.25 * std::cos(angle), 1e-3) << frame;
    }
  }
}

// The offset is added to the local position before the matrix applies: (1.5, 1, 0) gives x = 1.5 *
// 2 + 10 = 13. Adding it afterwards would give 12.5.
TEST(ScnActorStep, PlacedOnItsParentMatrixWithTheOffset) {
  ScnGuest g;
  const u32 a = g.spawn_actor(0x4, {1, 0, 0});
  set_matrix(g, kScratch, {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
  g.set(a + kParent, kScratch);
  g.set_vec(a + kParentOffset, {0.5f, 1, 0});
  actor_step(g, a);
  const Vec at = g.vec(a + kActorPos);
  EXPECT_FLOAT_EQ(at.x, 13.0f);
  EXPECT_FLOAT_EQ(at.y, 21.0f);
  EXPECT_FLOAT_EQ(at.z, 30.0f);
}

// Item flag 0x2 marks the player's side and 0x4 the enemy's; the score and the kill count depend
// on which one the hitting item carries.
TEST(ScnActorDamage, PointsKillsBonusAndBoss) {
  ScnGuest g;
  const u32 player = g.create_player(0);
  const u32 enemy_shot = g.spawn_item(0x4, {0, 0, 0}, {1, 0, 0});
  const u32 player_shot = g.spawn_item(0x2, {0, 0, 0}, {1, 0, 0});
  std::vector<u32> actors;
  for (int i = 0; i < 6; ++i) {
    actors.push_back(g.spawn_actor(0, {0, 0, 0}));
    g.set(actors.back() + kActorLife, 30);
    g.set(actors.back() + kPoints, 500);
  }
  const u32 game = g.game();
  g.call(symbols::sym_ScnActorDamage, {actors[0], 10, player_shot});
  EXPECT_EQ(g.sword(actors[0] + kActorLife), 20);
  EXPECT_EQ(g.sword(game + kGameScore), 10) << "a hit that does not destroy gives 10";
  g.call(symbols::sym_ScnActorDamage, {actors[0], 10, enemy_shot});
  EXPECT_EQ(g.sword(game + kGameScore), 10) << "enemy-side hits give nothing";
  g.call(symbols::sym_ScnActorDamage, {actors[0], 50, enemy_shot});
  EXPECT_EQ(g.word(actors[0] + kActorFlags), 0x1u);
  EXPECT_EQ(g.sword(game + kGameKills), 0) << "an enemy-side kill counts nothing";
  g.call(symbols::sym_ScnActorDamage, {actors[0], 50, player_shot});
  EXPECT_EQ(g.sword(game + kGameScore), 10) << "a destroyed actor takes nothing more";
  // Damage equal to the remaining life destroys. actors[0] fell to an enemy-side shot, so
  // actors[5] is the fifth counted kill, and it alone gets flag 0x10 beside 0x1.
  for (int i = 1; i <= 5; ++i) g.call(symbols::sym_ScnActorDamage, {actors[i], 30, player_shot});
  EXPECT_EQ(g.sword(game + kGameScore), 10 + 5 * 500);
  EXPECT_EQ(g.sword(game + kGameKills), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(g.word(actors[i] + kActorFlags), i == 5 ? 0x11u : 0x1u) << i;

  const u32 boss = g.spawn_actor(0x200, {0, 0, 0});
  g.call(symbols::sym_ScnActorDamage, {boss, 1, 0});
  EXPECT_EQ(g.word(player + kActorFlags) & 0x8, 0x8u) << "the boss's destruction";

  // While the player's game is over nothing is hurt.
  const u32 last = g.spawn_actor(0, {0, 0, 0});
  g.set(last + kActorLife, 5);
  g.set(player + kActorFlags, 0x20);
  g.call(symbols::sym_ScnActorDamage, {last, 5, player_shot});
  EXPECT_EQ(g.sword(last + kActorLife), 5);
}

// An actor is still new in its first step and cannot touch; the second step makes it live and is
// the one that hurts. That contact costs the player 500 and the actor 10.
TEST(ScnActorStep, TouchingThePlayerHurtsBothOnce) {
  struct Case {
    std::string name;
    u32 player_flags;
    int steps;
    bool player_exists;
    int32_t player_life, actor_life;
  };
  const std::vector<Case> cases = {
      {"live actor, hittable player", 0x1, 2, true, 9500, 90},
      {"new actor", 0x1, 1, true, 10000, 100},
      {"player not hittable", 0x11, 2, true, 10000, 100},
      {"no player yet", 0, 2, false, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    const u32 parts = g.parts(2);
    const u32 p = c.player_exists ? g.create_player(parts) : 0;
    if (p != 0) g.set(p + kActorFlags, c.player_flags);
    // The new call binds a record to the second part, and the spawn after it brings that same
    // record into use, which is why its result is not read.
    const u32 a = g.call(symbols::sym_ScnActorNew, {parts + kPartBytes});
    g.spawn_actor(0, {0, 0, 0});
    g.set(a + kActorLife, 100);
    g.set_vec(kScratch, {0, 0, 0});
    g.op(kActorVolume, {a, 0, 0, 0, bits(0.1f)});
    for (int i = 0; i < c.steps; ++i) actor_step(g, a);
    if (p != 0) {
      EXPECT_EQ(g.sword(p + kPlayerLife), c.player_life);
    }
    EXPECT_EQ(g.sword(a + kActorLife), c.actor_life);
  }
}

TEST(ScnActorStep, OffScreenRemovalOnlyWithItsFlag) {
  struct Case {
    u32 flags;
    Vec at;
    u32 result;
  };
  // The limits lie between 2.7 and 2.8 in x and between 1.6 and 1.7 in y, on both sides of the
  // origin. Without flag 0x8 the same place gives 0.
  const Case cases[] = {
      {0x8, {2.8f, 0, 0}, 2},  {0x8, {-2.8f, 0, 0}, 2}, {0x8, {0, 1.7f, 0}, 2}, {0x8, {0, -1.7f, 0}, 2},
      {0x8, {2.7f, 1.6f, 0}, 0}, {0x0, {2.8f, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    ScnGuest g;
    const u32 a = g.spawn_actor(c.flags, c.at);
    EXPECT_EQ(actor_step(g, a), c.result) << c.at.x << " " << c.at.y;
  }
}

TEST(ScnActorSpawnFrom, OffsetTurnedByThePartAndDividedByItsScale) {
  ScnGuest g;
  const u32 part = g.parts(1);
  const u32 a = g.call(symbols::sym_ScnActorNew, {part});
  g.spawn_actor(0, {1, 1, 0});
  g.set_real(a + kActorAngles + 8, 10.0f);
  // The part turned 90 degrees about z, at twice its width.
  set_matrix(g, part + kPartMatrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1});
  g.set_real(part + kPartScale, 200.0f);
  const u32 child = g.op(kSpawnFrom, {a, 9, 3, 0x8, bits(2.0f), 0, 0, 1, bits(15.0f)});
  ASSERT_NE(child, 0u);
  EXPECT_EQ(g.word(child + kActorOwner), a);
  // The spawn point starts from the actor's position, so the part's translation of 5 does not
  // enter: x stays at the actor's 1.
  EXPECT_FLOAT_EQ(g.real(child + kActorPos), 1.0f);
  EXPECT_FLOAT_EQ(g.real(child + kActorPos + 4), 3.0f);
  // The given 15 degrees are added to the actor's own 10.
  EXPECT_FLOAT_EQ(g.real(child + kActorAngles + 8), 25.0f);
  EXPECT_EQ(g.word(child + 4), 9u);
  EXPECT_EQ(g.word(child + kActorFlags), 0x8u);

  // A part scaled to 0 keeps the offset as given on that axis.
  g.set_real(part + kPartScale + 64, 0.0f);
  const u32 other = g.op(kSpawnFrom, {a, 9, 3, 0, 0, 0, bits(1.0f), 0, 0});
  EXPECT_FLOAT_EQ(g.real(other + kActorPos + 8), 1.0f);
  // The eighth word decides the owner: 1 above recorded the actor, 0 here leaves none.
  EXPECT_EQ(g.word(other + kActorOwner), 0u);
}

TEST(ScnActorFire, EnemySideShotFromTheMuzzleAlongTheTurnedAxis) {
  ScnGuest g;
  const u32 player = g.create_player(0);
  const u32 part = g.parts(1);
  const u32 a = g.call(symbols::sym_ScnActorNew, {part});
  g.spawn_actor(0, {1, 1, 0});
  set_matrix(g, part + kPartMatrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const u32 item = g.op(kFire, {a, 0x8, bits(0.5f), 0, 0, 6, 2, bits(90.0f)});
  ASSERT_NE(item, 0u);
  // The caller passes only 0x8; firing adds the enemy side 0x4, and the spawn adds the active bit
  // 0x1.
  EXPECT_EQ(g.word(item), 0x8u | 0x4 | 0x1);
  EXPECT_FLOAT_EQ(g.real(item + 16), 1.0f);
  // The part's x axis points along +y, so the muzzle offset of 0.5 raises y from 1 to 1.5 and
  // leaves x alone.
  EXPECT_FLOAT_EQ(g.real(item + 20), 1.5f);
  EXPECT_NEAR(g.real(item + 52), -1.0f, 1e-4) << "axis (0, 1) turned by 90 degrees";
  EXPECT_NEAR(g.real(item + 56), 0.0f, 1e-3);
  EXPECT_EQ(g.word(item + 76), a);
  EXPECT_EQ(g.word(item + 80), player) << "enemy-side shots home on the player";
  EXPECT_EQ(g.word(item + 4), 6u);
  EXPECT_EQ(g.word(item + 8), 2u);
}

// Flag 0x100 makes an item a beam. Resetting an actor must let go of its beams, which would
// otherwise keep the address of a record that the next spawn may reuse.
TEST(ScnActorReleaseBeams, BeamsOfTheActorLoseOwnerVolumesAndActivity) {
  ScnGuest g;
  const u32 a = g.spawn_actor(0, {0, 0, 0});
  const u32 b = g.spawn_actor(0, {0, 0, 0});
  const u32 mine = g.spawn_item(0x104, {0, 0, 0}, {1, 0, 0}, a);
  const u32 shot = g.spawn_item(0x004, {0, 0, 0}, {1, 0, 0}, a);
  const u32 theirs = g.spawn_item(0x104, {0, 0, 0}, {1, 0, 0}, b);
  // The volume words are filled by hand so that the clearing can be seen; the item was spawned
  // without volumes.
  g.set(mine + 140, 1);
  g.set(mine + 144, 3);
  g.call(symbols::sym_ScnActorReset, {a});
  // 0x105 without the active bit 0x1. The other flags remain.
  EXPECT_EQ(g.word(mine), 0x104u);
  EXPECT_EQ(g.word(mine + 76), 0u);
  EXPECT_EQ(g.word(mine + 140), 0u);
  EXPECT_EQ(g.word(shot), 0x5u) << "not a beam";
  EXPECT_EQ(g.word(theirs), 0x105u) << "another actor's beam";
  EXPECT_EQ(g.sword(a + kActorState), 0);
}

}  // namespace
}  // namespace scn_test
