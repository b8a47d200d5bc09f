// The list walker's commands and failures, each case walked twice: words read through the
// host span and through checked reads one by one.
#include <functional>
#include <string>
#include <vector>

#include "ge_fixture.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok::test {
namespace {

using test_support::GeListBuilder;

// Error and status are compared for each row. A vertex_address of 0 means not checked, as it does
// for pc, so a row cannot expect 0 in either.
struct WalkCase {
  const char* name;
  u32 start;
  std::function<void(GeListBuilder&)> build;
  std::string error;  // the stop reason, empty for none
  u32 status;
  u32 pc;  // where the walk left the list; 0: not checked
  u32 vertex_address = 0;
};

// The address in an error is the list's pc, which stays on the command that failed. A jump or call
// takes two words, the base and then the command, so a bad target is reported at start + 4.
// SelfJump did jump, so its pc is the start. In CallNested33Deep the list calls itself: 32 returns
// fit and the 33rd call finds the stack full.
const WalkCase kWalkCases[] = {
    {"SelfJump", kListArea, [](GeListBuilder& b) { b.jump(kListArea); },
     "GE list 0 at 0x08100000: no END within 16777216 commands", kGeListRunning, kListArea},
    {"JumpOutsideMemory", kListArea, [](GeListBuilder& b) { b.jump(0x0A000000); },
     "GE list 0 at 0x08100004: jump to illegal address 0x0A000000", kGeListRunning, kListArea + 4},
    {"CallOutsideMemory", kListArea, [](GeListBuilder& b) { b.call(0x04800000); },
     "GE list 0 at 0x08100004: call to illegal address 0x04800000", kGeListRunning, kListArea + 4},
    {"CallNested33Deep", kListArea, [](GeListBuilder& b) { b.call(kListArea); },
     "GE list 0 at 0x08100004: call stack full", kGeListRunning, kListArea + 4},
    {"ReturnWithEmptyStackIsSkipped", kListArea,
     [](GeListBuilder& b) {
       b.ret();
       b.finish_and_end();
     },
     "", kGeListCompleted, kListArea + 12},
    {"CallRestoresTheOffsetAtItsReturn", kListArea,
     [](GeListBuilder& b) {
       b.offset(0x100);
       const u32 call = b.call(0);
       // Read after the return, when the offset is 0x100 again: 0x08200000 + 0x100 = 0x08200100.
       // Had the subroutine's 0x300 lasted, it would be 0x08200300.
       b.address(GE_CMD_VERTEX_ADDRESS, 0x08200000);
       b.finish_and_end();
       b.retarget(call, b.here() - 0x100);  // targets are offset-relative too
       b.offset(0x300);
       b.ret();
     },
     "", kGeListCompleted, 0, 0x08200100},
    {"OriginMakesTargetsListRelative", kListArea,
     [](GeListBuilder& b) {
       b.command(GE_CMD_NOP);
       b.origin();  // at kListArea + 4
       b.jump(0x14);  // to kListArea + 0x18
       b.command(GE_CMD_FINISH, 1);  // skipped
       b.command(GE_CMD_END);        // skipped
       // ORIGIN made its own address the offset, so this is 0x08100004 + 0x40 = 0x08100044.
       b.address(GE_CMD_VERTEX_ADDRESS, 0x40);
       b.finish_and_end();
     },
     "", kGeListCompleted, 0, kListArea + 0x44},
    {"SyncSignalKeepsTheFollowingFinishFromEndingTheList", kListArea,
     [](GeListBuilder& b) {
       // SYNC takes the effect from the next FINISH and END, so the walk goes on to the vertex
       // address and ends at the second pair, 8 words or 0x20 bytes in.
       b.signal(GE_SIGNAL_SYNC, 7);
       b.end();
       b.finish_and_end();
       b.address(GE_CMD_VERTEX_ADDRESS, 0x08300000);
       b.finish_and_end();
     },
     "", kGeListCompleted, kListArea + 0x20, 0x08300000},
    {"SignalBehaviour3", kListArea,
     [](GeListBuilder& b) {
       b.signal(3, 0);
       b.end();
     },
     "GE list 0 at 0x08100004: signal behaviour 0x00000003 is not implemented", kGeListRunning,
     kListArea + 4},
    {"SignalBehaviour0", kListArea,
     [](GeListBuilder& b) {
       b.signal(0, 0);
       b.end();
     },
     "GE list 0 at 0x08100004: signal behaviour 0x00000000 is not implemented", kGeListRunning,
     kListArea + 4},
    {"CallbackSignalWithoutSlotGoesOn", kListArea,
     [](GeListBuilder& b) {
       b.signal(GE_SIGNAL_CALLBACK, 0);
       b.end();
       b.finish_and_end(9);
     },
     "", kGeListCompleted, kListArea + 16},
    {"EndAfterOtherCommandsIsIgnored", kListArea,
     [](GeListBuilder& b) {
       // END acts on a FINISH or SIGNAL just before it. With neither there it is passed over, here
       // twice, and the list completes after five words.
       b.end();
       b.command(GE_CMD_NOP);
       b.end();
       b.finish_and_end();
     },
     "", kGeListCompleted, kListArea + 20},
    {"ConditionalJumpBeforeAnyBoundingBoxJumps", kListArea,
     [](GeListBuilder& b) {
       const u32 jump = b.address(GE_CMD_CONDITIONAL_JUMP, 0);
       b.finish_and_end(1);
       b.retarget(jump, b.here());
       b.address(GE_CMD_VERTEX_ADDRESS, 0x08400000);
       b.finish_and_end(2);
     },
     "", kGeListCompleted, kListArea + 32, 0x08400000},
    {"ConditionalJumpAfterABoundingBoxGoesOn", kListArea,
     [](GeListBuilder& b) {
       b.command(GE_CMD_BOUNDING_BOX, 4);
       // The target lies outside memory, so taking the jump would stop the run with an error. The
       // row's empty error shows it was not taken.
       b.address(GE_CMD_CONDITIONAL_JUMP, 0x0A000000);
       b.finish_and_end(1);
     },
     "", kGeListCompleted, kListArea + 20},
    {"EndAsFirstWordOfRam", 0x08000000,
     [](GeListBuilder& b) {
       // No guest RAM precedes this address, so the END has no command before it to act on and
       // must be passed over without stopping the run.
       b.end();
       b.finish_and_end();
     },
     "", kGeListCompleted, 0x0800000C},
    {"EndAsFirstWordOfVideoMemory", 0x04000000,
     [](GeListBuilder& b) {
       b.end();
       b.finish_and_end();
     },
     "", kGeListCompleted, 0x0400000C},
    {"RunningOffTheEndOfRam", 0x09FFFFF8,
     [](GeListBuilder& b) {
       b.command(GE_CMD_NOP);
       b.command(GE_CMD_NOP);
     },
     "GE list 0 at 0x0A000000: list pointer outside guest memory", kGeListRunning, 0x0A000000},
    {"RunningOffTheVideoWindow", 0x047FFFF8,
     [](GeListBuilder& b) {
       b.command(GE_CMD_NOP);
       b.command(GE_CMD_NOP);
     },
     "GE list 0 at 0x04800000: list pointer outside guest memory", kGeListRunning, 0x04800000},
    {"AcrossAVideoMirror", 0x041FFFF8,
     [](GeListBuilder& b) {
       b.command(GE_CMD_NOP);
       b.command(GE_CMD_NOP);
       // 0x04200000 shows video offset 0 again.
       GeListBuilder mirror(b.runtime(), 0x04000000);
       // pc keeps counting in the mirror: four words from 0x04200000 end at 0x04200010, not at
       // 0x04000010.
       mirror.address(GE_CMD_VERTEX_ADDRESS, 0x04000040);
       mirror.finish_and_end();
     },
     "", kGeListCompleted, 0x04200010, 0x04000040},
};

struct WalkRun {
  std::string error;
  // A copy, since the next walk resets the state it came from.
  GeList list;
  u32 vertex_address;
  u64 commands;
};

class GeWalk : public GeTest, public ::testing::WithParamInterface<WalkCase> {
 protected:
  // Runs twice in one test, so state, stop reason and list words are set up afresh before the
  // enqueue.
  WalkRun walk(const WalkCase& c, bool host_span) {
    reset_ge_state();
    reset_gpu_state();
    rt.clear_stop();
    GeListBuilder b(rt, c.start);
    c.build(b);
    // Enqueued stalled at its start, then walked with the chosen reader.
    const u32 id = enqueue(c.start, c.start);
    EXPECT_EQ(id, 0u);
    // Cleared directly, because update_stall would run the queue itself before the options below
    // could apply.
    ge_state().lists[id].stall = 0;
    GeWalkOptions options;
    options.host_span = host_span;
    run_ge_lists(rt, rt.context, true, options);
    return {rt.error_text(), ge_state().lists[id], gpu_state().addresses.vertex_address,
            ge_state().commands_walked};
  }
};

// The host-span walk is held against the table, and the checked walk against the first one, with
// the whole list entry and the command count. That also covers values the table leaves unchecked.
TEST_P(GeWalk, BothReadersAgree) {
  const WalkCase& c = GetParam();
  const WalkRun span = walk(c, true);
  const WalkRun checked = walk(c, false);
  EXPECT_EQ(span.error, c.error);
  EXPECT_EQ(span.list.status, c.status);
  if (c.pc != 0) {
    EXPECT_EQ(span.list.pc, c.pc);
  }
  if (c.vertex_address != 0) {
    EXPECT_EQ(span.vertex_address, c.vertex_address);
  }
  EXPECT_EQ(checked.error, span.error);
  EXPECT_EQ(checked.list, span.list);
  EXPECT_EQ(checked.vertex_address, span.vertex_address);
  EXPECT_EQ(checked.commands, span.commands);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit counts commands, not jumps: the self jump is two words, so 1000 commands are 500
// rounds and the walk stops back at the start.
TEST_F(GeTest, CommandLimitIsAParameter) {
  builder().jump(kListArea);
  enqueue(kListArea, kListArea);
  ge_state().lists[0].stall = 0;
  GeWalkOptions options;
  options.command_limit = 1000;
  run_ge_lists(rt, rt.context, true, options);
  EXPECT_EQ(rt.error_text(), "GE list 0 at 0x08100000: no END within 1000 commands");
  EXPECT_EQ(ge_state().commands_walked, 1000u);
}

TEST_F(GeTest, AddressOperandsUseTheBaseAndTheOffset) {
  GeListBuilder b = builder();
  b.command(GE_CMD_BASE, 0x090000);
  b.offset(0x00012300);
  // The base operand supplies the top byte, 0x09, and the sum 0x0A0122FF carries into it.
  b.command(GE_CMD_VERTEX_ADDRESS, 0xFFFFFF);  // 0x09FFFFFF + 0x12300, kept to 28 bits
  b.command(GE_CMD_INDEX_ADDRESS, 0x000010);
  b.finish_and_end();
  enqueue(kListArea);
  EXPECT_EQ(gpu_state().addresses.vertex_address, (0x09FFFFFFu + 0x12300u) & 0x0FFFFFFF);
  EXPECT_EQ(gpu_state().addresses.index_address, 0x09012310u);
  // The state keeps the whole command word, not the address part taken from it.
  EXPECT_EQ(ge_state().base, GE_COMMAND_WORD(GE_CMD_BASE, 0x090000));
}

}  // namespace
}  // namespace talvok::test
