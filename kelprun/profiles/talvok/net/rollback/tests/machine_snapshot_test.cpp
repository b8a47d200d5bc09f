/*
 * Saves a small simulated machine, runs it on, restores it and checks that memory, registers,
 * counters and the services' state come back. run_frame makes the next state depend on the present
 * one, so a part that is not restored changes the hashes that run collects. The kernel, display,
 * replay and other services keep state outside the fixture, so it is reset before and after each
 * test. The last test stands apart and checks when the decoder count is logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/checksums.h"
#include "kelprun/runtime.h"
#include "stand_in_game.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/determinism/determinism.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/replay/replay.h"
#include "talvok/rollback/rollback_test.h"
#include "talvok/rollback/snapshots.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

class MachineSnapshot : public ::testing::Test {
 protected:
  void SetUp() override { reset_services(); }
  void TearDown() override { reset_services(); }
  static void reset_services() {
    reset_kernel();
    reset_kernel_snapshots();
    reset_display_state();
    reset_ge_state();
    reset_determinism_state();
    reset_replay_state();
  }

  // A frame of a little machine whose next state depends on all of its state: RAM, video
  // memory, registers, the time-slice count and the kernel's virtual time.
  void run_frame() {
    kelprun::GuestMemory& m = rt.memory;
    // RAM fills the low 32 bits and video memory the high 32; the register, slice count and
    // virtual time are mixed in before hashing. With one left out, its loss in a restore could go
    // unseen.
    u64 x = m.load32(0x08900000) ^ (static_cast<u64>(m.load32(0x04100000)) << 32);
    x ^= ctx.gpr(5) * 0x9E3779B97F4A7C15ull ^ rt.slice_counter ^ virtual_time();
    x = kelprun::state_hash(&x, sizeof x);
    m.store32(0x08900000, static_cast<u32>(x));
    // The remainder picks a word inside the saved RAM and the factor 4 keeps it aligned: a
    // remainder of 5 gives 0x08000014. This spreads the writes over the range instead of touching
    // one fixed place.
    m.store32(0x08000000 + static_cast<u32>(x % (kSnapshotRamBytes / 4)) * 4, static_cast<u32>(x >> 32));
    m.store32(0x04100000, static_cast<u32>(x >> 16));
    m.store32(0x04000000 + static_cast<u32>((x >> 8) % (kSnapshotVramBytes / 4)) * 4, static_cast<u32>(x));
    ctx.gpr(5) = static_cast<u32>(x >> 24);
    ctx.words[kelprun::AllegrexContext::kFpr0 + 3] = static_cast<u32>(x >> 40);
    rt.slice_counter += x % 7;
    advance_virtual_time(x % 1000);
  }

  std::vector<FrameHashRecord> run(int frames) {
    std::vector<FrameHashRecord> records;
    for (int i = 0; i < frames; ++i) {
      run_frame();
      FrameHashRecord r = frame_hash_record(rt, ctx, static_cast<u64>(i), i);
      // Register 5, the slice count and virtual time are folded into this field so that comparing
      // records also compares them.
      r.generator ^= ctx.gpr(5) ^ static_cast<u32>(rt.slice_counter) ^ static_cast<u32>(virtual_time());
      records.push_back(r);
    }
    return records;
  }

  kelprun::Runtime rt{0x2000000};
  kelprun::AllegrexContext ctx{};
  std::ostringstream log;
  // Built from log, so log must stay declared before it.
  std::unique_ptr<NetplayState> state = testing::quiet_state(log);
};

TEST_F(MachineSnapshot, ARestoredMachineRunsTheSameFramesAgain) {
  for (int i = 0; i < 50; ++i) run_frame();
  snapshot_save(*state, rt, ctx, 3);
  const std::vector<FrameHashRecord> first = run(20);
  // A reference, not a copy: the second save below must show through it when its storage address
  // is compared with ram_storage.
  const RollbackSnapshot& kept = state->snapshots[3];
  const u32* const ram_storage = reinterpret_cast<const u32*>(kept.ram.data());
  ASSERT_EQ(kept.ram.size(), kSnapshotRamBytes);
  ASSERT_EQ(kept.vram.size(), kSnapshotVramBytes);
  EXPECT_TRUE(kept.scratchpad.empty()) << "the scratchpad is not guest memory";

  snapshot_restore(*state, rt, ctx, 3);
  const std::vector<FrameHashRecord> again = run(20);
  EXPECT_EQ(first, again);
  EXPECT_NE(first.front(), first.back()) << "the frames changed the machine";

  // A second save into the slot reuses its storage.
  snapshot_save(*state, rt, ctx, 3);
  EXPECT_EQ(reinterpret_cast<const u32*>(kept.ram.data()), ram_storage);
}

TEST_F(MachineSnapshot, EachPartOfTheMachineIsPutBack) {
  run(5);
  snapshot_save(*state, rt, ctx, 0);
  const FrameHashRecord saved = frame_hash_record(rt, ctx, 0, 0);
  const u32 reg = ctx.gpr(5);
  const u64 slices = rt.slice_counter;
  const u64 time = virtual_time();
  run(3);
  // If the three frames had left RAM alone, equal hashes after the restore would prove nothing.
  ASSERT_NE(frame_hash_record(rt, ctx, 0, 0).ram_hash, saved.ram_hash);
  snapshot_restore(*state, rt, ctx, 0);
  const FrameHashRecord restored = frame_hash_record(rt, ctx, 0, 0);
  EXPECT_EQ(restored.ram_hash, saved.ram_hash);
  EXPECT_EQ(restored.vram_hash, saved.vram_hash);
  EXPECT_EQ(restored.kernel_hash, saved.kernel_hash);
  EXPECT_EQ(ctx.gpr(5), reg);
  EXPECT_EQ(rt.slice_counter, slices);
  EXPECT_EQ(virtual_time(), time);
}

TEST_F(MachineSnapshot, ASlotWithoutMemoryPutsBackOnlyRegistersCountAndServices) {
  run(4);
  snapshot_save(*state, rt, ctx, 1);
  // Emptied vectors no longer have the length of the memory they stand for, so RAM and video
  // memory keep what the two later frames wrote while register 5 goes back.
  state->snapshots[1].ram.clear();
  state->snapshots[1].vram.clear();
  const u32 reg = ctx.gpr(5);
  run(2);
  const FrameHashRecord before = frame_hash_record(rt, ctx, 0, 0);
  snapshot_restore(*state, rt, ctx, 1);
  const FrameHashRecord after = frame_hash_record(rt, ctx, 0, 0);
  EXPECT_EQ(after.ram_hash, before.ram_hash);
  EXPECT_EQ(after.vram_hash, before.vram_hash);
  EXPECT_EQ(ctx.gpr(5), reg);
}

TEST_F(MachineSnapshot, ARangeOutsideGuestMemoryIsNeitherSavedNorRestored) {
  std::vector<kelprun::u8> bytes(16, 0xAB);
  // Guest RAM is 0x2000000 bytes from 0x08000000 and ends at 0x0A000000. This range runs 8 bytes
  // past that and is refused whole, with the vector left as it was. The last argument is true to
  // save and false to restore.
  copy_guest_range(rt, 0x09FFFFF8, 16, bytes, true);
  EXPECT_EQ(bytes, std::vector<kelprun::u8>(16, 0xAB));
  rt.memory.store32(0x08800000, 0x11223344);
  std::vector<kelprun::u8> shorter(8, 0);
  copy_guest_range(rt, 0x08800000, 16, shorter, false);
  EXPECT_EQ(rt.memory.load32(0x08800000), 0x11223344u) << "a vector of another length is not copied back";
  std::vector<kelprun::u8> longer(40, 0);
  // Saving sets the length itself, here from 40 to 16. The first byte is 0x44 because guest words
  // are stored low byte first.
  copy_guest_range(rt, 0x08800000, 16, longer, true);
  EXPECT_EQ(longer.size(), 16u);
  EXPECT_EQ(longer[0], 0x44);
}

// The replay module's member goes back with the machine: a battle recorded for 25 ticks is
// saved, records 20 more, is restored and goes on from tick 25 again (its tick log shows it).
TEST_F(MachineSnapshot, TheReplayRecordingGoesBackWithTheMachine) {
  test_support::TempDir dir;
  const std::filesystem::path log = dir.path() / "ticks.log";
  {
    test_support::ScopedEnvironment env;
    env.set("TALVOK_DEV", "1").set("TALVOK_DEV_REPLAY_LOG", log.c_str());
    replay_setup(rt, dir.path() / "replays");
  }
  constexpr u32 kSite = 0x08C00000, kFighter = 0x09000000;
  const u32 battle_begin[] = {0x3F1A0104, 0x00000001, 0x3F1D0809, 0x0002AEB4};
  // The words, the slot table and register 8 are put in place before the call below, after which a
  // recording is active.
  for (u32 i = 0; i < 4; ++i) rt.memory.store32(kSite + 4 * i, battle_begin[i]);
  rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
  rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 4, kFighter);
  ctx.gpr(8) = kSite;
  replay_before_call(rt, ctx, TALVOK_GUEST_SEQ_FETCH2);
  ASSERT_TRUE(replay_recording_active());
  auto ticks = [&](int count) {
    for (int i = 0; i < count; ++i) {
      // One pass stands for one tick: register 4 is set to the fighter again and the pad routine's
      // before and after hooks run as a pair.
      ctx.gpr(4) = kFighter;
      replay_before_call(rt, ctx, TALVOK_GUEST_PAD_ROUTINE);
      replay_after_call(rt, ctx, TALVOK_GUEST_PAD_ROUTINE);
    }
  };
  ticks(25);
  snapshot_save(*state, rt, ctx, 3);
  ticks(20);
  snapshot_restore(*state, rt, ctx, 3);
  ticks(1);
  replay_run_end();
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find(" raw ")));
  // 25 + 20 + 1 ticks: the restore takes nothing out of the file, so the 46th line carries number
  // 25 again after 44.
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[24], "t 24 s 0");
  EXPECT_EQ(lines[44], "t 44 s 0");
  EXPECT_EQ(lines[45], "t 25 s 0");
}

TEST(AtracDecoders, TheCountIsLoggedAtEachNewHighOnly) {
  std::ostringstream log;
  auto state = testing::quiet_state(log);
  // Only the first 2 and the 3 are logged: the repeated 2 merely equals the high so far, and a
  // first count of 0 logs nothing either.
  for (const kelprun::i32 live : {0, 2, 1, 2, 3, 0}) note_atrac3plus_decoders(*state, live);
  EXPECT_EQ(log.str(),
            "[rollback] 2 ATRAC3plus decoder(s) live: their state between frames is not kept\n"
            "[rollback] 3 ATRAC3plus decoder(s) live: their state between frames is not kept\n");
}

}  // namespace
}  // namespace talvok
