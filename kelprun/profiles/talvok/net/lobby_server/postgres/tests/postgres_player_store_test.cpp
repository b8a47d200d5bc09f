// The PostgreSQL stores against a throwaway server, beside the memory stores, and two server
// programs on one database.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "server_child.h"
#include "support/postgres_server.h"
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_server/postgres_player_store.h"
#include "talvok/lobby_server/postgres_ranked.h"

namespace talvok {
namespace {

// Every test starts a database server of its own, so counts and positions begin from nothing. The
// store is this process's own connection; the server programs in the tests open theirs from the
// same URL.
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

  // Declared before the store, so that the store is destroyed while its database server still
  // exists.
  std::unique_ptr<test_support::PostgresServer> database;
  std::unique_ptr<PostgresPlayerStore> store;
};

// The token hash is one letter from a to f repeated 64 times. Player 1 gets 'b', which is why a
// hash of 'f' stands for a different token in the tests below.
PlayerRecord player(int number, const std::string& name, const std::string& tag, PlayerStanding standing = {}) {
  const TestPlayer who = test_player(number, name);
  return PlayerRecord{who.uuid, std::string(64, static_cast<char>('a' + number % 6)), name, tag, standing};
}

// What a store answers about a set of players, to compare two stores.
struct Answers {
  // Texts rather than record pointers, since two stores hold the same player at different
  // addresses.
  std::vector<std::string> board;
  std::vector<std::size_t> positions;
  std::size_t ranked = 0;
  std::size_t players = 0;
  bool operator==(const Answers&) const = default;
};

// Every player passed in must already be in the store, because the result of find is dereferenced
// unchecked. Ten rows are more than the five players in use, so the board is compared whole.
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
    // The first put of a player also stores the standing it carries. Without that, the players who
    // get no set_standing would be missing from the board.
    for (const PlayerRecord& p : players) s->put(p);
    // Kai goes from 0 to 10 SP, so the order has to follow a standing that changed after the put.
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
  // The same uuid under another token hash: the put must change nothing, not even the name.
  PlayerRecord thief = first;
  thief.token_hash = std::string(64, 'f');
  thief.name = "Thief";
  store->put(thief);
  EXPECT_EQ(store->find(first.uuid)->token_hash, first.token_hash);
  EXPECT_EQ(store->find(first.uuid)->name, "Rin");
  // With the matching token hash the name does change. This record still has a default standing,
  // so the 30 SP survive only if a put leaves the standing of a known player alone.
  PlayerRecord renamed = first;
  renamed.name = "Rinne";
  store->put(renamed);
  EXPECT_EQ(store->find(first.uuid)->name, "Rinne");
  EXPECT_EQ(store->find(first.uuid)->standing.sp, 30) << "a rename keeps the counted standing";
}

TEST_F(PostgresFixture, TextsAreBoundNotSpliced) {
  // The quote would end a spliced literal and drop the table. Reading the name back, looking up
  // its tag and counting the players each pass through a statement that must treat it as plain
  // text.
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
  // Both players are on A, so everything B reports further down about this match can have reached
  // it only through the database.
  play_a_counted_match(winner, loser);

  // The same number gives the same player with the same token, so B must recognise it and answer
  // with the tag that A gave.
  Client on_b(b.port(), test_player(1, "Winner"));
  const LobbyMessage registered = on_b.register_me();
  EXPECT_EQ(get_field(registered, "tag"), tag);
  EXPECT_EQ(get_field(registered, "sp"), "30");
  EXPECT_EQ(get_field(registered, "wins"), "1");
  Client forger(b.port(), test_player(1, "Winner"));
  // The uuid stays and only the token differs, so the refusal comes from the stored binding.
  forger.player.token = std::string(64, 'f');
  EXPECT_EQ(get_field(forger.register_me(), "re"), "REGISTER") << "the binding made through A holds on B";
  const LobbyMessage board = on_b.ask("LEADERBOARD", {});
  EXPECT_EQ(get_field(board, "players"), "2");
  // Compares just the start of the row: "Winner" and two bars are 8 characters, plus the tag
  // between the bars.
  EXPECT_EQ(get_field(board, "r0").substr(0, 8 + tag.size()), "Winner|" + tag + "|");
  EXPECT_EQ(get_field(board, "me").substr(0, 2), "1|") << "first on the board it reads from the database";
  EXPECT_EQ(a.stop().exit_code, 0);
  EXPECT_EQ(b.stop().exit_code, 0);
}

// The memory store and the PostgreSQL store go through the same steps, so the two are held to one
// behaviour.
TEST_F(PostgresFixture, RankedStepsThatTwoServersCouldTakeAtOnceAreTakenOnce) {
  const auto ranked = PostgresRanked::connect(database->url());
  ASSERT_NE(ranked, nullptr);
  MemoryRankedStore memory;
  for (RankedStore* store : std::initializer_list<RankedStore*>{&memory, ranked.get()}) {
    for (const char* uuid : {"x", "y", "z"}) store->queue(QueuedPlayer{uuid, {1, 2}, "", 1500, ""}, 1000);
    // A pair is taken whole or not at all. x and y leave the queue here; the next call finds x
    // gone and must leave z in place; the last names z twice and may not pair it with itself.
    EXPECT_TRUE(store->take_pair("x", "y"));
    EXPECT_FALSE(store->take_pair("x", "z")) << "x was paired already";
    EXPECT_FALSE(store->take_pair("z", "z"));
    const std::vector<QueuedPlayer> left = store->waiting(1000);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].uuid, "z") << "a refused pair leaves its other player queued";

    RankedMatch match;
    match.id = "0000beef";
    match.host_uuid = "x";
    match.guest_uuid = "y";
    match.host_matched = {{"match", "0000beef"}, {"role", "host"}};
    store->put_match(match, 1000);
    EXPECT_EQ(store->fresh_match_of("y", 1000)->host_matched, match.host_matched);
    // y is the guest, so its claim that x won is recorded as the guest's. From then on the match
    // no longer counts as fresh for y.
    EXPECT_EQ(store->claim("0000beef", "y", "x")->guest_claim, "x");
    EXPECT_FALSE(store->fresh_match_of("y", 1000)) << "a reported match is not told again";
    // The first call wins the right to count and records x as the winner, which is read back at
    // the end. A second server asking the same gets false and must not count.
    EXPECT_TRUE(store->begin_count("0000beef", "x"));
    EXPECT_FALSE(store->begin_count("0000beef", "x")) << "a result is counted by one server";
    // Host first, then guest, each with its changes and the standing after them: from 1500, +16
    // gives 1516 and -16 gives 1484.
    store->set_results("0000beef", {30, 16, {30, 1516, 1, 0}}, {0, -16, {0, 1484, 0, 1}});
    const std::optional<RankedMatch> counted = store->match("0000beef");
    ASSERT_TRUE(counted && counted->guest_result);
    EXPECT_EQ(counted->guest_result->after, (PlayerStanding{0, 1484, 0, 1}));
    EXPECT_EQ(counted->winner, "x");
  }
}

// The next datagram and the port it came from; nothing within 2 s gives port 0.
std::pair<LobbyMessage, int> next_with_sender(const Client& client) {
  pollfd readable{client.udp.fd(), POLLIN, 0};
  // A timeout and a failed poll both end here, with an empty message and port 0.
  if (::poll(&readable, 1, 2000) <= 0) return {};
  char buffer[LOBBY_DATAGRAM_CAPACITY];
  sockaddr_in from{};
  socklen_t length = sizeof from;
  // Reads the socket directly because the sender's port is needed as well as the message. If the
  // read fails, the address stays zeroed and the port is again 0.
  const ssize_t got = ::recvfrom(client.udp.fd(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
  LobbyMessage message;
  if (got > 0) parse_lobby_message(buffer, static_cast<std::size_t>(got), message);
  return {message, ntohs(from.sin_port)};
}

LobbyFields room_fields(const std::string& id, const std::string& name, const std::string& code, bool is_private) {
  return {{"name", "Hosta"}, {"id", id}, {"room", name}, {"status", "Waiting"}, {"private", is_private ? "1" : "0"},
          {"code", code}, {"lan", "192.168.1.5:27800"}};
}

TEST_F(PostgresFixture, ARoomHostedOnOneServerIsListedAndJoinedThroughAnother) {
  ServerChild a({"--store", database->url()});
  ServerChild b({"--store", database->url()});
  ASSERT_GT(a.port(), 0);
  ASSERT_GT(b.port(), 0);
  Client host(a.port(), test_player(1, "Hosta"));
  Client joiner(b.port(), test_player(2, "Joiner"));
  Client thief(b.port(), test_player(3, "Thief"));
  host.register_me();
  joiner.register_me();
  thief.register_me();
  // The public address is the one the server sees the host's datagrams come from, here loopback
  // with the port of the host's own socket.
  const std::string host_pub = "127.0.0.1:" + std::to_string(host.udp.local_port());
  EXPECT_EQ(get_field(host.ask("HOST", room_fields("00112233aabbccdd", "Evening", "ASH-123", false)), "pub"), host_pub);
  EXPECT_EQ(host.ask("HOST", room_fields("00112233aabbccee", "Hidden", "PRV-456", true)).kind, "HOSTED");

  const LobbyMessage rooms = joiner.ask("LIST", {}, false);
  // 31 characters cover the id (16), "Evening" (7), "Hosta" (5) and three bars.
  EXPECT_EQ(get_field(rooms, "r0").substr(0, 31), "00112233aabbccdd|Evening|Hosta|");
  EXPECT_FALSE(rooms.fields.contains("r1")) << "the private room is not listed";
  EXPECT_EQ(get_field(joiner.ask("JOIN", {{"id", "00112233aabbccee"}}, false), "re"), "JOIN")
      << "a private room is joined by its code only";

  // The joiner asks B, which answers with the host's addresses. The host has to be told too, and
  // that datagram must come from A's port, so B cannot simply send it from its own socket.
  const LobbyMessage intro = joiner.ask("JOIN", {{"code", "ASH-123"}, {"name", "Joiner"}, {"lan", "10.0.0.9:5000"}}, false);
  EXPECT_EQ(intro.kind, "INTRO");
  EXPECT_EQ(get_field(intro, "pub"), host_pub);
  EXPECT_EQ(get_field(intro, "lan"), "192.168.1.5:27800");
  const auto [to_host, from_port] = next_with_sender(host);
  EXPECT_EQ(to_host.kind, "INTRO");
  EXPECT_EQ(from_port, a.port()) << "the host hears of the joiner from its own server";
  EXPECT_EQ(get_field(to_host, "pub"), "127.0.0.1:" + std::to_string(joiner.udp.local_port()));
  EXPECT_EQ(get_field(to_host, "name"), "Joiner");
  EXPECT_FALSE(to_host.fields.contains("t"));
  EXPECT_EQ(get_field(joiner.ask("JOIN", {{"code", "PRV-456"}}, false), "id"), "00112233aabbccee");
  // Joining the private room sent the host another INTRO. Reading it here also keeps it from still
  // waiting in the socket when the host asks for the list below.
  EXPECT_EQ(next_with_sender(host).second, a.port());

  // The thief is registered, so it is refused as a player who does not own the room, not as an
  // unknown one. B must know the owner although the room was hosted on A.
  EXPECT_EQ(get_field(thief.ask("HOST", room_fields("00112233aabbccdd", "Mine", "", false)), "re"), "HOST");
  EXPECT_EQ(get_field(thief.ask("UNHOST", {{"id", "00112233aabbccdd"}}), "re"), "UNHOST");
  // The same player from another socket and on another server: a room belongs to the player, not
  // to the address or the server it was hosted from.
  Client host_on_b(b.port(), test_player(1, "Hosta"));
  host_on_b.send("UNHOST", {{"id", "00112233aabbccdd"}});
  // The private room is still hosted, but it is never listed, so the list is empty once the public
  // one is gone.
  EXPECT_FALSE(host_on_b.ask("LIST", {}, false).fields.contains("r0")) << "B answers in order: the UNHOST came first";
  EXPECT_FALSE(host.ask("LIST", {}, false).fields.contains("r0")) << "unhosted through B, gone from A's list";
  EXPECT_EQ(a.stop().exit_code, 0);
  EXPECT_EQ(b.stop().exit_code, 0);
}

TEST_F(PostgresFixture, PlayersQueuedOnTwoServersAreMatchedAndTheirResultCountsOnce) {
  ServerChild a({"--store", database->url()});
  ServerChild b({"--store", database->url()});
  ASSERT_GT(a.port(), 0);
  ASSERT_GT(b.port(), 0);
  Client winner(a.port(), test_player(1, "Winner"));
  Client loser(b.port(), test_player(2, "Loser"));
  winner.register_me();
  loser.register_me();
  // Waiting for QUEUED before the other player queues fixes who came first, and with it the roles
  // checked below.
  EXPECT_EQ(winner.ask("RANKED_QUEUE", {}).kind, "QUEUED");
  EXPECT_EQ(loser.ask("RANKED_QUEUE", {}).kind, "QUEUED");
  const LobbyMessage loser_matched = loser.next();
  const auto [winner_matched, from_port] = next_with_sender(winner);
  ASSERT_EQ(winner_matched.kind, "MATCHED");
  EXPECT_EQ(from_port, a.port()) << "each player hears of its match from its own server";
  const std::string match = get_field(loser_matched, "match");
  EXPECT_EQ(get_field(winner_matched, "match"), match);
  EXPECT_EQ(get_field(winner_matched, "role"), "host") << "the earlier queued hosts";
  EXPECT_EQ(get_field(loser_matched, "role"), "join");
  EXPECT_EQ(get_field(loser_matched, "peer_pub"), "127.0.0.1:" + std::to_string(winner.udp.local_port()));

  // Both players name the same winner. The first report is only acknowledged; the loser's, which
  // agrees with it, completes the result.
  const LobbyFields report = {{"match", match}, {"winner", winner.player.uuid}};
  EXPECT_EQ(winner.ask("RANKED_REPORT", report).kind, "REPORTED");
  EXPECT_EQ(loser.ask("RANKED_REPORT", report).kind, "REPORTED");
  const LobbyMessage loser_result = loser.next();
  EXPECT_EQ(loser_result.kind, "RANKED_RESULT");
  EXPECT_EQ(get_field(loser_result, "losses"), "1");
  // Four more reports of a counted match. Each is answered with the stored result, so the winner
  // stays at 1 win and +30 SP; counting again would show 2 wins.
  for (int repeat = 0; repeat < 2; ++repeat) {
    for (Client* reporter : {&winner, &loser}) {
      EXPECT_EQ(reporter->ask("RANKED_REPORT", report).kind, "REPORTED");
      const LobbyMessage result = reporter->next();
      EXPECT_EQ(result.kind, "RANKED_RESULT");
      EXPECT_EQ(get_field(result, "wins"), reporter == &winner ? "1" : "0") << "counted once";
      EXPECT_EQ(get_field(result, "dsp"), reporter == &winner ? "30" : "0") << "the same numbers on every repeat";
    }
  }
  Client winner_on_b(b.port(), test_player(1, "Winner"));
  EXPECT_EQ(get_field(winner_on_b.register_me(), "sp"), "30");
  EXPECT_EQ(get_field(loser.register_me(), "losses"), "1");
  EXPECT_EQ(a.stop().exit_code, 0);
  EXPECT_EQ(b.stop().exit_code, 0);
}

// A store whose first put lets something happen just before it, as another server's
// REGISTER can between this server's look at a tag and its storing.
class StoreWithAnInterleave final : public PlayerStore {
 public:
  // Keeps a reference to the wrapped store, which must outlive this object.
  StoreWithAnInterleave(PlayerStore& store, std::function<void()> before_first_put)
      : store_(store), before_first_put_(std::move(before_first_put)) {}
  const PlayerRecord* find(const std::string& uuid) const override { return store_.find(uuid); }
  std::size_t player_count() const override { return store_.player_count(); }
  bool tag_taken(const std::string& name, const std::string& tag) const override {
    return store_.tag_taken(name, tag);
  }
  bool put(const PlayerRecord& record) override {
    // The function is emptied before it is called, so it runs once. When the service puts again
    // with another tag, that put goes straight to the store.
    if (before_first_put_) std::exchange(before_first_put_, nullptr)();
    return store_.put(record);
  }
  void set_standing(const std::string& uuid, const PlayerStanding& standing) override {
    store_.set_standing(uuid, standing);
  }
  std::optional<CountedStandings> count_result(const std::string& winner, const std::string& loser,
                                               const ResultRule& rule) override {
    return store_.count_result(winner, loser, rule);
  }
  std::vector<const PlayerRecord*> top_ranked(std::size_t count) const override { return store_.top_ranked(count); }
  std::size_t ranked_count() const override { return store_.ranked_count(); }
  std::size_t ranked_position(const PlayerRecord& player) const override { return store_.ranked_position(player); }
  bool save() const override { return store_.save(); }

 private:
  PlayerStore& store_;
  std::function<void()> before_first_put_;
};

// Both servers draw the same tags, so that two players of one name registering at once on
// the two clash on the first.
ServiceOptions drawing_the_same_tags() {
  ServiceOptions options;
  // The counter is shared so that copies of the function go on drawing from one sequence. Each
  // call of this helper starts a new one: both servers draw 4242 first, and a server that has to
  // draw again gets 4243 and not the number that clashed.
  auto draws = std::make_shared<kelprun::u64>(4242);
  options.random = [draws] { return (*draws)++; };
  return options;
}

// Anything but exactly one datagram gives an empty message, which then fails the check of its
// kind.
LobbyMessage only_reply(const std::vector<OutDatagram>& out) {
  LobbyMessage message;
  if (out.size() == 1) parse_lobby_message(out[0].bytes.data(), out[0].bytes.size(), message);
  return message;
}

// The "t" value is fixed so that the test can check that it comes back in the reply.
std::string register_text(const TestPlayer& player) {
  return build_lobby_message("REGISTER",
                             {{"uuid", player.uuid}, {"token", player.token}, {"name", player.name}, {"t", "5"}});
}

TEST_F(PostgresFixture, ANameAndTagGivenByTwoServersAtOnceIsKeptForOneAndTheOtherGetsAnotherTag) {
  // A second store on the same database, so that the two services share nothing in this process.
  const auto store_of_b = PostgresPlayerStore::connect(database->url());
  ASSERT_NE(store_of_b, nullptr);
  LobbyService a(*store, drawing_the_same_tags());
  const TestPlayer first = test_player(1, "Rin");
  const TestPlayer second = test_player(2, "Rin");
  LobbyMessage on_a;
  // Runs inside b.handle, after B has found its first tag free and before it stores it. A
  // registers the other Rin in that gap and takes the tag, so B's put meets a pair that is no
  // longer free. What it captures by reference must still exist at that moment.
  StoreWithAnInterleave interleaved(*store_of_b, [&] {
    std::vector<OutDatagram> out;
    a.handle(first.at, register_text(first), 1000, out);
    on_a = only_reply(out);
  });
  LobbyService b(interleaved, drawing_the_same_tags());
  std::vector<OutDatagram> out;
  b.handle(second.at, register_text(second), 1000, out);
  const LobbyMessage on_b = only_reply(out);

  ASSERT_EQ(on_a.kind, "REGISTERED");
  ASSERT_EQ(on_b.kind, "REGISTERED");
  EXPECT_EQ(get_field(on_b, "t"), "5");
  const std::string tag_a = get_field(on_a, "tag");
  const std::string tag_b = get_field(on_b, "tag");
  EXPECT_NE(tag_a, tag_b) << "one name, two players, two tags";
  // A new connection, so that the records come from the database and not from what the two stores
  // in use may hold.
  const auto fresh = PostgresPlayerStore::connect(database->url());
  ASSERT_NE(fresh->find(first.uuid), nullptr);
  ASSERT_NE(fresh->find(second.uuid), nullptr) << "the second REGISTER is stored, not only answered";
  EXPECT_EQ(fresh->find(first.uuid)->tag, tag_a);
  EXPECT_EQ(fresh->find(second.uuid)->tag, tag_b);
  EXPECT_EQ(fresh->find(second.uuid)->name, "Rin");
}

// One player plays two matches at once, one counted on each server, in rounds: each of its
// results must add to its standing, whichever server counts it and however the two meet.
TEST_F(PostgresFixture, TwoServersCountingTwoMatchesOfOnePlayerAtOnceBothAdd) {
  ServerChild a({"--store", database->url()});
  ServerChild b({"--store", database->url()});
  ASSERT_GT(a.port(), 0);
  ASSERT_GT(b.port(), 0);
  Client busy_on_a(a.port(), test_player(1, "Busy"));
  // The same player as on A. It registers only there, and B has to know it from the database.
  Client busy_on_b(b.port(), test_player(1, "Busy"));
  busy_on_a.register_me();
  constexpr int ROUNDS = 12;
  for (int round = 0; round < ROUNDS; ++round) {
    // A new opponent on each server, so that the ratings stay close enough to be paired.
    Client beaten(a.port(), test_player(10 + 2 * round, "Beaten"));
    // The numbers run from 10 and 11 in the first round to 32 and 33 in the last, so no opponent
    // repeats or meets the busy player's number 1.
    Client winner(b.port(), test_player(11 + 2 * round, "Winner"));
    beaten.register_me();
    winner.register_me();
    // The servers share one queue, so this pair must be matched before the second pair queues;
    // otherwise players of the two matches could be paired with each other.
    ASSERT_EQ(beaten.ask("RANKED_QUEUE", {}).kind, "QUEUED");
    ASSERT_EQ(busy_on_a.ask("RANKED_QUEUE", {}).kind, "QUEUED");
    const std::string first = get_field(busy_on_a.next(), "match");
    ASSERT_EQ(get_field(beaten.next(), "match"), first);
    const LobbyFields busy_wins = {{"match", first}, {"winner", busy_on_a.player.uuid}};
    // One report does not count a match yet. Both matches are left one report short, so that the
    // opponents' reports decide when counting starts.
    ASSERT_EQ(busy_on_a.ask("RANKED_REPORT", busy_wins).kind, "REPORTED");

    ASSERT_EQ(winner.ask("RANKED_QUEUE", {}).kind, "QUEUED");
    ASSERT_EQ(busy_on_b.ask("RANKED_QUEUE", {}).kind, "QUEUED");
    const std::string second = get_field(busy_on_b.next(), "match");
    ASSERT_EQ(get_field(winner.next(), "match"), second);
    const LobbyFields busy_loses = {{"match", second}, {"winner", winner.player.uuid}};
    ASSERT_EQ(busy_on_b.ask("RANKED_REPORT", busy_loses).kind, "REPORTED");

    // The two reports that count reach the two servers together.
    beaten.send("RANKED_REPORT", busy_wins);
    winner.send("RANKED_REPORT", busy_loses);
    // Waiting for both results ends the round, so the next one starts from a finished count.
    for (Client* last : {&beaten, &winner}) {
      EXPECT_EQ(last->next().kind, "REPORTED");
      EXPECT_EQ(last->next().kind, "RANKED_RESULT");
    }
  }
  // Asked of A, but half of the results were counted by B. 12 wins and 12 losses show that none of
  // the 24 was lost or counted twice.
  const LobbyMessage standing = busy_on_a.register_me();
  EXPECT_EQ(get_field(standing, "wins"), std::to_string(ROUNDS));
  EXPECT_EQ(get_field(standing, "losses"), std::to_string(ROUNDS));
  EXPECT_EQ(a.stop().exit_code, 0);
  EXPECT_EQ(b.stop().exit_code, 0);
}

}  // namespace
}  // namespace talvok
