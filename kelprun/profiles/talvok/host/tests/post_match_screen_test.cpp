// The post-match screen on a fake lobby and replay module: keys ignored for 600 ms, the
// cursor, saving the replay once, the developer's automatic choices, where each of the lobby's
// answers sends the game, and a failed match's notice that leads to the lobby's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screen_test.h"
#include "talvok/host/host_screens.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/menu_pages/lobby_input.h"
#include "talvok/menu_pages/lobby_views.h"

namespace talvok {
namespace {

using kelprun::u32;

// The post-match exchange, the replay module and the lobby's screens as the screen sees them.
struct FakePostMatch {
  // Its size doubles as the step counter, so clearing it restarts the numbering at 1.
  std::vector<int> choices;  // the choice given at each step
  std::vector<PostMatchView> drawn;
  // The number of steps already answered when each drawing was made.
  std::vector<int> drawn_at;
  std::vector<int> finished;
  std::string notice;
  bool saveable = true;
  bool saved = false;
  int saves = 0, begun = 0, restarts = 0, left = 0, shutdowns = 0, lobby_opened = 0;
  bool from_lobby = true, room_live = false;
  // By default -1, no choice, keeps the screen open with 0, and a choice ends it with the number
  // one higher: choice 0 gives answer 1.
  std::function<int(int step, int choice)> answer = [](int, int choice) { return choice == -1 ? 0 : choice + 1; };
  std::function<void(int step)> after_step = [](int) {};
  int lobby_answer = kLobbyLeave;

  void install() {
    HostFeatureHooks& hooks = host_feature_hooks();
    // Hands the notice out once and leaves it empty. An empty notice leads to the normal
    // post-match screen.
    hooks.lobby_take_notice = [this] { return std::exchange(notice, ""); };
    hooks.lobby_post_match_begin = [this] { ++begun; };
    hooks.lobby_post_match_step = [this](int choice, PostMatchView& view) {
      const int step = static_cast<int>(choices.size()) + 1;
      choices.push_back(choice);
      view.picked = choice;
      // Runs inside the step, after its choice was recorded, so a key set here can first show up
      // as the choice of the next step.
      after_step(step);
      return answer(step, choice);
    };
    hooks.lobby_restart_netplay = [this] { ++restarts; };
    hooks.lobby_leave_all = [this] { ++left; };
    hooks.lobby_shutdown = [this] { ++shutdowns; };
    hooks.online_match_from_lobby = [this] { return from_lobby; };
    hooks.lobby_room_live = [this] { return room_live; };
    hooks.match_replay_saveable = [this] { return saveable; };
    hooks.match_replay_saved = [this] { return saved; };
    hooks.save_match_replay = [this] {
      // Marks the replay as saved, which is what match_replay_saved reports from then on.
      ++saves;
      saved = true;
      return true;
    };
    hooks.finish_post_match = [this](int type) { finished.push_back(type); };
    hooks.draw_post_match = [this](const PostMatchView& view, const u32*, int, int, std::vector<u32>& canvas) {
      drawn.push_back(view);
      drawn_at.push_back(static_cast<int>(choices.size()));
      canvas.assign(480 * 272, 0x00204060u);
      return true;
    };
    hooks.lobby_open = [this] { ++lobby_opened; };
    // Leaves the lobby on its first input, so a test that opens it does not stay there.
    hooks.lobby_input = [this](int, const LobbyInput&, LobbyScreenView&) { return lobby_answer; };
  }
};

class PostMatch : public ScreenTest {
 protected:
  PostMatch() {
    reset_host_feature_hooks();
    fake_.install();
  }
  // The hooks point into fake_, so they are reset here, before that member is destroyed. The key
  // table and the script also outlive a test and would carry held keys or unused entries into the
  // next one.
  ~PostMatch() override {
    key_table().release_all();
    parse_post_match_script(nullptr);
    reset_host_feature_hooks();
  }
  void run() { run_post_match(opening()); }
  // The keys held for the one step after each of theirs.
  void press_after(std::vector<std::pair<int, int>> step_keys) {
    fake_.after_step = [this, step_keys](int s) {
      // All keys are released before one is pressed. With Return listed for steps 20 and 45, a
      // single pass at step 20 would press it for the first pair and release it again for the
      // second.
      for (const auto& [step, key] : step_keys) key_table().set(key, false);
      for (const auto& [step, key] : step_keys) {
        if (s == step) key_table().set(key, true);
      }
    };
  }
  // Gives the step, counted from 1, that first carried a choice, or -1 if none did.
  int first_choice_step() const {
    for (std::size_t n = 0; n < fake_.choices.size(); ++n) {
      if (fake_.choices[n] != -1) return static_cast<int>(n) + 1;
    }
    return -1;
  }

  FakePostMatch fake_;
};

TEST_F(PostMatch, AConfirmInTheFirst600msIsIgnored) {
  press_after({{20, vk::kReturn}, {45, vk::kReturn}});  // 320 ms, then 720 ms
  run();
  EXPECT_EQ(fake_.begun, 1);
  // The press after step 20 is dropped for good, not kept until the 600 ms are over. The one after
  // step 45 arrives as the choice of step 46.
  EXPECT_EQ(first_choice_step(), 46);
  EXPECT_EQ(fake_.choices.back(), kRematchChoice);
  EXPECT_EQ(fake_.finished, std::vector<int>{1});
  EXPECT_EQ(fake_.drawn_at.back(), 46) << "the answer is drawn before the screen ends";
  EXPECT_EQ(keyboard_input().held_mask, ~0u);
}

TEST_F(PostMatch, TheCursorWrapsAndDrawsOnMovesAndEveryFourthStep) {
  press_after({{40, vk::kUp}, {42, 'S'}, {44, 'S'}, {50, vk::kOem1}});
  run();
  // Up from 0 to 3, down twice to 1; confirm takes 1 (character select).
  EXPECT_EQ(fake_.choices.back(), kCharacterSelectChoice);
  EXPECT_EQ(fake_.restarts, 1);
  EXPECT_EQ(fake_.finished, std::vector<int>{2});
  // Steps 1, 5, 9 and so on are the regular drawings. Step 43 is added by a cursor move and step
  // 51 by the confirm, while the moves seen at 41 and 45 fall on regular ones.
  const std::vector<int> expected_draws = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 43, 45, 49, 51};
  EXPECT_EQ(fake_.drawn_at, expected_draws);
  EXPECT_EQ(fake_.drawn[10].cursor, 3);
  EXPECT_EQ(fake_.drawn[11].cursor, 0);
  EXPECT_EQ(fake_.drawn[12].cursor, 1);
}

TEST_F(PostMatch, VTwiceSavesTheReplayOnce) {
  press_after({{40, 'V'}, {46, 'V'}, {60, vk::kReturn}});
  run();
  EXPECT_EQ(fake_.saves, 1);
  EXPECT_EQ(fake_.drawn.front().replay_status, "Save replay");
  EXPECT_EQ(fake_.drawn.back().replay_status, "Replay saved");
  // The saving step is drawn at once; the second V saves nothing and draws nothing of itself.
  EXPECT_NE(std::find(fake_.drawn_at.begin(), fake_.drawn_at.end(), 41), fake_.drawn_at.end());
  // Step 47 lies between the regular drawings at 45 and 49, so a drawing there could come just
  // from the second V.
  EXPECT_EQ(std::find(fake_.drawn_at.begin(), fake_.drawn_at.end(), 47), fake_.drawn_at.end());
}

TEST_F(PostMatch, ANotSaveableReplayShowsNoText) {
  fake_.saveable = false;
  press_after({{40, 'V'}, {44, vk::kReturn}});
  run();
  EXPECT_EQ(fake_.saves, 0);
  EXPECT_EQ(fake_.drawn.back().replay_status, "");
}

TEST_F(PostMatch, TheDevelopersChoicesAreTakenAfterOneAndAHalfSeconds) {
  // Each run takes one entry. The unknown word in the middle is skipped, so the second run gets
  // "leave".
  parse_post_match_script("rematch,dance,leave");
  run();
  // 94 steps of 16 ms make 1504 ms, so the choice goes out with step 95.
  EXPECT_EQ(first_choice_step(), 95) << "1504 ms";
  EXPECT_EQ(fake_.finished, std::vector<int>{1});

  // The step numbers start again, while finished is kept and gathers the results of both runs.
  fake_.choices.clear();
  fake_.drawn_at.clear();
  run();
  EXPECT_EQ(fake_.choices.back(), kLeaveChoice);
  EXPECT_EQ(fake_.finished, (std::vector<int>{1, 0}));
  EXPECT_EQ(fake_.drawn_at.back(), 93) << "leaving to the main menu ends without a drawing";

  fake_.choices.clear();
  // With no entry left nothing would end the screen, so the lobby answers 4 at step 200, well
  // after step 95 where an automatic choice would have come.
  fake_.answer = [](int step, int) { return step == 200 ? 4 : 0; };
  run();
  EXPECT_EQ(first_choice_step(), -1) << "no entries left";
}

TEST_F(PostMatch, EachAnswerSendsTheGameOn) {
  struct Case {
    int answer;
    bool from_lobby, room_live;
    std::vector<int> finished;
    int restarts, lobby_opened, left;
  };
  // Answers 3 and 5 both open the lobby. The game goes on with 2 just when the match came from the
  // lobby and its room is still live; otherwise everything is left and the result is 0. Answer 2
  // is the one that restarts netplay.
  const Case cases[] = {
      {1, true, true, {1}, 0, 0, 0},  {2, true, true, {2}, 1, 0, 0},  {4, true, true, {0}, 0, 0, 0},
      {3, true, true, {2}, 0, 1, 0},  {3, true, false, {0}, 0, 1, 1}, {5, false, true, {0}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Clears the counts and restores the default callbacks, so each row starts from zero.
    fake_ = FakePostMatch{};
    fake_.install();
    fake_.from_lobby = c.from_lobby;
    fake_.room_live = c.room_live;
    // Step 3 is well inside the first 600 ms: that delay holds back keys, not the lobby's answers.
    fake_.answer = [&](int step, int) { return step == 3 ? c.answer : 0; };
    run();
    EXPECT_EQ(fake_.choices.size(), 3u);
    EXPECT_EQ(fake_.finished, c.finished);
    EXPECT_EQ(fake_.restarts, c.restarts);
    EXPECT_EQ(fake_.lobby_opened, c.lobby_opened);
    EXPECT_EQ(fake_.left, c.left);
  }
}

TEST_F(PostMatch, AFailedMatchShowsTheNoticeThenTheLobbyWithoutAFadeOut) {
  fake_.notice = "The opponent left";
  run();
  // The notice replaces the whole exchange: it is not begun and no step is asked for.
  EXPECT_EQ(fake_.begun, 0);
  EXPECT_TRUE(fake_.choices.empty());
  EXPECT_NE(log_.str().find("[host] match failure: faded to black\n"), std::string::npos);
  EXPECT_EQ(log_.str().find("[host] curtain: faded out"), std::string::npos);
  EXPECT_EQ(fake_.lobby_opened, 1);
  // room_live is false by default, so leaving the lobby also leaves the room and finishes with 0.
  EXPECT_EQ(fake_.left, 1);
  EXPECT_EQ(fake_.finished, std::vector<int>{0});
  EXPECT_FALSE(host_state().curtain_dark);
}

TEST_F(PostMatch, AWindowClosedEndsEitherScreen) {
  struct Case {
    const char* notice;
    int left, shutdowns;
  };
  // Closing the normal screen leaves the lobby, while closing the failure notice shuts it down.
  // Neither reports a finished type.
  for (const Case& c : {Case{"", 1, 0}, Case{"Disconnected", 0, 1}}) {
    SCOPED_TRACE(c.notice);
    // The previous case closed its window, so each one needs a new one.
    open();
    fake_ = FakePostMatch{};
    fake_.install();
    fake_.notice = c.notice;
    clock_.iterations = 0;
    clock_.between = [this](int done) {
      if (done == 10) window_->queue_event({platform::WindowEvent::Kind::close});
    };
    run();
    EXPECT_EQ(fake_.left, c.left);
    EXPECT_EQ(fake_.shutdowns, c.shutdowns);
    EXPECT_TRUE(fake_.finished.empty());
    EXPECT_EQ(runtime_.error_text(), "The window was closed");
  }
}

}  // namespace
}  // namespace talvok
