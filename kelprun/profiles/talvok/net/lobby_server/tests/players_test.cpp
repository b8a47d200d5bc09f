/*
 * Checks registration, name cleaning, the player store's binding rules and the leaderboard.
 * Requests go through a ServiceHarness and the results are read from the replies and from the
 * store behind it, except in the store test, which fills a LobbyStore directly. The tests set up
 * their own server or store, so none depends on another's players.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "service_harness.h"

namespace talvok {
namespace {

TEST(LobbyPlayers, RegisterBindsTheTokenAndGivesATagUniquePerName) {
  ServiceHarness server;
  const TestPlayer ana = test_player(1, "Ana");
  const TestPlayer other_ana = test_player(2, "Ana");
  const auto first = server.register_player(ana);
  ASSERT_EQ(first.size(), 1u);
  const LobbyMessage& registered = first[0].message;
  EXPECT_EQ(first[0].to, ana.at);
  EXPECT_EQ(registered.kind, "REGISTERED");
  const std::string tag = get_field(registered, "tag");
  EXPECT_EQ(tag.size(), 4u);
  EXPECT_EQ(tag.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(get_field(registered, "rank"), "Rookie");
  EXPECT_EQ(get_field(registered, "sp"), "0");
  EXPECT_EQ(get_field(registered, "elo"), "1500");
  EXPECT_EQ(get_field(registered, "season"), "Season 1");
  EXPECT_EQ(get_field(registered, "t"), std::to_string(server.now_ms));

  // Registering again with the same token keeps the tag, while a second player of the same name
  // has to get a different one.
  EXPECT_EQ(get_field(server.register_player(ana)[0].message, "tag"), tag);
  EXPECT_NE(get_field(server.register_player(other_ana)[0].message, "tag"), tag);
  // What is stored is 64 characters long and differs from the token, so the token itself is not
  // kept there.
  EXPECT_EQ(server.store.find(ana.uuid)->token_hash.size(), 64u);
  EXPECT_NE(server.store.find(ana.uuid)->token_hash, ana.token);
}

TEST(LobbyPlayers, ANameWithEveryTagHeldIsRefusedAndNotStored) {
  ServiceHarness server;
  for (int tag = 0; tag < 10000; ++tag) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", tag);
    // Eleven letters and the five digits 10000 to 19999 make 16 bytes, so each holder gets its own
    // uuid of 32 hex digits.
    PlayerRecord holder{hex_encode(std::string(11, 'h') + std::to_string(10000 + tag)), std::string(64, 'a'), "Ana", digits, {}};
    ASSERT_TRUE(server.store.put(holder));
  }
  const TestPlayer ana = test_player(1, "Ana");
  const auto refused = server.register_player(ana);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].message.kind, "ERROR");
  EXPECT_EQ(get_field(refused[0].message, "re"), "REGISTER");
  EXPECT_FALSE(get_field(refused[0].message, "reason").empty());
  EXPECT_EQ(server.store.find(ana.uuid), nullptr) << "no player is kept without a tag";
  // Tags run out per name, so another name still gets one.
  EXPECT_EQ(get_field(server.register_player(test_player(1, "Bo"))[0].message, "tag").size(), 4u);
}

TEST(LobbyPlayers, TheMemoryStoreRefusesAHeldTagAndAnotherBinding) {
  LobbyStore store;
  const PlayerRecord ana{std::string(32, 'a'), std::string(64, '1'), "Ana", "0042", {}};
  ASSERT_TRUE(store.put(ana));
  PlayerRecord other = ana;
  other.uuid = std::string(32, 'b');
  EXPECT_FALSE(store.put(other)) << "another player with the same name and tag";
  other.tag = "0043";
  EXPECT_TRUE(store.put(other));
  PlayerRecord thief = ana;
  thief.token_hash = std::string(64, '2');
  thief.name = "Thief";
  // A record with a known uuid but another token hash is refused whole, so the name stays as it
  // was.
  EXPECT_FALSE(store.put(thief));
  EXPECT_EQ(store.find(ana.uuid)->name, "Ana");
  PlayerRecord renamed = ana;
  renamed.name = "Anna";
  EXPECT_TRUE(store.put(renamed)) << "its own record under a new name";
  // Renaming gives up the tag held under the old name.
  EXPECT_FALSE(store.tag_taken("Ana", "0042"));
}

TEST(LobbyPlayers, NamesLoseBarsAndControlBytes) {
  ServiceHarness server;
  // The literal is split after the control byte because a hex escape would otherwise take in the c
  // that follows.
  const TestPlayer player = test_player(3, "A|b\x01" "c|||d");
  server.register_player(player);
  EXPECT_EQ(server.store.find(player.uuid)->name, "Abcd");
  const TestPlayer nameless = test_player(4, "|||");
  server.register_player(nameless);
  EXPECT_EQ(server.store.find(nameless.uuid)->name, "Player");
}

// New keeps its starting standing, so it is left out of the count and the rows, and its own row
// shows place 0; Low, behind High, shows place 2.
TEST(LobbyPlayers, LeaderboardRanksByStandingAndShowsMyRow) {
  ServiceHarness server;
  const TestPlayer players[] = {test_player(1, "Low"), test_player(2, "High"), test_player(3, "New")};
  for (const TestPlayer& p : players) server.register_player(p);
  server.store.set_standing(players[0].uuid, {30, 1516, 1, 0});
  server.store.set_standing(players[1].uuid, {60, 1530, 2, 0});
  const auto board = server.send_as(players[0], "LEADERBOARD");
  ASSERT_EQ(board.size(), 1u);
  const LobbyMessage& m = board[0].message;
  EXPECT_EQ(m.kind, "BOARD");
  EXPECT_EQ(get_field(m, "players"), "2");
  const std::string high_tag = server.store.find(players[1].uuid)->tag;
  EXPECT_EQ(get_field(m, "r0"), "High|" + high_tag + "|Rookie|60|1530|2|0");
  EXPECT_EQ(get_field(m, "r2", "none"), "none");
  EXPECT_EQ(get_field(m, "me").substr(0, 6), "2|Low|");
  EXPECT_EQ(get_field(server.send_as(players[2], "LEADERBOARD")[0].message, "me").substr(0, 6), "0|New|");
}

}  // namespace
}  // namespace talvok
