// ATRAC decoding: frames through decode_atrac_frame as multiples of real time (a frame lasts
// SPF / 44100 s), libavcodec called directly on the same frames (reading what it decoded once)
// as the floor, and what a restore's re-decoding costs an id.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cstring>
#include <vector>

#include "real_frames.h"
#include "support/atrac_wave_builder.h"
#include "talvok/atrac/decoder.h"

namespace {

using kelprun::u8;

// Two builders each make a Stream, and the same Stream feeds either layer, which goes through the
// project's decoder, or direct, which drives libavcodec itself, so the two figures can be set side
// by side. report then turns the iterations into a multiple of real time with frame_seconds. The
// streams are built before the timed loops, and both runners keep one decoder open across
// iterations, so each pass starts from the state the last frame left. The restore benchmark makes
// a new decoder in each iteration instead.
struct Stream {
  talvok::DecoderParams params;
  std::vector<std::vector<u8>> frames;
  double frame_seconds;
};

Stream atrac3_stream() {
  Stream s{{talvok::kCodecAtrac3, 2, 384, 0}, {}, 1024.0 / 44100};
  // The last argument runs from 1 to 13 and starts again, so neighbouring frames are built from
  // different values. At about 23.2 ms a frame, one pass over the 64 is about 1.49 s of sound.
  for (unsigned i = 0; i < 64; ++i) s.frames.push_back(test_support::atrac3_frame(384, 2, false, i % 13 + 1));
  return s;
}

Stream atrac3plus_stream() {
  // Static, because the library may call a benchmark function several times while it settles the
  // iteration count; the returned Stream holds a copy.
  static const std::vector<std::vector<u8>> frames = talvok::test::atrac3plus_frames(32, 376, 2, 5);
  return Stream{{talvok::kCodecAtrac3plus, 2, 376, 0}, frames, 2048.0 / 44100};
}

void report(benchmark::State& state, const Stream& s) {
  const double frames = static_cast<double>(state.iterations()) * static_cast<double>(s.frames.size());
  // kIsRate divides by the measured time: 10 iterations of 64 ATRAC3 frames are 14.86 s of sound,
  // so a run of 0.01 s reports 1486.
  state.counters["x_real_time"] = benchmark::Counter(frames * s.frame_seconds, benchmark::Counter::kIsRate);
}

void layer(benchmark::State& state, const Stream& s) {
  auto decoder = talvok::create_libav_decoder(s.params);
  std::vector<kelprun::i16> samples(talvok::kAtracSampleValues);
  for (auto _ : state) {
    for (const auto& frame : s.frames) benchmark::DoNotOptimize(talvok::decode_atrac_frame(*decoder, frame, 2, samples));
  }
  report(state, s);
}

void direct(benchmark::State& state, const Stream& s) {
  const AVCodec* codec = avcodec_find_decoder(s.params.codec == talvok::kCodecAtrac3 ? AV_CODEC_ID_ATRAC3 : AV_CODEC_ID_ATRAC3P);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  av_channel_layout_default(&context->ch_layout, s.params.channels);
  context->sample_rate = 44100;
  context->block_align = static_cast<int>(s.params.bytes_per_frame);
  if (s.params.codec == talvok::kCodecAtrac3) {
    // The ATRAC3 decoder reads extradata while it is opened, so this must come before
    // avcodec_open2. The context owns the block and frees it, hence libavutil's allocator; the
    // padding is not counted in extradata_size.
    context->extradata = static_cast<u8*>(av_mallocz(14 + AV_INPUT_BUFFER_PADDING_SIZE));
    context->extradata_size = 14;
    const u8 block[14] = {1, 0, 0, 16, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(context->extradata, block, 14);
  }
  avcodec_open2(context, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::vector<std::vector<u8>> padded;
  for (const auto& f : s.frames) {
    // libavcodec may read past the end of a packet, so each frame gets a zeroed tail, which
    // packet->size leaves out.
    padded.emplace_back(f.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded.back().data(), f.data(), f.size());
  }
  for (auto _ : state) {
    for (auto& bytes : padded) {
      // The packet borrows these bytes without a buffer reference, so padded has to outlive the
      // loop and av_packet_free does not release them.
      packet->data = bytes.data();
      packet->size = static_cast<int>(s.params.bytes_per_frame);
      avcodec_send_packet(context, packet);
      if (avcodec_receive_frame(context, frame) >= 0) {
        // A caller reads what it decoded: one pass over both planes.
        float sum = 0;
        for (int c = 0; c < frame->ch_layout.nb_channels; ++c) {
          const float* plane = reinterpret_cast<const float*>(frame->extended_data[c]);
          for (int i = 0; i < frame->nb_samples; ++i) sum += plane[i];
        }
        benchmark::DoNotOptimize(sum);
      }
      av_frame_unref(frame);
    }
  }
  report(state, s);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
}

void BM_Atrac3ThroughTheLayer(benchmark::State& state) { layer(state, atrac3_stream()); }
void BM_Atrac3Direct(benchmark::State& state) { direct(state, atrac3_stream()); }
void BM_Atrac3plusThroughTheLayer(benchmark::State& state) { layer(state, atrac3plus_stream()); }
void BM_Atrac3plusDirect(benchmark::State& state) { direct(state, atrac3plus_stream()); }
BENCHMARK(BM_Atrac3ThroughTheLayer);
BENCHMARK(BM_Atrac3Direct);
BENCHMARK(BM_Atrac3plusThroughTheLayer);
BENCHMARK(BM_Atrac3plusDirect);

// A restore makes the id's ATRAC3 decoder again and gives it its last two frames.
void BM_Atrac3RestoreRedecode(benchmark::State& state) {
  const Stream s = atrac3_stream();
  std::vector<kelprun::i16> samples(talvok::kAtracSampleValues);
  for (auto _ : state) {
    // Made inside the timed loop, so opening and closing the decoder count towards the cost.
    auto decoder = talvok::create_libav_decoder(s.params);
    talvok::decode_atrac_frame(*decoder, s.frames[0], 2, samples);
    talvok::decode_atrac_frame(*decoder, s.frames[1], 2, samples);
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BM_Atrac3RestoreRedecode)->Unit(benchmark::kMicrosecond);

}  // namespace
