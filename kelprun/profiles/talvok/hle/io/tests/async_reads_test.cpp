/*
 * Checks asynchronous reads and descriptor snapshots through guest calls, with the clock set by
 * hand. Starting a read copies the data at once, but the descriptor stays busy until a poll or a
 * wait collects the result, which becomes available at the ready time. The tests follow that cycle
 * through polls, waits, failed reads and refusals, and then check that snapshots restore
 * descriptors without touching the counters.
 */
#include <gtest/gtest.h>

#include "io_fixture.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

// The 8-byte result lies 16 bytes below the buffer, so it cannot overlap the data being read.
constexpr u32 kResult = kBuffer - 16;

class AsyncReadsTest : public IoTest {
 protected:
  // The result is 64 bits wide, low word first; joining both words shows whether a negative code
  // was sign-extended.
  kelprun::i64 result() const {
    return static_cast<kelprun::i64>(static_cast<u64>(rt.memory.load32(kResult + 4)) << 32 |
                                     rt.memory.load32(kResult));
  }
  // Writes the clock directly, so time passes without another call or thread running.
  void set_time(u64 microseconds) { kernel().virtual_time_us = microseconds; }
};

TEST_F(AsyncReadsTest, APollSeesTheReadCompleteAtItsReadyTime) {
  const u32 fd = open("data/big.bin");
  set_time(1000);
  EXPECT_EQ(io(kReadAsync, {fd, kBuffer, 4096}), 0u) << "the caller is not delayed";
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(guest_bytes(kBuffer, 4096), pattern(4096, 2)) << "the data is there at once";
  set_time(1050);
  io(kPollAsync, {fd, kResult});
  // At 1050 the read begun at 1000 is still under way: 4096 bytes are ready at 1100.
  EXPECT_EQ(v0(), 1u);
  // Busy until collected, also once the ready time has passed.
  set_time(1100);
  // Refused although the time is up, because nobody has collected the result yet.
  for (const u32 nid : {kRead, kReadAsync}) {
    io(nid, {fd, kBuffer, 16});
    EXPECT_EQ(v0(), 0x80020329u);
  }
  io(kLseek, {fd, 0, 0, 0, 0});
  EXPECT_EQ(v0(), 0x80020329u);
  EXPECT_EQ(v1(), 0u);
  io(kPollAsync, {fd, kResult});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(result(), 4096);
  // The poll before this one took the result, so there is no operation left to ask about.
  io(kPollAsync, {fd, kResult});
  EXPECT_EQ(v0(), 0x8002032Au);
  io(kRead, {fd, kBuffer, 16});
  EXPECT_EQ(v0(), 16u) << "idle again";
  // The asynchronous read moved the position by 4096 and the last read by 16; the refused calls in
  // between moved nothing.
  EXPECT_EQ(disc_state().descriptors[fd].position, 4096u + 16);
}

TEST_F(AsyncReadsTest, AWaitHandsTheResultAtOnceAndResumesAtTheReadyTime) {
  const u32 fd = open("data/big.bin");
  set_time(2000);
  io(kReadAsync, {fd, kBuffer, 1000000});
  // Begun at 2000, and 1000000 bytes take 10000.
  EXPECT_EQ(disc_state().descriptors[fd].async_ready_time, 12000);
  rt.memory.store32(kResult, 0);
  // The wait is delayed by the full 10000 because no time has passed since the read began.
  EXPECT_EQ(io(kWaitAsync, {fd, kResult}), 10000u);
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(result(), 1000000);
  EXPECT_EQ(kernel().current_uid, 257);
  // The waiter already holds the result: the read is idle afterwards.
  for (const u32 nid : {kWaitAsync, kWaitAsyncCb, kPollAsync}) {
    io(nid, {fd, kResult});
    EXPECT_EQ(v0(), 0x8002032Au);
  }
  // Complete and uncollected: the wait answers without delay.
  io(kReadAsync, {fd, kBuffer, 10});
  set_time(virtual_time() + 100);
  EXPECT_EQ(io(kWaitAsyncCb, {fd, kResult}), 0u);
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(result(), 0) << "the read began at the file's end";
  EXPECT_EQ(disc_state().counters.async_reads, 2u);
  // The wait that blocked, the two refused on the idle descriptor and the last one make four:
  // waits that find nothing pending are counted too.
  EXPECT_EQ(disc_state().counters.async_waits, 4u);
  EXPECT_EQ(disc_state().counters.async_polls, 1u);
}

// A bad size does not fail the starting call, which answers 0; the error code is delivered later
// as the operation's result.
TEST_F(AsyncReadsTest, FailedReadsStillStartAndTheirCodeArrivesSignExtended) {
  const u32 fd = open("data/a.bin");
  set_time(0);
  io(kReadAsync, {fd, kBuffer, 0xFFFFFFFF});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(disc_state().descriptors[fd].async_ready_time, 100);
  set_time(100);
  io(kPollAsync, {fd, kResult});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(result(), static_cast<kelprun::i64>(static_cast<kelprun::i32>(0x800200D3)));
  // The high word is all ones because the 32-bit code is negative.
  EXPECT_EQ(rt.memory.load32(kResult + 4), 0xFFFFFFFFu);
  // A misaligned or unmapped result address is ignored; the call still succeeds.
  for (const u32 address : {kResult + 2, 0x01000000u}) {
    io(kReadAsync, {fd, kBuffer, 1});
    set_time(virtual_time() + 100);
    rt.memory.store32(kResult, 0x12345678);
    io(kPollAsync, {fd, address});
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(rt.memory.load32(kResult), 0x12345678u);
  }
}

TEST_F(AsyncReadsTest, RefusalsAndStops) {
  const u32 fd = open("data/a.bin");
  for (const u32 nid : {kReadAsync, kWaitAsync, kPollAsync}) {
    io(nid, {50, kBuffer, 1});
    EXPECT_EQ(v0(), 0x80020323u);
  }
  io(kReadAsync, {fd, kBuffer, 10});
  // A frame on this list makes the kernel take the call as coming from an interrupt handler, where
  // a wait may not block.
  kernel().interrupt_frames.emplace_back();
  EXPECT_EQ(io(kWaitAsync, {fd, kResult}), 0u);
  EXPECT_EQ(v0(), 0x80020064u);
  io(kReadAsync, {fd, kBuffer, 10});
  EXPECT_EQ(v0(), 0x80020329u) << "a read in flight";
  kernel().interrupt_frames.clear();
  // Neither the wait on descriptor 50 nor the one inside the interrupt was counted, unlike a wait
  // on an idle open descriptor.
  EXPECT_EQ(disc_state().counters.async_waits, 0u);

  // A second thread waiting on the same read.
  start_second_thread();
  // The first thread blocks here, so the same call below is made by the second thread.
  io(kWaitAsync, {fd, kResult});
  ASSERT_EQ(kernel().current_uid, 258) << "the first waiter blocks";
  io(kWaitAsync, {fd, kResult});
  EXPECT_EQ(rt.error_text(), "a second thread waiting on one async operation is not implemented");

  rt.clear_stop();
  io(kReadAsync, {1, kBuffer, 10});
  EXPECT_EQ(rt.error_text(), "sceIoReadAsync on fd 1 is not implemented");
}

TEST_F(AsyncReadsTest, SnapshotsBringBackTheDescriptorsOnly) {
  const u32 kept = open("data/a.bin");
  const u32 closed_later = open("data/big.bin");
  io(kLseek, {kept, 0, 40, 0, 0});
  io_snapshot(3, true);
  io(kClose, {closed_later});
  const u32 opened_later = open("data/fpack/sector.lst");
  // The new file must take the closed one's number, so that the restore has to replace an open
  // descriptor and not just fill a free one.
  ASSERT_EQ(opened_later, closed_later);
  io(kRead, {kept, kBuffer, 20});
  const u64 reads = disc_state().counters.reads;

  io_snapshot(3, false);
  const FileDescriptor& k = disc_state().descriptors[kept];
  EXPECT_TRUE(k.open);
  // Back to 40, although the read after the save had moved it to 60.
  EXPECT_EQ(k.position, 40u);
  const FileDescriptor& c = disc_state().descriptors[closed_later];
  EXPECT_EQ(c.path, "data/big.bin");
  EXPECT_EQ(c.size, 1000000u);
  EXPECT_EQ(disc_state().counters.reads, reads) << "counters are left alone";
  // Reads through the restored descriptor, to show that it still works and not just that its
  // fields match.
  io(kRead, {kept, kBuffer, 10});
  EXPECT_EQ(guest_bytes(kBuffer, 10), pattern(100, 1).substr(40, 10));

  // Saved while closed: the restore closes it again.
  io(kClose, {kept});
  io_snapshot(4, true);
  // Slot 3 opens the file again first, so that slot 4 has an open descriptor to free.
  io_snapshot(3, false);
  io_snapshot(4, false);
  EXPECT_FALSE(disc_state().descriptors[kept].open);
  EXPECT_EQ(disc_state().descriptors[kept].path, "");
  // A slot never saved holds free descriptors.
  io_snapshot(11, false);
  for (const FileDescriptor& d : disc_state().descriptors) EXPECT_FALSE(d.open);
  // Slots run from 0 to 11, so 12 is the first that does not exist.
  EXPECT_THROW(io_snapshot(12, true), kelprun::Error);
}

}  // namespace
}  // namespace talvok::test
