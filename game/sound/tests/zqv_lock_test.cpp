// The library lock recompiled in its kinds: interrupts nest, the semaphore does not (a nested
// lock deadlocks), the lightweight mutex locks by one; kinds past 2 take the semaphore.
#include <gtest/gtest.h>

#include <stdexcept>

#include "zqv_guest.h"

namespace zqv_test {
namespace {

// Each test gets a new fixture and so its own guest, with no lock state carried over.
class ZqvLockTest : public ::testing::Test {
 protected:
  void lock() { g.call(symbols::sym_zqvPspLock, {}); }
  void unlock() { g.call(symbols::sym_zqvPspUnlock, {}); }
  ZqvGuest g;
};

TEST_F(ZqvLockTest, InterruptSuspensionsNestAndResumeOnTheLastUnlock) {
  ASSERT_EQ(g.icall(symbols::sym_zqvPspLockInit, {0}), 1);
  // Kind 0 locks by interrupts, yet init still creates one semaphore and one mutex, which the term
  // call below must give back.
  EXPECT_EQ(g.semaphores(), 1u);
  EXPECT_EQ(g.lw_mutexes(), 1u);
  lock();
  lock();
  EXPECT_EQ(g.interrupt_nesting(), 1) << "suspended by the first of nested locks only";
  unlock();
  EXPECT_EQ(g.interrupt_nesting(), 1) << "resumed only when the nesting falls to 0";
  unlock();
  EXPECT_EQ(g.interrupt_nesting(), 0);
  g.call(symbols::sym_zqvPspLockTerm, {});
  EXPECT_EQ(g.semaphores(), 0u);
  EXPECT_EQ(g.lw_mutexes(), 0u);
}

TEST_F(ZqvLockTest, SemaphoreAndMutexKindsDeadlockWhenNested) {
  for (const u32 kind : {1u, 2u, 7u}) {
    SCOPED_TRACE(kind);
    // A guest per kind, since each pass ends with the lock still held.
    ZqvGuest guest;
    ASSERT_EQ(guest.icall(symbols::sym_zqvPspLockInit, {kind}), 1);
    guest.call(symbols::sym_zqvPspLock, {});
    guest.call(symbols::sym_zqvPspUnlock, {});
    // Locking again after the unlock shows the lock was given back, so the throw below comes from
    // nesting alone.
    guest.call(symbols::sym_zqvPspLock, {});
    // Held, these kinds leave interrupts running, unlike kind 0.
    EXPECT_EQ(guest.interrupt_nesting(), 0);
    EXPECT_THROW(guest.call(symbols::sym_zqvPspLock, {}), std::runtime_error);
  }
}

TEST_F(ZqvLockTest, AFailedSemaphoreLeavesNothing) {
  g.call(symbols::sym_zqvSetDebugFlag, {1});
  g.fail_semaphore_at(1);
  EXPECT_EQ(g.icall(symbols::sym_zqvPspLockInit, {1}), 0);
  EXPECT_NE(g.print_log().find("failed to create DI sema\n"), std::string::npos);
  // No term call comes first: the failed init itself must leave both counts at 0.
  EXPECT_EQ(g.semaphores(), 0u);
  EXPECT_EQ(g.lw_mutexes(), 0u);
}

}  // namespace
}  // namespace zqv_test
