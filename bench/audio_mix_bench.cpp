// The sound path per second of sound: 32 looping SAS voices (pitch not 4096, envelopes
// running, grain 256) beside a plain sum of the same voices decoded beforehand, and eight
// channels with output2 through the mixer, the sink and its resampler into a recording sink.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "booted_audio.h"
#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "support/hle_call.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/audio/audio_state.h"
#include "talvok/host/sound_sink.h"
#include "talvok/kernel/boot.h"
#include "talvok/platform/recording_audio_sink.h"
#include "talvok/system/system.h"

namespace {

using kelprun::i16;
using kelprun::i32;
using kelprun::u32;

// Each iteration of the three benchmarks makes about one second of sound, so iterations divided by
// time is already the multiple of real time. The SAS run and the channel run work on the shared
// audio state of a booted runtime and are driven block by block; the plain sum needs no runtime.
// All set-up comes before the timed loops, and playback carries on from one iteration to the next
// without being restarted.
constexpr u32 kCore = 0x08A00000;
constexpr u32 kVag = 0x08A10000;
constexpr u32 kOutput = 0x08A00400;
constexpr u32 kGrain = 256;
// 44100 / 256 is 172.27, so 173 grains make 44288 samples, about 0.4% more than a second.
constexpr u32 kGrainsPerSecond = 173;  // 44100 / 256, rounded up
constexpr u32 kVoices = 32;
constexpr u32 kBlocksPerSecond = 690;  // 44100 / 64, rounded up

void BM_SasThirtyTwoVoicesOneSecond(benchmark::State& state) {
  BootedAudio audio;
  const std::vector<kelprun::u8> vag = looping_vag();
  audio.rt.memory.copy_in(kVag, vag);
  audio.sas(0x42778A9F, {kCore, kGrain, kVoices, 0, 44100});
  for (u32 v = 0; v < kVoices; ++v) {
    audio.sas(0x99944089, {kCore, v, kVag, static_cast<u32>(vag.size()), 1});
    // Pitches run from 3000 to 6007 in steps of 97 and step over 4096: voice 11 has 4067 and voice
    // 12 has 4164.
    audio.sas(0xAD84D37F, {kCore, v, 3000 + 97 * v});
    audio.sas(0xCBCD4F79, {kCore, v, 0x0A3F, 0x580C});  // attack, then a slowly falling sustain
    audio.sas(0x440CA7D8, {kCore, v, 128, 120, 64, 64});
    audio.sas(0x76F01ACA, {kCore, v});
  }
  for (auto _ : state) {
    for (u32 g = 0; g < kGrainsPerSecond; ++g) audio.sas(0xA3589D81, {kCore, kOutput});
    benchmark::DoNotOptimize(audio.rt.memory.load32(kOutput));
  }
  // Counted after the timed loop: fewer than 32 means that some voices ended on the way and the
  // time covers less work than intended.
  u32 sounding = 0;
  for (const talvok::SasVoice& voice : talvok::audio_state().sas.voices) sounding += voice.on ? 1 : 0;
  state.counters["voices_sounding"] = sounding;
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SasThirtyTwoVoicesOneSecond)->Unit(benchmark::kMillisecond);

// The floor: the same amount of voice samples, decoded beforehand, summed into a buffer.
void BM_PlainSumOfDecodedVoicesOneSecond(benchmark::State& state) {
  const std::vector<i16> decoded = test_support::decode_vag(looping_vag());
  std::vector<i32> bank(2 * kGrain);
  std::vector<i16> out(2 * kGrain);
  std::size_t position = 0;
  for (auto _ : state) {
    for (u32 g = 0; g < kGrainsPerSecond; ++g) {
      std::fill(bank.begin(), bank.end(), 0);
      for (u32 v = 0; v < kVoices; ++v) {
        for (u32 i = 0; i < kGrain; ++i) {
          // Each voice starts 7 samples after the one before it, and the remainder wraps the read
          // to the start, so the decoded sound must not be empty.
          const i32 s = decoded[(position + v * 7 + i) % decoded.size()];
          bank[2 * i] += (s * 128) >> 12;
          bank[2 * i + 1] += (s * 120) >> 12;
        }
      }
      // A full-scale voice adds at most 1023 on the left, (32767 * 128) >> 12, or -1024 at the
      // other end. 32 voices therefore stay within 32736 and -32768, and the clamp is there for
      // its cost, not to change a value.
      for (u32 i = 0; i < 2 * kGrain; ++i) out[i] = static_cast<i16>(std::clamp(bank[i], -32768, 32767));
      position += kGrain;
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSumOfDecodedVoicesOneSecond)->Unit(benchmark::kMillisecond);

void BM_ChannelsAndOutput2ThroughTheSinkOneSecond(benchmark::State& state) {
  BootedAudio audio;
  talvok::SoundState& sound = talvok::sound_state();
  auto recording = std::make_unique<talvok::RecordingAudioSink>();
  // Taken before the move: sound.device owns the sink from the next line on, and this pointer is
  // good for as long as it does.
  talvok::RecordingAudioSink* device = recording.get();
  sound.device = std::move(recording);
  talvok::audio_hooks().sound_sink = talvok::sound_sink;
  talvok::AudioState& a = talvok::audio_state();
  for (u32 c = 0; c < talvok::kAudioChannels; ++c) {
    a.channels[c].reserved = true;
    // 65472 is 1023 blocks of 64, so one buffer outlasts the 690 blocks of an iteration.
    a.channels[c].sample_count = 65472;
    a.channels[c].format = c % 2 == 0 ? 0 : talvok::kAudioFormatMono;
    a.channels[c].left_volume = a.channels[c].right_volume = 0x3000;
  }
  a.output2.reserved = true;
  // Not a multiple of 64 (4111 = 64 * 64 + 15), so buffers of output2 end inside a mixer block.
  a.output2.sample_count = 4111;
  a.output2.left_volume = a.output2.right_volume = 0x4000;
  for (auto _ : state) {
    for (u32 b = 0; b < kBlocksPerSecond; ++b) {
      for (u32 c = 0; c < talvok::kAudioChannels; ++c) {
        if (a.channels[c].block_address == 0) {
          // A zero block_address marks a channel with nothing queued. Buffers lie 0x40000 bytes
          // apart, enough for 65472 stereo frames of 4 bytes (261888 bytes), so they do not
          // overlap.
          talvok::channel_queue_block(audio.rt, c, 0x08B00000 + c * 0x40000, 0x3000, 0x3000);
        }
      }
      while (a.output2.queued < 2) a.output2.queue[a.output2.queued++] = {0x08D00000, 4111};
      talvok::mix_audio_block(audio.rt);
      device->set_held(3);
    }
  }
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  talvok::close_audio_files();
}
BENCHMARK(BM_ChannelsAndOutput2ThroughTheSinkOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
