/*
 * Drives the leaving sequence frame by frame and checks which buttons it presses, when it starts
 * over and how it ends. start_leaving arms a replay, plays one tick and asks to leave; presses
 * then advances frames and notes where each press begins, so tests compare short lists instead of
 * single frames. A test that needs several runs calls SetUp again before each further start.
 */
#include "replay_fixture.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok::replay_test {
namespace {

constexpr u32 kUp = 0x0010, kDown = 0x0040, kCircle = 0x2000;
constexpr u32 kBase = 0x08C10000;  // the battle script's base as the test places it

class LeavingTest : public ReplayModuleTest {
 protected:
  // A replay playing its first tick, then leaving asked for.
  void start_leaving() {
    ReplayData d;
    d.rate = 30;
    // Far more than the one tick played, so the playback does not reach its own end before leaving
    // is asked for.
    d.ticks = 100;
    dir.write_file("replays/a.qrnr", replay_file_text(d));
    put_fighter(0);
    put_fighter(1);
    ASSERT_TRUE(arm_replay("a.qrnr"));
    battle_begins();
    fighter_input(kFighters[0]);
    leave_replay_battle();
    ASSERT_EQ(replay_player_state(), PlayerState::Leaving);
    // Put in by hand so that a jump to kBase plus a site's offset is recognised as that site.
    state().leave_script_base = kBase;
  }
  // Frames until `presses` presses began; each press's buttons. `site` (0-3) is shown
  // every frame when given.
  std::vector<std::pair<u64, u32>> presses(int count, int site = -1) {
    static constexpr u32 kSiteOffsets[] = {0x1F544, 0x2D300, 0x39CF0, 0x3380};
    std::vector<std::pair<u64, u32>> seen;
    // The limit ends the loop when too few presses come, so a test fails on the list instead of
    // hanging.
    for (u64 frame = 1; seen.size() < static_cast<std::size_t>(count) && frame < 1000; ++frame) {
      // Raised before the jump, so the jump and the frame handled after it share one number.
      ++gpu_state().frame_number;
      if (site >= 0) script_jump(kBase + kSiteOffsets[site]);
      replay_frame(rt);
      const u32 now = forcing() ? forced().buttons : 0;
      // A press counts on the frame where the buttons go from none to some, so one held for
      // several frames gives a single entry.
      if (now != 0 && last_buttons_ == 0) seen.emplace_back(frame, now);
      last_buttons_ = now;
    }
    return seen;
  }
  // A press still held when one call returns would otherwise be counted again by the next.
  u32 last_buttons_ = 0;  // the forced buttons of the frame before, across calls
};

TEST_F(LeavingTest, WithNoSiteACirclePressStartsEveryFortySevenFrames) {
  start_leaving();
  state().leave_script_base = 0;
  const auto seen = presses(3);
  ASSERT_EQ(seen.size(), 3u);
  // Frames count from the call to presses: the first press begins at 2, then 2 + 47 = 49 and 49 +
  // 47 = 96.
  EXPECT_EQ(seen[0], (std::pair<u64, u32>{2, kCircle}));
  EXPECT_EQ(seen[1], (std::pair<u64, u32>{49, kCircle}));
  EXPECT_EQ(seen[2], (std::pair<u64, u32>{96, kCircle}));
}

TEST_F(LeavingTest, EachSitePlansItsPresses) {
  struct Case {
    const char* name;
    int site;
    u32 choice;
    bool decided;
    std::vector<u32> buttons;
  };
  const Case cases[] = {
      {"site 1", 1, 0, false, {kUp, kCircle, kCircle}},
      {"site 2", 2, 0, false, {kDown, kCircle, kCircle}},
      {"site 0 undecided", 0, 0, false, {0x0008, 0x0008}},
      {"site 0 decided", 0, 0, true, {kCircle, kCircle}},
      {"site 3, to the menu", 3, 0, false, {kUp, kCircle}},
      {"site 3, rematch", 3, 1, false, {kCircle, kCircle}},
      {"site 3, character select", 3, 2, false, {kDown, kCircle}},
  };
  for (const Case& c : cases) {
    // The test framework runs SetUp once for the whole test, so each case calls it to keep the
    // case before from reaching into it.
    SetUp();
    start_leaving();
    state().post_match_choice = c.choice;
    // Written for both values, so each case states its own bit. Among the cases it is varied for
    // site 0, and the choice for site 3.
    rt.memory.store32(w::kRuleFlags, c.decided ? w::kDecidedBit : 0);
    const auto seen = presses(static_cast<int>(c.buttons.size()), c.site);
    std::vector<u32> buttons;
    for (const auto& press : seen) buttons.push_back(press.second);
    EXPECT_EQ(buttons, c.buttons) << c.name;
  }
}

TEST_F(LeavingTest, AnotherScreenAndBackStartsAgainWithItsFirstPress) {
  start_leaving();
  // Site 1 plans up, circle, circle. Stopping after two leaves a circle to come, so an up after
  // the return shows that the plan began again.
  EXPECT_EQ(presses(2, 1).back().second, kCircle);
  presses(1, 2);
  EXPECT_EQ(presses(1, 1).front().second, kUp);
}

TEST_F(LeavingTest, TheBattleGoneEndsLeavingAndThreeThousandSixHundredFramesGiveUp) {
  start_leaving();
  presses(1);
  // Both fighters have to go, as the battle counts as gone when the slots are free.
  remove_fighter(0);
  remove_fighter(1);
  next_frame();
  EXPECT_EQ(replay_player_state(), PlayerState::Idle);
  EXPECT_TRUE(replay_player_status().returned_from_replay);
  EXPECT_FALSE(forcing());

  SetUp();
  start_leaving();
  // The 3600th frame is still leaving and the 3601st gives up, which pins the limit to the exact
  // frame.
  for (int frame = 0; frame < 3600; ++frame) next_frame();
  EXPECT_EQ(replay_player_state(), PlayerState::Leaving);
  next_frame();
  EXPECT_EQ(replay_player_state(), PlayerState::Stopped);
  EXPECT_EQ(state().player_message, "The game did not go back to the menu.");
}

TEST_F(LeavingTest, TheDamageWordsComeBackOnceThePlaybackIsOver) {
  // Set before the playback begins, so 3 and 7 are the words it saves.
  rt.memory.store32(w::kDamageSetting, 3);
  rt.memory.store32(w::kDamageFactor, 7);
  start_leaving();
  // Zeros stand in for what a playback writes; they differ from 3 and 7, so the restore can be
  // seen.
  rt.memory.store32(w::kDamageSetting, 0);
  rt.memory.store32(w::kDamageFactor, 0);
  next_frame();
  EXPECT_EQ(rt.memory.load32(w::kDamageSetting), 3u);
  EXPECT_EQ(rt.memory.load32(w::kDamageFactor), 7u);
  EXPECT_FALSE(state().damage_words_saved);
}

}  // namespace
}  // namespace talvok::replay_test
