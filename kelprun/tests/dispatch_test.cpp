/*
 * Runs small fake guest functions through the dispatcher to check the run loop, nested dispatch,
 * slice accounting, thread identity and the hooks. The functions only edit the register context,
 * so a test reads what ran from v0, v1 and the PC, and why it stopped from the error text and
 * counters. Hooks, the slice callback, the watch list and the current thread are set without a
 * Runtime and outlive it, so the fixture resets them around each test. Nested dispatch needs a
 * unit registered as well as a function; the plain loop tests register functions alone.
 */
#include "kelprun/dispatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "kelprun/runtime.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

// Resets on both sides: a test starts without hooks or threads left from earlier, and leaves no
// callback behind that points into this file.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_dispatch_state(); }
  void TearDown() override { reset_dispatch_state(); }
};

// A chain of guest "functions" that each add to v0 and move to the next address.
bool step_next(Runtime&, AllegrexContext& ctx) {
  ctx.v0() += 1;
  ctx.pc() += 4;
  return true;
}
bool jump_nowhere(Runtime&, AllegrexContext& ctx) {
  ctx.pc() = 0x08900000;
  return true;
}
bool stay(Runtime&, AllegrexContext&) { return true; }
// The load throws, as the address lies below all guest regions; the return only satisfies the
// signature.
bool throw_memory(Runtime& rt, AllegrexContext&) {
  rt.memory.load32(0x00010000);
  return true;
}

// The functions at kBase, +4 and +8 raise v0 to 3, and the one at +12 jumps to an address with no
// function. The failed lookup runs nothing, so the last dispatch PC stays at kBase + 12.
TEST_F(DispatchTest, ChainOfCallsThatSetPcStopsAtTheFirstGap) {
  Runtime rt(k32MiB);
  for (u32 i = 0; i < 3; ++i) rt.register_function(kBase + 4 * i, step_next, "f");
  rt.register_function(kBase + 12, jump_nowhere, "g");
  // The largest u64 as limit, so only the missing function can end the run.
  run_loop(rt, kBase, ~0ull);
  EXPECT_EQ(rt.context.v0(), 3u);
  EXPECT_EQ(rt.error_text(), "No recompiled function registered at 0x08900000");
  EXPECT_EQ(last_dispatch_pc(), kBase + 12);
}

// The limit report names the next address, not the last one run: with a limit of 2, the functions
// at 0x08804000 and 0x08804004 run and the PC stands at 0x08804008.
TEST_F(DispatchTest, StopReasons) {
  struct Case {
    const char* name;
    RecompiledFunction fn;
    u64 max;
    bool strict;
    const char* expected;
  } cases[] = {
      {"limit", step_next, 2, false, "Dispatch limit reached at 0x08804008"},
      {"zero max does nothing", step_next, 0, false, ""},
      {"strict pc", stay, 5, true,
       "Recompiled function returned without changing PC: stay_fn at 0x08804000"},
      {"no strict: the limit", stay, 5, false, "Dispatch limit reached at 0x08804000"},
  };
  for (const Case& c : cases) {
    if (c.strict) setenv("KELPRUN_STRICT_PC_PROGRESS", "", 1);
    Runtime rt(k32MiB);
    // Eight functions are more than any case dispatches, so a gap in the chain cannot end the run
    // before the expected reason does.
    for (u32 i = 0; i < 8; ++i) rt.register_function(kBase + 4 * i, c.fn, "stay_fn");
    run_loop(rt, kBase, c.max);
    EXPECT_EQ(rt.error_text(), c.expected) << c.name;
    EXPECT_EQ(rt.stopped(), c.expected[0] != '\0') << c.name;
    // The variable belongs to the process; left set, it would turn the last case's limit report
    // into the strict one.
    unsetenv("KELPRUN_STRICT_PC_PROGRESS");
  }
}

// Both reports take the address before the instruction word, though the text prints the word
// first. The second report replaces the first text instead of being appended to it.
TEST_F(DispatchTest, ReportArithmeticAndUnsupported) {
  Runtime rt(k32MiB);
  report_arithmetic_overflow(rt, 0x08804010, 0x00851022);
  EXPECT_EQ(rt.error_text(), "Allegrex arithmetic overflow for 0x00851022 at 0x08804010");
  report_unsupported_instruction(rt, 0x08804000, 0, "invalid internal function entry");
  EXPECT_EQ(rt.error_text(),
            "Unsupported Allegrex instruction 0x00000000 at 0x08804000: invalid internal "
            "function entry");
}

TEST_F(DispatchTest, GuestMemoryErrorIsRethrownAsError) {
  Runtime rt(k32MiB);
  rt.register_function(kBase, throw_memory, "f");
  try {
    run_loop(rt, kBase, 10);
    // Reached only when run_loop returns normally; a memory error has to leave it as an exception.
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("Guest memory access outside PSP RAM/EDRAM at 0x00010000"),
              std::string::npos);
  }
}

// The callbacks are plain functions without a user pointer, so they count in a global. The
// dispatch reset does not touch it, hence each test that reads it zeroes it first.
int g_slice_calls = 0;
void switch_thread_slice(Runtime&, AllegrexContext&) {
  ++g_slice_calls;
  set_current_thread(current_thread_uid() + 1, "next");
}
void same_thread_slice(Runtime&, AllegrexContext&) { ++g_slice_calls; }

// Accounting one dispatch takes the counter from 4095 to 4096, which makes the callback due and
// leaves 0 after the slice is subtracted. The callback moves from thread 1 to 2, and false tells
// the caller that its thread is no longer the current one.
TEST_F(DispatchTest, SliceCallbackThatSwitchesThreads) {
  Runtime rt(k32MiB);
  set_current_thread(1, "first");
  set_slice_callback(switch_thread_slice, 4096);
  g_slice_calls = 0;
  rt.slice_counter = 4095;
  EXPECT_FALSE(account_slice(rt, rt.context));
  EXPECT_TRUE(rt.switched);
  EXPECT_EQ(g_slice_calls, 1);
  EXPECT_EQ(current_thread_uid(), 2);
  EXPECT_EQ(rt.slice_counter, 0u);
}

// 4099 plus this dispatch is 4100; taking off one slice of 4096 leaves 4. Zeroing the counter
// instead would lose those dispatches from the next slice.
TEST_F(DispatchTest, SliceSurplusCarriesOver) {
  Runtime rt(k32MiB);
  set_slice_callback(same_thread_slice, 4096);
  g_slice_calls = 0;
  rt.slice_counter = 4099;
  EXPECT_TRUE(account_slice(rt, rt.context));
  EXPECT_EQ(rt.slice_counter, 4u);
  EXPECT_FALSE(rt.switched);
  EXPECT_EQ(g_slice_calls, 1);
}

TEST_F(DispatchTest, SliceCallbackRunsAfterThe4096thDispatch) {
  Runtime rt(k32MiB);
  for (u32 i = 0; i < 5000; ++i) rt.register_function(kBase + 4 * i, step_next, "f");
  set_slice_callback(same_thread_slice, 4096);
  g_slice_calls = 0;
  run_loop(rt, kBase, 4095);
  EXPECT_EQ(g_slice_calls, 0);
  // Drops the 4095 dispatches already counted. With them the callback would be due at the first
  // dispatch of the second run, and a count of 1 would prove nothing about the 4096th.
  rt.slice_counter = 0;
  run_loop(rt, kBase, 4096);
  EXPECT_EQ(g_slice_calls, 1);
}

// Ends on the uid it started with, so comparing uids before and after the callback would miss the
// switch.
void switch_away_and_back(Runtime&, AllegrexContext&) {
  const i32 uid = current_thread_uid();
  set_current_thread(uid + 1, "other");
  set_current_thread(uid, "back");
}

TEST_F(DispatchTest, SwitchAwayAndBackIsStillASwitch) {
  Runtime rt(k32MiB);
  set_current_thread(5, "t");
  set_slice_callback(switch_away_and_back, 1);
  EXPECT_FALSE(account_slice(rt, rt.context));
  EXPECT_TRUE(rt.switched);
}

// Slicing needs both a callback and a length. A zero length drops the callback; a null callback
// makes the effective length 0 but keeps the requested 4096. With slicing off, both accounting
// calls return true and the caller carries on.
TEST_F(DispatchTest, SliceCallbackSettings) {
  Runtime rt(k32MiB);
  set_slice_callback(same_thread_slice, 0);
  EXPECT_EQ(g_dispatch.slice_length, 0u);
  EXPECT_EQ(g_dispatch.slice_callback, nullptr);
  set_slice_callback(nullptr, 4096);
  EXPECT_EQ(g_dispatch.slice_length, 0u);
  EXPECT_EQ(g_dispatch.requested_slice_length, 4096u);
  EXPECT_TRUE(account_slice(rt, rt.context));
  EXPECT_TRUE(end_slice(rt, rt.context));
}

// The uid alone decides what a switch is: giving thread 7 a new name changes the name but not the
// count. Names are cut to 63 characters. A stamp stays valid until the current thread changes.
TEST_F(DispatchTest, CurrentThreadIdentity) {
  set_current_thread(7, "Main");
  const u64 switches = g_dispatch.thread_switch_count;
  set_current_thread(7, "Renamed");
  EXPECT_EQ(g_dispatch.thread_switch_count, switches);
  EXPECT_STREQ(current_thread_name(), "Renamed");
  set_current_thread(8, std::string(100, 'n'));
  EXPECT_EQ(g_dispatch.thread_switch_count, switches + 1);
  EXPECT_EQ(std::string(current_thread_name()), std::string(63, 'n'));
  const ThreadStamp stamp = thread_stamp();
  EXPECT_TRUE(same_thread(stamp));
  set_current_thread(9, "x");
  EXPECT_FALSE(same_thread(stamp));
}

// Nested dispatch: a unit entry that recurses through dispatch_by_pc.
std::vector<u32> g_depths;
void record_before(Runtime&, AllegrexContext&, u32, u32 depth) { g_depths.push_back(depth); }

// Leaves the PC alone, so each nested dispatch finds this same entry again and only the depth
// limit ends the recursion. v0 counts the entries that ran.
bool recursing_entry(Runtime& rt, AllegrexContext& ctx) {
  ctx.v0() += 1;
  if (!dispatch_by_pc(rt, ctx, nullptr)) ctx.a0() += 1;  // counts the refusals
  return true;
}

// The test's own call already counts as a level: a limit of 3 runs depths 0, 1 and 2 and refuses
// the fourth, while a limit of 0 refuses even the first call. Every level must give its depth
// back, so call_depth ends at 0.
TEST_F(DispatchTest, NestedDispatchStopsAtTheDepthLimit) {
  struct Case {
    const char* chain_depth;
    u32 calls;
  } cases[] = {{"3", 3}, {"0", 0}, {"1", 1}};
  for (const Case& c : cases) {
    setenv("KELPRUN_CHAIN_DEPTH", c.chain_depth, 1);
    Runtime rt(k32MiB);
    // Removing it straight after construction shows that the limit is taken when the Runtime is
    // built.
    unsetenv("KELPRUN_CHAIN_DEPTH");
    rt.register_unit(0, kBase, 0x4000, recursing_entry, nullptr);
    rt.register_function(kBase, recursing_entry, "recomp_unit_0000");
    g_depths.clear();
    set_before_dispatch_hook(record_before);
    rt.context.pc() = kBase;
    dispatch_by_pc(rt, rt.context, nullptr);
    EXPECT_EQ(rt.context.v0(), c.calls) << c.chain_depth;
    EXPECT_EQ(g_depths.size(), c.calls);  // no hook at the limit
    for (u32 i = 0; i < g_depths.size(); ++i) EXPECT_EQ(g_depths[i], i);
    EXPECT_EQ(rt.call_depth, 0);
  }
}

bool switching_entry(Runtime&, AllegrexContext& ctx) {
  set_current_thread(current_thread_uid() + 1, "other");
  ctx.pc() = 0x08900000;
  return true;
}

// The entry itself returns true, yet the nested dispatch answers false because the current thread
// changed under it. The call still counts as one dispatch, and the depth is restored on this path
// too.
TEST_F(DispatchTest, NestedDispatchNoticesAThreadSwitch) {
  Runtime rt(k32MiB);
  rt.dispatch_counting_on = 1;
  set_slice_callback(same_thread_slice, 4096);
  rt.register_unit(0, kBase, 0x4000, switching_entry, nullptr);
  rt.register_function(kBase, switching_entry, "recomp_unit_0000");
  rt.context.pc() = kBase;
  EXPECT_FALSE(dispatch_by_pc(rt, rt.context, nullptr));
  EXPECT_EQ(rt.slice_counter, 1u);
  EXPECT_EQ(rt.accounted_dispatches, 1u);
  EXPECT_EQ(rt.chained_dispatches, 1u);
  EXPECT_EQ(rt.call_depth, 0);
}

TEST_F(DispatchTest, NestedDispatchRefusesWhatIsNotUnitCode) {
  Runtime rt(k32MiB);
  rt.register_function(kBase, step_next, "sceCtrl::0x1F4011E6");  // a stub: not unit code
  struct Case {
    u32 pc;
  } cases[] = {{kBase}, {kBase + 2}, {0x0A000000}, {0x00000004}};
  for (const Case& c : cases) {
    rt.context.pc() = c.pc;
    EXPECT_FALSE(dispatch_by_pc(rt, rt.context, nullptr)) << std::hex << c.pc;
  }
  // Slot 0 is a valid index, used by other tests, but nothing is registered in it here; an empty
  // slot is refused, not called.
  EXPECT_FALSE(dispatch_unit(rt, rt.context, 512, nullptr));
  EXPECT_FALSE(dispatch_unit(rt, rt.context, 0, nullptr));
}

bool marking_entry(Runtime&, AllegrexContext& ctx) {
  ctx.v1() = 7;
  return true;
}

// Every way the nested dispatch finds unit code: the slot of a 16 KiB unit, a mirror of its
// address, units of another size, and an overridden unit's functions through the flat table.
TEST_F(DispatchTest, NestedDispatchFindsUnitCodeByEveryWay) {
  enum class Units { sixteen_kib, eight_kib, overridden };
  constexpr u32 kUnit = kBase + 0x4000;  // slot 1 of units based at kBase
  struct Case {
    Units units;
    u32 pc;
    bool runs;
  } cases[] = {
      {Units::sixteen_kib, kUnit, true},
      {Units::sixteen_kib, kUnit + 0x20, true},  // inside the unit: its entry dispatches
      {Units::sixteen_kib, kUnit | 0x40000000, true},
      {Units::sixteen_kib, kUnit | 0x80000000, true},
      {Units::sixteen_kib, kBase - 0x4000, false},
      {Units::sixteen_kib, kBase + 512 * 0x4000, false},
      {Units::eight_kib, kUnit, true},
      {Units::eight_kib, kUnit | 0xA0000000, true},
      {Units::eight_kib, kBase - 0x2000, false},
      {Units::eight_kib, kBase + 0x8000, false},  // slot 4; shifted as 16 KiB it were slot 2
      {Units::overridden, kUnit, true},
      {Units::overridden, kUnit | 0x40000000, true},
      {Units::overridden, kUnit + 0x20, false},  // no function there, and no unit entry
  };
  for (const Case& c : cases) {
    Runtime rt(k32MiB);
    const u32 size = c.units == Units::eight_kib ? 0x2000 : 0x4000;
    // Slots count from kBase in units of the given size: the same address is slot 1 with 16 KiB
    // units (0x2202 - 0x2201) and slot 2 with 8 KiB units (0x4404 - 0x4402).
    rt.register_unit(kUnit / size - kBase / size, kUnit, size, marking_entry, nullptr);
    rt.register_function(kUnit, marking_entry, "recomp_unit_0001");
    // A foreign function inside the unit's range overrides the unit, so its entry no longer
    // answers for all its addresses. kUnit is still found by its exact address, kUnit + 0x20 is
    // not.
    if (c.units == Units::overridden) rt.register_function(kUnit + 0x100, step_next, "sceCtrl::0x1F4011E6");
    rt.context.pc() = c.pc;
    EXPECT_EQ(dispatch_by_pc(rt, rt.context, nullptr), c.runs) << std::hex << c.pc;
    EXPECT_EQ(rt.context.v1(), c.runs ? 7u : 0u) << std::hex << c.pc;
    EXPECT_EQ(rt.call_depth, 0);
  }
}

bool body_called_entry(Runtime&, AllegrexContext& ctx) {
  ctx.v1() = 1;
  return true;
}
// v1 tells which of the two ran: 1 for the entry, 100 plus the entry offset for the body.
bool body_fn(Runtime&, AllegrexContext& ctx, u32 entry, MemoryView*) {
  ctx.v1() = 100 + entry;
  return true;
}

TEST_F(DispatchTest, DispatchUsesTheBodyWhenGivenAView) {
  Runtime rt(k32MiB);
  rt.register_unit(0, kBase, 0x4000, body_called_entry, body_fn);
  rt.register_function(kBase, body_called_entry, "recomp_unit_0000");
  // It only has to be non-null to select the body, and body_fn ignores its view.
  auto* fake_view = reinterpret_cast<MemoryView*>(&rt);
  rt.context.pc() = kBase;
  EXPECT_TRUE(dispatch_by_pc(rt, rt.context, fake_view));
  EXPECT_EQ(rt.context.v1(), 100u);
  EXPECT_TRUE(dispatch_by_pc(rt, rt.context, nullptr));
  EXPECT_EQ(rt.context.v1(), 1u);
  EXPECT_TRUE(dispatch_unit(rt, rt.context, 0, fake_view));
  EXPECT_EQ(rt.context.v1(), 100u);
}

std::vector<std::pair<u32, u32>> g_before_calls, g_after_calls;
void note_before(Runtime&, AllegrexContext&, u32 pc, u32 depth) { g_before_calls.push_back({pc, depth}); }
void note_after(Runtime&, AllegrexContext&, u32 pc, u32 depth) { g_after_calls.push_back({pc, depth}); }

bool returning_entry(Runtime&, AllegrexContext& ctx) {
  ctx.v0() += 1;
  ctx.pc() = ctx.ra();
  return true;
}

// A watch list narrows the hooks to its targets, exactly: a target sharing the filter bit of a
// watched one is not seen; a mirror of a watched target is, under the address it was called at.
TEST_F(DispatchTest, HooksSeeOnlyTheWatchedTargets) {
  constexpr u32 kLeaf = kBase + 0x40;
  // Each filter bit stands for one 4-byte word and the bits repeat after kWatchFilterBits words,
  // so this address shares kLeaf's bit without being kLeaf.
  constexpr u32 kSameFilterBit = kLeaf + 4 * DispatchState::kWatchFilterBits;
  // One more target than the list holds, none of them kLeaf: if kLeaf is seen, the overflow fell
  // back to watching every call.
  std::vector<u32> too_many(DispatchState::kWatchedTargets + 1, 0x08900000);
  struct Case {
    const char* what;
    std::vector<u32> watched;
    u32 pc;
    bool seen;
  } cases[] = {
      {"no list: every call", {}, kLeaf, true},
      {"the target", {0x08900000, kLeaf}, kLeaf, true},
      {"a mirror of the target listed", {kLeaf | 0x40000000}, kLeaf, true},
      {"the target called through a mirror", {kLeaf}, kLeaf | 0x80000000, true},
      {"another target", {0x08900000}, kLeaf, false},
      {"a target with the same filter bit", {kSameFilterBit}, kLeaf, false},
      {"too many targets: every call", too_many, kLeaf, true},
  };
  for (const Case& c : cases) {
    // The fixture resets only once per test, so each case clears the previous one's hooks and
    // watch list itself.
    reset_dispatch_state();
    Runtime rt(k32MiB);
    rt.register_unit(0, kBase, 0x4000, returning_entry, nullptr);
    rt.register_function(kBase, returning_entry, "recomp_unit_0000");
    g_before_calls.clear();
    g_after_calls.clear();
    set_before_dispatch_hook(note_before);
    set_after_dispatch_hook(note_after);
    set_dispatch_watch(c.watched);
    rt.context.pc() = c.pc;
    rt.context.ra() = kBase + 0x100;
    EXPECT_TRUE(dispatch_by_pc(rt, rt.context, nullptr)) << c.what;
    EXPECT_EQ(rt.context.v0(), 1u) << c.what;
    const std::vector<std::pair<u32, u32>> calls =
        c.seen ? std::vector<std::pair<u32, u32>>{{c.pc, 0}} : std::vector<std::pair<u32, u32>>{};
    EXPECT_EQ(g_before_calls, calls) << c.what;
    EXPECT_EQ(g_after_calls, calls) << c.what;
    EXPECT_EQ(g_dispatch.pending_return_count, 0u) << c.what;
  }
  reset_dispatch_state();
  EXPECT_EQ(g_dispatch.watched_count, 0u) << "the reset watches every call again";
}

// Removing the last hook does not lower the flag; the reset does, and it also puts the thread uid
// back to -1.
TEST_F(DispatchTest, HooksActiveStaysOnOnceInstalled) {
  EXPECT_FALSE(g_dispatch.hooks_active);
  set_after_dispatch_hook(record_before);
  set_after_dispatch_hook(nullptr);
  EXPECT_TRUE(g_dispatch.hooks_active);
  reset_dispatch_state();
  EXPECT_FALSE(g_dispatch.hooks_active);
  EXPECT_EQ(current_thread_uid(), -1);
}

}  // namespace
}  // namespace kelprun
