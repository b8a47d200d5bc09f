// The live list that servers on one database share: each row its relaying server's, listed
// by the database's clock; and two server programs listing each other's matches.
#include <gtest/gtest.h>

#include <memory>

#include "postgres_connection.h"
#include "server_child.h"
#include "support/postgres_server.h"
#include "talvok/lobby_server/postgres_live_board.h"

namespace talvok {
namespace {

// Each test gets a database server of its own and two boards on it, connected under the names
// "aaaa" and "bbbb", which play two lobby servers without starting any.
class PostgresLiveFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and the test body does not run, so no test meets the null
    // pointers left behind.
    if (test_support::PostgresServer::programs_folder().empty()) {
      GTEST_SKIP() << "PostgreSQL's server programs are not installed (Debian package postgresql)";
    }
    database = std::make_unique<test_support::PostgresServer>();
    a = PostgresLiveBoard::connect(database->url(), "aaaa");
    b = PostgresLiveBoard::connect(database->url(), "bbbb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
  }

  // As if the listings' last announcements were that long ago.
  void age_listings(int seconds) const {
    // Moving the stored times back replaces sleeping. The update has no WHERE clause, so it ages
    // the rows of both boards alike, over a connection that belongs to neither.
    const auto connection = PostgresConnection::open(database->url());
    ASSERT_TRUE(connection->run("UPDATE lobby_live SET listed_until = listed_until - $1::integer * interval '1 second'",
                                {std::to_string(seconds)})
                    .ok());
  }

  // Declared first and so destroyed last: both boards are gone before the database server they are
  // connected to.
  std::unique_ptr<test_support::PostgresServer> database;
  std::unique_ptr<PostgresLiveBoard> a;
  std::unique_ptr<PostgresLiveBoard> b;
};

// Only the id and the first player's name vary. The other values are fixed, so that a test can
// compare each with what comes back from the database.
SharedLiveMatch live_match(const std::string& id, const std::string& first_name) {
  SharedLiveMatch shared;
  shared.match = {id, "RANKED", {first_name, "Kai"}, {"Gold", "Rookie"}, {"la0", "kz1"}, 3, "1-0", "0123456789abcdef"};
  shared.watching = 2;
  shared.newest_game = 4;
  return shared;
}

TEST_F(PostgresLiveFixture, AMatchIsListedToTheOtherServersAndStaysItsServers) {
  // Spliced into the statement, the quote in this name would end the text literal and the rest
  // would run as SQL.
  a->put(live_match("00c0ffee", "R'; DROP TABLE lobby_live; --"));
  EXPECT_TRUE(a->listed_elsewhere().empty()) << "a server does not list its own matches from the board";
  const std::vector<SharedLiveMatch> on_b = b->listed_elsewhere();
  ASSERT_EQ(on_b.size(), 1u);
  const LiveAnnouncement& m = on_b[0].match;
  EXPECT_EQ(m.id, "00c0ffee");
  EXPECT_EQ(m.name[0], "R'; DROP TABLE lobby_live; --") << "texts are bound, not spliced";
  EXPECT_EQ(m.name[1], "Kai");
  EXPECT_EQ(m.rank[0], "Gold");
  EXPECT_EQ(m.character[1], "kz1");
  EXPECT_EQ(m.stage, 3);
  EXPECT_EQ(m.set, "1-0");
  EXPECT_EQ(m.fingerprint, "0123456789abcdef");
  EXPECT_EQ(on_b[0].watching, 2);
  EXPECT_EQ(on_b[0].newest_game, 4);
  // Asking for one id follows the same rule as the list: found from b, not from a, whose own match
  // it is.
  EXPECT_TRUE(b->listed_elsewhere("00c0ffee"));
  EXPECT_FALSE(a->listed_elsewhere("00c0ffee"));

  // Both calls name an id that a holds and has just announced, so neither may change its row. The
  // first name read back below tells a's row from the one b tried to put.
  b->put(live_match("00c0ffee", "Impostor"));
  b->remove("00c0ffee");
  ASSERT_EQ(b->listed_elsewhere().size(), 1u);
  EXPECT_EQ(b->listed_elsewhere()[0].match.name[0], "R'; DROP TABLE lobby_live; --")
      << "another server neither takes over nor removes a listed match";

  a->remove("00c0ffee");
  EXPECT_TRUE(b->listed_elsewhere().empty()) << "removed by its own server";
}

TEST_F(PostgresLiveFixture, AMatchNotAnnouncedAgainIsNoLongerListedAndItsIdIsFree) {
  a->put(live_match("00c0ffee", "Rin"));
  // The ages add up until a put renews the row. 9 s leaves it listed, the put starts again, and
  // another 9 s leaves it listed, where 18 s without the put would not. The 2 s after that make 11
  // s of silence, and the row is gone from the list.
  age_listings(9);
  EXPECT_EQ(b->listed_elsewhere().size(), 1u) << "still within its time";
  a->put(live_match("00c0ffee", "Rin"));
  age_listings(9);
  EXPECT_EQ(b->listed_elsewhere().size(), 1u) << "each announcement keeps it listed";
  age_listings(2);
  EXPECT_TRUE(b->listed_elsewhere().empty());
  EXPECT_FALSE(b->listed_elsewhere("00c0ffee"));
  // Nobody removed a's row, so this put succeeds only because a silent row no longer holds its id.
  b->put(live_match("00c0ffee", "Newcomer"));
  ASSERT_EQ(a->listed_elsewhere().size(), 1u) << "the id of a match that went silent is taken by the next";
  EXPECT_EQ(a->listed_elsewhere()[0].match.name[0], "Newcomer");
  age_listings(11);
  // The silent row was put by b and a deletes it: expiry, unlike remove, does not depend on whose
  // row it is. The count reads the table itself, since the lists leave out silent rows whether or
  // not they are deleted.
  a->expire();
  const auto connection = PostgresConnection::open(database->url());
  EXPECT_EQ(connection->run("SELECT count(*) FROM lobby_live").count(), 0u) << "silent rows are deleted";
}

// The same match as live_match gives, but as the fields that a client sends.
LobbyFields announcement(const std::string& id, const std::string& first_name) {
  return {{"id", id},          {"mode", "RANKED"}, {"name1", first_name}, {"rank1", "Gold"},
          {"char1", "la0"},    {"name2", "Kai"},   {"rank2", "Rookie"},   {"char2", "kz1"},
          {"stage", "3"},      {"set", "1-0"},     {"fp", "0123456789abcdef"}};
}

TEST_F(PostgresLiveFixture, TwoServersListEachOthersMatchesAndRelayOnlyTheirOwn) {
  ServerChild server_a({"--store", database->url()});
  ServerChild server_b({"--store", database->url()});
  ASSERT_GT(server_a.port(), 0);
  ASSERT_GT(server_b.port(), 0);
  Client relay_a(server_a.port(), test_player(1, "RelayA"));
  Client relay_b(server_b.port(), test_player(2, "RelayB"));
  Client watcher_a(server_a.port(), test_player(3, "WatcherA"));
  Client watcher_b(server_b.port(), test_player(4, "WatcherB"));
  Client impostor(server_b.port(), test_player(5, "Impostor"));
  EXPECT_EQ(relay_a.ask("MATCH_LIVE", announcement("00c0ffee", "Rin"), false).kind, "LIVE_OK");
  EXPECT_EQ(relay_b.ask("MATCH_LIVE", announcement("00beef00", "Mei"), false).kind, "LIVE_OK");

  // A row joins the announced values in order, with the fingerprint last. The two zeros before it
  // are not among the announced fields.
  const std::string row_of_a = "00c0ffee|RANKED|Rin|Gold|la0|Kai|Rookie|kz1|3|1-0|0|0|0123456789abcdef";
  const std::string row_of_b = "00beef00|RANKED|Mei|Gold|la0|Kai|Rookie|kz1|3|1-0|0|0|0123456789abcdef";
  const LobbyMessage on_b = watcher_b.ask("LIVE_LIST", {}, false);
  EXPECT_EQ(get_field(on_b, "r0"), row_of_b) << "the server's own matches first";
  EXPECT_EQ(get_field(on_b, "r1"), row_of_a);
  EXPECT_EQ(get_field(on_b, "t"), "77");
  const LobbyMessage on_a = watcher_a.ask("LIVE_LIST", {}, false);
  EXPECT_EQ(get_field(on_a, "r0"), row_of_a);
  EXPECT_EQ(get_field(on_a, "r1"), row_of_b);

  // A refusal names the refused request in its "re" field. B lists this match but does not relay
  // it, so the same join is refused here and accepted by A below.
  const LobbyMessage refused = watcher_b.ask("SPECTATE_JOIN", {{"id", "00c0ffee"}, {"game", "0"}}, false);
  EXPECT_EQ(get_field(refused, "re"), "SPECTATE_JOIN");
  EXPECT_NE(get_field(refused, "reason").find("another lobby server"), std::string::npos)
      << "its games go through the server that relays it";
  EXPECT_EQ(watcher_a.ask("SPECTATE_JOIN", {{"id", "00c0ffee"}, {"game", "0"}}, false).kind, "SPECTATING");

  EXPECT_EQ(get_field(impostor.ask("MATCH_LIVE", announcement("00c0ffee", "Thief"), false), "re"), "MATCH_LIVE");
  // Sent without waiting for an answer. The LIVE_LIST that follows goes to the same server, so its
  // reply shows the list as it stands after the end was handled.
  impostor.send("MATCH_LIVE_END", {{"id", "00c0ffee"}}, false);
  EXPECT_EQ(get_field(watcher_b.ask("LIVE_LIST", {}, false), "r1"), row_of_a)
      << "another server's match is neither taken over nor ended through this one";

  relay_a.send("MATCH_LIVE_END", {{"id", "00c0ffee"}}, false);
  // Waiting for this reply also makes sure that A has dealt with the end before B is asked. With
  // no match of its own left, A now lists B's match first.
  EXPECT_EQ(get_field(relay_a.ask("LIVE_LIST", {}, false), "r0"), row_of_b) << "A answers in order: the end came first";
  const LobbyMessage after_end = watcher_b.ask("LIVE_LIST", {}, false);
  EXPECT_EQ(get_field(after_end, "r0"), row_of_b);
  EXPECT_FALSE(after_end.fields.contains("r1")) << "an ended match leaves every server's list";
  EXPECT_EQ(server_a.stop().exit_code, 0);
  EXPECT_EQ(server_b.stop().exit_code, 0);
}

}  // namespace
}  // namespace talvok
