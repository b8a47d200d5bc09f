// Movies: a 480 x 272 lossy H.264 stream of 300 pictures (libx264) with ATRAC3plus sound,
// through the MPEG calls as the movie player makes them (ring puts with the read callback,
// units, decoding, the four colour strips of each picture; the sound units are taken, not
// decoded), beside libavcodec decoding the same units directly. Per picture, and as a share of
// a picture's 33.367 ms.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <vector>

#include "movie_guest_driver.h"
#include "real_frames.h"
#include "talvok/movie_writer/movie_writer.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using namespace movie_guest;

constexpr int kPictures = 300;
// One picture lasts 2 x 1001 / 60000 = 0.033367 s, which is 3003 ticks of the 90 kHz clock the
// time stamps below count in.
constexpr double kPictureSeconds = 2 * 1001.0 / 60000;

// Draws picture n from n alone, so each run encodes the same stream. Chroma has half the width and
// half the height of luma (4:2:0).
talvok::test::MoviePicture moving_picture(int n) {
  talvok::test::MoviePicture p;
  p.y.resize(480 * 272);
  p.cb.resize(240 * 136);
  p.cr.resize(240 * 136);
  for (int line = 0; line < 272; ++line) {
    for (int x = 0; x < 480; ++x) {
      const bool block = (x + 480 - 3 * n % 480) % 480 < 96 && line / 40 == n % 6;
      p.y[line * 480 + x] = static_cast<u8>(block ? 220 : 16 + (x + line + 2 * n) % 200);
    }
  }
  for (int line = 0; line < 136; ++line) {
    for (int x = 0; x < 240; ++x) {
      p.cb[line * 240 + x] = static_cast<u8>(64 + (x + n) % 128);
      p.cr[line * 240 + x] = static_cast<u8>(64 + (line * 2 + n) % 128);
    }
  }
  return p;
}

struct BenchMovie {
  std::vector<std::vector<u8>> units;
  std::vector<u8> file;
};

// Built on the first call and kept, so both benchmarks decode the same units. Each calls it before
// its timed loop, which keeps the encoding out of the figures.
const BenchMovie& bench_movie() {
  static const BenchMovie movie = [] {
    BenchMovie m;
    talvok::test::MovieContent content;
    content.quantiser = 26;
    for (int n = 0; n < kPictures; ++n) {
      content.pictures.push_back(moving_picture(n));
      content.picture_pts.push_back(3003 * n);
    }
    const std::vector<std::vector<u8>> frames = talvok::test::atrac3plus_frames(32, 376, 2, 5);
    // Sound units are 4179 ticks apart (2048 samples at 44.1 kHz) and start while the pictures
    // last: 300 x 3003 = 900900 ticks gives k = 0 to 215. The generated frames are used again in
    // turn when k passes their number.
    for (int k = 0; k * 4179 < kPictures * 3003; ++k) content.audio.push_back({frames[k % frames.size()], 4179 * k});
    m.units = talvok::test::encode_h264(content);
    std::vector<talvok::test::StampedUnit> video;
    for (int n = 0; n < static_cast<int>(m.units.size()); ++n) video.push_back({m.units[n], 3003 * n});
    m.file = talvok::test::movie_file(talvok::test::pack_stream(video, content.audio));
    return m;
  }();
  return movie;
}

// An inverted rate is seconds divided by the count. An iteration of 3 s gives 0.01 s per picture
// and a share of 0.01 / 0.033367, about 0.30.
void report(benchmark::State& state) {
  const double pictures = static_cast<double>(state.iterations()) * kPictures;
  state.counters["us_per_picture"] =
      benchmark::Counter(pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["share_of_picture"] =
      benchmark::Counter(pictures * kPictureSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MovieThroughTheMpegCalls(benchmark::State& state) {
  const BenchMovie& movie = bench_movie();
  // The playing loop counts to kPictures, so a stream with another number of units is turned away
  // here.
  if (movie.units.size() != kPictures) {
    state.SkipWithError("libx264 could not encode");
    return;
  }
  kelprun::Runtime& rt = booted();
  for (auto _ : state) {
    open(rt, movie.file, kMostRingPackets);
    const u32 avc = call(rt, 0x42560F23, {kHandle, kMpegStreamAvc, 0});
    const u32 atrac = call(rt, 0x42560F23, {kHandle, kMpegStreamAtrac, 0});
    call(rt, 0x167AFD9E, {kHandle, call(rt, 0xA780CF7E, {kHandle}), kAvcUnit});
    call(rt, 0x167AFD9E, {kHandle, kAtracEs, kAtracUnit});
    call(rt, 0x67179B1B, {kHandle, 1, 480, 272, kPicture});
    int shown = 0;
    while (shown < kPictures) {
      const kelprun::i32 put_packets = put(rt, 32);
      // Sound units are taken until the call returns non-zero, though nothing uses them, before
      // the pictures are drained the same way.
      while (call(rt, 0xE1CE83A7, {kHandle, atrac, kAtracUnit, kOuts}) == 0) {
      }
      while (call(rt, 0xFE246728, {kHandle, avc, kAvcUnit, kOuts}) == 0) {
        call(rt, 0xF0EB1125, {kHandle, kAvcUnit, kPicture, kOuts});
        // Three strips of 128 columns and a last one of 96 cover the 480.
        for (const u32 column : {0u, 128u, 256u, 384u}) {
          call(rt, 0x31BD0272, {kHandle, kPicture, kStrip, column, column == 384 ? 96u : 128u});
        }
        ++shown;
      }
      // Ends the loop when the file is used up and the last put added nothing; without it a stream
      // that gives too few pictures would spin for ever. The count after the loop then reports the
      // shortfall.
      if (put_packets <= 0 && served().at >= movie.file.size()) break;
    }
    if (shown != kPictures) state.SkipWithError("not every picture came out");
    call(rt, 0x606A4649, {kHandle});
  }
  test_support::end_test_kernel();
  report(state);
}
BENCHMARK(BM_MovieThroughTheMpegCalls)->Unit(benchmark::kMillisecond);

void BM_BareLibavcodecDecoding(benchmark::State& state) {
  const BenchMovie& movie = bench_movie();
  for (auto _ : state) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // One thread, so the figure is the decoder's work on a single core.
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<u8> input;
    for (const std::vector<u8>& unit : movie.units) {
      // libavcodec may read past the end of a packet, so the unit is copied into a buffer with
      // zeroed padding after it; the packet's size leaves the padding out.
      input.assign(unit.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
      std::copy(unit.begin(), unit.end(), input.begin());
      packet->data = input.data();
      packet->size = static_cast<int>(unit.size());
      avcodec_send_packet(context, packet);
      while (avcodec_receive_frame(context, frame) >= 0) benchmark::DoNotOptimize(frame->data[0][0]);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
  }
  report(state);
}
BENCHMARK(BM_BareLibavcodecDecoding)->Unit(benchmark::kMillisecond);

}  // namespace
