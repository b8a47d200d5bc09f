#pragma once
// The sound of a free battle against the computer as a TalvokNative child captures it
// (TALVOK_AUDIO_WAV), with the SAS voices it keyed (TALVOK_SAS_TRACE) and its screens (the
// watch of the game state record's first word): the trace has no frame numbers, so a memory
// dump to /dev/null every other frame marks it. The waves a correlation looks for, and how.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_child.h"
#include "demo_memory.h"
#include "demo_screens.h"
#include "kelprun/guest_memory.h"
#include "support/temp_dir.h"
#include "talvok/audio/sas.h"

namespace demo_sound_capture {

// Marks from the start to frame 560, in the battle after the computer's third landed punch;
// the dump of frame 560 is kept, and every eighth frame's after it goes to one more file, which
// so holds the memory of the last of them before the cap.
constexpr int kFirstMark = 2, kLastMark = 560, kMarkStep = 2, kLastDumps = 80, kLastDumpStep = 8;
constexpr const char* kDispatches = "255000";  // about frame 590: room for the game to grow
// The capture's 44100 stereo frames a second against the game's 60 frames: 735 a frame.
constexpr int kSamplesPerFrame = 735;
// The capture runs 30 frames ahead of the frame count (as measured: the hit tone keyed between
// the marks of frames 500 and 502 starts in capture frame 530; the movie before the title shows
// its pictures at half the frame rate, so fewer frames are counted than its time holds); a sound
// is looked for 3 frames either side of where its key-on falls.
constexpr int kCaptureLag = -30, kSlack = 3;
// The normalised cross-correlation of a wave with the capture: above kHeard where it sounds,
// below kUnheard where it does not.
constexpr double kHeard = 0.6, kUnheard = 0.4;

// To the free battle, the mode menu's cursor moved down and back up on the way.
inline const std::string kInput = demo_child::kFreeBattleStart + ",4100-4200:DOWN,4400-4500:UP";

// What the child plays and how far its marks go; by default the battle's start above.
struct Plan {
  std::string input = kInput;
  int last_mark = kLastMark;
  const char* dispatches = kDispatches;
};

struct Capture {
  std::string out;
  std::string wav;
  demo_memory::UserMemory memory;  // at the plan's last mark
  std::string last_memory;         // the last frame's dumped before the cap
  int last_dump = -1;              // its frame
};

inline Capture play(const test_support::ChildEnvironment& extra = {}, const Plan& plan = {}) {
  test_support::TempDir dir;
  std::string dumps;
  for (int frame = kFirstMark; frame < plan.last_mark; frame += kMarkStep) dumps += std::to_string(frame) + "=/dev/null,";
  const std::filesystem::path marked = dir.path() / "memory.bin", last = dir.path() / "last.bin",
                              wav = dir.path() / "capture.wav";
  dumps += std::to_string(plan.last_mark) + "=" + marked.string();
  for (int frame = plan.last_mark + kLastDumpStep; frame <= plan.last_mark + kLastDumps; frame += kLastDumpStep)
    dumps += "," + std::to_string(frame) + "=" + last.string();
  test_support::ChildEnvironment env = {{"TALVOK_INPUT_SCRIPT", plan.input},
                                        {"TALVOK_SAS_TRACE", "1"},
                                        {"TALVOK_DEV_WATCH", demo_screens::watched_word()},
                                        {"TALVOK_AUDIO_WAV", wav.string()},
                                        {"TALVOK_MEMORY_DUMP", dumps}};
  env.insert(env.end(), extra.begin(), extra.end());
  const test_support::ChildResult child = demo_child::run(dir.path(), plan.dispatches, env);
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_FALSE(demo_child::has(child.out, "[game] ")) << child.out;
  Capture capture{child.out, demo_child::read_text(wav), demo_memory::read_memory(marked),
                  demo_child::read_text(last)};
  const std::string written = ": user memory written to " + last.string();
  for (const std::string& line : demo_child::lines_of(child.out))
    if (line.ends_with(written)) std::sscanf(line.c_str(), "[gpu] frame %d", &capture.last_dump);
  return capture;
}

// The capture's left channel (the demo's sounds are the same on both sides).
inline std::vector<int16_t> left_channel(const std::string& wav) {
  std::vector<int16_t> left;
  for (std::size_t at = 44; at + 4 <= wav.size(); at += 4) {
    int16_t sample;
    std::memcpy(&sample, wav.data() + at, 2);
    left.push_back(sample);
  }
  return left;
}

// The ADPCM wave's samples as the SAS voice decoder gives them.
inline std::vector<double> decoded(const std::vector<kelprun::u8>& adpcm) {
  constexpr uint32_t kAt = 0x08900000;
  kelprun::GuestMemory memory(0x02000000);
  memory.copy_in(kAt, adpcm);
  talvok::SasVoice voice;
  voice.kind = talvok::kSasKindVag;
  voice.vag_address = kAt;
  voice.vag_size = static_cast<uint32_t>(adpcm.size());
  talvok::reset_vag_decoder(voice);
  std::vector<double> samples;
  for (;;) {
    talvok::decode_vag_block(memory, voice.decoder);
    if (voice.decoder.ended) break;
    samples.insert(samples.end(), voice.decoder.samples.begin(), voice.decoder.samples.end());
  }
  return samples;
}

// The bytes of `size` at `address` in the dumped memory.
inline std::vector<kelprun::u8> bytes_at(const demo_memory::UserMemory& m, uint32_t address, uint32_t size) {
  std::vector<kelprun::u8> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = m.at<kelprun::u8>(address + i);
  return bytes;
}

// The best normalised cross-correlation of the wave (whole samples) with the capture at an
// offset in [from, to); silence correlates 0. The window's mean and energy come from running
// sums, so each offset costs one product of whole numbers.
inline double best_correlation(const std::vector<int16_t>& capture, const std::vector<double>& wave, long from,
                               long to) {
  const long n = static_cast<long>(wave.size());
  std::vector<int32_t> samples;
  double mean = 0;
  for (double w : wave) {
    samples.push_back(static_cast<int32_t>(w));
    mean += w / static_cast<double>(n);
  }
  double wave_energy = 0;
  for (double w : wave) wave_energy += (w - mean) * (w - mean);
  from = std::max(0L, from);
  to = std::min(to, static_cast<long>(capture.size()) - n + 1);
  if (to <= from) return 0;
  int64_t sum = 0, squares = 0;
  for (long i = from; i < from + n; ++i) {
    sum += capture[i];
    squares += int64_t{capture[i]} * capture[i];
  }
  double best = 0;
  for (long at = from; at < to; ++at) {
    if (at > from) {
      const int64_t gone = capture[at - 1], come = capture[at + n - 1];
      sum += come - gone;
      squares += come * come - gone * gone;
    }
    const double energy = static_cast<double>(squares) - static_cast<double>(sum) * static_cast<double>(sum) / n;
    if (energy <= 0.5) continue;
    const int16_t* window = capture.data() + at;
    int64_t product = 0;
    for (long i = 0; i < n; ++i) product += int32_t{window[i]} * samples[i];
    best = std::max(best, (static_cast<double>(product) - mean * static_cast<double>(sum)) / std::sqrt(energy * wave_energy));
  }
  return best;
}

// A stretch of the capture in capture frames (735 samples each), [first, last).
struct Span {
  int first, last;
  bool overlaps(const Span& o) const { return first < o.last && o.first < last; }
  long first_sample() const { return static_cast<long>(first) * kSamplesPerFrame; }
  long last_sample() const { return static_cast<long>(last) * kSamplesPerFrame; }
};
// Where a key-on between the marks of frames `frame` and `frame + 2` sounds, widened by the
// slack on both sides.
inline Span heard(int frame) { return {frame - kCaptureLag - kSlack, frame + kMarkStep - kCaptureLag + kSlack}; }

inline double best_correlation(const std::vector<int16_t>& capture, const std::vector<double>& wave, Span span) {
  return best_correlation(capture, wave, span.first_sample(), span.last_sample());
}

inline int peak(const std::vector<int16_t>& capture, Span span) {
  int peak = 0;
  for (long i = span.first_sample(); i < span.last_sample() && i < static_cast<long>(capture.size()); ++i)
    peak = std::max(peak, std::abs(int{capture[static_cast<std::size_t>(i)]}));
  return peak;
}

}  // namespace demo_sound_capture
