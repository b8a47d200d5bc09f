/*
 * Drives the MPEG library through its guest calls and checks the results in v0 and in guest
 * memory. Generated movies go through the full path: the ring is filled, access units are taken
 * and decoded, and the output is compared with the source pictures or with a direct decode of the
 * same frames. Smaller sound-only files serve the tests of ring accounting, cut input and refused
 * arguments. A test begins with open, which sets up ring, context and streams; packets must then
 * be put before units can be taken, and taking units is what frees packets again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "direct_decode.h"
#include "mpeg_fixture.h"
#include "real_frames.h"
#include "talvok/mpeg/mpeg.h"
#include "talvok/mpeg/picture_conversion.h"

namespace talvok::test {
namespace {

// In ticks of the 90 kHz clock of MPEG time stamps: 90000 / 3003 is about 29.97 pictures a second.
constexpr i64 kPictureStep = 3003;
constexpr i64 kAudioStep = 4179;

struct LosslessMovie {
  MovieContent content;
  std::vector<std::vector<u8>> frames;
  std::vector<u8> file;
};

// Built on the first call and then shared as a constant by the tests that use it, so the encoding
// is done once. Four pictures are stamped 90000, 93003, 96006 and 99009, and sound frame 2 gets
// 90000 + 2 * 4179 = 98358. If encoding fails the file is empty, which the tests assert before
// using it.
const LosslessMovie& lossless_movie() {
  static const LosslessMovie movie = [] {
    LosslessMovie m;
    m.frames = atrac3plus_frames(6, 376, 2, 5);
    for (int n = 0; n < 4; ++n) {
      m.content.pictures.push_back(band_picture(n));
      m.content.picture_pts.push_back(90000 + kPictureStep * n);
    }
    for (std::size_t k = 0; k < m.frames.size(); ++k) {
      m.content.audio.push_back({m.frames[k], 90000 + kAudioStep * static_cast<i64>(k)});
    }
    m.file = write_movie(m.content);
    return m;
  }();
  return movie;
}

// The pictures are coded without loss, so planes and converted strips can be compared for equality
// instead of within a tolerance.
TEST_F(MpegTest, LosslessPicturesAndTheirStripsComeBackExactly) {
  const LosslessMovie& movie = lossless_movie();
  ASSERT_FALSE(movie.file.empty()) << "libx264 could not encode";
  open(movie.file, 2560);
  put_all();
  // open left the stream size at kOuts + 4. It must be the file without its header.
  EXPECT_EQ(rt.memory.load32(kOuts + 4), movie.file.size() - kMpegHeaderBytes);
  const u32 bytes = call(kPictureBytes, {kHandle, 1, 480, 272});
  ASSERT_EQ(bytes, static_cast<u32>(MPEG_PICTURE_BYTES(480, 272)));
  ASSERT_EQ(call(kMakePicture, {kHandle, 1, 480, 272, kPicture}), 0u);
  for (std::size_t n = 0; n < movie.content.pictures.size(); ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(call(kGetAvcAu, {kHandle, avc_stream, kAvcUnit, kOuts + 8}), 0u);
    EXPECT_EQ(stamp_of(kAvcUnit), movie.content.picture_pts[n]);
    ASSERT_EQ(call(kAvcDecode, {kHandle, kAvcUnit, kPicture, kOuts + 12}), 0u);
    // The decode call reports through this word how many pictures came out: one for each unit,
    // with no delay.
    ASSERT_EQ(rt.memory.load32(kOuts + 12), 1u);
    const MoviePicture& source = movie.content.pictures[n];
    std::vector<u8> y(source.y.size()), cb(source.cb.size()), cr(source.cr.size());
    // The planes lie one after another behind the picture header. At 480 by 272, cb starts 130560
    // bytes into the planes and cr 163200.
    rt.memory.copy_out(kPicture + kMpegPictureHeaderBytes, y);
    rt.memory.copy_out(kPicture + kMpegPictureHeaderBytes + static_cast<u32>(y.size()), cb);
    rt.memory.copy_out(kPicture + kMpegPictureHeaderBytes + static_cast<u32>(y.size() + cb.size()), cr);
    EXPECT_EQ(y, source.y);
    EXPECT_EQ(cb, source.cb);
    EXPECT_EQ(cr, source.cr);
    // The four strips the movie player draws, each against the conversion of the source.
    const struct {
      u32 column, width;
    } strips[] = {{0, 128}, {128, 128}, {256, 128}, {384, 96}};
    for (const auto& strip : strips) {
      ASSERT_EQ(call(kConvert, {kHandle, kPicture, kStrip, strip.column, strip.width}), 0u);
      // Mismatches are counted and checked once per strip, because a wrong conversion could
      // otherwise print up to 128 * 272 = 34816 failures.
      int wrong = 0;
      for (u32 line = 0; line < 272; ++line) {
        for (u32 x = 0; x < strip.width; ++x) {
          const u32 at = strip.column + x;
          const u32 want = ycbcr_to_rgba(source.y[line * 480 + at], source.cb[line / 2 * 240 + at / 2],
                                         source.cr[line / 2 * 240 + at / 2]);
          // Rows in the strip buffer are packed at the strip's own width, so the stride changes
          // with the 96 wide last strip.
          wrong += rt.memory.load32(kStrip + 4 * (line * strip.width + x)) != want;
        }
      }
      EXPECT_EQ(wrong, 0) << "strip at column " << strip.column;
    }
  }
  EXPECT_EQ(call(kGetAvcAu, {kHandle, avc_stream, kAvcUnit, kOuts + 8}), static_cast<u32>(kMpegErrorNoAccessUnit));
  EXPECT_EQ(call(kAvcDecodeStop, {kHandle, kPicture, kOuts + 12}), 0u);
  EXPECT_EQ(rt.memory.load32(kOuts + 12), 0u) << "one-thread decoding without B pictures holds none back";
  EXPECT_LT(call(kRingFree, {kRing}), 2560u) << "the sound units still hold their packets";
  // Drains the sound queue; the loop ends at the first nonzero result. With both queues empty the
  // whole ring has to be free again.
  while (call(kGetAtracAu, {kHandle, atrac_stream, kAtracUnit, kOuts + 8}) == 0) {
  }
  EXPECT_EQ(call(kRingFree, {kRing}), 2560u);
}

// Decodes the same sound frames once through the guest calls and once directly, and expects
// identical samples, so the demuxing and the unit records must pass the frames on unchanged.
TEST_F(MpegTest, SoundUnitsDecodeAsTheFramesDoDirectly) {
  const LosslessMovie& movie = lossless_movie();
  ASSERT_FALSE(movie.file.empty());
  open(movie.file, 2560);
  put_all();
  u32 sizes[2] = {};
  ASSERT_EQ(call(kAtracEsSize, {kHandle, kOuts + 16, kOuts + 20}), 0u);
  // Fetches both reported sizes in one copy, as the call was given neighbouring words for them.
  rt.memory.copy_out(kOuts + 16, {reinterpret_cast<u8*>(sizes), 8});
  EXPECT_EQ(sizes[1], static_cast<u32>(kMpegAtracOutputBytes));
  const std::vector<std::vector<kelprun::i16>> direct =
      direct_decode(DecoderParams{kCodecAtrac3plus, 2, 376, 0}, movie.frames);
  ASSERT_EQ(direct.size(), movie.frames.size());
  for (std::size_t k = 0; k < movie.frames.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(call(kGetAtracAu, {kHandle, atrac_stream, kAtracUnit, kOuts + 8}), 0u);
    EXPECT_EQ(stamp_of(kAtracUnit), movie.content.audio[k].pts);
    EXPECT_EQ(rt.memory.load32(kAtracUnit + offsetof(MpegAccessUnit, es_size)), 376u);
    ASSERT_EQ(call(kAtracDecode, {kHandle, kAtracUnit, kAtracOut, k == 0 ? 1u : 0u}), 0u);
    std::vector<kelprun::i16> samples(kMpegAtracSamples * 2);
    rt.memory.copy_out(kAtracOut, {reinterpret_cast<u8*>(samples.data()), kMpegAtracOutputBytes});
    std::vector<kelprun::i16> want = direct[k];
    // The guest call delivers a full unit of samples. Where the direct result is shorter, the rest
    // is expected to be zeros.
    want.resize(samples.size(), 0);
    EXPECT_EQ(samples, want);
  }
  EXPECT_EQ(call(kGetAtracAu, {kHandle, atrac_stream, kAtracUnit, kOuts + 8}),
            static_cast<u32>(kMpegErrorNoAccessUnit));
}

// Lossy coding changes the pixels, so the two runs are compared with each other rather than with
// the source.
TEST_F(MpegTest, ALossyMovieDecodesToTheSamePicturesEveryRun) {
  MovieContent content;
  content.quantiser = 30;
  for (int n = 0; n < 12; ++n) {
    MoviePicture p = band_picture(n % 4);
    // Adds a pattern of 0 to 22 that shifts with n, so the twelve pictures differ although they
    // come from four base pictures. The cast wraps: 235 + 22 would become 1.
    for (std::size_t at = 0; at < p.y.size(); ++at) p.y[at] = static_cast<u8>(p.y[at] + (at * 7 + n * 13) % 23);
    content.pictures.push_back(std::move(p));
    content.picture_pts.push_back(kPictureStep * n);
  }
  const std::vector<u8> file = write_movie(content);
  ASSERT_FALSE(file.empty());
  std::vector<std::vector<u8>> runs;
  for (int run = 0; run < 2; ++run) {
    open(file, 2560);
    put_all();
    ASSERT_EQ(call(kMakePicture, {kHandle, 1, 480, 272, kPicture}), 0u);
    std::vector<u8> planes;
    while (call(kGetAvcAu, {kHandle, avc_stream, kAvcUnit, kOuts + 8}) == 0) {
      ASSERT_EQ(call(kAvcDecode, {kHandle, kAvcUnit, kPicture, kOuts + 12}), 0u);
      ASSERT_EQ(rt.memory.load32(kOuts + 12), 1u);
      std::vector<u8> y(480 * 272);
      rt.memory.copy_out(kPicture + kMpegPictureHeaderBytes, y);
      planes.insert(planes.end(), y.begin(), y.end());
    }
    EXPECT_EQ(planes.size(), 12u * 480 * 272);
    // The handle is given back so that the second run opens with a fresh context and decoder.
    ASSERT_EQ(call(kDelete, {kHandle}), 0u);
    runs.push_back(std::move(planes));
  }
  EXPECT_EQ(runs[0], runs[1]);
  // Guards against a hollow pass, as two runs of blank pictures would also be equal.
  EXPECT_NE(runs[0], std::vector<u8>(runs[0].size(), 0));
}

// Sound-only packs, one unit a packet, so that packets free up one at a time.
std::vector<u8> sound_only_file(u32 units) {
  std::vector<StampedUnit> audio;
  // Each unit is 100 bytes filled with its own number, and the stamps start at 0.
  for (u32 k = 0; k < units; ++k) audio.push_back({std::vector<u8>(100, static_cast<u8>(k)), kAudioStep * k});
  return movie_file(pack_stream({}, audio));
}

// A ring of 8 takes 5 packets in one run. Taking four of the five units leaves one packet held and
// 7 free. The next run starts at packet 5, so it gets the 3 packets up to the end of the ring and
// then 4 at its start, which needs two callbacks; the total put is 5 + 7 = 12.
TEST_F(MpegTest, PutCallsTheCallbackOncePerContiguousRunOfFreePackets) {
  open(sound_only_file(20), 8);
  ASSERT_EQ(put(5), 5u);
  EXPECT_EQ(callback_calls(), (std::vector<CallbackCall>{{kRingData, 5, kCallbackArg}}));
  EXPECT_EQ(call(kRingFree, {kRing}), 3u);
  for (int k = 0; k < 4; ++k) ASSERT_EQ(call(kGetAtracAu, {kHandle, atrac_stream, kAtracUnit, kOuts + 8}), 0u);
  EXPECT_EQ(call(kRingFree, {kRing}), 7u) << "a packet stays used while its unit is queued";
  // Forgets the first put's call so that the comparison below sees just those of the second.
  callback_calls().clear();
  EXPECT_EQ(put(32), 7u) << "a put asks for no more than the free packets";
  EXPECT_EQ(callback_calls(), (std::vector<CallbackCall>{{kRingData + 5 * kMpegPacketBytes, 3, kCallbackArg},
                                                         {kRingData, 4, kCallbackArg}}));
  EXPECT_EQ(call(kRingFree, {kRing}), 0u);
  EXPECT_EQ(rt.memory.load32(kRing + offsetof(MpegRingbuffer, packets_free)), 0u);
  EXPECT_EQ(rt.memory.load32(kRing + offsetof(MpegRingbuffer, packets_put)), 12u);
}

TEST_F(MpegTest, AFileCutInsideAPacketFailsThePut) {
  std::vector<u8> file = sound_only_file(6);
  // Leaves the last packet incomplete, which makes the fixture's callback answer -1. The put has
  // to hand that on and count a read error.
  file.resize(file.size() - 1000);
  open(file, 64);
  EXPECT_EQ(static_cast<kelprun::i32>(put(32)), -1);
  EXPECT_NE(mpeg_statistics_text().find("1 read errors"), std::string::npos) << mpeg_statistics_text();
}

TEST_F(MpegTest, FlushForgetsEveryUnitAndFreesTheRing) {
  const LosslessMovie& movie = lossless_movie();
  ASSERT_FALSE(movie.file.empty());
  open(movie.file, 2560);
  ASSERT_EQ(put(16), 16u);
  // Nothing has been taken yet, so the 16 packets are still held: 2560 - 16 = 2544 are free until
  // the flush.
  EXPECT_EQ(call(kRingFree, {kRing}), 2560u - 16u);
  ASSERT_EQ(call(kFlush, {kHandle}), 0u);
  EXPECT_EQ(call(kRingFree, {kRing}), 2560u);
  EXPECT_EQ(call(kGetAtracAu, {kHandle, atrac_stream, kAtracUnit, kOuts + 8}), static_cast<u32>(kMpegErrorNoAccessUnit));
}

TEST_F(MpegTest, CallsWithBadRecordsAreRefused) {
  open(sound_only_file(2), 16);
  rt.memory.store32(kOuts + 32, 0x08F05000);  // a handle word leading to no context
  // Overwrites the mode 3 that open stored and used in this record.
  rt.memory.store32(kModeRecord + 4, 1);
  std::vector<u8> not_a_header(kMpegHeaderBytes, 0);
  rt.memory.copy_in(kHeader + 0x1000, not_a_header);
  // Each row spoils one argument or asks too early, while the rest stays valid, so that the
  // expected error has a single cause. A get before any put is a proper call and therefore earns
  // the no-unit error instead of the bad-value one.
  const struct {
    const char* what;
    u32 nid;
    std::vector<u32> args;
    kelprun::i32 error;
  } cases[] = {
      {"a handle without context", kGetAvcAu, {kOuts + 32, avc_stream, kAvcUnit, 0}, kMpegErrorBadValue},
      {"a stream of the other kind", kGetAvcAu, {kHandle, atrac_stream, kAvcUnit, 0}, kMpegErrorBadValue},
      {"a unit outside memory", kGetAtracAu, {kHandle, atrac_stream, 0x7FFFFFF0, 0}, kMpegErrorBadValue},
      {"no unit before a put", kGetAvcAu, {kHandle, avc_stream, kAvcUnit, 0}, kMpegErrorNoAccessUnit},
      {"a pixel mode other than 3", kDecodeMode, {kHandle, kModeRecord}, kMpegErrorBadValue},
      {"a header without its mark", kStreamOffset, {kHandle, kHeader + 0x1000, kOuts}, kMpegErrorBadHeader},
      {"a picture never made", kAvcDecode, {kHandle, kAvcUnit, kPicture + 0x40000, kOuts}, kMpegErrorBadValue},
      {"an odd picture width", kPictureBytes, {kHandle, 1, 481, 272}, kMpegErrorBadValue},
      {"a strip outside the picture", kConvert, {kHandle, kPicture, kStrip, 480, 128}, kMpegErrorBadValue},
      {"a ring whose memory is short", kRingConstruct, {kRing + 64, 16, kRingData, 100, kReadCallback, 0},
       kMpegErrorBadValue},
  };
  // The picture must exist before the loop; otherwise the strip case would be refused for its
  // picture and not for its column.
  ASSERT_EQ(call(kMakePicture, {kHandle, 1, 480, 272, kPicture}), 0u);
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.nid, c.args), static_cast<u32>(c.error)) << c.what;
  }
  EXPECT_EQ(call(kDelete, {kHandle}), 0u);
  // The ring record outlives the context, so it can still be queried after the delete and reports
  // its 16 packets free.
  EXPECT_EQ(call(kRingFree, {kRing}), 16u);
  EXPECT_EQ(call(kGetAtracAu, {kHandle, atrac_stream, kAtracUnit, 0}), static_cast<u32>(kMpegErrorBadValue))
      << "a deleted handle";
}

}  // namespace
}  // namespace talvok::test
