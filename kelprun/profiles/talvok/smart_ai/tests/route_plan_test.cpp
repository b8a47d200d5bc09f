// Route plans: how start_ai_route builds them from the brain's draws, and the outcomes
// step_ai_route watches a press to (came out, hit, guarded, lost), with every counter after each.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "brain/ai_tiers.h"
#include "routes/route_plan.h"
#include "smart_ai_fixture.h"

namespace talvok::smart_ai_test {
namespace {

using Counters = std::array<u64, 36>;

// Turns the statistics into one comparable array, so a check covers all 36 counters, those that
// should have stayed 0 included. The array must be as large as AiStats.
Counters counters(const AiStats& stats) {
  Counters out;
  std::memcpy(out.data(), &stats, sizeof stats);
  return out;
}

struct RouteBuild {
  const char* name;
  i32 tier;
  float spirit;
  RouteRequest request;
  std::function<bool(ModelRng&)> draws;  // which brains give this case
  std::vector<u32> steps;
  u32 ender;
};

// The predicates must draw in the same order as start_ai_route, since each call moves the
// generator on. With the art allowed and the gauge at 1.0 or more, it first rolls for the art and
// then for which one. Otherwise the first roll is for an ender, under 95 at tier 6, and the next
// draw modulo 3 picks 0x50, 0x48 or 0x42.
TEST(RoutePlan, BuildsSpiritArtsAndStringsFromTheDraws) {
  // Accepts the first fighter tried. It is for tier 1, where the result depends on no draw.
  const auto never = [](ModelRng&) { return true; };
  // Five steps asked become three at tier 6, two when an ender follows, and two at tier 1. Without
  // an ender a plan of several steps finishes on 0x40, the low opener replaces the first step with
  // 0x42, and a request for no steps still gives one.
  const RouteBuild cases[] = {
      {"spirit art 0x90", 6, 1.0f, {5, true, false, "punish", true},
       [](ModelRng& m) { return m.percent() < 90 && m.percent() < 50; }, {}, 0x90},
      {"spirit art 0x30", 6, 1.5f, {5, true, false, "punish", true},
       [](ModelRng& m) { return m.percent() < 90 && m.percent() >= 50; }, {}, 0x30},
      {"gauge short of 1.0: a string", 6, 0.99f, {5, true, false, "punish", true},
       [](ModelRng& m) { return m.percent() >= 95; }, {0x80, 0x80, 0x40}, 0},
      {"ender 0x50 caps at 2", 6, 0.0f, {5, true, false, "string", false},
       [](ModelRng& m) { return m.percent() < 95 && m.next() % 3 == 0; }, {0x80, 0x80}, 0x50},
      {"ender 0x48", 6, 0.0f, {5, true, false, "string", false},
       [](ModelRng& m) { return m.percent() < 95 && m.next() % 3 == 1; }, {0x80, 0x80}, 0x48},
      {"ender 0x42 after the low opener", 6, 0.0f, {5, true, true, "string", false},
       [](ModelRng& m) { return m.percent() < 95 && m.next() % 3 == 2; }, {0x42, 0x80}, 0x42},
      {"spirit art not allowed", 6, 1.0f, {3, true, true, "frame trap", false},
       [](ModelRng& m) { return m.percent() >= 95; }, {0x42, 0x80, 0x40}, 0},
      {"tier 1 draws nothing", 1, 1.0f, {5, true, false, "punish", true}, never, {0x80, 0x40}, 0},
      {"one step with the opener", 2, 0.0f, {1, true, true, "string", false},
       [](ModelRng& m) { return m.percent() >= 25; }, {0x42}, 0},
      {"one step alone", 2, 0.0f, {1, true, false, "string", false},
       [](ModelRng& m) { return m.percent() >= 25; }, {0x80}, 0},
      {"no steps asked still gives one", 2, 0.0f, {0, true, false, "string", false},
       [](ModelRng& m) { return m.percent() >= 25; }, {0x80}, 0},
  };
  for (const RouteBuild& c : cases) {
    SCOPED_TRACE(c.name);
    // fighter_where finds a fighter whose seed gives the wanted draws, and the brain made from it
    // then repeats them.
    AiBrain brain = init_ai_brain(1, fighter_where(1, c.draws));
    // Leftover presses and a running ghost: the new route must throw out both, or they would mix
    // with its own presses.
    brain.queue.assign(3, 0x10);
    brain.playing_ghost = true;
    start_ai_route(brain, ai_tier_row(c.tier), c.spirit, c.request);
    EXPECT_EQ(brain.route.steps, c.steps);
    EXPECT_EQ(brain.route.ender, c.ender);
    EXPECT_EQ(brain.route.name, c.request.name);
    EXPECT_EQ(brain.route.confirm, c.request.confirm);
    EXPECT_TRUE(brain.route_active);
    EXPECT_TRUE(brain.queue.empty());
    EXPECT_FALSE(brain.playing_ghost);
    EXPECT_EQ(brain.stats.routes, 1u);
  }
}

// A brain's route driven against a hand-built opponent.
struct RouteRun : SmartAiFixture {
  AiBrain brain;
  i32 tier = 6;

  // Seats the battle and makes a new brain, so the counters start at 0 and show just this route.
  void begin(u32 fighter, float spirit, RouteRequest request) {
    seat_battle();
    brain = init_ai_brain(1, fighter);
    start_ai_route(brain, ai_tier_row(tier), spirit, request);
  }
  // One tick of the route; the result is the word pressed, 0 for none. The opponent is read from
  // memory, so a test sets the player's damage or flags before the step that should see them.
  u32 step(i32 own_phase, i32 own_action = 0) {
    return step_ai_route(brain, ai_tier_row(tier), rt.memory, kPlayer, own_phase, own_action, 1);
  }
  // The press comes out on the tick after it (own phase 2), then the two waiting ticks pass.
  void come_out() {
    EXPECT_EQ(step(2), 0u);
    EXPECT_EQ(step(2), 0u);
  }
  // Fields not named stay 0, so a comparison also fails on a counter that should not have moved.
  Counters expected(std::initializer_list<std::pair<u64 AiStats::*, u64>> set) const {
    AiStats stats{};
    for (const auto& [field, value] : set) stats.*field = value;
    return counters(stats);
  }
};

TEST_F(RouteRun, AConfirmedPressThatWhiffsEndsOnceItIsOut) {
  // A roll of 95 or more gives no ender, so only the plain steps matter here.
  begin(fighter_where(1, [](ModelRng& m) { return m.percent() >= 95; }), 0, {5, true, false, "punish", true});
  EXPECT_EQ(step(0), 0x80u);
  EXPECT_EQ(brain.why, "punish");
  come_out();
  EXPECT_EQ(step(1), 0u);
  EXPECT_EQ(step(1), 0u) << "still out: the route waits";
  EXPECT_TRUE(brain.route_active);
  // The move has ended with neither a hit nor a guard seen, and only now is the press a whiff.
  // While it was out, in phase 1, it could still have landed.
  EXPECT_EQ(step(4), 0u);
  EXPECT_FALSE(brain.route_active);
  EXPECT_EQ(brain.why, "route whiffed");
  EXPECT_FALSE(brain.after_block);
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1}, {&AiStats::whiffed, 1}}));
}

TEST_F(RouteRun, AGuardedPressEndsBlockedAndArmsTheFrameTrap) {
  begin(fighter_where(1, [](ModelRng& m) { return m.percent() >= 95; }), 0, {5, true, false, "string", false});
  // Stale values from an earlier block. The new block must reset both, or the follow-up would
  // count from the old one.
  brain.since_block = 9;
  brain.burst_cancel_tried = true;
  EXPECT_EQ(step(0), 0x80u);
  come_out();
  set_flags(kPlayer, 0x20000);
  // A guard ends the route at once, while the press is still out, unlike a whiff.
  EXPECT_EQ(step(1), 0u);
  EXPECT_FALSE(brain.route_active);
  EXPECT_EQ(brain.why, "route blocked");
  EXPECT_TRUE(brain.after_block);
  EXPECT_EQ(brain.since_block, 0);
  EXPECT_FALSE(brain.burst_cancel_tried);
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1}, {&AiStats::blocked, 1}}));
}

TEST_F(RouteRun, GuardingByPlayStateFiveCountsAsBlocked) {
  begin(fighter_where(1, [](ModelRng& m) { return m.percent() >= 95; }), 0, {5, true, false, "string", false});
  EXPECT_EQ(step(0), 0x80u);
  come_out();
  // The play state alone says guarding here, with no flag set. The step is given phase 4, which
  // ends a whiffed press, so the guard is checked before the whiff.
  put_word(kPlayer, 544, 5);
  EXPECT_EQ(step(4), 0u);
  EXPECT_EQ(brain.why, "route blocked");
}

TEST_F(RouteRun, APressThatNeverComesOutIsLostAfterTenTicks) {
  begin(fighter_where(1, [](ModelRng& m) { return m.percent() >= 95; }), 0, {5, true, false, "punish", true});
  EXPECT_EQ(step(0, 3), 0x80u);
  // Two waiting ticks and nine of the ten timeout ticks pass in silence; the twelfth step after
  // the press gives it up.
  for (int i = 0; i < 2 + 9; ++i) ASSERT_EQ(step(0, 3), 0u) << i;
  EXPECT_TRUE(brain.route_active) << "one tick of the timeout left";
  EXPECT_EQ(step(0, 3), 0u);
  EXPECT_FALSE(brain.route_active);
  EXPECT_EQ(brain.why, "press lost");
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1}, {&AiStats::dropped, 1}}));
}

TEST_F(RouteRun, AStringPressesOnWithoutLookingAndItsEnderFollowsAHit) {
  const u32 fighter = fighter_where(1, [](ModelRng& m) { return m.percent() < 95 && m.next() % 3 == 1; });
  begin(fighter, 0, {5, false, false, "string", false});
  ASSERT_EQ(brain.route.steps, (std::vector<u32>{0x80, 0x80}));
  EXPECT_EQ(step(0), 0x80u);
  come_out();
  EXPECT_EQ(step(1), 0x80u) << "the first press whiffed: a string goes on";
  come_out();
  // A hit is seen as a rise in the opponent's damage, here from 0 to 12.
  set_damage(kPlayer, 12);
  EXPECT_EQ(step(1), 0x48u) << "the last step hit: the ender";
  EXPECT_TRUE(brain.route.ender_pressed);
  // Action 200 shows the ender coming out, which counts it in special_enders_out as well as
  // special_enders.
  EXPECT_EQ(step(1, 200), 0u);
  EXPECT_EQ(step(1, 200), 0u);
  EXPECT_EQ(step(1, 200), 0u) << "out, neither hit nor guarded yet";
  EXPECT_TRUE(brain.route_active);
  // The end of the ender's move closes the route quietly: the reason stays the route's name and no
  // whiff is counted, though the ender touched nothing.
  EXPECT_EQ(step(0, 200), 0u);
  EXPECT_FALSE(brain.route_active);
  EXPECT_EQ(brain.why, "string");
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1},
                                             {&AiStats::special_enders, 1},
                                             {&AiStats::special_enders_out, 1}}));
}

TEST_F(RouteRun, AStringWhoseLastStepMissesEndsWhiffedWithoutItsEnder) {
  const u32 fighter = fighter_where(1, [](ModelRng& m) { return m.percent() < 95 && m.next() % 3 == 0; });
  begin(fighter, 0, {5, false, false, "string", false});
  EXPECT_EQ(step(0), 0x80u);
  come_out();
  set_damage(kPlayer, 12);
  EXPECT_EQ(step(1), 0x80u);
  come_out();
  // The damage still stands at 12 from the first press. Only a rise since the last press counts as
  // its hit, so this one whiffed and the ender is not pressed.
  EXPECT_EQ(step(0), 0u);
  EXPECT_EQ(brain.why, "route whiffed");
  EXPECT_FALSE(brain.route.ender_pressed);
}

TEST_F(RouteRun, ALostPressAfterAHitPressesTheEnder) {
  const u32 fighter = fighter_where(1, [](ModelRng& m) { return m.percent() < 95 && m.next() % 3 == 0; });
  begin(fighter, 0, {5, true, false, "punish", true});
  EXPECT_EQ(step(0), 0x80u);
  come_out();
  set_damage(kPlayer, 12);
  // A copy of the generator looks ahead at the confirm roll without using it up. Tier 6 confirms
  // on a roll under 99.
  ModelRng model{brain.rng};
  const bool confirmed = model.percent() < 99;
  ASSERT_TRUE(confirmed) << "pick another seed";
  EXPECT_EQ(step(1, 0), 0x80u);
  for (int i = 0; i < 11; ++i) ASSERT_EQ(step(0, 0), 0u);
  // The same twelve ticks as a lost press, but since an earlier press hit, the route goes to its
  // ender instead of dropping.
  EXPECT_EQ(step(0, 0), 0x50u) << "the second press never came out, the first hit";
  EXPECT_EQ(brain.stats.special_enders, 1u);
  EXPECT_EQ(brain.stats.confirmed, 1u);
  EXPECT_EQ(brain.stats.dropped, 0u);
}

TEST_F(RouteRun, ASpiritArtPressesAtOnceAndComesOutAs192Or193) {
  begin(fighter_where(1, [](ModelRng& m) { return m.percent() < 90 && m.percent() < 50; }), 1.0f,
        {5, true, false, "punish", true});
  EXPECT_EQ(step(0, 0), 0x90u);
  EXPECT_EQ(brain.stats.spirit_arts, 1u);
  EXPECT_EQ(step(2, 192), 0u);
  EXPECT_EQ(step(2, 192), 0u);
  EXPECT_EQ(step(1, 192), 0u);
  // This flag marks the opponent as hit, without any change in damage.
  set_flags(kPlayer, 0x100000);
  EXPECT_EQ(step(1, 192), 0u) << "it hit: the route ends";
  EXPECT_FALSE(brain.route_active);
  EXPECT_EQ(counters(brain.stats),
            expected({{&AiStats::routes, 1}, {&AiStats::spirit_arts, 1}, {&AiStats::spirit_arts_out, 1}}));
}

TEST_F(RouteRun, ASpiritArtThatComesOutAsAnotherMoveCountsAsNoEnderOut) {
  begin(fighter_where(1, [](ModelRng& m) { return m.percent() < 90 && m.percent() < 50; }), 1.0f,
        {5, true, false, "punish", true});
  EXPECT_EQ(step(0, 0), 0x90u);
  // Action 16 is neither 192 nor 193, so the art counts as pressed but not as come out. The hit
  // still ends the route in the same way.
  EXPECT_EQ(step(2, 16), 0u) << "out as the fighter's punch";
  EXPECT_EQ(step(2, 16), 0u);
  EXPECT_EQ(step(1, 16), 0u);
  set_flags(kPlayer, 0x100000);
  EXPECT_EQ(step(1, 16), 0u);
  EXPECT_FALSE(brain.route_active);
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1}, {&AiStats::spirit_arts, 1}}));
}

// A confirmed route of three hitting presses, at a tier and seed; the outcome's name.
std::string confirmed_run(RouteRun& run, u32 fighter) {
  // The damage of the run before is cleared before the new route starts, so that this run's first
  // rise of 10 is seen as a rise.
  run.set_damage(kPlayer, 0);
  run.begin(fighter, 0, {5, true, false, "punish", true});
  u32 damage = 0;
  for (int press = 0; press < 4 && run.brain.route_active; ++press) {
    // The first press is made from phase 0, the later ones while the last press is still out. A 0
    // here means that the route has ended or pressed nothing more.
    if (run.step(press == 0 ? 0 : 1) == 0) break;
    run.come_out();
    // The damage goes 10, 20, 30, a fresh rise for each press, so each of them hits.
    run.set_damage(kPlayer, damage += 10);
  }
  // A route still running after the loop gets one more step, to judge its last press.
  if (run.brain.route_active) run.step(1);
  return run.brain.why;
}

TEST_F(RouteRun, TierOneConfirmsAndDropsByItsRolls) {
  tier = 1;
  // Tier 1 draws nothing while building the route, so the first draw is the confirm roll: under 20
  // confirms. A miss ends the route without touching any counter but routes.
  const u32 missed = fighter_where(1, [](ModelRng& m) { return m.percent() >= 20; });
  EXPECT_EQ(confirmed_run(*this, missed), "confirm missed");
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1}}));
  // The second draw is the drop roll, and under 35 drops. The route was confirmed first, so both
  // counters show 1.
  const u32 dropped = fighter_where(1, [](ModelRng& m) { return m.percent() < 20 && m.percent() < 35; });
  EXPECT_EQ(confirmed_run(*this, dropped), "route dropped");
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1}, {&AiStats::confirmed, 1}, {&AiStats::dropped, 1}}));
  // A drop roll follows each continuation: after the first press and after the last.
  const u32 kept =
      fighter_where(1, [](ModelRng& m) { return m.percent() < 20 && m.percent() >= 35 && m.percent() >= 35; });
  EXPECT_EQ(confirmed_run(*this, kept), "punish") << "two steps at tier 1, both hit: a quiet end";
  EXPECT_EQ(counters(brain.stats), expected({{&AiStats::routes, 1}, {&AiStats::confirmed, 1}}));
}

TEST_F(RouteRun, TierSixNeverDrops) {
  int confirmed = 0;
  // 200 fighters 16 bytes apart are 200 fixed seeds, so the outcome is the same on each run.
  for (u32 fighter = 0x09000000; fighter < 0x09000000 + 200 * 0x10; fighter += 0x10) {
    const std::string why = confirmed_run(*this, fighter);
    ASSERT_NE(why, "route dropped") << std::hex << fighter;
    ASSERT_EQ(brain.stats.dropped, 0u);
    // Each run has a new brain, so its counter holds that run alone and has to be summed here.
    confirmed += static_cast<int>(brain.stats.confirmed);
  }
  // 99 % of 200 is 198; the bound of 190 leaves room for the luck of the seeds.
  EXPECT_GT(confirmed, 190) << "99 % confirm";
}

TEST(RoutePresses, QueueHoldsAndReleasesByTheTickScale) {
  AiBrain brain = init_ai_brain(1, kCpu);
  brain.playing_ghost = true;
  // One tick held and three released, at a scale of 2, give two words and six zeros for each
  // press, 16 in all. The release also follows the last press, so whatever is queued next starts
  // from open buttons.
  queue_ai_presses(brain, {0x40, 0x10}, 1, 3, 2);
  EXPECT_FALSE(brain.playing_ghost);
  EXPECT_EQ(std::vector<u32>(brain.queue.begin(), brain.queue.end()),
            (std::vector<u32>{0x40, 0x40, 0, 0, 0, 0, 0, 0, 0x10, 0x10, 0, 0, 0, 0, 0, 0}));
  // Taking a word removes it from the front, which leaves 15.
  EXPECT_EQ(pop_ai_input(brain), 0x40u);
  EXPECT_EQ(brain.queue.size(), 15u);

  AiBrain side = init_ai_brain(1, kCpu);
  // The copied generator foretells the side: a roll under 50 gives 1, else 2.
  ModelRng model{side.rng};
  const u32 word = model.percent() < 50 ? 1 : 2;
  // Set beforehand to show that a new sidestep clears it, since it belongs to the evade before.
  side.evade_touched = true;
  queue_sidestep(side, 1);
  // Two ticks of the direction and two of release, at a scale of 1.
  EXPECT_EQ(std::vector<u32>(side.queue.begin(), side.queue.end()), (std::vector<u32>{word, word, 0, 0}));
  EXPECT_FALSE(side.evade_touched);
  EXPECT_EQ(side.evade_window, 30);
  EXPECT_EQ(side.sidestep_watch, 8);
  EXPECT_EQ(side.stats.sidesteps, 1u);
}

}  // namespace
}  // namespace talvok::smart_ai_test
