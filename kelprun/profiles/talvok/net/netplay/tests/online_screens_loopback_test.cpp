// Whole online sets on 127.0.0.1: stations driven only through the online screens' frames with
// scripted input, the real lobby server in process, and the match handed back as the replay
// module hands it back.
#include <gtest/gtest.h>

#include "lobby_loopback_station.h"
#include "support/live_view_stand_in/stand_in_lobby_server.h"
#include "talvok/live_view/live_view_state.h"
#include "talvok/live_view/lobby_links.h"

namespace talvok {
namespace {

using InputKey = bool LobbyInput::*;

// A pad press as the online loop reads it: the pad's own field and the shared one.
LobbyInput pad(InputKey own, InputKey shared) {
  LobbyInput input;
  input.*own = input.*shared = true;
  return input;
}
LobbyInput pad_down() { return pad(&LobbyInput::pad_down, &LobbyInput::down); }
LobbyInput pad_up() { return pad(&LobbyInput::pad_up, &LobbyInput::up); }
LobbyInput pad_right() { return pad(&LobbyInput::pad_right, &LobbyInput::right); }
LobbyInput pad_circle() { return pad(&LobbyInput::pad_b, &LobbyInput::back); }
LobbyInput pad_start() { return pad(&LobbyInput::pad_start, &LobbyInput::start); }

// One frame per input, in order.
void press(Station& station, const std::vector<LobbyInput>& inputs) {
  for (const LobbyInput& input : inputs) station.frame(input);
}

// Two stations on the server, their LAN sockets closed, each on its first frame.
struct ServerPair {
  ServerThread server;
  Station a, b;
  explicit ServerPair(const std::string& fake_line = "")
      : a("Rin", fake_line, server.endpoint()), b("Kai", fake_line, server.endpoint()) {
    for (Station* s : {&a, &b}) {
      s->lan->close();
      s->frame();
    }
  }
};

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

// A makes a room by quick match when it finds none, B's quick match joins it, both press cross
// and their screens end with the match.
void meet_by_quick_match(Station& a, Station& b) {
  a.frame(cross());  // Quick Match
  ASSERT_EQ(a.state().screen, 5);
  ASSERT_TRUE(frames_until({&a}, [&] { return a.state().screen == 6; }));
  EXPECT_TRUE(a.logged("[lobby] quick match: no open room, making one"));
  EXPECT_EQ(a.view.status_detail, "No open rooms were found, so this one was made. Waiting for a challenger...");
  b.frame(cross());
  ASSERT_TRUE(frames_until({&a, &b}, [&] {
    return b.state().screen == 6 && b.state().opponent.name == a.client->profile.name &&
           a.state().opponent.name == b.client->profile.name;
  })) << b.logs.back();
  EXPECT_TRUE(b.logged("[lobby] quick match: joining \"" + a.client->profile.name + "'s Room\" (Online, ping "));
  EXPECT_EQ(a.view.other_card.name, b.client->profile.name);
  a.frame(cross());
  b.frame(cross());
  ASSERT_TRUE(frames_until_match({&a, &b})) << a.netplay_log.str() << b.netplay_log.str();
}

void quick_match_set(const std::string& fake_line) {
  ServerPair pair(fake_line);
  Station &a = pair.a, &b = pair.b;
  meet_by_quick_match(a, b);
  if (::testing::Test::HasFatalFailure()) return;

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

void ranked_set(const std::string& fake_line) {
  ServerPair pair(fake_line);
  for (Station* s : {&pair.a, &pair.b}) press(*s, {pad_down(), cross()});  // Ranked Match (FT2)
  ASSERT_EQ(pair.a.state().screen, 5);
  ASSERT_TRUE(frames_until({&pair.a, &pair.b}, [&] {
    return pair.a.state().screen == 6 && pair.b.state().screen == 6 && pair.a.state().opponent.present &&
           pair.b.state().opponent.present;
  })) << pair.a.logs.back() << " / " << pair.b.logs.back();
  Station& host = pair.a.state().room_role == 1 ? pair.a : pair.b;
  Station& guest = &host == &pair.a ? pair.b : pair.a;
  EXPECT_EQ(host.view.subtitle, "Ranked Match");
  EXPECT_EQ(guest.view.format_text, "RANKED, First to 2");
  host.frame(cross());
  guest.frame(cross());
  ASSERT_TRUE(frames_until_match({&host, &guest}));
  // The host wins twice, a rematch between: the set is over and both report it.
  for (Station* s : {&host, &guest}) s->client->lobby_match_over(0, false);
  EXPECT_EQ(post_match({&host, &guest}, {kRematchChoice, kRematchChoice}), (std::vector<int>{1, 1}));
  for (Station* s : {&host, &guest}) s->client->lobby_match_over(0, false);
  EXPECT_TRUE(host.state().report_pending && guest.state().report_pending);
  EXPECT_EQ(post_match({&host, &guest}, {kReturnToRoomChoice, kReturnToRoomChoice}), (std::vector<int>{3, 3}));
  for (Station* s : {&host, &guest}) {
    s->client->lobby_enter_online();
    s->outcome = 0;
  }
  ASSERT_TRUE(frames_until({&host, &guest}, [&] {
    return !host.state().ranked_result_text.empty() && !guest.state().ranked_result_text.empty();
  }));
  EXPECT_EQ(host.client->profile.ranked_wins, 1);
  EXPECT_EQ(guest.client->profile.ranked_losses, 1);
  const PlayerProfile& won = host.client->profile;
  EXPECT_EQ(host.state().ranked_result_text, won.rank_label + "  +" + std::to_string(won.ranked_sp) + " SP (" +
                                                 std::to_string(won.ranked_sp) + " SP)  •  +" +
                                                 std::to_string(won.ranked_elo - 1500) + " SR (" +
                                                 std::to_string(won.ranked_elo) + " SR)");
  EXPECT_TRUE(guest.logged("[lobby] ranked result: "));
  // One more match in the room counts for nothing.
  host.frame(cross());
  guest.frame(cross());
  ASSERT_TRUE(frames_until_match({&host, &guest}));
  for (Station* s : {&host, &guest}) {
    s->client->lobby_match_over(0, false);
    EXPECT_FALSE(s->state().report_pending);
  }
}

TEST(OnlineScreensLoopback, ARankedSetIsReportedAndAFurtherMatchIsCasual) { ranked_set(""); }

TEST(OnlineScreensLoopback, TheRankedSetOverALossyLine) { ranked_set("40:20:0"); }

TEST(OnlineScreensLoopback, AFighterCardEditedWithThePadReachesTheOpponentAndTheServer) {
  ServerPair pair;
  Station &a = pair.a, &b = pair.b;
  // Registered first under the old name, from Search Rooms; then back to the menu.
  press(a, {pad_down(), pad_down(), pad_down(), pad_down(), cross()});
  ASSERT_TRUE(frames_until({&a}, [&] { return a.state().registered && a.state().registered_name == "Rin"; }));
  a.frame(pad_circle());
  ASSERT_EQ(a.state().cursor, 4);
  // Menu row 5, the card's name: "Rin" erased with circle, "kr" typed with the pad's keyboard.
  press(a, {pad_down(), cross(), cross(), pad_circle(), pad_circle(), pad_circle()});
  ASSERT_TRUE(a.state().text_entry_open);
  press(a, {pad_down(), cross(), pad_up(), pad_right(), pad_right(), pad_right(), pad_right(), pad_right(),
            pad_right(), pad_right(), pad_down(), cross(), pad_start()});
  EXPECT_FALSE(a.state().text_entry_open);
  ASSERT_EQ(a.client->profile.name, "kr");
  EXPECT_EQ(a.view.row_values[0].rfind("kr", 0), 0u);
  press(a, {pad_circle(), pad_down(), pad_down(), pad_down(), cross()});  // back to the menu, row 0: Quick Match
  ASSERT_EQ(a.state().screen, 5);
  ASSERT_TRUE(frames_until({&a}, [&] { return a.state().screen == 6; }));
  b.frame(cross());
  ASSERT_TRUE(frames_until({&a, &b}, [&] { return b.view.other_card.name == "kr"; }));
  EXPECT_EQ(a.state().registered_name, "kr");
  a.client->lobby_leave(true);
  a.client->lobby_enter_ranking();
  ASSERT_TRUE(frames_until({&a}, [&] { return a.state().board_loaded && a.state().my_board_row.name == "kr"; }))
      << a.state().my_board_row.name;
  EXPECT_EQ(a.view.my_name, "kr");
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

LobbyInput typed_text(const std::string& text) {
  LobbyInput input;
  input.typed = text;
  return input;
}

LobbyInput enter_key() {
  LobbyInput input;
  input.enter = input.confirm = true;
  return input;
}

TEST(OnlineScreensLoopback, FourPlayersPostMatchWithOneLeavingLeavesThreeInTheRoom) {
  Station host("Host", "");
  std::vector<std::unique_ptr<Station>> guests;
  for (int n = 1; n <= 3; ++n) guests.push_back(std::make_unique<Station>("G" + std::to_string(n), ""));
  std::vector<Station*> all{&host};
  for (auto& g : guests) all.push_back(g.get());
  for (Station* s : all) s->frame();
  // Create Room: Battle Royale, private, then Create Room.
  press(host, {pad_down(), pad_down(), pad_down(), cross(), pad_down(), pad_right(), pad_right(), pad_down(), cross(),
               pad_down(), pad_down(), pad_down(), pad_down(), cross()});
  ASSERT_EQ(host.state().screen, 6);
  ASSERT_EQ(host.state().room_mode, 2);
  const std::string code = host.state().room_code;
  ASSERT_EQ(code.size(), 8u);
  ASSERT_TRUE(frames_until(all, [&] {
    return std::all_of(guests.begin(), guests.end(), [&](auto& g) { return g->state().rooms.contains(host.state().room_id); });
  }));
  // Each guest in turn: Search Rooms, the code typed on the code row, Enter.
  for (std::size_t n = 0; n < guests.size(); ++n) {
    Station& guest = *guests[n];
    press(guest, {pad_down(), pad_down(), pad_down(), pad_down(), cross(), cross(), typed_text(code), enter_key()});
    ASSERT_EQ(guest.state().join_code, code);
    ASSERT_TRUE(frames_until(all, [&] { return guest.state().screen == 6; })) << guest.logs.back();
    EXPECT_EQ(guest.state().my_slot, static_cast<int>(n) + 1);
  }
  ASSERT_TRUE(frames_until(all, [&] { return host.view.status_line == "Press × when you are ready (0/4 ready)."; }));
  for (Station* s : all) s->frame(cross());
  ASSERT_TRUE(frames_until_match(all)) << host.logs.back();

  for (Station* s : all) s->client->lobby_match_over(1, false);  // slot 1 wins
  const std::vector<int> answers =
      post_match(all, {kReturnToRoomChoice, kReturnToRoomChoice, kLeaveChoice, kReturnToRoomChoice});
  EXPECT_EQ(answers, (std::vector<int>{3, 3, 4, 3}));
  std::vector<Station*> stayed{&host, guests[0].get(), guests[2].get()};
  for (Station* s : stayed) {
    s->client->lobby_enter_online();
    s->outcome = 0;
  }
  ASSERT_TRUE(frames_until(stayed, [&] {
    return std::all_of(stayed.begin(), stayed.end(), [](Station* s) {
      return s->state().screen == 6 && s->client->royale_player_count() == 3;
    });
  }));
  EXPECT_EQ(host.view.status_line, "Waiting for players (3/4). Room code: " + code);
  EXPECT_EQ(host.view.royale_cards[1].wins, 1);
  EXPECT_EQ(guests[2]->view.royale_cards[1].wins, 1);
  EXPECT_FALSE(host.view.royale_cards[2].present);
  EXPECT_FALSE(guests[0]->view.royale_cards[2].present);
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

constexpr kelprun::u64 FINGERPRINT = 0x0123456789abcdef;

// A spectating station of its own on the stand-in server, linked into a lobby station's hooks.
std::unique_ptr<SpectateState> spectating_of(Station& station, int server_port) {
  SpectateSystem system = machine_spectate_system();
  system.lobby_server_address = [server_port](std::string& host, kelprun::u16& port) {
    host = "127.0.0.1";
    port = static_cast<kelprun::u16>(server_port);
    return true;
  };
  system.build_fingerprint = [] { return FINGERPRINT; };
  system.log = [&station](const std::string& line) { station.logs.push_back(line); };
  auto spectating = std::make_unique<SpectateState>(system);
  link_lobby(*spectating, station.client->system());
  station.client->system().build_fingerprint = [] { return std::string("0123456789abcdef"); };
  return spectating;
}

TEST(OnlineScreensLoopback, ALiveQuickMatchIsListedWatchedAndLeft) {
  test_support::StandInLobbyServer live_server;
  ServerPair pair;
  Station watcher("Mei", "", pair.server.endpoint());
  watcher.lan->close();
  watcher.frame();
  const auto relay = spectating_of(pair.a, live_server.port());
  const auto watching = spectating_of(watcher, live_server.port());
  meet_by_quick_match(pair.a, pair.b);
  if (HasFatalFailure()) return;

  // The match starts as the replay module starts it: published, its header, then its ticks.
  LiveMatchInfo info;
  std::string id;
  ASSERT_TRUE(pair.a.client->lobby_live_match_info(info, id));
  EXPECT_EQ(info.names, (std::array<std::string, 2>{"Rin", "Kai"}));
  relay->relay_game_begin(id, info, "the game's set-up");
  for (kelprun::u32 t = 0; t < 30; ++t) {
    SpectateTick tick;
    tick.slots = 3;
    relay->relay_tick(t, tick);
  }

  press(watcher, {pad_down(), pad_down(), cross()});  // Live Matches
  ASSERT_EQ(watcher.state().screen, 9);
  ASSERT_TRUE(frames_until({&watcher}, [&] {
    return watcher.view.live_matches.size() == 1 && watcher.view.live_matches[0].id == id;
  })) << watcher.view.status_line;
  EXPECT_EQ(watcher.view.status_line, "1 match on now");
  EXPECT_TRUE(watcher.view.live_matches[0].compatible);
  watcher.frame(cross());
  ASSERT_EQ(watcher.state().screen, 10);
  ASSERT_TRUE(run_bounded(
      {&watcher}, [](Station& s) { if (s.outcome != kLobbyWatchLive) s.frame(); },
      [&] { return watcher.outcome == kLobbyWatchLive; }, 1500))
      << watcher.view.status_line;
  EXPECT_GE(watching->spectate_status().ticks_held, 20u);
  watcher.outcome = 0;
  watcher.frame(pad_circle());
  EXPECT_EQ(watcher.state().screen, 9);
  EXPECT_FALSE(watching->spectate_status().watching);
}

}  // namespace
}  // namespace talvok
