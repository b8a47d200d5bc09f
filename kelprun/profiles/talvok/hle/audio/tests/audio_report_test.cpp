/*
 * Drives the audio and SAS calls with fixed arguments and compares their printed lines, the exit
 * statistics and the trace lines character by character. Standard output is captured after any
 * setup whose lines are not wanted. The exit report counts the same calls that the captured lines
 * came from, so adding a call to the first test changes the expected totals too.
 */
#include <gtest/gtest.h>

#include <string>

#include "sas_fixture.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"

namespace talvok::test {
namespace {

TEST_F(SasTest, CallLinesAndTheExitReport) {
  testing::internal::CaptureStdout();
  call(kAudio, kChReserve, {kAnyChannel, 256, 0x10});
  call(kAudio, kChReserve, {9, 256, 0});
  // The call line prints this argument as a signed number, while the exit report shows 256, its
  // low bits.
  call(kAudio, kOutput2Reserve, {0x80000100});
  call(kSas, kSasInit, {kCore, 512, 16, 1, 44100});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[audio] reserve channel -1 samples=256 format=0x00000010 -> 0x00000007\n"
            "[audio] reserve channel 9 samples=256 format=0x00000000 -> 0x80260003\n"
            "[audio] reserve output2 samples=-2147483392 -> 0x00000000\n"
            "[sas] init core=0x08A00000 grain=512 voices=16 output mode=1 sample rate=44100 -> "
            "0x00000000\n");

  write_samples(0x08B00000, std::vector<i16>(512, 0));
  call(kAudio, kOutputPannedBlocking, {7, 0x1000, 0x2000, 0x08B00000});
  grain_ = 512;
  play_voice(test_support::encode_vag(std::vector<i16>(28 * 40, 512)));
  call(kSas, kSasCore, {kCore, 0x08C00000});
  // 64 of channel 7's 256 samples have played, which leaves 192. The block is all zeros, so the
  // output peak is 0 while the mixed voice peaks at 512.
  EXPECT_EQ(audio_statistics_text(),
            "Audio: 2 channel reserves (1 failed), 1 channel outputs, 0 output2 outputs (0 waited, "
            "0 refused as busy), 1 blocks played (64 samples), peak output sample 0\n"
            "  channel 7 256 samples, mono, volume 4096/8192, 192 left to play\n"
            "  output2 256 samples, stereo, volume 0, 0 buffers queued, 0 threads waiting\n"
            "SAS: 1 inits, core 0x08A00000, grain 512, output mode 1, 1 mixes, 1 voice sets, 1 "
            "key-ons, 0 key-offs, 0 voices ended, 1 playing; peak mixed sample 512 (no reverb)\n");
}

TEST_F(SasTest, TraceLinesWhenTheSwitchIsOn) {
  setenv("TALVOK_SAS_TRACE", "1", 1);
  install_audio(rt);
  // The switch is read during install_audio, so clearing it here still leaves this test's trace
  // lines on.
  unsetenv("TALVOK_SAS_TRACE");
  init();
  testing::internal::CaptureStdout();
  play_voice(test_support::encode_vag(std::vector<i16>(28 * 4, 500)), 4096, true);
  call(kSas, kSasSetKeyOff, {kCore, 0});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[sas] voice 0 VAG at 0x08A10000 size 64 looping\n"
            "[sas] key on voice 0\n"
            "[sas] key off voice 0\n");
}

}  // namespace
}  // namespace talvok::test
