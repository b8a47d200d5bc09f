/*
 * Checks the reading of a movie file: its header first, then the demultiplexing of the 2048-byte
 * packets that follow. Units of known bytes and stamps are packed by pack_stream, fed to a
 * ProgramStreamDemuxer packet by packet, and taken out again for comparison, so packing and
 * demuxing are tested against each other. The broken-pack cases overwrite a single byte, which
 * gives each refusal one known cause.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "talvok/movie_writer/movie_writer.h"
#include "talvok/mpeg/program_stream.h"

namespace talvok::test {
namespace {

using kelprun::i64;
using kelprun::u8;

// Patches the bytes that movie_file gives, so that whatever is not under test stays as the writer
// made it: the mark goes to byte 0, the offset to 8 and the size to 12.
std::vector<u8> header_with(const char* mark, kelprun::u32 offset, kelprun::u32 size) {
  std::vector<u8> h = movie_file({});
  std::memcpy(h.data(), mark, 4);
  // Both numbers are stored high byte first: 2048 = 0x800 becomes 00 00 08 00.
  for (int b = 0; b < 4; ++b) {
    h[8 + b] = static_cast<u8>(offset >> (24 - 8 * b));
    h[12 + b] = static_cast<u8>(size >> (24 - 8 * b));
  }
  return h;
}

// The sizes and offsets are judged by whole packets: 8000 is 3 packets and 1856 bytes over, 3000
// is one packet and 952 over.
TEST(MovieHeader, OffsetAndSizeMustBeWholePacketsPastTheHeader) {
  const struct {
    const char* what;
    std::vector<u8> bytes;
    bool good;
  } cases[] = {
      {"a good header", header_with("PSMF", 2048, 8192), true},
      {"no mark", header_with("PSMX", 2048, 8192), false},
      {"a size of part of a packet", header_with("PSMF", 2048, 8000), false},
      {"no stream", header_with("PSMF", 2048, 0), false},
      {"an offset inside the header", header_with("PSMF", 0, 8192), false},
      {"an offset of part of a packet", header_with("PSMF", 3000, 8192), false},
      {"too short", std::vector<u8>{'P', 'S', 'M', 'F'}, false},
  };
  for (const auto& c : cases) {
    const std::optional<MovieHeader> header = read_movie_header(c.bytes);
    EXPECT_EQ(header.has_value(), c.good) << c.what;
  }
  const std::optional<MovieHeader> good = read_movie_header(header_with("PSMF", 4096, 1 << 20));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->stream_offset, 4096u);
  EXPECT_EQ(good->stream_size, 1u << 20);
}

// Feeds the whole stream before taking anything. Units of the other stream stay in d, from which
// the caller can still take them.
std::vector<AccessUnit> demux_all(const std::vector<u8>& packs, ElementaryStream stream, ProgramStreamDemuxer& d) {
  for (std::size_t at = 0; at + 2048 <= packs.size(); at += 2048) {
    EXPECT_TRUE(d.add_packet({packs.data() + at, 2048})) << "packet " << at / 2048;
  }
  std::vector<AccessUnit> units;
  while (std::optional<AccessUnit> u = d.take(stream)) units.push_back(std::move(*u));
  return units;
}

// Neighbouring bytes differ by 7 modulo 256, so two zeros in a row cannot occur and the data
// cannot hold a 00 00 01 start code by chance. The seed tells units apart.
std::vector<u8> counting_bytes(std::size_t size, int seed) {
  std::vector<u8> bytes(size);
  for (std::size_t n = 0; n < size; ++n) bytes[n] = static_cast<u8>(n * 7 + seed);
  return bytes;
}

TEST(ProgramStream, UnitsComeBackWholeWithTheirStamps) {
  // Units across several packs, one filling a pack to within a few bytes, stamps past 32 bits
  // and a unit without one.
  const std::vector<StampedUnit> video = {{counting_bytes(5000, 1), 3003},
                                          {counting_bytes(2020 - 5, 2), (i64{1} << 32) + 5},
                                          {counting_bytes(1, 3), -1},
                                          {counting_bytes(9000, 4), (i64{1} << 33) - 1}};
  // A stamp of 0 is a real one, unlike the -1 of the third video unit.
  const std::vector<StampedUnit> audio = {{counting_bytes(376, 5), 0}, {counting_bytes(376, 6), 4179}};
  const std::vector<u8> packs = pack_stream(video, audio);
  ASSERT_EQ(packs.size() % 2048, 0u);
  ProgramStreamDemuxer d;
  const std::vector<AccessUnit> units = demux_all(packs, ElementaryStream::video, d);
  ASSERT_EQ(units.size(), video.size());
  for (std::size_t n = 0; n < units.size(); ++n) {
    EXPECT_EQ(units[n].bytes, video[n].bytes) << n;
    EXPECT_EQ(units[n].pts, video[n].pts) << n;
  }
  EXPECT_TRUE(d.ended());
  EXPECT_EQ(d.bad_packets(), 0u);
  for (const StampedUnit& want : audio) {
    const std::optional<AccessUnit> got = d.take(ElementaryStream::audio);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, want.bytes);
    EXPECT_EQ(got->pts, want.pts);
  }
  EXPECT_EQ(d.packets_held(), 0u);
}

TEST(ProgramStream, TheLastVideoUnitWaitsForTheEndCode) {
  const std::vector<u8> packs = pack_stream({{counting_bytes(3000, 1), 0}}, {});
  ProgramStreamDemuxer d;
  const std::size_t packets = packs.size() / 2048;
  for (std::size_t n = 0; n + 1 < packets; ++n) d.add_packet({packs.data() + n * 2048, 2048});
  // Without the last packet nothing shows that the unit's 3000 bytes are complete, so it may not
  // be offered yet, and the packets fed so far still count as held.
  EXPECT_FALSE(d.has_unit(ElementaryStream::video));
  EXPECT_EQ(d.packets_held(), packets - 1);
  d.add_packet({packs.data() + (packets - 1) * 2048, 2048});
  EXPECT_TRUE(d.has_unit(ElementaryStream::video));
}

TEST(ProgramStream, BrokenPacksAreCountedAndTheirDataDropped) {
  const std::vector<u8> packs = pack_stream({{counting_bytes(3000, 1), 0}, {counting_bytes(10, 2), 3003}}, {});
  const struct {
    const char* what;
    std::size_t at;
    u8 value;
  } cases[] = {
      {"no pack start code", 3, 0xBB},
      {"an MPEG-1 pack header", 4, 0x21},
      {"a PES longer than the packet", 18, 0xFF},
  };
  for (const auto& c : cases) {
    std::vector<u8> broken = packs;
    // The changed byte lies in the first pack: byte 3 ends its start code, byte 4 opens the
    // header's fields, and byte 18 is the high half of the PES length, which at 0xFF claims at
    // least 65280 bytes.
    broken[c.at] = c.value;
    ProgramStreamDemuxer d;
    EXPECT_FALSE(d.add_packet({broken.data(), 2048})) << c.what;
    EXPECT_EQ(d.bad_packets(), 1u) << c.what;
    // The rest of the first unit has lost its start: only the second unit comes out.
    for (std::size_t at = 2048; at < broken.size(); at += 2048) d.add_packet({broken.data() + at, 2048});
    const std::optional<AccessUnit> next = d.take(ElementaryStream::video);
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->pts, 3003) << c.what;
  }
}

}  // namespace
}  // namespace talvok::test
