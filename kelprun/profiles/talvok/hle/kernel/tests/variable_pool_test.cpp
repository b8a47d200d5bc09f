/*
 * Checks variable-size memory pools: the heap header written at creation, the refusal codes, the
 * order in which waiting threads are served, and how a wait ends by time-out or deletion. The
 * first two tests make single calls as user_main, while the others write guest scripts, run them
 * to the end and compare the log of uid, virtual time and result. In those the pool is uid 258 and
 * the spawned threads follow from 259.
 */
#include <gtest/gtest.h>

#include "guest_scenario.h"

namespace talvok::test {
namespace {

constexpr u32 kNoPool = 0x8002019C;
constexpr u32 kIllegalSize = 0x800201B7;
constexpr u32 kCreateVpl = 0x56C039B5;
constexpr u32 kDeleteVpl = 0x89B3D48C;
constexpr u32 kAllocate = 0xBED27435;
constexpr u32 kFree = 0xB736E9FF;
// The first pool's heap is expected here. Its first block has its header at +24 and its usable
// memory at +32.
constexpr u32 kPartitionLow = 0x08A3F200;

class VariablePoolTest : public GuestScenarioTest {
 protected:
  // A 4096-byte pool of which user_main holds 4000 bytes, leaving 56 free.
  u32 nearly_full_pool(u32 attributes) {
    // An allocation costs its size plus an 8-byte header, in units of 8. The pool offers 4096 - 32
    // = 4064 bytes, and 4000 + 8 are taken, which leaves 56.
    call(kThreadMan, kCreateVpl, {w.string("vpl"), 2, attributes, 4096, 0});
    const u32 pool = v0();
    const u32 out = variable(0);
    call(kThreadMan, kAllocate, {pool, 4000, out, 0});
    EXPECT_EQ(v0(), 0u);
    held_ = load(out);
    return pool;
  }
  // Guest address of the 4000-byte block, kept so that a script can free it later; each new pool
  // overwrites it.
  u32 held_ = 0;
};

TEST_F(VariablePoolTest, CreationWritesTheHeapHeaderAndSizesSmallPoolsUp) {
  boot_scenario();
  call(kThreadMan, kCreateVpl, {w.string("small"), 2, 0, 40, 0});
  const VariablePool& pool = kernel().variable_pools.at(static_cast<i32>(v0()));
  EXPECT_EQ(pool.name, "small");
  EXPECT_EQ(pool.heap_address, kPartitionLow);
  EXPECT_EQ(pool.max_allocation, 4064u);
  EXPECT_EQ(kernel().partition.blocks.at(kPartitionLow), 4096u);
  const u32 e = kPartitionLow;
  // The free block at +24 and the end block at +4088 point at each other. The free block's size is
  // counted in units of 8 bytes: 4088 - 24 = 4064, which is 508 units.
  const u32 header[][2] = {{0, e},        {4, e},           {8, e + 7},     {12, 4088},
                           {16, 0},       {20, e + 24},     {24, e + 4088}, {28, 508},
                           {4088, e + 24}, {4092, 0}};
  for (const auto& [offset, value] : header) EXPECT_EQ(load(e + offset), value) << offset;
}

TEST_F(VariablePoolTest, CreationAndCallRefusals) {
  boot_scenario();
  struct Case {
    const char* what;
    u32 partition, attributes, size, result;
  } creations[] = {
      {"partition 0", 0, 0, 100, 0x800200D2},   {"attributes", 2, 0x800, 100, 0x80020191},
      {"size 0", 2, 0, 0, kIllegalSize},        {"size 2^31", 2, 0, 0x80000000, 0x80020190},
      {"too big", 2, 0, 0x7FFFFFF9, 0x80020190}, {"every bit but the top one", 6, 0x3FF, 4096, 258},
  };
  // Only the last creation succeeds. Its uid of 258 shows that the refused ones took none, and the
  // calls below work on that pool.
  for (const Case& c : creations) {
    call(kThreadMan, kCreateVpl, {w.string("v"), c.partition, c.attributes, c.size, 0});
    EXPECT_EQ(v0(), c.result) << c.what;
  }
  const u32 out = variable(0);
  struct Call {
    const char* what;
    u32 nid;
    std::initializer_list<u32> args;
    u32 result;
  } calls[] = {
      {"allocate unknown", kAllocate, {999, 8, out, 0}, kNoPool},
      {"allocate 0", kAllocate, {258, 0, out, 0}, kIllegalSize},
      {"allocate above max", kAllocate, {258, 4065, out, 0}, kIllegalSize},
      {"allocate the whole free block", kAllocate, {258, 4056, out, 0}, 0},
      {"allocate when full, zero time-out", kAllocate, {258, 8, out, variable(0)}, kTimeout},
      {"free outside", kFree, {258, 0x20000000}, 0x800200D3},
      {"free unknown pool", kFree, {999, kPartitionLow + 32}, kNoPool},
      {"free no block", kFree, {258, kPartitionLow + 40}, 0x800201B6},
      {"free the block", kFree, {258, kPartitionLow + 32}, 0},
      {"free it twice", kFree, {258, kPartitionLow + 32}, 0x800201B6},
      {"delete unknown", kDeleteVpl, {999}, kNoPool},
      {"delete", kDeleteVpl, {258}, 0},
      {"delete twice", kDeleteVpl, {258}, kNoPool},
  };
  for (const Call& c : calls) {
    call(kThreadMan, c.nid, c.args);
    EXPECT_EQ(v0(), c.result) << c.what;
  }
  EXPECT_FALSE(kernel().partition.blocks.contains(kPartitionLow));
  // A null name stops the run instead of returning a code, so this check comes last.
  call(kThreadMan, kCreateVpl, {0, 2, 0, 100, 0});
  EXPECT_EQ(rt.error_text(), "sceKernelCreateVpl with a null name");
}

// A (10) needs more than is free; B (15) asks for 16 bytes, which would fit.
TEST_F(VariablePoolTest, FirstComePoolsQueueSmallRequestsBehindPriorityPoolsServeThem) {
  struct Case {
    u32 attributes;
    std::vector<LogEntry> log;
  } cases[] = {
      {0, {{257, 0, 0}, {259, 0, 0}, {260, 0, 0}, {257, 0, 0}}},
      {0x100, {{260, 0, 0}, {257, 0, 0}, {259, 0, 0}, {257, 0, 0}}},
  };
  for (const Case& c : cases) {
    // A fresh boot restarts the uids, so A is 259 and B is 260 in both expected logs.
    reboot();
    const u32 pool = nearly_full_pool(c.attributes);
    const u32 out_a = variable(0), out_b = variable(0);
    const u32 a = w.begin();
    w.call(Import::AllocateVpl, {pool, 100, out_a, 0}).log().call(Import::ExitThread, {0});
    spawn("A", 10, a);
    const u32 b = w.begin();
    w.call(Import::AllocateVpl, {pool, 16, out_b, 0}).log().call(Import::ExitThread, {0});
    spawn("B", 15, b);
    main_script();
    // The zero delay lets A and B make their requests before the free. B needs 16 + 8 = 24 of the
    // 56 free bytes: with attribute 0x100 it is served before user_main's first log, otherwise it
    // waits behind A. The free then serves whoever is left before user_main logs again.
    w.call(Import::DelayThread, {0}).log().call(Import::FreeVpl, {pool, held_}).log();
    w.call(Import::ExitThread, {0});
    EXPECT_EQ(run(), "All PSP threads have ended") << c.attributes;
    EXPECT_EQ(read_log(rt), c.log) << c.attributes;
    EXPECT_NE(load(out_a), 0u);
    EXPECT_NE(load(out_b), 0u);
    EXPECT_NE(load(out_a), load(out_b));
  }
}

TEST_F(VariablePoolTest, WaitersTimeOutOrWakeWithTheDeletionCode) {
  boot_scenario();
  const u32 pool = nearly_full_pool(0x100);
  const u32 out = variable(0);
  const u32 timeout = variable(250);
  const u32 a = w.begin();
  // The request needs 208 bytes and only 56 are free, so it times out at 250. The second has no
  // time-out and lasts until the deletion at 1000.
  w.call(Import::AllocateVpl, {pool, 200, out, timeout}).log();
  w.call(Import::AllocateVpl, {pool, 200, out, 0}).log().call(Import::ExitThread, {0});
  spawn("A", 10, a);
  main_script();
  w.call(Import::DelayThread, {1000}).call(Import::DeleteVpl, {pool}).log();
  w.call(Import::AllocateVpl, {pool, 8, out, 0}).log().call(Import::ExitThread, {0});
  EXPECT_EQ(run(), "All PSP threads have ended");
  const std::vector<LogEntry> expected = {
      {259, 250, kTimeout}, {259, 1000, kDeleted}, {257, 1000, 0}, {257, 1000, kNoPool}};
  EXPECT_EQ(read_log(rt), expected);
  // Neither the time-out, the deletion nor the unknown pool writes an address to the output word.
  EXPECT_EQ(load(out), 0u);
  EXPECT_TRUE(kernel().variable_pools.empty());
}

}  // namespace
}  // namespace talvok::test
