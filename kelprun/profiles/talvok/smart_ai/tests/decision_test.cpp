// The decision of each tick through the hook before the game's input routine, on hand-built
// fighters whose words the test scripts tick by tick: every item in its order with thresholds
// just inside and outside, at 30 and 60 Hz, the words and reasons worked out from the brain's
// own draws.
#include <gtest/gtest.h>

#include <cstring>

#include "brain/ai_tiers.h"
#include "smart_ai_fixture.h"

namespace talvok::smart_ai_test {
namespace {

// Each case runs at scale 1 and scale 2, so tick counts are written as multiples of scale(). A
// case seats the fighters with seat_cpu, sets phases, flags or brain state, and then ticks. The
// lambda given to seat_cpu consumes draws from a model generator in the order the decision will,
// and a fighter is looked for whose brain draws accordingly. Adding a draw to the decision
// therefore breaks cases whose own rules did not change.
struct Decisions : SmartAiFixture, ::testing::WithParamInterface<int> {
  u32 cpu = kCpu;
  i32 scale() const { return GetParam(); }

  void SetUp() override {
    SmartAiFixture::SetUp();
    set_sixty_hz(GetParam() == 2);
    // The percentages in the lambdas, such as 96, 98 or 85, belong to this tier. A case that
    // changes the tier must not rely on them.
    set_ai_tier(6);
    start();
  }
  // A fresh scene: a CPU fighter whose brain draws what the case wants, seated `distance` from
  // the player, no brain yet.
  void seat_cpu(float distance, const std::function<bool(ModelRng&)>& wanted) {
    cpu = fighter_where(1, wanted);
    for (const u32 fighter : {kPlayer, cpu}) {
      // Both fighters are wiped, because a case may seat several scenes and flags, damage or
      // phases of the last one would leak into the next.
      for (u32 offset = 0; offset < 7200; offset += 4) put_word(fighter, offset, 0);
    }
    // Without this the next scene would go on with a brain whose generator has already advanced,
    // and references taken from early_brain() or cpu_brain() end here.
    smart_ai_state().brains.clear();
    seat_battle(distance, cpu);
  }
  // The brain made before its first tick, to start from a state the case needs.
  AiBrain& early_brain() { return smart_ai_state().brains.emplace_back(init_ai_brain(1, cpu)); }
  u32 tick() { return input_call(cpu); }
  const AiBrain& cpu_brain() { return brain(cpu); }
};

// 1.4 x 1.35 = 1.89, so the two scenes below stand at 1.88 and 1.90.
const float kDefenceReach = 1.4f * 1.35f;

TEST_P(Decisions, DefendsAnAttackInsideItsReachAndNotBeyond) {
  // The first draw, below 96, decides to defend; the second, 50 or more, chooses the guard over
  // the sidestep.
  seat_cpu(kDefenceReach - 0.01f, [](ModelRng& m) { return m.percent() < 96 && m.percent() >= 50; });
  set_phase(kPlayer, 2);
  EXPECT_EQ(tick(), 4u) << "back: the player stands in front";
  EXPECT_EQ(cpu_brain().why, "guard");
  EXPECT_EQ(cpu_brain().stats.guards, 1u);
  EXPECT_EQ(tick(), 4u) << "the decision holds for the attack";
  // The counter stays at 1 because a held guard is one decision, not one per tick.
  EXPECT_EQ(cpu_brain().stats.guards, 1u);

  // Beyond the reach the CPU walks in, or waits by the reach it reads (a draw below 30).
  seat_cpu(kDefenceReach + 0.01f, [](ModelRng& m) { return m.percent() >= 30; });
  EXPECT_EQ(tick(), 8u);
  EXPECT_EQ(cpu_brain().why, "");
  EXPECT_EQ(cpu_brain().stats.guards, 0u);
}

TEST_P(Decisions, TheLearnedReachWidensTheDefence) {
  // 2.0 x 1.35 - 0.01 = 2.69, well beyond the 1.89 of the default reach, so only the learned reach
  // can explain a guard here.
  seat_cpu(2.0f * 1.35f - 0.01f, [](ModelRng& m) { return m.percent() < 96 && m.percent() >= 50; });
  early_brain().opponent_reach = 2.0f;
  set_phase(kPlayer, 1);
  EXPECT_EQ(tick(), 4u);
  EXPECT_EQ(cpu_brain().why, "guard");
}

TEST_P(Decisions, AnAttackStillStartingIsSidestepped) {
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 96 && m.percent() < 50; });
  // The model repeats the brain's draws from the same seed: two are spent on defending and on
  // sidestepping, and the third picks the side.
  ModelRng model = ModelRng::for_brain(1, cpu);
  model.percent();
  model.percent();
  const u32 side = model.percent() < 50 ? 1 : 2;
  set_phase(kPlayer, 2);
  EXPECT_EQ(tick(), side);
  EXPECT_EQ(cpu_brain().why, "sidestep");
  EXPECT_EQ(cpu_brain().stats.sidesteps, 1u);
  EXPECT_EQ(cpu_brain().stats.guards, 0u);
  EXPECT_EQ(cpu_brain().evade_window, 30 * scale());
  // queue_sidestep holds the word for 2 x S ticks, so the second tick repeats it at both rates.
  EXPECT_EQ(tick(), side) << "the queue goes on";
}

TEST_P(Decisions, AFighterGuardingKeepsGuardingAtAnyRange) {
  seat_cpu(6.0f, [](ModelRng&) { return true; });
  // The CPU is already in guard, which has to keep the guard up at a distance of 6, far outside
  // the defence reach.
  set_flags(cpu, 0x20000);
  set_phase(kPlayer, 1);
  EXPECT_EQ(tick(), 4u);
  // An unchanged generator state is the proof that no draw was made; comparing only the word would
  // not show it.
  EXPECT_EQ(cpu_brain().rng, ModelRng::for_brain(1, cpu).x) << "no roll";
  EXPECT_EQ(cpu_brain().why, "");
  EXPECT_EQ(cpu_brain().stats.ticks_blocking, 1u);
}

TEST_P(Decisions, TheBackDirectionFollowsWhereTheOpponentStands) {
  seat_cpu(6.0f, [](ModelRng&) { return true; });
  put_word(cpu, 1328, 0);  // facing +z, away from the player
  set_flags(cpu, 0x20000);
  set_phase(kPlayer, 1);
  // With the facing turned round, back and forward swap, so holding back is 8 where the case
  // before gave 4.
  EXPECT_EQ(tick(), 8u);
}

TEST_P(Decisions, PunishesInsideItsReachAndClosesInInsideAPunishWindow) {
  // 1.4 x 1.25 = 1.75, so the first scene stands at 1.74 and the second at 1.76.
  seat_cpu(1.4f * 1.25f - 0.01f, [](ModelRng& m) { return m.percent() < 98; });
  set_phase(kPlayer, 4);
  // The punish starts a route, and its first tick returns the opening step at once.
  EXPECT_EQ(tick(), 0x80u);
  EXPECT_EQ(cpu_brain().why, "punish");
  EXPECT_EQ(cpu_brain().stats.punishes, 1u);
  EXPECT_TRUE(cpu_brain().route_active);

  seat_cpu(1.4f * 1.25f + 0.01f, [](ModelRng& m) { return m.percent() >= 30; });
  set_phase(kPlayer, 4);
  EXPECT_EQ(tick(), 8u) << "out of reach without a window: walk in";
  EXPECT_EQ(cpu_brain().stats.punishes, 0u);

  // 1.4 x 2.2 = 3.08 is the limit for closing in. The window is set by hand, since this scene has
  // no evade to open it.
  seat_cpu(1.4f * 2.2f - 0.01f, [](ModelRng&) { return true; });
  early_brain().punish_window = 5;
  set_phase(kPlayer, 4);
  EXPECT_EQ(tick(), 8u);
  EXPECT_EQ(cpu_brain().why, "close in to punish");
  // Closing in is decided without a draw, which is why the lambda accepts any generator.
  EXPECT_EQ(cpu_brain().rng, ModelRng::for_brain(1, cpu).x);

  seat_cpu(1.4f * 2.2f + 0.01f, [](ModelRng& m) { return m.percent() >= 30; });
  put_float(cpu, 652, 0);  // no gauge to charge
  early_brain().punish_window = 5;
  set_phase(kPlayer, 4);
  // Beyond 3.08 the word is forward again, so the empty reason is what tells plain walking from
  // closing in.
  EXPECT_EQ(tick(), 8u);
  EXPECT_EQ(cpu_brain().why, "");
}

TEST_P(Decisions, AnEvadeOpensAPunishWindowAtFiftyPercentOrMore) {
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 98; });
  // An open evade window and an opponent in phase 4 make an evade. The punish window it opens is
  // spent by the punish on the same tick, so both counters read 1 and both windows 0.
  early_brain().evade_window = 5;
  set_phase(kPlayer, 4);
  EXPECT_EQ(tick(), 0x80u);
  const AiBrain& b = cpu_brain();
  EXPECT_EQ(b.stats.evades, 1u);
  EXPECT_EQ(b.stats.punished, 1u);
  EXPECT_EQ(b.punish_window, 0);
  EXPECT_EQ(b.evade_window, 0);

  seat_cpu(1.0f, [](ModelRng&) { return true; });
  early_brain().evade_window = 5;
  set_flags(cpu, 0x20000);  // guarded in the window: no evade
  set_phase(kPlayer, 4);
  tick();
  EXPECT_EQ(cpu_brain().stats.evades, 0u);
  EXPECT_EQ(cpu_brain().punish_window, 0);
}

TEST_P(Decisions, AntiAirsAnOpponentAboveSixTenths) {
  // The two heights stand on either side of 0.6, with the same draw wanted for both.
  for (const float height : {0.61f, 0.59f}) {
    seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 92; });
    place(kPlayer, 0, height, 0);
    const u32 w = tick();
    if (height > 0.6f) {
      EXPECT_EQ(w, 0x40u);
      EXPECT_EQ(cpu_brain().why, "anti-air");
      // The press is held S ticks and released for 3 x S, and one word has already been taken: 3
      // are left at scale 1 and 7 at scale 2.
      EXPECT_EQ(cpu_brain().queue.size(), static_cast<std::size_t>(scale() - 1 + 3 * scale()));
      EXPECT_EQ(cpu_brain().stats.anti_airs, 1u);
    } else {
      EXPECT_EQ(cpu_brain().stats.anti_airs, 0u);
      EXPECT_NE(cpu_brain().why, "anti-air");
    }
  }
}

TEST_P(Decisions, ChargesFromBeyondBothReaches) {
  // The limit is 1.4 x 2.2 = 3.08; 3.09 charges, and 3.07 below does not whatever is drawn.
  seat_cpu(3.09f, [](ModelRng& m) { return m.percent() < 60; });
  EXPECT_EQ(tick(), 0x10u);
  EXPECT_EQ(cpu_brain().why, "charge");
  // Ten ticks held and one released, each times S, less the word just played: 10 left at scale 1
  // and 21 at scale 2.
  EXPECT_EQ(cpu_brain().queue.size(), static_cast<std::size_t>(10 * scale() - 1 + scale())) << "10 ticks at tier 6";
  seat_cpu(3.07f, [](ModelRng&) { return true; });
  tick();
  EXPECT_EQ(cpu_brain().stats.charges, 0u);
}

TEST_P(Decisions, SidestepsARushClosingFasterThanTheTickScaleAllows) {
  for (const bool fast : {true, false}) {
    seat_cpu(2.6f, [](ModelRng& m) { return m.percent() < 16; });
    ModelRng model = ModelRng::for_brain(1, cpu);
    // The first draw, below 16, takes the sidestep; the second picks the side, as in
    // queue_sidestep.
    model.percent();
    const u32 side = model.percent() < 50 ? 1 : 2;
    // The step is divided by the scale so that the speed per second is equal at both rates. The
    // limit lies between 0.085 and 0.1 for one tick at 30 Hz, or 0.0425 and 0.05 at 60 Hz.
    const float step = fast ? 0.1f / static_cast<float>(scale()) : 0.085f / static_cast<float>(scale());
    u32 w = 0;
    // The brain sees the player one tick late (two at 60 Hz): the closing shows after the delay.
    for (i32 t = 0; t <= scale() + 1; ++t) {
      place(kPlayer, 0, 0, step * static_cast<float>(t));
      w = tick();
    }
    if (fast) {
      EXPECT_EQ(w, side);
      EXPECT_EQ(cpu_brain().why, "sidestep the rush");
    } else {
      EXPECT_EQ(w, 8u);
      EXPECT_EQ(cpu_brain().stats.sidesteps, 0u);
    }
  }
}

TEST_P(Decisions, DashesFromAfarAtOneInTen) {
  for (const bool dash : {true, false}) {
    seat_cpu(4.0f, [dash](ModelRng& m) { return (m.percent() < 10) == dash; });
    put_float(cpu, 652, 0);  // no gauge: neither charge nor power up
    EXPECT_EQ(tick(), 8u);
    // Dashing and walking both press 8 on this tick, so only the reason and the queue tell them
    // apart.
    EXPECT_EQ(cpu_brain().why, dash ? "dash" : "");
    if (dash) {
      // The dash is 3 x S words long; with one played, 2 or 5 remain.
      EXPECT_EQ(cpu_brain().queue.size(), static_cast<std::size_t>(3 * scale() - 1));
    }
  }
}

TEST_P(Decisions, FreeInRangeStartsAStringWithItsLowOpener) {
  // Below 38 the CPU attacks, and the next draw, below 20, makes the opener low, hence 0x42
  // instead of 0x80.
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 38 && m.percent() < 20; });
  EXPECT_EQ(tick(), 0x42u);
  EXPECT_EQ(cpu_brain().why, "string");
  EXPECT_EQ(cpu_brain().stats.strings, 1u);
  EXPECT_EQ(cpu_brain().route.name, "string");
  EXPECT_TRUE(cpu_brain().route.confirm);
}

TEST_P(Decisions, RuziBurstRollsEveryHitStunTickAfterItsWait) {
  // The first draw has to fail and the second to succeed, which shows that the roll is repeated on
  // the next tick and not made once per hit stun.
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() >= 85 && m.percent() < 85; });
  set_flags(cpu, 0x100000);
  set_spirit(cpu, 1.0f);
  const u32 seed = ModelRng::for_brain(1, cpu).x;
  // At scale 2 ticks 1 to 7 draw nothing, tick 8 rolls and fails, and tick 9 rolls and bursts.
  for (i32 t = 1; t < 4 * scale(); ++t) {
    ASSERT_EQ(tick(), 0u);
    ASSERT_EQ(cpu_brain().rng, seed) << "no roll before " << 4 * scale() << " ticks of hit stun";
  }
  EXPECT_EQ(tick(), 0u) << "the first roll fails";
  EXPECT_NE(cpu_brain().rng, seed);
  EXPECT_EQ(tick(), 0x2000000u);
  EXPECT_EQ(cpu_brain().why, "ruzi burst");
  EXPECT_EQ(cpu_brain().stats.ruzi_bursts, 1u);
  EXPECT_EQ(cpu_brain().burst_cooldown, 150 * scale());
  // The burst never comes out: after its watch the next one waits for more gauge.
  set_flags(cpu, 0);
  for (i32 t = 0; t < 10 * scale(); ++t) tick();
  EXPECT_FLOAT_EQ(cpu_brain().burst_spirit_needed, 1.1f);
  // Plain counting down from 150 x S would leave 140 x S here. The failed burst shortens the
  // cooldown, to 29 at scale 1 and 59 at scale 2 by this tick.
  EXPECT_EQ(cpu_brain().burst_cooldown, 30 * scale() - 1);
  EXPECT_EQ(cpu_brain().stats.ruzi_bursts_seen, 0u);
}

TEST_P(Decisions, ABurstThatComesOutIsSeen) {
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 85; });
  // Already past the wait of 4 x S at both rates, so the roll comes on the first tick.
  early_brain().hit_ticks = 100;
  set_flags(cpu, 0x100000);
  set_spirit(cpu, 1.0f);
  EXPECT_EQ(tick(), 0x2000000u);
  // Action 54 is what marks the burst as come out. The watch then stops, and the gauge needed is
  // 0.8, not the 1.1 that follows a burst that never appeared.
  set_action(cpu, 54);
  tick();
  EXPECT_EQ(cpu_brain().stats.ruzi_bursts_seen, 1u);
  EXPECT_EQ(cpu_brain().burst_watch, 0);
  EXPECT_FLOAT_EQ(cpu_brain().burst_spirit_needed, 0.8f);
}

TEST_P(Decisions, AfterABlockTheFrameTrapAndTheBurstCancel) {
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 90 && m.percent() >= 30; });
  early_brain().after_block = true;
  // The opponent is still guarding, which is the condition for the trap; the burst cancel scene
  // below clears this flag.
  set_flags(kPlayer, 0x20000);
  EXPECT_EQ(tick(), 0x80u);
  EXPECT_EQ(cpu_brain().why, "frame trap");
  EXPECT_EQ(cpu_brain().stats.frame_traps, 1u);
  EXPECT_FALSE(cpu_brain().after_block);

  seat_cpu(1.0f, [](ModelRng&) { return true; });
  early_brain().after_block = true;
  // Exactly 12 x S is already too late, and the armed state has to be dropped as well, not just
  // left unused.
  smart_ai_state().brains.back().since_block = 12 * scale();
  tick();
  EXPECT_EQ(cpu_brain().stats.frame_traps, 0u) << "12 S ticks after the block the trap is off";
  EXPECT_FALSE(cpu_brain().after_block);

  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 55; });
  early_brain().after_block = true;
  set_flags(kPlayer, 0);
  // The own move is in phase 4 while the opponent no longer guards, so the press goes to the
  // cancel and not to the trap.
  set_phase(cpu, 4);
  set_spirit(cpu, 0.8f);
  EXPECT_EQ(tick(), 0x2000000u);
  EXPECT_EQ(cpu_brain().why, "burst cancel");
  EXPECT_EQ(cpu_brain().cancel_watch, 10 * scale());
  EXPECT_EQ(tick(), 0u) << "one try per block";
}

TEST_P(Decisions, TheExchangeTrackerMeasuresTheAdvantage) {
  seat_cpu(1.0f, [](ModelRng&) { return true; });
  // Own attack for 3 ticks, the player in hit stun for 6 x S: the CPU is free 3 x S + ... ahead.
  for (i32 t = 1; t <= 6 * scale(); ++t) {
    // The CPU attacks on ticks 1 to 3 and is free from tick 4. The player is stunned through tick
    // 6 x S and free on the next one.
    set_phase(cpu, t <= 3 ? 1 : 0);
    set_flags(kPlayer, 0x100000);
    tick();
  }
  set_phase(cpu, 0);
  set_flags(kPlayer, 0);
  tick();
  const AiBrain& b = cpu_brain();
  // At scale 1 this is (7 - 4) / 1 = 3; at scale 2 it is (13 - 4) / 2 = 4, as the integer division
  // drops the half.
  EXPECT_EQ(b.advantage, (6 * scale() + 1 - 4) / scale());
  EXPECT_EQ(b.since_exchange, 0);
  EXPECT_EQ(b.stats.plus, b.advantage >= 2 ? 1u : 0u);
  EXPECT_EQ(b.stats.minus, 0u);
}

TEST_P(Decisions, TheReactionDelayIsCappedByTheTicksSeen) {
  for (const i32 tier : {1, 6}) {
    set_ai_tier(tier);
    seat_cpu(6.0f, [](ModelRng&) { return true; });
    const i32 delay = scale() * ai_tier_row(tier).reaction_ticks;
    for (i32 t = 1; t <= 40; ++t) {
      // A different phase on each tick makes the phase seen tell exactly which tick it was read
      // from.
      set_phase(kPlayer, 1000 + t);
      tick();
      // Early on there is less history than the delay. With a delay of 5, tick 3 can look back
      // only 2 ticks and sees 1001, while tick 10 sees 1005.
      ASSERT_EQ(cpu_brain().last_seen_phase, 1000 + t - std::min(delay, t - 1)) << "tier " << tier << " tick " << t;
    }
  }
}

TEST_P(Decisions, AButtonDecidedTwiceIsLetGoUnlessItComesFromTheQueueOrAGhost) {
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 85; });
  AiBrain& repeated = early_brain();
  repeated.hit_ticks = 100;
  // The brain believes it pressed the burst button on the tick before, so the same decision now
  // has to come out as a release.
  repeated.last_word = 0x2000000;
  set_flags(cpu, 0x100000);
  set_spirit(cpu, 1.0f);
  EXPECT_EQ(tick(), 0u) << "the burst button again on the next tick";
  // The burst is still decided and counted; only its word is replaced by 0.
  EXPECT_EQ(cpu_brain().stats.ruzi_bursts, 1u);

  seat_cpu(1.0f, [](ModelRng&) { return true; });
  AiBrain& queued = early_brain();
  queued.last_word = 0x40;
  // Queued words are exempt, since a hold is made of equal words in a row and would otherwise
  // break after its first tick.
  queued.queue = {0x40, 0x40, 0, 0};  // a press held two ticks
  EXPECT_EQ(tick(), 0x40u);
  EXPECT_EQ(tick(), 0x40u) << "held through the queue";

  seat_cpu(1.0f, [](ModelRng&) { return true; });
  AiBrain& ghost = early_brain();
  ghost.last_word = 0x80;
  ghost.queue = {0x80};
  // The ghost mark is set as well, because a replayed sequence may hold a button just as a queued
  // press does.
  ghost.playing_ghost = true;
  EXPECT_EQ(tick(), 0x80u);
}

TEST_P(Decisions, AGuardCutsAGhostButNotAQueuedPressUnderWay) {
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 96 && m.percent() >= 50; });
  AiBrain& ghost = early_brain();
  ghost.queue = {0x80, 0x80, 0x80};
  ghost.playing_ghost = true;
  set_phase(cpu, 2);
  set_phase(kPlayer, 1);
  EXPECT_EQ(tick(), 4u);
  // The guard empties the ghost's queue, so the recording does not resume once the guard is over.
  EXPECT_TRUE(cpu_brain().queue.empty());

  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 96 && m.percent() >= 50; });
  // The same scene with an ordinary queue: the word played comes from the queue although the guard
  // is decided and counted.
  early_brain().queue = {0x40, 0, 0};
  set_phase(cpu, 2);
  set_phase(kPlayer, 1);
  EXPECT_EQ(tick(), 0x40u) << "own press under way: the queue goes on";
  EXPECT_EQ(cpu_brain().stats.guards, 1u);
}

TEST_P(Decisions, ARouteEndingWithZeroLetsTheDecisionGoOnThatTick) {
  seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 96 && m.percent() >= 50; });
  AiBrain& b = early_brain();
  // Both steps are pressed, there is no ender, and nothing hit or was guarded. With the own phase
  // at 0, step_ai_route counts a whiff, ends the route and returns 0.
  b.route.steps = {0x80, 0x40};
  b.route.next = 2;
  b.route.came_out = true;
  b.route.name = "string";
  b.route_active = true;
  set_phase(cpu, 0);
  set_phase(kPlayer, 1);  // the last press is over and missed; the player attacks
  // That 0 must not be taken as this tick's input: the decision goes on to the guard and gives 4.
  EXPECT_EQ(tick(), 4u);
  EXPECT_FALSE(cpu_brain().route_active);
  EXPECT_EQ(cpu_brain().stats.whiffed, 1u);
  EXPECT_EQ(cpu_brain().why, "guard") << "the route's end, then the guard in the same tick";
}

TEST_P(Decisions, PowersUpAtAGoodMomentOncePerMatch) {
  for (const bool hurt : {true, false}) {
    seat_cpu(1.0f, [](ModelRng& m) { return m.percent() >= 38; });
    set_spirit(cpu, 1.0f);
    // The damage is the only difference between the two rounds, so it alone makes the moment good
    // at this tier.
    set_damage(cpu, hurt ? 50 : 0);
    const u32 w = tick();
    EXPECT_EQ(w == 0x03000000u, hurt) << "tier 6 waits for a good moment";
    EXPECT_EQ(cpu_brain().why == "power up", hurt);
  }
  seat_cpu(1.0f, [](ModelRng&) { return true; });
  set_spirit(cpu, 1.0f);
  set_damage(cpu, 50);
  // The brain learns of a power up from the fighter's own action, not from having pressed the
  // button.
  set_action(cpu, 387);
  set_phase(cpu, 1);
  tick();
  EXPECT_TRUE(cpu_brain().power_up_seen);
  EXPECT_EQ(cpu_brain().stats.power_ups, 1u);
  set_action(cpu, 0);
  set_phase(cpu, 0);
  // The gauge and the damage are left as they were, so a second power up is held back only by
  // power_up_seen.
  for (int t = 0; t < 40 * scale(); ++t) ASSERT_NE(tick(), 0x03000000u) << "seen once: no second power up";
  ::testing::internal::CaptureStdout();
  smart_ai_state().battle_on = true;
  smart_ai_match_over(1);
  ::testing::internal::GetCapturedStdout();
  // The end of the match clears the mark, which allows one power up in the next match.
  EXPECT_FALSE(cpu_brain().power_up_seen);
}

TEST_P(Decisions, HitRunsEndAfterTwoTicksWithoutHitStun) {
  seat_cpu(6.0f, [](ModelRng&) { return true; });
  put_float(cpu, 652, 0);
  // The damage rises three times, 0 to 10, 10 to 20 and 20 to 35. The fourth tick repeats 35 and
  // adds no hit.
  const u32 damage[] = {10, 20, 35, 35};
  for (const u32 d : damage) {
    set_damage(kPlayer, d);
    set_flags(kPlayer, 0x100000);
    tick();
  }
  set_flags(kPlayer, 0);
  for (i32 t = 0; t < 2 * scale(); ++t) tick();
  EXPECT_EQ(cpu_brain().stats.runs, 0u) << "two ticks free: the run goes on";
  // Tick 2 x S + 1 without hit stun closes the run, and only now do its hits enter the totals.
  tick();
  const AiStats& stats = cpu_brain().stats;
  EXPECT_EQ(stats.runs, 1u);
  EXPECT_EQ(stats.hits, 3u) << "the first damage seen counts from 0; stun without new damage adds nothing";
  EXPECT_EQ(stats.runs_of_3, 1u);
  EXPECT_EQ(stats.longest, 3u);
}

// One row of the tag cases: the first two give a reason to tag, and the others take away the
// reason or the partner.
struct TagCase {
  const char* name;
  const char* partner_code;
  bool other_form;
  u32 own_damage;
  u32 opponent_flags;
  const char* why;  // empty: no tag
};

TEST_P(Decisions, TagsThePartnerInWhenHurtOrOnAWakeUp) {
  const TagCase cases[] = {
      {"hurt", "KAZ", false, 70, 0, "tag out (hurt)"},
      {"wake-up", "KAZ", false, 0, 0x08000000, "tag in (wakeup)"},
      {"healthy", "KAZ", false, 0, 0, ""},
      {"no partner code", "", false, 70, 0, ""},
      {"the other form", "KAZ", true, 70, 0, ""},
  };
  constexpr u32 kCodes = 0x08F00000;
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    seat_cpu(1.0f, [](ModelRng& m) { return m.percent() < 90; });
    // Slot 3 is the partner of slot 1, as tag_partner_ready finds it by flipping bit 1 of the
    // slot.
    seat(3, kCpuPartner, true, 0, 9);
    put_word(kCpuPartner, 544, 0);
    for (u32 slot : {1u, 3u}) {
      // The slot number doubles as the character number, so slot 1 reads its code at kCodes + 16
      // and slot 3 at kCodes + 48, the places filled below.
      rt.memory.store32(TALVOK_GUEST_PLAYER_ENTRIES + slot * sizeof(PlayerEntry) + offsetof(PlayerEntry, character),
                        slot);
      rt.memory.store32(TALVOK_GUEST_CHAR_CODE_TABLE + 4 * slot, kCodes + 16 * slot);
    }
    const std::string own = "JIN";
    for (u32 i = 0; i < 8; ++i) {
      rt.memory.store8(kCodes + 16 + i, i < own.size() ? own[i] : 0);
      rt.memory.store8(kCodes + 48 + i, i < std::strlen(c.partner_code) ? c.partner_code[i] : 0);
    }
    // The hook answers for JIN only, so the pair is recognised from one direction and the code has
    // to ask both ways.
    host_feature_hooks().other_form_code = [&c](const std::string& code) {
      return c.other_form && code == "JIN" ? std::string("KAZ") : std::string();
    };
    set_damage(cpu, c.own_damage);
    set_flags(kPlayer, c.opponent_flags);
    gpu_state().frame_number = 300 * scale();
    // The tag counters belong to the match and not to the brain, so seating a new scene does not
    // reset them.
    smart_ai_state().match = MatchStats{};
    const u32 w = tick();
    // Any other reason is folded to an empty one, since a CPU that does not tag is free to guard,
    // attack or walk.
    EXPECT_EQ(cpu_brain().why == "tag out (hurt)" || cpu_brain().why == "tag in (wakeup)" ? cpu_brain().why : "",
              c.why);
    if (*c.why != 0) {
      EXPECT_EQ(w, 0x01000000u);
      EXPECT_EQ(smart_ai_state().match.tag_presses[1], 1u);
      EXPECT_EQ(smart_ai_state().match.tag_fighter[1], cpu);
      EXPECT_EQ(smart_ai_state().match.last_tag_frame[1], 300u * scale());
      EXPECT_EQ(cpu_brain().stats.tag_presses, 1u);
    } else {
      EXPECT_EQ(smart_ai_state().match.tag_presses[1], 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TickScale, Decisions, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "at30Hz" : "at60Hz"; });

}  // namespace
}  // namespace talvok::smart_ai_test
