// The zqv resources recompiled: slots and ids, refused images, the chunk walk over broken
// sizes, bodies, waves (built-in noise, positions, times), markers, sequences and closing
// while a user holds the resource.
#include <cstring>

#include "zqv_res_fixture.h"

namespace zqv_test {
namespace {

using u8 = kelprun::u8;
using i64 = kelprun::i64;

// Wave 0 is stereo and loops over samples 100 to 200 inside a length of 400. Wave 1 has no loop
// and another format. Many expected numbers below derive from these values, so a change here moves
// them too.
sw::ZqvdImage two_waves() {
  sw::ZqvdImage image;
  image.name = "bank";
  sw::ZqvdWave looped;
  looped.name = "loop";
  looped.channels = 2;
  looped.rate = 22050;
  looped.start = 0;
  looped.end = 400;
  looped.loop_start = 100;
  looped.loop_end = 200;
  looped.loop_count = 1;
  // Wave info reports 224 for this size, the 112 times the two channels, while wave 1's 999 comes
  // back unchanged.
  looped.data_size = 112;
  looped.markers = {{"m0", 10, 7}, {"m1", 300, -2}};
  sw::ZqvdWave plain;
  plain.format = 4;
  plain.end = 50;
  plain.data_size = 999;
  image.waves = {looped, plain};
  image.body.assign(64, 0x55);
  return image;
}

// Writes the lowest byte first, so 0x40000000 becomes 00 00 00 40. The offset isn't checked: the
// four bytes from it must lie inside the vector.
void put_word(std::vector<u8>& bytes, long at, u32 value) {
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(at + i)] = static_cast<u8>(value >> (8 * i));
}

// Three opens and one close leave 62 of the 64 slots free. The third open gets 61 although 63 is
// free again, because a closed id queues behind the ids not yet used.
TEST_F(ZqvResTest, IdsComeHighestFirstAndClosedSlotsGoToTheBack) {
  const auto image = sw::write_zqvd(two_waves());
  EXPECT_EQ(open(image), 63);
  EXPECT_EQ(open(image, 1), 62);
  op(symbols::sym_zqvResClose, {63});
  EXPECT_EQ(open(image, 2), 61);
  EXPECT_EQ(op(symbols::sym_zqvResGetFreeSlotCount, {}), 62);
  // The call returns the count and writes the ids to kOut in the order of opening, 62 before 61.
  EXPECT_EQ(op(symbols::sym_zqvResGetUsedIds, {kOut}), 2);
  EXPECT_EQ(out(0), 62);
  EXPECT_EQ(out(1), 61);
  EXPECT_EQ(op(symbols::sym_zqvResFindName, {g.text("bank")}), 62);  // first in order of opening
  EXPECT_EQ(op(symbols::sym_zqvResFindName, {g.text("none")}), 0);
}

// Each refusal has its own message in a log that isn't cleared between the steps, so every check
// searches for a different text. The free count of 64 then shows that neither open kept a slot.
TEST_F(ZqvResTest, RefusedImagesTakeNoSlot) {
  std::vector<u8> image = sw::write_zqvd(two_waves());
  const u32 at = place(image);
  // The size is right and only the address is moved by 4, so the alignment check alone can refuse
  // this open.
  EXPECT_EQ(op(symbols::sym_zqvResOpen, {at + 4, static_cast<u32>(image.size())}), -1);
  EXPECT_NE(g.print_log().find("resource alignment error"), std::string::npos);
  image[0] = 'X';
  EXPECT_EQ(open(image), -1);
  EXPECT_NE(g.print_log().find("invalid resource data"), std::string::npos);
  EXPECT_EQ(op(symbols::sym_zqvResGetFreeSlotCount, {}), 64);
  // No resource was opened under id 5: the count is 0 and the message names both the function and
  // the id.
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveCount, {5}), 0);
  EXPECT_NE(g.print_log().find("zqvResGetWaveCount unknown ID (5)"), std::string::npos);
}

// A broken chunk size ends the walk: the chunks at and after it are missing, those before stay.
TEST_F(ZqvResTest, BrokenChunkSizesEndTheWalk) {
  sw::ZqvdImage source = two_waves();
  // The envelope gives the image an ADSR chunk behind WAVE. Without it the lookup after a broken
  // WAVE size would prove nothing.
  source.envelopes = {0x12345678};
  const auto written = sw::write_zqvd(source);
  const long wave = sw::zqvd_chunk_offset(written, "WAVE");
  const long adsr = sw::zqvd_chunk_offset(written, "ADSR");
  ASSERT_GT(adsr, wave);
  struct Case {
    u32 size;
    bool waves_stay;
  };
  // As signed 32-bit numbers the first two sizes are -8 and -1, which would lead a plain addition
  // backwards. The third is positive but reaches far past the image. In each case the open itself
  // still succeeds.
  for (const Case c : {Case{0xFFFFFFF8u, false}, Case{0xFFFFFFFFu, false}, Case{0x7FFFFFF0u, false}}) {
    std::vector<u8> image = written;
    // The offset from zqvd_chunk_offset lies just behind the chunk's size word, so the size is at
    // -4. The count that the next test overwrites is at +4.
    put_word(image, wave - 4, c.size);
    const i32 id = open(image);
    ASSERT_GE(id, 0);
    EXPECT_EQ(op(symbols::sym_zqvResGetWaveCount, {u32(id)}), 0) << c.size;
    EXPECT_EQ(op(symbols::sym_zqvResFindAdsr, {u32(id), 0}), 0) << c.size;
    op(symbols::sym_zqvResClose, {u32(id)});
  }
  // A header size past the image's end: only what lies inside the image is read.
  std::vector<u8> image = written;
  put_word(image, 8, 0xFFFFFFF0u);
  // The cut keeps one word after the ADSR size. WAVE lies wholly before it, so both waves are
  // still found.
  const i32 id = open(std::vector<u8>(image.begin(), image.begin() + adsr + 4));
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveCount, {u32(id)}), 2);
  EXPECT_EQ(op(symbols::sym_zqvResFindAdsr, {u32(id), 0}), 0);  // its entry is cut off
}

// A count of 0x40000000 times any entry size that is a multiple of 4 wraps to 0 in 32 bits, so a
// check on the wrapped product would let it through. The count must instead fall to what the chunk
// can hold: at least the two real waves, and below 8.
TEST_F(ZqvResTest, CountsLargerThanTheirChunkAreCut) {
  std::vector<u8> image = sw::write_zqvd(two_waves());
  put_word(image, sw::zqvd_chunk_offset(image, "WAVE") + 4, 0x40000000u);
  const i32 id = open(image);
  const i32 count = op(symbols::sym_zqvResGetWaveCount, {u32(id)});
  EXPECT_GE(count, 2);
  EXPECT_LT(count, 8);
  // The cut count is also the limit for lookups: the first index past it is refused.
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveInfo, {u32(id), u32(count), 0}), 0);
}

// One body goes through its states: inside the image, absent, named by a file path, and attached
// from memory. The word at kOut tells the kinds apart, 1 for a path and 0 otherwise.
TEST_F(ZqvResTest, BodiesInlineSeparateAndFromAFile) {
  sw::ZqvdImage source = two_waves();
  const auto inline_image = sw::write_zqvd(source);
  const i32 inline_id = open(inline_image);
  const u32 header = static_cast<u32>(op(symbols::sym_zqvResGetHeaderSize, {kImages}));
  EXPECT_EQ(op(symbols::sym_zqvResGetBodySize, {kImages}), 64);
  EXPECT_EQ(g.word(kImages + 12) >> 31, 1u);
  // An inline body begins directly behind the header, so its address is the image's address plus
  // the header size.
  EXPECT_EQ(g.call(symbols::sym_zqvResGetBody, {u32(inline_id), kOut}), kImages + header);
  EXPECT_EQ(out(0), 0);

  source.inline_body = false;
  const i32 id = open(source, 1);
  // The 7 is a marker: reading 0 afterwards proves that the call wrote the word even though it
  // returned no body.
  g.set_word(kOut, 7);
  EXPECT_EQ(g.call(symbols::sym_zqvResGetBody, {u32(id), kOut}), 0u);
  EXPECT_EQ(out(0), 0);
  EXPECT_EQ(g.call(symbols::sym_zqvResGetInlineBody, {kImages + 0x10000}), 0u);
  // The path of 300 characters comes back as its first 255, so a longer path is shortened and the
  // call still returns 1.
  EXPECT_EQ(op(symbols::sym_zqvResAttachBodyFile, {u32(id), g.text(std::string(300, 'p')), 2048}), 1);
  const u32 path = g.call(symbols::sym_zqvResGetBody, {u32(id), kOut});
  EXPECT_EQ(out(0), 1);
  EXPECT_EQ(text_at(path), std::string(255, 'p'));
  // Attaching memory replaces the file attached before, and the kind goes back from 1 to 0.
  EXPECT_EQ(op(symbols::sym_zqvResAttachBody, {u32(id), kImages}), 1);
  EXPECT_EQ(g.call(symbols::sym_zqvResGetBody, {u32(id), kOut}), kImages);
  EXPECT_EQ(out(0), 0);
}

// A new resource starts with its own id in all four banks and with category -1, meaning none set.
TEST_F(ZqvResTest, BanksCategoriesAndUserData) {
  const i32 id = open(two_waves());
  for (u32 bank = 0; bank < 4; ++bank) EXPECT_EQ(op(symbols::sym_zqvResGetBank, {u32(id), bank}), id);
  // Bank 2 accepts 9 although no resource is open under that id, so setting a bank doesn't look
  // the id up.
  EXPECT_EQ(op(symbols::sym_zqvResSetBank, {u32(id), 2, 9}), 1);
  EXPECT_EQ(op(symbols::sym_zqvResGetBank, {u32(id), 2}), 9);
  EXPECT_EQ(op(symbols::sym_zqvResGetBank, {u32(id), 4}), -1);
  EXPECT_NE(g.print_log().find("out of bank index (4)"), std::string::npos);
  EXPECT_EQ(op(symbols::sym_zqvResGetCategory, {u32(id)}), -1);
  // Categories -1 to 31 are accepted. The loop ends on 31, and reading 31 after the two refusals
  // shows that they changed nothing.
  for (const int category : {-1, 0, 31}) EXPECT_EQ(op(symbols::sym_zqvResSetCategory, {u32(id), u32(category)}), 1);
  EXPECT_EQ(op(symbols::sym_zqvResSetCategory, {u32(id), 32}), 0);
  EXPECT_EQ(op(symbols::sym_zqvResSetCategory, {u32(id), u32(-2)}), 0);
  EXPECT_EQ(op(symbols::sym_zqvResGetCategory, {u32(id)}), 31);
  op(symbols::sym_zqvResSetUserData, {u32(id), 0xabcd});
  EXPECT_EQ(g.call(symbols::sym_zqvResGetUserData, {u32(id)}), 0xabcdu);
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvResGetResName, {u32(id)})), "bank");
}

TEST_F(ZqvResTest, WaveRecordsInfoAndBuiltInNoise) {
  const i32 id = open(two_waves());
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveInfo, {u32(id), 0, kOut}), 1);
  // The fourth value is 200, the loop's end, not the wave's end of 400. Wave 1 has no loop, so it
  // gives its end, 50, and then -1 in the next place.
  const std::vector<i32> looped = {3, 2, 22050, 200, 100, 0, 0, 0, 224};
  for (int n = 0; n < 9; ++n) EXPECT_EQ(out(n), looped[static_cast<std::size_t>(n)]) << n;
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveInfo, {u32(id), 1, kOut}), 1);
  EXPECT_EQ(out(3), 50);
  EXPECT_EQ(out(4), -1);
  EXPECT_EQ(out(8), 999);  // ATRAC3: the size as stored
  EXPECT_EQ(op(symbols::sym_zqvResIsWaveLoop, {u32(id), 0}), 1);
  EXPECT_EQ(op(symbols::sym_zqvResIsWaveLoop, {u32(id), 1}), 0);
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvResReqToName, {u32(id), 0, 0, 0})), "loop");

  // An image without waves of its own shows that the noise records don't come from the resource.
  const i32 empty = open(sw::ZqvdImage{}, 1);
  struct Noise {
    i32 wave;
    bool found;
    u32 clock;
  };
  // The clock is the wave number plus 1000: -1000 gives 0 and -936 gives 64. The neighbours -1001
  // and -935 fall outside and find nothing.
  for (const Noise n : {Noise{-1000, true, 0}, Noise{-936, true, 64}, Noise{-935, false, 0}, Noise{-1001, false, 0}}) {
    const u32 record = g.call(symbols::sym_zqvResFindWave, {u32(empty), u32(n.wave), 0});
    ASSERT_EQ(record != 0, n.found) << n.wave;
    if (!n.found) continue;
    EXPECT_EQ(g.word(record + 16), n.clock);
    EXPECT_EQ(g.word(record + 12), 44100u);
    EXPECT_EQ(g.word(record + 36), 0xFFFFFFFFu);
  }
}

// Wave 0 plays its loop once more, so 250 played samples are at 150 and 350 are at 250. An endless
// loop gives 100 + (350 - 100) % 100 = 150, and a negative count acts the same. Flag 0x20 ignores
// the loop and stops at the end. Flag 0x10 repeats the whole wave, 450 - 400 = 50. With both set,
// 0x20 wins.
TEST_F(ZqvResTest, SamplePositionsFollowTheLoopAndThePlayFlags) {
  sw::ZqvdImage image = two_waves();
  sw::ZqvdWave endless = image.waves[0];
  endless.loop_count = 0;
  sw::ZqvdWave negative = image.waves[0];
  negative.loop_count = -3;
  sw::ZqvdWave no_rate = image.waves[1];
  no_rate.rate = 0;
  image.waves = {image.waves[0], endless, negative, image.waves[1], no_rate};
  const i32 id = open(image);
  struct Case {
    u32 wave;
    i64 played;
    int flags;
    i64 expected;
  };
  const Case cases[] = {
      {0, 150, 0, 150}, {0, 250, 0, 150}, {0, 300, 0, 200}, {0, 350, 0, 250},
      {1, 350, 0, 150}, {1, 1000000000000ll, 0, 100}, {2, 350, 0, 150},
      {0, 350, 0x20, 350}, {0, 500, 0x20, 400}, {0, 450, 0x10, 50}, {0, 450, 0x30, 400},
      {3, 70, 0, 50}, {3, 70, 0x10, 20},
  };
  for (const Case& c : cases) {
    // The played count is 64 bits wide and goes in as two words, low word first. The result is
    // read back the same way, which the row of 1000000000000 needs.
    g.call(symbols::sym_zqv_res_sample_pos, {u32(id), c.wave, static_cast<u32>(c.played),
                                             static_cast<u32>(c.played >> 32), u32(c.flags)});
    const i64 got = static_cast<i64>(g.word(symbols::sym_zqv_res_position)) |
                    static_cast<i64>(g.word(symbols::sym_zqv_res_position + 4)) << 32;
    EXPECT_EQ(got, c.expected) << c.wave << " " << c.played << " " << c.flags;
  }
  g.call(symbols::sym_zqv_res_sample_pos, {u32(id), 9, 0, 0, 0});
  EXPECT_EQ(static_cast<i32>(g.word(symbols::sym_zqv_res_position)), -1);
  const float half = 0.5f;
  // Times are passed as the bits of a float: half a second at 22050 is 11025 samples.
  u32 bits;
  std::memcpy(&bits, &half, 4);
  g.call(symbols::sym_zqv_res_time_to_pos, {u32(id), 0, 0, 0, bits});
  EXPECT_EQ(g.word(symbols::sym_zqv_res_position), 11025u);
  // With 1 as the third argument the position is 100 samples lower. In this wave 100 is both the
  // loop's start and its length.
  g.call(symbols::sym_zqv_res_time_to_pos, {u32(id), 0, 1, 0, bits});
  EXPECT_EQ(g.word(symbols::sym_zqv_res_position), 11025u - 100u);
  // The result is a double kept in two words, low word first, and is put together by copying its
  // bytes.
  auto seconds = [&] {
    double value;
    const u32 words[2] = {g.word(symbols::sym_zqv_res_seconds), g.word(symbols::sym_zqv_res_seconds + 4)};
    std::memcpy(&value, words, 8);
    return value;
  };
  g.call(symbols::sym_zqv_res_pos_to_time, {u32(id), 0, 250, 1, 0});
  EXPECT_DOUBLE_EQ(seconds(), 150.0 / 22050.0);
  g.call(symbols::sym_zqv_res_pos_to_time, {u32(id), 4, 250, 0, 0});
  EXPECT_EQ(seconds(), 0.0);  // no rate: no time rather than a division by zero
  // A wave that doesn't exist gives -1, which keeps it apart from the 0 of a wave without a rate.
  g.call(symbols::sym_zqv_res_pos_to_time, {u32(id), 12, 250, 0, 0});
  EXPECT_EQ(seconds(), -1.0);
}

TEST_F(ZqvResTest, MarkersOfAWave) {
  const i32 id = open(two_waves());
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveMarkerCount, {u32(id), 0}), 2);
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveMarkerCount, {u32(id), 1}), 0);
  // The record holds the name's address, the position and the signed value, in that order. Index 2
  // equals the count and is refused.
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveMarkerInfo, {u32(id), 0, 1, kOut}), 1);
  EXPECT_EQ(text_at(g.word(kOut)), "m1");
  EXPECT_EQ(out(1), 300);
  EXPECT_EQ(out(2), -2);
  EXPECT_EQ(op(symbols::sym_zqvResGetWaveMarkerInfo, {u32(id), 0, 2, kOut}), 0);
  EXPECT_NE(g.call(symbols::sym_zqvResGetWaveMarkerTop, {u32(id), 0, kOut}), 0u);
  EXPECT_EQ(out(0), 2);
}

TEST_F(ZqvResTest, SequencesRegionsEnvelopesAndConfigurationTexts) {
  sw::ZqvdImage image;
  sw::ZqvdSequence first{true, 1, "seq-a", 0, 96, {1, 2, 3}};
  // The absent sequence still counts, so set 0 reports 2, but looking it up gives 0. Set 1 is
  // absent as a whole and reports 0.
  sw::ZqvdSequence missing;
  missing.present = false;
  image.sequence_sets = {{true, {first, missing}}, {false, {}}};
  sw::ZqvdRegion low;
  low.low_note = 0;
  low.high_note = 59;
  low.padding = 8;
  sw::ZqvdRegion high;
  high.name = "upper";
  high.low_note = 60;
  high.high_note = 127;
  high.wave = 3;
  image.region_sets = {{low, high}, {}};
  image.envelopes = {0x11112222u};
  image.conf_texts = {"zqv-a=1", ""};
  const i32 id = open(image);
  // Set number -1 asks for the number of sets instead of the sequences in one.
  EXPECT_EQ(op(symbols::sym_zqvResGetSeqCount, {u32(id), u32(-1)}), 2);
  EXPECT_EQ(op(symbols::sym_zqvResGetSeqCount, {u32(id), 0}), 2);
  EXPECT_EQ(op(symbols::sym_zqvResGetSeqCount, {u32(id), 1}), 0);
  const u32 sequence = g.call(symbols::sym_zqvResFindSeq, {u32(id), 0, 0});
  ASSERT_NE(sequence, 0u);
  // The division, 96, fills the upper half of this word, and the format, 0, the lower half.
  EXPECT_EQ(g.word(sequence + 8), 96u << 16);
  EXPECT_EQ(g.word(sequence + 16), 3u);
  EXPECT_EQ(g.call(symbols::sym_zqvResFindSeq, {u32(id), 0, 1}), 0u);
  EXPECT_EQ(g.call(symbols::sym_zqvResFindSeq, {u32(id), 1, 0}), 0u);
  EXPECT_EQ(op(symbols::sym_zqvResIsSeqLoop, {u32(id), 0, 0}), 1);
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvResReqToName, {u32(id), 2, 0, 0})), "seq-a");

  const u32 region = g.call(symbols::sym_zqvResFindRgn, {u32(id), 0, kOut});
  ASSERT_NE(region, 0u);
  EXPECT_EQ(out(0), 2);
  const u32 next = g.call(symbols::sym_zqvResNextRgn, {u32(id), region});
  EXPECT_EQ(next, region + 64);
  // Finding wave 3 here shows that the step of 64 bytes landed on the second region.
  EXPECT_EQ(g.word(next + 52), 3u);
  EXPECT_EQ(g.call(symbols::sym_zqvResFindRgn, {u32(id), 1, kOut}), 0u);
  // For request type 1 the last argument is a note. Note 70 falls in 60 to 127 and finds the named
  // region, while 30 falls in the region without a name.
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvResReqToName, {u32(id), 1, 0, 70})), "upper");
  EXPECT_EQ(g.call(symbols::sym_zqvResReqToName, {u32(id), 1, 0, 30}), 0u);  // no named region
  EXPECT_EQ(g.call(symbols::sym_zqvResReqToName, {u32(id), 7, 0, 0}), 0u);
  EXPECT_NE(g.print_log().find("unknown request type (7)"), std::string::npos);

  EXPECT_EQ(g.call(symbols::sym_zqvResFindAdsr, {u32(id), 0}), 0x11112222u);
  EXPECT_EQ(g.call(symbols::sym_zqvResFindAdsr, {u32(id), 1}), 0u);
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvResFindConf, {u32(id), 0})), "zqv-a=1");
  // An empty text still has an address, so callers can tell it from a missing text, which gives 0.
  const u32 empty = g.call(symbols::sym_zqvResFindConf, {u32(id), 1});
  EXPECT_NE(empty, 0u);
  EXPECT_EQ(text_at(empty), "");
  EXPECT_EQ(g.call(symbols::sym_zqvResFindConf, {u32(id), 2}), 0u);
  // The kinds are numbered like the request types above: 0 waves, 1 regions, 2 sequences. This
  // image has no waves, so kind 0 can't play.
  for (const u32 kind : {0u, 1u, 2u}) EXPECT_EQ(op(symbols::sym_zqvResCanPlay, {u32(id), kind}), kind == 0 ? 0 : 1);
}

// Closing stops the resource's sounds first (their stop lets the holds go) and returns when
// no user holds it; a hold that never ends stops the game after 1,000 idle rounds of 1 ms.
TEST_F(ZqvResTest, ClosingWaitsForItsUsers) {
  g.call(symbols::sym_zqv_res_hook_sounds, {});
  const i32 id = open(two_waves());
  EXPECT_EQ(op(symbols::sym_zqvResUseBegin, {u32(id)}), 1);
  EXPECT_EQ(op(symbols::sym_zqvResUseBegin, {u32(id)}), 1);
  // The answer is 1 with two holds out, so it tells that the resource is in use, not how often.
  EXPECT_EQ(op(symbols::sym_zqvResSyncUse, {u32(id), 0}), 1);
  g.set_var(symbols::sym_zqv_res_held, 2);
  op(symbols::sym_zqvResClose, {u32(id)});
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_res_stops)), 1);
  // Both holds were still out when the sounds were stopped, so the stop came before any waiting.
  // The delay count of 0 below confirms that no round was idle.
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_res_stop_refs)), 2);
  EXPECT_EQ(op(symbols::sym_zqvResGetFreeSlotCount, {}), 64);
  EXPECT_EQ(g.delays(), 0);

  const i32 stuck = open(two_waves());
  EXPECT_EQ(op(symbols::sym_zqvResUseBegin, {u32(stuck)}), 1);
  EXPECT_THROW(op(symbols::sym_zqvResClose, {u32(stuck)}), std::runtime_error);
  // Of the 1,000 rounds the last gives up without a delay, which leaves 999.
  EXPECT_EQ(g.delays(), 999);
  op(symbols::sym_zqvResUseEnd, {u32(stuck)});  // the library can shut down again
}

TEST_F(ZqvResTest, ClosingResourcesRefuseNewUsers) {
  const i32 id = open(two_waves());
  EXPECT_EQ(op(symbols::sym_zqvResUseBegin, {u32(id)}), 1);
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(id)}), 1);
  op(symbols::sym_zqvResUseEnd, {u32(id)});
  op(symbols::sym_zqvResClose, {u32(id)});
  EXPECT_EQ(op(symbols::sym_zqvResUseBegin, {u32(id)}), 0);
  // There are 64 slots, so 70 lies outside the table. It is refused like the closed id before it.
  EXPECT_EQ(op(symbols::sym_zqvResUseBegin, {70}), 0);
}

}  // namespace
}  // namespace zqv_test
