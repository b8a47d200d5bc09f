// The PostgreSQL store against a throwaway server, beside the memory store, and two server
// programs on one database.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "server_child.h"
#include "support/postgres_server.h"
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_server/postgres_player_store.h"

namespace talvok {
namespace {

class PostgresFixture : public testing::Test {
 protected:
  void SetUp() override {
    if (test_support::PostgresServer::programs_folder().empty()) {
      GTEST_SKIP() << "PostgreSQL's server programs are not installed (Debian package postgresql)";
    }
    database = std::make_unique<test_support::PostgresServer>();
    store = PostgresPlayerStore::connect(database->url());
    ASSERT_NE(store, nullptr);
  }

  std::unique_ptr<test_support::PostgresServer> database;
  std::unique_ptr<PostgresPlayerStore> store;
};

PlayerRecord player(int number, const std::string& name, const std::string& tag, PlayerStanding standing = {}) {
  const TestPlayer who = test_player(number, name);
  return PlayerRecord{who.uuid, std::string(64, static_cast<char>('a' + number % 6)), name, tag, standing};
}

// What a store answers about a set of players, to compare two stores.
struct Answers {
  std::vector<std::string> board;
  std::vector<std::size_t> positions;
  std::size_t ranked = 0;
  std::size_t players = 0;
  bool operator==(const Answers&) const = default;
};

Answers answers_of(const PlayerStore& store, const std::vector<PlayerRecord>& players) {
  Answers answers;
  for (const PlayerRecord* row : store.top_ranked(10)) answers.board.push_back(row->uuid + " " + row->name);
  for (const PlayerRecord& p : players) answers.positions.push_back(store.ranked_position(*store.find(p.uuid)));
  answers.ranked = store.ranked_count();
  answers.players = store.player_count();
  return answers;
}

TEST_F(PostgresFixture, AnswersAsTheMemoryStoreDoes) {
  LobbyStore memory;
  // Ties on SP and on rating too, so that the whole order is compared.
  const std::vector<PlayerRecord> players = {
      player(1, "Rin", "0001", {30, 1516, 1, 0}), player(2, "Kai", "0002", {0, 1484, 0, 1}),
      player(3, "Mei", "0003", {30, 1530, 2, 1}), player(4, "Ash", "0004", {30, 1516, 1, 0}),
      player(5, "New", "0005")};
  for (PlayerStore* s : std::initializer_list<PlayerStore*>{&memory, store.get()}) {
    for (const PlayerRecord& p : players) s->put(p);
    s->set_standing(players[1].uuid, {10, 1490, 1, 1});
  }
  EXPECT_EQ(answers_of(*store, players), answers_of(memory, players));
  EXPECT_EQ(answers_of(*store, players).board.size(), 4u) << "the player without a match is not on the board";
  EXPECT_TRUE(store->tag_taken("Rin", "0001"));
  EXPECT_FALSE(store->tag_taken("Rin", "0002"));
  EXPECT_EQ(store->find(std::string(32, '0')), nullptr);
  EXPECT_EQ(store->find(players[1].uuid)->standing, (PlayerStanding{10, 1490, 1, 1}));
}

TEST_F(PostgresFixture, ABindingIsNeverReplacedAndAPutLeavesTheStanding) {
  const PlayerRecord first = player(1, "Rin", "0001");
  store->put(first);
  store->set_standing(first.uuid, {30, 1516, 1, 0});
  PlayerRecord thief = first;
  thief.token_hash = std::string(64, 'f');
  thief.name = "Thief";
  store->put(thief);
  EXPECT_EQ(store->find(first.uuid)->token_hash, first.token_hash);
  EXPECT_EQ(store->find(first.uuid)->name, "Rin");
  PlayerRecord renamed = first;
  renamed.name = "Rinne";
  store->put(renamed);
  EXPECT_EQ(store->find(first.uuid)->name, "Rinne");
  EXPECT_EQ(store->find(first.uuid)->standing.sp, 30) << "a rename keeps the counted standing";
}

TEST_F(PostgresFixture, TextsAreBoundNotSpliced) {
  const PlayerRecord odd = player(1, "R'; DROP TABLE lobby_players; --", "0001");
  store->put(odd);
  ASSERT_NE(store->find(odd.uuid), nullptr);
  EXPECT_EQ(store->find(odd.uuid)->name, odd.name);
  EXPECT_TRUE(store->tag_taken(odd.name, "0001"));
  EXPECT_EQ(store->player_count(), 1u);
}

TEST_F(PostgresFixture, TwoServersOnOneDatabaseShareBindingsTagsAndStanding) {
  ServerChild a({"--store", database->url()});
  ServerChild b({"--store", database->url()});
  ASSERT_GT(a.port(), 0);
  ASSERT_GT(b.port(), 0);
  Client winner(a.port(), test_player(1, "Winner"));
  Client loser(a.port(), test_player(2, "Loser"));
  const std::string tag = get_field(winner.register_me(), "tag");
  loser.register_me();
  EXPECT_EQ(winner.ask("RANKED_QUEUE", {}).kind, "QUEUED");
  EXPECT_EQ(loser.ask("RANKED_QUEUE", {}).kind, "QUEUED");
  const std::string match = get_field(loser.next(), "match");
  EXPECT_EQ(get_field(winner.next(), "match"), match);
  winner.ask("RANKED_REPORT", {{"match", match}, {"winner", winner.player.uuid}});
  EXPECT_EQ(loser.ask("RANKED_REPORT", {{"match", match}, {"winner", winner.player.uuid}}).kind, "REPORTED");
  EXPECT_EQ(loser.next().kind, "RANKED_RESULT");

  Client on_b(b.port(), test_player(1, "Winner"));
  const LobbyMessage registered = on_b.register_me();
  EXPECT_EQ(get_field(registered, "tag"), tag);
  EXPECT_EQ(get_field(registered, "sp"), "30");
  EXPECT_EQ(get_field(registered, "wins"), "1");
  Client forger(b.port(), test_player(1, "Winner"));
  forger.player.token = std::string(64, 'f');
  EXPECT_EQ(get_field(forger.register_me(), "re"), "REGISTER") << "the binding made through A holds on B";
  const LobbyMessage board = on_b.ask("LEADERBOARD", {});
  EXPECT_EQ(get_field(board, "players"), "2");
  EXPECT_EQ(get_field(board, "r0").substr(0, 8 + tag.size()), "Winner|" + tag + "|");
  EXPECT_EQ(get_field(board, "me").substr(0, 2), "1|") << "first on the board it reads from the database";
  EXPECT_EQ(a.stop().exit_code, 0);
  EXPECT_EQ(b.stop().exit_code, 0);
}

}  // namespace
}  // namespace talvok
