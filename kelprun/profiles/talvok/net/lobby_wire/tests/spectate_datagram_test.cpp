/*
 * Round-trips the spectate datagrams through their builders and readers, cuts or alters them to
 * see them refused, and pins the batching of ticks. Expected sizes are written as plain numbers,
 * so a change to the layout or to a limit shows up here.
 */
#include <gtest/gtest.h>

#include "talvok/lobby_wire/spectate_datagram.h"

namespace talvok {
namespace {

// Shared by the builders, which take the stream id and game from it but not the kind.
const SpectateHeader STREAM{SpectateKind::relay_chunk, 0xA1B2C3D4u, 3};

TEST(SpectateDatagram, TickLengthsFollowTheFlags) {
  struct Case {
    kelprun::u8 flags;
    std::size_t length;
  };
  // The bits of 0x70 add no bytes, so 0xF1 is as long as 0x81. Four slots without checks give 1 +
  // 4 * 28 = 113.
  for (const Case c : {Case{0x81, 49}, Case{0x00, 1}, Case{0x0F, 113}, Case{0x8F, 133}, Case{0x70, 1}, Case{0xF1, 49}}) {
    EXPECT_EQ(encoded_tick_length(c.flags), c.length) << int(c.flags);
  }
}

TEST(SpectateDatagram, StreamIdsReadTheMatchIdAsHexadecimal) {
  EXPECT_EQ(stream_id_of("a1b2c3d4"), 0xA1B2C3D4u);
  // Text without a leading hex digit reads as 0.
  EXPECT_EQ(stream_id_of("zz"), 0u);
  // Past the range the reading saturates instead of wrapping into another id.
  EXPECT_EQ(stream_id_of("ffffffffffffffffffff"), 0xFFFFFFFFu);
}

TEST(SpectateDatagram, EveryKindReadsBackWhatWasWritten) {
  // A kind other than STREAM's shows that the argument is the one written.
  const std::string chunk = chunk_datagram(SpectateKind::watcher_chunk, STREAM, 2, 5, "header text");
  SpectateHeader header;
  ASSERT_TRUE(read_spectate_header(chunk, header));
  EXPECT_EQ(header.kind, SpectateKind::watcher_chunk);
  EXPECT_EQ(header.stream_id, STREAM.stream_id);
  EXPECT_EQ(header.game, 3);
  ChunkPayload piece;
  ASSERT_TRUE(read_chunk_payload(chunk, piece));
  EXPECT_EQ(piece.index, 2);
  EXPECT_EQ(piece.count, 5);
  EXPECT_EQ(piece.bytes, "header text");

  // 70000 does not fit in 16 bits, so a narrower tick field would fail here.
  const TicksPayload head{70000, 2, true, 70002, {}};
  const std::string ticks = ticks_datagram(SpectateKind::watcher_ticks, STREAM, head, std::string("\0\0", 2), 9);
  TicksPayload back;
  ASSERT_TRUE(read_ticks_payload(ticks, back));
  EXPECT_EQ(back.first, 70000u);
  EXPECT_EQ(back.count, 2);
  EXPECT_TRUE(back.final);
  EXPECT_EQ(back.final_ticks, 70002u);
  // The count of 9 arrives low byte first and stays in the rest, because the reader does not split
  // it off.
  EXPECT_EQ(back.rest, std::string("\0\0\x09\0", 4)) << "two one-byte ticks, then the watcher count";

  RelayAck relay;
  // 300 watchers need both bytes of their field.
  ASSERT_TRUE(read_relay_ack(relay_ack_datagram(STREAM, {7, 123456, true, 300}), relay));
  EXPECT_EQ(relay.chunks, 7);
  EXPECT_EQ(relay.ticks, 123456u);
  EXPECT_TRUE(relay.complete);
  EXPECT_EQ(relay.watchers, 300);
  WatcherAck watcher;
  ASSERT_TRUE(read_watcher_ack(watcher_ack_datagram(STREAM, {4, 99}), watcher));
  EXPECT_EQ(watcher.chunks, 4);
  EXPECT_EQ(watcher.ticks, 99u);
}

TEST(SpectateDatagram, ShortForeignOrCutDatagramsAreRefused) {
  const std::string chunk = chunk_datagram(SpectateKind::relay_chunk, STREAM, 0, 1, "abcdef");
  SpectateHeader header;
  // One byte short of the 12-byte header.
  EXPECT_FALSE(read_spectate_header(chunk.substr(0, 11), header)) << "11 bytes";
  std::string version_two = chunk;
  version_two[5] = 2;
  EXPECT_FALSE(read_spectate_header(version_two, header));
  std::string other_magic = chunk;
  other_magic[3] = '2';
  EXPECT_FALSE(read_spectate_header(other_magic, header));
  ChunkPayload piece;
  // The length field still says 6 while only 5 bytes follow.
  EXPECT_FALSE(read_chunk_payload(chunk.substr(0, chunk.size() - 1), piece)) << "a chunk shorter than its length";
  TicksPayload ticks;
  // A chunk can stand in for a ticks datagram because the payload reader looks at size alone. It
  // needs 12 + 11 = 23 bytes; the acknowledgements below need 21 and 18, and each is cut one byte
  // short.
  EXPECT_FALSE(read_ticks_payload(chunk.substr(0, 22), ticks));
  RelayAck relay;
  EXPECT_FALSE(read_relay_ack(relay_ack_datagram(STREAM, {}).substr(0, 20), relay));
  WatcherAck watcher;
  EXPECT_FALSE(read_watcher_ack(watcher_ack_datagram(STREAM, {}).substr(0, 17), watcher));
}

TEST(SpectateDatagram, ATickBatchStopsAtSixtyFourTicksOrTheByteLimit) {
  struct Case {
    std::size_t tick_bytes;
    kelprun::u32 first;
    kelprun::u32 taken;
  };
  // Nine ticks of 133 bytes make 1197, and a tenth would pass the byte limit. From 50 and 90 the
  // list runs out first, and a start at its end takes nothing.
  const Case cases[] = {{1, 0, 64}, {1, 50, 50}, {133, 0, 9}, {49, 90, 10}, {1, 100, 0}};
  for (const Case& c : cases) {
    const std::vector<std::string> ticks(100, std::string(c.tick_bytes, 'x'));
    std::string out;
    EXPECT_EQ(take_tick_batch(ticks, c.first, out), c.taken) << c.tick_bytes << " bytes from " << c.first;
    EXPECT_EQ(out.size(), c.taken * c.tick_bytes);
    EXPECT_LE(out.size(), TICK_BYTES_PER_DATAGRAM);
  }
}

TEST(SpectateDatagram, ABatchIsFinalWhenItReachesTheEndOfAGameThatIsOver) {
  struct Case {
    kelprun::u32 first;
    bool over;
    bool final;
    kelprun::u32 final_ticks;
  };
  const std::vector<std::string> ticks(100, std::string(1, '\0'));
  // From 36, 64 ticks reach the end at 100, which is final only if the game is over. From 0 the
  // batch stops at 64, yet it already carries the final count.
  for (const Case c : {Case{36, true, true, 100}, Case{0, true, false, 100}, Case{36, false, false, 0}}) {
    std::string out;
    const TicksPayload head = tick_batch(ticks, c.first, c.over, 100, out);
    EXPECT_EQ(head.first, c.first);
    EXPECT_EQ(head.count, 64) << "at most 64 a datagram";
    EXPECT_EQ(head.final, c.final) << c.first;
    EXPECT_EQ(head.final_ticks, c.final_ticks) << "the final count is sent once the game is over";
  }
}

}  // namespace
}  // namespace talvok
