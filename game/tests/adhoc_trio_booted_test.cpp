// Three booted copies of the game, each in a process and kernel of its own (this test program
// run again as a child), play the several-console game on the loopback air, on a clean air and
// on one that drops a tenth of the datagrams: a host's room, the links of each place in it,
// and 120 frames of battle state on the streams and datagrams.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "adhoc_copies.h"
#include "game_adhoc_trio_booted_program_program.h"

namespace {

using namespace adhoc_test;

constexpr u8 kCopies = 3;
constexpr u32 kEndOfPhase = 0xE0;
constexpr u32 kRoleNone = 0xFFFFFFFF, kRoleListens = 0, kRoleConnects = 1;
// Of 120 frames: kind 0 every frame (datagrams), kind 1 every 10, kind 2 every 15 (streams);
// a later message may replace one not yet taken. The copies keep their own pace, so on a busy
// machine one that falls behind finds several datagrams replaced by the time it reads (58 of
// 120 were taken in one run): a quarter of them still shows the exchange running every frame.
constexpr u32 kLeastTaken[3] = {30, 6, 4};
// On a lossy air a stream holds what follows a lost segment until its retry, and the held
// messages arrive together, the later replacing the earlier: a quarter of the streams' still
// shows them running, and the last of each kind arrives.
constexpr u32 kLossPercent = 10;
constexpr u32 kLeastTakenAtLoss[3] = {30, 3, 2};
// The frames of the last kind-1 and kind-2 messages a copy sends (every 10th and 15th of 120).
constexpr u32 kLastSent[3] = {0, 110, 105};

struct Link {
  u32 role, mac, stream_port, datagram_port;
};

struct Copy {
  u32 room[4];
  u32 own_index, consoles;
  Link links[3];
  u32 taken[4][3];
  u32 right[4][3];
  u32 last[4][3];
};

// The copy's record (the buffer's unused words follow it); false when a phase failed.
bool read_copy(const std::vector<u32>& words, Copy& copy) {
  Words w{words};
  if (w.next() != 1 || w.next() != 1) return false;
  for (u32& entry : copy.room) entry = w.next();
  copy.own_index = w.next();
  copy.consoles = w.next();
  for (Link& link : copy.links) link = {w.next(), w.next(), w.next(), w.next()};
  if (w.next() != 1 || w.next() != kEndOfPhase) return false;
  for (u32 player = 0; player < 4; ++player) {
    for (u32 kind = 0; kind < 3; ++kind) {
      copy.taken[player][kind] = w.next();
      copy.right[player][kind] = w.next();
      copy.last[player][kind] = w.next();
    }
  }
  return true;
}

// The child's part: one copy on the air as the station its parent named.
TEST(AdhocTrioBooted, DISABLED_OneCopy) {
  CopyRun run;
  ASSERT_TRUE(run_station_copy(game_adhoc_trio_booted_program_program(), run))
      << "no air file or the station's port is taken: this test is a child of the trio's";
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
}

// The three copies on an air dropping `loss` percent of the datagrams it carries: each
// exits 0 holding the host's room, the links of its place and the others' battle state.
void expect_trio(u32 loss) {
  SCOPED_TRACE("loss " + std::to_string(loss) + " %");
  const std::vector<CopyEnd> ends = run_stations("AdhocTrioBooted.DISABLED_OneCopy", kCopies, loss);
  ASSERT_EQ(ends.size(), kCopies) << "no free ports for the air";
  Copy copies[kCopies];
  u32 resent = 0;
  for (u8 station = 0; station < kCopies; ++station) {
    const CopyEnd& end = ends[station];
    ASSERT_FALSE(end.child.timed_out) << "station " << int{station} << " ran past its time";
    ASSERT_EQ(end.child.exit_code, 0) << "station " << int{station} << ":\n" << end.child.out << end.child.err;
    ASSERT_TRUE(read_copy(end.words, copies[station])) << "station " << int{station} << " joined, matched and linked; its words:" << words_text(end.words);
    const AirTally tally = air_tally(end.child.out);
    EXPECT_GT(tally.sent, 0u) << end.child.out;
    if (loss == 0) {
      EXPECT_EQ(tally.lost, 0u) << end.child.out;
    } else {
      EXPECT_GT(tally.lost, 0u) << "the air dropped some of station " << int{station} << "'s datagrams";
    }
    resent += tally.resent;
  }
  // Some lost datagrams were the streams': their retries carried them.
  if (loss != 0) EXPECT_GT(resent, 0u) << "the streams sent lost segments again";
  // The host's room: the host first, both clients, a free fourth entry; every copy has it.
  const u32* room = copies[0].room;
  EXPECT_EQ(room[0], 1u) << "station 0's MAC ends in 1";
  EXPECT_EQ(std::set<u32>(room, room + 3), (std::set<u32>{1, 2, 3}));
  EXPECT_EQ(room[3], 0u);
  std::set<u32> stream_ports, datagram_ports;
  for (u8 station = 0; station < kCopies; ++station) {
    SCOPED_TRACE("station " + std::to_string(station));
    const Copy& copy = copies[station];
    EXPECT_TRUE(std::equal(copy.room, copy.room + 4, room)) << "the final room";
    const u32 own_mac = station + 1u;
    EXPECT_EQ(room[copy.own_index], own_mac) << "the own index is the place in the room";
    EXPECT_EQ(copy.consoles, 3u);
    // Link i is the i-th other member in room order; the members before this one connect.
    u32 link = 0;
    for (u32 place = 0; place < 3; ++place) {
      if (place == copy.own_index) continue;
      const Link& l = copy.links[link++];
      EXPECT_EQ(l.mac, room[place]) << "link " << link - 1;
      EXPECT_EQ(l.role, place < copy.own_index ? kRoleConnects : kRoleListens) << "link " << link - 1;
      // The other end's link to this copy uses the same ports.
      const Copy& peer = copies[room[place] - 1];
      const u32 back = copy.own_index < place ? copy.own_index : copy.own_index - 1;
      EXPECT_EQ(peer.links[back].mac, own_mac);
      EXPECT_EQ(peer.links[back].stream_port, l.stream_port) << "both ends' stream port";
      EXPECT_EQ(peer.links[back].datagram_port, l.datagram_port) << "both ends' datagram port";
      stream_ports.insert(l.stream_port);
      datagram_ports.insert(l.datagram_port);
    }
    EXPECT_EQ(copy.links[2].role, kRoleNone) << "no third link";
    for (u32 player = 0; player < 4; ++player) {
      const bool other = player < 3 && player != copy.own_index;
      for (u32 kind = 0; kind < 3; ++kind) {
        if (!other) {
          EXPECT_EQ(copy.taken[player][kind], 0u) << "player " << player << ", kind " << kind;
          continue;
        }
        const u32 least = loss == 0 ? kLeastTaken[kind] : kLeastTakenAtLoss[kind];
        EXPECT_GE(copy.taken[player][kind], least) << "player " << player << ", kind " << kind;
        EXPECT_EQ(copy.right[player][kind], 1u) << "player " << player << ", kind " << kind << " was that player's";
        if (kind != 0) EXPECT_EQ(copy.last[player][kind], kLastSent[kind]) << "player " << player << ", kind " << kind;
      }
    }
  }
  EXPECT_EQ(stream_ports.size(), 3u) << "each pair of consoles its own stream port";
  EXPECT_EQ(datagram_ports.size(), 3u) << "each pair of consoles its own datagram port";
  for (const u32 port : stream_ports) EXPECT_TRUE(port >= 2000 && port < 2100) << port;
  for (const u32 port : datagram_ports) EXPECT_TRUE(port >= 2100 && port < 2200) << port;
}

TEST(AdhocTrioBooted, AHostAndTwoClientsShareTheRoomLinkByTheirPlacesAndExchangeBattleState) { expect_trio(0); }

// Matching, the streams' retries and the datagrams that get through carry the same game.
TEST(AdhocTrioBooted, TheSameGameHoldsOnAnAirThatLosesATenthOfItsDatagrams) { expect_trio(kLossPercent); }

}  // namespace
