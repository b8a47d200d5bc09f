// The sound a TalvokNative child captures (TALVOK_AUDIO_WAV) while the computer lands punches in
// a free battle: the hit tone, decoded from the common bank as the game holds it in memory, is
// heard where the SAS trace shows it keyed and nowhere else; nothing reaches full scale; the
// same run gives the same capture and leaves the same memory at its last frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "demo_sas_trace.h"
#include "demo_sound_capture.h"
#include "kelprun/sha256.h"

namespace {

using namespace demo_sound_capture;
using demo_sas_trace::KeyOn;
using demo_sas_trace::Wave;

// The normalised cross-correlation of the hit tone with the capture, against kHeard and
// kUnheard: the least where it sounds over the battle's music and the hit effect's sound (0.68
// to 1.0 as measured), and the most where nothing keyed (0.07).

std::string memory_digest(const std::string& memory) {
  return kelprun::sha256_hex({reinterpret_cast<const kelprun::u8*>(memory.data()), memory.size()});
}

TEST(DemoSoundCapture, TheHitToneSoundsWhereItKeysNothingClipsAndTheCaptureAndMemoryRepeat) {
  const Capture run = play();
  const std::vector<int16_t> left = left_channel(run.wav);
  ASSERT_GT(left.size(), static_cast<std::size_t>(kLastMark * kSamplesPerFrame)) << run.out;

  // The battle from its first round's start (frame 409) on.
  const int battle = demo_screens::opened(demo_screens::screen_changes(run.out), demo_screens::round_fought(1));
  ASSERT_GT(battle, 0) << run.out;

  std::vector<int> tone_frames;
  std::vector<Span> keyed;
  Wave tone{};
  for (const KeyOn& k : demo_sas_trace::key_ons(run.out)) {
    if (k.frame < battle || k.frame >= kLastMark) continue;
    // Heard over the wave's whole length: a fighter's voice lasts several frames.
    Span span = heard(k.frame);
    span.last += static_cast<int>(k.wave.size / 16 * 28 / kSamplesPerFrame) + 1;
    keyed.push_back(span);
    if (k.wave.size != demo_sas_trace::kHitToneBytes) continue;
    tone = k.wave;
    tone_frames.push_back(k.frame);
  }
  // The computer's punches land about every 44 frames from frame 456.
  ASSERT_GE(tone_frames.size(), 3u) << run.out;
  const std::vector<double> wave = decoded(bytes_at(run.memory, tone.address, tone.size));
  ASSERT_EQ(wave.size(), tone.size / 16 * 28);

  // The loudest stretch where nothing keyed: the battle's music alone.
  int quiet_peak = 0;
  int quiet_stretches = 0;
  // From where no sound keyed before the battle's start can be heard any more.
  for (int frame = battle - kCaptureLag + kSlack; frame + kMarkStep <= kLastMark - kCaptureLag; frame += kMarkStep) {
    const Span span{frame, frame + kMarkStep};
    if (std::any_of(keyed.begin(), keyed.end(), [&](const Span& k) { return k.overlaps(span); })) continue;
    SCOPED_TRACE("nothing keyed at capture frame " + std::to_string(frame));
    ++quiet_stretches;
    quiet_peak = std::max(quiet_peak, peak(left, span));
    EXPECT_LT(best_correlation(left, wave, span), kUnheard);
  }
  EXPECT_GE(quiet_stretches, 20);
  EXPECT_GT(quiet_peak, 0) << "the battle's music";

  for (int frame : tone_frames) {
    SCOPED_TRACE("the hit tone keyed after frame " + std::to_string(frame));
    const Span span = heard(frame);
    EXPECT_GT(peak(left, span), quiet_peak);
    EXPECT_GT(best_correlation(left, wave, span), kHeard);
  }

  std::vector<int16_t> both((run.wav.size() - 44) / 2);
  std::memcpy(both.data(), run.wav.data() + 44, both.size() * 2);
  EXPECT_EQ(std::count_if(both.begin(), both.end(), [](int16_t s) { return s >= 32767 || s <= -32767; }), 0)
      << "samples at full scale";

  // The memory of the run's last dumped frame, the one before the cap.
  EXPECT_GT(run.last_dump, kLastMark) << run.out;
  ASSERT_FALSE(run.last_memory.empty());
  const Capture again = play();
  EXPECT_TRUE(again.wav == run.wav) << "a second run captured other sound";
  EXPECT_EQ(again.last_dump, run.last_dump);
  EXPECT_EQ(memory_digest(again.last_memory), memory_digest(run.last_memory)) << "a second run left other memory";
}

}  // namespace
