/*
 * Checks how a match starts, is watched and ends, on a hand-moved clock and a fake line. Tests set
 * silence, closed ports or differing checks, call the function under test and read the end reason,
 * the log and the leave datagrams sent. An end has two sides: the reason kept in the state, which
 * the end text is chosen from, and the reason the peer is told. The last test covers the ping and
 * rollback figures for the HUD.
 */
#include "talvok/netplay/lobby_match.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fake_peer_line.h"
#include "lobby_clock.h"

namespace talvok {
namespace {

using kelprun::i64;
using testing::FakePeerLine;


// A started match with a connected peer. The state's clock captures this object's address, so a
// Match must stay where it was made.
struct Match {
  std::ostringstream log;
  std::unique_ptr<NetplayState> state = std::make_unique<NetplayState>();
  FakePeerLine line;
  i64 clock = 10'000 * kMs;
  explicit Match(bool host = true) {
    state->log = &log;
    state->now = [this] { return clock; };
    netplay_start_from_lobby(*state, host, 2, 0x77);
    state->connected = true;
    // Counts the time without a confirmation from now; the unstable check below relies on starting
    // at zero.
    state->confirmed_at = clock;
  }
  int leaves_sent(kelprun::u8 reason) const {
    return static_cast<int>(std::count_if(line.sent.begin(), line.sent.end(), [reason](const auto& d) {
      // A leave is the 8 header bytes and its reason: kind 3 at byte 4, the reason at byte 8.
      return d.bytes.size() == 9 && d.bytes[4] == 3 && d.bytes[8] == reason;
    }));
  }
};

TEST(LobbyMatch, StartsSetTheSlotsAndClampTheDelay) {
  // The delay is held to 0 through 8, so 12 becomes 8 and -3 becomes 0. A host gets slots 0 and 2,
  // a joiner 1 and 3, and the peer gets the other two.
  const struct {
    bool host;
    i64 delay;
    kelprun::u32 mask;
    i64 kept;
  } cases[] = {{true, 12, 0b0101, 8}, {false, -3, 0b1010, 0}, {false, 5, 0b1010, 5}};
  for (const auto& c : cases) {
    NetplayState state;
    std::ostringstream log;
    state.log = &log;
    // Leftovers of an earlier match, which a start has to clear.
    state.aborted = state.peer_left = true;
    state.checks_different = 3;
    netplay_start_from_lobby(state, c.host, c.delay, 0x99);
    EXPECT_EQ(state.local_mask, c.mask);
    EXPECT_EQ(state.peers[0].slots, c.mask ^ 0b1111u);
    EXPECT_EQ(state.input_delay, c.kept);
    EXPECT_FALSE(state.aborted || state.peer_left);
    EXPECT_EQ(state.checks_different, 0u);
    EXPECT_EQ(state.fingerprint, 0x99u);
    EXPECT_EQ(state.lobby_fingerprint, 0x99u);
  }
  NetplayState royale;
  std::ostringstream log;
  royale.log = &log;
  netplay_start_royale(royale, 0, 3, 1);
  EXPECT_EQ(royale.peer_count, 3);
  // The host's third peer plays slot 3, bit value 8.
  EXPECT_EQ(royale.peers[2].slots, 8u);
  EXPECT_EQ(royale.local_mask, 1u);
  netplay_start_royale(royale, 7, 3, 1);  // clamped to slot 3
  EXPECT_EQ(royale.peer_count, 1);
  EXPECT_EQ(royale.local_mask, 8u);
  // A joiner has the host as its one peer, and that peer brings slots 0, 1 and 2: 0b0111.
  EXPECT_EQ(royale.peers[0].slots, 7u);
  EXPECT_NE(log.str().find("[netplay] battle royale: slot 3 (joiner, the host sends the other three), input delay 3 ticks"),
            std::string::npos);
}

TEST(LobbyMatch, EndChecksAbortOnceWithTheirReasons) {
  // A closed port ends the match after 1000 ms of silence. Without one it takes 5000 ms, and the
  // lobby then decides: heard within 2000 ms, the peer is at fault (2); quiet as well, the
  // connection timed out (3). A reason of 0 means that the match goes on.
  struct Case {
    const char* name;
    i64 silent_ms;
    bool gone;
    i64 lobby_heard_ms;
    kelprun::u64 different;
    int reason;
    kelprun::u8 leave_reason;
  } cases[] = {
      {"port closed", 1000, true, 0, 0, 2, 0},
      {"port closed, not yet quiet", 999, true, 0, 0, 0, 0},
      {"silent, lobby quiet too", 5000, false, 2000, 0, 3, 3},
      {"silent, lobby answers", 5000, false, 1999, 0, 2, 0},
      {"copies differ", 0, false, 0, 1, 4, 4},
  };
  for (const Case& c : cases) {
    Match m;
    m.line.silent_ms = c.silent_ms;
    m.line.gone = c.gone;
    LobbyNudge lobby{[] {}, [&] { return c.lobby_heard_ms; }};
    m.state->checks_different = c.different;
    check_match_end(*m.state, m.line, lobby);
    // The second check must change nothing: 20 leave datagrams are expected, not 40.
    check_match_end(*m.state, m.line, lobby);
    EXPECT_EQ(m.state->end_reason, c.reason) << c.name;
    EXPECT_EQ(m.state->aborted, c.reason != 0) << c.name;
    EXPECT_EQ(m.leaves_sent(c.leave_reason), c.reason != 0 ? 20 : 0) << c.name;
    const std::string log = m.log.str();
    EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 2) << c.name;  // the start and at most one abort
  }
}

TEST(LobbyMatch, ASilentPeerNudgesTheLobbyAtMostEveryHalfSecond) {
  Match m;
  int nudges = 0;
  LobbyNudge lobby{[&] { ++nudges; }, [] { return i64{0}; }};
  // Each step moves the clock, sets the silence and checks the running total. The first nudge
  // comes at 10 ms; at 509 only 499 ms have passed, at 510 the second goes out, and at 1010 the
  // third. Silence stays below 5000 ms throughout, so the match is not aborted.
  const struct {
    i64 advance_ms;
    i64 silent_ms;
    int nudges;
  } steps[] = {
      {0, 2999, 0},    // not yet silent long enough
      {10, 3000, 1},   // the first nudge
      {499, 3499, 1},  // too soon after it
      {1, 3500, 2},
      {100, 3600, 2},
      {400, 4000, 3},
      {700, 0, 3},     // heard again: no nudge
      {2000, 3100, 4},
  };
  for (const auto& step : steps) {
    m.clock += step.advance_ms * kMs;
    m.line.silent_ms = step.silent_ms;
    check_match_end(*m.state, m.line, lobby);
    EXPECT_EQ(nudges, step.nudges) << "silent " << step.silent_ms;
  }
  EXPECT_FALSE(m.state->aborted);
  // Another match's checks keep their own time: a new record nudges at once.
  LobbyNudge other{[&] { ++nudges; }, [] { return i64{0}; }};
  // The clock has not moved since the fourth nudge, so the time of the last nudge must be kept in
  // the LobbyNudge and not in the match state.
  check_match_end(*m.state, m.line, other);
  EXPECT_EQ(nudges, 5);
}

TEST(LobbyMatch, AnAbortKeepsItsFirstReason) {
  Match m;
  netplay_abort(*m.state, m.line, 3, "first");
  netplay_abort(*m.state, m.line, 4, "second");
  EXPECT_EQ(m.state->end_reason, 3);
  EXPECT_NE(m.log.str().find("[netplay] match aborted: first"), std::string::npos);
  EXPECT_EQ(m.log.str().find("second"), std::string::npos);
}

// Either 1500 ms of silence or 2000 ms without a confirmation is enough. Asking also sets the
// waiting notice to 1 or 0, so the call is more than a query. Once the peer has left, the answer
// is false although the last confirmation is still 2000 ms old.
TEST(LobbyMatch, UnstableAfterSilenceOrNothingConfirmedAndTheNoticeFollows) {
  Match m;
  EXPECT_FALSE(connection_unstable(*m.state, m.line));
  m.line.silent_ms = 1500;
  EXPECT_TRUE(connection_unstable(*m.state, m.line));
  EXPECT_EQ(netplay_waiting_notice().load(), 1);
  m.line.silent_ms = 0;
  m.clock += 1999 * kMs;
  EXPECT_FALSE(connection_unstable(*m.state, m.line));
  EXPECT_EQ(netplay_waiting_notice().load(), 0);
  m.clock += 1 * kMs;
  EXPECT_TRUE(connection_unstable(*m.state, m.line));
  m.state->peer_left = true;
  EXPECT_FALSE(connection_unstable(*m.state, m.line));
}

TEST(LobbyMatch, SilenceCountsOnlyPeersStillInTheMatch) {
  Match m;
  netplay_start_royale(*m.state, 0, 2, 1);
  FakePeerLine line;
  line.silent_by_slot = {{0, 100}, {1, 9000}, {2, 300}};
  EXPECT_EQ(max_peer_silence_ms(*m.state, line), 9000);
  // Peer 1 was the quietest with 9000 ms; without it the largest of 100 and 300 remains.
  m.state->peers[1].left = true;
  EXPECT_EQ(max_peer_silence_ms(*m.state, line), 300);
}

TEST(LobbyMatch, EndTextsByReasonAndRole) {
  // The role changes only who is named when the peer left or disconnected. A peer's leave with
  // reason 3 reads as a timeout, and an abort without a reason of its own falls back to the
  // general text.
  const struct {
    bool host;
    int end_reason;
    bool peer_left;
    int peer_reason;
    bool aborted;
    const char* text;
  } cases[] = {
      {true, 0, true, 0, false, "Opponent left the match."},  {false, 0, true, 0, false, "Host left the match."},
      {false, 0, true, 3, false, "Connection timed out."},    {true, 2, false, 0, true, "Opponent disconnected."},
      {false, 2, false, 0, true, "Host disconnected."},       {true, 4, false, 0, true, "The match went out of sync."},
      {true, 5, false, 0, true, "The match could not be started."}, {true, 0, false, 0, false, ""},
      {true, 0, false, 0, true, "Connection lost."},
  };
  for (const auto& c : cases) {
    NetplayState state;
    state.is_host = c.host;
    state.end_reason = c.end_reason;
    state.peer_left = c.peer_left;
    state.peer_end_reason = c.peer_reason;
    state.aborted = c.aborted;
    EXPECT_EQ(netplay_end_reason_text(state), c.text);
  }
}

TEST(LobbyMatch, LeavingTellsTheKnownPeerClosesAndAsksForTheOptionsBack) {
  Match m;
  // The restore is asked for only when options were saved; the second match below saved none and
  // asks for nothing.
  m.state->options_saved = true;
  netplay_leave(*m.state, m.line);
  EXPECT_EQ(m.leaves_sent(0), 20);
  EXPECT_TRUE(m.line.closed);
  EXPECT_TRUE(m.state->options_restore_pending);
  EXPECT_FALSE(m.state->online || m.state->rollback_on || m.state->from_lobby);

  Match quiet;
  quiet.line.known = false;
  netplay_leave(*quiet.state, quiet.line);
  EXPECT_TRUE(quiet.line.sent.empty());
  EXPECT_FALSE(quiet.state->options_restore_pending);

  Match stopped;
  // Stopping gets no line, so it ends the match in the state alone: the peer is not told and the
  // socket stays open.
  netplay_stop(*stopped.state);
  EXPECT_TRUE(stopped.line.sent.empty());
  EXPECT_FALSE(stopped.line.closed);
  EXPECT_FALSE(stopped.state->online);
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

TEST(HudStatus, MedianOfTheNewestEightPingsAndTheDeepestRollbackOfTheLastSecond) {
  NetplayState state;
  i64 clock = 5'000 * kMs;
  state.now = [&] { return clock; };
  HudStatus out;
  EXPECT_FALSE(netplay_hud_status(state, out));
  state.online = true;
  state.input_delay = 3;
  ASSERT_TRUE(netplay_hud_status(state, out));
  EXPECT_EQ(out.ping, -1);
  // The newest eight run from 10 to 80.6. With an even count the upper of the two middle values is
  // taken, so the result is 50 and not 45.
  state.ping_samples = {900, 900, 10, 20, 30, 40, 50, 60, 70, 80.6};  // the two oldest fall out
  state.stats.depth_window_max = 6;
  ASSERT_TRUE(netplay_hud_status(state, out));
  EXPECT_EQ(out.ping, 50);
  EXPECT_EQ(out.depth, 6);
  EXPECT_EQ(out.delay, 3);
  clock += 1001 * kMs;  // the 6 is a second old: it still shows, as the second before
  ASSERT_TRUE(netplay_hud_status(state, out));
  EXPECT_EQ(out.depth, 6);
  // The depth shown covers the running second and the one before. When a second ends, its maximum
  // moves to the earlier place and the running one starts again from 0, so 6 gives way to 2 and,
  // with nothing new, 2 gives way to 0.
  state.stats.depth_window_max = 2;
  clock += 1001 * kMs;
  ASSERT_TRUE(netplay_hud_status(state, out));
  EXPECT_EQ(out.depth, 2);
  clock += 1001 * kMs;
  ASSERT_TRUE(netplay_hud_status(state, out));
  EXPECT_EQ(out.depth, 0);
}

}  // namespace
}  // namespace talvok
