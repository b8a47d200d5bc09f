// The sound sink on SDL's real device path, through SDL's driver that writes to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "talvok/host/sound_sink.h"
#include "talvok/platform/sdl_audio_sink.h"

namespace talvok {
namespace {

using kelprun::i16;

// The frames that are not silent; a file the device has not written to yet has none.
std::vector<i16> sounding_frames(const std::string& bytes) {
  // An odd last byte is dropped, as the device file may be read while it is still being written: 7
  // bytes give 3 samples, of which the loop takes one whole frame.
  std::vector<i16> samples(bytes.size() / 2);
  if (samples.empty()) return {};
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  std::vector<i16> out;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    // Both channels must be zero for a frame to go, so a frame with one zero sample stays and left
    // and right keep their places.
    if (samples[i] == 0 && samples[i + 1] == 0) continue;
    out.push_back(samples[i]);
    out.push_back(samples[i + 1]);
  }
  return out;
}

class SdlSoundDeviceTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the names are unset here, where a failed
  // ASSERT in the test can't skip it.
  void TearDown() override {
    close_audio_files();
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY",
                             "TALVOK_AUDIO_DEVICE_RAW"}) {
      unsetenv(name);
    }
  }
};

TEST_F(SdlSoundDeviceTest, TheDevicePlaysTheBuffersTheSinkWroteInOrder) {
  test_support::TempDir dir;
  const auto device_file = dir.path() / "device.raw", dump = dir.path() / "dump.raw";
  // SDL reads these when the audio driver starts, so they are set before the sink is opened.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", device_file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  setenv("TALVOK_AUDIO_DEVICE_RAW", dump.c_str(), 1);
  close_audio_files();
  reset_sound_counters();
  SoundState& s = sound_state();
  s.raw_dump_tried = false;
  std::string driver;
  s.device = open_sdl_audio_sink(driver);
  ASSERT_TRUE(s.device);
  EXPECT_EQ(driver, "disk");

  std::vector<i16> block(128);
  for (int b = 0; b < 60; ++b) {
    for (int i = 0; i < 64; ++i) {
      block[2 * i] = static_cast<i16>(8000 * std::sin((b * 64 + i) * 0.03));
      // The + 1 keeps a zero left sample from looking silent: the first frame is (0, 1). The sine
      // runs on from block to block, so exchanged buffers would show up in the comparison.
      block[2 * i + 1] = static_cast<i16>(-block[2 * i] / 2 + 1);
    }
    sound_sink(block.data(), 64);
  }
  ASSERT_GE(s.buffers_played, 3u);
  // The dump is read back by its path, so what stdio still buffers has to reach the file first.
  std::fflush(s.raw_dump);
  const std::vector<i16> written = sounding_frames(test_support::read_file(dump));
  ASSERT_FALSE(written.empty());
  // SDL's thread plays the queue at its own pace (a buffer a millisecond here).
  std::vector<i16> played;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The deadline ends the wait if frames are missing, and the comparison below then fails instead
  // of the test hanging.
  while (played.size() < written.size() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    played = sounding_frames(test_support::read_file(device_file));
  }
  EXPECT_EQ(played, written);
}

TEST_F(SdlSoundDeviceTest, AnUnknownDriverOpensNoDevice) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string driver;
  EXPECT_FALSE(open_sdl_audio_sink(driver));
}

}  // namespace
}  // namespace talvok
