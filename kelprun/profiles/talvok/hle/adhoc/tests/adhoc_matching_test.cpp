/*
 * Tests AdhocMatching between several stations that live in one process. MatchingBench puts the
 * stations in a group and starts one matching context on each; a test then acts through
 * select_target, cancel_target, send_data or stop, runs the air so that datagrams travel, and
 * compares what seen() hands back. Reading the notices also takes them off the queue, so each
 * comparison covers just what came since the last look at that station.
 */
#include "talvok/adhoc/adhoc_matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "air_fixture.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u8;


struct Seen {
  i32 event;
  u8 station;
  std::vector<u8> option;
  bool operator==(const Seen&) const = default;
};

// Stations in one lobby group, each with one matching context in its mode, on an air that
// drops `loss_percent` of the traffic.
class MatchingBench {
 public:
  MatchingBench(std::vector<i32> modes, kelprun::u32 loss_percent = 0)
      : air(static_cast<int>(modes.size()), loss_percent) {
    // Every station joins the group and the air runs before the first matching context is made, so
    // that the contexts start among stations already connected.
    for (std::size_t n = 0; n < modes.size(); ++n) {
      air[n].ctl_init(kProduct);
      air[n].ctl_connect(group_name("QRN7mlt"));
    }
    air.run(150000, 10);
    for (std::size_t n = 0; n < modes.size(); ++n) {
      matching.push_back(std::make_unique<AdhocMatching>(air[n]));
      MatchingSettings s;
      s.mode = modes[n];
      s.max_members = 5;
      s.port = 1;
      s.hello_interval = 4000000;
      s.keepalive_interval = 4000000;
      s.count = 3;
      s.retry_interval = 500000;
      ids.push_back(matching[n]->create(s));
      // The hello is filled with the station's number, so its content tells who sent it: station 0
      // says 136 zeros, station 2 says 136 twos.
      const std::vector<u8> hello(136, static_cast<u8>(n));
      matching[n]->start(ids[n], hello);
    }
  }
  // What station n's callback was given since the last look (hellos left out).
  std::vector<Seen> seen(int n, bool hellos = false) {
    // Hellos are taken off the queue even when they are left out of the answer; a later look with
    // hellos = true does not bring them back.
    std::vector<Seen> all;
    while (auto notice = matching[n]->take_notice()) {
      if (notice->event == kMatchingHello && !hellos) continue;
      all.push_back({notice->event, *mac_station(notice->mac), notice->option});
    }
    return all;
  }
  // Declared before the matching objects, which are built on its stations: it is constructed first
  // and destroyed last.
  AirBench air;
  std::vector<std::unique_ptr<AdhocMatching>> matching;
  std::vector<i32> ids;
};

const std::vector<u8> kGroup = {'a', 'B', 'c', 'D', '0', '1', '2', '3'};

TEST(AdhocMatching, PairRequestThenAcceptEstablishesBoth) {
  MatchingBench m({3, 3});
  m.air.run(10000, 2);
  const auto hellos = m.seen(1, true);
  ASSERT_FALSE(hellos.empty());
  EXPECT_EQ(hellos[0], (Seen{kMatchingHello, 0, std::vector<u8>(136, 0)}));
  // The same call asks and accepts. Station 1 has asked for nothing yet, so this is a request;
  // station 1's own call below meets that request and so accepts it.
  EXPECT_EQ(m.matching[0]->select_target(m.ids[0], station_mac(1), {}), 0u);
  m.air.run(10000, 2);
  EXPECT_EQ(m.seen(1), (std::vector<Seen>{{kMatchingRequest, 0, {}}}));
  EXPECT_EQ(m.matching[1]->select_target(m.ids[1], station_mac(0), kGroup), 0u);
  m.air.run(10000, 2);
  // The side that asked hears the acceptance with its option and then that the pair stands; the
  // side that accepted hears only the latter.
  EXPECT_EQ(m.seen(0), (std::vector<Seen>{{kMatchingAccept, 1, kGroup}, {kMatchingEstablished, 1, {}}}));
  EXPECT_EQ(m.seen(1), (std::vector<Seen>{{kMatchingEstablished, 0, {}}}));
}

TEST(AdhocMatching, HostTakesTwoClientsAndRefusesTheNextWithAReason) {
  MatchingBench m({1, 2, 2, 2});
  m.air.run(10000, 2);
  const std::vector<u8> hello(136, 9);
  for (int n = 1; n <= 3; ++n) m.matching[n]->select_target(m.ids[n], station_mac(0), hello);
  m.air.run(10000, 2);
  const auto requests = m.seen(0);
  ASSERT_EQ(requests.size(), 3u);
  const std::vector<u8> full = {1, 0, 0, 0};
  for (const Seen& r : requests) {
    EXPECT_EQ(r.event, kMatchingRequest);
    EXPECT_EQ(r.option, hello);
    // max_members is 5, so with four stations the matching still has room. The refusal is the
    // test's own: cancel_target on a waiting request denies it and carries the option to the
    // client as the reason.
    if (r.station == 3) {
      m.matching[0]->cancel_target(m.ids[0], station_mac(3), full);
    } else {
      m.matching[0]->select_target(m.ids[0], station_mac(r.station), kGroup);
    }
  }
  m.air.run(10000, 2);
  EXPECT_EQ(m.seen(3), (std::vector<Seen>{{kMatchingDeny, 0, full}}));
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(m.seen(n), (std::vector<Seen>{{kMatchingAccept, 0, kGroup}, {kMatchingEstablished, 0, {}}}));
  }
  EXPECT_EQ(m.seen(0), (std::vector<Seen>{{kMatchingEstablished, 1, {}}, {kMatchingEstablished, 2, {}}}));

  // Leaving a matched peer is 3 to it; the rest hear 10 when the host stops.
  m.matching[0]->cancel_target(m.ids[0], station_mac(2), {});
  m.air.run(10000, 2);
  EXPECT_EQ(m.seen(2), (std::vector<Seen>{{kMatchingLeave, 0, {}}}));
  m.matching[0]->stop(m.ids[0]);
  m.air.run(10000, 2);
  EXPECT_EQ(m.seen(1), (std::vector<Seen>{{kMatchingBye, 0, {}}}));
}

// Requests and acceptances lost on the way are said again each retry interval: on a lossy air
// a host still takes both clients, and every side hears each step once.
TEST(AdhocMatching, LostRequestsAndAcceptancesAreSentAgain) {
  for (const kelprun::u32 loss : {20u, 30u}) {
    SCOPED_TRACE("loss " + std::to_string(loss) + " %");
    MatchingBench m({1, 2, 2}, loss);
    m.air.run(10000, 2);
    for (int n = 1; n <= 2; ++n) m.matching[n]->select_target(m.ids[n], station_mac(0), {});
    std::vector<Seen> host;
    // The host has to answer inside the loop, because lost requests arrive in different rounds,
    // and has to gather its notices, because seen() empties the queue. Forty rounds of 250000
    // against a retry interval of 500000 leave room for many sendings.
    for (int round = 0; round < 40; ++round) {
      m.air.run(250000, 5);
      for (const Seen& s : m.seen(0)) {
        host.push_back(s);
        if (s.event == kMatchingRequest) m.matching[0]->select_target(m.ids[0], station_mac(s.station), kGroup);
      }
    }
    for (u8 n = 1; n <= 2; ++n) {
      // Exactly one: a request sent again after a lost answer must not come to the host's callback
      // as a second request.
      EXPECT_EQ(std::count(host.begin(), host.end(), Seen{kMatchingRequest, n, {}}), 1) << "client " << int{n};
      EXPECT_EQ(std::count(host.begin(), host.end(), Seen{kMatchingEstablished, n, {}}), 1) << "client " << int{n};
      EXPECT_EQ(m.seen(n), (std::vector<Seen>{{kMatchingAccept, 0, kGroup}, {kMatchingEstablished, 0, {}}}))
          << "client " << int{n};
    }
  }
}

TEST(AdhocMatching, WithdrawnRequestIsACancelToTheTarget) {
  MatchingBench m({1, 2});
  m.matching[1]->select_target(m.ids[1], station_mac(0), {});
  m.air.run(10000, 2);
  // Throws away the request notice, so that the cancel stands alone in the comparison below.
  m.seen(0);
  m.matching[1]->cancel_target(m.ids[1], station_mac(0), {});
  m.air.run(10000, 2);
  EXPECT_EQ(m.seen(0), (std::vector<Seen>{{kMatchingCancel, 1, {}}}));
}

// Two stations in mode 3, already established with each other. Both queues are emptied before the
// bench is returned, so a test sees only the events it causes itself.
MatchingBench matched_pair() {
  MatchingBench m({3, 3});
  m.matching[0]->select_target(m.ids[0], station_mac(1), {});
  m.air.run(10000, 2);
  m.matching[1]->select_target(m.ids[1], station_mac(0), kGroup);
  m.air.run(10000, 2);
  m.seen(0);
  m.seen(1);
  return m;
}

TEST(AdhocMatching, DataIsAcknowledgedOrTimesOut) {
  MatchingBench m = matched_pair();
  const std::vector<u8> room(568, 4);
  EXPECT_EQ(m.matching[0]->send_data(m.ids[0], station_mac(1), room), 0u);
  m.air.run(10000, 2);
  EXPECT_EQ(m.seen(1), (std::vector<Seen>{{kMatchingData, 0, room}}));
  // The acknowledgement comes from the matching on station 1; the test does nothing there to send
  // it.
  EXPECT_EQ(m.seen(0), (std::vector<Seen>{{kMatchingDataAck, 1, {}}}));

  MatchingBench m2 = matched_pair();
  m2.air[1].ctl_disconnect();  // out of the group: its datagrams are no longer taken
  m2.air.run(10000, 2);
  EXPECT_EQ(m2.matching[0]->send_data(m2.ids[0], station_mac(1), room), 0u);
  // Sendings are 500000 apart and the count is 3, so ten runs of 500000 go well past the last one.
  // Only the first notice is compared, as others may follow the timeout.
  for (int i = 0; i < 10; ++i) m2.air.run(500000, 5);
  const auto seen = m2.seen(0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), (Seen{kMatchingDataTimeout, 1, {}}));
}

TEST(AdhocMatching, SilenceOfCountKeepalivesIsATimeoutAndAVanishedStationABye) {
  // Two clocks tell two kinds of absence apart. Keepalives are counted in virtual time: 3 x
  // 4000000 is 12 seconds, which thirteen steps of 1000000 pass. Leaving the air is judged by wall
  // time, the last argument of run_one, which stays 0 here.
  MatchingBench m = matched_pair();
  // Station 1 stops being pumped; wall time stands still, so it has not left the air yet.
  for (int i = 0; i < 13; ++i) m.air.run_one(0, 1000000, 0);
  EXPECT_EQ(m.seen(0), (std::vector<Seen>{{kMatchingTimeout, 1, {}}}));

  MatchingBench v = matched_pair();
  // Hardly any virtual time passes, but 2100 ms of wall time is more than the two seconds after
  // which a silent station counts as gone, so the peer hears a bye and no timeout.
  v.air.run_one(0, 1000, 2100);
  EXPECT_EQ(v.seen(0), (std::vector<Seen>{{kMatchingBye, 1, {}}}));
}

}  // namespace
}  // namespace talvok
