// The screens the present opens: the game's Settings and Extra popups read through the title
// menu's screen record, opened on the triangle's press and not while it stays down, and a window
// closed inside a screen ending the present without a picture; the online screens in their order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen_test.h"
#include "talvok/host/host_present.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pages/lobby_input.h"
#include "talvok/menu_pages/lobby_views.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kRecord = 0x09100000;
constexpr u32 kBlock = 0x09200000;

class PresentScreens : public ScreenTest {
 protected:
  PresentScreens() { install_present_screens(); }
  ~PresentScreens() override {
    set_present_screens({});
    reset_host_feature_hooks();
  }

  // The title menu showing the popup of that kind with its cursor on the entry.
  void popup(u32 kind, u32 cursor) {
    kelprun::GuestMemory& m = runtime_.memory;
    m.store32(TALVOK_GUEST_CURRENT_SCREEN, kRecord);
    m.store32(kRecord + 32, 512);
    m.store32(kRecord + 28, kBlock);
    m.store32(kBlock + 0x70 * 4, 6);
    m.store32(kBlock + 0x72 * 4, kind);
    m.store32(kBlock + 0x7C * 4, 4);
    m.store32(kBlock + 0x21 * 4, cursor);
  }
  void frame() { host_present(runtime_, picture_.data(), 480, 272, {0, 7, kNormalSpeed}, clock_, log_); }
};

TEST_F(PresentScreens, TheTrianglePressOpensThePopupsEntry) {
  struct Case {
    u32 kind;
    u32 cursor;
    const char* line;
    const char* hint;
    int escapes;  // Controls goes back to PC Settings first
  };
  const Case cases[] = {
      {8, 1, "[host] settings opened from the game's Settings popup (Controls & Button Icons)\n",
       "Controls & Button Icons", 2},
      {8, 0, "[host] settings opened from the game's Settings popup (PC Graphics)\n", "PC Graphics", 1},
      {7, 2, "[host] Texture Mods opened from the game's Extra popup\n", "Texture Mods", 1},
  };
  for (const Case& c : cases) {
    popup(c.kind, c.cursor);
    log_.str("");
    frame();  // the hint shows; nothing is pressed
    EXPECT_EQ(live_switches().popup_hint, c.hint);
    key_table().set('P', true);  // the triangle's key
    for (int i = 0; i < c.escapes; ++i) queue({27});
    frame();
    EXPECT_NE(log_.str().find(c.line), std::string::npos) << log_.str();
    EXPECT_TRUE(menu_key_queue().empty());
    log_.str("");
    frame();  // still held: nothing opens again
    EXPECT_EQ(log_.str(), "");
    key_table().set('P', false);
    frame();
  }
  EXPECT_EQ(host_state().settings_menu_opened, 3u);
}

TEST_F(PresentScreens, AWindowClosedInsideAScreenEndsThePresentWithoutAPicture) {
  popup(8, 3);
  key_table().set('P', true);
  clock_.between = [this](int done) {
    if (done == 4) window_->queue_event({platform::WindowEvent::Kind::close});
  };
  frame();
  EXPECT_EQ(runtime_.error_text(), "The window was closed");
  EXPECT_EQ(host_state().frames_presented, 0u);
  EXPECT_EQ(resumes_, 1);
}

TEST_F(PresentScreens, EscapeAsksBeforeClosingAndNoGoesOnWithTheFrame) {
  keyboard_input().close_prompt_requested = true;
  queue({27});
  frame();
  EXPECT_FALSE(keyboard_input().close_prompt_requested);
  EXPECT_NE(log_.str().find("[host] close the game? no (frame 7)"), std::string::npos) << log_.str();
  EXPECT_EQ(host_state().frames_presented, 1u);
}

TEST_F(PresentScreens, TheOnlineRequestsOpenTheirScreensInOrder) {
  std::vector<std::string> seen;
  const auto once = [](bool& flag) { return std::exchange(flag, false); };
  bool lobby = true, live_game = true, post_match = true, hub = true;
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.online_lobby_wanted = [&] { return once(lobby); };
  hooks.live_game_lobby_wanted = [&] { return once(live_game); };
  hooks.post_match_pending = [&] { return once(post_match); };
  hooks.online_hub_requested = [&] { return hub; };
  hooks.clear_online_hub_request = [&] {
    hub = false;
    seen.push_back("hub request cleared");
  };
  hooks.lobby_open = [&] { seen.push_back("lobby"); };
  hooks.ranking_open = [&] { seen.push_back("ranking"); };
  hooks.leave_local_assignment = [&] { seen.push_back("backed out"); };
  hooks.lobby_input = [](int, const LobbyInput&, LobbyScreenView&) { return kLobbyLeave; };
  hooks.lobby_post_match_begin = [&] { seen.push_back("post-match"); };
  hooks.lobby_post_match_step = [](int, PostMatchView&) { return 4; };
  hooks.finish_post_match = [&](int type) { seen.push_back("finished " + std::to_string(type)); };
  frame();
  // Left after a live game, the lobby does not back out of the local assignment.
  EXPECT_EQ(seen, (std::vector<std::string>{"lobby", "backed out", "lobby", "post-match", "finished 0", "ranking",
                                            "hub request cleared"}));
  seen.clear();
  frame();
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace talvok
