// The brain's generator and seeds, the tier in use, the start-up line with its switches, and the
// hook after the game's CPU level routine with its trace.
#include <gtest/gtest.h>

#include "brain/ai_brain.h"
#include "brain/ai_tiers.h"
#include "replay_state.h"
#include "smart_ai_fixture.h"

namespace talvok::smart_ai_test {
namespace {

// The inverse of an odd number modulo 2^32 (Newton's iteration).
u32 inverse(u32 a) {
  // For odd a, a * a is 1 modulo 8, so the start x = a has its low 3 bits right. Each round
  // doubles that count: 6, 12, 24, 48, so 32 bits are covered after four rounds and the fifth
  // changes nothing. An even a has no inverse.
  u32 x = a;
  for (int i = 0; i < 5; ++i) x *= 2 - a * x;
  return x;
}

TEST(AiGenerator, DrawsFollowTheThreeShiftsFromTheSeed) {
  for (const auto& [slot, fighter] : {std::pair{1u, kCpu}, std::pair{3u, kCpuPartner}, std::pair{0u, 0x08800000u}}) {
    AiBrain brain = init_ai_brain(slot, fighter);
    ModelRng model = ModelRng::for_brain(slot, fighter);
    // ASSERT stops at the first mismatch: each draw builds on the state before it, so one wrong
    // seed or step would make the later draws fail as well.
    ASSERT_EQ(brain.rng, model.x);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(ai_draw(brain), model.next()) << "draw " << i;
  }
}

TEST(AiGenerator, SeedsDifferForATagPartnerAndZeroBecomesOne) {
  EXPECT_NE(ai_seed(1, kCpu), ai_seed(1, kCpuPartner)) << "one slot, two fighters";
  EXPECT_NE(ai_seed(1, kCpu), ai_seed(3, kCpu));
  for (const u32 slot : {0u, 1u, 2u, 3u}) {
    // Solves the seed formula for 0: fighter * 0x9E3779B1 has to equal 0x9E3779B9 ^ (slot + 1),
    // which is 0x9E3779B8 for slot 0. Multiplying by the inverse gives the fighter word.
    const u32 zero_fighter = (0x9E3779B9u ^ (slot + 1)) * inverse(0x9E3779B1u);
    ASSERT_EQ(((slot + 1) ^ (zero_fighter * 0x9E3779B1u)) ^ 0x9E3779B9u, 0u);
    EXPECT_EQ(ai_seed(slot, zero_fighter), 1u) << "slot " << slot;
    AiBrain brain = init_ai_brain(slot, zero_fighter);
    EXPECT_NE(ai_draw(brain), 0u) << "a zero state would draw zeros for ever";
  }
}

TEST(AiGenerator, ChanceAtZeroOrBelowDrawsNothing) {
  AiBrain brain = init_ai_brain(1, kCpu);
  // The state is compared as well as the answers, since a draw spent on a chance that cannot
  // succeed would shift the draws after it.
  const u32 before = brain.rng;
  EXPECT_FALSE(ai_chance(brain, 0));
  EXPECT_FALSE(ai_chance(brain, -5));
  EXPECT_EQ(brain.rng, before);
  ModelRng model{before};
  // A chance passes when draw % 100 is below p: p = 1 passes on remainder 0 alone, p = 99 fails on
  // 99 alone. The model draws once per chance to stay in step.
  for (const int p : {1, 50, 99}) EXPECT_EQ(ai_chance(brain, p), model.percent() < static_cast<u32>(p)) << p;
  EXPECT_TRUE(ai_chance(brain, 100));
  EXPECT_NE(brain.rng, model.x) << "p = 100 still draws";
}

TEST(AiTiers, NamesAndLevelsClampTheirIndex) {
  const std::pair<i32, const char*> names[] = {{-1, "GAME'S OWN"}, {0, "GAME'S OWN"}, {1, "EASY"},
                                               {4, "VERY HARD"},   {6, "VELDRANOX"},  {9, "VELDRANOX"}};
  for (const auto& [tier, name] : names) EXPECT_EQ(ai_tier_name(tier), name) << tier;
  // Tier 0 holds -1, which the level hook takes as "write nothing". Tiers 3 to 6 share 255.
  const i32 levels[] = {-1, 60, 120, 255, 255, 255, 255};
  for (i32 tier = 0; tier < 7; ++tier) EXPECT_EQ(ai_tier_entry(tier).cpu_level, levels[tier]);
  // Comparing addresses shows that both indices reach the same row, not two rows with equal
  // values.
  EXPECT_EQ(&ai_tier_row(0), &ai_tier_row(1)) << "a driving tier uses row 1 at least";
  EXPECT_EQ(ai_tier_row(6).reaction_ticks, 1);
  EXPECT_EQ(ai_tier_row(1).drop_percent, 35);
}

struct TierCase {
  const char* name;
  const char* forced;  // TALVOK_DEV_AI_TIER, null unset
  i32 setting;
  i32 dummy;
  u32 mode;
  i32 in_use;
  // The whole output of the set-up, newline included. It names the forced tier or the setting,
  // which in training can differ from in_use.
  const char* line;
};

struct TierInUse : SmartAiFixture, ::testing::WithParamInterface<TierCase> {};

// The switch and settings go in before start(), whose line reports them. The mode can follow,
// because tier_in_use gets guest memory with each call.
TEST_P(TierInUse, FollowsTheForcedTierTrainingAndTheSetting) {
  const TierCase& c = GetParam();
  env.set("TALVOK_DEV_AI_TIER", c.forced);
  set_ai_tier(c.setting);
  set_training_dummy_ai(c.dummy);
  EXPECT_EQ(start(), c.line);
  set_mode(c.mode);
  EXPECT_EQ(tier_in_use(smart_ai_state(), rt.memory), c.in_use);
}

// Mode 8 is training: with the dummy off tier 6 becomes 0, and with it on EASY rises to 4 while 5
// stays 5. A forced tier wins even with the dummy off and is clamped to 0 to 6, also for more
// digits than an integer holds. An empty string counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, TierInUse,
    ::testing::Values(
        TierCase{"versus", nullptr, 3, 0, 6, 3, "[smart-ai] CPU difficulty HARD, ghost sparring off\n"},
        TierCase{"training_dummy_off", nullptr, 6, 0, 8, 0,
                 "[smart-ai] CPU difficulty VELDRANOX, ghost sparring off\n"},
        TierCase{"training_easy_at_4", nullptr, 1, 1, 8, 4, "[smart-ai] CPU difficulty EASY, ghost sparring off\n"},
        TierCase{"training_above_4", nullptr, 5, 2, 8, 5, "[smart-ai] CPU difficulty TOURNAMENT, ghost sparring off\n"},
        TierCase{"forced_2_dummy_off", "2", 0, 0, 8, 2,
                 "[smart-ai] CPU difficulty NORMAL (forced), ghost sparring off\n"},
        TierCase{"forced_9", "9", 1, 0, 6, 6, "[smart-ai] CPU difficulty VELDRANOX (forced), ghost sparring off\n"},
        TierCase{"forced_minus_3", "-3", 5, 0, 6, 0,
                 "[smart-ai] CPU difficulty GAME'S OWN (forced), ghost sparring off\n"},
        TierCase{"forced_long_digits", "99999999999999999999", 0, 0, 6, 6,
                 "[smart-ai] CPU difficulty VELDRANOX (forced), ghost sparring off\n"},
        TierCase{"forced_empty", "", 2, 0, 6, 2, "[smart-ai] CPU difficulty NORMAL, ghost sparring off\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartAiFixture, SwitchesClampTheDummyAndReadGhostsByTheirFirstCharacter) {
  env.set("TALVOK_DEV_AI_DUMMY", "-99999999999999999999").set("TALVOK_DEV_AI_GHOSTS", "1yes");
  EXPECT_EQ(start(), "[smart-ai] CPU difficulty GAME'S OWN, ghost sparring on\n");
  EXPECT_EQ(training_dummy_ai(), 0);
  env.set("TALVOK_DEV_AI_DUMMY", "7").set("TALVOK_DEV_AI_GHOSTS", "on");
  EXPECT_EQ(start(), "[smart-ai] CPU difficulty GAME'S OWN, ghost sparring off\n");
  EXPECT_EQ(training_dummy_ai(), 2);
  // Unset switches leave the settings alone, so the dummy keeps the 2 that the set-up before
  // clamped from 7.
  env.set("TALVOK_DEV_AI_DUMMY", nullptr).set("TALVOK_DEV_AI_GHOSTS", nullptr);
  set_ai_tier(4);
  set_ghost_sparring(true);
  EXPECT_EQ(start(), "[smart-ai] CPU difficulty VERY HARD, ghost sparring on\n") << "settings survive the set-up";
  EXPECT_EQ(training_dummy_ai(), 2);
}

struct LevelCase {
  const char* name;
  const char* forced;
  i32 setting;
  bool online;
  // -1 is a replay that carries no level; 0 or more is the level it recorded.
  i32 replayed;  // -2 no replay
  u32 game_level;
  u32 result;
  // -1 here and in given_tier means nothing was given. A replayed level has no tier, so its
  // given_tier is -1 too.
  i32 given_level;
  i32 given_tier;
};

struct LevelHook : SmartAiFixture, ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelHook, WritesTheLevelOnlyWhenItIsZeroOrMore) {
  const LevelCase& c = GetParam();
  env.set("TALVOK_DEV_AI_TIER", c.forced);
  set_ai_tier(c.setting);
  start();
  if (c.online) host_feature_hooks().online_versus_active = [] { return true; };
  ReplayModuleState& replay = replay_state();
  // The replay state is shared and outlives a case, so it is cleared before and after. The checks
  // between are EXPECTs, which let the last reset run even when one fails.
  replay = ReplayModuleState{};
  if (c.replayed != -2) {
    replay.player_state = PlayerState::Playing;
    replay.played.cpu_level = c.replayed;
  }
  EXPECT_EQ(level_call(6, c.game_level), c.result);
  EXPECT_EQ(given_cpu_level(), c.given_level);
  EXPECT_EQ(given_cpu_tier(), c.given_tier);
  replay = ReplayModuleState{};
}

// The order of precedence: a replay decides first, even online, and without a level it leaves the
// game's 77. Online versus then blocks the tiers, and a forced tier beats the setting.
INSTANTIATE_TEST_SUITE_P(Cases, LevelHook,
                         ::testing::Values(LevelCase{"tier_0_untouched", nullptr, 0, false, -2, 77, 77, -1, -1},
                                           LevelCase{"tier_1", nullptr, 1, false, -2, 77, 60, 60, 1},
                                           LevelCase{"tier_2", nullptr, 2, false, -2, 77, 120, 120, 2},
                                           LevelCase{"tier_5", nullptr, 5, false, -2, 77, 255, 255, 5},
                                           LevelCase{"forced_over_setting", "2", 6, false, -2, 77, 120, 120, 2},
                                           LevelCase{"forced_0", "0", 6, false, -2, 77, 77, -1, -1},
                                           LevelCase{"online_versus", nullptr, 6, true, -2, 77, 77, -1, -1},
                                           LevelCase{"replay_level", nullptr, 6, false, 120, 77, 120, 120, -1},
                                           LevelCase{"replay_without_level", nullptr, 6, false, -1, 77, 77, -1, -1},
                                           LevelCase{"replay_in_online", nullptr, 6, true, 60, 77, 60, 60, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartAiFixture, TheTracePrintsTheFirst64LevelCalls) {
  env.set("TALVOK_DEV_AI_TRACE", "1").set("TALVOK_DEV_AI_TIER", "3");
  start();
  gpu_state().frame_number = 42;
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 64; ++i) level_call(static_cast<u32>(i), 9);
  const std::string lines = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(lines.substr(0, lines.find('\n') + 1),
            "[smart-ai] CPU level: mode 0, the game's 9, given 255 (frame 42)\n");
  // One line per call, so 64 newlines mean that no call was skipped or printed twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 64);
  EXPECT_NE(lines.find("mode 63, the game's 9, given 255"), std::string::npos);
  ::testing::internal::CaptureStdout();
  level_call(64, 9);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the 65th call is quiet";
  // The counter runs on past the printing limit.
  EXPECT_EQ(smart_ai_state().level_calls, 65u);

  // A second set-up starts the count again, or this call would be quiet. Tier 0 gives no level, so
  // the "given" part is missing, and the mode prints as signed.
  env.set("TALVOK_DEV_AI_TIER", "0");
  start();
  ::testing::internal::CaptureStdout();
  level_call(static_cast<u32>(-1), 7);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[smart-ai] CPU level: mode -1, the game's 7 (frame 42)\n");
}

// start() is left out on purpose. Tier 6 and a seated battle would otherwise let the hooks act, so
// the unchanged level and pad word come from the missing set-up alone.
TEST_F(SmartAiFixture, NothingActsBeforeTheSetUp) {
  set_ai_tier(6);
  seat_battle();
  EXPECT_EQ(level_call(6, 5), 5u);
  put_word(kCpu, 7064, 0x1234);
  EXPECT_EQ(input_call(kCpu), 0x1234u);
  EXPECT_FALSE(set_ghost_recording(true));
}

}  // namespace
}  // namespace talvok::smart_ai_test
