// The zqv library's frame recompiled: the reporter and its flags, start-up and its undo
// under an allocator or a kernel that fails at every step or beside a running wave library,
// shut-down, the tick's clamp, the output mode and the callback queues.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "zqv_guest.h"

namespace zqv_test {
namespace {

constexpr u32 kAllMessages = 7;

class ZqvCoreTest : public ::testing::Test {
 protected:
  i32 init(const std::string& text) { return g.icall(symbols::sym_zqvSysInit, {g.text(text)}); }
  i32 init_null() { return g.icall(symbols::sym_zqvSysInit, {0}); }
  void term() { g.call(symbols::sym_zqvSysTerm, {}); }
  void flags(u32 value) { g.call(symbols::sym_zqvSetDebugFlag, {value}); }
  void fail_alloc_at(u32 n) {
    g.set_var(symbols::sym_zqv_alloc_calls, 0);
    g.set_var(symbols::sym_zqv_alloc_fail_at, n);
  }
  u32 alloc_calls() { return g.var(symbols::sym_zqv_alloc_calls); }
  u32 heap_blocks() { return g.call(symbols::sym_zqv_heap_blocks, {}); }
  u32 print_calls() { return g.var(symbols::sym_zqv_print_calls); }
  ZqvGuest g;
};

TEST_F(ZqvCoreTest, ErrorLineCutsTheSourceToItsName) {
  g.call(symbols::sym_zqv_report_at,
         {g.text("***"), g.text("game/sound/zqv/zqvbmg.cpp"), 77, g.text("bad id (%d)\n"), 5});
  EXPECT_EQ(g.print_log(), "*** zqvbmg.cpp(77) : bad id (5)\n");
  g.clear_print();
  g.call(symbols::sym_zqv_report_at, {g.text("!!!"), g.text("zqvvo"), 3, g.text("%d%%\n"), 12});
  EXPECT_EQ(g.print_log(), "!!! zqvvo(3) : 12%\n");
}

TEST_F(ZqvCoreTest, LongMessagesAreCutTo1023Characters) {
  g.call(symbols::sym_zqv_report_at,
         {g.text("***"), g.text("s"), 1, g.text(std::string(1500, 'x') + "%d"), 1});
  const std::string line = g.print_log();
  EXPECT_EQ(line.size(), 1023u);
  EXPECT_EQ(line.substr(0, 9), "*** s(1) ");
}

// Each flag word lets exactly its levels through: errors bit 0, warnings bit 1, the
// configuration echo (information) bit 2.
TEST_F(ZqvCoreTest, FlagWordsGateEachLevel) {
  for (u32 word = 0; word < 8; ++word) {
    SCOPED_TRACE(word);
    flags(word);
    g.clear_print();
    g.call(symbols::sym_zqv_report, {0, g.text("zqvsys.cpp"), g.text("e%d\n"), 1});
    EXPECT_EQ(print_calls(), (word & 1) != 0 ? 1u : 0u);
    g.clear_print();
    g.call(symbols::sym_zqv_report, {1, g.text("zqvsys.cpp"), g.text("w%d\n"), 2});
    EXPECT_EQ(print_calls(), (word & 2) != 0 ? 1u : 0u);
    g.clear_print();
    g.call(symbols::sym_zqvConfGetInt, {g.text("zqv-a=4"), g.text("zqv-a"), 0, 9});
    EXPECT_EQ(g.print_log(), (word & 4) != 0 ? " zqv-a=4\n" : "");
    g.reset_texts();
  }
}

TEST_F(ZqvCoreTest, StartTellsItsStepsAndStartsOnce) {
  flags(kAllMessages);
  g.clear_print();
  fail_alloc_at(0);
  ASSERT_EQ(init_null(), 1);
  const std::string log = g.print_log();
  EXPECT_EQ(log.find("=== ZQV system initialize ... ===\n"), 0u);
  EXPECT_EQ(log.find(" zqv-sync-mode="), std::string::npos) << "a key not given stays silent";
  EXPECT_NE(log.find(" memory ("), std::string::npos);
  EXPECT_EQ(g.icall(symbols::sym_zqvGetOutputMode, {}), 1);
  g.clear_print();
  EXPECT_EQ(init_null(), 0);
  EXPECT_NE(g.print_log().find("system already initialized\n"), std::string::npos);
  term();
  EXPECT_EQ(g.icall(symbols::sym_zqvGetOutputMode, {}), 0);
}

TEST_F(ZqvCoreTest, TermWithoutStartOnlyReports) {
  flags(kAllMessages);
  g.clear_print();
  const u32 blocks = heap_blocks();
  term();
  EXPECT_NE(g.print_log().find("system not initialized\n"), std::string::npos);
  EXPECT_EQ(print_calls(), 1u);
  EXPECT_EQ(heap_blocks(), blocks);
}

// The allocator failing its n-th call, for every n of a start: the start gives 0 and leaves
// the heap and the kernel as they were, and the next start succeeds; shut-down gives
// everything back. With the flags at 0 nothing is printed whatever fails.
TEST_F(ZqvCoreTest, EveryFailedAllocationUndoesTheStart) {
  flags(0);
  g.clear_print();
  const u32 blocks = heap_blocks();
  fail_alloc_at(0);
  ASSERT_EQ(init_null(), 1);
  const u32 calls = alloc_calls();
  ASSERT_GE(calls, 4u);
  EXPECT_GT(heap_blocks(), blocks);
  term();
  EXPECT_EQ(heap_blocks(), blocks);
  EXPECT_EQ(g.semaphores(), 0u);
  for (u32 n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    fail_alloc_at(n);
    EXPECT_EQ(init_null(), 0);
    EXPECT_EQ(heap_blocks(), blocks);
    EXPECT_EQ(g.semaphores(), 0u);
    fail_alloc_at(0);
    EXPECT_EQ(init_null(), 1);
    term();
    EXPECT_EQ(heap_blocks(), blocks);
  }
  EXPECT_EQ(print_calls(), 0u);
}

TEST_F(ZqvCoreTest, EveryFailedMutexUndoesTheStart) {
  flags(1);
  const u32 blocks = heap_blocks();
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    g.clear_print();
    g.fail_semaphore_at(g.semaphore_creations() + n);
    EXPECT_EQ(init_null(), 0);
    EXPECT_NE(g.print_log().find("failed to create mutex\n"), std::string::npos);
    EXPECT_EQ(heap_blocks(), blocks);
    EXPECT_EQ(g.semaphores(), 0u);
  }
  g.fail_semaphore_at(0);
  EXPECT_EQ(init_null(), 1);
  EXPECT_GT(g.semaphores(), 2u);  // the flush and tick mutexes, and the layers'
  term();
  EXPECT_EQ(g.semaphores(), 0u);
}

// Every kernel object a start makes (semaphores, event flags, threads, in the order the
// layers make them) failing in turn: the start gives 0 with the failure's report, leaves no
// object, block or audio channel behind, and the next start succeeds.
TEST_F(ZqvCoreTest, EveryFailedKernelObjectUndoesTheStart) {
  flags(1);
  const u32 blocks = heap_blocks();
  const int before = g.object_creations();
  ASSERT_EQ(init_null(), 1);
  const int made = g.object_creations() - before;
  EXPECT_GE(made, 14) << "mutexes, lock, file requests, audio-out, SAS, two ATRAC3 slots, output";
  EXPECT_EQ(g.threads(), 6u) << "file requests, four ATRAC3 slots, the output";
  term();
  for (int n = 1; n <= made; ++n) {
    SCOPED_TRACE(n);
    g.clear_print();
    g.fail_object_at(g.object_creations() + n);
    EXPECT_EQ(init_null(), 0);
    EXPECT_NE(g.print_log().find("failed to "), std::string::npos);
    EXPECT_EQ(heap_blocks(), blocks);
    EXPECT_EQ(g.semaphores(), 0u);
    EXPECT_EQ(g.event_flags(), 0u);
    EXPECT_EQ(g.threads(), 0u);
    EXPECT_EQ(g.lw_mutexes(), 0u);
    EXPECT_EQ(g.audio_channels(), 0u);
    g.fail_object_at(0);
    EXPECT_EQ(init_null(), 1);
    term();
  }
}

// A wave library that another user (the sound-effect player) already runs makes the start
// fail, and its undo leaves that library and its channels to their owner.
TEST_F(ZqvCoreTest, AStartBesideARunningWaveLibraryLeavesItToItsOwner) {
  flags(1);
  g.clear_print();
  ASSERT_EQ(g.icall(symbols::sym_sceWaveInit, {}), 0);
  const std::size_t channels = g.audio_channels();
  ASSERT_EQ(channels, 4u);
  EXPECT_EQ(init_null(), 0);
  EXPECT_NE(g.print_log().find("sceWaveInit error\n"), std::string::npos);
  EXPECT_EQ(g.audio_channels(), channels);
  EXPECT_EQ(g.semaphores(), 0u);
  EXPECT_EQ(g.threads(), 0u);
  EXPECT_EQ(g.icall(symbols::sym_sceWaveExit, {}), 0) << "still running for its owner";
  EXPECT_EQ(g.audio_channels(), 0u);
  EXPECT_EQ(init_null(), 1);
  term();
}

// Slot counts whose arrays would not fit in 31 bits are refused like a failed allocation,
// rather than wrapping to a small block that the layer then writes far past.
TEST_F(ZqvCoreTest, HugeSlotCountsFailTheStart) {
  flags(1);
  const u32 blocks = heap_blocks();
  for (const char* text : {"zqv-bmg-nslot=48806447", "zqv-cb-nunit=2147483647", "zqv-cb-nunit=134217728"}) {
    SCOPED_TRACE(text);
    g.clear_print();
    EXPECT_EQ(init(text), 0);
    EXPECT_NE(g.print_log().find("can't allocate memory ("), std::string::npos);
    EXPECT_EQ(heap_blocks(), blocks);
    EXPECT_EQ(g.semaphores(), 0u);
  }
  EXPECT_EQ(init_null(), 1);
  term();
}

TEST_F(ZqvCoreTest, TickClampsItsStep) {
  ASSERT_EQ(init_null(), 1);
  for (const float step : {-0.5f, 3.0f, 0.25f})
    g.call(symbols::sym_zqv_tick_bits, {std::bit_cast<u32>(step)});
  ASSERT_EQ(g.var(symbols::sym_zqv_tick_calls), 3u);
  EXPECT_EQ(std::bit_cast<float>(g.word(symbols::sym_zqv_tick_steps)), 0.0f);
  EXPECT_EQ(std::bit_cast<float>(g.word(symbols::sym_zqv_tick_steps + 4)), 1.0f);
  EXPECT_EQ(std::bit_cast<float>(g.word(symbols::sym_zqv_tick_steps + 8)), 0.25f);
  term();
}

TEST_F(ZqvCoreTest, OutputModeMarksTheSoundsOnlyOnAChange) {
  flags(1);
  ASSERT_EQ(init_null(), 1);
  g.clear_print();
  EXPECT_EQ(g.icall(symbols::sym_zqv_set_output_mode, {3}), -1);
  EXPECT_EQ(g.print_log().substr(g.print_log().find(" : ")), " : unknown output mode (3)\n");
  EXPECT_EQ(g.icall(symbols::sym_zqv_set_output_mode, {1}), 1);
  EXPECT_EQ(g.var(symbols::sym_zqv_mark_calls), 0u);
  EXPECT_EQ(g.icall(symbols::sym_zqv_set_output_mode, {0}), 1);
  EXPECT_EQ(g.var(symbols::sym_zqv_mark_calls), 1u);
  EXPECT_EQ(g.icall(symbols::sym_zqvGetOutputMode, {}), 0);
  term();
}

// Sync mode 0 runs a callback at once; a cancelled one or one whose sound is gone never runs.
TEST_F(ZqvCoreTest, CallbacksRunAtOnceInSyncMode0) {
  ASSERT_EQ(init_null(), 1);
  g.set_var(symbols::sym_zqv_live_sound, 7);
  g.call(symbols::sym_zqv_post, {0, 7, 70});
  EXPECT_EQ(g.var(symbols::sym_zqv_cb_calls), 1u);
  EXPECT_EQ(g.var(symbols::sym_zqv_cb_value), 70u);
  g.call(symbols::sym_zqv_post, {1, 7, 71});
  g.call(symbols::sym_zqv_post, {0, 8, 72});
  EXPECT_EQ(g.var(symbols::sym_zqv_cb_calls), 1u);
  term();
}

// Sync mode 1 queues up to zqv-cb-nunit entries, drops the next with "overflow callback" and
// runs the queue in order at the drain.
TEST_F(ZqvCoreTest, CallbacksQueueInSyncMode1) {
  flags(1);
  ASSERT_EQ(init("zqv-sync-mode=1;zqv-cb-nunit=2"), 1);
  g.set_var(symbols::sym_zqv_live_sound, 3);
  g.clear_print();
  for (u32 value : {1u, 2u, 3u}) g.call(symbols::sym_zqv_post, {0, 3, value});
  EXPECT_EQ(g.var(symbols::sym_zqv_cb_calls), 0u);
  EXPECT_NE(g.print_log().find("overflow callback\n"), std::string::npos);
  g.call(symbols::sym_zqv_drain, {});
  EXPECT_EQ(g.var(symbols::sym_zqv_cb_calls), 2u);
  EXPECT_EQ(g.var(symbols::sym_zqv_cb_value), 2u);
  g.call(symbols::sym_zqv_post, {0, 3, 4});  // room again after the drain
  g.call(symbols::sym_zqv_drain, {});
  EXPECT_EQ(g.var(symbols::sym_zqv_cb_value), 4u);
  term();
}

}  // namespace
}  // namespace zqv_test
