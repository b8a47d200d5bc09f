/*
 * Feeds a fake station messages and state, then checks what LobbyClient's query calls report to
 * the rest of the program: side cards, set score, live match info, the visible room list, notices
 * and card views. Most tests host a room first and then seat a guest with admit, because several
 * answers stay false until an opponent is there. Other program parts are stood in for by hooks
 * that the station's constructor lets a test set on the LobbySystem. Some tests write straight
 * into state() to reach a situation without playing through it.
 */
#include <gtest/gtest.h>

#include "room_station.h"

namespace talvok {
namespace {

// Seats Kai as the guest of a room that the caller has already hosted. JOIN takes the seat with
// the room's code, and CARD from the same address and port then fills in tag and connection. The
// rank is left empty so that the tests can see it shown as UNRANKED.
void admit(RoomStation& station) {
  station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
  station.from("10.0.0.8", 5001, "CARD", {{"name", "Kai"}, {"rank", ""}, {"tag", "KK"}, {"conn", "WIFI"}});
}

TEST(SideCards, ByRoleOutsideARoomAndWhileSpectating) {
  struct Case {
    const char* what;
    int role;  // 0 none, 1 host, 2 guest
    // Decides the side only when there is no room. The host row has false here and the guest row
    // true, the opposite of their roles, so a lookup that asked netplay first would fail both.
    bool netplay_host;
    int my_side;
    bool other_answers;
  };
  const Case cases[] = {
      {"host", 1, false, 0, true},
      {"guest", 2, true, 1, true},
      {"no room, netplay host", 0, true, 0, false},
      {"no room, netplay joiner", 0, false, 1, false},
  };
  for (const Case& c : cases) {
    // The hook keeps a reference to the case, which is sound because the array outlives the
    // station built in this pass.
    RoomStation station{true, [&c](LobbySystem& system) { system.netplay_is_host = [&c] { return c.netplay_host; }; }};
    station.client.load_profile();
    station.client.profile.name = "Rin";
    station.client.profile.player_tag = "RN";
    station.client.profile.ranked_sp = 40;
    if (c.role == 1) {
      station.host_room(true);
      admit(station);
    } else if (c.role == 2) {
      // As a guest the opponent becomes known through the host's ACCEPT, which has to name the
      // same code that was joined.
      station.client.join_room(nullptr, "GATE-007", true);
      station.from("10.0.0.8", 5001, "ACCEPT", {{"name", "Kai"}, {"code", "GATE-007"}});
    }
    SideCard mine;
    ASSERT_TRUE(station.client.online_side_card(c.my_side, mine)) << c.what;
    EXPECT_TRUE(mine.is_me) << c.what;
    EXPECT_EQ(mine.name, "Rin") << c.what;
    EXPECT_EQ(mine.tag, "RN") << c.what;
    EXPECT_EQ(mine.points, 40) << c.what;
    SideCard other;
    // 1 - my_side is the opposite side: 0 gives 1 and 1 gives 0. Without a room there is no
    // opponent card to hand out, so the call answers false.
    EXPECT_EQ(station.client.online_side_card(1 - c.my_side, other), c.other_answers) << c.what;
    if (c.other_answers) {
      EXPECT_FALSE(other.is_me) << c.what;
      EXPECT_EQ(other.name, "Kai") << c.what;
      // As host the rank arrived empty in CARD, as guest ACCEPT had no rank field; both end as the
      // same title.
      EXPECT_EQ(other.rank_title, "UNRANKED") << c.what;
    }
    SideCard none;
    // Sides are 0 and 1, so 2 has to be refused whatever the role.
    EXPECT_FALSE(station.client.online_side_card(2, none)) << c.what;
  }

  RoomStation watching{true, [](LobbySystem& system) {
                         system.spectating = [] { return true; };
                         // Answers true for both sides but gives side 1 an empty name. The empty
                         // name alone must make the card query fail for that side.
                         system.watched_side = [](int side, std::string& name, std::string& rank) {
                           name = side == 0 ? "Hoa" : "";
                           rank = "GOLD";
                           return true;
                         };
                       }};
  SideCard watched;
  ASSERT_TRUE(watching.client.online_side_card(0, watched));
  EXPECT_EQ(watched.name, "Hoa");
  EXPECT_EQ(watched.rank_title, "GOLD");
  EXPECT_FALSE(watched.is_me);
  // -1 stands for points that are not known; the hook supplies just a name and a rank.
  EXPECT_EQ(watched.points, -1);
  EXPECT_FALSE(watching.client.online_side_card(1, watched));
}

TEST(SetScore, EndlessAnswersFalseButWritesTheScore) {
  RoomStation station;
  station.host_room(true);
  LobbySetScore score;
  // Hosting alone gives no score: without an opponent the answer is false.
  EXPECT_FALSE(station.client.online_set_score(score));
  admit(station);
  // Format 3 has no winning target, so the call answers false, yet it still fills in the wins,
  // host first: 7 and 4. A caller may therefore read the wins after a false answer in a room with
  // an opponent.
  station.state().room_format = 3;
  station.state().host_wins = 7;
  station.state().joiner_wins = 4;
  EXPECT_FALSE(station.client.online_set_score(score));
  EXPECT_EQ(score.target, 0);
  EXPECT_EQ(score.wins, (std::array<int, 2>{7, 4}));
  station.state().room_format = 2;
  EXPECT_TRUE(station.client.online_set_score(score));
  EXPECT_EQ(score.target, 5);
  // 5 lies outside the formats that give a target, and must answer false rather than a made-up
  // number.
  station.state().room_format = 5;
  EXPECT_FALSE(station.client.online_set_score(score));
}

TEST(LiveMatch, PublishedIdsAndTheLiveSwitch) {
  struct Case {
    const char* what;
    bool is_private;
    bool ranked;
    // The match is held back by the exact text "0" and not by a value that parses as zero, which
    // is why "00" still publishes.
    const char* live_switch;  // nullptr: unset
    bool published;
    // A casual match goes out under live_id and a ranked one under ranked_match_id. Being private
    // hides a casual room but not a ranked one.
    std::string id;
  };
  const Case cases[] = {
      {"public casual room", false, false, nullptr, true, "LIVE0001"},
      {"private casual room", true, false, nullptr, false, ""},
      {"ranked room", true, true, nullptr, true, "M1234567"},
      {"TALVOK_LIVE=0", false, false, "0", false, ""},
      {"TALVOK_LIVE=00", false, false, "00", true, "LIVE0001"},
  };
  for (const Case& c : cases) {
    RoomStation station{true, [](LobbySystem& system) { system.build_fingerprint = [] { return "f00d"; }; }};
    if (c.live_switch) station.machine.environment["TALVOK_LIVE"] = c.live_switch;
    station.host_room(c.is_private);
    station.client.lobby_start(false);
    admit(station);
    station.state().live_id = "LIVE0001";
    station.state().host_wins = 1;
    // live_id stays set as well, so the ranked row proves that the ranked id is preferred.
    if (c.ranked) {
      station.state().ranked_matched = true;
      station.state().ranked_match_id = "M1234567";
    }
    LiveMatchInfo info;
    std::string id;
    EXPECT_EQ(station.client.lobby_live_match_info(info, id), c.published) << c.what;
    EXPECT_EQ(id, c.id) << c.what;
    // With nothing published, info has no promised content, so the checks below would mean
    // nothing.
    if (!c.published) continue;
    EXPECT_EQ(info.ranked, c.ranked) << c.what;
    EXPECT_EQ(info.names, (std::array<std::string, 2>{"Rin", "Kai"})) << c.what;
    EXPECT_EQ(info.ranks, (std::array<std::string, 2>{"UNRANKED", "UNRANKED"})) << c.what;
    EXPECT_EQ(info.set_score, "1-0") << c.what;
    EXPECT_EQ(info.fingerprint, "f00d") << c.what;
  }
}

TEST(VisibleRooms, WaitingFirstThenPingThenName) {
  RoomStation station;
  // Indexing by a new id creates the listing, and the fields not set here keep their defaults.
  auto add = [&](const std::string& id, const std::string& name, const std::string& status, int ping, bool hidden) {
    RoomListing& room = station.state().rooms[id];
    room.id = id;
    room.room_name = name;
    room.status = status;
    room.ping = ping;
    room.is_private = hidden;
  };
  add("a", "Unmeasured", "Waiting", -1, false);
  add("b", "Forty", "Waiting", 40, false);
  add("c", "Full five", "Full", 5, false);
  add("d", "Secret", "Waiting", 1, true);
  add("e", "Also forty", "Waiting", 40, false);
  add("f", "Also fort", "Waiting", 40, false);
  std::vector<std::string> names;
  // Secret is dropped as private. Full five comes last in spite of its ping of 5, since waiting
  // rooms go first. Unmeasured has -1, which must sort after 40 and not before it. The three rooms
  // at 40 fall back to name order, where "Also fort" precedes the longer "Also forty".
  for (const RoomListing* room : station.client.visible_rooms()) names.push_back(room->room_name);
  EXPECT_EQ(names, (std::vector<std::string>{"Also fort", "Also forty", "Forty", "Unmeasured", "Full five"}));
}

TEST(LobbySignals, NoticeRoomLiveAndRanked) {
  RoomStation station;
  station.state().pending_notice = "Connection lost.";
  EXPECT_EQ(station.client.lobby_take_notice(), "Connection lost.");
  // Taking the notice also clears it, so it can be shown once.
  EXPECT_EQ(station.client.lobby_take_notice(), "");
  station.host_room(true);
  EXPECT_FALSE(station.client.lobby_room_live());
  admit(station);
  EXPECT_TRUE(station.client.lobby_room_live());
  EXPECT_FALSE(station.client.ranked_room_active());
  station.state().ranked_matched = true;
  EXPECT_TRUE(station.client.ranked_room_active());
  station.client.lobby_return_to_live_list();
  EXPECT_TRUE(station.state().return_to_live_list);
  EXPECT_FALSE(station.client.online_hub_requested());
  // The request stays set until it is cleared; reading it does not use it up.
  station.client.online_hub_request();
  EXPECT_TRUE(station.client.online_hub_requested());
  station.client.online_hub_clear();
  EXPECT_FALSE(station.client.online_hub_requested());
}

// Shutdown must leave the room even while a versus match is reported as active, close the LAN side
// and end spectating once. The goodbye goes to the single guest three times.
TEST(LobbySignals, ShutdownLeavesWithGoodbyesAndEndsTheRest) {
  int spectate_ends = 0;
  RoomStation station{true, [&spectate_ends](LobbySystem& system) {
                        system.online_versus_active = [] { return true; };
                        system.spectate_shutdown = [&spectate_ends] { ++spectate_ends; };
                      }};
  station.host_room(true);
  admit(station);
  station.client.lobby_shutdown();
  EXPECT_EQ(station.sent("LEAVE").size(), 3u);
  EXPECT_FALSE(station.lan.opened);
  EXPECT_EQ(station.state().room_role, 0);
  EXPECT_EQ(spectate_ends, 1);
  // Nothing open: every step does nothing and nothing breaks.
  RoomStation idle;
  idle.client.lobby_shutdown();
  idle.client.lobby_leave_all();
  EXPECT_TRUE(idle.sent("LEAVE").empty());
}

TEST(EnterRanking, LeavesTheRoomAndAsksForTheBoard) {
  RoomStation station;
  station.host_room(true);
  station.state().board_loaded = true;
  station.state().last_leaderboard_sent = 77;
  station.client.lobby_enter_ranking();
  EXPECT_EQ(station.state().room_role, 0);
  EXPECT_EQ(station.state().screen, 8);
  EXPECT_TRUE(station.state().ranking_entry);
  EXPECT_FALSE(station.state().board_loaded);
  EXPECT_EQ(station.state().last_leaderboard_sent, 0u);
  EXPECT_TRUE(station.state().lobby_running);
  EXPECT_TRUE(station.machine.logged("[lobby] Ranking & Leaderboard opened (server lobby.example)"));
  RoomStation lan(false);
  lan.client.lobby_enter_ranking();
  EXPECT_TRUE(lan.machine.logged("[lobby] Ranking & Leaderboard opened (LAN mode)"));
}

TEST(CardViews, ChatShowsForUnderFourSeconds) {
  RoomStation station;
  station.host_room(true);
  admit(station);
  station.from("10.0.0.8", 5001, "CHAT", {{"id", "5"}, {"seq", "1"}});
  // The bubble is visible at 3999 ms and gone at exactly 4000 ms, so the limit itself is already
  // too late.
  station.advance_ms(3999);
  EXPECT_EQ(station.client.opponent_card_view().chat_bubble, "Good games!");
  station.advance_ms(1);
  EXPECT_EQ(station.client.opponent_card_view().chat_bubble, "");
  const FighterCardView mine = station.client.my_card_view();
  EXPECT_TRUE(mine.present);
  EXPECT_TRUE(mine.host);
  // The player's own card has no ping to measure and shows -1.
  EXPECT_EQ(mine.ping_ms, -1);
  EXPECT_EQ(mine.title, "Substitute Ash Warden");
  const FighterCardView other = station.client.opponent_card_view();
  EXPECT_EQ(other.tag, "KK");
  EXPECT_EQ(other.connection, "WIFI");
  EXPECT_FALSE(other.host);
}

}  // namespace
}  // namespace talvok
