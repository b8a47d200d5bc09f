// The spectating kinds and TNS1 datagrams through the service, on a step clock.
#include <gtest/gtest.h>

#include "service_harness.h"
#include <map>

#include "talvok/lobby_server/live_board.h"
#include "talvok/lobby_server/watch_hub.h"
#include "talvok/lobby_wire/spectate_datagram.h"

namespace talvok {
namespace {

const std::string MATCH = "5eed0a11";
// The same value as MATCH, read as hex. Text messages name a match by its id, binary datagrams by
// this number.
const kelprun::u32 STREAM = 0x5eed0a11u;
const std::string FINGERPRINT = "0123456789abcdef";

// The datagrams of one kind among what the service sent.
std::vector<OutDatagram> of_kind(const std::vector<OutDatagram>& out, SpectateKind kind) {
  std::vector<OutDatagram> found;
  for (const OutDatagram& datagram : out) {
    SpectateHeader header;
    // Text messages have no such header and drop out here, so mixed output can be searched for one
    // kind.
    if (read_spectate_header(datagram.bytes, header) && header.kind == kind) found.push_back(datagram);
  }
  return found;
}

// Holds a relay, a watcher and an outsider that differ only by address, since spectating requests
// carry no identity. Uploads and joins act at once, but game data goes to watchers only when a
// test calls server.pass().
class SpectatingFixture : public testing::Test {
 protected:
  const UdpEndpoint relay{0x0A000001u, 50001};
  const UdpEndpoint watcher{0x0A000002u, 50002};
  const UdpEndpoint outsider{0x0A000003u, 50003};

  // The first call lists the match, and later calls from the same address update it. It expects a
  // single answer, so it does not suit an update that changes the set score while someone watches,
  // which also sends a datagram to each watcher.
  LobbyMessage announce(const UdpEndpoint& from, const std::string& id = MATCH, const std::string& name1 = "Rin",
                        const std::string& set = "0-0") {
    return only(server.send(from, "MATCH_LIVE",
                            {{"id", id}, {"mode", "RANKED"}, {"name1", name1}, {"rank1", "Gold"}, {"char1", "la0"},
                             {"name2", "Kai"}, {"rank2", "Iron"}, {"char2", "lb0"}, {"stage", "4"}, {"set", set},
                             {"fp", FINGERPRINT}}));
  }

  std::vector<OutDatagram> upload_chunk(const UdpEndpoint& from, kelprun::u16 game, kelprun::u16 index,
                                        kelprun::u16 count, const std::string& bytes, const std::string& id = MATCH) {
    const SpectateHeader to{SpectateKind::relay_chunk, stream_id_of(id), game};
    return server.send_raw(from, chunk_datagram(SpectateKind::relay_chunk, to, index, count, bytes));
  }

  // Ticks of one byte each (no input).
  std::vector<OutDatagram> upload_ticks(const UdpEndpoint& from, kelprun::u16 game, kelprun::u32 first,
                                        kelprun::u16 count, bool final, const std::string& id = MATCH) {
    // The fourth value is the length of the game, known only with the last ticks: first 0 and
    // count 3 give 3 when final, and 0 is sent otherwise.
    const TicksPayload head{first, count, final, final ? first + count : 0, {}};
    const SpectateHeader to{SpectateKind::relay_ticks, stream_id_of(id), game};
    return server.send_raw(from, ticks_datagram(SpectateKind::relay_ticks, to, head, std::string(count, '\0')));
  }

  static RelayAck ack_in(const std::vector<OutDatagram>& out) {
    const std::vector<OutDatagram> acks = of_kind(out, SpectateKind::relay_ack);
    RelayAck ack;
    // Expects exactly one acknowledgement. Without one the default RelayAck is returned, so the
    // caller's own checks can still run.
    EXPECT_EQ(acks.size(), 1u);
    if (!acks.empty()) {
      read_relay_ack(acks[0].bytes, ack);
    }
    return ack;
  }

  // A relay that announced the match and uploaded game 1 whole: two header chunks, 3 ticks.
  void relay_a_whole_game(const UdpEndpoint& from, const std::string& id = MATCH) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(announce(from, id).kind, "LIVE_OK");
    // Acknowledgements count the chunks held so far, 1 and then 2. The two pieces together read
    // "header".
    EXPECT_EQ(ack_in(upload_chunk(from, 1, 0, 2, "head", id)).chunks, 1);
    EXPECT_EQ(ack_in(upload_chunk(from, 1, 1, 2, "er", id)).chunks, 2);
    const RelayAck ack = ack_in(upload_ticks(from, 1, 0, 3, true, id));
    EXPECT_EQ(ack.ticks, 3u);
    // Complete means that all header chunks are in and the ticks reach the announced length, here
    // 3 of 3.
    EXPECT_TRUE(ack.complete);
  }

  // last_game is the newest game the watcher has already finished. With 0 the field is left out,
  // as for a newcomer.
  LobbyMessage join(const UdpEndpoint& from, const std::string& id = MATCH, int last_game = 0) {
    LobbyFields fields{{"id", id}};
    if (last_game > 0) fields.emplace_back("game", std::to_string(last_game));
    return only(server.send(from, "SPECTATE_JOIN", fields));
  }

  LobbyMessage lives(const UdpEndpoint& from) { return only(server.send(from, "LIVE_LIST", {})); }

  static LobbyMessage only(const std::vector<Sent>& sent) {
    // Records a failure but goes on with an empty message, so sent[0] is not read from an empty
    // vector.
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? LobbyMessage{} : sent[0].message;
  }

  ServiceHarness server;
};

TEST_F(SpectatingFixture, ARelayedGameReachesAWatcherHeaderFirstThenTicks) {
  relay_a_whole_game(relay);
  const LobbyMessage list = lives(watcher);
  EXPECT_EQ(get_field(list, "t"), std::to_string(server.now_ms));
  const std::vector<std::string> row = split_row(get_field(list, "r0"));
  // Thirteen columns: id, mode, then name, rank and character of each side, stage, set score,
  // watchers, newest game and fingerprint.
  EXPECT_EQ(row, (std::vector<std::string>{MATCH, "RANKED", "Rin", "Gold", "la0", "Kai", "Iron", "lb0", "4", "0-0", "0",
                                           "1", FINGERPRINT}));
  EXPECT_FALSE(list.fields.contains("r1"));

  const LobbyMessage spectating = join(watcher);
  EXPECT_EQ(spectating.kind, "SPECTATING");
  EXPECT_EQ(get_field(spectating, "game"), "1");
  EXPECT_EQ(get_field(spectating, "current"), "1");
  EXPECT_EQ(get_field(spectating, "watching"), "1");
  EXPECT_EQ(get_field(spectating, "name1"), "Rin");
  EXPECT_EQ(get_field(spectating, "t"), std::to_string(server.now_ms));

  // Joining only registers the watcher. The header chunks leave with the next pass, both in one
  // go, and no ticks go out until they are acknowledged.
  const std::vector<OutDatagram> chunks = of_kind(server.pass(), SpectateKind::watcher_chunk);
  ASSERT_EQ(chunks.size(), 2u);
  ChunkPayload piece;
  ASSERT_TRUE(read_chunk_payload(chunks[1].bytes, piece));
  EXPECT_EQ(chunks[1].to, watcher);
  EXPECT_EQ(piece.bytes, "er");
  // Only 50 ms have passed since the chunks went out, so the pass does not repeat them yet.
  server.now_ms += 50;
  EXPECT_TRUE(server.pass().empty()) << "nothing again before 100 ms";
  // Acknowledges both chunks and no ticks. The clock has not moved since the empty pass, so it is
  // the acknowledgement, not time, that releases the ticks.
  server.send_raw(watcher, watcher_ack_datagram({SpectateKind::watcher_ack, STREAM, 1}, {2, 0}));
  const std::vector<OutDatagram> ticks = of_kind(server.pass(), SpectateKind::watcher_ticks);
  ASSERT_EQ(ticks.size(), 1u);
  TicksPayload head;
  ASSERT_TRUE(read_ticks_payload(ticks[0].bytes, head));
  EXPECT_EQ(head.first, 0u);
  EXPECT_EQ(head.count, 3);
  EXPECT_TRUE(head.final);
  // The three zero bytes are the uploaded ticks. The watcher count follows as two bytes, low byte
  // first, so 1 is 01 00. The length is given because the text contains zero bytes.
  EXPECT_EQ(head.rest, std::string("\0\0\0\x01\0", 5)) << "three ticks, then one watcher";
  EXPECT_EQ(get_field(announce(relay), "watching"), "1");
}

// Whoever announced a match owns it by address. Each case sends from another address, and the
// checks after the loop show that nothing changed.
TEST_F(SpectatingFixture, OnlyTheAnnouncingAddressUpdatesEndsOrUploadsItsMatch) {
  EXPECT_TRUE(upload_chunk(relay, 1, 0, 1, "early").empty()) << "no upload before the announcement";
  relay_a_whole_game(relay);
  ASSERT_EQ(join(watcher).kind, "SPECTATING");
  struct Case {
    const char* what;
    std::function<std::vector<OutDatagram>()> send;
    std::string refused;  // the "re" of the ERROR, empty when nothing is answered
  };
  // Text requests to change the match are refused with an ERROR that names them. Foreign uploads,
  // leaves and acknowledgements get no answer at all.
  const Case cases[] = {
      {"an announcement",
       [&] {
         return server.send_raw(outsider, build_lobby_message("MATCH_LIVE", {{"id", MATCH}, {"name1", "Thief"}}));
       },
       "MATCH_LIVE"},
      {"the end", [&] { return server.send_raw(outsider, build_lobby_message("MATCH_LIVE_END", {{"id", MATCH}})); },
       "MATCH_LIVE_END"},
      {"a header chunk", [&] { return upload_chunk(outsider, 2, 0, 1, "forged"); }, ""},
      {"ticks", [&] { return upload_ticks(outsider, 1, 3, 5, true); }, ""},
      {"a leave", [&] { return server.send_raw(outsider, build_lobby_message("SPECTATE_LEAVE", {{"id", MATCH}})); },
       ""},
      {"an acknowledgement",
       [&] { return server.send_raw(outsider, watcher_ack_datagram({SpectateKind::watcher_ack, STREAM, 1}, {2, 3})); },
       ""},
  };
  for (const Case& c : cases) {
    // Each case runs against the same match, with no reset between them, so the final checks cover
    // the effect of all six together.
    const std::vector<OutDatagram> out = c.send();
    if (c.refused.empty()) {
      EXPECT_TRUE(out.empty()) << c.what;
    } else {
      ASSERT_EQ(out.size(), 1u) << c.what;
      LobbyMessage error;
      ASSERT_TRUE(parse_lobby_message(out[0].bytes.data(), out[0].bytes.size(), error));
      EXPECT_EQ(error.kind, "ERROR") << c.what;
      EXPECT_EQ(get_field(error, "re"), c.refused) << c.what;
      EXPECT_FALSE(get_field(error, "reason").empty()) << c.what;
    }
  }
  const std::vector<std::string> row = split_row(get_field(lives(watcher), "r0"));
  ASSERT_EQ(row.size(), 13u) << "still listed";
  EXPECT_EQ(row[2], "Rin");
  EXPECT_EQ(row[10], "1") << "the watcher still watches";
  EXPECT_EQ(row[11], "1") << "no game 2";
  // Sends tick 0 again, which the server already holds, just to read the count from the
  // acknowledgement. Had the outsider's five ticks from tick 3 been taken, it would be 3 + 5 = 8.
  EXPECT_EQ(ack_in(upload_ticks(relay, 1, 0, 1, false)).ticks, 3u) << "no forged ticks";
  // The watcher's own acknowledgement still moves it: the outsider's did not.
  const std::vector<OutDatagram> first = of_kind(server.pass(), SpectateKind::watcher_chunk);
  // The outsider claimed two chunks and three ticks. Had that been credited to the watcher, the
  // header would be skipped here.
  EXPECT_EQ(first.size(), 2u) << "the watcher is still sent the header from its start";
}

TEST_F(SpectatingFixture, RowsLoseSeparatorsAndControlBytesAndFitTheirDatagram) {
  // Written out by hand so that the separator and control bytes reach the service as they are. The
  // literal is split after \x01 because the C that follows would otherwise be read as part of the
  // hex escape.
  server.send_raw(relay, "TNL1 MATCH_LIVE\nid=" + MATCH + "\nname1=A|B\x01" "C\nrank1=G\x7Fold|\n");
  const std::vector<std::string> cleaned = split_row(get_field(lives(watcher), "r0"));
  // A separator kept inside a name would add columns and shift the ones behind it.
  ASSERT_EQ(cleaned.size(), 13u);
  EXPECT_EQ(cleaned[2], "ABC");
  EXPECT_EQ(cleaned[3], "Gold");

  // Forty matches of the longest names (two-byte characters) from twenty relays.
  std::string longest;
  // 60 characters of 2 bytes make 120 bytes, so the length in bytes is what strains the limits.
  for (int i = 0; i < 60; ++i) longest += "\xC3\xA9";
  for (int i = 0; i < 40; ++i) {
    // i / 2 gives each relay two matches, because a third one from the same address is refused.
    const UdpEndpoint from{0x0B000000u + static_cast<kelprun::u32>(i / 2), 40000};
    char id[9];
    std::snprintf(id, sizeof id, "%08x", 0x100 + i);
    ASSERT_EQ(announce(from, id, longest).kind, "LIVE_OK") << i;
  }
  const std::vector<Sent> sent = server.send(watcher, "LIVE_LIST", {});
  // Unlike the room list, the live list is a single datagram, so matches that do not fit are left
  // out.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_LE(sent[0].bytes, LOBBY_DATAGRAM_CAPACITY);
  std::size_t rows = 0;
  // Rows are numbered without gaps, so the first missing key gives their count.
  for (; sent[0].message.fields.contains("r" + std::to_string(rows)); ++rows) {
    const std::string row = get_field(sent[0].message, "r" + std::to_string(rows));
    EXPECT_LE(row.size(), LOBBY_VALUE_LIMIT);
    const std::vector<std::string> columns = split_row(row);
    ASSERT_EQ(columns.size(), 13u) << row;
    EXPECT_EQ(columns[12], FINGERPRINT) << "the last column survives the cut";
    EXPECT_FALSE(columns[2].empty());
  }
  EXPECT_GE(rows, 15u);
  // There are 41 matches in all, the 40 here and the one announced at the top. Fewer rows than
  // that show that the list was cut at a whole row.
  EXPECT_LT(rows, 41u) << "as many whole rows as fit";
}

TEST_F(SpectatingFixture, SilentWatchersAndMatchesAreForgotten) {
  relay_a_whole_game(relay);
  ASSERT_EQ(join(watcher).kind, "SPECTATING");
  // Four steps of 2 s make 8 s in which the relay keeps its match alive while the watcher sends
  // nothing.
  for (int i = 0; i < 4; ++i) {
    server.now_ms += 2000;
    announce(relay);
  }
  EXPECT_EQ(get_field(announce(relay), "watching"), "0") << "a watcher silent for 8 s is gone";
  // With the watcher gone there is nobody to send the header to, although it was never
  // acknowledged.
  EXPECT_TRUE(server.pass().empty());

  ASSERT_EQ(join(watcher).kind, "SPECTATING");
  // Now the relay is silent too. The match leaves the list but is remembered for a while, so that
  // a watcher who finished game 1 is told it has ended.
  server.now_ms += 11'000;
  EXPECT_FALSE(lives(watcher).fields.contains("r0")) << "a relay silent for 11 s is no longer listed";
  const LobbyMessage ended = join(watcher, MATCH, 1);
  EXPECT_EQ(get_field(ended, "re"), "SPECTATE_JOIN");
  EXPECT_EQ(get_field(ended, "reason"), "The match has ended.");
  // 71 s after the relay was last heard the match is forgotten altogether, and the answer is the
  // one for an id that never existed.
  server.now_ms += 60'000;
  EXPECT_EQ(get_field(join(watcher, MATCH, 1), "reason"), "No such live match.");
}

TEST_F(SpectatingFixture, AnEndedOrBrokenOffMatchTurnsAwayWatchersDoneWithItsGames) {
  struct Case {
    std::string id;
    std::string set;
    std::string reason;
  };
  const Case cases[] = {{"00000001", "1-0", "The match has ended."},
                        {"00000002", "ABORTED", "Match ended - opponent disconnected"}};
  for (const Case& c : cases) {
    // The id goes into the addresses, so the two cases use different relays and watchers: id
    // 00000001 gives the relay 12.0.0.1.
    const UdpEndpoint from{0x0C000000u + stream_id_of(c.id), 40000};
    const UdpEndpoint done{0x0D000000u + stream_id_of(c.id), 40000};
    const UdpEndpoint newcomer{0x0E000000u + stream_id_of(c.id), 40000};
    relay_a_whole_game(from, c.id);
    ASSERT_EQ(join(done, c.id).kind, "SPECTATING");
    // Only the id and the set score are sent, since the match is already announced. The relay's
    // own answer comes first, then the message to the watcher.
    const std::vector<Sent> told = server.send(from, "MATCH_LIVE", {{"id", c.id}, {"set", c.set}});
    ASSERT_EQ(told.size(), 2u) << "the new set score goes to the watcher at once";
    EXPECT_EQ(told[1].to, done);
    EXPECT_EQ(told[1].message.kind, "SPECTATING");
    EXPECT_EQ(get_field(told[1].message, "set"), c.set);
    EXPECT_FALSE(told[1].message.fields.contains("t")) << "it answers nothing of the watcher's";
    // The end gets no answer. The match leaves the list at once, but its game is still held.
    EXPECT_TRUE(server.send(from, "MATCH_LIVE_END", {{"id", c.id}}).empty());
    EXPECT_FALSE(lives(outsider).fields.contains("r0")) << c.set;
    // The watcher says it is done with game 1 and there is no newer one, so it is turned away. The
    // last set score picks the wording: ABORTED gives the text about the disconnect.
    EXPECT_EQ(get_field(join(done, c.id, 1), "reason"), c.reason);
    EXPECT_EQ(join(newcomer, c.id).kind, "SPECTATING") << "a newcomer still gets the held game";
  }
}

// An address watches one match at a time, so joining a second one takes it out of the first.
TEST_F(SpectatingFixture, AWatcherIsCountedWhereItWatches) {
  const UdpEndpoint other_relay{0x0A000004u, 50004};
  relay_a_whole_game(relay);
  relay_a_whole_game(other_relay, "00000002");
  // Announcing again is the relay's way to read the count; it leaves the watchers as they are.
  const auto watching = [&](const UdpEndpoint& from, const std::string& id) {
    return get_field(announce(from, id), "watching");
  };
  ASSERT_EQ(join(watcher).kind, "SPECTATING");
  EXPECT_EQ(watching(relay, MATCH), "1");
  ASSERT_EQ(join(watcher, "00000002").kind, "SPECTATING");
  EXPECT_EQ(watching(relay, MATCH), "0") << "it moved";
  EXPECT_EQ(watching(other_relay, "00000002"), "1");
  // The acknowledgement of an upload carries the same count, even when the tick was already held.
  EXPECT_EQ(ack_in(upload_ticks(other_relay, 1, 0, 1, false, "00000002")).watchers, 1);
  server.send(watcher, "SPECTATE_LEAVE", {{"id", "00000002"}});
  EXPECT_EQ(watching(other_relay, "00000002"), "0");
}

TEST_F(SpectatingFixture, RefusalsNameTheirRequest) {
  EXPECT_EQ(get_field(join(watcher, "0badbeef"), "reason"), "No such live match.");
  // An empty id is refused for both joining and announcing, and the error names the request it
  // answers.
  EXPECT_EQ(get_field(join(watcher, ""), "re"), "SPECTATE_JOIN");
  EXPECT_EQ(get_field(announce(relay, ""), "re"), "MATCH_LIVE");
  EXPECT_EQ(announce(relay, "00000001").kind, "LIVE_OK");
  EXPECT_EQ(announce(relay, "00000002").kind, "LIVE_OK");
  // One address may have two live matches. The third is refused, while the two it has can still be
  // updated.
  const LobbyMessage third = announce(relay, "00000003");
  EXPECT_EQ(get_field(third, "re"), "MATCH_LIVE");
  EXPECT_EQ(get_field(third, "reason"), "The server cannot list more live matches.");
  EXPECT_EQ(announce(relay, "00000002").kind, "LIVE_OK") << "its own matches are still updated";
}

// Uses the hub without the service, with each limit set so low that the next request exceeds it.
// The time passed in stays at 1000, so nothing expires and the refusals come from the limits
// alone.
TEST(WatchHubLimits, WhatTheHubHoldsStaysWithinItsLimits) {
  WatchLimits limits;
  limits.matches = 1;
  limits.watchers = 1;
  limits.games_kept = 1;
  limits.ticks_per_game = 4;
  WatchHub hub(limits);
  const UdpEndpoint relay{1, 1};
  std::vector<OutDatagram> out;
  const auto message = [&](const UdpEndpoint& from, const std::string& kind, const std::string& id) {
    // out is shared by both helpers and has to be emptied first, or an earlier answer would be
    // read again.
    out.clear();
    hub.take_message(from, LobbyMessage{kind, {{"id", id}}}, 1000, out);
    LobbyMessage reply;
    if (!out.empty()) parse_lobby_message(out[0].bytes.data(), out[0].bytes.size(), reply);
    return reply;
  };
  const auto ticks = [&](kelprun::u16 game, kelprun::u32 first, kelprun::u16 count) {
    out.clear();
    hub.take_datagram(relay, ticks_datagram(SpectateKind::relay_ticks, {SpectateKind::relay_ticks, STREAM, game},
                                            {first, count, false, 0, {}}, std::string(count, '\0')),
                      1000, out);
    RelayAck ack;
    // -1 stands for no acknowledgement, which keeps a refused upload apart from an accepted one
    // that holds 0 ticks.
    if (out.size() != 1 || !read_relay_ack(out[0].bytes, ack)) return -1;
    return static_cast<int>(ack.ticks);
  };
  ASSERT_EQ(message(relay, "MATCH_LIVE", MATCH).kind, "LIVE_OK");
  EXPECT_EQ(get_field(message({2, 2}, "MATCH_LIVE", "00000002"), "re"), "MATCH_LIVE") << "one match at most";
  // Six ticks are offered and the first four are kept. The acknowledgement reports what is held,
  // not what was sent.
  EXPECT_EQ(ticks(1, 0, 6), 4) << "four ticks a game at most";
  // With one game kept, the start of game 2 pushes out game 1.
  EXPECT_EQ(ticks(2, 0, 2), 2);
  EXPECT_EQ(hub.newest_game(MATCH), 2);
  EXPECT_EQ(ticks(1, 0, 1), -1) << "game 1 is no longer kept and is not taken again";
  EXPECT_EQ(message({3, 3}, "SPECTATE_JOIN", MATCH).kind, "SPECTATING");
  // The first watcher keeps its place, and the newcomer is refused.
  EXPECT_EQ(get_field(message({4, 4}, "SPECTATE_JOIN", MATCH), "reason"), "The server cannot take more watchers.");
  EXPECT_EQ(hub.watchers_of(MATCH), 1);
}

// The live list of the other servers on a database, as a hub sees it.
class OtherServersBoard final : public LiveBoard {
 public:
  // What the hub writes goes to ours and what it reads comes from theirs, so the test can fill one
  // and inspect the other. Putting the same id again replaces the entry.
  void put(const SharedLiveMatch& match) override { ours[match.match.id] = match; }
  void remove(const std::string& id) override { ours.erase(id); }
  std::vector<SharedLiveMatch> listed_elsewhere() const override {
    std::vector<SharedLiveMatch> listed;
    // The map is ordered by id, so the matches come out in ascending order, which the row check in
    // the test below relies on.
    for (const auto& [id, match] : theirs) listed.push_back(match);
    return listed;
  }
  bool listed_elsewhere(const std::string& id) const override { return theirs.contains(id); }
  void expire() override {}

  std::map<std::string, SharedLiveMatch> ours;
  std::map<std::string, SharedLiveMatch> theirs;
};

TEST(WatchHubSharing, OwnMatchesComeFirstTheOthersFollowWithinOneDatagram) {
  OtherServersBoard board;
  // The hub is given a pointer to the board, so the board is declared first and outlives it.
  WatchHub hub({}, &board);
  std::string longest;
  for (int i = 0; i < 60; ++i) longest += "\xC3\xA9";
  for (int i = 0; i < 100; ++i) {
    char id[9];
    // Ids run from 00000200 to 00000263, one for each of the 100 matches.
    std::snprintf(id, sizeof id, "%08x", 0x200 + i);
    SharedLiveMatch other;
    other.match = {id, "RANKED", {longest, longest}, {longest, longest}, {"la0", "kz1"}, 3, "1-0", FINGERPRINT};
    other.watching = 7;
    other.newest_game = 2;
    board.theirs[id] = other;
  }
  std::vector<OutDatagram> out;
  const auto message = [&](const UdpEndpoint& from, const std::string& kind, const LobbyFields& fields) {
    out.clear();
    // The hub is called directly, so the "t" that the harness would add is put in by hand.
    LobbyMessage request{kind, {{"t", "9"}}};
    for (const auto& [key, value] : fields) request.fields[key] = value;
    hub.take_message(from, request, 1000, out);
    LobbyMessage reply;
    if (!out.empty()) parse_lobby_message(out[0].bytes.data(), out[0].bytes.size(), reply);
    return reply;
  };
  const UdpEndpoint relay{0x0A000001u, 50001};
  const UdpEndpoint watcher{0x0A000002u, 50002};
  ASSERT_EQ(message(relay, "MATCH_LIVE", {{"id", MATCH}, {"name1", "Rin"}, {"fp", FINGERPRINT}}).kind, "LIVE_OK");
  ASSERT_TRUE(board.ours.contains(MATCH)) << "the server's own match goes on the board";
  EXPECT_EQ(board.ours[MATCH].match.name[0], "Rin");

  const LobbyMessage lives = message(watcher, "LIVE_LIST", {});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LE(out[0].bytes.size(), LOBBY_DATAGRAM_CAPACITY);
  // The hub's own match takes r0, although its id sorts after all the others.
  EXPECT_EQ(split_row(get_field(lives, "r0"))[0], MATCH);
  std::size_t rows = 1;
  for (; lives.fields.contains("r" + std::to_string(rows)); ++rows) {
    const std::string row = get_field(lives, "r" + std::to_string(rows));
    EXPECT_LE(row.size(), LOBBY_VALUE_LIMIT);
    const std::vector<std::string> columns = split_row(row);
    ASSERT_EQ(columns.size(), 13u) << row;
    char id[9];
    // Row 0 is the hub's own match, so row n holds the other with number n - 1: r1 is 00000200.
    std::snprintf(id, sizeof id, "%08x", 0x200 + static_cast<int>(rows) - 1);
    EXPECT_EQ(columns[0], id) << "the others' matches follow in their order";
    EXPECT_EQ(columns[10], "7") << "with the watchers their server counts";
    EXPECT_EQ(columns[12], FINGERPRINT);
  }
  EXPECT_GE(rows, 15u);
  // There are 101 matches, one own and 100 others, and the others' long names and ranks keep them
  // from all fitting.
  EXPECT_LT(rows, 101u) << "as many whole rows as fit";
  EXPECT_EQ(get_field(lives, "t"), "9");

  // The board knows this id but the hub holds no game data for it, so the refusal says where the
  // match is instead of denying that it exists.
  EXPECT_EQ(get_field(message(watcher, "SPECTATE_JOIN", {{"id", "00000200"}}), "reason"),
            "That match is relayed by another lobby server and cannot be watched through this one.");
  EXPECT_EQ(get_field(message(watcher, "SPECTATE_JOIN", {{"id", "0badc0de"}}), "reason"), "No such live match.");
  // An id taken on another server is refused even though this hub has no match of that name.
  EXPECT_EQ(get_field(message(relay, "MATCH_LIVE", {{"id", "00000201"}}), "re"), "MATCH_LIVE")
      << "another server's match is not announced here";
  message(relay, "MATCH_LIVE_END", {{"id", MATCH}});
  EXPECT_FALSE(board.ours.contains(MATCH)) << "an ended match leaves the board";
}

}  // namespace
}  // namespace talvok
