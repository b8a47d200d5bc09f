// The sceGe_user handlers and the queue: enqueue, stalls, syncs, callbacks and their codes.
#include <string>
#include <vector>

#include "ge_fixture.h"
#include "shared/ge_commands.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok::test {
namespace {

// Not an index into the callback table. A list enqueued with it raises no callback, even while
// slot 0 holds a finish function.
constexpr u32 kNoSlot = 0xFFFFFFFF;
constexpr u32 kSignalFunction = 0x08900000;
constexpr u32 kFinishFunction = 0x08900100;

// A list of one NOP, FINISH and END at `at`.
void finishing_list(kelprun::Runtime& rt, u32 at) {
  // Three words, 12 bytes: lists placed 0x100 apart do not overlap, and a run to the end adds 3 to
  // commands_walked.
  test_support::GeListBuilder b(rt, at);
  b.command(GE_CMD_NOP);
  b.finish_and_end();
}

TEST_F(GeTest, HandlerErrorCodes) {
  finishing_list(rt, kListArea);
  struct Case {
    const char* what;
    u32 nid;
    std::vector<u32> args;
    u32 expected;
  };
  // 0x0A000000 is the first address past RAM and 0x04800000 the first past the video window, so
  // both are aligned and fail on range alone. Ids run from 0 to 63, which makes 64 the first
  // illegal one. No row gets a list accepted, so entry 5 is still free when its rows come.
  const Case cases[] = {
      {"list address not aligned", nid::kListEnQueue, {kListArea + 2, 0, kNoSlot, 0}, 0x80000103},
      {"stall address not aligned", nid::kListEnQueue, {kListArea, 6, kNoSlot, 0}, 0x80000103},
      {"list outside memory", nid::kListEnQueue, {0x0A000000, 0, kNoSlot, 0}, 0x80000103},
      {"list past the video window", nid::kListEnQueue, {0x04800000, 0, kNoSlot, 0}, 0x80000103},
      {"stall update of id 64", nid::kListUpdateStallAddr, {64, 0}, 0x80000100},
      {"stall update of a free list", nid::kListUpdateStallAddr, {5, 0}, 0x80000100},
      {"list sync of id 64", nid::kListSync, {64, 1}, 0x80000100},
      {"list sync of a free list", nid::kListSync, {5, 1}, 0x80000100},
      {"list sync mode 2", nid::kListSync, {0, 2}, 0x80000107},
      {"draw sync mode 2", nid::kDrawSync, {2}, 0x80000107},
      {"video memory base", nid::kEdramGetAddr, {}, 0x04000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A value no row expects, so a handler that leaves v0 alone fails the comparison.
    rt.context.v0() = 0x12345678;
    // The default branch reads four arguments, so a row may hold 0, 1, 2 or 4 but not 3, which
    // would index past its vector.
    switch (c.args.size()) {
      case 0: call(c.nid); break;
      case 1: call(c.nid, {c.args[0]}); break;
      case 2: call(c.nid, {c.args[0], c.args[1]}); break;
      default: call(c.nid, {c.args[0], c.args[1], c.args[2], c.args[3]}); break;
    }
    EXPECT_EQ(v0(), c.expected);
    EXPECT_TRUE(ge_state().queue.empty());
    EXPECT_FALSE(rt.stopped());
  }
}

// Enqueue walks the list before it returns, so list 0 is already completed at the first check. Its
// entry is not freed yet: a stall update gets 0x80000020 here, where a free entry gets 0x80000100.
TEST_F(GeTest, CompletedListRefusesAStallUpdateAndMode0SyncsAnswerZero) {
  finishing_list(rt, kListArea);
  const u32 id = enqueue(kListArea);
  ASSERT_EQ(id, 0u);
  EXPECT_EQ(ge_state().lists[id].status, kGeListCompleted);
  EXPECT_EQ(update_stall(id, kListArea), 0x80000020u);
  EXPECT_EQ(list_sync(id, 0), 0u);
  EXPECT_EQ(list_sync(id, 1), 0u);
  EXPECT_EQ(list_sync(7, 0), 0u);  // a free list has nothing to wait for
}

// Slots are handed out from 0 upwards, so argument i lands in slot i. A full table answers
// 0x80000022, the code enqueue gives when no list entry is left.
TEST_F(GeTest, AllCallbackSlotsTaken) {
  for (u32 i = 0; i < kGeCallbackSlots; ++i) EXPECT_EQ(set_callback(kSignalFunction, i, 0, 0), i);
  EXPECT_EQ(set_callback(kSignalFunction, 99, 0, 0), 0x80000022u);
  EXPECT_EQ(ge_state().callbacks[3].signal_argument, 3u);
  EXPECT_EQ(ge_state().callbacks[3].in_use, 1u);
}

TEST_F(GeTest, UnsetCallbackFreesItsSlotForTheNextSetAndRefusesOthers) {
  const u32 first = set_callback(kSignalFunction, 1, 0, 0);
  const u32 second = set_callback(kSignalFunction, 2, 0, 0);
  // The rows depend on their order: the first frees the slot and the second finds it already free.
  const struct {
    const char* what;
    u32 slot;
    u32 expected;
  } cases[] = {
      {"a taken slot", first, 0},
      {"the same slot again", first, 0x80000100},
      {"a slot never taken", 9, 0x80000100},
      {"past the table", kGeCallbackSlots, 0x80000100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt.context.v0() = 0x12345678;
    call(nid::kUnsetCallback, {c.slot});
    EXPECT_EQ(v0(), c.expected);
    EXPECT_FALSE(rt.stopped());
  }
  EXPECT_EQ(ge_state().callbacks[first].in_use, 0u);
  EXPECT_EQ(ge_state().callbacks[second].signal_argument, 2u);
  // Every slot taken and given back over and over never runs out.
  for (int round = 0; round < 3 * static_cast<int>(kGeCallbackSlots); ++round) {
    // The freed slot is lower than the ones not yet used, so it is given again in each round.
    // Without the unset, the number would move on and the check against `first` would fail.
    const u32 slot = set_callback(kSignalFunction, 7, 0, 0);
    ASSERT_EQ(slot, first);
    call(nid::kUnsetCallback, {slot});
    ASSERT_EQ(v0(), 0u);
  }
}

// A slot number may outlive its registration. Enqueue still accepts it, and the list completes
// without raising the function that was registered there earlier.
TEST_F(GeTest, ListOfAnUnsetSlotCompletesWithoutRaisingItsFinish) {
  finishing_list(rt, kListArea);
  const u32 slot = set_callback(0, 0, kFinishFunction, 0x55);
  call(nid::kUnsetCallback, {slot});
  const u32 id = enqueue(kListArea, 0, slot);
  EXPECT_EQ(ge_state().lists[id].status, kGeListCompleted);
  EXPECT_EQ(ge_state().finish_callbacks_raised, 0u);
}

TEST_F(GeTest, StallAtTheStartRunsNothingAndAListBehindItWaits) {
  finishing_list(rt, kListArea);
  finishing_list(rt, kListArea + 0x100);
  const u32 first = enqueue(kListArea, kListArea);
  EXPECT_EQ(ge_state().commands_walked, 0u);
  // Mode 1 asks without waiting: 0 is done, 1 queued behind another list, 2 running and 3 halted
  // at its stall.
  EXPECT_EQ(list_sync(first, 1), 3u);
  EXPECT_EQ(draw_sync(1), 3u);
  const u32 second = enqueue(kListArea + 0x100);
  EXPECT_EQ(list_sync(second, 1), 1u);
  EXPECT_EQ(ge_state().commands_walked, 0u);

  // Moving the stall lets both run to their ends.
  EXPECT_EQ(update_stall(first, 0), 0u);
  EXPECT_EQ(list_sync(first, 1), 0u);
  EXPECT_EQ(list_sync(second, 1), 0u);
  EXPECT_TRUE(ge_state().queue.empty());
  // A stall of 0 means none, and the update itself runs the queue: 3 words of the first list, then
  // 3 of the one that waited.
  EXPECT_EQ(ge_state().commands_walked, 6u);
  EXPECT_EQ(draw_sync(1), 0u);
}

TEST_F(GeTest, StallInTheMiddleAnswersRunningThenStalled) {
  test_support::GeListBuilder b = builder();
  b.command(GE_CMD_NOP);
  // The builder returns the address of the word it wrote, here kListArea + 4. The walk stops with
  // pc on that word, before executing it.
  const u32 stall = b.command(GE_CMD_NOP);
  b.finish_and_end();
  const u32 id = enqueue(kListArea, stall);
  EXPECT_EQ(ge_state().lists[id].pc, stall);
  EXPECT_EQ(list_sync(id, 1), 3u);
  // Written straight into the state, because update_stall would run the list. With pc at kListArea
  // + 4 and the stall at kListArea + 8, the answer changes from 3 to 2 with no command walked.
  ge_state().lists[id].stall = stall + 4;  // not yet walked up to the new stall
  EXPECT_EQ(list_sync(id, 1), 2u);
  EXPECT_EQ(draw_sync(1), 2u);
}

TEST_F(GeTest, SameStartIsRefusedWhileQueuedAndAcceptedAfterItLeaves) {
  finishing_list(rt, kListArea);
  const u32 id = enqueue(kListArea, kListArea);
  EXPECT_EQ(enqueue(kListArea), 0x80000021u);
  // The masked address counts as the same start.
  EXPECT_EQ(enqueue(kListArea | 0x40000000), 0x80000021u);
  update_stall(id, 0);
  EXPECT_TRUE(ge_state().queue.empty());
  // The new list gets id 1, not 0, because entry 0 is completed rather than free and the search
  // goes on from the entry after the last one given.
  EXPECT_EQ(enqueue(kListArea), 1u);
}

TEST_F(GeTest, FullTableReusesTheCompletedListMetLastInTheScan) {
  finishing_list(rt, kListArea);
  // These lists complete inside enqueue but keep their entries, so 64 of them fill the table and
  // later calls must take over a completed one.
  for (u32 i = 0; i < kGeLists; ++i) {
    // Distinct starts are not needed once a list has left the queue.
    ASSERT_EQ(enqueue(kListArea), i);
  }
  // next_list is 64 (0 modulo 64): the scan 0..63 meets list 63 last.
  EXPECT_EQ(enqueue(kListArea), 63u);
  // From 0 again (63 + 1): the scan ends at 63.
  ge_state().next_list = 10;
  EXPECT_EQ(enqueue(kListArea), 9u);
  // A list whose handler runs is skipped.
  ge_state().lists[9].handler_running = 1;
  // The enqueue before moved next_list, so it is set back to repeat the scan 10 to 63, then 0 to
  // 9. With 9 passed over, 8 is met last.
  ge_state().next_list = 10;
  EXPECT_EQ(enqueue(kListArea), 8u);
}

TEST_F(GeTest, NoListLeftAnswersTheError) {
  // Queued lists may not share a start, so the starts are 4 bytes apart.
  for (u32 i = 0; i < kGeLists; ++i) {
    // Each list stalls at its start, so none completes.
    ASSERT_EQ(enqueue(kListArea + 4 * i, kListArea + 4 * i), i);
  }
  // A start not in use yet, so the refusal comes from the full table and not from the duplicate
  // check, whose code is 0x80000021.
  EXPECT_EQ(enqueue(kListArea + 0x1000), 0x80000022u);
  EXPECT_EQ(ge_state().queue.size(), kGeLists);
}

TEST_F(GeTest, DrawSyncFreesCompletedListsButNotOneWhoseFinishCallbackRuns) {
  finishing_list(rt, kListArea);
  finishing_list(rt, kListArea + 0x100);
  const u32 plain = enqueue(kListArea);
  const u32 slot = set_callback(0, 0, kFinishFunction, 0x55);
  const u32 with_callback = enqueue(kListArea + 0x100, 0, slot);
  EXPECT_EQ(ge_state().lists[with_callback].handler_running, 1u);
  EXPECT_EQ(ge_state().lists[with_callback].status, kGeListCompleted);
  EXPECT_EQ(draw_sync(0), 0u);
  EXPECT_EQ(ge_state().lists[plain].status, kGeListFree);
  // This entry has to stay: a freed one could be given to a new list while the old one's handler
  // still runs.
  EXPECT_EQ(ge_state().lists[with_callback].status, kGeListCompleted);
}

TEST_F(GeTest, SyncOnAnUnfinishedListStopsTheRunAndLeavesV0) {
  finishing_list(rt, kListArea);
  const u32 id = enqueue(kListArea, kListArea);
  rt.context.v0() = 0x7777;
  list_sync(id, 0);
  EXPECT_EQ(rt.error_text(), "sceGeListSync would have to wait for unfinished list 0");
  EXPECT_EQ(v0(), 0x7777u);
  // Cleared so that the second reason can be told to come from the draw sync and not from the list
  // sync before it.
  rt.clear_stop();
  draw_sync(0);
  EXPECT_EQ(rt.error_text(), "sceGeDrawSync would have to wait for an unfinished display list");
  EXPECT_EQ(v0(), 0x7777u);
}

TEST_F(GeTest, ListWithoutCallbackSlotCompletesAndLeavesTheQueueInOneRun) {
  finishing_list(rt, kListArea);
  finishing_list(rt, kListArea + 0x100);
  // Slot 0 is taken on purpose: if a list without a slot fell back to entry 0, this finish
  // function would be raised and the count below would not be 0.
  ge_state().callbacks[0] = {1, kSignalFunction, 0, kFinishFunction, 0};
  const u32 first = enqueue(kListArea, kListArea);
  const u32 second = enqueue(kListArea + 0x100, 0, kNoSlot);
  update_stall(first, 0);
  EXPECT_TRUE(ge_state().queue.empty());
  EXPECT_EQ(ge_state().lists[second].status, kGeListCompleted);
  EXPECT_EQ(ge_state().lists_completed, 2u);
  EXPECT_EQ(ge_state().finish_callbacks_raised, 0u);
}

struct CallbackCase {
  const char* what;
  u32 sdk_version;
  bool finish;
  u32 expected_third;  // relative to the END's address: 4 after it, or 0
};

class GeCallbackArguments : public GeTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(GeCallbackArguments, InterruptTakesDataArgumentAndTheAddressAfterTheEnd) {
  const CallbackCase& c = GetParam();
  kernel().sdk_version = c.sdk_version;
  test_support::GeListBuilder b = builder();
  b.command(GE_CMD_NOP);
  // The comma operator writes FINISH or SIGNAL first and END second, and yields END's address.
  // With the NOP in front that is kListArea + 8.
  const u32 end = c.finish ? (b.finish(0x1234), b.end()) : (b.signal(GE_SIGNAL_CALLBACK, 0xBEEF), b.end());
  b.finish_and_end();
  const u32 slot = set_callback(kSignalFunction, 0x11, kFinishFunction, 0x22);
  rt.context.ra() = 0x08804444;
  const u32 id = enqueue(kListArea, 0, slot);
  ASSERT_EQ(id, 0u);
  ASSERT_EQ(kernel().interrupt_frames.size(), 1u);
  // The interrupted thread resumes after its call with the list id.
  EXPECT_EQ(kernel().interrupt_frames[0].context.pc(), 0x08804444u);
  EXPECT_EQ(kernel().interrupt_frames[0].context.v0(), id);
  EXPECT_EQ(rt.context.pc(), c.finish ? kFinishFunction : kSignalFunction);
  EXPECT_EQ(rt.context.a0(), c.finish ? 0x1234u : 0xBEEFu);
  EXPECT_EQ(rt.context.a1(), c.finish ? 0x22u : 0x11u);
  EXPECT_EQ(rt.context.a2(), c.expected_third == 0 ? 0u : end + c.expected_third);
  EXPECT_EQ(ge_state().lists[id].handler_running, 1u);
  EXPECT_EQ(ge_state().signal_callbacks_raised, c.finish ? 0u : 1u);
  EXPECT_EQ(ge_state().finish_callbacks_raised, c.finish ? 1u : 0u);
  // The list's own pc passes the END for either SDK range, even where the handler's third argument
  // is 0.
  EXPECT_EQ(ge_state().lists[id].pc, end + 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeCallbackArguments,
    ::testing::Values(CallbackCase{"signal, new SDK", 0x2000011, false, 4},
                      CallbackCase{"finish, new SDK", 0x6060010, true, 4},
                      CallbackCase{"signal, old SDK", 0x2000010, false, 0},
                      CallbackCase{"finish, no SDK reported", 0, true, 0}),
    [](const auto& info) { return std::string(info.param.finish ? "Finish" : "Signal") +
                                  std::to_string(info.index); });

TEST_F(GeTest, QueueStopsAtAListWhoseHandlerRuns) {
  test_support::GeListBuilder b = builder();
  // This signal suspends the list: it stays running with its FINISH still ahead, and so keeps the
  // head of the queue.
  b.signal(GE_SIGNAL_CALLBACK_WAIT, 1);
  b.end();
  b.finish_and_end();
  finishing_list(rt, kListArea + 0x100);
  const u32 slot = set_callback(kSignalFunction, 0, 0, 0);
  const u32 first = enqueue(kListArea, 0, slot);
  // Enqueued while the callback runs (from an interrupt handler): it waits behind.
  const u32 second = enqueue(kListArea + 0x100);
  EXPECT_EQ(ge_state().lists[second].status, kGeListQueued);
  EXPECT_EQ(ge_state().lists[first].status, kGeListRunning);
  EXPECT_EQ(ge_state().queue.size(), 2u);
}

TEST_F(GeTest, StatsNameEveryListStillQueued) {
  test_support::GeListBuilder b = builder();
  b.signal(GE_SIGNAL_CALLBACK, 1);
  b.end();
  b.finish_and_end();
  finishing_list(rt, kListArea + 0x100);
  const u32 slot = set_callback(kSignalFunction, 0, 0, 0);
  enqueue(kListArea, 0, slot);
  enqueue(kListArea + 0x100, kListArea + 0x100);
  // The 2 commands walked are SIGNAL and END of list 0, which puts its pc at start + 8. List 1
  // waits behind the running handler, so it is named queued although its stall equals its start.
  EXPECT_EQ(ge_stats_text(),
            "GE: 2 lists enqueued, 0 completed, 2 commands walked, 0 finish and 1 signal callbacks "
            "raised, 2 still queued\n"
            "  list 0 running start=0x08100000 pc=0x08100008 stall=0x00000000 (handler running)\n"
            "  list 1 queued start=0x08100100 pc=0x08100100 stall=0x08100100\n");
}

}  // namespace
}  // namespace talvok::test
