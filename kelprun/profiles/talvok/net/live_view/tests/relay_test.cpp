/*
 * Tests the relaying side of a station: how it cuts a game into header chunks and tick batches,
 * when it sends them again, and how it announces and ends a match. The station has no thread, so a
 * test feeds it ticks, hands it acknowledgements, moves the clock and then runs one pass. The
 * datagrams land on a scripted server's socket, where pass() collects and decodes them. Progress
 * depends on those acknowledgements: ticks wait for the whole header, and a new game waits until
 * the previous one is complete.
 */
#include <gtest/gtest.h>

#include "live_view_station.h"

namespace talvok::spectate_test {
namespace {

constexpr const char* MATCH = "a1b2c3d4";
// The match id read as a hexadecimal number. pass() expects it in each stream datagram, and ack()
// puts it in its replies.
constexpr kelprun::u32 STREAM = 0xA1B2C3D4;

// The raw list keeps all datagrams, text messages included; the other two hold just the decoded
// chunks and ticks.
struct Sent {
  std::vector<ChunkPayload> chunks;
  std::vector<std::pair<SpectateHeader, TicksPayload>> ticks;
  std::vector<std::string> raw;
};

// A relay station on a step clock whose thread passes the test runs by hand.
class RelayTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the server, clock and log must stay
  // above the station that is built from them.
  ScriptedServer server;
  StepClock clock;
  LogLines log;
  SpectateState station{station_system(server.port(), log, clock)};

  LiveMatchInfo info() const {
    LiveMatchInfo info;
    info.names = {"Aya", "Bo"};
    info.fingerprint = "0123456789abcdef";
    return info;
  }
  void begin(std::size_t header_bytes = 10) {
    station.relay_game_begin(MATCH, info(), std::string(header_bytes, 'h'));
  }
  void feed(kelprun::u32 count, kelprun::u32 slots, kelprun::u32 from = 0) {
    // `count` is a number of ticks, not an end index: feed(2, 1, 3) relays ticks 3 and 4.
    for (kelprun::u32 i = from; i < from + count; ++i) station.relay_tick(i, numbered_tick(i, slots, false));
  }
  // Both counts run from the start of the game: ticks = 2 says that ticks 0 and 1 are held, so the
  // next one wanted is 2. The fixed 2 at the end is the number of watchers, which shows up in the
  // log line for a finished game.
  void ack(kelprun::u16 game, kelprun::u16 chunks, kelprun::u32 ticks, bool complete = false) {
    station.receive_from_server(relay_ack_datagram({SpectateKind::relay_ack, STREAM, game}, {chunks, ticks, complete, 2}));
  }
  // One pass after the clock moved, and what it sent.
  Sent pass(kelprun::i64 after_ms) {
    // The clock moves before the pass, so a timer that falls due at exactly after_ms fires in this
    // pass. The real time spent waiting on the socket does not count.
    clock.advance_ms(after_ms);
    station.run_pass(0);
    Sent sent;
    sent.raw = server.take();
    for (const std::string& d : sent.raw) {
      SpectateHeader header;
      // Text messages such as MATCH_LIVE have no stream header; they are passed over here but
      // remain in raw.
      if (!read_spectate_header(d, header)) continue;
      EXPECT_EQ(header.stream_id, STREAM);
      if (header.kind == SpectateKind::relay_chunk) {
        ChunkPayload chunk;
        EXPECT_TRUE(read_chunk_payload(d, chunk));
        sent.chunks.push_back(chunk);
      } else if (header.kind == SpectateKind::relay_ticks) {
        TicksPayload ticks;
        EXPECT_TRUE(read_ticks_payload(d, ticks));
        sent.ticks.emplace_back(header, ticks);
      }
    }
    return sent;
  }
  // Leaves the header acknowledged and the announcement read.
  void past_header(std::size_t header_bytes = 10) {
    begin(header_bytes);
    server.take();
    pass(0);
    // Rounds up to whole pieces: 10 bytes make 1 chunk, 2500 make 3.
    ack(1, static_cast<kelprun::u16>((header_bytes + 999) / 1000), 0);
  }
};

TEST_F(RelayTest, TheHeaderGoesInThousandBytePiecesAndAgainEvery100Ms) {
  begin(2500);
  EXPECT_EQ(count_messages(server.take(), "MATCH_LIVE"), 1);
  Sent first = pass(0);
  ASSERT_EQ(first.chunks.size(), 3u);
  const std::size_t lengths[] = {1000, 1000, 500};
  for (kelprun::u16 i = 0; i < 3; ++i) {
    EXPECT_EQ(first.chunks[i].index, i);
    EXPECT_EQ(first.chunks[i].count, 3);
    EXPECT_EQ(first.chunks[i].bytes.size(), lengths[i]);
  }
  feed(5, 1);
  EXPECT_TRUE(pass(99).raw.empty());
  EXPECT_EQ(pass(1).chunks.size(), 3u);
  // Two of the three chunks are now held, so only index 2 is still owed. The acknowledgement does
  // not bring its resend forward: 8 + 92 ms complete the usual 100.
  ack(1, 2, 0);
  EXPECT_TRUE(pass(8).raw.empty()) << "the header's resend waits its 100 ms";
  const Sent rest = pass(92);
  ASSERT_EQ(rest.chunks.size(), 1u);
  EXPECT_EQ(rest.chunks[0].index, 2);
  EXPECT_TRUE(rest.ticks.empty()) << "no tick before the whole header is held";
  ack(1, 3, 0);
  EXPECT_TRUE(pass(7).ticks.empty()) << "new ticks wait 8 ms after the last datagram";
  const Sent ticks = pass(1);
  ASSERT_EQ(ticks.ticks.size(), 1u);
  EXPECT_EQ(ticks.ticks[0].second.count, 5);
}

TEST_F(RelayTest, TicksGoInBatchesOfAtMost64TicksAnd1200Bytes) {
  struct Case {
    kelprun::u32 slots;
    kelprun::u32 ticks;
    std::vector<kelprun::u16> batches;
  };
  // A tick takes one byte plus 28 for each slot in use. With one slot, 41 ticks make 1189 bytes;
  // with four, 10 ticks make 1130 and an eleventh would make 1243.
  const Case cases[] = {
      {0x1, 70, {41, 29}},  // 29-byte ticks: a 42nd would pass 1200 bytes
      {0x0, 100, {64, 36}}, // one-byte ticks: the count limits
      {0xF, 20, {10, 10}},  // 113-byte ticks
  };
  for (const Case& c : cases) {
    ScriptedServer own_server;
    StepClock own_clock;
    SpectateState relay(station_system(own_server.port(), log, own_clock));
    relay.relay_game_begin(MATCH, info(), "h");
    relay.run_pass(0);
    // Without this acknowledgement of the header no ticks would be sent.
    relay.receive_from_server(relay_ack_datagram({SpectateKind::relay_ack, STREAM, 1}, {1, 0, false, 0}));
    for (kelprun::u32 i = 0; i < c.ticks; ++i) relay.relay_tick(i, numbered_tick(i, c.slots, false));
    own_server.take();
    std::vector<kelprun::u16> batches;
    kelprun::u32 next = 0;
    // Four passes 8 ms apart stay well under the 100 ms resend time, so no unacknowledged tick
    // comes round again to upset the expected batches.
    for (int n = 0; n < 4; ++n) {
      own_clock.advance_ms(8);
      relay.run_pass(0);
      for (const std::string& d : of_kind(own_server.take(), SpectateKind::relay_ticks)) {
        TicksPayload head;
        ASSERT_TRUE(read_ticks_payload(d, head));
        // Each batch must start where the previous one ended, which rules out gaps and overlaps.
        EXPECT_EQ(head.first, next);
        EXPECT_LE(head.rest.size(), TICK_BYTES_PER_DATAGRAM);
        next += head.count;
        batches.push_back(head.count);
      }
    }
    EXPECT_EQ(batches, c.batches) << "slots " << c.slots;
  }
}

TEST_F(RelayTest, NewTicksWait8MsAndTheUnacknowledgedTailGoesAgainAfter100Ms) {
  past_header();
  feed(3, 1);
  ASSERT_EQ(pass(8).ticks.size(), 1u);
  feed(2, 1, 3);
  EXPECT_TRUE(pass(7).ticks.empty());
  const Sent fresh = pass(1);
  ASSERT_EQ(fresh.ticks.size(), 1u);
  // Ticks 0 to 2 are not acknowledged yet, but a new batch starts after them; they are repeated
  // only when the resend time is up.
  EXPECT_EQ(fresh.ticks[0].second.first, 3u);
  ack(1, 1, 2);
  EXPECT_TRUE(pass(99).ticks.empty());
  const Sent again = pass(1);
  ASSERT_EQ(again.ticks.size(), 1u);
  // Ticks 0 and 1 are acknowledged, so the repeat starts at 2 and joins what is left of both
  // earlier batches: ticks 2, 3 and 4.
  EXPECT_EQ(again.ticks[0].second.first, 2u);
  EXPECT_EQ(again.ticks[0].second.count, 3);
}

TEST_F(RelayTest, TicksAreKeptOnlyInOrderAndTheFinalCountIsWhatIsHeld) {
  past_header();
  feed(4, 1);
  // Ticks 0 to 3 are held, so 4 is the next one accepted. Tick 5 would leave a gap and tick 2 is a
  // repeat; both are dropped, and the stated final count of 10 is cut down to the 4 held.
  station.relay_tick(5, numbered_tick(5, 1, false));
  station.relay_tick(2, numbered_tick(2, 1, false));
  station.relay_game_over(10);
  const RelayState relay = station.relay_copy();
  ASSERT_EQ(relay.games.size(), 1u);
  EXPECT_EQ(relay.games[0].ticks.size(), 4u);
  EXPECT_EQ(relay.games[0].final_ticks, 4u);
  EXPECT_TRUE(log.contains("[spectate] live match a1b2c3d4: game 1 over at tick 4 (2 watching)"));
  // Index 4 is the next in order, so it is refused only because the game is over.
  station.relay_tick(4, numbered_tick(4, 1, false));
  EXPECT_EQ(station.relay_copy().games[0].ticks.size(), 4u) << "a game over takes no more ticks";
}

TEST_F(RelayTest, AFinalFlagGoesAloneWhenEveryTickIsOutAndRepeatsUntilComplete) {
  past_header();
  feed(5, 1);
  pass(8);
  // All five ticks are acknowledged but the game is not complete, because the server has yet to
  // learn that five is the final count.
  ack(1, 1, 5);
  station.relay_game_over(5);
  // The first flag goes out 8 ms after the last datagram, the second after the 100 ms resend time,
  // as nothing has confirmed the first.
  for (const kelprun::i64 wait : {8, 100}) {
    const Sent sent = pass(wait);
    ASSERT_EQ(sent.ticks.size(), 1u) << wait;
    EXPECT_EQ(sent.ticks[0].second.count, 0);
    EXPECT_TRUE(sent.ticks[0].second.final);
    EXPECT_EQ(sent.ticks[0].second.final_ticks, 5u);
    EXPECT_TRUE(sent.ticks[0].second.rest.empty());
  }
  ack(1, 1, 5, true);
  EXPECT_TRUE(pass(100).ticks.empty());
}

TEST_F(RelayTest, ANewGameWaitsUntilTheServerHoldsThePreviousOneWhole) {
  past_header();
  feed(3, 1);
  station.relay_game_over(3);
  station.relay_game_begin(MATCH, info(), "second");
  // Passes 100 ms apart leave time for resends, and the ticks among them must still belong to game
  // 1.
  for (int n = 0; n < 3; ++n) {
    for (const auto& [header, ticks] : pass(100).ticks) EXPECT_EQ(header.game, 1);
  }
  ack(1, 1, 3, true);
  // The clock does not move here: the acknowledgement alone releases the second game's header. The
  // finished game is then dropped, which leaves game 2 as the only one held.
  const Sent next = pass(0);
  ASSERT_EQ(next.chunks.size(), 1u);
  EXPECT_EQ(next.chunks[0].bytes, "second");
  const RelayState relay = station.relay_copy();
  ASSERT_EQ(relay.games.size(), 1u);
  EXPECT_EQ(relay.games[0].number, 2);
}

TEST_F(RelayTest, TheMatchIsAnnouncedEveryTwoSeconds) {
  begin();
  server.take();
  EXPECT_EQ(count_messages(pass(1999).raw, "MATCH_LIVE"), 0);
  LobbyMessage live;
  const auto raw = pass(1).raw;
  ASSERT_EQ(count_messages(raw, "MATCH_LIVE"), 1);
  // is_message fills `live` only for the wanted kind, so other datagrams in the list leave it
  // alone.
  for (const std::string& d : raw) is_message(d, "MATCH_LIVE", &live);
  EXPECT_EQ(get_field(live, "id"), MATCH);
  // info() sets neither a mode nor a score, so CASUAL and 0-0 are the defaults.
  EXPECT_EQ(get_field(live, "mode"), "CASUAL");
  EXPECT_EQ(get_field(live, "name1"), "Aya");
  EXPECT_EQ(get_field(live, "set"), "0-0");
  EXPECT_EQ(get_field(live, "fp"), "0123456789abcdef");
  // The announcement leaves within the call, without a pass. Setting the same score again sends
  // nothing.
  station.relay_set_score("1-0");
  EXPECT_EQ(count_messages(server.take(), "MATCH_LIVE"), 1) << "a new set score is announced at once";
  station.relay_set_score("1-0");
  EXPECT_EQ(count_messages(server.take(), "MATCH_LIVE"), 0);
}

TEST_F(RelayTest, ABrokenOffMatchRepeatsAbortedEveryHalfSecondThenEnds) {
  struct Case {
    bool complete;
    std::vector<kelprun::i64> quiet_at;  // ms after the break-off: passes that do not end it
    kelprun::i64 end_at;
  };
  // When the server holds the whole game, the relay ends 2500 ms after the break-off. Without that
  // acknowledgement it goes on past 4000 ms and ends at 4001.
  const Case cases[] = {{true, {500, 1000, 2499}, 2500}, {false, {2500, 3000, 4000}, 4001}};
  for (const Case& c : cases) {
    ScriptedServer own_server;
    StepClock own_clock;
    LogLines own_log;
    SpectateState relay(station_system(own_server.port(), own_log, own_clock));
    relay.relay_game_begin(MATCH, info(), "h");
    relay.relay_abort();
    LobbyMessage live;
    for (const std::string& d : own_server.take()) is_message(d, "MATCH_LIVE", &live);
    EXPECT_EQ(get_field(live, "set"), "ABORTED");
    if (c.complete) relay.receive_from_server(relay_ack_datagram({SpectateKind::relay_ack, STREAM, 1}, {1, 0, true, 0}));
    kelprun::i64 at = 0;
    // Takes a time measured from the break-off and moves the clock by the difference, so the times
    // in a case must rise.
    auto pass_at = [&](kelprun::i64 ms) {
      own_clock.advance_ms(ms - at);
      at = ms;
      relay.run_pass(0);
      return own_server.take(5);
    };
    for (const kelprun::i64 ms : c.quiet_at) {
      const auto raw = pass_at(ms);
      EXPECT_EQ(count_messages(raw, "MATCH_LIVE_END"), 0) << ms;
      // A pass sends one announcement however long the gap before it: the second case jumps
      // straight to 2500 ms and still expects one.
      if (ms % 500 == 0) {
        EXPECT_EQ(count_messages(raw, "MATCH_LIVE"), 1) << ms;
      }
    }
    // The end message goes out three times in the one pass that ends the match.
    EXPECT_EQ(count_messages(pass_at(c.end_at), "MATCH_LIVE_END"), 3);
    EXPECT_TRUE(own_log.contains("[spectate] live match a1b2c3d4 ended (1 games sent)"));
    EXPECT_FALSE(relay.relay_copy().relaying);
    EXPECT_TRUE(pass_at(c.end_at + 600).empty());
  }
}

TEST_F(RelayTest, AMatchOverEndsTheRelayOnceTheServerHoldsItsGame) {
  past_header();
  // A game over with no ticks still has to be acknowledged as complete before the match can end.
  station.relay_game_over(0);
  station.spectate_relay_match_over();
  EXPECT_EQ(count_messages(pass(3000).raw, "MATCH_LIVE_END"), 0) << "no announcement and no end while incomplete";
  ack(1, 1, 0, true);
  EXPECT_EQ(count_messages(pass(0).raw, "MATCH_LIVE_END"), 3);
}

TEST_F(RelayTest, NoLobbyServerLeavesTheMatchUnlisted) {
  SpectateSystem system = station_system(server.port(), log, clock);
  system.lobby_server_address = [](std::string&, kelprun::u16&) { return false; };
  SpectateState unlisted(std::move(system));
  unlisted.relay_game_begin(MATCH, info(), "h");
  EXPECT_TRUE(log.contains("[spectate] no lobby server: the match is not listed live"));
  EXPECT_FALSE(unlisted.relay_copy().relaying);
  // The refused match left no game behind, so a later tick must be ignored and must not create
  // one.
  unlisted.relay_tick(0, numbered_tick(0, 1, false));
  EXPECT_TRUE(unlisted.relay_copy().games.empty());
}

}  // namespace
}  // namespace talvok::spectate_test
