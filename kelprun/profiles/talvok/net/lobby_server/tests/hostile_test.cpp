// Requests that must not touch records they do not own, and senders that must not starve others.
#include <gtest/gtest.h>

#include "service_harness.h"

namespace talvok {
namespace {

// After SetUp the owner has a listed room with a code and shares a ranked match with the partner,
// while the outsider is registered but belongs to neither.
struct HostileFixture : ::testing::Test {
  ServiceHarness server;
  TestPlayer owner = test_player(1, "Owner");
  TestPlayer partner = test_player(2, "Partner");
  TestPlayer outsider = test_player(3, "Outsider");
  std::string match;
  void SetUp() override {
    for (const TestPlayer* p : {&owner, &partner, &outsider}) server.register_player(*p);
    server.host(owner, "00112233aabbccdd", "ASH-123", false, "Mine");
    server.send_as(owner, "RANKED_QUEUE");
    // The second player to queue completes the pair, and the last message sent then carries the
    // match id the report tests need.
    match = get_field(server.send_as(partner, "RANKED_QUEUE").back().message, "match");
  }
  std::string listed_rooms() { return get_field(server.send(outsider.at, "LIST", {})[0].message, "r0"); }
};

TEST_F(HostileFixture, EachRefusalNamesItsRequestAndChangesNothing) {
  // Carries the owner's uuid with another token and comes from the outsider's address, so it
  // claims to be the owner without the matching token.
  TestPlayer forger = owner;
  forger.token = std::string(64, '0');
  forger.at = outsider.at;
  struct Case {
    const char* what;
    std::vector<Sent> sent;
    const char* kind;
  };
  // Has to be read before the table below, because the requests are sent while its entries are
  // being built, in the order written.
  const std::string rooms_before = listed_rooms();
  const Case cases[] = {
      {"register with a wrong token", server.register_player(forger), "REGISTER"},
      {"leaderboard with a wrong token", server.send_as(forger, "LEADERBOARD"), "LEADERBOARD"},
      {"host another's room", server.host(outsider, "00112233aabbccdd", "", false, "Taken"), "HOST"},
      {"host with a wrong token", server.host(forger, "00112233aabbccdd", "", false, "Taken"), "HOST"},
      {"unhost another's room", server.send_as(outsider, "UNHOST", {{"id", "00112233aabbccdd"}}), "UNHOST"},
      {"report by a non-player", server.send_as(outsider, "RANKED_REPORT", {{"match", match}, {"winner", outsider.uuid}}),
       "RANKED_REPORT"},
      {"report for an unknown match", server.send_as(owner, "RANKED_REPORT", {{"match", "00000000"}, {"winner", owner.uuid}}),
       "RANKED_REPORT"},
      {"report naming a third uuid", server.send_as(owner, "RANKED_REPORT", {{"match", match}, {"winner", outsider.uuid}}),
       "RANKED_REPORT"},
      {"report with a wrong token", server.send_as(forger, "RANKED_REPORT", {{"match", match}, {"winner", owner.uuid}}),
       "RANKED_REPORT"},
      {"unqueue with a wrong token", server.send_as(forger, "RANKED_UNQUEUE"), "RANKED_UNQUEUE"},
      {"register a bad uuid", server.send(outsider.at, "REGISTER", {{"uuid", "xyz"}, {"token", owner.token}}), "REGISTER"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.sent.size(), 1u) << c.what;
    EXPECT_EQ(c.sent[0].message.kind, "ERROR") << c.what;
    EXPECT_EQ(get_field(c.sent[0].message, "re"), c.kind) << c.what;
    EXPECT_FALSE(get_field(c.sent[0].message, "reason").empty()) << c.what;
  }
  // Compared once after the whole table, so a change made by one of the requests shows here even
  // if its reply was an error.
  EXPECT_EQ(listed_rooms(), rooms_before);
  EXPECT_EQ(server.store.find(owner.uuid)->name, "Owner");
  for (const TestPlayer* p : {&owner, &partner, &outsider}) {
    EXPECT_EQ(server.store.find(p->uuid)->standing, PlayerStanding{}) << p->name;
  }
}

TEST_F(HostileFixture, DisagreeingReportsDoNotCount) {
  EXPECT_EQ(server.send_as(owner, "RANKED_REPORT", {{"match", match}, {"winner", owner.uuid}})[0].message.kind, "REPORTED");
  // The second report names the other player as winner. It is refused, and neither standing moves,
  // since a result needs both reports to agree.
  const auto disagreeing = server.send_as(partner, "RANKED_REPORT", {{"match", match}, {"winner", partner.uuid}});
  ASSERT_EQ(disagreeing.size(), 1u);
  EXPECT_EQ(disagreeing[0].message.kind, "ERROR");
  EXPECT_EQ(get_field(disagreeing[0].message, "re"), "RANKED_REPORT");
  EXPECT_EQ(server.store.find(owner.uuid)->standing, PlayerStanding{});
  EXPECT_EQ(server.store.find(partner.uuid)->standing, PlayerStanding{});
}

TEST_F(HostileFixture, UnparsedOversizedAndForeignDatagramsGetNothing) {
  // A well-formed LIST apart from its padding, which alone is 2100 bytes, so this case stands for
  // the size limit.
  const std::string oversized = build_lobby_message("LIST", {}) + "pad=" + std::string(2100, 'x') + "\n";
  const std::string cases[] = {"", "TNL1", "TNL1 \n", "TNP1 HELLO\n", "TNS1 LIVE_LIST\n", "TNL1 NO_SUCH_KIND\n",
                               "TNL1 ROOMS\nr0=a|b\n", oversized};
  for (const std::string& bytes : cases) EXPECT_TRUE(server.send_bytes(outsider.at, bytes).empty()) << bytes.substr(0, 20);
  EXPECT_EQ(server.counters().ignored, std::size(cases));
}

TEST_F(HostileFixture, AFloodingAddressIsCutOffWhileAnotherIsServed) {
  int answered = 0;
  for (int i = 0; i < 1000; ++i) answered += static_cast<int>(server.send(outsider.at, "LIST", {}).size());
  // The two bounds fit together: of 1000 requests at most 110 are answered, which leaves at least
  // 890 to be counted as over budget.
  EXPECT_LE(answered, 110);
  EXPECT_GE(server.counters().over_budget, 890u);
  // The budget is kept per address, so the partner is answered at the same moment; the outsider is
  // served again 2 seconds later.
  EXPECT_EQ(server.send(partner.at, "LIST", {}).size(), 1u);
  server.now_ms += 2000;
  EXPECT_EQ(server.send(outsider.at, "LIST", {}).size(), 1u);
}

TEST_F(HostileFixture, ABusyClientsTrafficStaysWithinItsBudget) {
  // A client at its busiest for a minute: HOST, LIST, RANKED_QUEUE every 2 s, REGISTER every
  // 500 ms (a match's watchdog), LEADERBOARD every 5 s, with 80 rooms listed (several ROOMS
  // replies to each LIST).
  std::vector<TestPlayer> hosts;
  for (int i = 0; i < 20; ++i) {
    hosts.push_back(test_player(10 + i, "Host" + std::to_string(i)));
    server.register_player(hosts.back());
  }
  const TestPlayer busy = test_player(40, "Busy");
  server.register_player(busy);
  int unanswered = 0;
  // 600 steps of 100 ms make the minute: every 20th step is 2 s, every 5th 500 ms and every 50th 5
  // s.
  for (int tick = 0; tick < 600; ++tick) {
    server.now_ms += 100;
    if (tick % 20 == 0) {
      for (int i = 0; i < 80; ++i) {
        char id[17];
        std::snprintf(id, sizeof id, "%016x", i);
        // Four rooms go to each of the 20 hosts: i / 4 gives rooms 0 to 3 to host 0 and 76 to 79
        // to host 19.
        server.host(hosts[static_cast<std::size_t>(i / 4)], id, "", false, std::string(24, 'R'));
      }
      server.host(busy, "ffffffffffffffff", "BUSY-001", false);
      unanswered += server.send(busy.at, "LIST", {}).empty();
      unanswered += server.send_as(busy, "RANKED_QUEUE").empty();
    }
    if (tick % 5 == 0) unanswered += server.register_player(busy).empty();
    if (tick % 50 == 0) unanswered += server.send_as(busy, "LEADERBOARD").empty();
  }
  EXPECT_EQ(unanswered, 0);
  EXPECT_EQ(server.counters().over_budget, 0u);
}

TEST_F(HostileFixture, ACrowdOfNewAddressesIsNotAllAnsweredAtOnce) {
  int answered = 0;
  for (kelprun::u32 i = 0; i < 70'000; ++i) {
    // Each request comes from an address not used before in this test, so a budget per address
    // alone would answer them all; the bounds below show a limit on new addresses as well.
    answered += static_cast<int>(server.send(UdpEndpoint{0x0B000000u + i, 9}, "LIST", {}).size());
  }
  EXPECT_LT(answered, 70'000);
  EXPECT_GE(answered, 65'000);
  // Once the crowd has been idle a while, a new address is served again.
  server.now_ms += 11'000;
  EXPECT_EQ(server.send(UdpEndpoint{0x0C000001u, 9}, "LIST", {}).size(), 1u);
}

TEST_F(HostileFixture, GuessedCodesAreRateLimited) {
  int refused_for_guessing = 0;
  for (int guess = 0; guess < 30; ++guess) {
    // Guesses run from ASH-200 to ASH-229 and miss the real ASH-123. Ten get another refusal, and
    // the other 20 are told to wait.
    const auto sent = server.send(outsider.at, "JOIN", {{"code", "ASH-" + std::to_string(200 + guess)}});
    ASSERT_EQ(sent.size(), 1u);
    refused_for_guessing += get_field(sent[0].message, "reason").find("wait") != std::string::npos;
  }
  EXPECT_EQ(refused_for_guessing, 20);
  // Even the right code waits out the minute; another address is not held up.
  EXPECT_EQ(server.send(outsider.at, "JOIN", {{"code", "ASH-123"}})[0].message.kind, "ERROR");
  // A JOIN that succeeds is recognised by its two datagrams, where a refused guess gets one.
  EXPECT_EQ(server.send(partner.at, "JOIN", {{"code", "ASH-123"}}).size(), 2u);
  server.now_ms += 60'000;
  // Hosted afresh after the minute, so the last join does not depend on how long a room outlives
  // its host's messages.
  server.host(owner, "00112233aabbccdd", "ASH-123", false, "Mine");
  EXPECT_EQ(server.send(outsider.at, "JOIN", {{"code", "ASH-123"}}).size(), 2u);
}

}  // namespace
}  // namespace talvok
