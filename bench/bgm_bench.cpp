// The jukebox's costs: its share of a 2048-frame SAS grain (the music input and the mixer's
// lookups) beside the SAS mix of that grain alone, the 48 kHz track stream resampled to
// 44100 Hz as a multiple of real time, and a scan of 20 packs of 30 three-minute tracks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "booted_audio.h"
#include "kelprun/runtime.h"
#include "support/ogg/ogg_writer.h"
#include "support/temp_dir.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/bgm_replacement.h"

namespace {

namespace fs = std::filesystem;
using kelprun::i16;
using kelprun::u32;

// The first two benchmarks belong together: one times a whole SAS grain without the jukebox, the
// other times just the jukebox's calls for a grain of the same size, so the second divided by the
// first gives its share. The other two time the parts underneath, the resampled track stream and
// the folder scan. Tracks are generated as Ogg files in a temporary folder before the timing
// starts, and the folder lives as long as the benchmark function.
constexpr u32 kCore = 0x08A00000;
constexpr u32 kVag = 0x08A10000;
constexpr u32 kOutput = 0x08A40000;
constexpr u32 kGrain = 2048;

// The length in seconds is frames / rate: 48000 * 20 frames at 48000 Hz make 20 s.
std::vector<kelprun::u8> ogg(kelprun::i32 rate, kelprun::i64 frames) {
  test_support::OggSpec spec;
  spec.rate = rate;
  spec.frames = frames;
  return test_support::write_ogg(spec);
}

// Makes the missing parent folders and hands the path back, so a call can stand where the path is
// needed.
fs::path write(const fs::path& path, const std::vector<kelprun::u8>& bytes) {
  fs::create_directories(path.parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

void BM_SasWithMixGrain2048Alone(benchmark::State& state) {
  BootedAudio audio;
  const auto vag = looping_vag();
  audio.rt.memory.copy_in(kVag, vag);
  audio.sas(0x42778A9F, {kCore, kGrain, 32, 0, 44100});
  // The core is set up for 32 voices but just voice 0 is given a sound, which keeps the grain it
  // is compared with cheap.
  audio.sas(0x99944089, {kCore, 0, kVag, static_cast<u32>(vag.size()), 1});
  audio.sas(0x76F01ACA, {kCore, 0});
  for (auto _ : state) {
    audio.sas(0x50A14DFC, {kCore, kOutput, 0x1000, 0x1000});
    benchmark::DoNotOptimize(audio.rt.memory.load32(kOutput));
  }
}
BENCHMARK(BM_SasWithMixGrain2048Alone);

void BM_JukeboxShareOfGrain2048(benchmark::State& state) {
  test_support::TempDir dir;
  write(dir.path() / "P" / "STG_01.ogg", ogg(48000, 48000 * 20));
  // The folder and pack name have to be in the environment before start_bgm_packs, and the track
  // requested below has the name of the file written above.
  setenv("TALVOK_BGM_DIR", dir.path().c_str(), 1);
  setenv("TALVOK_BGM_PACK", "P", 1);
  talvok::reset_bgm_jukebox();
  // With failbit set, output to std::cout is dropped, which keeps messages out of the benchmark's
  // table until clear() below.
  std::cout.setstate(std::ios::failbit);
  talvok::start_bgm_packs();
  kelprun::Runtime rt{0x2000000};
  talvok::BgmTrackInfo info;
  info.loop_start = 0;
  talvok::bgm_track_request(rt, "STG_01", info);
  std::cout.clear();
  std::vector<i16> input(2 * kGrain, 1000);
  for (auto _ : state) {
    talvok::bgm_music_input(kOutput, kGrain, input.data(), 0x1000, 0x1000);
    // 32 lookups of 256 bytes, 64 stereo frames each, cover the grain's 8192 bytes exactly once.
    for (u32 block = 0; block < kGrain / 64; ++block) {
      benchmark::DoNotOptimize(talvok::replaced_music_samples(kOutput + block * 256, 256));
    }
  }
  // The hooks and the jukebox outlive this function, so they are reset while the runtime and the
  // folder still exist.
  talvok::reset_audio_hooks();
  talvok::reset_bgm_jukebox();
}
BENCHMARK(BM_JukeboxShareOfGrain2048);

void BM_TrackStream48kResampled(benchmark::State& state) {
  test_support::TempDir dir;
  talvok::PackTrack track;
  track.path = write(dir.path() / "t.ogg", ogg(48000, 48000 * 30));
  talvok::TrackStream stream;
  talvok::open_track_stream(stream, track, true);
  constexpr int kFrames = 44100;
  for (auto _ : state) {
    // One iteration takes 44100 output frames, a second of music, so a run of more than 30
    // iterations goes past the end of the 30 s track.
    for (int i = 0; i < kFrames; ++i) benchmark::DoNotOptimize(talvok::next_resampled_frame(stream));
  }
  // Seconds of music made per second: the multiple of real time.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrackStream48kResampled)->Unit(benchmark::kMillisecond);

void BM_ScanTwentyPacksOfThirtyTracks(benchmark::State& state) {
  test_support::TempDir dir;
  // One three-minute track, linked 600 times: the scan reads every file whole for its tags.
  const fs::path source = write(dir.path() / "source.ogg", ogg(44100, 44100 * 180));
  for (int p = 0; p < 20; ++p) {
    for (int t = 0; t < 30; ++t) {
      const fs::path to = dir.path() / "packs" / ("pack" + std::to_string(p)) / ("track" + std::to_string(t) + ".ogg");
      fs::create_directories(to.parent_path());
      // Hard links need source and target on one file system, which the shared temporary folder
      // gives. The source itself lies outside "packs", so the scan meets 600 tracks and not 601.
      fs::create_hard_link(source, to);
    }
  }
  std::cout.setstate(std::ios::failbit);
  for (auto _ : state) benchmark::DoNotOptimize(talvok::read_pack_folder(dir.path() / "packs"));
  std::cout.clear();
}
BENCHMARK(BM_ScanTwentyPacksOfThirtyTracks)->Unit(benchmark::kMillisecond);

}  // namespace
