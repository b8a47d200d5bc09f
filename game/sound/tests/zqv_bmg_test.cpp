// The zqv stream buffers recompiled: the layer's own cases, then a long run of random
// operations checked after each against a host model of the rings.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <vector>

#include "zqv_guest.h"

namespace zqv_test {
namespace {

using u8 = kelprun::u8;

// The write and read areas are 0x1000 bytes each and must not meet, or a read could seem right
// just because the written bytes were still there.
constexpr u32 kData = ZqvGuest::kScratch;            // bytes to write
constexpr u32 kOut = ZqvGuest::kScratch + 0x1000;    // bytes read
constexpr u32 kMemory = ZqvGuest::kScratch + 0x2000;  // caller-owned ring memory (64-aligned)
// Where the id list calls put their ids, one 32-bit word each.
constexpr u32 kIds = ZqvGuest::kScratch + 0x8000;

// Each test starts and ends the layer around itself, so ids begin at 31 again and no buffer lives
// on into the next test. Debug flag 3 lets errors and warnings through, since several tests look
// for their text.
class ZqvBmgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.call(symbols::sym_zqvSetDebugFlag, {3});
    ASSERT_EQ(g.icall(symbols::sym_zqvSysInit, {0}), 1);
    g.clear_print();
  }
  void TearDown() override { g.call(symbols::sym_zqvSysTerm, {}); }

  // Memory 0 makes the layer allocate the ring itself; any other address is memory that the caller
  // owns. `release` is a guest function called when the buffer goes away, or 0 for none.
  i32 create(u32 memory, i32 size, u32 release = 0) {
    return g.icall(symbols::sym_zqvBmgCreate, {memory, static_cast<u32>(size), release});
  }
  i32 op(u32 symbol, std::initializer_list<u32> args) { return g.icall(symbol, args); }
  // The bytes go into guest memory first, since the layer reads from a guest address. The result
  // is how many were taken, which is fewer than given when the ring fills up.
  i32 write(i32 id, const std::vector<u8>& bytes) {
    g.runtime().memory.copy_in(kData, bytes);
    return op(symbols::sym_zqvBmgWrite, {u32(id), kData, u32(bytes.size())});
  }
  // Without an offset it calls a read of three arguments, which consumes; with one it passes the
  // offset second, as zqvBmgReadAt wants. The vector has the length really read, so a short read
  // shows in its size, and a zero or negative result gives an empty one.
  std::vector<u8> read(i32 id, i32 length, u32 symbol = symbols::sym_zqvBmgRead, i32 offset = -1) {
    const i32 got = offset < 0 ? op(symbol, {u32(id), kOut, u32(length)})
                               : op(symbol, {u32(id), u32(offset), kOut, u32(length)});
    std::vector<u8> bytes(static_cast<std::size_t>(got > 0 ? got : 0));
    g.runtime().memory.copy_out(kOut, bytes);
    return bytes;
  }
  std::vector<i32> ids(u32 symbol) {
    const i32 count = op(symbol, {kIds});
    std::vector<i32> out;
    for (i32 i = 0; i < count; ++i) out.push_back(static_cast<i32>(g.word(kIds + 4 * u32(i))));
    return out;
  }
  // Byte i is first + 7 * i modulo 256: 9, 16, 23 for a first of 9. Because 7 is odd, 256 bytes in
  // a row all differ, so data that is shifted or wrapped at the wrong place doesn't compare equal.
  static std::vector<u8> pattern(std::size_t n, u8 first) {
    std::vector<u8> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<u8>(first + i * 7);
    return bytes;
  }
  ZqvGuest g;
};

TEST_F(ZqvBmgTest, IdsComeHighestFirstAndFreedSlotsGoToTheBack) {
  EXPECT_EQ(create(0, 32), 31);
  EXPECT_EQ(create(0, 32), 30);
  EXPECT_EQ(create(0, 32), 29);
  // The freed id 30 goes behind the ids not used yet, so the next create gives 28. Of 32 slots 3
  // are in use, which leaves 29 free, with 27 at the front and 30 at the back.
  op(symbols::sym_zqvBmgFree, {30});
  EXPECT_EQ(create(0, 32), 28);
  EXPECT_EQ(ids(symbols::sym_zqvBmgUsedIds), (std::vector<i32>{31, 29, 28}));
  const std::vector<i32> free_ids = ids(symbols::sym_zqvBmgFreeIds);
  ASSERT_EQ(free_ids.size(), 29u);
  EXPECT_EQ(free_ids.front(), 27);
  EXPECT_EQ(free_ids.back(), 30);
}

TEST_F(ZqvBmgTest, WritesStopAtFullAndReadsWrapInTwoPieces) {
  const i32 id = create(0, 64);
  const std::vector<u8> first = pattern(100, 1);
  // The 64-byte ring takes 64 of the 100 bytes and drops the rest without an error; the result is
  // how the writer learns of it.
  EXPECT_EQ(write(id, first), 64);
  EXPECT_EQ(read(id, 40), std::vector<u8>(first.begin(), first.begin() + 40));
  EXPECT_EQ(write(id, pattern(40, 9)), 40);  // head wraps from 0 again
  // Every piece of a read runs the low-buffer check: two pieces around the end of the ring.
  g.set_var(symbols::sym_zqv_low_buffer, u32(id));
  // Setting a threshold of 64 on a full ring of 64 runs the callback at once, so the counter is
  // cleared after this call and not before.
  op(symbols::sym_zqvBmgSetLowBufCallback, {u32(id), symbols::sym_zqv_test_low, 5, 64, 6});
  g.set_var(symbols::sym_zqv_low_calls, 0);
  // The read asks for 100 and gets 64: the 24 bytes left of the first write, up to the ring's end,
  // then the 40 of the second from its start. The first piece leaves 40 bytes and the second none;
  // both are within the threshold, hence two calls.
  std::vector<u8> expected(first.begin() + 40, first.begin() + 64);
  const std::vector<u8> tail = pattern(40, 9);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(read(id, 100), expected);
  EXPECT_EQ(g.var(symbols::sym_zqv_low_calls), 2u);
  // A negative increase is refused and doesn't reduce the fill.
  EXPECT_EQ(op(symbols::sym_zqvBmgIncBuf, {u32(id), u32(-5)}), 0);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetLeft, {u32(id)}), 0);
}

TEST_F(ZqvBmgTest, FinishedOnlyOnceTheLastByteIsRead) {
  const i32 id = create(0, 16);
  // Four bytes are put into a ring of 16, so finishing depends on the end mark and an empty ring,
  // not on a full one. The mark alone isn't enough while bytes are left.
  write(id, pattern(4, 0));
  op(symbols::sym_zqvBmgWriteTerm, {u32(id)});
  EXPECT_EQ(op(symbols::sym_zqvBmgIsWriteTerm, {u32(id)}), 1);
  EXPECT_EQ(op(symbols::sym_zqvBmgIsFinished, {u32(id)}), 0);
  read(id, 4);
  EXPECT_EQ(op(symbols::sym_zqvBmgIsFinished, {u32(id)}), 1);
  // Having been written to is remembered after the ring has run empty.
  EXPECT_EQ(op(symbols::sym_zqvBmgIsWroteData, {u32(id)}), 1);
}

TEST_F(ZqvBmgTest, LowBufferCallbackRunsAtOrBelowItsThreshold) {
  const i32 id = create(0, 64);
  g.set_var(symbols::sym_zqv_low_buffer, u32(id));
  write(id, pattern(40, 0));
  // The arguments after the function are the callback's first argument, the threshold and its
  // second value; 11 and 22 come back in the checks below.
  op(symbols::sym_zqvBmgSetLowBufCallback, {u32(id), symbols::sym_zqv_test_low, 11, 16, 22});
  EXPECT_EQ(g.var(symbols::sym_zqv_low_calls), 0u) << "40 stored is above the threshold";
  // 40 - 20 leaves 20, above the threshold of 16. The next 4 bring it to exactly 16, which already
  // counts as low.
  op(symbols::sym_zqvBmgDecBuf, {u32(id), 20});
  EXPECT_EQ(g.var(symbols::sym_zqv_low_calls), 0u);
  op(symbols::sym_zqvBmgDecBuf, {u32(id), 4});
  EXPECT_EQ(g.var(symbols::sym_zqv_low_calls), 1u);
  EXPECT_EQ(g.var(symbols::sym_zqv_low_argument), 11u);
  EXPECT_EQ(g.var(symbols::sym_zqv_low_value), 22u);
  EXPECT_EQ(g.var(symbols::sym_zqv_low_fill), 16u);
  op(symbols::sym_zqvBmgDecBuf, {u32(id), 0});  // a consumption of nothing checks too
  EXPECT_EQ(g.var(symbols::sym_zqv_low_calls), 2u);
  // Already low when set: it runs at once.
  const i32 other = create(0, 64);
  g.set_var(symbols::sym_zqv_low_buffer, u32(other));
  op(symbols::sym_zqvBmgSetLowBufCallback, {u32(other), symbols::sym_zqv_test_low, 1, 16, 2});
  EXPECT_EQ(g.var(symbols::sym_zqv_low_calls), 3u);
}

TEST_F(ZqvBmgTest, AlignmentMovesTheStartAndShrinksTheSize) {
  // The region runs from +16 to +216. Moving the start up to +64 costs 48 bytes, so 152 remain;
  // the end stays where it was.
  const i32 id = create(kMemory + 16, 200);
  op(symbols::sym_zqvBmgAlignBuf, {u32(id), 64, 0});
  EXPECT_EQ(u32(op(symbols::sym_zqvBmgGetBuf, {u32(id)})), kMemory + 64);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetSize, {u32(id)}), 152);
  // The start is already aligned, so just the size changes: 152 rounds down to 128, the nearest
  // multiple of 64. The 0 in the first call left the size unrounded.
  op(symbols::sym_zqvBmgAlignBuf, {u32(id), 64, 64});
  EXPECT_EQ(op(symbols::sym_zqvBmgGetSize, {u32(id)}), 128);
}

// An alignment past the region's end leaves an empty ring that takes and gives nothing.
TEST_F(ZqvBmgTest, AlignmentPastTheEndLeavesAnEmptyRing) {
  // The region ends at +36, before the next multiple of 64, so the move would leave a negative
  // size. It is held at 0, and the calls below must cope with a ring of no length.
  const i32 id = create(kMemory + 16, 20);
  op(symbols::sym_zqvBmgAlignBuf, {u32(id), 64, 0});
  EXPECT_EQ(op(symbols::sym_zqvBmgGetSize, {u32(id)}), 0);
  EXPECT_EQ(write(id, pattern(8, 0)), 0);
  EXPECT_EQ(op(symbols::sym_zqvBmgIncBuf, {u32(id), 8}), 0);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetFree, {u32(id)}), 0);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetLinearFree, {u32(id)}), 0);
  EXPECT_EQ(read(id, 8).size(), 0u);
  // With no ring to wrap in, the offset of 5 is dropped and the answer is the start itself.
  EXPECT_EQ(u32(op(symbols::sym_zqvBmgGetHeadOfs, {u32(id), 5})), kMemory + 64);
}

TEST_F(ZqvBmgTest, SubBuffersTakeTheParentsEndAndHoldAReference) {
  const i32 parent = create(kMemory, 256);
  // The sub buffer gets the last 64 of the parent's 256 bytes, at +192, and the parent shrinks to
  // 192. The count of 2 is the parent's own reference plus the one held by the sub buffer.
  const i32 sub = op(symbols::sym_zqvBmgCreateSub, {u32(parent), 64});
  ASSERT_GE(sub, 0);
  EXPECT_EQ(u32(op(symbols::sym_zqvBmgGetBuf, {u32(sub)})), kMemory + 192);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetSize, {u32(parent)}), 192);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetRefCount, {u32(parent)}), 2);
  // 500 bytes are more than the 192 the parent has left.
  EXPECT_EQ(op(symbols::sym_zqvBmgCreateSub, {u32(parent), 500}), -1);
  EXPECT_NE(g.print_log().find("failed to allocate stream buffer\n"), std::string::npos);
  // A single byte written is enough to refuse a new sub buffer, although 191 bytes are still free.
  write(parent, pattern(1, 0));
  g.clear_print();
  EXPECT_EQ(op(symbols::sym_zqvBmgCreateSub, {u32(parent), 16}), -1);
  EXPECT_NE(g.print_log().find("sub buffer was already used\n"), std::string::npos);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetRefCount, {u32(parent)}), 2) << "the failed sub's reference is dropped";
  // The sub buffer's release drops its reference on the parent.
  op(symbols::sym_zqvBmgFree, {u32(sub)});
  EXPECT_EQ(op(symbols::sym_zqvBmgGetRefCount, {u32(parent)}), 1);
  // The two overlap no more than parent and child: both may be used.
  EXPECT_EQ(op(symbols::sym_zqvBmgPollUsing, {u32(parent)}), 1);
}

TEST_F(ZqvBmgTest, PollUsingRefusesAnOverlappingBufferInUse) {
  // The first buffer covers +0 to +127 and the second +64 to +191, so they share 64 bytes; the
  // third starts at +512 and touches neither.
  const i32 a = create(kMemory, 128);
  const i32 b = create(kMemory + 64, 128);
  const i32 c = create(kMemory + 512, 64);
  EXPECT_EQ(op(symbols::sym_zqvBmgPollUsing, {u32(a)}), 1);
  // The refused poll must leave no mark, or the second buffer would count as in use without having
  // been granted.
  EXPECT_EQ(op(symbols::sym_zqvBmgPollUsing, {u32(b)}), 0);
  EXPECT_EQ(op(symbols::sym_zqvBmgIsUsing, {u32(b)}), 0);
  EXPECT_EQ(op(symbols::sym_zqvBmgPollUsing, {u32(c)}), 1);
}

TEST_F(ZqvBmgTest, ALockedBufferIsReleasedByTheSecondFree) {
  const i32 id = create(kMemory, 48, symbols::sym_zqv_test_release);
  // The lock adds a reference to the one from creation. The first free brings the count from 2 to
  // 1 and the memory stays; the second reaches 0 and runs the release callback with the base and
  // size.
  EXPECT_EQ(op(symbols::sym_zqvBmgLock, {u32(id)}), 1);
  op(symbols::sym_zqvBmgFree, {u32(id)});
  EXPECT_EQ(g.var(symbols::sym_zqv_release_calls), 0u);
  EXPECT_EQ(op(symbols::sym_zqvBmgGetRefCount, {u32(id)}), 1);
  op(symbols::sym_zqvBmgFree, {u32(id)});
  EXPECT_EQ(g.var(symbols::sym_zqv_release_calls), 1u);
  EXPECT_EQ(g.var(symbols::sym_zqv_release_base), kMemory);
  EXPECT_EQ(g.var(symbols::sym_zqv_release_size), 48u);
  // An owned buffer's release callback gets a null base: the layer freed the memory itself.
  const i32 owned = create(0, 48, symbols::sym_zqv_test_release);
  op(symbols::sym_zqvBmgFree, {u32(owned)});
  EXPECT_EQ(g.var(symbols::sym_zqv_release_base), 0u);
}

TEST_F(ZqvBmgTest, UnknownIdsGiveNothingAndAWarning) {
  const i32 freed = create(0, 16);
  op(symbols::sym_zqvBmgFree, {u32(freed)});
  // Both ends of the id range are covered: -1 lies below it and 32 is one past the last id, 31.
  // The freed id is within range but has no buffer behind it.
  for (const i32 id : {-1, 32, 1000, freed}) {
    SCOPED_TRACE(id);
    for (const u32 getter : {symbols::sym_zqvBmgGetBuf, symbols::sym_zqvBmgGetSize,
                             symbols::sym_zqvBmgGetRefCount, symbols::sym_zqvBmgGetTail,
                             symbols::sym_zqvBmgGetLeft, symbols::sym_zqvBmgGetFree,
                             symbols::sym_zqvBmgIsUsing, symbols::sym_zqvBmgIsFinished})
      EXPECT_EQ(op(getter, {u32(id)}), 0);
  }
  // Cleared so that the first " : " in the log belongs to this call's warning and not to one from
  // the loop above.
  g.clear_print();
  op(symbols::sym_zqvBmgGetSize, {u32(-1)});
  EXPECT_EQ(g.print_log().substr(g.print_log().find(" : ")), " : zqvBmgGetSize unknown ID (-1)\n");
}

// The host's model of one ring.
struct ModelRing {
  i32 size = 0;
  // Head is the offset where the next byte is written and tail where the next is read, both from
  // the ring's start. They are equal when the ring is empty and also when it is full, so the fill
  // comes from the byte queue and not from their difference.
  i32 head = 0;
  i32 tail = 0;
  std::deque<kelprun::u8> bytes;
  i32 fill() const { return static_cast<i32>(bytes.size()); }
};

// 20,000 random operations with a fixed seed over up to eight buffers: each result and every
// buffer's head, tail, fill and free space checked against the model after each.
TEST_F(ZqvBmgTest, RandomOperationsFollowTheRingModel) {
  // The fixed seed gives the same operations on every run, so the step printed with a failure can
  // be reached again.
  std::mt19937 random(45);
  std::map<i32, ModelRing> model;
  // Needs at least one buffer, since the remainder by a size of 0 is undefined. The map is ordered
  // by id, which keeps the choice repeatable.
  auto pick = [&]() {
    auto it = model.begin();
    std::advance(it, random() % model.size());
    return it;
  };
  // An ASSERT inside the lambda leaves just the lambda, so the loop has to ask for a fatal failure
  // itself after the call.
  auto check = [&](int step) {
    for (const auto& [id, ring] : model) {
      ASSERT_EQ(op(symbols::sym_zqvBmgGetLeft, {u32(id)}), ring.fill()) << step;
      ASSERT_EQ(op(symbols::sym_zqvBmgGetFree, {u32(id)}), ring.size - ring.fill()) << step;
      // The layer allocated the memory, so head and tail are compared as the buffer's start plus
      // the model's offsets.
      const u32 start = u32(op(symbols::sym_zqvBmgGetBuf, {u32(id)}));
      ASSERT_EQ(u32(op(symbols::sym_zqvBmgGetHead, {u32(id)})), start + u32(ring.head)) << step;
      ASSERT_EQ(u32(op(symbols::sym_zqvBmgGetTail, {u32(id)})), start + u32(ring.tail)) << step;
    }
  };
  for (int step = 0; step < 20000; ++step) {
    // With no buffer left the step must create one. Otherwise 0 creates, 1 frees, 2 to 4 write, 5
    // to 7 read and 8 to 9 read at an offset; a 0 with eight buffers open falls through to a
    // write.
    const unsigned kind = model.empty() ? 0 : random() % 10;
    if (kind == 0 && model.size() < 8) {
      // Sizes run from 1 to 300 and lengths from 0 to 399, so writes past the free space, reads
      // past the fill and lengths of 0 all come up. A size of 0 is avoided because the model takes
      // remainders by it.
      const i32 size = 1 + static_cast<i32>(random() % 300);
      const i32 id = create(0, size);
      ASSERT_GE(id, 0) << step;
      model[id].size = size;
    } else if (kind == 1 && !model.empty()) {
      auto it = pick();
      op(symbols::sym_zqvBmgFree, {u32(it->first)});
      model.erase(it);
    } else if (!model.empty()) {
      auto it = pick();
      ModelRing& ring = it->second;
      const i32 id = it->first;
      const i32 length = static_cast<i32>(random() % 400);
      if (kind < 5) {
        // The step number changes the first byte, so old bytes left in a ring don't pass for new
        // ones.
        const std::vector<kelprun::u8> data = pattern(static_cast<std::size_t>(length), u8(step));
        const i32 taken = std::min(length, ring.size - ring.fill());
        ASSERT_EQ(write(id, data), taken) << step;
        ring.bytes.insert(ring.bytes.end(), data.begin(), data.begin() + taken);
        // In a ring of 100 with the head at 90, 20 bytes taken move it to 110 % 100 = 10.
        ring.head = (ring.head + taken) % ring.size;
      } else if (kind < 8) {
        const i32 taken = std::min(length, ring.fill());
        const std::vector<kelprun::u8> expected(ring.bytes.begin(), ring.bytes.begin() + taken);
        ASSERT_EQ(read(id, length), expected) << step;
        ring.bytes.erase(ring.bytes.begin(), ring.bytes.begin() + taken);
        ring.tail = (ring.tail + taken) % ring.size;
      } else {
        // The offset lies within the stored bytes, or is 0 for an empty ring, where the remainder
        // would have no divisor.
        const i32 offset = ring.fill() > 0 ? static_cast<i32>(random() % u32(ring.fill())) : 0;
        // With 30 bytes stored, an offset of 20 and a length of 50 give 10. The model isn't
        // changed here, so the check that follows also proves that a read at an offset consumes
        // nothing.
        const i32 taken = std::max(0, std::min(length, ring.fill() - offset));
        const std::vector<kelprun::u8> expected(ring.bytes.begin() + offset,
                                                ring.bytes.begin() + offset + taken);
        ASSERT_EQ(read(id, length, symbols::sym_zqvBmgReadAt, offset), expected) << step;
      }
    }
    check(step);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace zqv_test
