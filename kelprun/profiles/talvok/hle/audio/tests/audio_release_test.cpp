// Channels and output2 given back, a channel's sample count changed between blocks, and the
// samples a playing block has left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"

namespace talvok::test {
namespace {

constexpr u32 kChRelease = 0x6FC46853, kOutput2Release = 0x43196845, kSetDataLen = 0xCB2E439E,
              kRestLength = 0xB011922F, kRestLen = 0xE9D97901;
constexpr u32 kBlock = 0x08900000;

using AudioReleaseTest = AudioTest;

TEST_F(AudioReleaseTest, AReleasedChannelIsFreeForAnyReserve) {
  // With every channel taken, the next reserve of any channel has to fail; it is the one failure
  // that the statistics text reports below.
  for (u32 i = 0; i < kAudioChannels; ++i) call(kAudio, kChReserve, {i, 64, 0});
  call(kAudio, kChReserve, {kAnyChannel, 64, 0});
  EXPECT_EQ(v0(), kAudioErrorNoFreeChannel);
  call(kAudio, kChRelease, {3});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(audio_state().channels[3].reserved);
  // Channel 3 is the only free one, so the result can only be 3. The new sample count of 128 also
  // shows that the old reservation does not linger.
  call(kAudio, kChReserve, {kAnyChannel, 128, 0});
  EXPECT_EQ(v0(), 3u);
  EXPECT_EQ(audio_state().stats.releases, 1u);
  EXPECT_NE(audio_statistics_text().find("reserves (1 failed, 1 given back), "), std::string::npos);
}

TEST_F(AudioReleaseTest, RefusalsLeaveTheChannelsAsTheyWere) {
  struct Refusal {
    const char* name;
    u32 nid;
    std::vector<u32> args;
    u32 error;
  };
  // Channel 1 is reserved so that the bad lengths get past the reservation check and are refused
  // for the length itself.
  call(kAudio, kChReserve, {1, 64, 0});
  const std::vector<Refusal> refusals = {
      {"release channel 8", kChRelease, {8}, kAudioErrorBadChannel},
      {"release an unreserved channel", kChRelease, {0}, kAudioErrorNotReserved},
      {"length of channel 8", kSetDataLen, {8, 64}, kAudioErrorBadChannel},
      {"length of an unreserved channel", kSetDataLen, {2, 64}, kAudioErrorNotReserved},
      {"length not a multiple of 64", kSetDataLen, {1, 100}, kAudioErrorSampleCount},
      {"length 0", kSetDataLen, {1, 0}, kAudioErrorSampleCount},
      {"length above 65472", kSetDataLen, {1, 0x10000}, kAudioErrorSampleCount},
      {"rest of an unreserved channel", kRestLength, {2}, kAudioErrorNotReserved},
      {"rest of channel 9", kRestLen, {9}, kAudioErrorBadChannel},
      {"release output2 before reserve", kOutput2Release, {}, kAudioErrorOutput2NotReserved},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    call_with(r.nid, r.args);
    EXPECT_EQ(v0(), r.error);
  }
  EXPECT_TRUE(audio_state().channels[1].reserved);
  // The refused lengths of 100, 0 and 0x10000 must leave the original 64 in place.
  EXPECT_EQ(audio_state().channels[1].sample_count, 64u);
  EXPECT_EQ(audio_state().stats.releases, 0u);
}

// While a block plays the channel is busy and tells what it has left; once played it can
// change its length and go back.
TEST_F(AudioReleaseTest, APlayingBlockKeepsItsChannelBusy) {
  call(kAudio, kChReserve, {0, 256, 0});
  call(kAudio, kRestLength, {0});
  EXPECT_EQ(v0(), 0u) << "nothing plays";
  // Stereo needs two values per sample, so 256 samples take 512 values.
  write_samples(kBlock, std::vector<i16>(2 * 256, 100));
  call(kAudio, kOutputBlocking, {0, 0x8000, kBlock});
  call(kAudio, kRestLength, {0});
  EXPECT_EQ(v0(), 192u) << "the first 64 samples mixed at once";
  // Both rest calls must agree: 256 - 64 = 192.
  call(kAudio, kRestLen, {0});
  EXPECT_EQ(v0(), 192u);
  call(kAudio, kChRelease, {0});
  EXPECT_EQ(v0(), kAudioErrorBusy);
  // The length is valid in itself, so this refusal comes only from the block still playing; the
  // same call succeeds below.
  call(kAudio, kSetDataLen, {0, 128});
  EXPECT_EQ(v0(), kAudioErrorBusy);
  // The remaining 192 samples need three ticks, about 4354 microseconds, so the channel is long
  // idle after 20000.
  run_for(20000);
  call(kAudio, kRestLength, {0});
  EXPECT_EQ(v0(), 0u);
  call(kAudio, kSetDataLen, {0, 128});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(audio_state().channels[0].sample_count, 128u);
  call(kAudio, kChRelease, {0});
  EXPECT_EQ(v0(), 0u);
}

TEST_F(AudioReleaseTest, Output2GoesBackOnceItsQueueIsEmpty) {
  call(kAudio, kOutput2Reserve, {256});
  write_samples(kBlock, std::vector<i16>(2 * 256, 7));
  // The first buffer returns without waiting and stays in the queue, which is what makes the
  // release below busy.
  call(kAudio, kOutput2OutputBlocking, {0x8000, kBlock});
  call(kAudio, kOutput2Release, {});
  EXPECT_EQ(v0(), kAudioErrorBusy);
  // 256 samples take four ticks, about 5805 microseconds, so the queue has drained by then.
  run_for(20000);
  call(kAudio, kOutput2Release, {});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(audio_state().output2.reserved);
  // Reserving with a different size shows that nothing of the earlier reservation stands in the
  // way.
  call(kAudio, kOutput2Reserve, {512});
  EXPECT_EQ(v0(), 0u) << "a second reserve after the release";
  // Only the successful release is counted, not the one refused as busy.
  EXPECT_EQ(audio_state().stats.releases, 1u);
}

}  // namespace
}  // namespace talvok::test
