/*
 * Saves the kernel state halfway through a run of guest threads, lets the run finish, damages the
 * state, restores it and expects the second finish to match the first. make_objects fills the
 * kernel with objects whose ids follow from the order of creation, so scripts and checks can use
 * plain numbers. Four threads then block on some of these objects while main sleeps. RAM, the CPU
 * context and the slice counter are kept and put back by the test itself, next to kernel_snapshot.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "guest_scenario.h"
#include "kelprun/dispatch.h"
#include "talvok/kernel/disc_reader.h"
#include "talvok/kernel/kernel_snapshot.h"

namespace talvok::test {
namespace {

constexpr u32 kLoaded = 5111;  // the module load's delay for a 400-byte file

// A disc of one module file whose header asks for no memory.
std::optional<std::vector<u8>> one_module_disc(kelprun::Runtime&, std::string_view,
                                               std::string& error) {
  error.clear();
  std::vector<u8> file(400);
  // An array keeps the embedded zeros that a C string would stop at: 4 characters and 6 zeros put
  // the module name at byte 10. The copy drops the literal's terminator, but the vector is
  // zero-filled, so a 0 still follows the name.
  const char name[] = "~PSP\0\0\0\0\0\0sceMemab";
  std::copy(std::begin(name), std::end(name) - 1, file.begin());
  return file;
}

// Every kind of object, with threads waiting on several of them.
class ObjectSnapshotTest : public GuestScenarioTest {
 protected:
  // A creation added in between shifts every later id, including the pool id 262 used below and
  // the thread ids 266 to 269 in the test.
  void make_objects() {
    boot_scenario();
    call(kThreadMan, 0xD6DA4BA1, {w.string("sema"), 0, 0, 2});          // 258
    call(kThreadMan, 0x55C20A00, {w.string("flag"), 0, 0x10});          // 259
    call(kThreadMan, 0x19CFF145, {kWork, w.string("lw"), 0, 1});        // 260, held by main
    call(kThreadMan, 0xE81CAF8F, {w.string("cb"), 0x08804000, 3});      // 261
    call(kThreadMan, 0xC07BB470, {w.string("fpl"), 2, 0, 16, 1, 0});    // 262
    call(kThreadMan, 0x56C039B5, {w.string("vpl"), 2, 0x100, 1024, 0});  // 263
    call("SysMemUserForUser", 0x237DBD4F, {2, w.string("blk"), 1, 0x500, 0});  // 264
    const u32 out = variable(0);
    call(kThreadMan, 0xE7282CB6, {262, out, 0});  // the pool's one block
    set_disc_reader(one_module_disc);
    // The load blocks user_main for its delay; it resumes at its entry, as after a call.
    rt.context.ra() = kMainEntry;
    testing::internal::CaptureStdout();
    call("ModuleMgrForUser", 0x977DE386, {w.string("disc0:/m.prx"), 0, 0});  // 265, after a delay
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(v0(), 265u);
    ASSERT_FALSE(rt.stopped());
  }
  // The context is part of the bytes, so rt.context has to be restored too before two results can
  // compare equal.
  std::vector<u8> serialized() {
    std::vector<u8> bytes;
    serialize_kernel(bytes, rt.context);
    return bytes;
  }
};

TEST_F(ObjectSnapshotTest, RestoringBringsBackEveryObjectAndTheSameRun) {
  make_objects();
  const u32 out = variable(0);
  const u32 timeout = variable(4000);
  const u32 a = w.begin();
  w.call(Import::WaitSema, {258, 2, 0}).log().call(Import::ExitThread, {0});
  spawn("A", 10, a);
  const u32 b = w.begin();
  w.call(Import::WaitEventFlag, {259, 0x1, 0x20, out, timeout}).log().call(Import::ExitThread, {0});
  spawn("B", 11, b);
  const u32 c = w.begin();
  w.call(Import::LockLwMutex, {kWork, 1, 0}).log().call(Import::UnlockLwMutex, {kWork, 1}).log();
  w.call(Import::ExitThread, {0});
  spawn("C", 12, c);
  const u32 d = w.begin();
  w.call(Import::AllocateVpl, {263, 992, out, timeout}).log().call(Import::ExitThread, {0});
  spawn("D", 13, d);
  main_script();
  // The delay lets the four threads run up to their waits before main releases anything.
  w.call(Import::DelayThread, {1000})
      .call(Import::SignalSema, {258, 2})
      .call(Import::SetEventFlag, {259, 0x3})
      .call(Import::UnlockLwMutex, {kWork, 1})
      .log()
      .call(Import::ExitThread, {0});

  // One dispatch at a time until the four wait and main is back from its delay.
  auto all_wait = [&] {
    for (const i32 uid : {266, 267, 268, 269}) {
      if (thread(uid).state != ThreadState::waiting) return false;
    }
    return true;
  };
  // The cap of 100 steps ends the loop if the threads never all wait; the assertion after it then
  // fails.
  for (int step = 0; step < 100 && !all_wait(); ++step) kelprun::run_loop(rt, rt.context.pc(), 1);
  ASSERT_TRUE(all_wait());
  ASSERT_EQ(kernel().current_uid, 257);
  // Main is back but has released nothing yet, so the snapshot holds four pending waits, with 3000
  // of D's 4000 µs still to run.
  ASSERT_EQ(kernel().virtual_time_us, kLoaded + 1000);

  kernel_snapshot(4, true);
  const KernelState saved = kernel();
  const std::vector<u8> saved_bytes = serialized();
  const std::vector<u8> saved_ram(rt.memory.ram_base(),
                                  rt.memory.ram_base() + rt.memory.ram_size());
  const kelprun::AllegrexContext saved_context = rt.context;
  const u64 saved_slice = rt.slice_counter;

  kelprun::run_loop(rt, rt.context.pc(), 100000);
  ASSERT_EQ(rt.error_text(), "All PSP threads have ended");
  const std::vector<LogEntry> first_log = read_log(rt);
  const std::vector<u8> first_end = serialized();
  // D's 992 bytes pass the size check but never fit the heap: it times out after 4000 µs.
  const u32 t = kLoaded + 1000;
  // A, B and C are more urgent than main, so each logs as soon as it is released and main's entry
  // is the last at t. B and D share one timeout variable, yet D still ends 4000 µs after its own
  // wait began.
  const std::vector<LogEntry> expected = {{266, t, 0}, {267, t, 0},
                                          {268, t, 0}, {268, t, 0},
                                          {257, t, 0}, {269, kLoaded + 4000, 0x800201A8}};
  EXPECT_EQ(first_log, expected);
  EXPECT_EQ(kernel().semaphores.at(258).count, 0);
  // 0x10 | 0x3 gives 0x13, and taking away B's 0x1 leaves 0x12.
  EXPECT_EQ(kernel().event_flags.at(259).bits, 0x12u);  // B cleared its pattern

  // Whole entries are removed, so the restore has to recreate objects and not just overwrite those
  // still present.
  kernel().semaphores.clear();
  kernel().lw_mutexes.clear();
  kernel().modules.clear();
  kernel().fixed_pools.at(262).used[0] = false;
  kernel_snapshot(4, false);
  std::copy(saved_ram.begin(), saved_ram.end(), rt.memory.ram_base());
  rt.context = saved_context;
  rt.slice_counter = saved_slice;
  EXPECT_EQ(serialized(), saved_bytes);
  const KernelState& k = kernel();
  EXPECT_EQ(k.semaphores.at(258).name, saved.semaphores.at(258).name);
  // Main set 0x3 after the snapshot, so only the bits from creation are back.
  EXPECT_EQ(k.event_flags.at(259).bits, 0x10u);
  EXPECT_EQ(k.lw_mutexes.at(260).work_address, kWork);
  EXPECT_EQ(k.callbacks.at(261).argument, 3u);
  EXPECT_EQ(k.fixed_pools.at(262).used, std::vector<bool>{true});
  EXPECT_EQ(k.variable_pools.at(263).max_allocation, 992u);
  EXPECT_EQ(k.memory_blocks.at(264).size, 0x500u);
  EXPECT_EQ(k.modules.at(265).name, "sceMemab");
  EXPECT_EQ(k.partition.blocks, saved.partition.blocks);

  rt.memory.store32(kLogAddress, 0);
  kelprun::run_loop(rt, rt.context.pc(), 100000);
  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  EXPECT_EQ(read_log(rt), first_log);
  EXPECT_EQ(serialized(), first_end);
}

}  // namespace
}  // namespace talvok::test
