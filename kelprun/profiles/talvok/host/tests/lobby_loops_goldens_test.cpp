// The lobby's screen loop and the post-match screen with the real drawings on a recording
// window, a scripted lobby and post-match exchange behind them: every frame the loops present and
// every menu shot they leave, matched against the lobby screens' goldens (with the test disc's
// pictures and faces, and without any picture), the keys each step was given and what each loop
// ends in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lobby_view_samples.h"
#include "screen_test.h"
#include "support/menu_disc.h"
#include "support/menu_screen_fixtures.h"
#include "support/png_reader.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/lobby_screens_install.h"
#include "talvok/input/key_codes.h"
#include "talvok/io/disc_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pages/lobby_input.h"
#include "talvok/menu_pages/lobby_views.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;
namespace fs = std::filesystem;
using namespace lobby_samples;

constexpr const char* kNoGolden = "-";
constexpr const char* kBlack = "black";

// The name of the golden (of those named with the prefix) an RGB picture equals: "black" for an
// all-black one, "-" for none.
std::string golden_of(const std::vector<u8>& rgb, const std::string& prefix) {
  if (std::all_of(rgb.begin(), rgb.end(), [](u8 b) { return b == 0; })) return kBlack;
  for (const fs::directory_entry& entry : fs::directory_iterator(TALVOK_LOBBY_SCREENS_GOLDENS)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const auto golden = test_support::read_png(entry.path());
    if (golden && golden->channels == 3 && golden->width == 480 && golden->height == 272 && golden->pixels == rgb) {
      return name.substr(prefix.size());
    }
  }
  return kNoGolden;
}

std::vector<u8> rgb_of(const std::vector<u32>& pixels) {
  std::vector<u8> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const u32 p : pixels) {
    rgb.push_back(static_cast<u8>(p >> 16));
    rgb.push_back(static_cast<u8>(p >> 8));
    rgb.push_back(static_cast<u8>(p));
  }
  return rgb;
}

// The names in order with each run of one name kept once.
std::vector<std::string> runs(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& name : names) {
    if (out.empty() || out.back() != name) out.push_back(name);
  }
  return out;
}

// The parameter: drawn with the test disc's pictures and faces (else with none).
class LobbyLoopsGoldens : public ScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  LobbyLoopsGoldens() {
    HostWindowEnvironment environment;
    environment.menu_shot_dir = (dir_.path() / "menu").string();
    open(environment);
    reset_host_feature_hooks();
    reset_canvas_text();
    reset_menu_pictures();
    reset_lobby_faces();
    close_disc_image();
    use_canvas_pgf_font(&font_);
    set_lobby_clock([] { return std::uint64_t{1'000'000'000}; });
    if (GetParam()) {
      runtime_.set_disc_image_path(dir_.write_file("disc.iso", test_support::disc_with_menu_packs()));
      set_menu_pictures_source(runtime_, "menu_bg_08");
    } else {
      menu_picture_set().pictures_loaded = true;
      lobby_face_set().done = true;
    }
    install_lobby_screens();
  }
  ~LobbyLoopsGoldens() override {
    menu_key_queue().clear();
    set_lobby_clock(nullptr);
    reset_canvas_text();
    reset_menu_pictures();
    reset_lobby_faces();
    close_disc_image();
    reset_host_feature_hooks();
  }
  std::string prefix() const { return GetParam() ? "disc_" : "bare_"; }

  ScreenOpening game_opening() { return {runtime_, game_.data(), 960, 544, clock_, log_}; }

  // The golden each menu shot equals, in the order written.
  std::vector<std::string> shot_goldens() {
    std::vector<std::string> names;
    for (int n = 0;; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "menu_%03d.png", n);
      const auto shot = test_support::read_png(dir_.path() / "menu" / name);
      if (!shot) break;
      EXPECT_EQ(shot->channels, 3);
      names.push_back(golden_of(shot->pixels, prefix()));
    }
    return names;
  }
  // The golden each 480 x 272 frame presented from `first` on equals.
  std::vector<std::string> presented_goldens(std::size_t first = 0) {
    std::vector<std::string> names;
    const auto& presents = window_->presents();
    for (std::size_t n = first; n < presents.size(); ++n) {
      EXPECT_EQ(presents[n].width, 480);
      EXPECT_EQ(presents[n].height, 272);
      names.push_back(golden_of(rgb_of(presents[n].pixels), prefix()));
    }
    return names;
  }

  PgfFont font_ = test_support::menu_page_font();
  std::vector<u32> game_ = test_support::paused_game_picture();
};

// The lobby walked through every screen by Enter, one screen a step, and left by Escape.
struct ScriptedLobby {
  std::vector<LobbyScreenView> screens = {menu_view(),    card_menu_view(), room_list_view(), keyboard_view(),
                                          room_view(),    chat_view(),      royale_room_view(), message_view(),
                                          ranking_view(), live_list_view(), live_match_view()};
  std::vector<LobbyInput> inputs;
  std::size_t shown = 0;
  int backed_out = 0, suppressed = 0, left = 0;

  void install() {
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.lobby_input = [this](int, const LobbyInput& input, LobbyScreenView& view) {
      inputs.push_back(input);
      if (input.enter && shown + 1 < screens.size()) ++shown;
      view = screens[shown];
      return input.escape ? kLobbyLeave : kLobbyStay;
    };
    hooks.leave_local_assignment = [this] { ++backed_out; };
    hooks.suppress_network_words = [this] { ++suppressed; };
    hooks.lobby_leave_all = [this] { ++left; };
  }
};

TEST_P(LobbyLoopsGoldens, TheLobbyLoopShowsEachScreenOfItsViewsAsTheGoldens) {
  ScriptedLobby lobby;
  lobby.install();
  std::vector<kelprun::i32> keys(lobby.screens.size() - 1, vk::kReturn);
  keys.push_back(vk::kEscape);
  for (const kelprun::i32 key : keys) menu_key_queue().push_back(key);
  run_lobby_screens(game_opening(), false, false);

  // A key every sixth iteration from the sixth; the opening's step has none.
  ASSERT_EQ(lobby.inputs.size(), 1 + 6 * keys.size());
  for (std::size_t step = 0; step < lobby.inputs.size(); ++step) {
    const bool keyed = step != 0 && step % 6 == 0;
    EXPECT_EQ(lobby.inputs[step].enter, keyed && step < 6 * keys.size()) << step;
    EXPECT_EQ(lobby.inputs[step].escape, step == 6 * keys.size()) << step;
  }
  EXPECT_EQ(lobby.shown, lobby.screens.size() - 1);
  // Left to the main menu: the local assignment backed out, the network words held.
  EXPECT_EQ(lobby.backed_out, 1);
  EXPECT_EQ(lobby.suppressed, 1);
  EXPECT_EQ(lobby.left, 0);
  EXPECT_NE(log_.str().find("[host] curtain: lobby faded in\n"), std::string::npos);

  const std::vector<std::string> screens = {"menu.png",   "card_menu.png",   "room_list.png", "keyboard.png",
                                            "room.png",   "room_chat.png",   "royale_room.png", "message.png",
                                            "ranking.png", "live_list.png", "live_match.png"};
  // The curtain's shots (the game dimmed, black, the menu half faded in), then one a key: the
  // screen each Enter opened, and Escape's step on the last.
  std::vector<std::string> shots = {kNoGolden, kBlack, kNoGolden};
  shots.insert(shots.end(), screens.begin() + 1, screens.end());
  shots.push_back("live_match.png");
  EXPECT_EQ(shot_goldens(), shots);
  // Presented: the fade out, black, the fade in, then only the lobby's screens in order (the
  // menu among them, drawn idle before the first key).
  std::vector<std::string> presented = {kNoGolden, kBlack, kNoGolden};
  presented.insert(presented.end(), screens.begin(), screens.end());
  EXPECT_EQ(runs(presented_goldens()), presented);
}

// The post-match exchange: the match's result and the other player's choice, the player's own
// once it is made; the answer comes `answer_after` steps after the choice.
struct ScriptedExchange {
  PostMatchView waiting, chosen;
  int answer = 1;
  int answer_after = 3;
  std::vector<int> choices;
  int chosen_at = -1;
  int saves = 0;
  bool saved = false;
  bool saveable = true;
  std::vector<int> finished;

  void install() {
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.lobby_take_notice = [] { return std::string(); };
    hooks.lobby_post_match_step = [this](int choice, PostMatchView& view) {
      choices.push_back(choice);
      if (choice != -1 && chosen_at < 0) chosen_at = static_cast<int>(choices.size());
      view = chosen_at < 0 ? waiting : chosen;
      return chosen_at >= 0 && static_cast<int>(choices.size()) == chosen_at + answer_after ? answer : 0;
    };
    hooks.match_replay_saveable = [this] { return saveable; };
    hooks.match_replay_saved = [this] { return saved; };
    hooks.save_match_replay = [this] {
      ++saves;
      saved = true;
      return true;
    };
    hooks.finish_post_match = [this](int type) { finished.push_back(type); };
  }
};

TEST_P(LobbyLoopsGoldens, ThePostMatchScreenShowsBothLayoutsAsTheGoldens) {
  struct Case {
    const char* name;
    PostMatchView waiting, chosen;
    bool saveable;
    std::vector<kelprun::i32> keys;  // one every sixth step; the first six fall in the ignored 600 ms
    int chosen_choice;
    // The goldens presented in turn, with the disc's pictures and without (where the hover bar,
    // a picture, is not drawn).
    std::vector<std::string> presented_on_disc, presented_bare;
    int saves;
  };
  const Case cases[] = {
      // The set goes on: "Save replay" under the result, the hover on the first row (no golden);
      // down to 1 (the goldens' cursor), V saves the replay ("Replay saved", no golden), Enter
      // picks and the exchange shows the choices made.
      {"one on one", post_match_view(false), post_match_view(true), true,
       {0, 0, 0, 0, 0, 0, 'S', 'V', vk::kReturn}, 1,
       {kNoGolden, "post_match.png", kNoGolden, "post_match_chosen.png"},
       {"post_match.png", kNoGolden, "post_match_chosen.png"}, 1},
      // No replay to save; Enter on the first row.
      {"battle royale", royale_results_view(), royale_results_view(), false,
       {0, 0, 0, 0, 0, 0, 0, vk::kReturn}, 0, {"royale_results.png"}, {"royale_results.png"}, 0},
  };
  std::vector<std::string> all_presented;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t presents_before = window_->presents().size();
    ScriptedExchange exchange;
    exchange.waiting = c.waiting;
    exchange.chosen = c.chosen;
    exchange.saveable = c.saveable;
    exchange.install();
    menu_key_queue().clear();
    for (const kelprun::i32 key : c.keys) menu_key_queue().push_back(key);
    run_post_match(game_opening());

    const int key_steps = 6 * static_cast<int>(c.keys.size());
    EXPECT_EQ(exchange.chosen_at, key_steps);
    ASSERT_EQ(static_cast<int>(exchange.choices.size()), key_steps + 3);
    EXPECT_EQ(exchange.choices.back(), c.chosen_choice);
    EXPECT_EQ(exchange.saves, c.saves);
    EXPECT_EQ(exchange.finished, std::vector<int>{1}) << "the exchange's rematch";
    const std::vector<std::string>& presented = GetParam() ? c.presented_on_disc : c.presented_bare;
    EXPECT_EQ(runs(presented_goldens(presents_before)), presented);
    all_presented.insert(all_presented.end(), presented.begin(), presented.end());
  }
  // Each drawing is a shot too, in the same order.
  EXPECT_EQ(runs(shot_goldens()), all_presented);
}

INSTANTIATE_TEST_SUITE_P(Looks, LobbyLoopsGoldens, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OnTheTestDisc" : "WithoutThePictures";
                         });

}  // namespace
}  // namespace talvok
