// TalvokNative run as a child on the recompiled tone program: the WAV capture, the reports, and
// SDL's output device through its file-writing driver.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_tone.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

using Env = std::vector<std::pair<std::string, std::string>>;

ChildResult run_tone(Env env) {
  env.emplace_back("TALVOK_CLOCK_BASE", "1262304000");
  // A run with TALVOK_WINDOW=1 starts SDL's video, whose system libraries leak and are
  // unloaded before the leak report, so no suppression can name them: the leak check is left
  // to the windowless runs of the same program.
  for (const auto& [name, value] : env) {
    if (name == "TALVOK_WINDOW" && value == "1") {
      env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
      break;
    }
  }
  return test_support::run_child({TONE_NATIVE_PATH, TONE_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                                 {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "TALVOK_MAX_DISPATCHES",
                                  "TALVOK_AUDIO", "TALVOK_AUDIO_LOG", "SDL_AUDIODRIVER"});
}

std::vector<short> tone_frames() {
  std::vector<short> out;
  for (int frame = 0; frame < TONE_BLOCKS * TONE_BLOCK_FRAMES; ++frame) {
    out.push_back(static_cast<short>(TONE_LEFT(frame)));
    out.push_back(static_cast<short>(TONE_RIGHT(frame)));
  }
  return out;
}

std::vector<short> samples_of(const std::string& bytes, std::size_t from = 0) {
  std::vector<short> out((bytes.size() - from) / 2);
  std::memcpy(out.data(), bytes.data() + from, out.size() * 2);
  return out;
}

// The frames of a stream that are not silent, in order.
std::vector<short> sounding_frames(const std::vector<short>& samples) {
  std::vector<short> out;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    if (samples[i] == 0 && samples[i + 1] == 0) continue;
    out.push_back(samples[i]);
    out.push_back(samples[i + 1]);
  }
  return out;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(TalvokNativeSound, WavCaptureHoldsTheToneSampleForSampleAndRepeats) {
  test_support::TempDir dir;
  std::string captures[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path wav = dir.path() / ("tone" + std::to_string(run) + ".wav");
    const ChildResult result = run_tone({{"TALVOK_WINDOW", "0"}, {"TALVOK_AUDIO_WAV", wav.string()}});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "Runtime stopped: All PSP threads have ended")) << result.out;
    EXPECT_TRUE(contains(result.out, "\nAudio: 1 channel reserves (0 failed), 8 channel outputs")) << result.out;
    EXPECT_TRUE(contains(result.out, "\nSAS: 0 inits, 0 mixes")) << result.out;
    EXPECT_TRUE(contains(result.out, "\nHost sound: 8256 frames mixed, 8256 written to the WAV file\n"))
        << result.out;
    EXPECT_FALSE(contains(result.out, "[host] sound is")) << "no device without a window";
    captures[run] = test_support::read_file(wav);
  }
  ASSERT_EQ(captures[0].size(), 44u + 8256 * 4);
  EXPECT_EQ(captures[0], captures[1]);
  std::vector<short> expected = tone_frames();
  expected.resize(2 * 8256, 0);  // the timer's one tick past the end
  EXPECT_EQ(samples_of(captures[0], 44), expected);
}

TEST(TalvokNativeSound, SdlDeviceFileHoldsTheBuffersTheSinkWrote) {
  test_support::TempDir dir;
  const fs::path device_file = dir.path() / "device.raw", dump = dir.path() / "dump.raw";
  const ChildResult result = run_tone({{"TALVOK_WINDOW", "1"},
                                       {"SDL_AUDIODRIVER", "disk"},
                                       {"SDL_DISKAUDIOFILE", device_file.string()},
                                       {"SDL_DISKAUDIODELAY", "1"},
                                       {"TALVOK_AUDIO_DEVICE_RAW", dump.string()}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_TRUE(contains(result.out, "[host] sound is on, played to the default output device (disk)\n"))
      << result.out;
  EXPECT_TRUE(contains(result.out, "\nHost sound: 8256 frames mixed, 8 buffers played, 0 dropped, "))
      << result.out;
  const std::vector<short> written = sounding_frames(samples_of(test_support::read_file(dump)));
  const std::vector<short> played = sounding_frames(samples_of(test_support::read_file(device_file)));
  ASSERT_FALSE(written.empty());
  // The device plays what it was given in order; what it had not played when the run ended
  // (the run is much faster than the sound) was dropped with the device.
  ASSERT_LE(played.size(), written.size());
  EXPECT_TRUE(std::equal(played.begin(), played.end(), written.begin()));
}

TEST(TalvokNativeSound, UnknownSdlDriverTurnsTheSoundOffAndTheRunGoesOn) {
  const ChildResult result = run_tone({{"TALVOK_WINDOW", "1"}, {"SDL_AUDIODRIVER", "no-such-driver"}});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_TRUE(contains(result.out, "[host] could not open the sound device\n")) << result.out;
  EXPECT_TRUE(contains(result.out, "Runtime stopped: All PSP threads have ended")) << result.out;
}

TEST(TalvokNativeSound, TalvokAudioZeroKeepsTheDeviceShut) {
  const ChildResult result = run_tone({{"TALVOK_WINDOW", "1"}, {"TALVOK_AUDIO", "0"}});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_TRUE(contains(result.out, "[host] sound is off: TALVOK_AUDIO=0 is set\n")) << result.out;
}

}  // namespace
