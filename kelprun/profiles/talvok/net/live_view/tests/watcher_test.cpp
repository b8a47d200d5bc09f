/*
 * Drives a SpectateState as a watcher of one live match, feeding it lobby messages and datagrams
 * by hand and reading the outcome from its status, its watch state, its log and what reaches the
 * scripted server. The usual path is join, a SPECTATING answer that names a game, header chunks
 * and ticks, spectate_take_game_header, spectate_set_watching and then spectate_tick until the
 * game is reported watched. Time comes from a step clock that the tests advance, so timers can be
 * checked to the millisecond. Two stall tests use a second thread, because spectate_tick blocks
 * its caller while it waits.
 */
#include <gtest/gtest.h>

#include <thread>

#include "live_view_station.h"

namespace talvok::spectate_test {
namespace {

constexpr const char* WATCHED_MATCH = "a1b2c3d4";
// The same eight hex digits as the match id, as a number: datagrams carry the stream in this form,
// and one with another number is dropped.
constexpr kelprun::u32 WATCHED_STREAM = 0xA1B2C3D4;

LiveMatch listed_match() {
  LiveMatch match;
  match.id = WATCHED_MATCH;
  match.mode = "CASUAL";
  match.set = "0-0";
  match.name = {"Aya", "Bo"};
  match.character = {"la0", "lb0"};
  match.watching = 1;
  return match;
}

std::string message(std::string_view kind, const LobbyFields& fields) { return build_lobby_message(kind, fields); }

// A watcher station on a step clock, joined to WATCHED_MATCH, whose passes the test runs by hand.
class WatcherTest : public ::testing::Test {
 protected:
  ScriptedServer server;
  StepClock clock;
  LogLines log;
  // Built from the server's port, the log and the clock, so it has to stay declared after them:
  // members are constructed in the order of declaration.
  SpectateState station{station_system(server.port(), log, clock)};

  void SetUp() override { ASSERT_TRUE(station.spectate_join(listed_match())); }
  // Answers as the server would for WATCHED_MATCH, with the same number as the game and as the
  // newest one. Further fields go behind these three.
  void spectating(kelprun::u32 game, LobbyFields more = {}) {
    LobbyFields fields{{"id", WATCHED_MATCH}, {"game", std::to_string(game)}, {"current", std::to_string(game)}};
    fields.insert(fields.end(), more.begin(), more.end());
    station.receive_from_server(message("SPECTATING", fields));
  }
  void chunk(kelprun::u16 game, kelprun::u16 index, kelprun::u16 count, std::string_view bytes) {
    station.receive_from_server(chunk_datagram(SpectateKind::watcher_chunk, {SpectateKind::watcher_chunk, WATCHED_STREAM, game},
                                               index, count, bytes));
  }
  // Sends ticks first to first + count - 1 in one datagram, for slots 0 and 1, with checks on
  // ticks divisible by 30. Tests that compare contents rebuild the expected tick with the same
  // numbered_tick arguments, so a change here has to be made there too.
  void ticks(kelprun::u16 game, kelprun::u32 first, kelprun::u32 count, bool final = false, kelprun::u32 final_ticks = 0,
             int watchers = -1) {
    std::string encoded;
    for (kelprun::u32 i = first; i < first + count; ++i) encode_tick(encoded, numbered_tick(i, 0x3, i % 30 == 0));
    TicksPayload head;
    head.first = first;
    head.count = static_cast<kelprun::u16>(count);
    head.final = final;
    head.final_ticks = final_ticks;
    station.receive_from_server(
        ticks_datagram(SpectateKind::watcher_ticks, {SpectateKind::watcher_ticks, WATCHED_STREAM, game}, head, encoded, watchers));
  }
  // Game `game` with its one-chunk header and `held` ticks.
  void ready_game(kelprun::u16 game, kelprun::u32 held, bool over = false) {
    // The game has to be wanted before its data comes, since chunks for another game are ignored.
    spectating(game);
    chunk(game, 0, 1, "header of game " + std::to_string(game));
    ticks(game, 0, held, over, over ? held : 0);
  }
  // Brings a game onto the screen. At least 20 ticks must be held, or the header is not handed out
  // and the assertion fails; that assertion leaves this helper but not the calling test.
  void show(kelprun::u16 game, kelprun::u32 held) {
    ready_game(game, held);
    std::string header;
    ASSERT_TRUE(station.spectate_take_game_header(header, 20));
    station.spectate_set_watching(true);
  }
};

TEST_F(WatcherTest, HeaderChunksCountInOrderAndTheHeaderWaitsFor20Ticks) {
  spectating(1);
  // Pairs of a chunk index and the in-order count after it arrives. Chunk 2 alone counts 0, chunk
  // 0 makes it 1, and chunk 1 closes the gap, so the count jumps to 3.
  const std::pair<kelprun::u16, kelprun::u16> arrivals[] = {{2, 0}, {0, 1}, {1, 3}};
  std::string header;
  for (const auto& [index, in_order] : arrivals) {
    EXPECT_FALSE(station.spectate_take_game_header(header, 20));
    chunk(1, index, 3, std::string(1, static_cast<char>('a' + index)));
    EXPECT_EQ(station.spectate_status().chunks_in_order, in_order);
  }
  EXPECT_FALSE(station.spectate_take_game_header(header, 20)) << "the header waits for 20 ticks";
  // One tick short of the 20 asked for; the next call adds tick 19 and so reaches the limit
  // exactly.
  ticks(1, 0, 19);
  EXPECT_FALSE(station.spectate_take_game_header(header, 20));
  ticks(1, 19, 1);
  ASSERT_TRUE(station.spectate_take_game_header(header, 20));
  EXPECT_EQ(header, "abc");
  station.spectate_set_watching(true);
  EXPECT_FALSE(station.spectate_take_game_header(header, 20)) << "one header per shown game";
}

TEST_F(WatcherTest, AGameOverWithFewTicksHandsItsHeaderOut) {
  // Five ticks would be too few for a running game, but no more can come once the game is over, so
  // the header must not wait for 20.
  ready_game(1, 5, true);
  std::string header;
  EXPECT_TRUE(station.spectate_take_game_header(header, 20));
  EXPECT_EQ(header, "header of game 1");
  EXPECT_TRUE(station.spectate_status().game_over);
  EXPECT_TRUE(log.contains("[spectate] game 1 over at tick 5 (5 received)"));
}

TEST_F(WatcherTest, TicksBeyondAGapWaitUntilItIsFilled) {
  spectating(1);
  ticks(1, 0, 10);
  // Ticks 15 to 19 arrive while 10 to 14 are missing, so the held count stays at 10: it counts the
  // unbroken run from tick 0.
  ticks(1, 15, 5);
  EXPECT_EQ(station.spectate_status().ticks_held, 10u);
  ticks(1, 10, 10);
  EXPECT_EQ(station.spectate_status().ticks_held, 20u);
  // Ticks 5 to 14 are all held already, so neither the received count nor the contents may change.
  ticks(1, 5, 10);
  const WatchState watch = station.watch_copy();
  EXPECT_EQ(watch.ticks_received, 20u) << "repeats count once";
  for (kelprun::u32 i = 0; i < 20; ++i) {
    const SpectateTick expected = numbered_tick(i, 0x3, i % 30 == 0);
    EXPECT_EQ(watch.assembly.ticks[i].inputs, expected.inputs) << i;
    EXPECT_EQ(watch.assembly.ticks[i].checks, expected.checks) << i;
  }
}

TEST_F(WatcherTest, ATickCutOffEndsTheDatagramAndTheWatcherCountFollowsTheTicks) {
  spectating(1);
  ticks(1, 0, 4, false, 0, 7);
  EXPECT_EQ(station.spectate_status().watchers, 7u);
  std::string encoded;
  for (kelprun::u32 i = 4; i < 7; ++i) encode_tick(encoded, numbered_tick(i, 0x1, false));
  // Ticks 4 and 5 remain whole and tick 6 loses its last byte. The head still says 3, but the run
  // grows from 4 to 6.
  encoded.resize(encoded.size() - 1);  // the third tick is cut off
  TicksPayload head;
  head.first = 4;
  head.count = 3;
  station.receive_from_server(
      ticks_datagram(SpectateKind::watcher_ticks, {SpectateKind::watcher_ticks, WATCHED_STREAM, 1}, head, encoded));
  const WatchStatus status = station.spectate_status();
  EXPECT_EQ(status.ticks_held, 6u);
  EXPECT_EQ(status.watchers, 7u);
}

TEST_F(WatcherTest, MalformedAndForeignDatagramsChangeNothing) {
  spectating(1);
  const std::string good = chunk_datagram(SpectateKind::watcher_chunk, {SpectateKind::watcher_chunk, WATCHED_STREAM, 1}, 0, 2, "ab");
  std::string version_two = good;
  // This differs from the good datagram in one byte, so the refusal can be put down to that byte.
  version_two[5] = 2;
  std::string short_chunk = good;
  short_chunk.pop_back();  // 6 + n bytes needed
  const std::string too_many = chunk_datagram(SpectateKind::watcher_chunk, {SpectateKind::watcher_chunk, WATCHED_STREAM, 1}, 0,
                                              static_cast<kelprun::u16>(MAX_HEADER_CHUNKS + 1), "ab");
  // With a count of 2 the valid indexes are 0 and 1, so index 2 is the first one past the end.
  const std::string index_past = chunk_datagram(SpectateKind::watcher_chunk, {SpectateKind::watcher_chunk, WATCHED_STREAM, 1}, 2, 2, "ab");
  const std::string other_stream = chunk_datagram(SpectateKind::watcher_chunk, {SpectateKind::watcher_chunk, 7, 1}, 0, 2, "ab");
  const std::string other_game = chunk_datagram(SpectateKind::watcher_chunk, {SpectateKind::watcher_chunk, WATCHED_STREAM, 2}, 0, 2, "ab");
  const std::string relay_kind = chunk_datagram(SpectateKind::relay_chunk, {SpectateKind::relay_chunk, WATCHED_STREAM, 1}, 0, 2, "ab");
  std::string short_ticks;
  spectate_header_datagram(short_ticks, SpectateKind::watcher_ticks, WATCHED_STREAM, 1);
  short_ticks.append(10, '\0');  // a kind-6 payload needs 11 bytes
  for (const std::string& bad : {good.substr(0, 11), version_two, short_chunk, too_many, index_past, other_stream,
                                 other_game, relay_kind, short_ticks}) {
    station.receive_from_server(bad);
    // The status is read after each datagram, so a wrongly accepted one shows up at its own turn.
    const WatchStatus status = station.spectate_status();
    EXPECT_EQ(status.chunk_count, 0u);
    EXPECT_EQ(status.ticks_held, 0u);
  }
  // Without this step the test would also pass on a station that refuses everything.
  station.receive_from_server(good);
  EXPECT_EQ(station.spectate_status().chunk_count, 2u) << "the same bytes made right are taken";
}

TEST_F(WatcherTest, SpectatingChoosesTheWantedGame) {
  spectating(3);
  EXPECT_TRUE(log.contains("[spectate] joined live match a1b2c3d4: waiting for game 3 (game 3 is the newest)"));
  ready_game(3, 25, true);
  // Marks game 3 as watched, which is what makes the next answer naming game 3 leave the wanted
  // game at 0.
  station.spectate_game_watched();
  EXPECT_EQ(station.watch_copy().last_watched, 3u);
  spectating(3);
  EXPECT_EQ(station.spectate_status().wanted_game, 0u) << "a game already watched changes nothing";
  // Just the second set value, the watcher count and the first name are sent; name1 fills name[0],
  // and the other name has to survive the update.
  spectating(4, {{"set", "2-1"}, {"watching", "5"}, {"name1", "Cy"}});
  const WatchStatus status = station.spectate_status();
  EXPECT_EQ(status.wanted_game, 4u);
  EXPECT_EQ(status.set, "2-1");
  EXPECT_EQ(status.watchers, 5u);
  EXPECT_EQ(status.match.name[0], "Cy");
  EXPECT_EQ(status.match.name[1], "Bo") << "a missing key keeps its value";
  EXPECT_EQ(status.match.set, "2-1");
  station.receive_from_server(message("SPECTATING", {{"id", "ffffffff"}, {"game", "9"}}));
  EXPECT_EQ(station.spectate_status().wanted_game, 4u) << "another match's answer";
}

TEST_F(WatcherTest, ANewerGameReplacesTheOneShowing) {
  show(1, 25);
  SpectateTick tick;
  kelprun::u32 final_ticks = 0;
  EXPECT_EQ(station.spectate_tick(3, 20, tick, final_ticks), 1);
  // A repeated answer for the game on screen must not disturb it; the higher number that follows
  // does replace it and ends the showing.
  spectating(1);
  EXPECT_EQ(station.spectate_status().wanted_game, 1u);
  spectating(2);
  const WatchStatus status = station.spectate_status();
  EXPECT_EQ(status.wanted_game, 2u);
  EXPECT_FALSE(status.showing);
  EXPECT_EQ(station.spectate_tick(4, 20, tick, final_ticks), -2) << "the assembly moved on";
}

// Pins the results of spectate_tick: 1 for a tick handed out, -1 past the end of a finished game,
// -2 when there is nothing to watch. The remaining one, 0 for a stall that ran out, has its own
// test below.
TEST_F(WatcherTest, SpectateTickAnswersHeldMissingOverAndNotWatching) {
  show(1, 25);
  SpectateTick tick;
  // Starts at 99 to prove that the call writes 0 while the length of the game is still unknown.
  kelprun::u32 final_ticks = 99;
  EXPECT_EQ(station.spectate_tick(24, 20, tick, final_ticks), 1);
  EXPECT_EQ(tick.inputs, numbered_tick(24, 0x3, false).inputs);
  EXPECT_EQ(final_ticks, 0u);
  // Adds ticks 25 to 29 and declares the game 30 ticks long. Tick 30 is thus the first past the
  // end and is answered at once, without counting as a stall.
  ticks(1, 25, 5, true, 30);
  EXPECT_EQ(station.spectate_tick(30, 20, tick, final_ticks), -1) << "past the end of a game that is over";
  EXPECT_EQ(final_ticks, 30u);
  EXPECT_EQ(station.watch_copy().stalls, 0u);
  station.spectate_leave();
  // A marker value: with the result -2 the final tick count must be left as it was.
  final_ticks = 7;
  EXPECT_EQ(station.spectate_tick(0, 20, tick, final_ticks), -2);
  EXPECT_EQ(final_ticks, 7u);
}

TEST_F(WatcherTest, AStallEndsWithZeroAfter12001MsOfSilence) {
  show(1, 25);
  // Atomic because the test thread sets it while the clock thread reads it.
  std::atomic<bool> done{false};
  std::thread silence([&] {
    // The clock runs 1 s per 10 ms of real time while the stall waits.
    for (int n = 0; n < 400 && !done; ++n) {
      // Steps of 1000 ms reach 12000 after twelve and pass the 12001 ms limit with the thirteenth.
      // The loop is bounded at 400 steps, so the thread ends even if the stall never does.
      clock.advance_ms(1000);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  SpectateTick tick;
  kelprun::u32 final_ticks = 0;
  // Tick 25 is the first one not held, so this call blocks until the other thread has moved the
  // clock far enough.
  const int got = station.spectate_tick(25, 20, tick, final_ticks);
  // Set before the join; otherwise the join would sit through the rest of the 400 steps.
  done = true;
  silence.join();
  EXPECT_EQ(got, 0);
  const WatchState watch = station.watch_copy();
  EXPECT_EQ(watch.stalls, 1u);
  EXPECT_GE(watch.waited_ms, 12001.0);
  EXPECT_TRUE(log.contains("ms for tick 25 (the buffer 25 ticks)"));
}

TEST_F(WatcherTest, AStallEndsWhenTwentyTicksBeyondTheMissingOneArrive) {
  show(1, 25);
  std::thread feeder([&] {
    // Real time, which gives the main thread a chance to enter the stall before the ticks come.
    // The step clock is not advanced in this test, so it is the arrival that has to end the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Ticks 25 to 54 bring the missing one and 29 beyond it, more than the 20 that spectate_tick
    // is asked to have in reserve.
    ticks(1, 25, 30);
  });
  SpectateTick tick;
  kelprun::u32 final_ticks = 0;
  EXPECT_EQ(station.spectate_tick(25, 20, tick, final_ticks), 1);
  feeder.join();
  EXPECT_EQ(tick.inputs, numbered_tick(25, 0x3, false).inputs);
}

TEST_F(WatcherTest, AbortedAndErrorEndWatchingAtOnceOrAfterTheGameOnScreen) {
  struct Case {
    std::string answer;
    bool showing;
    std::string end_message;
  };
  // Both kinds of ending are tried with and without a game on screen. The last case leaves out the
  // reason, so the fixed text must take its place.
  const Case cases[] = {
      {message("SPECTATING", {{"id", WATCHED_MATCH}, {"set", "ABORTED"}}), false, "Match ended - opponent disconnected"},
      {message("SPECTATING", {{"id", WATCHED_MATCH}, {"set", "ABORTED"}}), true, "Match ended - opponent disconnected"},
      {message("ERROR", {{"re", "SPECTATE_JOIN"}, {"reason", "Gone."}}), false, "Gone."},
      {message("ERROR", {{"re", "SPECTATE_JOIN"}}), true, "The match has ended."},
  };
  for (const Case& c : cases) {
    ScriptedServer own_server;
    // A fresh station for each case, since the ending of one would carry over to the next. The log
    // is the fixture's, which lets the check after the loop find lines from these stations.
    SpectateState watcher(station_system(own_server.port(), log, clock));
    ASSERT_TRUE(watcher.spectate_join(listed_match()));
    watcher.receive_from_server(message("SPECTATING", {{"id", WATCHED_MATCH}, {"game", "1"}}));
    if (c.showing) watcher.spectate_set_watching(true);
    watcher.receive_from_server(c.answer);
    WatchStatus status = watcher.spectate_status();
    EXPECT_EQ(status.end_message, c.end_message);
    // With a game on screen the message is known at once, but watching goes on until that game is
    // reported watched.
    EXPECT_EQ(status.watching, c.showing) << c.answer;
    if (!c.showing) continue;
    watcher.spectate_game_watched();
    EXPECT_FALSE(watcher.spectate_status().watching) << "after the game on screen";
  }
  EXPECT_TRUE(log.contains("[spectate] The match has ended. (after the game on the screen)"));
}

TEST_F(WatcherTest, AnErrorForAnotherRequestIsIgnored) {
  // The "re" field names the request that failed; an error about the live list must not end the
  // watching.
  station.receive_from_server(message("ERROR", {{"re", "LIVE_LIST"}, {"reason", "busy"}}));
  EXPECT_TRUE(station.spectate_status().watching);
}

TEST_F(WatcherTest, TheStepJoinsEveryTwoSecondsAndAcknowledgesAtMostEvery25Ms) {
  // The clock stands at its start for this first pass, which must send a join straight away. The
  // steps below add up from here: 1, 25, 26 and 2001 ms.
  station.run_pass(0);
  std::vector<std::string> sent = server.take();
  LobbyMessage join;
  ASSERT_EQ(count_messages(sent, "SPECTATE_JOIN"), 1);
  for (const std::string& d : sent) is_message(d, "SPECTATE_JOIN", &join);
  EXPECT_EQ(get_field(join, "id"), WATCHED_MATCH);
  // No game has been watched yet, so the join names none.
  EXPECT_EQ(join.fields.count("game"), 0u);
  EXPECT_EQ(of_kind(sent, SpectateKind::watcher_ack).size(), 0u) << "no acknowledgement before a game is wanted";
  spectating(1);
  chunk(1, 0, 1, "h");
  ticks(1, 0, 3);
  clock.advance_ms(1);
  station.run_pass(0);
  sent = server.take();
  ASSERT_EQ(of_kind(sent, SpectateKind::watcher_ack).size(), 1u);
  WatcherAck ack;
  ASSERT_TRUE(read_watcher_ack(of_kind(sent, SpectateKind::watcher_ack)[0], ack));
  EXPECT_EQ(ack.chunks, 1);
  EXPECT_EQ(ack.ticks, 3u);
  // Now 24 ms after the acknowledgement, one short of the 25 ms spacing, so the pass must send
  // nothing; one more millisecond lets the next one out.
  clock.advance_ms(24);
  station.run_pass(0);
  EXPECT_TRUE(server.take(5).empty());
  clock.advance_ms(1);
  station.run_pass(0);
  EXPECT_EQ(of_kind(server.take(), SpectateKind::watcher_ack).size(), 1u);
  // Reaches 2001 ms, past two seconds since the first join, so the join is repeated.
  clock.advance_ms(1975);
  station.run_pass(0);
  EXPECT_EQ(count_messages(server.take(), "SPECTATE_JOIN"), 1);
  // Tick 3 completes the game at 4 ticks. The clock stands still from here on, so the next join
  // comes from the game being watched and not from the two-second timer.
  ticks(1, 3, 1, true, 4);
  station.spectate_game_watched();
  station.run_pass(0);
  sent = server.take();
  ASSERT_EQ(count_messages(sent, "SPECTATE_JOIN"), 1) << "a watched game asks again at once";
  for (const std::string& d : sent) is_message(d, "SPECTATE_JOIN", &join);
  // The join now names the last watched game.
  EXPECT_EQ(get_field(join, "game"), "1");
}

TEST_F(WatcherTest, LeavingSendsTwoLeavesAndLogsOnce) {
  ready_game(1, 4);
  station.spectate_leave();
  // One call to spectate_leave sends the message twice.
  EXPECT_EQ(count_messages(server.take(), "SPECTATE_LEAVE"), 2);
  EXPECT_TRUE(log.contains("[spectate] left live match a1b2c3d4: 4 ticks received, 0 stalls (0 ms waiting)"));
  // Leaving again has no match to leave and must send nothing more.
  station.spectate_leave();
  EXPECT_TRUE(server.take(5).empty());
  EXPECT_EQ(station.watch_copy().match_id, "");
}

}  // namespace
}  // namespace talvok::spectate_test
