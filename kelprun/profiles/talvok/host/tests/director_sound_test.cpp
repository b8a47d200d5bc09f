// A director's sound cue through the host's sound sink: from the step that plays it, the cue's
// samples are added to the game's, saturated, in the WAV capture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "support/temp_dir.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/capture/wav_header.h"
#include "talvok/host/sound_sink.h"
#include "talvok/platform/recording_audio_sink.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {
namespace {

using kelprun::i16;
using kelprun::u32;

// Each frame has two 16-bit samples, so one step's block is 1470 samples or 2940 bytes.
constexpr u32 kFramesPerStep = 735;  // 44100 / 60

TEST(DirectorSound, TheCueIsMixedIntoTheCaptureFromItsStepOn) {
  test_support::TempDir dir;
  // The sound and viewer states are global, so what earlier tests left in them is cleared before
  // the capture starts.
  reset_audio_hooks();
  close_audio_files();
  reset_sound_counters();
  SoundState& s = sound_state();
  s.hooks = SoundHooks{};
  s.tap = nullptr;
  s.device = std::make_unique<RecordingAudioSink>();
  set_extra_sound({});
  const auto capture = dir.path() / "capture.wav";
  s.wav_file = std::fopen(capture.c_str(), "wb");
  write_capture_wav_header(s.wav_file, 0);

  // 22050 Hz mono 8-bit: 100 bytes of 255 (32512) become 200 frames.
  std::vector<char> wav{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                        0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 100, 0, 0, 0};
  // 8-bit WAV samples are unsigned with silence at 128, so 255 becomes (255 - 128) * 256 = 32512.
  // Going from 22050 to 44100 Hz doubles the 100 samples.
  wav.insert(wav.end(), 100, static_cast<char>(255));
  std::ofstream(dir.path() / "hit.wav", std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));

  reset_viewer_records();
  viewer_links() = ViewerLinks{};
  // This link is the cue's way from the director to the sink.
  viewer_links().set_extra_sound = [](std::vector<i16> samples) { set_extra_sound(std::move(samples)); };
  DirectorState& director = director_state();
  // The script is parsed from a string below and no such file is written; the path names the
  // folder in which hit.wav lies.
  director.script_path = dir.path() / "director.txt";
  director.cues = parse_director_script("0.05 sound hit.wav\n").cues;
  run_director_cues();
  // With the cue added, 1000 + 32512 = 33512 is over the 16-bit limit and must stop at 32767
  // instead of wrapping to a negative value.
  const std::vector<i16> game(2 * kFramesPerStep, 1000);
  for (int step = 0; step < 6; ++step) {
    // The director has to step before the sink gets the block, or the cue would start one block
    // late.
    ++viewer_state().frame_count;
    director_step();
    sound_sink(game.data(), kFramesPerStep);
  }
  // The capture is closed before it is read, so that no samples are still waiting in the stdio
  // buffer.
  close_audio_files();
  viewer_links() = ViewerLinks{};
  reset_viewer_records();

  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u + 6 * kFramesPerStep * 4);
  // The index counts single samples after the 44-byte header: frame n has its two channels at 2n
  // and 2n + 1.
  auto sample = [&](std::size_t index) {
    i16 value;
    std::memcpy(&value, bytes.data() + 44 + 2 * index, 2);
    return value;
  };
  // The cue is due at 0.05 s: the third step (frame 3, 3/60 s), whose block is the third.
  const std::size_t first = 2 * kFramesPerStep;
  // The cue covers frames 1470 to 1669 and ends inside the third block, so the game's plain 1000
  // must return after it.
  for (std::size_t frame = 0; frame < 6 * kFramesPerStep; ++frame) {
    const bool cue = frame >= first && frame < first + 200;
    ASSERT_EQ(sample(2 * frame), cue ? 32767 : 1000) << frame;
    ASSERT_EQ(sample(2 * frame + 1), cue ? 32767 : 1000) << frame;
  }
}

}  // namespace
}  // namespace talvok
