/*
 * Runs an online match and a watched live game through the replay module, with lambdas answering
 * for netplay, relay and spectating. The links go in before battle_begins(), because starting the
 * battle already calls some of them. The lambdas capture the fixture, so a test steers them by
 * changing a field and reads back what they collected. Time moves by calls of the fighter input
 * routine: the first fighter of a new pass closes the previous tick.
 */
#include "replay_fixture.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok::replay_test {
namespace {

// The links as a fake netplay, relay and spectating side fill them.
class OnlineTest : public ReplayModuleTest {
 protected:
  bool confirmed_all = true;
  std::vector<std::pair<u64, CheckWords>> noted;
  std::vector<u64> relayed;
  std::string relay_header;
  PadRecords pads_seen_in_routine{};

  void SetUp() override {
    ReplayModuleTest::SetUp();
    ReplayLinks& links = replay_links();
    links.online_versus_active = [] { return true; };
    links.online_match_from_lobby = [] { return true; };
    links.netplay_bootstrap = [](u32& seed) {
      seed = 0xCAFE;
      return true;
    };
    links.tick_inputs_confirmed = [this](u64) { return confirmed_all; };
    links.netplay_note_check_words = [this](u64 t, const CheckWords& words) { noted.emplace_back(t, words); };
    // For slot 0 the word is left untouched, which is how the local player's own buttons come
    // through.
    links.netplay_slot_buttons = [](u32 slot, u64, u32& buttons) {
      if (slot == 1) buttons = 0x4242;  // the peer's input
    };
    links.lobby_live_match_record = [](std::string& id, LiveMatchInfo& info) {
      id = "ABCDEFGH";
      info.names = {"Rei", "Aki"};
      return true;
    };
    links.relay_game_begin = [this](const std::string&, const LiveMatchInfo&, const std::string& header) {
      relay_header = header;
    };
    links.relay_tick = [this](u64 tick, const SpectateTick&) { relayed.push_back(tick); };
    put_fighter(0);
    put_fighter(1);
  }
};

TEST_F(OnlineTest, ALobbyMatchStreamsThroughNetplayAndIsRecordedAndRelayed) {
  battle_begins();
  ASSERT_EQ(replay_player_state(), PlayerState::Playing);
  EXPECT_TRUE(state().online);
  EXPECT_EQ(state().played_path, "online-versus");
  EXPECT_EQ(state().played.seed, 0xCAFEu);
  EXPECT_EQ(replay_player_status().state, 0);
  ReplayData header;
  std::istringstream in(relay_header);
  std::string error;
  ASSERT_TRUE(read_replay_file(in, header, error, false)) << error;
  EXPECT_EQ(header.origin, "ONLINE_CASUAL");
  EXPECT_EQ(header.ticks, 0u);

  // The passes are ticks 0 to 39. Slot 0 ends on 0x10 + 39 and tick 3 records 0x13, while the 0x99
  // written for slot 1 must give way to the peer's word.
  for (u32 t = 0; t < 40; ++t) {
    fighter_input(kFighters[0], 0x10 + t);
    fighter_input(kFighters[1], 0x99);
  }
  EXPECT_EQ(buttons_of(0), 0x10u + 39);  // the local player's own word
  EXPECT_EQ(buttons_of(1), 0x4242u);     // the peer's
  EXPECT_EQ(state().online_recording.inputs.size(), 40u);
  EXPECT_EQ(state().online_recording.inputs.inputs[3][0].buttons, 0x13u);
  // Check words fall on ticks 0 and 30, the two multiples of 30 below 40.
  ASSERT_EQ(noted.size(), 2u);
  EXPECT_EQ(noted[1].first, 30u);
  EXPECT_EQ(state().checks, 2u);
  next_frame();
  EXPECT_EQ(relayed.size(), 39u);  // every tick before the running one
}

TEST_F(OnlineTest, UnconfirmedTicksKeepTheirCheckWordsUntilConfirmed) {
  confirmed_all = false;
  battle_begins();
  // Ticks 0 to 31 run, and the start of tick 31 takes the words of tick 30, so two checks wait.
  // The bound passed in then releases them: 10 lets out tick 0 only, 30 lets out tick 30 as well,
  // so the bound is inclusive.
  run_ticks(32, {0, 1});
  EXPECT_TRUE(noted.empty());
  EXPECT_EQ(state().pending_checks.size(), 2u);
  verify_pending_checks(10);
  EXPECT_EQ(noted.size(), 1u);
  verify_pending_checks(30);
  EXPECT_EQ(noted.size(), 2u);
  EXPECT_TRUE(state().pending_checks.empty());
}

TEST_F(OnlineTest, ADecisionARollbackGoesBackBeforeIsUndone) {
  battle_begins();
  run_ticks(20, {0, 1});
  replay_snapshot_state(2, true);
  decide_match();
  run_ticks(2, {0, 1});
  ASSERT_TRUE(state().decided);
  EXPECT_EQ(state().online_decided_tick, 19u);
  replay_snapshot_state(2, false);
  EXPECT_FALSE(state().decided);
  // The flag is cleared by hand so that the next tick does not find the match decided again from
  // guest memory.
  rt.memory.store32(w::kRuleFlags, 0);
  state().decided = true;  // a decision the restored frames no longer reach
  // The restore went back to tick 19, so the next pass starts tick 20. A decision at 25 lies ahead
  // of that and has to be dropped.
  state().online_decided_tick = 25;
  run_ticks(1, {0, 1});
  EXPECT_FALSE(state().decided);
}

TEST_F(OnlineTest, TheLivePadsAreSwappedInAroundTheRoutinesThatReadThem) {
  battle_begins();
  for (u32 i = 0; i < kPadRecordsBytes; ++i) rt.memory.store8(w::kPadArea + i, 0x55);
  replay_after_call(rt, ctx, w::kPadUpdate);  // the pad code's fresh result is kept as live
  EXPECT_EQ(state().live_pad_block[7], 0x55);
  const PadRecords played = [&] {
    PadRecords p{};
    rt.memory.copy_out(w::kPadArea, p);
    return p;
  }();
  ctx.gpr(4) = kFighters[0];
  // The two hooks are called apart here, not through fighter_input(), to look at the pad area
  // between them: live bytes while the routine runs, the played ones back afterwards.
  replay_before_call(rt, ctx, w::kFighterInput);
  EXPECT_EQ(rt.memory.load8(w::kPadArea + 7), 0x55);
  replay_after_call(rt, ctx, w::kFighterInput);
  PadRecords after{};
  rt.memory.copy_out(w::kPadArea, after);
  EXPECT_EQ(after, played);
  replay_before_call(rt, ctx, w::kPadUpdate);
  EXPECT_EQ(rt.memory.load16(w::kPadArea + 2), 0u);
  EXPECT_EQ(rt.memory.load16(w::kPadArea + 2 + 104), 0u);
}

TEST_F(OnlineTest, ABootstrapThatFailsEndsTheMatchAndLeaves) {
  // The bootstrap is asked for when the battle begins, so the failing link must be in place before
  // that.
  replay_links().netplay_bootstrap = [](u32&) { return false; };
  battle_begins();
  EXPECT_EQ(replay_player_state(), PlayerState::Leaving);
  EXPECT_TRUE(state().set_menu_word);
  EXPECT_EQ(state().menu_word_value, 5u);
}

// A live game fed by a fake spectating side.
class LiveGameTest : public ReplayModuleTest {
 protected:
  // What the feed says for a tick: 1 delivers it, -1 means the game ended before it, 0 that
  // sending stopped, 2 that the match is over.
  int answer = 1;
  kelprun::i64 held = 0;
  void SetUp() override {
    ReplayModuleTest::SetUp();
    ReplayLinks& links = replay_links();
    links.spectate_tick = [this](u64, u32, SpectateTick& out, kelprun::i64&) {
      out.slots = 1;
      out.inputs[0].buttons = 0x77;
      return answer;
    };
    links.spectate_status = [this] { return SpectateView{true, held}; };
    ReplayData header;
    header.rate = 30;
    // A live game ignores this count at first: played.ticks starts at 0.
    header.ticks = 500;
    std::string error;
    ASSERT_TRUE(arm_live_game(replay_file_text(header), error)) << error;
    put_fighter(0);
    battle_begins();
  }
};

TEST_F(LiveGameTest, EachAnswerOfTheFeedPlaysEndsOrStops) {
  fighter_input(kFighters[0]);
  EXPECT_EQ(buttons_of(0), 0x77u);
  EXPECT_EQ(state().played.ticks, 0u);  // open-ended until the game's end is known
  // One tick was played when the end is reported, so the length becomes 1. Only the next pass runs
  // past that length and finishes the playback.
  answer = -1;
  fighter_input(kFighters[0]);
  EXPECT_EQ(state().played.ticks, 1u);
  fighter_input(kFighters[0]);
  EXPECT_EQ(replay_player_state(), PlayerState::Finished);

  struct Case {
    int answer;
    const char* message;
  };
  for (const Case& c : {Case{0, "The live match stopped sending."}, Case{2, "The live match has ended."}}) {
    answer = 1;
    // A player that has finished or stopped takes no more ticks, so a fresh game is armed and
    // plays one tick before the answer changes.
    SetUp();
    fighter_input(kFighters[0]);
    answer = c.answer;
    fighter_input(kFighters[0]);
    EXPECT_EQ(replay_player_state(), PlayerState::Stopped) << c.answer;
    EXPECT_EQ(state().player_message, c.message);
  }
}

TEST_F(LiveGameTest, PlaysFasterSixtyOneTicksBehindAndInStepAgainAtTwenty) {
  int restarts = 0;
  replay_host_calls().restart_pacing = [&] { ++restarts; };
  struct Step {
    kelprun::i64 held;
    int speed;
  };
  // The speed depends on the last limit crossed, not on `held` alone: 40 gives 15 on the way down
  // from 61, but 50 gives 10 after 20 was reached.
  const Step steps[] = {{60, 10}, {61, 15}, {40, 15}, {21, 15}, {20, 10}, {50, 10}};
  for (const Step& step : steps) {
    held = step.held;
    EXPECT_EQ(live_game_speed(), step.speed) << step.held;
  }
  // Pacing restarts only where the speed changes, at 61 and at 20.
  EXPECT_EQ(restarts, 2);
  leave_replay_battle();
  EXPECT_EQ(live_game_speed(), 80);
}

}  // namespace
}  // namespace talvok::replay_test
