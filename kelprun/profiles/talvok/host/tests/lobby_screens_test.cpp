// The online lobby's screen loop on a fake lobby: the input it gathers each iteration (keys,
// scripted codes, controller bits, typed and pasted text, digits), when it draws, what each of
// the lobby's answers ends in, the role switch's direct netplay, and a window closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen_test.h"
#include "support/scoped_environment.h"
#include "talvok/host/direct_netplay.h"
#include "talvok/host/host_screens.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/menu_pages/lobby_input.h"
#include "talvok/menu_pages/lobby_views.h"

namespace talvok {
namespace {

using kelprun::u32;

// The top byte is zero because the check on the presented picture masks it away and compares the
// low 24 bits.
constexpr u32 kLobbyColour = 0x00405060;

// The lobby's side: what it was given each step (step 0 is the opening's) and what it answers.
struct FakeLobby {
  // A step's number is its index here, so a run that ends on step 40 leaves 41 entries.
  std::vector<LobbyInput> inputs;
  std::vector<int> devices;
  std::vector<int> drawn_at;  // the step after which each drawing was made
  int opened = 0, ranking = 0, left = 0, suppressed = 0, backed_out = 0, back_to_menu = 0;
  bool draws = true;
  // Zero keeps the screens going. The default 2 at step 40 is what ends a run whose test sets no
  // answer of its own.
  std::function<int(int step)> answer = [](int step) { return step == 40 ? 2 : 0; };
  // Runs inside the step once its input is recorded, so a key set or an event queued after step 8
  // first shows in the input of step 9.
  std::function<void(int step)> after_step = [](int) {};

  // The hooks hold this object's address, so it must stay where it is while they are installed.
  // Assigning a fresh FakeLobby to the same variable is fine, since the address does not change.
  void install() {
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.lobby_open = [this] { ++opened; };
    hooks.ranking_open = [this] { ++ranking; };
    hooks.lobby_input = [this](int device, const LobbyInput& input, LobbyScreenView& view) {
      // Taken before the push, which makes the opening's call step 0.
      const int step = static_cast<int>(inputs.size());
      inputs.push_back(input);
      devices.push_back(device);
      // The drawing hook below refuses a view of another type, so a drawing counts only if the
      // loop hands it the view filled in here.
      view.type = 2;
      after_step(step);
      return answer(step);
    };
    hooks.lobby_leave_all = [this] { ++left; };
    hooks.suppress_network_words = [this] { ++suppressed; };
    hooks.leave_local_assignment = [this] { ++backed_out; };
    hooks.live_game_back_to_menu = [this] { ++back_to_menu; };
    hooks.lobby_screen = [this](const LobbyScreenView& view, const u32*, int, int, std::vector<u32>& out) {
      if (!draws || view.type != 2) return false;
      // The newest input is the step being drawn, hence the size less one: with 7 inputs recorded
      // the drawing belongs to step 6.
      drawn_at.push_back(static_cast<int>(inputs.size()) - 1);
      out.assign(480 * 272, kLobbyColour);
      return true;
    };
  }
};

class LobbyScreens : public ScreenTest {
 protected:
  // The hooks are reset before the fake is installed, so what the loop calls is the fake's set
  // alone and an entry the fake leaves out stays at its reset state.
  LobbyScreens() {
    reset_screen_switches();
    reset_host_feature_hooks();
    lobby_.install();
  }
  // The key table, switches and hooks are shared by the whole process. Clearing them here keeps a
  // held key out of the next test and drops the hooks before the lobby_ they point to is
  // destroyed.
  ~LobbyScreens() override {
    key_table().release_all();
    reset_screen_switches();
    reset_direct_netplay_form();
    reset_host_feature_hooks();
  }

  void run(bool ranked = false, bool after_live_game = false) {
    run_lobby_screens(opening(), ranked, after_live_game);
  }
  // The key held down for the one step after `step`.
  void press_after(int step, std::initializer_list<int> list) {
    // A copy: the list's own array ends with the call that made it.
    lobby_.after_step = [step, keys = std::vector<int>(list)](int s) {
      // Sets the key on the named step and clears it on the others: with step 2 it goes down after
      // step 2, is seen by step 3, and is up again before step 4.
      for (int key : keys) key_table().set(key, s == step);
    };
  }

  test_support::ScopedEnvironment env_;
  FakeLobby lobby_;
};

// Starts from an input with nothing set, so a case names just the fields it expects and a stray
// extra field makes the comparison fail.
LobbyInput with(std::function<void(LobbyInput&)> set) {
  LobbyInput in;
  set(in);
  return in;
}

// Held keys and scripted codes arrive by different ways. A scripted printable code also counts as
// typed text, so scripted D gives both right and "D", while a held W gives no text. The pad codes
// add 0x100000 to the button's bit, as in 0x101000 for A.
TEST_F(LobbyScreens, KeysAndScriptedCodesFillTheirFields) {
  struct Case {
    const char* name;
    int key;        // held for step 3; 0 none
    int scripted;   // taken at step 6; 0 none
    LobbyInput expected;
  };
  const Case cases[] = {
      {"W", 'W', 0, with([](LobbyInput& i) { i.up = true; })},
      {"Up", vk::kUp, 0, with([](LobbyInput& i) { i.up = i.arrow_up = true; })},
      {"scripted Left", 0, 37, with([](LobbyInput& i) { i.left = i.arrow_left = true; })},
      {"scripted D", 0, 68, with([](LobbyInput& i) {
         i.right = true;
         i.typed = "D";
       })},
      {";", vk::kOem1, 0, with([](LobbyInput& i) { i.confirm = true; })},
      {"Enter", vk::kReturn, 0, with([](LobbyInput& i) { i.confirm = i.enter = true; })},
      {"scripted Escape", 0, 27, with([](LobbyInput& i) { i.back = i.escape = true; })},
      {"'", vk::kOem7, 0, with([](LobbyInput& i) { i.back = true; })},
      {"L", 'L', 0, with([](LobbyInput& i) { i.key_l = true; })},
      {"scripted P", 0, 80, with([](LobbyInput& i) {
         i.key_p = true;
         i.typed = "P";
       })},
      {"[", vk::kOem4, 0, with([](LobbyInput& i) { i.key_bracket = true; })},
      {"Backspace", vk::kBack, 0, with([](LobbyInput& i) { i.backspace = true; })},
      {"pad up", 0, 0x100001, with([](LobbyInput& i) { i.up = i.pad_up = true; })},
      {"pad A", 0, 0x101000, with([](LobbyInput& i) { i.confirm = i.pad_a = true; })},
      {"pad B", 0, 0x102000, with([](LobbyInput& i) { i.back = i.pad_b = true; })},
      {"pad X", 0, 0x104000, with([](LobbyInput& i) { i.key_l = i.pad_x = true; })},
      {"pad Y", 0, 0x108000, with([](LobbyInput& i) { i.key_p = i.pad_y = true; })},
      {"pad LB", 0, 0x100100, with([](LobbyInput& i) { i.key_o = true; })},
      {"pad RB", 0, 0x100200, with([](LobbyInput& i) { i.key_bracket = true; })},
      {"pad Start", 0, 0x100010, with([](LobbyInput& i) { i.start = i.pad_start = true; })},
      {"key 3", '3', 0, with([](LobbyInput& i) { i.digit = 3; })},
      {"numpad 8", vk::kNumpad0 + 8, 0, with([](LobbyInput& i) { i.digit = 8; })},
      {"numpad 9 is no digit", vk::kNumpad0 + 9, 0, LobbyInput{}},
      {"scripted 7", 0, '7', with([](LobbyInput& i) {
         i.digit = 7;
         i.typed = "7";
       })},
      {"scripted blank", 0, 32, with([](LobbyInput& i) { i.typed = " "; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake drops the last case's inputs and its key script, so step numbers start from 0
    // again.
    lobby_ = FakeLobby{};
    lobby_.install();
    if (c.key != 0) press_after(2, {c.key});
    if (c.scripted != 0) queue({c.scripted});
    run();
    ASSERT_GT(lobby_.inputs.size(), 6u);
    // A key pressed after step 2 is read by step 3; the first scripted code is handed over on the
    // sixth iteration after the opening.
    const int at = c.key != 0 ? 3 : 6;
    for (int step = 0; step < static_cast<int>(lobby_.inputs.size()); ++step) {
      // Checks both directions: the expected input must appear on its step and must not appear on
      // another. For numpad 9 the expected input is the empty one, so there every step has to be
      // empty.
      EXPECT_EQ(lobby_.inputs[step] == c.expected, step == at || c.expected == LobbyInput{}) << "step " << step;
    }
  }
}

// Four sources on one run, spaced so that they don't share a step: digits at 3, window text at 10,
// Ctrl at 15 and Ctrl with V at 16.
TEST_F(LobbyScreens, TheHighestDigitTypedTextAndPaste) {
  platform::WindowEvent typed;
  typed.kind = platform::WindowEvent::Kind::text;
  typed.text = "\xC3\xA9\x01x\x7F\xE2\x82\xAC";  // é, a control character, x, DEL, €
  window_->set_clipboard("  ROOM42  ");
  lobby_.after_step = [&](int s) {
    // With 1 and 3 down together the input has room for one digit, and the higher one wins.
    key_table().set('1', s == 2);
    key_table().set('3', s == 2);
    if (s == 9) window_->queue_event(typed);
    // Ctrl goes down one step ahead of V, so step 15 sees the modifier by itself and step 16 sees
    // the pair.
    key_table().set(vk::kControl, s >= 14 && s <= 15);
    key_table().set('V', s == 15);
  };
  run();
  EXPECT_EQ(lobby_.inputs[3].digit, 3);
  // The control character and DEL are dropped while the two-byte and three-byte UTF-8 characters
  // come through whole.
  EXPECT_EQ(lobby_.inputs[10].typed, "\xC3\xA9x\xE2\x82\xAC");
  EXPECT_EQ(lobby_.inputs[15], LobbyInput{}) << "Ctrl alone pastes nothing";
  // The blanks around the clipboard's text are trimmed, and the V that pasted it is not typed as
  // well.
  EXPECT_EQ(lobby_.inputs[16].pasted, "ROOM42");
  EXPECT_TRUE(lobby_.inputs[16].typed.empty());
}

// The key's extra drawing does not restart the count of six: after the one at step 9 the next
// comes at 12, not 15. Step 40 is no multiple of six and is drawn because the lobby answered
// there.
TEST_F(LobbyScreens, AnIdleScreenIsDrawnEverySixthIterationAndAKeyAtOnce) {
  press_after(8, {'S'});
  run();
  // The opening's drawing (faded in), then every sixth step, the key's step and the answer's.
  EXPECT_EQ(lobby_.drawn_at, (std::vector<int>{0, 6, 9, 12, 18, 24, 30, 36, 40}));
  EXPECT_NE(log_.str().find("[host] curtain: faded out over 13 frames\n"), std::string::npos);
  EXPECT_NE(log_.str().find("[host] curtain: lobby faded in\n"), std::string::npos);
  EXPECT_EQ(lobby_.opened, 1);
  EXPECT_EQ(lobby_.devices[0], 4) << "no controller: the keyboard";
  const std::vector<u32>& last = window_->presents().back().pixels;
  EXPECT_EQ(last[0] & 0xFFFFFF, kLobbyColour);
}

// A drawing hook that returns false doesn't stop the loop: the lobby is still asked on steps 0 to
// 40, with the 13 fade-out frames as the sole pictures presented.
TEST_F(LobbyScreens, WithoutADrawingNothingIsPresentedAndThereIsNoFadeIn) {
  lobby_.draws = false;
  run();
  EXPECT_EQ(window_->presents().size(), 13u) << "the fade-out only";
  EXPECT_EQ(log_.str().find("lobby faded in"), std::string::npos);
  EXPECT_EQ(lobby_.inputs.size(), 41u);
}

// Answer 3 is the one that leaves the keys unlatched, and answer 4 adds the return to the menu.
// The local assignment is backed out for 2 and 4, but not from the ranking or after a live game.
// The network words are held for the ranking whatever the answer, and otherwise just for a plain
// 2.
TEST_F(LobbyScreens, EachAnswerEndsTheScreensItsWay) {
  struct Case {
    int answer;
    bool ranked;
    bool after_live_game;
    int suppressed, backed_out, back_to_menu;
    bool latched;
  };
  const Case cases[] = {
      {2, false, false, 1, 1, 0, true}, {2, true, false, 1, 0, 0, true},  {2, false, true, 0, 0, 0, true},
      {3, false, false, 0, 0, 0, false}, {3, true, false, 1, 0, 0, false}, {4, false, false, 0, 1, 1, true},
      {4, true, false, 1, 0, 1, true},  {4, false, true, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.answer << " ranked " << c.ranked << " after " << c.after_live_game);
    lobby_ = FakeLobby{};
    lobby_.install();
    lobby_.answer = [&](int step) { return step == 7 ? c.answer : 0; };
    // The case before may have left the keys latched, which would make the latch check pass or
    // fail for the wrong reason.
    keyboard_input().escape_latched = false;
    keyboard_input().held_mask = 0;
    const int resumes_before = resumes_;
    run(c.ranked, c.after_live_game);
    EXPECT_EQ(lobby_.inputs.size(), 8u);
    EXPECT_EQ(lobby_.opened, c.ranked ? 0 : 1);
    EXPECT_EQ(lobby_.ranking, c.ranked ? 1 : 0);
    EXPECT_EQ(lobby_.suppressed, c.suppressed);
    EXPECT_EQ(lobby_.backed_out, c.backed_out);
    EXPECT_EQ(lobby_.back_to_menu, c.back_to_menu);
    EXPECT_EQ(keyboard_input().escape_latched, c.latched);
    // Latching marks every key bit as held, not just Escape's.
    EXPECT_EQ(keyboard_input().held_mask, c.latched ? ~0u : 0u);
    EXPECT_EQ(resumes_, resumes_before + 1);
    EXPECT_EQ(lobby_.left, 0);
  }
}

// Answer 1 hands over to the direct netplay screen. The lobby has had steps 0 to 3 by then and is
// not asked again once that screen is left.
TEST_F(LobbyScreens, TheDirectEntryOpensTheDirectNetplayScreen) {
  lobby_.answer = [this](int step) {
    if (step != 3) return 0;
    queue({27});  // the direct netplay screen is left at once
    return 1;
  };
  run();
  EXPECT_EQ(host_state().direct_netplay_opened, 1u);
  EXPECT_EQ(lobby_.inputs.size(), 4u);
}

// With the role set, a plain opening goes straight to direct netplay without opening the lobby or
// giving it a step. The ranking ignores the role, so the second run leaves the count at 1 and goes
// its full 41 steps.
TEST_F(LobbyScreens, TheRoleSwitchOpensDirectNetplayExceptForTheRanking) {
  env_.set("TALVOK_NETPLAY_ROLE", "join");
  queue({27});
  run();
  EXPECT_EQ(host_state().direct_netplay_opened, 1u);
  EXPECT_EQ(lobby_.opened, 0);
  EXPECT_TRUE(lobby_.inputs.empty());

  run(true);
  EXPECT_EQ(host_state().direct_netplay_opened, 1u);
  EXPECT_EQ(lobby_.ranking, 1);
  EXPECT_EQ(lobby_.inputs.size(), 41u);
}

// The flag says the picture is already dark, so there is nothing to fade. It has to be used up
// here, or a later opening would skip its fade-out too.
TEST_F(LobbyScreens, ADarkCurtainSkipsTheFadeOutAndIsCleared) {
  host_state().curtain_dark = true;
  run();
  EXPECT_EQ(log_.str().find("faded out"), std::string::npos);
  EXPECT_FALSE(host_state().curtain_dark);
}

// The close queued after step 5 ends the loop before a step 6. Unlike the lobby's own answers,
// this way out calls lobby_leave_all, and the game is still resumed once.
TEST_F(LobbyScreens, AWindowClosedLeavesTheLobby) {
  lobby_.after_step = [this](int s) {
    if (s == 5) window_->queue_event({platform::WindowEvent::Kind::close});
  };
  const int resumes_before = resumes_;
  run();
  EXPECT_EQ(lobby_.inputs.size(), 6u);
  EXPECT_EQ(lobby_.left, 1);
  EXPECT_EQ(resumes_, resumes_before + 1);
  EXPECT_EQ(runtime_.error_text(), "The window was closed");
}

// Takes away the hooks the fixture installed. The call must then return before it pauses the game
// or fades the picture.
TEST_F(LobbyScreens, WithoutALobbyNothingOpens) {
  reset_host_feature_hooks();
  run();
  EXPECT_TRUE(window_->presents().empty());
  EXPECT_EQ(pauses_, 0);
}

}  // namespace
}  // namespace talvok
