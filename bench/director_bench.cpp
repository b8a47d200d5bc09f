// The director: one step of a running script of 200 cues (one due every 3 frames, looped every
// 10 s) with a 10 s camera glide, as a share of a 16.683 ms frame (target under 0.02 ms), and
// the worst step that plays all 200 at once; the WAV reader on a 10 s 48 kHz stereo file
// against a copy of its bytes in memory (target under 10x) and against reading them; a cached sound cue handed to the output.
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

struct QuietLog {
  std::ostringstream sink;
  std::streambuf* kept = std::cout.rdbuf(sink.rdbuf());
  ~QuietLog() { std::cout.rdbuf(kept); }
};

void link_director() {
  talvok::reset_viewer_records();
  talvok::ViewerLinks& links = talvok::viewer_links();
  links = talvok::ViewerLinks{};
  links.battle_active = [] { return true; };
  links.set_camera_override = [](bool, const std::array<float, 3>&, const std::array<float, 3>&) {};
  links.set_hide_game_hud = [](bool) {};
  links.set_frame_data_display = [](bool) {};
  links.set_extra_sound = [](std::vector<kelprun::i16> samples) { benchmark::DoNotOptimize(samples.data()); };
}

// 200 cues of the usual words, then the loop.
std::string script_text(double spacing) {
  const char* words[] = {"hud off", "panel on", "buttons 1 4 square+cross", "move 2 light", "hud on", "panel"};
  std::string text = "0 camera 0 1 -6 0 1 0\n0 camera 4 2 -3 0 1 0 10\n";
  for (int i = 0; i < 198; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %s\n", i * spacing, words[i % 6]);
    text += line;
  }
  return text + (spacing > 0 ? "10 loop\n" : "0 loop\n");
}

void run_steps(benchmark::State& state, double spacing) {
  QuietLog quiet;
  link_director();
  talvok::director_state().cues = talvok::parse_director_script(script_text(spacing)).cues;
  talvok::run_director_cues();
  talvok::ViewerState& viewer = talvok::viewer_state();
  for (auto _ : state) {
    ++viewer.frame_count;
    talvok::director_step();
  }
  state.counters["share_of_frame"] =
      benchmark::Counter(0.016683, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DirectorStep(benchmark::State& state) { run_steps(state, 0.05); }
BENCHMARK(BM_DirectorStep)->Unit(benchmark::kMicrosecond);

void BM_DirectorStepAllCuesAtOnce(benchmark::State& state) { run_steps(state, 0); }
BENCHMARK(BM_DirectorStepAllCuesAtOnce)->Unit(benchmark::kMicrosecond);

// Ten seconds of 48 kHz stereo 16-bit sound with a LIST chunk before the format.
const fs::path& wav_file() {
  static const fs::path path = [] {
    const fs::path file = fs::temp_directory_path() / ("director_bench_" + std::to_string(::getpid()) + ".wav");
    std::vector<char> bytes;
    auto put = [&](std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    const std::uint32_t frames = 480000;
    for (char c : std::string("RIFF")) bytes.push_back(c);
    put(0, 4);
    for (char c : std::string("WAVEfmt ")) bytes.push_back(c);
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(48000, 4);
    put(192000, 4);
    put(4, 2);
    put(16, 2);
    for (char c : std::string("data")) bytes.push_back(c);
    put(frames * 4, 4);
    for (std::uint32_t i = 0; i < frames * 2; ++i) put(i * 2654435761u >> 16, 2);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }();
  return path;
}

void BM_ReadWavSound(benchmark::State& state) {
  std::vector<kelprun::i16> samples;
  std::string error;
  for (auto _ : state) {
    if (!talvok::read_wav_sound(wav_file(), samples, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BM_ReadWavSound)->Unit(benchmark::kMicrosecond);

// The baseline: a copy of the file's bytes already in memory.
void BM_CopyWavBytes(benchmark::State& state) {
  std::ifstream in(wav_file(), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    std::vector<char> copy = bytes;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyWavBytes)->Unit(benchmark::kMicrosecond);

// A second baseline: the file's bytes read into memory, without decoding.
void BM_ReadWavBytes(benchmark::State& state) {
  std::vector<char> bytes;
  for (auto _ : state) {
    std::ifstream in(wav_file(), std::ios::binary | std::ios::ate);
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadWavBytes)->Unit(benchmark::kMicrosecond);

void BM_CachedSoundCue(benchmark::State& state) {
  QuietLog quiet;
  link_director();
  talvok::director_state().script_path = wav_file().parent_path() / "director.txt";
  const talvok::DirectorScript script = talvok::parse_director_script("0 sound " + wav_file().filename().string());
  talvok::parse_director_cue(script.cues.at(0));  // read once
  for (auto _ : state) talvok::parse_director_cue(script.cues[0]);
  if (talvok::director_state().sound_cache.size() != 1) state.SkipWithError("not cached");
}
BENCHMARK(BM_CachedSoundCue)->Unit(benchmark::kMicrosecond);

}  // namespace
