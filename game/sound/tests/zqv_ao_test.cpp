// The audio-out slots recompiled: opening, writing, volumes and pause from the caller's side,
// and the output thread's mix of them into blocks, sample by sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "zqv_guest.h"

namespace zqv_test {
namespace {

constexpr u32 kAoData = ZqvGuest::kScratch;
// Sits 0x10000 bytes above the sample data, so a test write must stay within 64 KiB to leave the
// caller's buffer alone.
constexpr u32 kAoMemory = ZqvGuest::kScratch + 0x10000;
constexpr int kBlock = 256;

class ZqvAoTest : public ::testing::Test {
 protected:
  // The heap count is taken before the init, so the teardown can tell whether everything allocated
  // since came back. The log is cleared last, so messages from the init do not reach the tests.
  void SetUp() override {
    g.call(symbols::sym_zqvSetDebugFlag, {1});
    blocks = g.call(symbols::sym_zqv_heap_blocks, {});
    ASSERT_EQ(g.icall(symbols::sym_zqvAoInit, {0}), 1);
    g.clear_print();
  }
  // Tests leave their slots open, so the terminate call itself has to release their buffers,
  // semaphores and event flags before the counts are compared.
  void TearDown() override {
    g.call(symbols::sym_zqvAoTerm, {});
    EXPECT_EQ(g.call(symbols::sym_zqv_heap_blocks, {}), blocks);
    EXPECT_EQ(g.semaphores(), 0u);
    EXPECT_EQ(g.event_flags(), 0u);
  }
  // An id of -1 asks for any free slot. The size is in bytes, and the guest call takes the memory
  // address before it.
  i32 open(i32 id, int channels, int size, u32 memory = 0) {
    return g.icall(symbols::sym_zqvAoOpen, {u32(id), u32(channels), memory, u32(size)});
  }
  // The guest is given a length in bytes, two per sample, and the result is in bytes as well: 40
  // samples ask for 80.
  i32 write(i32 id, const std::vector<int16_t>& samples, bool wait = false) {
    std::vector<kelprun::u8> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    g.runtime().memory.copy_in(kAoData, bytes);
    return g.icall(symbols::sym_zqvAoWrite, {u32(id), kAoData, u32(bytes.size()), wait ? 1u : 0u});
  }
  // Mixes one block of `frames` over what the block holds; the block afterwards.
  std::vector<int16_t> mix(int frames, bool untouched, i32* flag = nullptr) {
    // The guest returns 1 when it mixed nothing in and left the block as it was, and 0 when it
    // wrote the block.
    const i32 result = g.icall(symbols::sym_zqvPspAoMix,
                               {symbols::sym_zqv_block, u32(frames), untouched ? 1u : 0u});
    if (flag != nullptr) *flag = result;
    std::vector<int16_t> block(static_cast<std::size_t>(2 * frames));
    for (int i = 0; i < 2 * frames; ++i)
      block[i] = static_cast<int16_t>(g.runtime().memory.load16(symbols::sym_zqv_block + 2 * u32(i)));
    return block;
  }
  // Puts a known value in the block so that a test can tell an untouched block from one mixed to
  // silence.
  void fill_block(int frames, int16_t value) {
    for (int i = 0; i < 2 * frames; ++i) g.runtime().memory.store16(symbols::sym_zqv_block + 2 * u32(i), u16(value));
  }
  static std::vector<int16_t> ramp(int n, int step, int first = 0) {
    std::vector<int16_t> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out[i] = static_cast<int16_t>(first + i * step);
    return out;
  }
  // Takes the text after the last " : " in the log, newline included, or an empty string if there
  // is none.
  std::string last_message() {
    const std::string log = g.print_log();
    const auto at = log.rfind(" : ");
    return at == std::string::npos ? "" : log.substr(at + 3);
  }
  using u16 = kelprun::u16;
  ZqvGuest g;
  u32 blocks = 0;
};

TEST_F(ZqvAoTest, OpenChecksItsArguments) {
  EXPECT_EQ(open(5, 2, 1000), -1);
  EXPECT_EQ(last_message(), "out of range AO slot ID (5)\n");
  EXPECT_EQ(open(0, 3, 1000), -1);
  EXPECT_EQ(last_message(), "unsupported channel number (3)\n");
  EXPECT_EQ(open(0, 2, 1000), 0);
  EXPECT_EQ(open(0, 2, 1000), -1);
  EXPECT_EQ(last_message(), "already used AO slot ID (0)\n");
  // Slot 0 is taken, so the free-slot search gives 1. With both slots in use the next open fails.
  EXPECT_EQ(open(-1, 1, 1001), 1);
  EXPECT_EQ(g.icall(symbols::sym_zqvAoGetFreeSize, {1}), 1000) << "rounded down to whole words";
  EXPECT_EQ(open(-1, 1, 64), -1);
  EXPECT_EQ(last_message(), "empty AO slot\n");
  g.call(symbols::sym_zqvAoClose, {0, 0});
  EXPECT_EQ(open(-1, 2, 64, kAoMemory), 0) << "the closed slot again, on the caller's memory";
}

TEST_F(ZqvAoTest, UnknownIdsReportWithTheOperation) {
  EXPECT_EQ(g.icall(symbols::sym_zqvAoGetLeftSize, {1}), -1);
  EXPECT_EQ(last_message(), "zqvAoGetLeftSize unknown ID (1)\n");
  // Unlike the size query, the pause query answers 0 for an unknown id, so only the message tells
  // it from a running slot.
  EXPECT_EQ(g.icall(symbols::sym_zqvAoIsPause, {7}), 0);
  EXPECT_EQ(last_message(), "zqvAoIsPause unknown ID (7)\n");
  EXPECT_EQ(write(-2, {1, 2}), -1);
  EXPECT_EQ(last_message(), "zqvAoWrite unknown ID (-2)\n");
}

TEST_F(ZqvAoTest, AWriteWithoutWaitTakesWhatFits) {
  const i32 id = open(-1, 2, 64);
  EXPECT_EQ(write(id, ramp(40, 1)), 64);
  EXPECT_EQ(g.icall(symbols::sym_zqvAoGetFreeSize, {u32(id)}), 0);
  EXPECT_EQ(g.icall(symbols::sym_zqvAoGetLeftSize, {u32(id)}), 64);
  // A waiting write larger than the whole buffer is refused at once, since 80 bytes could never
  // fit in 64 however long it waited.
  EXPECT_EQ(write(id, ramp(40, 1), true), -1);
  EXPECT_EQ(last_message(), "over flow AO data size (64<80)\n");
}

// A slot that is not terminated plays only whole blocks; terminated, its partial block plays
// and the rest of the block is silence.
TEST_F(ZqvAoTest, APartialBlockPlaysOnlyOnceTerminated) {
  const i32 id = open(-1, 2, 4096);
  // 200 samples are 100 stereo frames, short of the 256-frame block.
  const std::vector<int16_t> data = ramp(2 * 100, 3, -300);
  write(id, data);
  i32 flag = 0;
  fill_block(kBlock, 77);
  const std::vector<int16_t> untouched = mix(kBlock, true, &flag);
  EXPECT_EQ(flag, 1) << "skipped: the block stays untouched";
  EXPECT_EQ(untouched[0], 77);
  g.call(symbols::sym_zqvAoWriteTerm, {u32(id)});
  // Once the terminate flag is set the slot takes no more data, even though its buffer has room.
  EXPECT_EQ(write(id, {1, 2}), -1);
  EXPECT_EQ(last_message(), "already set terminate flags (" + std::to_string(id) + ")\n");
  const std::vector<int16_t> block = mix(kBlock, true, &flag);
  EXPECT_EQ(flag, 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(block[i], data[i]) << i;
  for (int i = 200; i < 2 * kBlock; ++i) ASSERT_EQ(block[i], 0) << i;
  // The played count is in frames, so the 156 frames of silence that fill the block are not
  // counted.
  EXPECT_EQ(g.call(symbols::sym_zqv_ao_played, {u32(id)}), 100u);
  EXPECT_EQ(g.icall(symbols::sym_zqvAoGetLeftSize, {u32(id)}), 0);
}

// Mono goes to both sides; volumes scale by 4.12 and the sum over a block saturates.
TEST_F(ZqvAoTest, MonoVolumesAndSaturatingSums) {
  const i32 mono = open(-1, 1, 4096);
  const i32 stereo = open(-1, 2, 4096);
  std::vector<int16_t> m = ramp(kBlock, 100, -12800);
  std::vector<int16_t> s(2 * kBlock, 30000);
  write(mono, m);
  write(stereo, s);
  // A volume of 64 becomes 2048, half of unity, while 200 is held at 4096, which is unity.
  g.call(symbols::sym_zqvAoSetVolume, {u32(mono), 64, 200});  // 2048 and 4096
  const std::vector<int16_t> block = mix(kBlock, true);
  for (int i = 0; i < kBlock; ++i) {
    // At i = 0 the mono sample is -12800, so left is -6400 + 30000 = 23600 and right is 17200. At
    // i = 255 it is 12700, and both sums, 36350 and 42700, are held at 32767.
    const int left = (m[i] * 2048 >> 12) + 30000;
    const int right = m[i] + 30000;
    ASSERT_EQ(block[2 * i], std::clamp(left, -32768, 32767)) << i;
    ASSERT_EQ(block[2 * i + 1], std::clamp(right, -32768, 32767)) << i;
  }
}

TEST_F(ZqvAoTest, PausedSlotsKeepTheirData) {
  const i32 id = open(-1, 2, 4096);
  write(id, std::vector<int16_t>(2 * kBlock, 5));
  g.call(symbols::sym_zqvAoPause, {u32(id), 1});
  EXPECT_EQ(g.icall(symbols::sym_zqvAoIsPause, {u32(id)}), 1);
  i32 flag = 0;
  mix(kBlock, true, &flag);
  EXPECT_EQ(flag, 1);
  // One block of 256 frames at four bytes each is still queued, 1024 bytes in all, so the paused
  // mix consumed nothing.
  EXPECT_EQ(g.icall(symbols::sym_zqvAoGetLeftSize, {u32(id)}), 4 * kBlock);
  g.call(symbols::sym_zqvAoPause, {u32(id), 0});
  EXPECT_EQ(mix(kBlock, true)[7], 5);
}

TEST_F(ZqvAoTest, FloatVolumesClampAndTruncate) {
  const i32 id = open(-1, 1, 4096);
  write(id, std::vector<int16_t>(kBlock, 4096));
  // The volumes travel as raw float bits because guest arguments are passed as 32-bit words.
  g.call(symbols::sym_zqv_ao_volume_bits, {u32(id), std::bit_cast<u32>(1.5f), std::bit_cast<u32>(0.3f)});
  const std::vector<int16_t> block = mix(kBlock, true);
  EXPECT_EQ(block[0], 4096) << "1.5 clamps to unity";
  // 0.3 x 4096 is about 1228.8, cut to 1228. The sample is 4096 itself, so the mixed value equals
  // the volume and rounding up would show as 1229.
  EXPECT_EQ(block[1], static_cast<int>(0.3f * 4096.0f)) << "0.3 x 4096 truncated";
}

}  // namespace
}  // namespace zqv_test
