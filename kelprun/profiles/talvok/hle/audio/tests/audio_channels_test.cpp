/*
 * Drives the audio calls by NID and checks the returned v0, the blocks that reach the sound sink,
 * their virtual times and the audio state. Output moves in blocks of 64 stereo samples: a
 * channel's first output on an idle system mixes one inside the call and the rest follow on timer
 * ticks, while output2 waits for the first tick. Tests that need a caller to wait fill the playing
 * and the pending place first. The channel tests reserve their own channels; the output2 tests
 * start from a reservation of 100 samples.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio_fixture.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

// The two buffers lie 64 KiB apart, far more than the 1024 bytes of the largest block written
// here, so they cannot overlap.
constexpr u32 kBlockA = 0x08900000;
constexpr u32 kBlockB = 0x08910000;

// Stereo samples whose left and right values tell their index apart.
std::vector<i16> ramp(u32 samples, i16 start = 1) {
  std::vector<i16> out;
  for (u32 i = 0; i < samples; ++i) {
    // ramp(2) gives {1, -1, 2, -2}. Starting from 1 keeps every sample in these tests distinct
    // from silence.
    out.push_back(static_cast<i16>(start + i));
    out.push_back(static_cast<i16>(-(start + i)));
  }
  return out;
}

// Positions count stereo pairs, not values: slice(s, 64, 64) copies values 128 to 255. The range
// must lie inside the vector, as nothing checks it.
std::vector<i16> slice(const std::vector<i16>& samples, u32 first_sample, u32 count) {
  return {samples.begin() + 2 * first_sample, samples.begin() + 2 * (first_sample + count)};
}

using AudioChannelTest = AudioTest;

TEST_F(AudioChannelTest, BlockOnIdleSystemMixesAtOnceThenOnTicksAndWakesTheWaiterAtTheThirdTick) {
  const std::vector<i16> first = ramp(256), second = ramp(256, 1000);
  write_samples(kBlockA, first);
  write_samples(kBlockB, second);
  call(kAudio, kChReserve, {kAnyChannel, 256, 0});
  ASSERT_EQ(v0(), 7u);
  const u64 before = virtual_time();
  call(kAudio, kOutputBlocking, {7, 0x8000, kBlockA});
  EXPECT_EQ(v0(), 256u);
  const u64 start = before + 113;
  ASSERT_EQ(blocks.size(), 1u) << "64 samples inside the call";
  EXPECT_EQ(blocks[0].time, start);
  EXPECT_EQ(blocks[0].samples, slice(first, 0, 64));

  // 192 samples of the first block are still to play, so this call has to wait for them.
  call(kAudio, kOutputBlocking, {7, 0x8000, kBlockB});
  // The thread waited; the mixer woke it at the third tick with the sample count.
  EXPECT_EQ(v0(), 256u);
  // Tick 3 falls at 3 * 640000 / 441 = 4353 microseconds after the start. The division comes last,
  // so rounding does not build up from tick to tick.
  EXPECT_EQ(virtual_time(), tick_time(start, 3));
  ASSERT_EQ(blocks.size(), 4u);
  for (u32 k = 1; k <= 3; ++k) {
    EXPECT_EQ(blocks[k].time, tick_time(start, k)) << k;
    EXPECT_EQ(blocks[k].samples, slice(first, 64 * k, 64)) << k;
  }
  // From 4353, a wait of 2000 ends at 6353. That takes in tick 4 at 5804 but not tick 5 at 7256,
  // hence exactly one more block.
  run_for(2000);
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[4].samples, slice(second, 0, 64)) << "the waiter's block follows at once";
  EXPECT_EQ(audio_state().stats.waited, 1u);
}

TEST_F(AudioChannelTest, ThirdOutputWhileOneThreadWaitsIsRefused) {
  write_samples(kBlockA, ramp(128));
  call(kAudio, kChReserve, {0, 128, 0});
  call(kAudio, kOutputBlocking, {0, 0x8000, kBlockA});
  // The second thread must be ready before user_main waits. With no other thread to run, the next
  // call would just let time pass until user_main woke, and the pending place would be free again.
  const i32 second = spawn_thread("second");
  call(kAudio, kOutputBlocking, {0, 0x8000, kBlockA});  // user_main waits
  ASSERT_EQ(current_thread_id(), second);
  call(kAudio, kOutputBlocking, {0, 0x8000, kBlockA});
  EXPECT_EQ(v0(), kAudioErrorBusy);
  EXPECT_EQ(audio_state().stats.refused, 1u);
  // The refused call must not replace the waiter: 257 is the uid of user_main.
  EXPECT_EQ(audio_state().channels[0].waiting_thread, 257u);
}

// One row of the volume table. When panned is false only left is passed to the call, and right has
// no effect.
struct VolumeCase {
  const char* name;
  u32 format;
  bool panned;
  u32 left, right;
  std::vector<i16> input;     // the guest block (64 samples)
  std::vector<i16> expected;  // the first two output samples (left, right, left, right)
};

// 0x8000 is unity, and products round towards minus infinity: at 0x4000, 1001 becomes 500 but
// -1001 becomes -501. At 0xFFFF, 100 becomes 199 and -100 becomes -200. A volume of minus one
// leaves the channel's own, which is 0 after a reserve, so that row is silent.
TEST_F(AudioChannelTest, VolumesFormatsAndClamping) {
  const std::vector<VolumeCase> cases = {
      {"unity reproduces", 0, false, 0x8000, 0x8000, {1000, -1000, 32767, -32768}, {1000, -1000, 32767, -32768}},
      {"half", 0, false, 0x4000, 0x4000, {1001, -1001, 3, -3}, {500, -501, 1, -2}},
      {"panned", 0, true, 0x8000, 0x4000, {1000, 1000, 2000, 2000}, {1000, 500, 2000, 1000}},
      {"mono to both sides", kAudioFormatMono, false, 0x8000, 0x8000, {1234, -77}, {1234, 1234, -77, -77}},
      {"minus one keeps the volume set at reserve", 0, false, 0xFFFFFFFF, 0xFFFFFFFF, {1000, 1000, 1000, 1000}, {0, 0, 0, 0}},
      {"loud volume clamps", 0, false, 0xFFFF, 0xFFFF, {30000, -30000, 100, -100}, {32767, -32768, 199, -200}},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh kernel: channel 3 would otherwise still be reserved, and blocks would
    // hold the previous row's output.
    TearDown();
    SetUp();
    std::vector<i16> block = c.input;
    // The guest block is 64 values for mono and 128 for stereo; the values past the row's input
    // are zeros.
    block.resize(c.format == kAudioFormatMono ? 64 : 128);
    write_samples(kBlockA, block);
    call(kAudio, kChReserve, {3, 64, c.format});
    if (c.panned) {
      call(kAudio, kOutputPannedBlocking, {3, c.left, c.right, kBlockA});
    } else {
      call(kAudio, kOutputBlocking, {3, c.left, kBlockA});
    }
    EXPECT_EQ(v0(), 64u);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(slice(blocks[0].samples, 0, 2), c.expected);
  }
}

TEST_F(AudioChannelTest, TwoFullScaleChannelsClampAndThePeakCountsTheNegativeEnd) {
  std::vector<i16> loud(128);
  for (u32 i = 0; i < 64; ++i) {
    loud[2 * i] = 32767;
    loud[2 * i + 1] = -32768;
  }
  write_samples(kBlockA, loud);
  call(kAudio, kChReserve, {0, 64, 0});
  call(kAudio, kChReserve, {1, 64, 0});
  call(kAudio, kOutputBlocking, {0, 0x8000, kBlockA});
  call(kAudio, kOutputBlocking, {1, 0x8000, kBlockA});
  // 1500 microseconds reaches tick 1 at 1451 and stops short of tick 2 at 2902.
  run_for(1500);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].samples[0], 32767);
  EXPECT_EQ(blocks[1].samples[1], -32768);
  // The peak is a magnitude, so -32768 counts as 32768, a value that i16 cannot hold.
  EXPECT_EQ(audio_state().stats.peak_output_sample, 32768);
}

TEST_F(AudioChannelTest, RefusedCallsLeaveTheStateAsItWas) {
  struct Refusal {
    const char* name;
    u32 nid;
    std::vector<u32> args;
    u32 error;
  };
  // Channel 0 and output2 are not reserved here, so the rows that expect a volume error also fix
  // the order of checks: volume comes before reservation. 0x10000 is a multiple of 64, so only the
  // upper limit can refuse it.
  const std::vector<Refusal> refusals = {
      {"channel 8", kChReserve, {8, 64, 0}, kAudioErrorBadChannel},
      {"sample count not a multiple of 64", kChReserve, {0, 100, 0}, kAudioErrorSampleCount},
      {"sample count 0", kChReserve, {0, 0, 0}, kAudioErrorSampleCount},
      {"sample count above 65472", kChReserve, {0, 0x10000, 0}, kAudioErrorSampleCount},
      {"format", kChReserve, {0, 64, 0x20}, kAudioErrorFormat},
      {"output to an unreserved channel", kOutputBlocking, {2, 0x8000, kBlockA}, kAudioErrorNotReserved},
      {"output volume above 0xFFFF", kOutputBlocking, {0, 0x10000, kBlockA}, kAudioErrorVolume},
      {"output channel 8", kOutputBlocking, {8, 0x8000, kBlockA}, kAudioErrorBadChannel},
      {"panned negative volume", kOutputPannedBlocking, {0, 0xFFFFFFFF, 0, kBlockA}, kAudioErrorVolume},
      {"output2 before reserve", kOutput2OutputBlocking, {0x8000, kBlockA}, kAudioErrorOutput2NotReserved},
      {"output2 volume above 0xFFFFF", kOutput2OutputBlocking, {0x100000, kBlockA}, kAudioErrorVolume},
      {"output2 sample count 16", kOutput2Reserve, {16}, kAudioErrorOutput2SampleCount},
      {"output2 sample count 4112", kOutput2Reserve, {4112}, kAudioErrorOutput2SampleCount},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    call_with(r.nid, r.args);
    EXPECT_EQ(v0(), r.error);
  }
  EXPECT_TRUE(blocks.empty());
  for (const AudioChannel& channel : audio_state().channels) EXPECT_FALSE(channel.reserved);
  EXPECT_FALSE(audio_state().output2.reserved);
  // Five rows are refused channel reserves; the two refused output2 reserves are not counted here.
  EXPECT_EQ(audio_state().stats.failed_reserves, 5u);
}

TEST_F(AudioChannelTest, ReserveAnyTakesTheHighestFreeChannelAndFailsWhenNoneIsLeft) {
  // The counter is unsigned: after 0 it wraps to 0xFFFFFFFF, where expected + 1 is 0 and the loop
  // ends, having covered 7 down to 0.
  for (u32 expected = 7; expected + 1 > 0; --expected) {
    call(kAudio, kChReserve, {kAnyChannel, 64, 0});
    ASSERT_EQ(v0(), expected);
  }
  call(kAudio, kChReserve, {kAnyChannel, 64, 0});
  EXPECT_EQ(v0(), kAudioErrorNoFreeChannel);
  call(kAudio, kChReserve, {3, 64, 0});
  EXPECT_EQ(v0(), kAudioErrorBadChannel) << "reserved twice";
}

TEST_F(AudioChannelTest, BusyOutputInsideAnInterruptHandlerLeavesNoWaiter) {
  write_samples(kBlockA, ramp(128));
  call(kAudio, kChReserve, {0, 128, 0});
  call(kAudio, kOutputBlocking, {0, 0x8000, kBlockA});
  // The channel still has 64 samples to play, so this output would have to wait, which a handler
  // cannot do. Block B must not stay pending either.
  in_interrupt_handler([&] { call(kAudio, kOutputBlocking, {0, 0x8000, kBlockB}); });
  EXPECT_EQ(v0(), kErrorInInterrupt);
  EXPECT_EQ(audio_state().channels[0].waiting_thread, 0u);
  EXPECT_EQ(audio_state().channels[0].pending_address, 0u);
}

TEST_F(AudioChannelTest, BlockOutsideGuestMemoryPlaysAsSilenceAtTheNormalRate) {
  call(kAudio, kChReserve, {0, 128, 0});
  call(kAudio, kOutputBlocking, {0, 0x8000, 0x0FFFFF00});
  // This call waits out the silent block's second half, which is the second block in the sink.
  // Block A itself has not been mixed yet when the call returns.
  call(kAudio, kOutputBlocking, {0, 0x8000, kBlockA});
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].samples, std::vector<i16>(128, 0));
  EXPECT_EQ(audio_state().stats.samples_played, 128u);
}

// Starts each test with output2 reserved at 100 samples. That is not a multiple of 64, so a buffer
// ends partway through its second tick.
class Output2Test : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    call(kAudio, kOutput2Reserve, {100});
    ASSERT_EQ(v0(), 0u);
  }
};

TEST_F(Output2Test, FirstBufferReturnsAtOnceSecondWaitsThirdIsRefused) {
  write_samples(kBlockA, ramp(100));
  const u64 before = virtual_time();
  call(kAudio, kOutput2OutputBlocking, {0x8000, kBlockA});
  EXPECT_EQ(v0(), 100u);
  EXPECT_EQ(virtual_time(), before + 113);
  EXPECT_TRUE(blocks.empty()) << "output2 starts the timer without an immediate mix";
  const u64 start = virtual_time();

  const i32 second = spawn_thread("second");
  call(kAudio, kOutput2OutputBlocking, {0x8000, kBlockB});  // user_main waits
  ASSERT_EQ(current_thread_id(), second);
  call(kAudio, kOutput2OutputBlocking, {0x8000, kBlockA});
  EXPECT_EQ(v0(), kAudioErrorBusy);
  run_for(10000);
  // The first buffer of 100 samples completes in the second tick and wakes user_main.
  const GuestThread& main = kernel().threads.at(257);
  // The result is read from user_main's own thread context, because v0() shows whichever thread is
  // running.
  EXPECT_EQ(main.context.gpr(kelprun::AllegrexContext::kV0), 100u);
  EXPECT_EQ(blocks[0].time, tick_time(start, 1));
  EXPECT_EQ(blocks[0].samples, slice(ramp(100), 0, 64));
  // Only 36 samples of the first buffer are left for the second tick, as 100 - 64 = 36.
  EXPECT_EQ(slice(blocks[1].samples, 0, 36), slice(ramp(100), 64, 36));
}

TEST_F(Output2Test, BufferCompletingWithNobodyWaitingLetsTheNextCallReturnAtOnce) {
  call(kAudio, kOutput2OutputBlocking, {0x8000, kBlockA});
  // Both ticks of the buffer, at 1451 and 2902, fall inside this wait. The completion is
  // remembered, and the next call uses it instead of waiting.
  run_for(5000);  // the buffer plays out; nobody waits for it
  EXPECT_TRUE(audio_state().output2.free_completion);
  call(kAudio, kOutput2OutputBlocking, {0x8000, kBlockA});
  EXPECT_EQ(v0(), 100u);
  EXPECT_EQ(audio_state().stats.waited, 0u);
}

TEST_F(Output2Test, NullBufferOnAnEmptyQueueReturnsZero) {
  call(kAudio, kOutput2OutputBlocking, {0x8000, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(audio_state().output2.queued, 0u);
}

// Unlike a busy channel, output2 queues the buffer before it refuses to wait, so the error code
// does not mean the buffer was dropped.
TEST_F(Output2Test, InsideAnInterruptHandlerEvenTheFirstBufferIsRefusedYetStaysQueued) {
  in_interrupt_handler([&] { call(kAudio, kOutput2OutputBlocking, {0x8000, kBlockA}); });
  EXPECT_EQ(v0(), kErrorInInterrupt);
  EXPECT_EQ(audio_state().output2.queued, 1u);
}

TEST_F(Output2Test, WidestVolumeClampsAtFullScale) {
  std::vector<i16> block(200, 0);
  block[0] = 32767;
  block[1] = -32768;
  block[2] = 1;
  write_samples(kBlockA, block);
  call(kAudio, kOutput2OutputBlocking, {0xFFFFF, kBlockA});
  EXPECT_EQ(v0(), 100u);
  run_for(2000);
  ASSERT_FALSE(blocks.empty());
  // 0xFFFFF / 0x8000 is just under 32, so a sample of 1 becomes 31 while both full-scale samples
  // clamp.
  EXPECT_EQ(slice(blocks[0].samples, 0, 2), (std::vector<i16>{32767, -32768, 31, 0}));
}

}  // namespace
}  // namespace talvok::test
