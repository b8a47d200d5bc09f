/*
 * Checks the text messages a station exchanges with the lobby server, the rows of the live list,
 * and which datagrams its socket accepts. The stations run without a thread, so a test calls
 * run_pass itself and reads what was sent from a ScriptedServer socket. Incoming messages are
 * either handed straight to receive_from_server or sent over the loopback when the sender's
 * address matters. Timed tests move a StepClock, which makes the edges of an interval exact to the
 * millisecond.
 */
#include <gtest/gtest.h>

#include "live_view_station.h"

namespace talvok::spectate_test {
namespace {

TEST(ServerMessages, ValuesAreCleanedAndTheClockGoesLast) {
  ScriptedServer server;
  StepClock clock;
  LogLines log;
  SpectateState station(station_system(server.port(), log, clock));
  LiveMatchInfo info;
  // The first name holds a tab and a newline, which are dropped; a newline left in would split the
  // value over two lines of the message. The second is longer than the 96 characters that are
  // kept.
  info.names = {"A\tb\nc", std::string(120, 'n')};
  station.relay_game_begin("a1b2c3d4", info, "h");
  // No pass is needed here: relay_game_begin sends the announcement itself.
  const std::vector<std::string> sent = server.take();
  ASSERT_EQ(sent.size(), 1u);
  LobbyMessage live;
  ASSERT_TRUE(is_message(sent[0], "MATCH_LIVE", &live));
  EXPECT_EQ(get_field(live, "name1"), "Abc");
  EXPECT_EQ(get_field(live, "name2"), std::string(96, 'n'));
  // The step clock starts at 1,000,000,000 ns, which is 1000 ms.
  EXPECT_EQ(get_field(live, "t"), "1000");
  const std::string& text = sent[0];
  EXPECT_EQ(text.rfind("t=1000\n"), text.size() - 7) << "the clock is the last key";
}

TEST(ServerMessages, ParsingNeedsThePrefixAndAKindLine) {
  struct Case {
    std::string text;
    bool parses;
    std::string kind;
    std::size_t keys;
  };
  // The line break after the kind is optional, and a line without an equals sign is skipped rather
  // than failing the message. That is why the ERROR case has three lines but two keys.
  const Case cases[] = {
      {"TNL1 LIVES\n", true, "LIVES", 0},
      {"TNL1 LIVES", true, "LIVES", 0},
      {"TNL1 ERROR\nre=SPECTATE_JOIN\nno equals here\nreason=a=b\n", true, "ERROR", 2},
      {"TNL1LIVES\n", false, "", 0},
      {"TNL1 ", false, "", 0},
      {"TNS1 LIVES\n", false, "", 0},
  };
  for (const Case& c : cases) {
    LobbyMessage message;
    EXPECT_EQ(parse_lobby_message(c.text.data(), c.text.size(), message), c.parses) << c.text;
    if (!c.parses) continue;
    EXPECT_EQ(message.kind, c.kind);
    EXPECT_EQ(message.fields.size(), c.keys);
  }
  LobbyMessage message;
  const std::string text = "TNL1 ERROR\nreason=a=b\n";
  ASSERT_TRUE(parse_lobby_message(text.data(), text.size(), message));
  EXPECT_EQ(get_field(message, "reason"), "a=b") << "the key ends at the first equals sign";
}

TEST(ServerMessages, NumbersFromTheServerSaturate) {
  // The number is too large even for 64 bits, so it must be clamped to the largest int and not
  // wrap. An empty value gives the caller's default, just as a missing key does.
  const std::string text = "TNL1 LIVE_OK\nwatching=99999999999999999999\nempty=\n";
  LobbyMessage message;
  ASSERT_TRUE(parse_lobby_message(text.data(), text.size(), message));
  EXPECT_EQ(field_int(message, "watching", 0), 2147483647);
  EXPECT_EQ(field_int(message, "empty", 5), 5);
  EXPECT_EQ(field_int(message, "missing", 6), 6);
}

TEST(LiveRows, RowsNeedTwelveFieldsAndAMatchingFingerprint) {
  const kelprun::u64 ours = 0x0123456789abcdef;
  const std::string twelve = "a1b2c3d4|RANKED|Aya|GOLD|la0|Bo|UNRANKED|lb0|7|1-0|3|2";
  struct Case {
    std::string row;
    std::size_t rows;
    bool compatible;
  };
  // The thirteenth field is the fingerprint. A row with none, or with an empty one, counts as
  // compatible; a different one keeps the row but marks it incompatible. The last case has eleven
  // fields and gives no row.
  const Case cases[] = {
      {twelve, 1, true},
      {twelve + "|", 1, true},
      {twelve + "|0123456789abcdef", 1, true},
      {twelve + "|fedcba9876543210", 1, false},
      {"a|b|c|d|e|f|g|h|i|j|k", 0, true},
  };
  for (const Case& c : cases) {
    LobbyMessage message{"LIVES", {{"r0", c.row}}};
    const std::vector<LiveMatch> rows = read_live_rows(message, ours);
    ASSERT_EQ(rows.size(), c.rows) << c.row;
    if (rows.empty()) continue;
    EXPECT_EQ(rows[0].compatible, c.compatible) << c.row;
    EXPECT_EQ(rows[0].id, "a1b2c3d4");
    EXPECT_EQ(rows[0].mode, "RANKED");
    EXPECT_EQ(rows[0].name[1], "Bo");
    EXPECT_EQ(rows[0].rank_label[0], "GOLD");
    EXPECT_EQ(rows[0].character[1], "lb0");
    EXPECT_EQ(rows[0].stage, 7);
    EXPECT_EQ(rows[0].set, "1-0");
    EXPECT_EQ(rows[0].watching, 3);
    EXPECT_EQ(rows[0].extra, 2);
  }
  // r1 is missing, so r2 is not read even though it is well formed.
  LobbyMessage gap{"LIVES", {{"r0", twelve}, {"r2", twelve}}};
  EXPECT_EQ(read_live_rows(gap, ours).size(), 1u) << "the rows stop at the first missing one";
  // Writing a parsed row back must give the same twelve fields, with the fingerprint added as the
  // thirteenth.
  LiveMatch back = read_live_rows(LobbyMessage{"LIVES", {{"r0", twelve}}}, ours)[0];
  EXPECT_EQ(live_row_text(back, "0123456789abcdef"), twelve + "|0123456789abcdef");
}

TEST(LiveRows, TheListIsPolledEveryTwoSecondsAndIsFreshForEight) {
  ScriptedServer server;
  StepClock clock;
  LogLines log;
  SpectateState station(station_system(server.port(), log, clock));
  ASSERT_TRUE(station.spectate_request_live_list(true));
  station.run_pass(0);
  EXPECT_EQ(count_messages(server.take(), "LIVE_LIST"), 1);
  // 1999 ms is one short of the interval; the single millisecond added next makes the second
  // request due.
  clock.advance_ms(1999);
  station.run_pass(0);
  EXPECT_EQ(count_messages(server.take(5), "LIVE_LIST"), 0);
  clock.advance_ms(1);
  station.run_pass(0);
  EXPECT_EQ(count_messages(server.take(), "LIVE_LIST"), 1);
  // Starts as true, so the check below proves that the call really cleared it.
  bool fresh = true;
  EXPECT_TRUE(station.spectate_live_matches(fresh).empty());
  EXPECT_FALSE(fresh);
  station.receive_from_server(
      build_lobby_message("LIVES", {{"r0", "a1b2c3d4|CASUAL|A|U|la0|B|U|lb0|1|0-0|0|0|0123456789abcdef"}}));
  EXPECT_EQ(station.spectate_live_matches(fresh).size(), 1u);
  EXPECT_TRUE(fresh);
  // One millisecond past the eight seconds, counted from the list received just above.
  clock.advance_ms(8001);
  station.spectate_live_matches(fresh);
  EXPECT_FALSE(fresh);
  station.spectate_stop_live_list();
  clock.advance_ms(2000);
  station.run_pass(0);
  EXPECT_EQ(count_messages(server.take(5), "LIVE_LIST"), 0);
}

TEST(SpectateSocket, OnlyTheServersAddressIsHeard) {
  ScriptedServer server;
  ScriptedServer stranger;
  StepClock clock;
  LogLines log;
  SpectateState station(station_system(server.port(), log, clock));
  // The request opens the socket; until then local_port() is 0 and there is nowhere to send to.
  ASSERT_TRUE(station.spectate_request_live_list(false));
  const std::string lives =
      build_lobby_message("LIVES", {{"r0", "a1b2c3d4|CASUAL|A|U|la0|B|U|lb0|1|0-0|0|0"}});
  stranger.send_to(station.local_port(), lives);
  bool fresh = false;
  for (int n = 0; n < 5; ++n) station.run_pass(20);
  EXPECT_TRUE(station.spectate_live_matches(fresh).empty());
  server.send_to(station.local_port(), lives);
  // Stops as soon as the row is in, with 50 passes as the upper limit.
  for (int n = 0; n < 50 && station.spectate_live_matches(fresh).empty(); ++n) station.run_pass(20);
  EXPECT_EQ(station.spectate_live_matches(fresh).size(), 1u);
}

TEST(SpectateSocket, NothingStartsWithoutAServerAndAFailedStartIsTriedAgain) {
  ScriptedServer server;
  LogLines log;
  bool named = false;
  SpectateSystem system = station_system(server.port(), log);
  const int port = server.port();
  // Fills in a usable host and port even while it returns false, so the station has to go by the
  // return value. `named` is captured by reference, which lets the test change the answer after
  // the station is built.
  system.lobby_server_address = [&named, port](std::string& host, kelprun::u16& p) {
    host = "127.0.0.1";
    p = static_cast<kelprun::u16>(port);
    return named;
  };
  SpectateState station(std::move(system));
  EXPECT_EQ(station.local_port(), 0) << "no socket before the first start";
  EXPECT_FALSE(station.spectate_join(LiveMatch{}));
  EXPECT_FALSE(station.spectate_request_live_list(true));
  // The same station must now start, so the earlier refusals may not be remembered as final.
  named = true;
  EXPECT_TRUE(station.spectate_request_live_list(true));
  EXPECT_NE(station.local_port(), 0);
}

}  // namespace
}  // namespace talvok::spectate_test
