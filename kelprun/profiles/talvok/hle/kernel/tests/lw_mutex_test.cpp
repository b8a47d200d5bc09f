#include <gtest/gtest.h>

#include "guest_scenario.h"

namespace talvok::test {
namespace {

constexpr u32 kIllegalCount = 0x800201BD;
constexpr u32 kNoMutex = 0x800201CA;
constexpr u32 kNotLocked = 0x800201CC;
constexpr u32 kOverflow = 0x800201CD;
constexpr u32 kUnderflow = 0x800201CE;
constexpr u32 kRelock = 0x800201CF;
constexpr const char* kKernelLibrary = "Kernel_Library";
constexpr u32 kCreateLwMutex = 0x19CFF145;
constexpr u32 kDeleteLwMutex = 0x60107536;
constexpr u32 kLock = 0xBEA46419;
constexpr u32 kUnlock = 0x15B6446B;
constexpr u32 kRecursive = 0x200, kByPriority = 0x100;

class LwMutexTest : public GuestScenarioTest {
 protected:
  u32 work(u32 offset) const { return load(kWork + offset); }
};

TEST_F(LwMutexTest, UnlockHandsTheMutexToTheFirstWaiterWithItsCount) {
  boot_scenario();
  rt.memory.store32(kWork + 12, 0xAAAA);  // creation zeroes the whole area
  call(kThreadMan, kCreateLwMutex, {kWork, w.string("mtx"), kRecursive | kByPriority, 1});
  ASSERT_EQ(v0(), 0u);
  const u32 uid = work(16);
  EXPECT_EQ(uid, 258u);
  EXPECT_EQ(work(0), 1u);
  EXPECT_EQ(work(4), 257u);  // owned by user_main from the start
  EXPECT_EQ(work(8), kRecursive | kByPriority);
  EXPECT_EQ(work(12), 0u);
  const u32 short_wait = variable(0);

  // B begins to wait before A; both have priority 20, so B is served first.
  const u32 a = w.begin();
  w.call(Import::LockLwMutex, {kWork, 2, 0})
      .log()
      .call(Import::UnlockLwMutex, {kWork, 2})
      .log()
      .call(Import::ExitThread, {0});
  const u32 b = w.begin();
  w.call(Import::LockLwMutex, {kWork, 1, 0})
      .log()
      .call(Import::UnlockLwMutex, {kWork, 1})  // hands it on to A
      .log()
      .call(Import::ExitThread, {0});
  const u32 c = w.begin();  // low priority: it waits only after main relocks
  w.call(Import::LockLwMutex, {kWork, 1, short_wait})
      .log()
      .call(Import::DelayThread, {500})
      .call(Import::LockLwMutex, {kWork, 1, 0})
      .log()
      .call(Import::ExitThread, {0});
  spawn("B", 20, b);
  spawn("A", 20, a);
  spawn("C", 40, c);

  main_script();
  w.call(Import::DelayThread, {0})
      .call(Import::LockLwMutex, {kWork, 2, 0})  // relock by the owner: count 3
      .log()
      .call(Import::UnlockLwMutex, {kWork, 4})
      .log()
      .call(Import::UnlockLwMutex, {kWork, 3})  // free: B takes it with count 1
      .log()
      .call(Import::LockLwMutex, {kWork, 1, 0})
      .log()
      .call(Import::DelayThread, {1000})  // C times out at once, then waits at 500
      .call(Import::DeleteLwMutex, {kWork})  // C wakes with the deletion code
      .log()
      .call(Import::LockLwMutex, {kWork, 1, 0})
      .log()
      .call(Import::UnlockLwMutex, {kWork, 1})
      .log()
      .call(Import::ExitThread, {0});

  EXPECT_EQ(run(), "All PSP threads have ended");
  const std::vector<LogEntry> expected = {
      {257, 0, 0},    {257, 0, kUnderflow},
      {259, 0, 0},    {259, 0, 0},   // B holds it, then unlocks; B keeps the processor
      {260, 0, 0},    {260, 0, 0},   // A got it with its count 2 and gave it back
      {257, 0, 0},    {257, 0, 0},
      {261, 0, kTimeout},             // C's zero time-out while main holds it
      {257, 1000, 0}, {257, 1000, kNoMutex}, {257, 1000, kNoMutex},
      {261, 1000, kDeleted},
  };
  EXPECT_EQ(read_log(rt), expected);
  EXPECT_EQ(work(0), 0u);
  EXPECT_EQ(work(4), 0xFFFFFFFFu);
  EXPECT_EQ(work(16), 0xFFFFFFFFu);
  EXPECT_TRUE(kernel().lw_mutexes.empty());
}

TEST_F(LwMutexTest, WaitersOfAFirstComeMutexAreServedInWaitOrderAcrossPriorities) {
  boot_scenario();
  call(kThreadMan, kCreateLwMutex, {kWork, w.string("fifo"), 0, 1});
  const u32 low = w.begin();  // waits first, with the less urgent priority
  w.call(Import::LockLwMutex, {kWork, 1, 0}).log().call(Import::UnlockLwMutex, {kWork, 1});
  w.call(Import::ExitThread, {0});
  const u32 high = w.begin();
  w.call(Import::DelayThread, {10}).call(Import::LockLwMutex, {kWork, 1, 0}).log();
  w.call(Import::UnlockLwMutex, {kWork, 1}).call(Import::ExitThread, {0});
  spawn("low", 30, low);
  spawn("high", 10, high);
  main_script();
  w.call(Import::DelayThread, {100}).call(Import::UnlockLwMutex, {kWork, 1}).log();
  w.call(Import::ExitThread, {0});
  EXPECT_EQ(run(), "All PSP threads have ended");
  // "low" is served first; the more urgent "high" then takes it from "low" at once.
  const std::vector<LogEntry> expected = {{259, 100, 0}, {260, 100, 0}, {257, 100, 0}};
  EXPECT_EQ(read_log(rt), expected);
}

TEST_F(LwMutexTest, CreationChecksComeInOrder) {
  struct Case {
    u32 work, name, attributes, count, result;
  } cases[] = {
      {kWork, 0, 0x400, 5, 0x80020001},           // no name, before everything else
      {kWork, 1, 0x400, 0, 0x80020191},           // attributes
      {kWork, 1, 0, 0xFFFFFFFF, kIllegalCount},   // negative count
      {kWork, 1, 0, 2, kIllegalCount},            // 2 without recursion
      {kWork, 1, kRecursive, 2, 0},
      {0x20000000, 1, 0x400, 0, 0x80020191},      // the area is checked last
  };
  for (const Case& c : cases) {
    reboot();
    const u32 name = c.name != 0 ? w.string("m") : 0;
    call(kThreadMan, kCreateLwMutex, {c.work, name, c.attributes, c.count});
    EXPECT_EQ(v0(), c.result) << std::hex << c.attributes << " " << c.count;
  }
  reboot();
  call(kThreadMan, kCreateLwMutex, {0x09FFFFF0, w.string("m"), 0, 0});
  EXPECT_EQ(rt.error_text(), "sceKernelCreateLwMutex with a bad work area 0x09FFFFF0");
}

TEST_F(LwMutexTest, LockAndUnlockRefusalsLeaveTheAreaAlone) {
  struct Case {
    const char* what;
    u32 nid;
    u32 attributes;
    u32 count, owner, uid;  // the work area before the call
    u32 work, n;
    u32 result;
  } cases[] = {
      {"lock outside", kLock, 0, 0, 0, 258, 0x20000000, 1, 0x8000020D},
      {"lock zero", kLock, kRecursive, 0, 0, 258, kWork, 0, kIllegalCount},
      {"lock two", kLock, 0, 0, 0, 258, kWork, 2, kIllegalCount},
      {"lock overflow", kLock, kRecursive, 0x7FFFFFFF, 257, 258, kWork, 1, kOverflow},
      {"lock deleted", kLock, 0, 0, 0, 0xFFFFFFFF, kWork, 1, kNoMutex},
      {"lock free, stale owner", kLock, 0, 0, 300, 999, kWork, 1, kNoMutex},
      {"relock", kLock, 0, 1, 257, 258, kWork, 1, kRelock},
      {"lock other, unknown", kLock, 0, 1, 300, 999, kWork, 1, kNoMutex},
      {"unlock outside", kUnlock, 0, 1, 257, 258, 0x20000000, 1, 0x8000020D},
      {"unlock deleted", kUnlock, 0, 1, 257, 0xFFFFFFFF, kWork, 1, kNoMutex},
      {"unlock zero", kUnlock, 0, 1, 257, 258, kWork, 0, kIllegalCount},
      {"unlock free", kUnlock, 0, 0, 0, 258, kWork, 1, kNotLocked},
      {"unlock other's", kUnlock, 0, 1, 300, 258, kWork, 1, kNotLocked},
      {"unlock too much", kUnlock, kRecursive, 2, 257, 258, kWork, 3, kUnderflow},
      {"delete null", kDeleteLwMutex, 0, 0, 0, 258, 0, 0, 0x800200D3},
      {"delete outside", kDeleteLwMutex, 0, 0, 0, 258, 0x20000000, 0, 0x800200D3},
      {"delete unknown", kDeleteLwMutex, 0, 0, 0, 999, kWork, 0, kNoMutex},
  };
  for (const Case& c : cases) {
    reboot();
    call(kThreadMan, kCreateLwMutex, {kWork, w.string("m"), c.attributes, 0});
    rt.memory.store32(kWork, c.count);
    rt.memory.store32(kWork + 4, c.owner);
    rt.memory.store32(kWork + 16, c.uid);
    call(c.nid == kDeleteLwMutex ? kThreadMan : kKernelLibrary, c.nid, {c.work, c.n, 0});
    EXPECT_EQ(v0(), c.result) << c.what;
    EXPECT_EQ(work(0), c.count) << c.what;
    EXPECT_EQ(work(4), c.owner) << c.what;
    EXPECT_FALSE(rt.stopped()) << c.what;
  }
}

}  // namespace
}  // namespace talvok::test
