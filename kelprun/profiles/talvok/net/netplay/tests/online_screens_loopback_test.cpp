// Whole online sets on 127.0.0.1: stations driven only through the online screens' frames with
// scripted input, the real lobby server in process, and the match handed back as the replay
// module hands it back.
#include <gtest/gtest.h>

#include "lobby_loopback_station.h"

namespace talvok {
namespace {

LobbyInput cross() {
  LobbyInput input;
  input.confirm = input.pad_a = true;
  return input;
}

// Frames until the station's online screens end with a match (outcome 3), each station stopping
// at its own.
bool frames_until_match(std::vector<Station*> stations) {
  return run_bounded(
      stations, [](Station& s) { if (s.outcome != kLobbyMatchBegins) s.frame(); },
      [&] {
        return std::all_of(stations.begin(), stations.end(), [](Station* s) { return s->outcome == kLobbyMatchBegins; });
      },
      1500);
}

// The post-match screen's steps with each station's pick until every one has its answer.
std::vector<int> post_match(std::vector<Station*> stations, std::vector<int> picks) {
  std::vector<int> answers(stations.size(), 0);
  std::vector<PostMatchView> views(stations.size());
  for (Station* s : stations) s->client->lobby_post_match_begin();
  run_bounded(
      stations,
      [&](Station& s) {
        const std::size_t i = static_cast<std::size_t>(std::find(stations.begin(), stations.end(), &s) - stations.begin());
        s.transport.deliver_due();
        if (answers[i] == 0) answers[i] = s.client->lobby_post_match_step(picks[i], views[i]);
        s.clock_ns += 16'000'000ull;
      },
      [&] { return std::none_of(answers.begin(), answers.end(), [](int a) { return a == 0; }); }, 1500);
  return answers;
}

void quick_match_set(const std::string& fake_line) {
  ServerThread server;
  Station a("Rin", fake_line, server.endpoint()), b("Kai", fake_line, server.endpoint());
  a.lan->close();
  b.lan->close();
  a.frame();
  a.frame(cross());  // Quick Match
  ASSERT_EQ(a.state().screen, 5);
  ASSERT_TRUE(frames_until({&a}, [&] { return a.state().screen == 6; }));
  EXPECT_TRUE(a.logged("[lobby] quick match: no open room, making one"));
  EXPECT_EQ(a.view.status_detail, "No open rooms were found, so this one was made. Waiting for a challenger...");
  b.frame();
  b.frame(cross());
  ASSERT_TRUE(frames_until({&a, &b}, [&] {
    return b.state().screen == 6 && b.state().opponent.name == "Rin" && a.state().opponent.name == "Kai";
  })) << b.logs.back();
  EXPECT_TRUE(b.logged("[lobby] quick match: joining \"Rin's Room\" (Online, ping "));
  EXPECT_EQ(a.view.other_card.name, "Kai");
  a.frame(cross());
  b.frame(cross());
  ASSERT_TRUE(frames_until_match({&a, &b})) << a.netplay_log.str() << b.netplay_log.str();

  // The host wins the first match; one wants a rematch, the other the character select.
  for (Station* s : {&a, &b}) s->client->lobby_match_over(0, false);
  EXPECT_EQ(post_match({&a, &b}, {kRematchChoice, kCharacterSelectChoice}), (std::vector<int>{2, 2}));
  for (Station* s : {&a, &b}) s->client->lobby_restart_netplay();
  // The joiner wins the second; both go back to the room.
  for (Station* s : {&a, &b}) s->client->lobby_match_over(1, false);
  EXPECT_EQ(post_match({&a, &b}, {kReturnToRoomChoice, kReturnToRoomChoice}), (std::vector<int>{3, 3}));
  for (Station* s : {&a, &b}) {
    s->client->lobby_enter_online();
    s->outcome = 0;
    s->frame();
    EXPECT_EQ(s->state().screen, 6);
    EXPECT_EQ(s->view.info_text, "Set: 1 - 1  (first to 3)");
  }
}

TEST(OnlineScreensLoopback, AQuickMatchSetIsPlayedAndHandedBackToItsRoom) { quick_match_set(""); }

TEST(OnlineScreensLoopback, TheQuickMatchSetOverALossyLine) { quick_match_set("40:20:0"); }

}  // namespace
}  // namespace talvok
