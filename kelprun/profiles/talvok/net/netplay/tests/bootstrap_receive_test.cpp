/*
 * Checks the datagrams that carry picks and the setup image before a match, from both ends: the
 * builders' sizes and headers first, then what bootstrap_take stores. The receive tests build a
 * datagram from one NetplayState or from plain arrays, sometimes cut or alter it, and hand it with
 * a peer index to another state whose role decides whether it counts. Results are read straight
 * from that state's flags and buffers, so no line or socket is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/datagrams.h"

namespace talvok {
namespace {

using kelprun::u8;

// Only a battle-royale host gets three peers; a versus host, and a joiner of either kind, gets
// one.
std::unique_ptr<NetplayState> station(bool host, bool royale) {
  auto state = std::make_unique<NetplayState>();
  state->is_host = host;
  state->royale = royale;
  state->peer_count = royale && host ? 3 : 1;
  return state;
}

// Works on its own copy, so the caller's datagram stays whole for the next case. A length beyond
// the size would pad with zeros instead of cutting.
std::vector<u8> cut(std::vector<u8> bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

TEST(ExchangeDatagrams, BuildersHaveTheirLengthsAndHeaders) {
  NetplayState state;
  state.joiner_side_flags = 0x01020304;
  // The pattern repeats after 256 bytes and 1120 is no multiple of that, so a slice taken from
  // another chunk's offset would not match.
  for (std::size_t i = 0; i < kSetupImageBytes; ++i) state.setup_image[i] = static_cast<u8>(i * 7);
  const std::array<u8, kPlayerEntryBytes> entry{};
  const std::array<u8, kPlayerSetupBytes + kSetupBlockBytes> setup{};
  const struct {
    std::vector<u8> bytes;
    std::size_t length;
    u8 kind;
  } cases[] = {
      {joiner_picks_datagram(state, 0), 889, 5},   {joiner_picks_datagram(state, 1), 781, 5},
      {setup_chunk_datagram(state, 0), 1131, 6},  {setup_chunk_datagram(state, 5), 1103, 6},
      {setup_acknowledged_datagram(), 8, 7},      {royale_picks_datagram(2, entry, setup), 833, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes.size(), c.length);
    EXPECT_TRUE(datagram_header_ok(c.bytes));
    EXPECT_EQ(c.bytes[4], c.kind);
  }
  const std::vector<u8> last = setup_chunk_datagram(state, 5);
  EXPECT_EQ(last[8], 5);
  // Low byte first: 0x44 and 0x04 give 68 + 1024 = 1092. Five chunks of 1120 bytes come before
  // this one, hence the offset 5600 below.
  EXPECT_EQ(last[9] | last[10] << 8, 1092);
  EXPECT_TRUE(std::equal(last.begin() + 11, last.end(), state.setup_image.begin() + 5600));
  const std::vector<u8> part1 = joiner_picks_datagram(state, 1);
  // Byte 8 is the part's number; the side flags 0x01020304 follow it, low byte first.
  EXPECT_EQ((std::vector<u8>(part1.begin() + 8, part1.begin() + 13)), (std::vector<u8>{1, 4, 3, 2, 1}));
}

TEST(BootstrapReceive, TheSecondPicksPartCountsOnlyWhole) {
  NetplayState joiner;
  joiner.joiner_side_flags = 0x108;
  joiner.joiner_setup.fill(0xAB);
  const std::vector<u8> part1 = joiner_picks_datagram(joiner, 1);
  // The flags end at byte 13 (8 header, 1 part, 4 flags), so 12 bytes lack one of them and 13 are
  // enough. The setup behind them is stored, and the part counted, only at the full 781.
  const struct {
    std::size_t length;
    bool side_taken;
    bool counted;
  } cases[] = {{12, false, false}, {13, true, false}, {780, true, false}, {781, true, true}};
  for (const auto& c : cases) {
    // A new host for each length, or what one case stored would show in the next.
    auto host = station(true, false);
    bootstrap_take(*host, 0, cut(part1, c.length));
    EXPECT_EQ(host->joiner_side_flags == 0x108, c.side_taken) << c.length;
    EXPECT_EQ(host->picks_flags[1], c.counted) << c.length;
    EXPECT_EQ(host->joiner_setup[0] == 0xAB, c.counted) << c.length;
  }
  auto host = station(true, false);
  bootstrap_take(*host, 0, cut(joiner_picks_datagram(joiner, 0), 888));
  EXPECT_FALSE(host->picks_flags[0]);
  bootstrap_take(*host, 0, joiner_picks_datagram(joiner, 0));
  EXPECT_TRUE(host->picks_flags[0]);
}

TEST(BootstrapReceive, ChunksInAnyOrderFillTheImageAndOnlyTheirOwnLengthCounts) {
  NetplayState host;
  for (std::size_t i = 0; i < kSetupImageBytes; ++i) host.setup_image[i] = static_cast<u8>(i * 13 + 1);
  auto joiner = station(false, false);
  // A chunk cut short in its length field marks nothing.
  std::vector<u8> short_chunk = setup_chunk_datagram(host, 0);
  // The field says 100 and the datagram is resized to 11 + 100 = 111 bytes, so the two agree. It
  // is refused because chunk 0 has to carry 1120.
  short_chunk[9] = 100;
  short_chunk[10] = 0;
  short_chunk.resize(111);
  bootstrap_take(*joiner, 0, short_chunk);
  std::vector<u8> long_last = setup_chunk_datagram(host, 5);  // 1120 bytes claimed for the last
  // The last chunk starts at 5600 and has 1092 bytes, so 1120 would run 28 bytes past the image's
  // end.
  long_last[9] = 1120 & 0xFF;
  long_last[10] = 1120 >> 8;
  long_last.resize(11 + 1120);
  bootstrap_take(*joiner, 0, long_last);
  EXPECT_FALSE(joiner->chunk_flags[0]);
  EXPECT_FALSE(joiner->chunk_flags[5]);
  bootstrap_take(*joiner, 0, cut(setup_chunk_datagram(host, 2), 1130));  // one byte missing
  EXPECT_FALSE(joiner->chunk_flags[2]);

  // The joiner that refused the bad copies takes the good ones, chunk 5 first: a chunk's number
  // gives its place, not its arrival.
  for (const std::size_t n : {5, 3, 1, 4, 0, 2}) bootstrap_take(*joiner, 0, setup_chunk_datagram(host, n));
  EXPECT_TRUE(std::all_of(joiner->chunk_flags.begin(), joiner->chunk_flags.end(), [](bool b) { return b; }));
  EXPECT_EQ(joiner->setup_image, host.setup_image);

  // A host takes no chunks.
  auto other_host = station(true, false);
  bootstrap_take(*other_host, 0, setup_chunk_datagram(host, 0));
  EXPECT_FALSE(other_host->chunk_flags[0]);
}

TEST(BootstrapReceive, AcknowledgementsLeavesAndGoByRole) {
  auto host = station(true, false);
  // In a versus match a hello from the joiner counts as its acknowledgement.
  bootstrap_take(*host, 0, hello_datagram(NetplayState{}, 0));
  EXPECT_TRUE(host->joiner_acknowledged);

  auto royale_host = station(true, true);
  // A battle-royale host records this per peer, so the single versus flag stays false.
  bootstrap_take(*royale_host, 2, setup_acknowledged_datagram());
  EXPECT_TRUE(royale_host->peers[2].setup_taken);
  EXPECT_FALSE(royale_host->peers[0].setup_taken);
  EXPECT_FALSE(royale_host->joiner_acknowledged);

  auto joiner = station(false, false);
  bootstrap_take(*joiner, 0, setup_acknowledged_datagram());
  EXPECT_FALSE(joiner->joiner_acknowledged);
  bootstrap_take(*joiner, 0, leave_datagram(3));
  EXPECT_TRUE(joiner->peer_left);
  EXPECT_EQ(joiner->peer_end_reason, 3);
}

TEST(BootstrapReceive, BattleRoyalePicksMustNameTheSendersSlot) {
  std::array<u8, kPlayerEntryBytes> entry{};
  entry.fill(0x11);
  std::array<u8, kPlayerSetupBytes + kSetupBlockBytes> setup{};
  setup.fill(0x22);
  auto host = station(true, true);
  bootstrap_take(*host, 1, royale_picks_datagram(3, entry, setup));  // peer 1 plays slot 2
  EXPECT_FALSE(host->peers[1].picks_received[0]);
  EXPECT_EQ(host->peers[1].picks[0], 0);
  // One byte short of 833: the entry is whole and is stored, while the setup behind it does not
  // count yet.
  bootstrap_take(*host, 1, cut(royale_picks_datagram(2, entry, setup), 832));
  EXPECT_EQ(host->peers[1].picks[0], 0x11);
  EXPECT_FALSE(host->peers[1].picks_received[1]);
  bootstrap_take(*host, 1, royale_picks_datagram(2, entry, setup));
  EXPECT_TRUE(host->peers[1].picks_received[0] && host->peers[1].picks_received[1]);
  EXPECT_EQ(host->peers[1].picks_setup.back(), 0x22);
  // A peer slot outside the match is nobody.
  bootstrap_take(*host, 3, royale_picks_datagram(4, entry, setup));
  // Slot 1 is the right one for peer 0, so the joiner's role alone refuses these picks.
  auto joiner = station(false, true);
  bootstrap_take(*joiner, 0, royale_picks_datagram(1, entry, setup));
  EXPECT_FALSE(joiner->peers[0].picks_received[0]);
}

}  // namespace
}  // namespace talvok
