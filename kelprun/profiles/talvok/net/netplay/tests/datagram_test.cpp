/*
 * Compares outgoing datagrams with bytes laid out by hand, so a change of field order, width or
 * byte order shows up here. The tests fill a state's input rings, echo times and check records,
 * ask a builder for the datagram and hold it against the expected layout. The last one fixes how
 * many ticks fit when a host relays other players' inputs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "datagram_bytes.h"
#include "stand_in_game.h"
#include "talvok/netplay/datagrams.h"

namespace talvok {
namespace {

// This copy plays slots 0 and 2, its one peer slots 1 and 3.
std::unique_ptr<NetplayState> versus(std::ostream& log) {
  auto state = testing::quiet_state(log);
  state->online = state->rollback_on = true;
  state->local_mask = 0b0101;
  state->remote_mask = state->peers[0].slots = 0b1010;
  return state;
}

TEST(Datagrams, HelloAndLeaveAreByteForByte) {
  std::ostringstream log;
  auto state = versus(log);
  state->fingerprint = 0x0102030405060708ull;
  state->peers[0].hello_seen = true;
  Bytes hello = header(1);
  // Low byte first, so the fingerprint goes out as 8, 7 and so on down to 1.
  for (int b = 0; b < 8; ++b) hello.push_back(static_cast<kelprun::u8>(8 - b));
  put32(hello, 0b0101);
  put32(hello, 1);
  EXPECT_EQ(hello_datagram(*state, 0), hello);
  Bytes leave = header(3);
  leave.push_back(4);
  EXPECT_EQ(leave_datagram(4), leave);

  int sent = 0;
  state->peer_count = 3;
  // Twenty rounds over three peers make 60. The modulo also checks the order 0, 1, 2, 0, so one
  // peer's copies are spread between the others'.
  send_leave_datagram(*state, 0, [&](int peer, std::span<const kelprun::u8>) { EXPECT_EQ(peer, sent++ % 3); });
  EXPECT_EQ(sent, 60);
}

TEST(Datagrams, TickInputsCarryChecksTimesAndTheLocalSlotsOnly) {
  std::ostringstream log;
  auto state = versus(log);
  // now() reads 1 ms later each time: the send time is the first reading.
  state->last_confirmed_tick = 6;
  state->peers[0].echo_ms = 77;
  state->peers[0].echo_at = 0;
  state->peers[0].has_ours_through = 7;
  state->last_local_tick = 9;
  for (kelprun::i64 t = 0; t <= 9; ++t) {
    for (kelprun::u32 slot : {0u, 2u}) {
      GuessedInput& e = state->guess_rings[slot][t];
      e.tick = e.extra_tick = t;
      e.input.buttons = 0x100u * slot + static_cast<kelprun::u32>(t);
      e.input.extra.fill(static_cast<kelprun::u8>(t));
    }
  }
  state->guess_rings[2][9].extra_tick = 8;  // only half of slot 2's tick 9
  state->recent_check_ticks = {30};
  state->check_words[30] = {1, 2, 3, 4, 5};

  const Bytes got = tick_inputs_datagram(*state, 0, 100, -1, 8);
  Bytes want = header(2);
  put32(want, 1);       // sent at 1 ms
  put32(want, 77);      // echo
  put32(want, 2);       // held: 2 ms since the echo came
  put32(want, 6);       // confirmed
  put32(want, 8);       // tick
  want.push_back(1);    // one check record
  put32(want, 30);
  for (kelprun::u32 w = 1; w <= 5; ++w) put32(want, w);
  put32(want, 8);       // first: the peer has ours through 7
  // The tick count takes two bytes, low byte first.
  want.push_back(2);
  want.push_back(0);    // two ticks
  for (kelprun::i64 t = 8; t <= 9; ++t) {
    // The mask names the slots that follow. Slot 2's extra bytes for tick 9 are still marked as
    // tick 8, so that slot is left out and the mask is 0b0001.
    want.push_back(t == 8 ? 0b0101 : 0b0001);
    for (kelprun::u32 slot : {0u, 2u}) {
      if (t == 9 && slot == 2) continue;
      put32(want, 0x100u * slot + static_cast<kelprun::u32>(t));
      want.insert(want.end(), kSlotExtraBytes, static_cast<kelprun::u8>(t));
    }
  }
  EXPECT_EQ(got, want);
}

TEST(Datagrams, ADatagramStopsAtATickBoundaryBefore1400Bytes) {
  std::ostringstream log;
  auto state = testing::quiet_state(log);
  state->online = true;
  state->peer_count = 3;  // a battle-royale host relaying two joiners to the third
  state->is_host = true;
  state->local_mask = 0b0001;
  for (int k = 0; k < 3; ++k) state->peers[static_cast<std::size_t>(k)].slots = 2u << k;
  state->last_local_tick = 100;
  for (kelprun::i64 t = 0; t <= 100; ++t) {
    GuessedInput& e = state->guess_rings[0][t];
    e.tick = e.extra_tick = t;
    // Peer 0 is the receiver, so only the rings of peers 1 and 2 (slots 2 and 3) are filled.
    for (int k = 1; k < 3; ++k) {
      PeerTickInput& r = state->peers[static_cast<std::size_t>(k)].ring[t];
      r.tick = t;
      r.present = 2u << k;
    }
  }
  for (kelprun::u32 t = 30; t <= 120; t += 30) state->recent_check_ticks.push_back(t);
  const Bytes got = tick_inputs_datagram(*state, 0, 100, -1, 50);
  // After the 8 header bytes, 21 is five words and the record count, 96 is four check records of
  // 24 bytes, and 6 is the first tick and the tick count. A tick takes 1 mask byte and three slots
  // of 28, so 85. That makes 131 + 14 * 85 = 1321 bytes; a fifteenth tick would reach 1406.
  EXPECT_EQ(got.size(), 8u + 21u + 96u + 6u + 14u * 85u);
  EXPECT_EQ(got[8 + 21 + 96 + 4], 14) << "14 ticks of three slots";
  EXPECT_EQ(got[8 + 21 + 96 + 6], 0b1101) << "never the peer's own slot 1";
}

}  // namespace
}  // namespace talvok
