// What the developer's frame step writes: the hash log's line, the dump's files (or the files
// it could not write), the check's stop; and the snapshot member.
#include <cstdio>
#include <fstream>

#include "check/machine_state.h"
#include "kelprun/checksums.h"
#include "sixty_hz_fixture.h"
#include "support/temp_dir.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/kernel_report.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;

// Runs the per-frame determinism step against the fixture's guest memory and kernel context, then
// compares what it wrote with values worked out here. The hash helpers read the guest ranges and
// the kernel serialization that the log line and the dump files must cover. A test sets the
// switches in the shared DeterminismState first, then the frame where it matters, and only then
// calls the step. The last two tests save and restore the live part of that state through a
// numbered slot.
class DeterminismCheck : public SixtyHzTest {
 protected:
  // The flush comes first because a stream open for both needs one between writing and reading.
  // The character is held in an int so that a byte of 0xFF is not taken for EOF.
  std::string read_all(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
    return text;
  }
  // The range ends at 0x09FFFFFF, the byte that the hash line test changes to show that the last
  // one is included.
  u64 ram_hash() { return kelprun::state_hash(rt.memory.host_pointer(0x08000000, 0x2000000), 0x2000000); }
  u64 vram_hash() { return kelprun::state_hash(rt.memory.host_pointer(0x04000000, 0x200000), 0x200000); }
  u64 cpu_hash() {
    std::vector<kelprun::u8> cpu;
    serialize_kernel(cpu, ctx);
    return kelprun::state_hash(cpu.data(), cpu.size());
  }
};

TEST_F(DeterminismCheck, AHashLineHashesRamVramAndTheKernelAndTheirJoin) {
  rt.memory.store32(0x08800000, 0x1234);
  rt.memory.store32(0x04000010, 0x99);
  rt.memory.store32(TALVOK_GUEST_PLAYER_ENTRIES + 308, 4321);
  set_time_us(16683);
  const u64 ram = ram_hash(), vram = vram_hash(), cpu = cpu_hash();
  // The fourth hash is taken over the other three laid end to end, eight bytes each with the
  // lowest byte first: RAM in bytes 0 to 7, VRAM in 8 to 15, the kernel in 16 to 23. Another order
  // or byte order would give another join.
  kelprun::u8 joined[24];
  for (int i = 0; i < 8; ++i) {
    joined[i] = static_cast<kelprun::u8>(ram >> (8 * i));
    joined[8 + i] = static_cast<kelprun::u8>(vram >> (8 * i));
    joined[16 + i] = static_cast<kelprun::u8>(cpu >> (8 * i));
  }
  char expected[160];
  // The fields are the frame, the time in microseconds, four hashes padded to 16 hex digits, and
  // the word stored above at offset 308 of the player entries.
  std::snprintf(expected, sizeof expected, "7,16683,%016llx,%016llx,%016llx,%016llx,4321\n",
                static_cast<unsigned long long>(ram), static_cast<unsigned long long>(vram),
                static_cast<unsigned long long>(cpu),
                static_cast<unsigned long long>(kelprun::state_hash(joined, sizeof joined)));
  EXPECT_EQ(hash_log_line(rt, ctx, 7), expected);
  rt.memory.store8(0x09FFFFFF, 1);
  EXPECT_NE(hash_log_line(rt, ctx, 7), expected) << "the last byte of RAM counts";
}

TEST_F(DeterminismCheck, TheFrameStepLogsDumpsAndStopsTheCheckAtItsFrame) {
  test_support::TempDir dir;
  DeterminismState& s = state();
  s.developer = true;
  s.check_mode = true;
  s.check_frames = 3;
  s.dump_frame = 2;
  // Neither folder exists yet, so the step has to create the whole path before it can write the
  // files.
  s.dump_dir = dir.path() / "dump" / "nested";
  s.hash_log = std::tmpfile();
  for (u64 frame = 1; frame <= 3; ++frame) {
    set_frame(frame);
    // Output is captured frame by frame, so the dump message is tied to frame 2 and cannot pass by
    // appearing at another frame.
    testing::internal::CaptureStdout();
    determinism_frame(rt, ctx);
    const std::string out = testing::internal::GetCapturedStdout();
    if (frame == 2) {
      EXPECT_EQ(out, "[determinism] frame 2: RAM, VRAM and CPU state written to " + s.dump_dir.string() + "\n");
    }
    EXPECT_EQ(rt.stopped(), frame == 3) << frame;
  }
  EXPECT_EQ(rt.error_text(), "determinism check: 3 frames");
  EXPECT_EQ(s.frames_hashed, 3u);
  const std::string log = read_all(s.hash_log);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
  const std::string ram = test_support::read_file(s.dump_dir / "ram.bin");
  ASSERT_EQ(ram.size(), 0x2000000u);
  // The dump was made at frame 2 but is compared with memory as it stands after frame 3. This
  // works only while set_frame and the frame step leave RAM alone; the CPU comparison below leans
  // on the kernel state in the same way.
  EXPECT_EQ(kelprun::state_hash(ram.data(), ram.size()), ram_hash());
  const std::string cpu = test_support::read_file(s.dump_dir / "cpu.bin");
  EXPECT_EQ(kelprun::state_hash(cpu.data(), cpu.size()), cpu_hash());
  EXPECT_EQ(test_support::read_file(s.dump_dir / "vram.bin").size(), 0x200000u);
  EXPECT_EQ(test_support::read_file(s.dump_dir / "cpu.txt"), dump_kernel(ctx));
}

TEST_F(DeterminismCheck, ADumpFileThatCannotBeWrittenIsLoggedAndTheDumpIsNotSaidToBeWritten) {
  test_support::TempDir dir;
  fs::create_directories(dir.path() / "cpu.bin");  // a folder where the file should go
  DeterminismState& s = state();
  s.developer = true;
  s.dump_frame = 1;
  s.dump_dir = dir.path();
  set_frame(1);
  testing::internal::CaptureStdout();
  determinism_frame(rt, ctx);
  // The comparison is for the whole output, so a success line after the error would fail it. The
  // ram.bin check then shows that one failed file does not undo or prevent another.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[determinism] cannot write " + (dir.path() / "cpu.bin").string() + "\n");
  EXPECT_TRUE(fs::exists(dir.path() / "ram.bin"));
}

TEST_F(DeterminismCheck, WithoutTheDeveloperSwitchTheFrameStepWritesNothing) {
  DeterminismState& s = state();
  s.check_mode = true;
  // With check_mode on and a limit of 0 frames, the check would have nothing left to wait for, so
  // the developer switch, left at its default, is what keeps the run going.
  s.check_frames = 0;
  s.hash_log = std::tmpfile();
  determinism_frame(rt, ctx);
  EXPECT_FALSE(rt.stopped());
  EXPECT_EQ(read_all(s.hash_log), "");
}

TEST_F(DeterminismCheck, ASnapshotBringsBackItsFieldsAndNotTheSwitchesOrCounters) {
  DeterminismState& s = state();
  s.sixty_hz = true;
  s.live.read_frame = 10;
  s.live.read_index = 2;
  s.live.pending_calls = {{0x08895D54, 1, {}}};
  s.live.script_contexts = {5};
  s.live.started = false;
  s.live.last_accel = {1, 2, 3, 4};
  s.live.pending_accel[1] = {true, 1, 2, 3};
  s.live.toggles = {{1, true}};
  s.live.remembered = {{2, 3}};
  s.live.saved_words = {{4, 5}};
  s.live.saved_positions[2] = {6, 7, 8};
  s.live.saved_position_frame[3] = 9;
  s.live.sixty_frame = 11;
  s.live.hold_flags = {{12, {13, true}}};
  s.stores_rescaled = 14;
  // A separate copy is needed because s.live is wiped below, before the slot is restored.
  const DeterminismSnapshot saved = s.live;
  ASSERT_TRUE(determinism_snapshot_state(5, true));

  s.live = DeterminismSnapshot{};
  s.live.started = true;  // started after the snapshot
  s.stores_rescaled = 20;
  s.tripwire_runs[0] = 1;
  s.sixty_hz = false;
  ASSERT_TRUE(determinism_snapshot_state(5, false));
  EXPECT_EQ(s.live.read_frame, saved.read_frame);
  EXPECT_EQ(s.live.read_index, saved.read_index);
  EXPECT_EQ(s.live.pending_calls, saved.pending_calls);
  EXPECT_EQ(s.live.script_contexts, saved.script_contexts);
  EXPECT_FALSE(s.live.started) << "a restore before the start reruns the conversion";
  EXPECT_EQ(s.live.last_accel, saved.last_accel);
  EXPECT_EQ(s.live.pending_accel, saved.pending_accel);
  EXPECT_EQ(s.live.toggles, saved.toggles);
  EXPECT_EQ(s.live.remembered, saved.remembered);
  EXPECT_EQ(s.live.saved_words, saved.saved_words);
  EXPECT_EQ(s.live.saved_positions, saved.saved_positions);
  EXPECT_EQ(s.live.saved_position_frame, saved.saved_position_frame);
  EXPECT_EQ(s.live.sixty_frame, saved.sixty_frame);
  EXPECT_EQ(s.live.hold_flags, saved.hold_flags);
  // These three lie outside s.live, so they keep what was set after the save: 20 rather than 14,
  // one tripwire run, and the switch off.
  EXPECT_EQ(s.stores_rescaled, 20u);
  EXPECT_EQ(s.tripwire_runs[0], 1u);
  EXPECT_FALSE(s.sixty_hz);
  // Slot 5 works above, while 12 and higher are refused for saving and for restoring alike.
  for (const u32 slot : {12u, 13u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(determinism_snapshot_state(slot, true)) << slot;
    EXPECT_FALSE(determinism_snapshot_state(slot, false)) << slot;
  }
}

TEST_F(DeterminismCheck, ARestoreThatClearsStartedRunsTheConversionAgain) {
  constexpr u32 kFighter0 = 0x09000000;
  put_fighter(0, kFighter0);
  set_f32(kFighter0 + 1336, 8.0f);
  sixty_hz_on();
  // The save comes before the first frame step, so the slot holds started as false. The restore
  // changes only the determinism state and not guest memory, which is why the fighter's word goes
  // from 8 to 4 to 2 instead of returning to 8.
  ASSERT_TRUE(determinism_snapshot_state(0, true));
  testing::internal::CaptureStdout();
  determinism_frame(rt, ctx);
  EXPECT_EQ(f32(kFighter0 + 1336), 4.0f);
  ASSERT_TRUE(determinism_snapshot_state(0, false));
  determinism_frame(rt, ctx);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(f32(kFighter0 + 1336), 2.0f) << "converted a second time";
}

}  // namespace
}  // namespace talvok::test
