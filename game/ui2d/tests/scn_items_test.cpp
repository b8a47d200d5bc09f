// Items: refused spawns and the full pool, homing with its two counters and the cone,
// movement, a beam's reach and release, bounces, removal off screen, the part sync, and the
// hit test against the player, the actors and the other side's items.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scn_guest.h"

namespace scn_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Byte offsets into one item record. Homing has two sets: kHoming, kFactor and kCone form the
// first, kHoming2 and kFactor2 the second, which has no cone.
constexpr u32 kItemFlags = 0, kItemPart = 12, kItemPos = 16, kItemScreen = 40, kDir = 52, kAngle = 64, kReach = 68,
              kItemSpeed = 72, kItemOwner = 76, kItemTarget = 80, kHoming = 84, kFactor = 88, kCone = 92, kHoming2 = 96,
              kFactor2 = 100, kItemDamage = 104, kAge = 108, kItemContact = 112, kCountdown = 136, kVolumes = 140;
constexpr u32 kPartPosX = 156, kPartRotZ = 420;

// Returns 0 while the item goes on, 1 when it hit something and 2 when it is inactive, off screen
// or released.
u32 item_step(ScnGuest& g, u32 item) { return g.call(symbols::sym_ScnItemStep, {item}); }

TEST(ScnItemSpawn, DirectionsWithoutXAndYAreRefused) {
  struct Case {
    Vec direction;
    bool spawned;
    Vec unit;
  };
  // x and y count together: 0.03 in x alone is refused, but 0.03 in both has a length of 0.042 and
  // passes, as 0.04 alone does. The unit vector still takes z in: the length of (0.03, 0.03, 5) is
  // 5.00018.
  const Case cases[] = {
      {{0, 0, 1}, false, {}},
      {{0.03f, 0, 0}, false, {}},
      {{0.04f, 0, 0}, true, {1, 0, 0}},
      {{0.03f, 0.03f, 5}, true, {0.03f / 5.00018f, 0.03f / 5.00018f, 5 / 5.00018f}},
  };
  for (const Case& c : cases) {
    ScnGuest g;
    const u32 item = g.spawn_item(0x2, {1, 2, 3}, c.direction);
    EXPECT_EQ(item != 0, c.spawned) << c.direction.x;
    EXPECT_EQ(g.events().size(), c.spawned ? 1u : 0u);
    if (!c.spawned) continue;
    EXPECT_EQ(g.events()[0], (Event{1, item}));
    // The spawn adds the active bit 0x1 to the given side flag 0x2.
    EXPECT_EQ(g.word(item + kItemFlags), 0x3u);
    EXPECT_NEAR(g.real(item + kDir), c.unit.x, 1e-5);
    EXPECT_NEAR(g.real(item + kDir + 8), c.unit.z, 1e-5);
    // x = 1 gives 340 at depth 3 here, as it does for the actor spawned at depth 2, so depth does
    // not move the screen x.
    EXPECT_FLOAT_EQ(g.real(item + kItemScreen), 340.0f);
  }
}

TEST(ScnItemSpawn, AllEightyInUseRefuseTheNext) {
  ScnGuest g;
  for (u32 n = 0; n < 80; ++n) ASSERT_EQ(g.spawn_item(0x2, {0, 0, 0}, {1, 0, 0}), g.item(n));
  EXPECT_EQ(g.spawn_item(0x2, {0, 0, 0}, {1, 0, 0}), 0u);
  EXPECT_EQ(g.events().size(), 80u);
  // Unlike the call for actors, this one returns a count.
  EXPECT_EQ(g.call(symbols::sym_ScnItemsAlive, {0}), 80u);
}

// A turn moves the direction part of the way to the target's and does not make it unit length
// again: from (1, 0) toward (0, 1) with factor 0.25 it becomes (0.75, 0.25).
TEST(ScnItemStep, HomingTurnsBySecondCounterFirstThenWithinTheCone) {
  struct Case {
    std::string name;
    int32_t first, second;
    float cone;
    Vec want;
    int32_t first_after, second_after;
  };
  // The target is 90 degrees off the direction. A cone of 120 lets it in, so the cone is the angle
  // allowed to each side, not its full width. While the second counter runs, the first set does
  // not turn the item, yet both counters go down; the first also goes down when the cone keeps the
  // target out.
  const std::vector<Case> cases = {
      {"second counter turns without the cone", 3, 2, 45.0f, {1 - 0.25f, 0.25f, 0}, 2, 1},
      {"first counter outside the cone", 3, 0, 45.0f, {1, 0, 0}, 2, 0},
      {"first counter inside the cone", 3, 0, 120.0f, {0.5f, 0.5f, 0}, 2, 0},
      {"both counters spent", 0, 0, 120.0f, {1, 0, 0}, 0, 0},
      {"a negative counter counts nothing", -4, 0, 120.0f, {1, 0, 0}, -4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    const u32 target = g.spawn_actor(0, {0, 1, 0});
    const u32 item = g.spawn_item(0x2, {0, 0, 0}, {1, 0, 0});
    g.set(item + kItemTarget, target);
    g.set(item + kHoming, static_cast<u32>(c.first));
    g.set_real(item + kFactor, 0.5f);
    g.set_real(item + kCone, c.cone);
    g.set(item + kHoming2, static_cast<u32>(c.second));
    g.set_real(item + kFactor2, 0.25f);
    item_step(g, item);
    const Vec d = g.vec(item + kDir);
    EXPECT_NEAR(d.x, c.want.x, 1e-6);
    EXPECT_NEAR(d.y, c.want.y, 1e-6);
    EXPECT_EQ(g.sword(item + kHoming), c.first_after);
    EXPECT_EQ(g.sword(item + kHoming2), c.second_after);
  }
}

TEST(ScnItemStep, EnemyShotsBeforeThePlayerExistsHaveNoTarget) {
  ScnGuest g;
  const u32 item = g.spawn_item(0x4, {0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(g.word(item + kItemTarget), 0u);
  // Homing is switched on by hand, so the missing target is all that keeps the direction
  // unchanged.
  g.set(item + kHoming2, 5);
  g.set_real(item + kFactor2, 0.5f);
  EXPECT_EQ(item_step(g, item), 0u);
  EXPECT_EQ(g.real(item + kDir), 1.0f);
}

TEST(ScnItemStep, MovesAgesAndLeavesTheScreenByItsFlags) {
  struct Case {
    std::string name;
    u32 flags;
    Vec at;
    u32 result;
  };
  // Flag 0x200 leaves only the left edge removing the item, and 0x400 turns removal off at every
  // edge tried here, even at y = 5.
  const std::vector<Case> cases = {
      {"inside", 0x2, {0, 0, 0}, 0},
      {"past the right", 0x2, {2.8f, 0, 0}, 2},
      {"past the top", 0x2, {0, 1.7f, 0}, 2},
      {"past the bottom", 0x2, {0, -1.7f, 0}, 2},
      {"left only, past the right", 0x202, {2.8f, 0, 0}, 0},
      {"left only, past the left", 0x202, {-2.8f, 0, 0}, 2},
      {"never removed", 0x402, {-2.8f, 5, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    const u32 item = g.spawn_item(c.flags, c.at, {1, 0, 0});
    g.set_real(item + kItemSpeed, 0.01f);
    EXPECT_EQ(item_step(g, item), c.result);
    // The position is checked for removed items too: the step moves first and tests the edges
    // afterwards.
    EXPECT_NEAR(g.real(item + kItemPos), c.at.x + 0.01f, 1e-6);
    if (c.result == 0) {
      EXPECT_EQ(g.sword(item + kAge), 1);
    }
  }
  ScnGuest g;
  const u32 item = g.spawn_item(0x2, {0, 0, 0}, {1, 0, 0});
  // The first step takes the countdown from 1 to 0; the second has to leave it there.
  g.set(item + kCountdown, 1);
  item_step(g, item);
  item_step(g, item);
  EXPECT_EQ(g.sword(item + kCountdown), 0) << "not below 0";
  g.set(item + kItemFlags, 0);
  EXPECT_EQ(item_step(g, item), 2u) << "inactive";
}

// Flag 0x2000 turns the direction back at a box whose sides lie within 2.3 and 1.3, inside the
// removal limits, so the item turns before it could be removed.
TEST(ScnItemStep, BouncesInsideTheBoxForNineHundredFrames) {
  struct Case {
    std::string name;
    Vec at, direction;
    int32_t age;
    Vec want;
  };
  // Only an item moving outward is turned. The second case is already on its way back, and turning
  // it again would hold it at the edge, flipping each frame. At age 900 the bouncing ends.
  const std::vector<Case> cases = {
      {"past the right, moving out", {2.3f, 0, 0}, {1, 0, 0}, 0, {-1, 0, 0}},
      {"past the right, moving back", {2.3f, 0, 0}, {-1, 0, 0}, 0, {-1, 0, 0}},
      {"past the left, moving out", {-2.3f, 0, 0}, {-1, 0, 0}, 0, {1, 0, 0}},
      {"above the top, moving up", {0, 1.3f, 0}, {0, 1, 0}, 0, {0, -1, 0}},
      {"below the bottom, moving down", {0, -1.3f, 0}, {0, -1, 0}, 0, {0, 1, 0}},
      {"too old", {2.3f, 0, 0}, {1, 0, 0}, 900, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    const u32 item = g.spawn_item(0x2002, c.at, c.direction);
    g.set(item + kAge, static_cast<u32>(c.age));
    item_step(g, item);
    EXPECT_EQ(g.real(item + kDir), c.want.x);
    EXPECT_EQ(g.real(item + kDir + 4), c.want.y);
  }
}

TEST(ScnItemSyncPart, PositionAndElevationUnlessTheAngleIsKept) {
  struct Case {
    u32 flags;
    float want_rotation;
  };
  // Direction (1, 1) has an elevation of 45 degrees, which the step writes to the part's z
  // rotation. Flag 0x1000 keeps the item's own angle, 0 from the spawn.
  for (const Case c : {Case{0x2, 45.0f}, Case{0x1002, 0.0f}}) {
    ScnGuest g;
    const u32 part = g.parts(1);
    const u32 item = g.call(symbols::sym_ScnItemNew, {part});
    g.spawn_item(c.flags, {0.5f, 0.25f, 0}, {1, 1, 0});
    item_step(g, item);
    EXPECT_NEAR(g.real(part + kPartPosX), 0.5f, 1e-6) << "a world part's position";
    EXPECT_NEAR(g.real(part + kPartRotZ), c.want_rotation, 0.01f) << c.flags;
  }
}

// An item and an actor, each with a sphere of 0.1 at its part's origin; the actor's part at x.
struct HitScene {
  // The members initialise in this order and each uses the ones above it: the guest must exist
  // before parts are made, and the parts before the records are bound to them.
  ScnGuest g;
  u32 parts = g.parts(4);
  u32 actor_part = parts + kPartBytes;
  u32 actor = g.call(symbols::sym_ScnActorNew, {actor_part});
  u32 item = g.call(symbols::sym_ScnItemNew, {parts});

  HitScene(u32 item_flags, float actor_x, u32 owner_is_actor = 0) {
    g.spawn_actor(0, {0, 0, 0});
    g.set(actor + kActorLife, 1000);
    // A freshly spawned actor is in state 1 and cannot be hit, so it is made live by hand instead
    // of by stepping it.
    g.set(actor + kActorState, 2);
    // Byte 48 is the thirteenth float of the matrix, the x of its translation.
    g.set_real(actor_part + kPartMatrix + 48, actor_x);
    g.op(kActorVolume, {actor, 0, 0, 0, bits(0.1f)});
    // The actor is spawned before the item because the item may name it as its owner.
    g.spawn_item(item_flags, {0, 0, 0}, {1, 0, 0}, owner_is_actor != 0 ? actor : 0);
    g.set(item + kItemDamage, 250);
    g.op(kItemVolume, {item, 0, 0, 0, bits(0.1f)});
  }
};

TEST(ScnItemHit, ActorsTakeTheDamageOfTheFirstContact) {
  struct Case {
    std::string name;
    u32 flags;
    float actor_x;
    bool owned;
    u32 result;
    int32_t life;
  };
  // Flag 0x10 lets an item hit actors, 0x40 lets it hit its owner and 0x800 turns collision off.
  // Two radii of 0.1 meet at 0.15 but not at 0.25. An enemy shot does 250 / 100 = 2.5, cut to 2,
  // so 998 remain.
  const std::vector<Case> cases = {
      {"player shot", 0x12, 0.15f, false, 1, 750},
      {"enemy shot: a hundredth", 0x14, 0.15f, false, 1, 998},
      {"out of reach", 0x12, 0.25f, false, 0, 1000},
      {"without the actor flag", 0x02, 0.15f, false, 0, 1000},
      {"its own owner", 0x12, 0.15f, true, 0, 1000},
      {"its own owner, allowed", 0x52, 0.15f, true, 1, 750},
      {"no collision", 0x812, 0.15f, false, 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitScene s(c.flags, c.actor_x, c.owned);
    EXPECT_EQ(item_step(s.g, s.item), c.result);
    EXPECT_EQ(s.g.sword(s.actor + kActorLife), c.life);
    if (c.result == 1) {
      // The item's sphere ends at x = 0.1 and the actor's begins at 0.05, and the contact is
      // halfway between them.
      EXPECT_NEAR(s.g.real(s.item + kItemContact), 0.075f, 1e-6) << "the middle of the overlap";
    }
  }
  // An actor that is new (state 1) or destroyed is not hit.
  for (const u32 state : {1u, 3u}) {
    HitScene s(0x12, 0.15f);
    s.g.set(s.actor + kActorState, state);
    if (state == 3) s.g.set(s.actor + kActorFlags, 0x1);
    EXPECT_EQ(item_step(s.g, s.item), 0u) << state;
  }
}

TEST(ScnItemHit, ThePlayerAndTheOtherSidesItems) {
  {
    ScnGuest g;
    const u32 parts = g.parts(2);
    const u32 player = g.create_player(parts);
    g.set(player, 0x1);
    const u32 item = g.call(symbols::sym_ScnItemNew, {parts + kPartBytes});
    // Flag 0x8 lets this enemy-side item hit the player.
    g.spawn_item(0x0C, {0, 0, 0}, {1, 0, 0});
    g.set(item + kItemDamage, 700);
    g.op(kItemVolume, {item, 0, 0, 0, bits(0.1f)});
    EXPECT_EQ(item_step(g, item), 1u);
    EXPECT_EQ(g.sword(player + 376), 9300);
    g.set(player, 0x11);
    g.set(player + 380, 0);
    // The result is 0 and not the 2 of an inactive item, so the hit above left the item in use and
    // only the player's flag 0x10 stops this one.
    EXPECT_EQ(item_step(g, item), 0u) << "not hittable";
  }
  struct Case {
    std::string name;
    u32 other_flags;
    bool knocked_out;
  };
  // The stepped item carries 0x20, which lets it hit items. The other one has to be of the
  // opposite side and carry 0x80; being hit clears its active bit.
  const std::vector<Case> cases = {
      {"other side, hittable", 0x84, true},
      {"other side, not hittable", 0x04, false},
      {"same side", 0x82, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    const u32 parts = g.parts(2);
    const u32 mine = g.call(symbols::sym_ScnItemNew, {parts});
    const u32 other = g.call(symbols::sym_ScnItemNew, {parts + kPartBytes});
    g.spawn_item(0x22, {0, 0, 0}, {1, 0, 0});
    g.spawn_item(c.other_flags, {0, 0, 0}, {1, 0, 0});
    g.op(kItemVolume, {mine, 0, 0, 0, bits(0.1f)});
    g.op(kItemVolume, {other, 0, 0, 0, bits(0.1f)});
    EXPECT_EQ(item_step(g, mine), c.knocked_out ? 1u : 0u);
    EXPECT_EQ((g.word(other) & 1) == 0, c.knocked_out);
  }
}

// The reach grows by the beam's speed each step and stops at 8: 3, 6, then 8 instead of 9.
TEST(ScnItemStep, BeamReachGrowsWithinEightAndEndsWithItsOwner) {
  ScnGuest g;
  const u32 parts = g.parts(3);
  const u32 owner = g.call(symbols::sym_ScnActorNew, {parts});
  const u32 beam = g.call(symbols::sym_ScnItemNew, {parts + kPartBytes});
  g.spawn_actor(0, {0, 0, 0});
  // The owner's part at (1, 0, 0), its x axis along +y; the beam turned back by -90 degrees.
  set_matrix(g, parts + kPartMatrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1});
  // 0x504 joins the beam flag 0x100, the enemy side 0x4 and 0x400. Without 0x400 the beam would be
  // removed at once, since its position runs far past the screen's edge.
  g.spawn_item(0x504, {0, 0, 0}, {1, 0, 0}, owner, 9, -90.0f);
  g.set_real(beam + kItemSpeed, 3.0f);
  // A capsule from the owner's part origin to the beam's own part origin.
  g.op(kItemCapsule, {beam, 1, 0, 0, 0, 0, 0, 0, 0, bits(0.05f)});
  for (const float reach : {3.0f, 6.0f, 8.0f, 8.0f}) {
    EXPECT_EQ(item_step(g, beam), 0u);
    EXPECT_FLOAT_EQ(g.real(beam + kReach), reach);
    EXPECT_NEAR(g.real(beam + kDir), 1.0f, 1e-3) << "the owner's axis turned by the beam's angle";
    EXPECT_NEAR(g.real(beam + kItemPos), 1.0f + reach, 1e-3) << "the capsule's start plus the reach";
  }
  // The owner destroyed: the beam is released and removed.
  g.set(owner + kActorFlags, 0x1);
  // The step sees the owner's destroyed flag without the owner having been stepped or reset first.
  EXPECT_EQ(item_step(g, beam), 2u);
  EXPECT_EQ(g.word(beam + kVolumes), 0u);
}

TEST(ScnItemHit, ABeamsReachIsCutAtItsContact) {
  ScnGuest g;
  const u32 parts = g.parts(3);
  const u32 actor = g.call(symbols::sym_ScnActorNew, {parts + 2 * kPartBytes});
  const u32 beam = g.call(symbols::sym_ScnItemNew, {parts + kPartBytes});
  g.spawn_actor(0, {0, 0, 0});
  g.set(actor + kActorState, 2);
  g.set(actor + kActorLife, 100);
  // The actor's sphere of 0.5 at (6, 0, 0); the beam's capsule from (1, 0, 0) to (9, 0, 0).
  g.set_real(parts + 2 * kPartBytes + kPartMatrix + 48, 6.0f);
  g.op(kActorVolume, {actor, 0, 0, 0, bits(0.5f)});
  g.set_real(parts + kPartMatrix + 48, 1.0f);
  g.set_real(parts + kPartBytes + kPartMatrix + 48, 9.0f);
  // The beam is spawned without an owner, and its capsule starts at the player's part, the one at
  // x = 1.
  g.create_player(parts);
  g.spawn_item(0x512, {0, 0, 0}, {1, 0, 0});
  g.set_real(beam + kItemSpeed, 3.0f);
  g.set(beam + kItemDamage, 30);
  g.op(kItemCapsule, {beam, 1, 0, 0, 0, 0, 0, 0, 0, bits(0.05f)});
  EXPECT_EQ(item_step(g, beam), 1u);
  // The near side of the sphere: 6 - 0.5.
  EXPECT_NEAR(g.real(beam + kItemContact), 5.5f, 1e-4);
  // The speed is taken off because the next step adds it again: 1.5 + 3 brings the beam back to
  // 4.5, just at the contact.
  EXPECT_NEAR(g.real(beam + kReach), 4.5f - 3.0f, 1e-4) << "from its start to the contact, less its speed";
  EXPECT_EQ(g.sword(actor + kActorLife), 70);
}

}  // namespace
}  // namespace scn_test
