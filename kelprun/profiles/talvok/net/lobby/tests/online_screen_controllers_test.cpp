// The online screens' controllers, driven through whole frames.
#include <gtest/gtest.h>

#include "screen_station.h"

namespace talvok {
namespace {

TEST(OnlineMenu, TheCursorWrapsAndTheRowsLeadOnward) {
  ScreenStation station;
  // Up from row 0 wraps to row 7, so the menu has eight rows.
  station.frame(pressed({&LobbyInput::up}));
  EXPECT_EQ(station.state().cursor, 7);
  station.frame(pressed({&LobbyInput::down}));
  EXPECT_EQ(station.state().cursor, 0);
  EXPECT_EQ(station.frame(pressed({&LobbyInput::back})), kLobbyLeave);

  struct Case {
    int row;
    int screen;
    int outcome;
  };
  // Rows that hand control back to the caller leave the screen at 0 and show up in the outcome
  // instead.
  for (const Case c : {Case{2, 9, kLobbyStay}, Case{3, 1, kLobbyStay}, Case{4, 2, kLobbyStay}, Case{5, 3, kLobbyStay},
                       Case{6, 0, kLobbyOpenDirect}, Case{7, 0, kLobbyLeave}}) {
    // A new station for each row, because some rows close the lobby.
    ScreenStation s;
    s.on_screen(0, c.row);
    EXPECT_EQ(s.frame(pressed({&LobbyInput::confirm})), c.outcome) << c.row;
    EXPECT_EQ(s.state().screen, c.screen) << c.row;
    if (c.screen != 0) {
      EXPECT_EQ(s.state().cursor, 0) << c.row;
    }
    // An outcome other than staying means that the lobby is done, so its LAN side must be closed.
    if (c.outcome != kLobbyStay) {
      EXPECT_FALSE(s.lan.opened) << c.row;
    }
  }
}

TEST(OnlineMenu, RankedAndLiveMatchesNeedTheServer) {
  ScreenStation lan(false);
  // Makes the live list request fail as well, so that row 2 ends on the message screen just as row
  // 1 does.
  lan.list_asks = false;
  for (int row : {1, 2}) {
    lan.on_screen(0, row);
    lan.frame(pressed({&LobbyInput::start}));
    // Screen 7 is the message screen; message_return_screen says where dismissing it leads.
    EXPECT_EQ(lan.state().screen, 7);
    EXPECT_EQ(lan.state().message_return_screen, 0);
    EXPECT_FALSE(lan.state().ranked_queued);
  }
  EXPECT_EQ(lan.state().message_title, "Live Matches");
  EXPECT_TRUE(lan.machine.logged("[lobby] Ranked Match: Ranked matches need the lobby server, and this copy is in LAN "
                                 "mode (lobby_server=lan in talvok_profile.ini, or TALVOK_LOBBY_SERVER)."));
  // Enter dismisses the message and follows the return screen, here the main menu.
  lan.frame(pressed({&LobbyInput::enter}));
  EXPECT_EQ(lan.state().screen, 0);

  ScreenStation online;
  online.on_screen(0, 1);
  online.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(online.state().screen, 5);
  EXPECT_TRUE(online.state().ranked_queued);
  EXPECT_TRUE(online.machine.logged("[lobby] ranked: in the queue"));
  EXPECT_TRUE(online.sent("RANKED_QUEUE").empty());
  online.frame();  // the next frame's tick asks at once
  EXPECT_EQ(online.sent("RANKED_QUEUE").size(), 1u);
}

TEST(CreateRoomScreen, RowsStepWrapAndSave) {
  struct Case {
    int row;
    // A pointer to member lets one loop preset and read whichever profile field the row edits.
    int PlayerProfile::*field;
    int before;
    InputKey key;
    int after;
  };
  ScreenStation station;
  PlayerProfile& profile = station.client.profile;
  // Formats are not stepped in number order: right goes from 2 to 4, and from 3 round to 0.
  // Confirm acts like right on a row with values, so rounds goes from 5 to 0, and left goes from 0
  // back to 5.
  const Case cases[] = {
      {1, &PlayerProfile::room_mode, 0, &LobbyInput::left, 2},
      {1, &PlayerProfile::room_mode, 2, &LobbyInput::start, 2},  // start alone changes nothing
      {3, &PlayerProfile::format, 2, &LobbyInput::right, 4},
      {3, &PlayerProfile::format, 3, &LobbyInput::right, 0},
      {4, &PlayerProfile::rounds, 5, &LobbyInput::confirm, 0},
      {4, &PlayerProfile::rounds, 0, &LobbyInput::left, 5},
  };
  for (const Case& c : cases) {
    station.on_screen(1, c.row);
    profile.*c.field = c.before;
    station.frame(pressed({c.key}));
    EXPECT_EQ(profile.*c.field, c.after) << c.row << " from " << c.before;
  }
  station.on_screen(1, 5);
  profile.input_delay = 0;
  station.frame(pressed({&LobbyInput::left}));
  EXPECT_EQ(profile.input_delay, 5);
  station.on_screen(1, 2);
  station.frame(pressed({&LobbyInput::left}));
  // The private row is a plain switch, so left flips it just as right would.
  EXPECT_TRUE(profile.is_private);
  station.on_screen(1, 0);
  // Opening, typing and finishing take a frame each; the confirm that opens the entry must not
  // also close it.
  station.frame(pressed({&LobbyInput::confirm}));
  ASSERT_TRUE(station.state().text_entry_open);
  station.frame(typed("Dojo"));
  station.frame(pressed({&LobbyInput::enter}));
  EXPECT_FALSE(station.state().text_entry_open);
  EXPECT_EQ(profile.room_name, "Dojo");
  station.on_screen(1, 7);
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(station.state().screen, 0);
  // Back puts the cursor on row 3, the menu row that opened this screen.
  EXPECT_EQ(station.state().cursor, 3);
  station.on_screen(1, 6);
  // Fixes the room code, so that the check below can name it.
  station.machine.environment["TALVOK_DEV_LOBBY_CODE"] = "MOON-042";
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(station.state().screen, 6);
  EXPECT_EQ(station.state().room_code, "MOON-042");
  // Still 2 from the second case above, where start changed nothing: the room takes its mode from
  // the profile.
  EXPECT_EQ(station.state().room_mode, 2);
}

TEST(SearchRoomsScreen, RowsWrapOverRoomsCodeAndBack) {
  ScreenStation station;
  station.on_screen(2);
  for (const char* id : {"1", "2", "3"}) station.listing(id, "Waiting", -1);
  station.frame(pressed({&LobbyInput::up}));
  // Three rooms at rows 0 to 2, the code entry at 3 and Back at 4.
  EXPECT_EQ(station.state().cursor, 4);
  station.frame(pressed({&LobbyInput::down}));
  EXPECT_EQ(station.state().cursor, 0);
  // Rooms can vanish while the cursor is on them, so an index past the end has to be tolerated: 40
  // becomes 4, and up then gives 3.
  station.state().cursor = 40;  // clamped first
  station.frame(pressed({&LobbyInput::up}));
  EXPECT_EQ(station.state().cursor, 3);
  // A marker value. After the refresh key it must be gone, whether it was reset or replaced by a
  // new send time.
  for (auto& [id, room] : station.state().rooms) room.last_probe_sent = 77;
  station.frame(pressed({&LobbyInput::key_l}));
  for (const auto& [id, room] : station.state().rooms) EXPECT_NE(room.last_probe_sent, 77u);
}

TEST(SearchRoomsScreen, ConfirmOnARoomJoinsOrTellsWhyNot) {
  struct Case {
    const char* status;
    const char* notice;
  };
  for (const Case c : {Case{"Full", "That room is full."}, Case{"In match", "That room is in a match."},
                       Case{"Waiting", ""}}) {
    ScreenStation station;
    station.on_screen(2);
    station.listing("1", c.status, 10);
    station.frame(pressed({&LobbyInput::confirm}));
    EXPECT_EQ(station.state().timed_notice, c.notice);
    // Screen 5 is the wait for an answer. A refused room keeps the player on the list with a short
    // notice.
    EXPECT_EQ(station.state().screen, std::string(c.status) == "Waiting" ? 5 : 2);
    EXPECT_EQ(station.state().join_room_id, std::string(c.status) == "Waiting" ? "1" : "");
  }
}

TEST(SearchRoomsScreen, ATypedCodeIsTidiedAndJoinedOnlyWhenFinished) {
  struct Case {
    const char* text;
    // Enter and the pad's start button both finish the entry and join; escape closes it without
    // joining.
    InputKey finish;
    const char* joined;  // empty: not joined
  };
  // Tidying raises the letters and turns a space into a dash, or adds the missing dash: "volk 123"
  // and "volk123" both become VOLK-123. "AB-12" is too short for a code and joins nothing.
  const std::vector<Case> cases = {
      {"volk 123", &LobbyInput::enter, "VOLK-123"},
      {"volk 123", &LobbyInput::escape, ""},
      {"volk123", &LobbyInput::pad_start, "VOLK-123"},
      {"AB-12", &LobbyInput::enter, ""},
      {"GATE-007", &LobbyInput::enter, "GATE-007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScreenStation station;
    station.on_screen(2, 0);
    station.frame(pressed({&LobbyInput::confirm}));  // no rooms: row 0 is the code row
    ASSERT_TRUE(station.state().text_entry_open);
    station.frame(typed(c.text));
    station.frame(pressed({c.finish}));
    EXPECT_FALSE(station.state().text_entry_open);
    EXPECT_EQ(station.state().join_code, c.joined);
    // A code that was not accepted leaves the player on the search screen.
    EXPECT_EQ(station.state().screen, std::string(c.joined).empty() ? 2 : 5);
  }
}

TEST(FighterCardScreen, EditedWithPadButtonsAlone) {
  ScreenStation station;
  station.on_screen(3);
  PlayerProfile& profile = station.client.profile;
  // The pad field and the general field are set together in one frame, so this also checks that
  // the press opening the entry does not type a key at once.
  station.frame(pressed({&LobbyInput::pad_a, &LobbyInput::confirm}));
  ASSERT_TRUE(station.state().text_entry_open);
  for (int i = 0; i < 3; ++i) station.frame(pressed({&LobbyInput::pad_b}));  // "Rin" erased
  // The entry is still open here, so edits go straight into the profile and the name can be empty
  // for a while.
  EXPECT_TRUE(profile.name.empty());
  station.frame(pressed({&LobbyInput::pad_down, &LobbyInput::down}));  // row 1: "k"
  station.frame(pressed({&LobbyInput::pad_a, &LobbyInput::confirm}));
  station.frame(pressed({&LobbyInput::pad_up, &LobbyInput::up}));  // row 0: "a"
  station.frame(pressed({&LobbyInput::pad_a, &LobbyInput::confirm}));
  EXPECT_EQ(profile.name, "ka");
  // Start finishes the entry and must not also press the key under the cursor.
  station.frame(pressed({&LobbyInput::pad_start, &LobbyInput::start}));
  EXPECT_FALSE(station.state().text_entry_open);
  EXPECT_EQ(profile.name, "ka");
  station.view_now();
  EXPECT_EQ(station.view.row_values[0], "ka");

  station.frame(pressed({&LobbyInput::pad_down, &LobbyInput::down}));
  station.frame(pressed({&LobbyInput::pad_right, &LobbyInput::right}));
  EXPECT_EQ(profile.icon, "shn");
  station.frame(pressed({&LobbyInput::pad_left, &LobbyInput::left}));
  // The first left undoes the step to "shn", and this one goes past the first icon to the last.
  station.frame(pressed({&LobbyInput::pad_left, &LobbyInput::left}));
  EXPECT_EQ(profile.icon, "zth");  // wrapped
  station.frame(pressed({&LobbyInput::pad_down, &LobbyInput::down}));
  station.frame(pressed({&LobbyInput::pad_left, &LobbyInput::left}));
  // Title is a number that wraps in the same way, with 8 as its highest value here.
  EXPECT_EQ(profile.title, 8);
  station.frame(pressed({&LobbyInput::pad_down, &LobbyInput::down}));
  station.frame(pressed({&LobbyInput::start}));  // start does not open an entry
  EXPECT_FALSE(station.state().text_entry_open);
  station.state().cursor = 0;
  station.frame(pressed({&LobbyInput::confirm}));
  // Escape with nothing typed has to leave the name as it was.
  station.frame(pressed({&LobbyInput::escape}));
  EXPECT_EQ(profile.name, "ka");
  station.state().cursor = 0;
  station.frame(pressed({&LobbyInput::confirm}));
  station.frame(pressed({&LobbyInput::backspace}));
  station.frame(pressed({&LobbyInput::backspace}));
  // Finishing is the point where an empty name is replaced, so a nameless card cannot be kept this
  // way.
  station.frame(pressed({&LobbyInput::enter}));
  EXPECT_EQ(profile.name, "Player");  // an emptied name
  station.frame(pressed({&LobbyInput::back}));
  EXPECT_EQ(station.state().screen, 0);
  // Row 5 is the menu row that opens the fighter card.
  EXPECT_EQ(station.state().cursor, 5);
}

TEST(WaitingScreen, AQuickMatchWithNoRoomMakesOneAfterTwoAndAHalfSeconds) {
  ScreenStation station;
  station.machine.environment["TALVOK_DEV_LOBBY_CODE"] = "MOON-042";
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(station.state().screen, 5);
  EXPECT_TRUE(station.machine.logged("[lobby] quick match: looking for an open room"));
  // The search lasts until exactly 2500 ms: at 2499 it still waits, and one millisecond later it
  // makes a room.
  station.advance_ms(2499);
  station.frame();
  EXPECT_EQ(station.state().screen, 5);
  station.advance_ms(1);
  station.frame();
  EXPECT_EQ(station.state().screen, 6);
  EXPECT_EQ(station.state().room_role, 1);
  // The room made here is public, or other players' quick matches could not find it.
  EXPECT_FALSE(station.state().room_private);
  EXPECT_TRUE(station.machine.logged("[lobby] quick match: no open room, making one"));
  EXPECT_EQ(station.view.status_detail, "No open rooms were found, so this one was made. Waiting for a challenger...");
}

TEST(WaitingScreen, AQuickMatchJoinsTheWaitingRoomWithTheBestPing) {
  ScreenStation station;
  station.frame(pressed({&LobbyInput::confirm}));
  // The lowest ping belongs to a full room and the next value is the unmeasured -1; neither may
  // win. Of the two that remain, 30 beats 60.
  station.listing("1", "Full", 2);
  station.listing("2", "Waiting", -1);
  station.listing("3", "Waiting", 60);
  station.listing("4", "Waiting", 30);
  // Rooms are compared once the search time is over, not joined as soon as one turns up.
  station.advance_ms(2500);
  station.frame();
  EXPECT_EQ(station.state().join_room_id, "4");
  EXPECT_TRUE(station.machine.logged("[lobby] quick match: joining \"Room 4\" (LAN, ping 30 ms)"));
  EXPECT_FALSE(station.state().quick_match_searching);
}

// Three waits share one screen, so cancelling has to remember what started it: row 0 for a quick
// match, 1 for ranked and 4 for a join, the row that opens the room search.
TEST(WaitingScreen, CancellingReturnsToTheRowOfTheWait) {
  ScreenStation quick;
  quick.frame(pressed({&LobbyInput::confirm}));
  quick.frame(pressed({&LobbyInput::back}));
  EXPECT_EQ(quick.state().screen, 0);
  EXPECT_EQ(quick.state().cursor, 0);

  ScreenStation ranked;
  ranked.on_screen(0, 1);
  ranked.frame(pressed({&LobbyInput::confirm}));
  ranked.frame(pressed({&LobbyInput::back}));
  EXPECT_EQ(ranked.state().cursor, 1);
  // The server has to be told, or it could still pair a player who has gone. The message proves
  // who asks with the uuid and a 64-character token.
  const auto unqueue = ranked.sent("RANKED_UNQUEUE");
  ASSERT_EQ(unqueue.size(), 1u);
  EXPECT_EQ(get_field(unqueue[0], "uuid"), UUID_A);
  EXPECT_EQ(get_field(unqueue[0], "token").size(), 64u);
  EXPECT_FALSE(ranked.state().ranked_queued);

  ScreenStation joining;
  joining.client.join_room(nullptr, "GATE-007", true);
  joining.frame(pressed({&LobbyInput::back}));
  EXPECT_EQ(joining.state().cursor, 4);
  EXPECT_EQ(joining.state().room_role, 0);
}

// Starts each test as the host of a private room on screen 6 with no opponent yet. The sent list
// is emptied so that the counts leave out the messages from hosting.
struct RoomScreen : ::testing::Test {
  ScreenStation station;
  void SetUp() override {
    station.host_room(true);
    station.on_screen(6);
    station.socket.sent.clear();
  }
};

TEST_F(RoomScreen, ChatKeysAndTheChooser) {
  // digit is a number and not a key flag, so the input is built by hand in a lambda called on the
  // spot.
  station.frame([] {
    LobbyInput input;
    input.digit = 3;
    return input;
  }());
  EXPECT_EQ(station.state().chat_text, "First to 3?");
  station.frame(pressed({&LobbyInput::confirm}));  // nobody else here: nothing
  EXPECT_FALSE(station.state().my_ready);
  station.frame(pressed({&LobbyInput::key_p}));
  EXPECT_TRUE(station.view.chat_open);
  station.frame(pressed({&LobbyInput::up}));
  // Up from the first phrase wraps to index 7, the last of eight.
  EXPECT_EQ(station.view.chat_cursor, 7);
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_FALSE(station.state().quick_chat_open);
  EXPECT_EQ(station.state().chat_text, "Gotta run, thanks!");
  // The bracket key opens the chooser too, as key_p did above.
  station.frame(pressed({&LobbyInput::key_bracket}));
  station.frame(pressed({&LobbyInput::back}));
  EXPECT_FALSE(station.state().quick_chat_open);
  EXPECT_EQ(station.state().screen, 6);  // back closed the chooser only
}

TEST_F(RoomScreen, ReadyAndTheHostsFormatChange) {
  station.seat_opponent();
  station.frame(pressed({&LobbyInput::right}));
  EXPECT_EQ(station.state().room_format, 2);
  // The host's choice is stored in the profile as well, so the next room starts with it.
  EXPECT_EQ(station.client.profile.format, 2);
  station.frame(pressed({&LobbyInput::left}));
  station.frame(pressed({&LobbyInput::left}));
  EXPECT_EQ(station.state().room_format, 0);
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_TRUE(station.state().my_ready);
  EXPECT_TRUE(station.machine.logged("[lobby] READY"));
  station.frame(pressed({&LobbyInput::right}));
  // Once someone has agreed to play, the terms must not move beneath them, so the format is locked
  // until ready is taken back.
  EXPECT_EQ(station.state().room_format, 0);  // not while ready
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_FALSE(station.state().my_ready);
  station.state().opponent_ready = true;
  // The state flag and the fake handshake are kept in step, so a frame sees the same answer from
  // either one.
  station.socket.handshake.peer_ready = true;
  station.frame(pressed({&LobbyInput::right}));
  EXPECT_EQ(station.state().room_format, 0);  // nor while the opponent is
  station.state().opponent_ready = false;
  station.socket.handshake.peer_ready = false;
  station.state().ranked_matched = true;
  station.frame(pressed({&LobbyInput::right}));
  EXPECT_EQ(station.state().room_format, 0);  // never in a ranked room
}

TEST_F(RoomScreen, TheReadyStepStartsTheMatchAndBackLeavesWithGoodbyes) {
  station.seat_opponent();
  station.state().my_ready = true;
  station.socket.handshake = {true, true, true, false, 12, ""};
  // With my_ready set and the handshake complete, a frame without input starts the match. The LAN
  // side is closed on the way out.
  EXPECT_EQ(station.frame(), kLobbyMatchBegins);
  EXPECT_FALSE(station.lan.opened);
  // Undoes the start so that the same station can also test leaving: no handshake, LAN open again
  // and an empty sent list.
  station.socket.handshake = {};
  station.lan.open();
  station.socket.sent.clear();
  // Leaving a room goes back to the main menu and not out of the lobby, hence the stay outcome.
  EXPECT_EQ(station.frame(pressed({&LobbyInput::back})), kLobbyStay);
  EXPECT_EQ(station.sent("LEAVE").size(), 3u);
  EXPECT_EQ(station.state().screen, 0);
  EXPECT_EQ(station.state().room_role, 0);
}

TEST(RoomAutoReady, TheSwitchReadiesAfterTheFirstMatchOrAtOnceWithTwo) {
  // "2" readies at once, while "1" waits until a match has been played. The last value does not
  // fit in 32 bits and must act like "1" instead of failing.
  for (const char* value : {"1", "2", "99999999999"}) {
    SCOPED_TRACE(value);
    ScreenStation station;
    station.machine.environment["TALVOK_DEV_LOBBY_AUTOREADY"] = value;
    station.host_room(true);
    station.on_screen(6);
    station.seat_opponent();
    station.frame();
    const bool at_once = std::string(value) == "2";
    EXPECT_EQ(station.state().my_ready, at_once);
    if (at_once) continue;
    station.state().matches_in_room = 1;
    station.state().room_restart_time = station.machine.now_ns;
    // The pause after a match has to be exceeded and not just reached: at 2000 ms nothing happens,
    // at 2001 the player is ready. The logged round is matches_in_room + 1.
    station.advance_ms(2000);
    station.frame();
    EXPECT_FALSE(station.state().my_ready);
    station.advance_ms(1);
    station.frame();
    EXPECT_TRUE(station.state().my_ready);
    EXPECT_TRUE(station.machine.logged("[lobby] READY (auto, round 2)"));
  }
}

TEST(LeaderboardScreen, TheCursorFlipsRefreshAsksAgainAndBackLeaves) {
  ScreenStation station;
  station.client.lobby_enter_ranking();
  // There are two positions, and sideways or vertical keys both flip between them.
  station.frame(pressed({&LobbyInput::right}));
  EXPECT_EQ(station.state().cursor, 1);
  station.frame(pressed({&LobbyInput::up}));
  EXPECT_EQ(station.state().cursor, 0);
  // Both requests look as if they had just been sent, which would normally hold them back. The
  // refresh key has to clear these times for the next frame to send one of each.
  station.state().last_leaderboard_sent = station.machine.now_ns;
  station.state().last_register_sent = station.machine.now_ns;
  station.socket.sent.clear();
  station.frame(pressed({&LobbyInput::key_l}));
  EXPECT_EQ(station.state().timed_notice, "Refreshing the standings...");
  station.frame();
  EXPECT_EQ(station.sent("LEADERBOARD").size(), 1u);
  EXPECT_EQ(station.sent("REGISTER").size(), 1u);
  // The ranking was entered directly and not through the menu, so back ends the lobby altogether.
  EXPECT_EQ(station.frame(pressed({&LobbyInput::back})), kLobbyLeave);
  EXPECT_FALSE(station.state().lobby_running);
}

// Builds a list entry with just an id and the compatible flag; everything else stays at its
// default.
LiveMatch live_match(const std::string& id, bool compatible) {
  LiveMatch match;
  match.id = id;
  match.compatible = compatible;
  return match;
}

TEST(LiveMatchesScreen, WatchingAMatchAndItsFailures) {
  ScreenStation station;
  station.on_screen(9);
  station.live_list = {live_match("m1", false), live_match("m2", true)};
  // The incompatible m1 is refused before any join is tried, so it is absent from the recorded
  // calls below.
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(station.state().timed_notice,
            "That match is played on another version of the game (or with other data): it cannot be watched here.");
  station.frame(pressed({&LobbyInput::down}));
  station.join_answers = false;
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(station.state().timed_notice, "The lobby server cannot be reached.");
  station.join_answers = true;
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(station.state().screen, 10);
  // The refused attempt is recorded as well, hence m2 twice; stop follows just the one that
  // succeeded.
  EXPECT_EQ(station.spectate_calls, (std::vector<std::string>{"join m2", "join m2", "stop"}));

  // The watch screen waits here until the game side is ready, and only then hands over with
  // kLobbyWatchLive.
  EXPECT_EQ(station.frame(), kLobbyStay);
  station.game_ready = true;
  EXPECT_EQ(station.frame(), kLobbyWatchLive);
  station.spectate_calls.clear();
  EXPECT_EQ(station.frame(pressed({&LobbyInput::back})), kLobbyStay);
  // The order counts: leave the watched match first, then ask for a new list to show on return.
  EXPECT_EQ(station.spectate_calls, (std::vector<std::string>{"leave", "ask"}));
  EXPECT_EQ(station.state().screen, 9);

  station.frame(pressed({&LobbyInput::up}));  // Back row
  // Two matches fill rows 0 and 1, which puts Back at 2.
  EXPECT_EQ(station.state().cursor, 2);
  station.frame(pressed({&LobbyInput::confirm}));
  EXPECT_EQ(station.state().screen, 0);
  EXPECT_EQ(station.state().cursor, 2);
}

TEST(LiveMatchesScreen, AnEndedMatchShowsItsMessageAndTheListAgain) {
  for (const char* end : {"", "The host left."}) {
    ScreenStation station;
    station.on_screen(10);
    station.watch.end_message = end;
    station.frame();
    EXPECT_EQ(station.state().screen, 7);
    EXPECT_EQ(station.state().message_title, "Live Match");
    // An end without a reason still needs something to show, so an empty message is replaced with
    // a general one.
    EXPECT_EQ(station.state().message_text, std::string(end).empty() ? "The match has ended." : end);
    EXPECT_EQ(station.spectate_calls, (std::vector<std::string>{"leave", "ask"}));
    station.frame(pressed({&LobbyInput::confirm}));
    // The message returns to the match list and not to the main menu.
    EXPECT_EQ(station.state().screen, 9);
  }
}

TEST(LiveMatchesScreen, TheDeveloperSwitchWatchesTheFirstMatch) {
  ScreenStation station;
  // The value is a delay in milliseconds: at 499 the list is still shown, at 500 the match is
  // joined.
  station.machine.environment["TALVOK_DEV_SPECTATE_AUTO"] = "500";
  // The cursor is on m2, which shows that the switch takes the first match in the list and not the
  // selected one.
  station.on_screen(9, 1);
  station.live_list = {live_match("m1", true), live_match("m2", true)};
  station.frame();
  station.advance_ms(499);
  station.frame();
  EXPECT_EQ(station.state().screen, 9);
  station.advance_ms(1);
  station.frame();
  EXPECT_EQ(station.state().screen, 10);
  EXPECT_EQ(station.spectate_calls.front(), "join m1");
}

}  // namespace
}  // namespace talvok
