/*
 * Feeds hand-built datagram bytes to receive_datagram and checks what they leave in one copy's
 * NetplayState, in its log and among its captured replies. hello and tick_inputs lay the fields
 * out by hand, so the reader is measured against an explicit byte order. ReceivingCopy holds the
 * state and catches what would have gone to the peer, which is index 0 throughout. State carries
 * over from one datagram to the next, so table-driven tests make a fresh copy for each case.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "datagram_bytes.h"
#include "stand_in_game.h"
#include "talvok/netplay/datagrams.h"

namespace talvok {
namespace {

// This copy plays slots 0 and 2 (0b0101), peer 0 plays slots 1 and 3 (0b1010); a peer mask that
// overlapped the local one would be refused as a clash. The log is declared before the state
// because the state is made with a reference to it. send captures `this`, so the struct must stay
// where it was constructed.
struct ReceivingCopy {
  std::ostringstream log;
  std::unique_ptr<NetplayState> state = testing::quiet_state(log);
  std::vector<std::pair<int, Bytes>> replies;
  DatagramSend send = [this](int peer, std::span<const kelprun::u8> bytes) {
    replies.emplace_back(peer, Bytes(bytes.begin(), bytes.end()));
  };
  ReceivingCopy() {
    state->online = state->rollback_on = true;
    state->local_mask = 0b0101;
    state->remote_mask = state->peers[0].slots = 0b1010;
    state->fingerprint = 42;
  }
  // `tick` is this copy's place in the play, from which the distance of a check record is judged;
  // it matters only to datagrams that carry such records.
  void take(const Bytes& bytes, kelprun::i64 tick = 0) { receive_datagram(*state, 0, bytes, tick, send); }
};

Bytes hello(kelprun::u64 fingerprint, kelprun::u32 mask, kelprun::u32 seen) {
  Bytes out = header(1);
  // Low byte first: a fingerprint of 42 goes out as 2A and seven zero bytes.
  for (int b = 0; b < 8; ++b) out.push_back(static_cast<kelprun::u8>(fingerprint >> (8 * b)));
  put32(out, mask);
  put32(out, seen);
  return out;
}

struct Record {
  kelprun::u8 mask;
  kelprun::u32 buttons;
};

// Records carry no tick number of their own; their place after `first` gives it, so first 4 with
// four records means ticks 4 to 7. An n_override of 0xFF stands for "write the real number of
// check records".
Bytes tick_inputs(kelprun::i32 first, const std::vector<Record>& ticks, const std::vector<kelprun::u32>& checks = {},
                  kelprun::u8 n_override = 0xFF) {
  Bytes out = header(2);
  put32(out, 1000);  // sent at
  put32(out, 0);     // echo
  put32(out, 0);     // held
  put32(out, 5);     // confirmed
  put32(out, 9);     // tick
  out.push_back(n_override != 0xFF ? n_override : static_cast<kelprun::u8>(checks.size()));
  for (kelprun::u32 t : checks) {
    put32(out, t);
    // The five words follow from the tick (60 gives 60 to 64), so a test can give the receiving
    // copy matching words without a real checksum.
    for (int w = 0; w < 5; ++w) put32(out, t + static_cast<kelprun::u32>(w));
  }
  put32(out, static_cast<kelprun::u32>(first));
  out.push_back(static_cast<kelprun::u8>(ticks.size()));
  out.push_back(0);
  for (const Record& r : ticks) {
    out.push_back(r.mask);
    for (int s = 0; s < 4; ++s) {
      // An absent slot takes no bytes at all, so a record's length depends on its mask: two slots
      // make 1 + 2 * (4 + 24) = 57 bytes.
      if ((r.mask & (1 << s)) == 0) continue;
      // The slot number is added to show which slot a value was read for: 60 in slot 1 arrives as
      // 61.
      put32(out, r.buttons + static_cast<kelprun::u32>(s));
      out.insert(out.end(), kSlotExtraBytes, static_cast<kelprun::u8>(s));
    }
  }
  return out;
}

TEST(Receive, AHelloConnectsAndIsAnsweredOnlyWhenThePeerHasNotSeenThisCopy) {
  ReceivingCopy copy;
  copy.take(hello(42, 0b1010, 1));
  EXPECT_TRUE(copy.state->connected);
  EXPECT_TRUE(copy.replies.empty());
  // A last field of 0 says the peer has not heard this copy yet. Both hellos get an answer
  // although the copy is already connected, so a lost reply is made up for by the next one.
  copy.take(hello(42, 0b1010, 0));
  copy.take(hello(42, 0b1010, 0));
  ASSERT_EQ(copy.replies.size(), 2u);
  EXPECT_EQ(copy.replies[0].second, hello_datagram(*copy.state, 0));
}

// In the second case 0b0011 and the local 0b0101 share slot 0; the line prints the peer's whole
// mask, 3, not the shared bit.
TEST(Receive, AForeignBuildOrAClashOfSlotsEndsTheAttemptWithOneLine) {
  struct Case {
    Bytes datagram;
    std::string line;
  } cases[] = {
      {hello(43, 0b1010, 0),
       "[netplay] the peer is not running the same build and replay (fingerprint 2b, here 2a): not connecting\n"},
      {hello(42, 0b0011, 0), "[netplay] the peer plays slots this copy plays too (3): not connecting\n"},
  };
  for (const Case& c : cases) {
    ReceivingCopy copy;
    copy.take(c.datagram);
    // The repeat must add nothing: the log is compared as a whole, so a second line would fail the
    // test.
    copy.take(c.datagram);
    EXPECT_EQ(copy.log.str(), c.line);
    EXPECT_TRUE(copy.state->aborted);
    EXPECT_EQ(copy.state->end_reason, 5);
    EXPECT_FALSE(copy.state->connected);
  }
}

TEST(Receive, ALeaveOfEightBytesKeepsTheEndReason) {
  ReceivingCopy copy;
  copy.state->peer_end_reason = 7;
  copy.take(header(3));
  EXPECT_TRUE(copy.state->peer_left);
  EXPECT_EQ(copy.state->peer_end_reason, 7);
  // The reason is the ninth byte; without it, as above, the earlier value 7 has to survive.
  Bytes leave = header(3);
  leave.push_back(4);
  copy.take(leave);
  EXPECT_EQ(copy.state->peer_end_reason, 4);
}

TEST(Receive, ForeignOrShortDatagramsAreDropped) {
  // The first is one byte short of the header, the second differs in the fourth byte and the third
  // has 2 where an accepted header has 1. The last two are otherwise leaves (type 3), so peer_left
  // would show that one got through.
  for (Bytes bad : {Bytes{'T', 'N', 'P', '1', 2, 1, 0}, Bytes{'T', 'N', 'P', '2', 3, 1, 0, 0}, Bytes{'T', 'N', 'P', '1', 3, 2, 0, 0}}) {
    ReceivingCopy copy;
    copy.take(bad);
    EXPECT_FALSE(copy.state->peer_left);
    EXPECT_EQ(copy.state->last_heard, 0);
  }
}

TEST(Receive, TickRecordsKeepOnlyTheSendersSlotsWithinOneLapPastTheConfirmedTick) {
  ReceivingCopy copy;
  copy.state->last_confirmed_tick = 5;
  // Ticks 4-7: 4 and 5 are confirmed already; slot 0 is this copy's own and is not taken.
  copy.take(tick_inputs(4, {{0b1010, 40}, {0b1010, 50}, {0b1011, 60}, {0b0010, 70}}));
  // Tick 6 also carries slot 0's bytes. They must be stepped over, not stored, or slot 1 would not
  // read 61 from its own place in the record.
  const auto& ring = copy.state->peers[0].ring;
  EXPECT_EQ(ring[4].tick, -1);
  EXPECT_EQ(ring[5].tick, -1);
  EXPECT_EQ(ring[6].tick, 6);
  EXPECT_EQ(ring[6].present, 0b1010u) << "slot 0 is not the sender's";
  EXPECT_EQ(ring[6].inputs[1].buttons, 61u);
  EXPECT_EQ(ring[6].inputs[0].buttons, 0u);
  EXPECT_EQ(ring[7].present, 0b0010u);
  // An entry that holds its tick is kept; a tick past one lap would overwrite tick 6's entry.
  copy.take(tick_inputs(6, {{0b1010, 99}}));
  EXPECT_EQ(ring[6].inputs[1].buttons, 61u);
  // Tick 1030 falls on entry 6 as well (1030 % 1024), so taking it would destroy an input not yet
  // confirmed. The limit is inclusive: 5 + 1024 = 1029 is taken below, into entry 5, whose tick is
  // already confirmed.
  copy.take(tick_inputs(6 + 1024, {{0b1010, 99}}));
  EXPECT_EQ(ring[6].tick, 6) << "tick 1030 is past 5 + 1024";
  copy.take(tick_inputs(1029, {{0b1010, 88}}));
  EXPECT_EQ(ring[1029 % 1024].tick, 1029) << "tick 1029 is within it";
}

// The lengths come in pairs around each boundary. Parts that arrived whole are used and the rest
// is ignored: 28 bytes hold the times and ticks but not n, so nothing counts; 52 bytes cut the
// check record one short; 116 bytes hold the first tick, 173 both.
TEST(Receive, EachCutOffEndsTheDatagramWhereItIs) {
  const Bytes whole = tick_inputs(6, {{0b1010, 10}, {0b1010, 20}}, {60});
  // Offsets: times and ticks 8-28, n 28, one check record 29-53, first 53, count 57, ticks 59.
  struct Case {
    std::size_t length;
    kelprun::i64 peer_tick;
    bool check;
    int ticks;
  } cases[] = {{27, -1, false, 0}, {28, -1, false, 0}, {29, 9, false, 0}, {52, 9, false, 0}, {53, 9, true, 0},
               {58, 9, true, 0},  {59, 9, true, 0},   {115, 9, true, 0}, {116, 9, true, 1}, {172, 9, true, 1},
               {173, 9, true, 2}};
  ASSERT_EQ(whole.size(), 173u);
  for (const Case& c : cases) {
    ReceivingCopy copy;
    // The same words that tick_inputs derives for tick 60, so a fully read record counts as one
    // agreement in checks_same.
    copy.state->check_words[60] = {60, 61, 62, 63, 64};
    copy.take(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length)), 60);
    EXPECT_EQ(copy.state->peers[0].peer_tick, c.peer_tick) << c.length;
    EXPECT_EQ(copy.state->checks_same, c.check ? 1u : 0u) << c.length;
    int held = 0;
    for (const PeerTickInput& e : copy.state->peers[0].ring) held += e.tick >= 0 ? 1 : 0;
    EXPECT_EQ(held, c.ticks) << c.length;
  }
}

// 1650 is a multiple of 30 but 1050 ticks from 600, so distance alone rules it out, while 0 is 600
// away and stays. A bad record is skipped and reading goes on to the ticks; a count above four
// ends the datagram, so tick 7 is not read either.
TEST(Receive, CheckRecordsBeyondFourOrFarFromThePlayAreNotKept) {
  struct Case {
    const char* name;
    std::vector<kelprun::u32> checks;
    kelprun::u8 n;
    std::size_t kept;
    bool ticks_read;
  } cases[] = {
      {"four multiples of 30 near tick 600", {540, 570, 600, 630}, 0xFF, 4, true},
      {"not a multiple of 30", {601}, 0xFF, 0, true},
      {"more than 1024 ticks away", {1650, 0}, 0xFF, 1, true},
      {"five records: the rest is dropped", {30, 60, 90, 120, 150}, 0xFF, 0, false},
  };
  for (const Case& c : cases) {
    ReceivingCopy copy;
    copy.take(tick_inputs(7, {{0b1010, 1}}, c.checks, c.n), 600);
    EXPECT_EQ(copy.state->peers[0].check_words.size(), c.kept) << c.name;
    EXPECT_EQ(copy.state->peers[0].ring[7].tick == 7, c.ticks_read) << c.name;
  }
}

TEST(Receive, TheEchoGivesTheRoundTripAndTheNewestStampIsKept) {
  ReceivingCopy copy;
  Bytes first = tick_inputs(7, {});
  copy.take(first);
  EXPECT_EQ(copy.state->peers[0].echo_ms, 1000u);
  // Echo 1 ms back, held 0: the clock reads 2 ms then, a round trip of 1 ms.
  Bytes echoed = header(2);
  put32(echoed, 900);  // older than 1000: not taken
  put32(echoed, 1);
  put32(echoed, 0);
  put32(echoed, 5);
  put32(echoed, 10);
  // With n at 0 the datagram ends here, at 29 bytes, which is enough for its times and ticks to be
  // taken.
  echoed.push_back(0);
  copy.take(echoed);
  EXPECT_EQ(copy.state->peers[0].echo_ms, 1000u);
  // Two datagrams give one sample: the first carried an echo of 0. The second one's old send stamp
  // does not stop its echo or its ticks from being used.
  ASSERT_EQ(copy.state->ping_samples.size(), 1u);
  EXPECT_EQ(copy.state->peers[0].peer_tick, 10);
  EXPECT_EQ(copy.state->peers[0].has_ours_through, 5);
}

}  // namespace
}  // namespace talvok
