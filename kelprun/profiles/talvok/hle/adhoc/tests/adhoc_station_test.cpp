/*
 * Runs several ad hoc stations in one process over loopback sockets and checks groups, streams,
 * datagrams and time limits from both ends. Stations take in each other's traffic when the fixture
 * advances them, so the tests alternate calls with runs and then look at results. Moving virtual
 * and wall time by different amounts shows which of the two a limit depends on. The join and
 * connect_stream helpers bring stations to a common starting point.
 */
#include "talvok/adhoc/adhoc_station.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <numeric>

#include "air_fixture.h"
#include "shared/adhoc_records.h"
#include "talvok/adhoc/adhoc_errors.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;


// A failed ASSERT returns from this helper only, so the calling test goes on. The connect is
// merely begun here; its event comes once the stations have run long enough.
void join(AirBench& air, int n, const char* group, const AdhocProduct& product = kProduct) {
  air[n].ctl_init(product);
  ASSERT_EQ(air[n].ctl_connect(group_name(group)), 0u);
}

TEST(AdhocControl, StationsOfOneGroupAndProductSeeEachOther) {
  AirBench air(3);
  join(air, 0, "QRN7mlt");
  join(air, 1, "QRN7mlt");
  // Only the first character differs ('Z' for 'U') and the group name is the same, so station 2
  // shows that both must match.
  AdhocProduct other = kProduct;
  other[0] = 'Z';
  join(air, 2, "QRN7mlt", other);
  // Ten steps of 5 ms stop at 50 ms; the next run adds 60 ms and reaches 110 ms.
  air.run(50000, 10);
  EXPECT_FALSE(air[0].take_ctl_event().has_value()) << "connected only after 100 ms";
  air.run(60000, 10);
  const auto event = air[0].take_ctl_event();
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->event, kAdhocctlEventConnect);
  EXPECT_EQ(air[0].ctl_state(), kAdhocctlConnected);
  const auto peers = air[0].group_peers();
  ASSERT_EQ(peers.size(), 1u) << "station 2 has another product";
  EXPECT_EQ(peers[0].station, 1);

  EXPECT_EQ(air[1].ctl_disconnect(), 0u);
  air.run(110000, 10);
  // Station 1 has taken no event until now, so its earlier connect is still queued and comes out
  // ahead of the disconnect.
  EXPECT_EQ(air[1].take_ctl_event()->event, kAdhocctlEventConnect);
  EXPECT_EQ(air[1].take_ctl_event()->event, kAdhocctlEventDisconnect);
  EXPECT_TRUE(air[0].group_peers().empty());
}

// A stream from station 0 to station 1, connected.
struct Stream {
  // Socket ids belong to one station: client is used with air[0], server with air[1]. Real ids are
  // above 0.
  i32 client = 0;
  i32 server = 0;
};

// The first ptp_connect starts the attempt and later calls with 0 ask how it stands. Each polling
// loop allows 200 runs of 20 ms, 4 s in all. The checks are EXPECT because ASSERT cannot be used
// in a function that returns a value.
Stream connect_stream(AirBench& air, u32 buffer = 5776, u32 retries = 40) {
  Stream s;
  const i32 listener = air[1].ptp_listen(2000, buffer, 240000, retries, 1);
  EXPECT_GT(listener, 0);
  s.client = air[0].ptp_open(0, station_mac(1), 2000, buffer, 240000, retries);
  EXPECT_EQ(air[0].ptp_connect(s.client, 2000000), kAdhocWouldBlock);
  AdhocMac peer{};
  u16 port = 0;
  for (int i = 0; i < 200 && s.server <= 0; ++i) {
    air.run(20000, 2);
    s.server = air[1].ptp_accept(listener, peer, port);
  }
  EXPECT_GT(s.server, 0);
  EXPECT_EQ(peer, station_mac(0));
  for (int i = 0; i < 200 && air[0].ptp_connect(s.client, 0) != 0; ++i) air.run(20000, 2);
  EXPECT_EQ(air[0].ptp_connect(s.client, 0), 0u);
  return s;
}

TEST(AdhocStream, BytesArriveInOrderUnderSeededLoss) {
  AirBench air(2, 20);
  const Stream s = connect_stream(air);
  std::vector<u8> sent(20000);
  std::iota(sent.begin(), sent.end(), u8{0});
  // i * 7 repeats every 256 bytes and i / 256 shifts each block by one: byte 0 is 0, byte 256 is
  // 1793 mod 256 = 1. A missing, doubled or swapped block therefore shows in the comparison.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<u8>(i * 7 + i / 256);
  std::vector<u8> got;
  std::size_t offered = 0;
  for (int round = 0; round < 5000 && got.size() < sent.size(); ++round) {
    if (offered < sent.size()) {
      // A send may take less than it is offered, so the offset moves by the returned count, after
      // the would-block code is ruled out. At most 700 bytes are read a round, so 20000 need at
      // least 29 rounds.
      const u32 r = air[0].ptp_send(s.client, std::span(sent).subspan(offered, std::min<std::size_t>(3000, sent.size() - offered)));
      if (r != kAdhocWouldBlock) offered += r;
    }
    air.run(20000, 2);
    u8 buffer[700];
    const u32 n = air[1].ptp_receive(s.server, buffer);
    if (n != kAdhocWouldBlock) got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_EQ(got, sent);
  // Without a loss and a resend the equal bytes would prove nothing about recovery.
  EXPECT_GT(air[0].counters().lost, 0u);
  EXPECT_GT(air[0].counters().resent, 0u);
}

TEST(AdhocStream, SendsTakeWhatFitsAndWouldBlockWhenFull) {
  AirBench air(2);
  const Stream s = connect_stream(air, 100);
  std::vector<u8> data(150, 9);
  EXPECT_EQ(air[0].ptp_send(s.client, data), 100u) << "a partial send";
  EXPECT_EQ(air[0].ptp_send(s.client, data), kAdhocWouldBlock);
  air.run(20000, 2);
  EXPECT_EQ(air[0].ptp_socket(s.client)->send_queue.size(), 0u) << "acknowledged";
  EXPECT_EQ(air[0].ptp_send(s.client, data), 100u);
  // Station 1 has read nothing yet, so the first 100 bytes still fill its buffer and this block
  // has to wait.
  air.run(20000, 2);
  u8 out[300];
  EXPECT_EQ(air[1].ptp_receive(s.server, out), 100u) << "the receiver's buffer holds 100";
  // Half a second spans two 240 ms resend intervals, time enough to offer the waiting block again.
  air.run(500000, 10);
  EXPECT_EQ(air[1].ptp_receive(s.server, out), 100u) << "the rest came after room was made";
}

TEST(AdhocStream, AFullReceiverIsNotTakenForGone) {
  AirBench air(2);
  const Stream s = connect_stream(air, 64, 2);
  std::vector<u8> data(64, 3);
  ASSERT_EQ(air[0].ptp_send(s.client, data), 64u);
  air.run(20000, 2);
  ASSERT_EQ(air[0].ptp_send(s.client, data), 64u);  // the receiver holds the first 64 unread
  // Ten rounds of 240 ms on both clocks are far more than the 2 retries allowed; a peer that runs
  // but has no room must not use them up.
  for (int i = 0; i < 10; ++i) air.run(240000, 2);
  EXPECT_EQ(air[0].poll_events(s.client, kAdhocPollSend) & kAdhocPollDisconnected, 0);
  u8 out[64];
  EXPECT_EQ(air[1].ptp_receive(s.server, out), 64u);
  air.run(300000, 3);
  EXPECT_EQ(air[1].ptp_receive(s.server, out), 64u) << "the second block followed once there was room";
}

TEST(AdhocStream, SpentRetriesDisconnect) {
  AirBench air(2);
  const Stream s = connect_stream(air, 5776, 3);
  // This leaves a null pointer in stations[1], so from here only run_one(0, ...) may be used: run
  // would advance through it.
  air.stations[1].reset();  // the peer's socket closes without a word
  const u8 byte = 1;
  ASSERT_EQ(air[0].ptp_send(s.client, std::span(&byte, 1)), 1u);
  // Virtual time racing ahead of the wall's resends but spends no retry.
  for (int i = 0; i < 5; ++i) air.run_one(0, 250000, 1);
  EXPECT_EQ(air[0].poll_events(s.client, kAdhocPollSend) & kAdhocPollDisconnected, 0);
  // Each 250 ms step passes the 240 ms interval, so five resends are due although only 5 ms of
  // wall time went by.
  EXPECT_GE(air[0].counters().resent, 5u);
  // Wall time now moves 250 ms a step as well, 1.25 s in all, enough to spend the 3 retries.
  for (int i = 0; i < 5; ++i) air.run_one(0, 250000, 250);
  EXPECT_EQ(air[0].poll_events(s.client, kAdhocPollSend) & kAdhocPollDisconnected, kAdhocPollDisconnected);
  EXPECT_EQ(air[0].ptp_send(s.client, std::span(&byte, 1)), kAdhocTimeout);
  u8 out[4];
  EXPECT_EQ(air[0].ptp_receive(s.client, out), kAdhocTimeout);
}

TEST(AdhocStream, ClosingTellsThePeer) {
  AirBench air(2);
  const Stream s = connect_stream(air);
  EXPECT_EQ(air[1].ptp_close(s.server), 0u);
  air.run(20000, 2);
  // The disconnect is reported although the mask asks for no event.
  EXPECT_EQ(air[0].poll_events(s.client, 0), kAdhocPollDisconnected);
  // A send after the close takes nothing and is no error: the event tells the close.
  const u8 byte = 1;
  EXPECT_EQ(air[0].ptp_send(s.client, std::span(&byte, 1)), 0u);
  EXPECT_TRUE(air[0].ptp_socket(s.client)->send_queue.empty());
  EXPECT_EQ(air[0].poll_events(12345, kAdhocPollSend), kAdhocPollInvalid);
}

TEST(AdhocStream, ALateRequestOfAnEndThatGaveUpIsNeverAccepted) {
  AirBench air(2);
  // Station 0's request waits unread while its connect times out and its socket closes.
  const i32 gone = air[0].ptp_open(0, station_mac(1), 2000, 5776, 240000, 40);
  // The limit of 200 ms must pass on both clocks: 250 ms of virtual time leaves the connect
  // pending, and 250 ms of wall time then ends it. Station 1 is not advanced meanwhile.
  ASSERT_EQ(air[0].ptp_connect(gone, 200000), kAdhocWouldBlock);
  air.run_one(0, 250000, 1);
  ASSERT_EQ(air[0].ptp_connect(gone, 0), kAdhocWouldBlock) << "virtual time alone does not end it";
  air.run_one(0, 0, 250);
  ASSERT_EQ(air[0].ptp_connect(gone, 0), kAdhocTimeout);
  air[0].ptp_close(gone);
  // The listener must exist before station 1 first runs, so that the stale request finds it.
  const i32 listener = air[1].ptp_listen(2000, 5776, 240000, 3, 1);
  air.run(20000, 2);
  AdhocMac peer{};
  u16 port = 0;
  EXPECT_EQ(air[1].ptp_accept(listener, peer, port), static_cast<i32>(kAdhocWouldBlock)) << "half open";
  // A new connect is taken although the stale one came first.
  const i32 client = air[0].ptp_open(0, station_mac(1), 2000, 5776, 240000, 40);
  ASSERT_EQ(air[0].ptp_connect(client, 2000000), kAdhocWouldBlock);
  air.run(20000, 2);
  const i32 server = air[1].ptp_accept(listener, peer, port);
  ASSERT_GT(server, 0);
  // Both attempts come from the same station, so the port, not the MAC, tells which one was
  // accepted.
  EXPECT_EQ(port, air[0].ptp_socket(client)->local_port);
  EXPECT_EQ(air[0].ptp_connect(client, 0), 0u);
  // Its answers spent, the stale half is gone: the listener and the one stream are left.
  EXPECT_EQ(air[1].ptp_sockets().size(), 3u);
  // Twenty steps of 100 ms go well past the listener's 3 retries at 240 ms.
  air.run(2000000, 20);
  EXPECT_EQ(air[1].ptp_sockets().size(), 2u);
  EXPECT_EQ(air[1].ptp_accept(listener, peer, port), static_cast<i32>(kAdhocWouldBlock));
}

TEST(AdhocDatagrams, CarryTheSendersMacAndPort) {
  AirBench air(3);
  const i32 a = air[0].pdp_create(2101, 4096);
  const i32 b = air[2].pdp_create(2101, 4096);
  // Ports are taken per station: 2101 is refused a second time on station 0 although station 2
  // could open it too.
  EXPECT_EQ(air[0].pdp_create(2101, 4096), static_cast<i32>(kAdhocPortInUse));
  const u8 payload[] = {5, 6, 7};
  EXPECT_EQ(air[0].pdp_send(a, station_mac(2), 2101, payload), 0u);
  air.run(1000, 1);
  PdpDatagram got;
  EXPECT_EQ(air[2].pdp_receive(b, 2, got), kAdhocInvalidArgument) << "too small a buffer keeps it";
  EXPECT_EQ(air[2].pdp_receive(b, 64, got), 3u);
  EXPECT_EQ(got.from, station_mac(0));
  EXPECT_EQ(got.port, 2101);
  EXPECT_EQ(got.data, std::vector<u8>(payload, payload + 3));
  EXPECT_EQ(air[2].pdp_receive(b, 64, got), kAdhocWouldBlock);
}

TEST(AdhocDatagrams, ForeignSendersAreDropped) {
  AirBench air(2);
  const i32 b = air[1].pdp_create(2101, 4096);
  AirDatagram d;
  d.kind = AirKind::pdp;
  // The content is well formed and claims station 0; what differs is the UDP source port, which
  // the system picks for the unbound socket.
  d.from = 0;
  d.from_port = 2101;
  d.to_port = 2101;
  d.data = {1};
  const std::vector<u8> bytes = encode_air(d);
  // The right bytes from a port outside the air's.
  const int stranger = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u16>(air.base + 1));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::sendto(stranger, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  ::close(stranger);
  // Handed in directly, past the socket, these bytes are judged by content and count as malformed,
  // not foreign.
  air[1].take_datagram(std::vector<u8>{'T', 'N', 'A', '1', 0});
  air.run(1000, 1);
  PdpDatagram got;
  EXPECT_EQ(air[1].pdp_receive(b, 64, got), kAdhocWouldBlock);
  EXPECT_EQ(air[1].counters().foreign, 1u);
  EXPECT_EQ(air[1].counters().malformed, 1u);
}

TEST(AdhocClock, AStationMayLeadItsGroupByTwentyMilliseconds) {
  AirBench air(2);
  join(air, 0, "QRN7p2p");
  join(air, 1, "QRN7p2p");
  air.run(200000, 20);
  air[1].announce();
  // Station 0 reads the announcement with neither clock moving, so the limit can be compared
  // exactly.
  air.run_one(0, 0, 0);
  EXPECT_EQ(air[0].time_limit(), air[1].now() + kAirLeadMicroseconds);
  // Out of the group, nobody holds station 0 back.
  air[1].ctl_disconnect();
  // Station 1 runs first, so that its leaving can reach station 0 in the next step.
  air.run_one(1, 0, 1);
  air.run_one(0, 0, 1);
  EXPECT_FALSE(air[0].time_limit().has_value());
}

TEST(AdhocClock, ASilentStationLeavesAfterTwoSeconds) {
  AirBench air(2);
  join(air, 0, "QRN7p2p");
  join(air, 1, "QRN7p2p");
  const Stream s = connect_stream(air);
  // Silence is measured in wall time: 1900 ms, then 2100 ms, while station 0's virtual clock moves
  // only 2 ms.
  air.run_one(0, 1000, 1900);
  EXPECT_TRUE(air[0].time_limit().has_value()) << "1.9 s of silence";
  air.run_one(0, 1000, 200);
  EXPECT_FALSE(air[0].time_limit().has_value());
  EXPECT_TRUE(air[0].group_peers().empty());
  EXPECT_EQ(air[0].poll_events(s.client, 0), kAdhocPollDisconnected);
}

}  // namespace
}  // namespace talvok
