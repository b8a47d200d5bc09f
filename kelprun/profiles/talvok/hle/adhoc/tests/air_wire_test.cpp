/*
 * Encodes sample datagrams and decodes them again, then damages encoded bytes to see them refused.
 * Both tests build on copies of the one stream_segment sample. The decoder must give back an equal
 * datagram or no value at all.
 */
#include "talvok/adhoc/air_wire.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

using kelprun::u8;

AirDatagram stream_segment() {
  AirDatagram d;
  d.from = 3;
  d.kind = AirKind::ptp;
  // All eight bytes differ, so a wrong byte order or a cut value shows.
  d.virtual_time = 0x0102030405060708ull;
  d.from_port = 0xC000;
  d.to_port = 2000;
  d.op = PtpOp::ack;
  d.sequence = 77;
  d.data = {1, 2, 3};
  return d;
}

TEST(AirWire, EveryKindDecodesToWhatWasEncoded) {
  AirDatagram presence;
  presence.from = 15;
  presence.group = {'Q', 'R', 'N', '7', 'p', '2', 'p', 0};
  presence.product[0] = 'X';
  presence.joined = 1;
  AirDatagram pdp = stream_segment();
  pdp.kind = AirKind::pdp;
  // A payload of exactly the limit must still pass; the other test goes one byte over.
  pdp.data.assign(kAirMaxData, 0xAB);
  AirDatagram matching = stream_segment();
  matching.kind = AirKind::matching;
  matching.event = 11;
  for (const AirDatagram& d : {presence, pdp, matching, stream_segment()}) {
    const auto back = decode_air(encode_air(d));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->from, d.from);
    EXPECT_EQ(back->kind, d.kind);
    EXPECT_EQ(back->virtual_time, d.virtual_time);
    // Encoding the result again compares everything on the wire, including the fields not checked
    // one by one above.
    EXPECT_EQ(encode_air(*back), encode_air(d));
  }
}

TEST(AirWire, MalformedDatagramsAreRefused) {
  const std::vector<u8> good = encode_air(stream_segment());
  struct Case {
    const char* what;
    std::size_t at;
    u8 value;
  };
  const Case cases[] = {
      {"magic", 0, 'X'}, {"station 16", 4, 16}, {"kind 0", 5, 0}, {"kind 5", 5, 5},
      {"reserved", 6, 1}, {"stream operation 0", 20, 0}, {"stream operation 6", 20, 6},
  };
  // Each case changes a single byte of a good datagram, so the refusal comes from that byte.
  for (const Case& c : cases) {
    std::vector<u8> bad = good;
    bad[c.at] = c.value;
    EXPECT_FALSE(decode_air(bad).has_value()) << c.what;
  }
  EXPECT_FALSE(decode_air(std::span(good).first(kAirHeaderBytes + 3)).has_value()) << "cut in the fields";
  AirDatagram big = stream_segment();
  big.data.assign(kAirMaxData, 0);
  std::vector<u8> oversized = encode_air(big);
  oversized.push_back(0);
  EXPECT_FALSE(decode_air(oversized).has_value()) << "payload over the limit";
  AirDatagram presence;
  std::vector<u8> long_presence = encode_air(presence);
  // A presence datagram carries no payload, so even one extra byte makes it invalid.
  long_presence.push_back(0);
  EXPECT_FALSE(decode_air(long_presence).has_value()) << "presence with a tail";
}

}  // namespace
}  // namespace talvok
