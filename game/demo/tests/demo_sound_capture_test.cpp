// The sound a TalvokNative child captures (TALVOK_AUDIO_WAV) while the computer lands punches in
// a free battle: the hit tone, decoded from the common bank as the game holds it in memory, is
// heard where the SAS trace shows it keyed and nowhere else; nothing reaches full scale; the
// same run gives the same capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "demo_child.h"
#include "demo_memory.h"
#include "demo_sas_trace.h"
#include "kelprun/guest_memory.h"
#include "support/temp_dir.h"
#include "talvok/audio/sas.h"

namespace {

namespace fs = std::filesystem;
using demo_sas_trace::KeyOn;
using demo_sas_trace::Wave;

// The battle from READY (frame 409) to frame 560: the computer walks up and its
// punches land. A memory dump every other frame marks the trace; the last one is kept.
constexpr int kFirstMark = 410, kLastMark = 560, kMarkStep = 2;
constexpr const char* kDispatches = "255000";  // about frame 590: room for the game to grow
// The capture's 44100 stereo frames a second against the game's 60 frames: 735 a frame.
constexpr int kSamplesPerFrame = 735;
// The capture runs 30 frames ahead of the frame count (as measured: the hit tone keyed between
// the marks of frames 500 and 502 starts in capture frame 530; the movie before the title shows
// its pictures at half the frame rate, so fewer frames are counted than its time holds); a sound
// is looked for 3 frames either side of where its key-on falls.
constexpr int kCaptureLag = -30, kSlack = 3;
// The normalised cross-correlation of the hit tone with the capture: the least where it sounds
// over the battle's music (0.60, 0.60 and 0.65 where the hit effect's louder tone overlaps it), and
// the most the music alone reaches (0.27).
constexpr double kHeard = 0.55, kUnheard = 0.4;

struct Capture {
  std::string out;
  std::string wav;
  demo_memory::UserMemory memory;  // at kLastMark
};

Capture play() {
  test_support::TempDir dir;
  std::string dumps;
  for (int frame = kFirstMark; frame < kLastMark; frame += kMarkStep) dumps += std::to_string(frame) + "=/dev/null,";
  const fs::path last = dir.path() / "memory.bin", wav = dir.path() / "capture.wav";
  dumps += std::to_string(kLastMark) + "=" + last.string();
  const test_support::ChildResult child =
      demo_child::run(dir.path(), kDispatches,
                      {{"TALVOK_INPUT_SCRIPT", demo_child::kFreeBattleStart},
                       {"TALVOK_SAS_TRACE", "1"},
                       {"TALVOK_AUDIO_WAV", wav.string()},
                       {"TALVOK_MEMORY_DUMP", dumps}});
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_FALSE(demo_child::has(child.out, "[game] ")) << child.out;
  return {child.out, demo_child::read_text(wav), demo_memory::read_memory(last)};
}

// The capture's left channel (the demo's tones sound on both sides alike).
std::vector<int16_t> left_channel(const std::string& wav) {
  std::vector<int16_t> left;
  for (std::size_t at = 44; at + 4 <= wav.size(); at += 4) {
    int16_t sample;
    std::memcpy(&sample, wav.data() + at, 2);
    left.push_back(sample);
  }
  return left;
}

// The wave's samples as the SAS voice decoder gives them from the game's memory.
std::vector<double> decoded(const demo_memory::UserMemory& m, Wave wave) {
  kelprun::GuestMemory memory(0x02000000);
  std::vector<kelprun::u8> bytes(wave.size);
  for (uint32_t i = 0; i < wave.size; ++i) bytes[i] = m.at<kelprun::u8>(wave.address + i);
  memory.copy_in(wave.address, bytes);
  talvok::SasVoice voice;
  voice.kind = talvok::kSasKindVag;
  voice.vag_address = wave.address;
  voice.vag_size = wave.size;
  talvok::reset_vag_decoder(voice);
  std::vector<double> samples;
  for (;;) {
    talvok::decode_vag_block(memory, voice.decoder);
    if (voice.decoder.ended) break;
    samples.insert(samples.end(), voice.decoder.samples.begin(), voice.decoder.samples.end());
  }
  return samples;
}

// The best normalised cross-correlation of the wave with the capture at an offset in
// [from, to); silence correlates 0.
double best_correlation(const std::vector<int16_t>& capture, const std::vector<double>& wave, long from, long to) {
  const std::size_t n = wave.size();
  double mean = 0;
  for (double w : wave) mean += w / static_cast<double>(n);
  double wave_energy = 0;
  for (double w : wave) wave_energy += (w - mean) * (w - mean);
  double best = 0;
  for (long at = std::max(0L, from); at < to && at + static_cast<long>(n) <= static_cast<long>(capture.size()); ++at) {
    double sum = 0, energy = 0, product = 0;
    for (std::size_t i = 0; i < n; ++i) sum += capture[at + i];
    const double window_mean = sum / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double c = capture[at + i] - window_mean;
      energy += c * c;
      product += c * (wave[i] - mean);
    }
    if (energy > 0) best = std::max(best, product / std::sqrt(energy * wave_energy));
  }
  return best;
}

// Where a key-on between the marks of frames `frame` and `frame + 2` sounds in the capture, in
// capture frames (735 samples each), the window widened by the slack on both sides.
struct Span {
  int first, last;  // [first, last)
  bool overlaps(const Span& o) const { return first < o.last && o.first < last; }
};
Span heard(int frame) { return {frame - kCaptureLag - kSlack, frame + kMarkStep - kCaptureLag + kSlack}; }

int peak(const std::vector<int16_t>& capture, Span span) {
  int peak = 0;
  for (long i = span.first * kSamplesPerFrame; i < span.last * kSamplesPerFrame && i < static_cast<long>(capture.size()); ++i)
    peak = std::max(peak, std::abs(int{capture[static_cast<std::size_t>(i)]}));
  return peak;
}

TEST(DemoSoundCapture, TheHitToneSoundsWhereItKeysNothingClipsAndTheCaptureRepeats) {
  const Capture run = play();
  const std::vector<int16_t> left = left_channel(run.wav);
  ASSERT_GT(left.size(), static_cast<std::size_t>(kLastMark * kSamplesPerFrame)) << run.out;

  std::vector<int> tone_frames;
  std::vector<Span> keyed;
  Wave tone{};
  for (const KeyOn& k : demo_sas_trace::key_ons(run.out)) {
    if (k.frame < kFirstMark || k.frame >= kLastMark) continue;
    keyed.push_back(heard(k.frame));
    if (k.wave.size != demo_sas_trace::kHitToneBytes) continue;
    tone = k.wave;
    tone_frames.push_back(k.frame);
  }
  // The computer's punches land about every 44 frames from frame 456.
  ASSERT_GE(tone_frames.size(), 3u) << run.out;
  const std::vector<double> wave = decoded(run.memory, tone);
  ASSERT_EQ(wave.size(), tone.size / 16 * 28);

  // The loudest stretch where nothing keyed: the battle's music alone.
  int quiet_peak = 0;
  int quiet_stretches = 0;
  // From where no sound keyed before the first mark can be heard any more.
  for (int frame = kFirstMark - kCaptureLag + kSlack; frame + kMarkStep <= kLastMark - kCaptureLag;
       frame += kMarkStep) {
    const Span span{frame, frame + kMarkStep};
    if (std::any_of(keyed.begin(), keyed.end(), [&](const Span& k) { return k.overlaps(span); })) continue;
    SCOPED_TRACE("nothing keyed at capture frame " + std::to_string(frame));
    ++quiet_stretches;
    quiet_peak = std::max(quiet_peak, peak(left, span));
    EXPECT_LT(best_correlation(left, wave, span.first * kSamplesPerFrame, span.last * kSamplesPerFrame), kUnheard);
  }
  EXPECT_GE(quiet_stretches, 20);
  EXPECT_GT(quiet_peak, 0) << "the battle's music";

  for (int frame : tone_frames) {
    SCOPED_TRACE("the hit tone keyed after frame " + std::to_string(frame));
    const Span span = heard(frame);
    EXPECT_GT(peak(left, span), quiet_peak);
    EXPECT_GT(best_correlation(left, wave, span.first * kSamplesPerFrame, span.last * kSamplesPerFrame), kHeard);
  }

  std::vector<int16_t> both((run.wav.size() - 44) / 2);
  std::memcpy(both.data(), run.wav.data() + 44, both.size() * 2);
  EXPECT_EQ(std::count_if(both.begin(), both.end(), [](int16_t s) { return s >= 32767 || s <= -32767; }), 0)
      << "samples at full scale";

  EXPECT_TRUE(play().wav == run.wav) << "a second run captured other sound";
}

}  // namespace
