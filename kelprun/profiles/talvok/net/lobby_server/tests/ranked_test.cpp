/*
 * Drives ranked play through the service with two scripted players: queueing, pairing, reporting a
 * winner and the standings that follow. Both players are registered before each test, and the
 * service's clock moves only when a test adds to server.now_ms. A request returns the datagrams it
 * caused, to whichever address, so their count and order show who was told what. The store is read
 * or set directly where a reply alone would not show the standing.
 */
#include <gtest/gtest.h>

#include "service_harness.h"

namespace talvok {
namespace {

struct RankedFixture : ::testing::Test {
  ServiceHarness server;
  TestPlayer first = test_player(1, "First");
  TestPlayer second = test_player(2, "Second");
  void SetUp() override {
    server.register_player(first);
    server.register_player(second);
  }
  // Both queue, the first earlier; the match id.
  std::string match_both() {
    // The first player is alone in the queue, so its only answer is QUEUED.
    const auto queued = server.send_as(first, "RANKED_QUEUE", {{"lan", "192.168.1.5:27800"}});
    EXPECT_EQ(queued.size(), 1u);
    // The half second makes the first player the longer waiting one, which decides who hosts.
    server.now_ms += 500;
    const auto matched = server.send_as(second, "RANKED_QUEUE", {{"lan", "192.168.1.6:27800"}});
    EXPECT_EQ(matched.size(), 3u);
    // The last of the three datagrams is the MATCHED sent to the second player. An empty id comes
    // back when nothing was sent, so back() is not called on an empty vector.
    return matched.empty() ? "" : get_field(matched.back().message, "match");
  }
};

TEST_F(RankedFixture, TwoQueuedPlayersAreMatchedWithOneHost) {
  const auto queued = server.send_as(first, "RANKED_QUEUE", {{"lan", "192.168.1.5:27800"}});
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].message.kind, "QUEUED");
  EXPECT_EQ(get_field(queued[0].message, "waiting"), "1");
  server.now_ms += 500;
  const auto sent = server.send_as(second, "RANKED_QUEUE", {{"lan", "192.168.1.6:27800"}});
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].message.kind, "QUEUED");
  // The second request is answered first, then both players are told of the match, the longer
  // waiting one before the other.
  const Sent& to_first = sent[1];
  const Sent& to_second = sent[2];
  EXPECT_EQ(to_first.to, first.at);
  EXPECT_EQ(to_second.to, second.at);
  EXPECT_EQ(to_first.message.kind, "MATCHED");
  EXPECT_EQ(to_second.message.kind, "MATCHED");
  const std::string id = get_field(to_first.message, "match");
  EXPECT_EQ(id.size(), 8u);
  EXPECT_EQ(get_field(to_second.message, "match"), id);
  EXPECT_EQ(get_field(to_first.message, "role"), "host");  // the earlier queued hosts
  EXPECT_NE(get_field(to_second.message, "role"), "host");
  EXPECT_EQ(get_field(to_first.message, "peer_name"), "Second");
  EXPECT_EQ(get_field(to_first.message, "peer_pub"), "10.0.0.2:40002");
  EXPECT_EQ(get_field(to_first.message, "peer_lan"), "192.168.1.6:27800");
  EXPECT_EQ(get_field(to_first.message, "peer_tag"), server.store.find(second.uuid)->tag);
  EXPECT_EQ(get_field(to_second.message, "peer_pub"), "10.0.0.1:40001");
  // The first player's MATCHED answers no request of its own, so it carries no "t". The second
  // player's echoes the clock of the request that made the match.
  EXPECT_EQ(get_field(to_first.message, "t", "none"), "none");
  EXPECT_EQ(get_field(to_second.message, "t"), std::to_string(server.now_ms));
}

TEST_F(RankedFixture, BothAgreeingReportsCountOnceAndRepeatsGiveTheSameNumbers) {
  const std::string id = match_both();
  const auto one = server.send_as(first, "RANKED_REPORT", {{"match", id}, {"winner", first.uuid}});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].message.kind, "REPORTED");
  // One report alone changes no standing; the win counts once the other side names the same
  // winner.
  EXPECT_EQ(server.store.find(first.uuid)->standing.wins, 0);

  const auto two = server.send_as(second, "RANKED_REPORT", {{"match", id}, {"winner", first.uuid}});
  // The second reporter gets REPORTED and then its own result. Nothing goes to the first reporter
  // here; it learns its numbers by reporting again, as the loop below does.
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].message.kind, "RANKED_RESULT");
  const LobbyMessage& loser = two[1].message;
  EXPECT_EQ(get_field(loser, "match"), id);
  EXPECT_EQ(get_field(loser, "dsp"), "0");  // SP does not go below 0
  // Both start at 1500, so the changes mirror each other: 1500 - 16 = 1484 for the loser and 1500
  // + 16 = 1516 for the winner.
  EXPECT_EQ(get_field(loser, "delo"), "-16");
  EXPECT_EQ(get_field(loser, "elo"), "1484");
  EXPECT_EQ(get_field(loser, "losses"), "1");

  // A client whose result datagram was lost repeats its report. Each repeat must bring the same
  // numbers and leave the standing alone: a second count would give 60 SP and 2 wins.
  for (int repeat = 0; repeat < 2; ++repeat) {
    const auto again = server.send_as(first, "RANKED_REPORT", {{"match", id}, {"winner", first.uuid}});
    ASSERT_EQ(again.size(), 2u);
    const LobbyMessage& winner = again[1].message;
    EXPECT_EQ(get_field(winner, "dsp"), "30");
    EXPECT_EQ(get_field(winner, "delo"), "16");
    EXPECT_EQ(get_field(winner, "sp"), "30");
    EXPECT_EQ(get_field(winner, "elo"), "1516");
    EXPECT_EQ(get_field(winner, "wins"), "1");
    EXPECT_EQ(get_field(winner, "rank"), "Rookie");
  }
  // The fields are SP, Elo, wins and losses, in that order.
  EXPECT_EQ(server.store.find(first.uuid)->standing, (PlayerStanding{30, 1516, 1, 0}));
  EXPECT_EQ(server.store.find(second.uuid)->standing, (PlayerStanding{0, 1484, 0, 1}));
}

TEST_F(RankedFixture, APlayerThatQueuesAgainIsToldItsMatchAgain) {
  const std::string id = match_both();
  // No time has passed since the match, so the request is answered with the existing match and
  // role and does not enter the queue. One datagram means the opponent is not told a second time.
  const auto again = server.send_as(first, "RANKED_QUEUE");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].message.kind, "MATCHED");
  EXPECT_EQ(get_field(again[0].message, "match"), id);
  EXPECT_EQ(get_field(again[0].message, "role"), "host");
  EXPECT_EQ(get_field(again[0].message, "t"), std::to_string(server.now_ms));
  // After 10,001 ms the match is no longer repeated, and the same request queues the player
  // afresh.
  server.now_ms += 10'001;
  EXPECT_EQ(server.send_as(first, "RANKED_QUEUE")[0].message.kind, "QUEUED");
}

TEST_F(RankedFixture, FarRatingsWaitForTheWindowToWiden) {
  // The Elo is set behind the service's back, which works because the service reads the same
  // store. 1900 against the starting 1500 gives the gap of 400.
  server.store.set_standing(second.uuid, {0, 1900, 0, 0});
  server.send_as(first, "RANKED_QUEUE");
  EXPECT_EQ(server.send_as(second, "RANKED_QUEUE").size(), 1u);
  // 400 apart: the window is 100 + 20 a second of the longer wait, so 15 s are needed.
  for (int second_waited = 1; second_waited < 15; ++second_waited) {
    // Both ask again each second, since a queue entry left alone for 10 s expires. Asking again
    // must keep the start of the wait, or the window would never widen. At 14 s it is 100 + 14 *
    // 20 = 380, still short of 400.
    server.now_ms += 1000;
    ASSERT_EQ(server.send_as(first, "RANKED_QUEUE").size(), 1u) << second_waited;
    ASSERT_EQ(server.send_as(second, "RANKED_QUEUE").size(), 1u) << second_waited;
  }
  server.now_ms += 1000;
  // At 15 s the window is 100 + 300 = 400, which equals the gap and is enough. The three datagrams
  // are the QUEUED answer and a MATCHED for each player.
  EXPECT_EQ(server.send_as(first, "RANKED_QUEUE").size(), 3u);
}

TEST_F(RankedFixture, AQueueLeftAloneExpiresAndUnqueueLeavesAtOnce) {
  server.send_as(first, "RANKED_QUEUE");
  EXPECT_TRUE(server.send_as(first, "RANKED_UNQUEUE").empty());
  // A single datagram means no match was made, so the first player had already left the queue.
  EXPECT_EQ(server.send_as(second, "RANKED_QUEUE").size(), 1u);
  server.now_ms += 10'001;
  // The count includes the asking player. The second player's entry has run out, so only the first
  // is waiting.
  EXPECT_EQ(get_field(server.send_as(first, "RANKED_QUEUE")[0].message, "waiting"), "1");
}

}  // namespace
}  // namespace talvok
