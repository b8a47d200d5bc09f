#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "sas_fixture.h"
#include "support/vag_writer.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

constexpr u32 kSnapshotBlock = 0x08B00000;

// What a stretch of the run gave: the sink's blocks, every grain mixed, and the results and
// times the threads saw.
struct Pass {
  std::vector<SinkBlock> blocks;
  std::vector<std::vector<i16>> grains;
  std::vector<u64> events;
};

bool operator==(const SinkBlock& a, const SinkBlock& b) {
  return a.time == b.time && a.samples == b.samples;
}

class AudioSnapshotTest : public SasTest {
 protected:
  // user_main mixes a grain and sleeps, ten times; the second thread, whenever it runs, has
  // just been woken from its channel wait and sleeps for good.
  Pass run_on(i32 second) {
    blocks.clear();
    Pass pass;
    for (u32 step = 0; step < 10; ++step) {
      while (current_thread_id() == second) {
        pass.events.push_back(0x2000 + v0());
        pass.events.push_back(virtual_time());
        run_for(10000000);
      }
      pass.grains.push_back(mix());
      pass.events.push_back(virtual_time());
      run_for(1000);
    }
    pass.blocks = blocks;
    return pass;
  }
};

TEST_F(AudioSnapshotTest, RestoredRunGivesTheSameSoundBitForBit) {
  init();
  std::vector<i16> tone;
  for (u32 i = 0; i < 28 * 200; ++i) tone.push_back(static_cast<i16>((i * 37) % 20000 - 10000));
  play_voice(test_support::encode_vag(tone));
  call(kSas, kSasSetSimpleADSR, {kCore, 0, kFullWord1, 0x1FC0 | 0x20 | 12});  // exponential release
  std::vector<i16> block(512);
  for (u32 i = 0; i < block.size(); ++i) block[i] = static_cast<i16>(i * 50 - 12000);
  write_samples(kSnapshotBlock, block);
  call(kAudio, kChReserve, {0, 256, 0});
  call(kAudio, kOutputBlocking, {0, 0x8000, kSnapshotBlock});
  const i32 second = spawn_thread("second");
  mix();  // user_main waits for the engine; the second thread runs
  ASSERT_EQ(current_thread_id(), second);
  call(kAudio, kOutputBlocking, {0, 0x6000, kSnapshotBlock});  // busy: it waits
  ASSERT_EQ(current_thread_id(), 257);
  call(kSas, kSasSetKeyOff, {kCore, 0});
  ASSERT_EQ(audio_state().channels[0].waiting_thread, static_cast<u32>(second));
  ASSERT_NE(audio_state().channels[0].remaining, 0u) << "saved in the middle of a block";
  ASSERT_EQ(audio_state().sas.voices[0].envelope.state, kSasRelease);

  kernel_snapshot(3, true);
  audio_snapshot(3, true);
  const kelprun::AllegrexContext registers = rt.context;
  std::vector<kelprun::u8> ram(rt.memory.ram_base(), rt.memory.ram_base() + rt.memory.ram_size());

  const Pass first = run_on(second);
  ASSERT_GE(first.blocks.size(), 8u);
  EXPECT_NE(std::find(first.events.begin(), first.events.end(), 0x2000u + 256), first.events.end())
      << "the waiter was woken on the way with the sample count";

  kernel_snapshot(3, false);
  audio_snapshot(3, false);
  rt.context = registers;
  std::memcpy(rt.memory.ram_base(), ram.data(), ram.size());
  const Pass again = run_on(second);

  EXPECT_EQ(again.events, first.events);
  EXPECT_EQ(again.grains, first.grains);
  ASSERT_EQ(again.blocks.size(), first.blocks.size());
  for (std::size_t i = 0; i < first.blocks.size(); ++i) EXPECT_TRUE(again.blocks[i] == first.blocks[i]) << i;
}

TEST_F(AudioTest, SnapshotSlotsAreTwelve) {
  audio_snapshot(11, true);
  EXPECT_THROW(audio_snapshot(12, true), kelprun::Error);
}

}  // namespace
}  // namespace talvok::test
