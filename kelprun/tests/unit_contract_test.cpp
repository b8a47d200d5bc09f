#include "kelprun/unit_contract.h"
#include "test_guest_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kelprun {
namespace {

// Three hand-written units in the shape the generator emits: a body with an entry table,
// entry wrappers between the units and stub callbacks. Guest program:
//   A (unit 0): B(5) -> result[0], then the exit import
//   B (unit 1): result[1] = 2 * a0, then C; returns v0 + 1
//   C (unit 2): D; returns v0 + 100
//   D (unit 0): the add import (v0 = a0 + a1 with a1 = 7) -> result[2]
//   L (unit 1): jumps through a register to itself forever, counting in v0
constexpr u32 kUnit0 = 0x08804000;
constexpr u32 kUnit1 = 0x08808000;
constexpr u32 kUnit2 = 0x0880C000;
constexpr u32 kA = kUnit0, kARet = kUnit0 + 0x08, kD = kUnit0 + 0x40, kDRet = kUnit0 + 0x48;
constexpr u32 kB = kUnit1, kBRet = kUnit1 + 0x08, kL = kUnit1 + 0x20;
constexpr u32 kC = kUnit2, kCRet = kUnit2 + 0x08;
constexpr u32 kExitStub = 0x08810000, kAddStub = 0x08810008;
constexpr u32 kResult = 0x09000000;
constexpr u32 kStackTop = 0x09F00000;

using Table = std::array<u16, 0x40>;  // a translated range of 0x100 bytes

constexpr Table make_table(std::initializer_list<u32> offsets) {
  Table table{};
  u16 index = 1;
  for (const u32 offset : offsets) table[offset / 4] = index++;
  return table;
}

constexpr Table kTable0 = make_table({0x00, 0x08, 0x40, 0x48});
constexpr Table kTable1 = make_table({0x00, 0x08, 0x20});
constexpr Table kTable2 = make_table({0x00, 0x08});

bool body0(Runtime&, AllegrexContext&, u32, MemoryView*);
bool body1(Runtime&, AllegrexContext&, u32, MemoryView*);
bool body2(Runtime&, AllegrexContext&, u32, MemoryView*);

bool wrap_b(Runtime& r, AllegrexContext& c, MemoryView* v) { return call_entry(r, c, v, kB, 1, 1, body1); }
bool wrap_c(Runtime& r, AllegrexContext& c, MemoryView* v) { return call_entry(r, c, v, kC, 2, 1, body2); }
bool wrap_d(Runtime& r, AllegrexContext& c, MemoryView* v) { return call_entry(r, c, v, kD, 0, 3, body0); }

bool exit_stub(Runtime& r, AllegrexContext& c) { return call_import_stub(r, c, 0, "Test", 1); }
bool add_stub(Runtime& r, AllegrexContext& c) { return call_import_stub(r, c, 1, "Test", 2); }

void push_ra(const MemoryView& m, AllegrexContext& c) {
  c.sp() -= 8;
  store32(m, c.sp(), c.ra());
}

u32 pop_ra(const MemoryView& m, AllegrexContext& c) {
  c.ra() = load32(m, c.sp());
  c.sp() += 8;
  return c.ra();
}

// The start of every body: entry 0 looks the context's pc up in the table.
u32 resolve_entry(Runtime& r, AllegrexContext& c, std::span<const u16> table, u32 start,
                  u32 entry, u32 count) {
  if (entry == 0) entry = unit_entry_index(table, start, c.pc());
  if (entry == 0 || entry > count) report_invalid_entry(r, c.pc());
  return entry > count ? 0 : entry;
}

bool body0(Runtime& r, AllegrexContext& c, u32 entry, MemoryView* view) {
  const MemoryView& m = *view;
  u32 redispatches = 0;
  u32 pc = 0;
  entry = resolve_entry(r, c, kTable0, kUnit0, entry, 4);
dispatch:
  switch (entry) {
    case 1: goto a;
    case 2: goto a_ret;
    case 3: goto d;
    case 4: goto d_ret;
    default: return false;
  }
a:
  c.a0() = 5;
  c.ra() = kARet;
  if (!wrap_b(r, c, view) || c.pc() != kARet) return false;
a_ret:
  store32(m, kResult, c.v0());
  c.ra() = kARet + 8;
  c.pc() = kExitStub;
  return true;
d:
  push_ra(m, c);
  c.a0() = c.v0();
  c.gpr(AllegrexContext::kA1) = 7;
  c.ra() = kDRet;
  c.pc() = kAddStub;
  return true;
d_ret:
  store32(m, kResult + 8, c.v0());
  pc = pop_ra(m, c);
  entry = local_redispatch(kTable0, kUnit0, pc, redispatches);
  if (entry != 0) goto dispatch;
  c.pc() = pc;
  return true;
}

bool body1(Runtime& r, AllegrexContext& c, u32 entry, MemoryView* view) {
  const MemoryView& m = *view;
  u32 redispatches = 0;
  u32 pc = 0;
  entry = resolve_entry(r, c, kTable1, kUnit1, entry, 3);
dispatch:
  switch (entry) {
    case 1: goto b;
    case 2: goto b_ret;
    case 3: goto l;
    default: return false;
  }
b:
  push_ra(m, c);
  c.v0() = c.a0() * 2;
  store32(m, kResult + 4, c.v0());
  c.ra() = kBRet;
  if (!wrap_c(r, c, view) || c.pc() != kBRet) return false;
b_ret:
  c.v0() += 1;
  pc = pop_ra(m, c);
  goto jump;
l:
  c.v0() += 1;
  pc = kL;
jump:
  entry = local_redispatch(kTable1, kUnit1, pc, redispatches);
  if (entry != 0) goto dispatch;
  c.pc() = pc;
  return true;
}

bool body2(Runtime& r, AllegrexContext& c, u32 entry, MemoryView* view) {
  const MemoryView& m = *view;
  u32 redispatches = 0;
  u32 pc = 0;
  entry = resolve_entry(r, c, kTable2, kUnit2, entry, 2);
dispatch:
  switch (entry) {
    case 1: goto cc;
    case 2: goto c_ret;
    default: return false;
  }
cc:
  push_ra(m, c);
  c.ra() = kCRet;
  if (!wrap_d(r, c, view) || c.pc() != kCRet) return false;
c_ret:
  c.v0() += 100;
  pc = pop_ra(m, c);
  entry = local_redispatch(kTable2, kUnit2, pc, redispatches);
  if (entry != 0) goto dispatch;
  c.pc() = pc;
  return true;
}

// A translation variant of unit 1: B answers 3 * a0 and returns at once.
bool variant1_body(Runtime& r, AllegrexContext& c, u32 entry, MemoryView*) {
  if (resolve_entry(r, c, kTable1, kUnit1, entry, 3) != 1) return false;
  c.v0() = c.a0() * 3;
  c.pc() = c.ra();
  return true;
}

constexpr std::array<u32, 4> kEntries0{kA, kARet, kD, kDRet};
constexpr std::array<u32, 3> kEntries1{kB, kBRet, kL};
constexpr std::array<u32, 2> kEntries2{kC, kCRet};

const std::array<GeneratedUnit, 3> kUnits{{
    {0, kUnit0, unit_entry<body0>, body0, "recomp_unit_0000", kEntries0},
    {1, kUnit1, unit_entry<body1>, body1, "recomp_unit_0001", kEntries1},
    {2, kUnit2, unit_entry<body2>, body2, "recomp_unit_0002", kEntries2},
}};

const std::array<GeneratedImportStub, 2> kStubs{{
    {kExitStub, exit_stub, "Test", 1},
    {kAddStub, add_stub, "Test", 2},
}};

struct Observed {
  std::vector<i32> add_call_depths;
  std::vector<u32> add_return_addresses;
};

class UnitContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_dispatch_state();
    unsetenv("KELPRUN_CHAIN_DEPTH");
    unsetenv("KELPRUN_NO_CHAIN");
  }
  void TearDown() override { SetUp(); }

  // The Runtime reads the chain settings when it is constructed.
  std::unique_ptr<Runtime> make_runtime() {
    auto rt = std::make_unique<Runtime>(k32MiB);
    register_generated_units(*rt, kUnits);
    register_generated_stubs(*rt, kStubs);
    register_hle(*rt, "Test", 1, [](Runtime& r, AllegrexContext&) { r.record_error("guest exit"); });
    register_hle(*rt, "Test", 2, [this](Runtime& r, AllegrexContext& c) {
      observed.add_call_depths.push_back(r.call_depth);
      observed.add_return_addresses.push_back(c.ra());
      c.v0() = c.a0() + c.arg(1);
    });
    rt->context.sp() = kStackTop;
    return rt;
  }

  std::vector<u8> run_program(Runtime& rt) {
    run_loop(rt, kA, 100);
    EXPECT_EQ(rt.error_text(), "guest exit");
    std::vector<u8> result(12);
    rt.memory.copy_out(kResult, result);
    return result;
  }

  Observed observed;
};

TEST_F(UnitContractTest, RegistrationNamesUnitsAndStubs) {
  auto rt = make_runtime();
  EXPECT_EQ(*rt->function_name(kBRet), "recomp_unit_0001");
  EXPECT_EQ(*rt->function_name(kAddStub), "Test::0x00000002");
  EXPECT_EQ(rt->unit_entry(kC + 0x80), &unit_entry<body2>);
  EXPECT_EQ(rt->lookup_function(kExitStub), &exit_stub);
  EXPECT_EQ(import_stub_name("sceGe_user", 0xB287BD61), "sceGe_user::0xB287BD61");
}

TEST_F(UnitContractTest, ChainSettingsLeaveTheSameGuestMemory) {
  struct Case {
    const char* variable;
    const char* value;
  };
  const Case cases[] = {{nullptr, nullptr}, {"KELPRUN_CHAIN_DEPTH", "1"}, {"KELPRUN_NO_CHAIN", "1"}};
  std::optional<std::vector<u8>> reference;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable ? c.variable : "default");
    SetUp();
    observed = {};
    if (c.variable != nullptr) setenv(c.variable, c.value, 1);
    auto rt = make_runtime();
    const std::vector<u8> result = run_program(*rt);
    EXPECT_EQ(load32(make_memory_view(*rt), kResult), 118u);
    EXPECT_EQ(load32(make_memory_view(*rt), kResult + 4), 10u);
    EXPECT_EQ(load32(make_memory_view(*rt), kResult + 8), 17u);
    EXPECT_EQ(rt->context.sp(), kStackTop);
    EXPECT_EQ(rt->call_depth, 0);
    if (!reference) reference = result;
    EXPECT_EQ(result, *reference);
  }
}

TEST_F(UnitContractTest, ImportThreeWrappersDeepUnwindsBeforeTheHandler) {
  auto rt = make_runtime();
  ASSERT_EQ(rt->chain_depth_limit, 48u);
  rt->dispatch_counting_on = 1;
  run_program(*rt);
  ASSERT_EQ(observed.add_call_depths.size(), 1u);
  EXPECT_EQ(observed.add_call_depths[0], 0);
  EXPECT_EQ(observed.add_return_addresses[0], kDRet);
  // B, C and D were entered through their wrappers without a return to the loop.
  EXPECT_GE(rt->chained_dispatches, 3u);
}

TEST_F(UnitContractTest, EntryOutsideTheTableIsReported) {
  struct Case {
    u32 pc;
  };
  // Beyond the translated range, inside it without an entry, and not a multiple of 4.
  for (const Case c : {Case{kUnit1 + 0x200}, Case{kUnit1 + 0x10}, Case{kUnit1 + 2}}) {
    auto rt = make_runtime();
    run_loop(*rt, c.pc, 10);
    EXPECT_EQ(rt->error_text(), "Unsupported Allegrex instruction 0x00000000 at " +
                                    format_hex32(c.pc) + ": invalid internal function entry");
  }
}

TEST_F(UnitContractTest, EntryIndexBeyondTheCountIsReported) {
  auto rt = make_runtime();
  MemoryView view = make_memory_view(*rt);
  rt->context.pc() = kB;
  body1(*rt, rt->context, 4, &view);
  EXPECT_EQ(rt->error_text(), "Unsupported Allegrex instruction 0x00000000 at " +
                                  format_hex32(kB) + ": invalid internal function entry");
}

TEST_F(UnitContractTest, LocalRedispatchLimitReturnsToTheRunLoop) {
  auto rt = make_runtime();
  run_loop(*rt, kL, 3);
  EXPECT_EQ(rt->context.v0(), 3 * kLocalRedispatchLimit);
  EXPECT_EQ(rt->context.pc(), kL);
  EXPECT_EQ(rt->error_text(), "Dispatch limit reached at " + format_hex32(kL));
}

TEST_F(UnitContractTest, WrapperOfADisabledUnitReachesTheVariant) {
  auto rt = make_runtime();
  rt->dispatch_counting_on = 1;
  constexpr std::array<u32, 1> variant_entries{kB};
  install_variant_unit(*rt, {1, kUnit1, unit_entry<variant1_body>, variant1_body,
                             "recomp_unit_en_0001", variant_entries});
  ASSERT_TRUE(rt->units.unit_overridden[1]);
  run_program(*rt);
  EXPECT_EQ(load32(make_memory_view(*rt), kResult), 15u);
  EXPECT_TRUE(observed.add_call_depths.empty());
  // The variant ran nested inside A's body, through dispatch_by_pc, not from the loop.
  EXPECT_EQ(rt->chained_dispatches, 1u);
}

TEST_F(UnitContractTest, WrapperWithHooksGoesThroughTheDispatcher) {
  auto rt = make_runtime();
  static std::vector<u32> seen;
  seen.clear();
  set_before_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32) { seen.push_back(pc); });
  run_program(*rt);
  EXPECT_EQ(load32(make_memory_view(*rt), kResult), 118u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), kB), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), kD), seen.end());
}

// A unit that holds an import stub is dispatched function by function; with hooks on, a call
// into it from another unit still reaches the dispatcher, so the hooks see it.
TEST_F(UnitContractTest, HooksSeeCallsIntoAUnitHoldingAStub) {
  auto rt = make_runtime();
  rt->register_function(kUnit1 + 0x80, exit_stub, "Test::0x00000001");
  ASSERT_TRUE(rt->units.unit_overridden[1]);
  static std::vector<u32> seen;
  seen.clear();
  set_before_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32) { seen.push_back(pc); });
  run_program(*rt);
  EXPECT_EQ(load32(make_memory_view(*rt), kResult), 118u);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), kB), 1);
}

// The same call made from the run loop (no chaining: every call between units goes back to
// the loop) is seen by the hooks too, once, at depth 0; the loop's returns into the middle of
// a function are not calls and are not seen.
TEST_F(UnitContractTest, HooksSeeTopLevelCallsIntoAUnitHoldingAStub) {
  auto rt = make_runtime();
  rt->chain_depth_limit = 0;
  rt->register_function(kUnit1 + 0x80, exit_stub, "Test::0x00000001");
  ASSERT_TRUE(rt->units.unit_overridden[1]);
  static std::vector<std::pair<u32, u32>> before;
  before.clear();
  set_before_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32 depth) { before.push_back({pc, depth}); });
  run_program(*rt);
  EXPECT_EQ(load32(make_memory_view(*rt), kResult), 118u);
  const std::vector<std::pair<u32, u32>> calls = {{kA, 0}, {kB, 0}, {kC, 0}, {kD, 0}};
  EXPECT_EQ(before, calls);
}

// A call's after hook runs when it returns, even when its body went back to the loop first
// (every body here does, at D's import call, or at each call when nothing chains): D, C and B
// in that order, each with the depth of its before hook, D's only once its result is stored;
// A ends the program through the exit import and never returns.
TEST_F(UnitContractTest, AfterHooksRunWhereTheCallsReturnThoughTheirBodiesWentBackToTheLoop) {
  for (const u32 chain_depth : {0u, 48u}) {
    reset_dispatch_state();
    auto rt = make_runtime();
    rt->chain_depth_limit = chain_depth;
    static std::vector<std::pair<u32, u32>> before, after;
    static std::vector<u32> stored_at_after;
    before.clear();
    after.clear();
    stored_at_after.clear();
    set_before_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32 depth) { before.push_back({pc, depth}); });
    set_after_dispatch_hook([](Runtime& r, AllegrexContext&, u32 pc, u32 depth) {
      after.push_back({pc, depth});
      stored_at_after.push_back(r.memory.load32(kResult + 8));
    });
    run_program(*rt);
    ASSERT_EQ(before.size(), 4u) << "chain depth " << chain_depth;
    EXPECT_EQ(before[0].first, kA);
    const std::vector<std::pair<u32, u32>> returns = {before[3], before[2], before[1]};
    EXPECT_EQ(after, returns) << "chain depth " << chain_depth;
    EXPECT_EQ(stored_at_after, (std::vector<u32>{17, 17, 17})) << "chain depth " << chain_depth;
    EXPECT_EQ(g_dispatch.pending_return_count, 1u) << "A still waits";
  }
}

// Hooks watching some targets see exactly the calls of those targets that hooks watching every
// call see, with the same depths and returns, whether the calls chain or go back to the loop;
// the program's result is the same.
TEST_F(UnitContractTest, WatchedHooksSeeTheWatchedPartOfEveryCall) {
  using Calls = std::vector<std::pair<u32, u32>>;
  static Calls before, after;
  std::vector<u8> result, every_result;
  const auto run_watching = [&](std::span<const u32> targets, u32 chain_depth) {
    reset_dispatch_state();
    before.clear();
    after.clear();
    auto rt = make_runtime();
    rt->chain_depth_limit = chain_depth;
    set_before_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32 depth) { before.push_back({pc, depth}); });
    set_after_dispatch_hook([](Runtime&, AllegrexContext&, u32 pc, u32 depth) { after.push_back({pc, depth}); });
    set_dispatch_watch(targets);
    result = run_program(*rt);
    return std::pair{before, after};
  };
  const auto only = [](const Calls& calls, std::span<const u32> targets) {
    Calls kept;
    for (const auto& call : calls) {
      if (std::find(targets.begin(), targets.end(), call.first) != targets.end()) kept.push_back(call);
    }
    return kept;
  };
  const std::array<u32, 1> just_c{kC};
  const std::array<u32, 2> b_and_d{kB, kD};
  const std::array<u32, 1> just_a{kA};
  for (const u32 chain_depth : {0u, 48u}) {
    const auto [every_before, every_after] = run_watching({}, chain_depth);
    every_result = result;
    for (const std::span<const u32> targets :
         {std::span<const u32>(just_c), std::span<const u32>(b_and_d), std::span<const u32>(just_a)}) {
      const auto [seen_before, seen_after] = run_watching(targets, chain_depth);
      EXPECT_FALSE(seen_before.empty()) << "chain depth " << chain_depth;
      EXPECT_EQ(seen_before, only(every_before, targets)) << "chain depth " << chain_depth;
      EXPECT_EQ(seen_after, only(every_after, targets)) << "chain depth " << chain_depth;
      EXPECT_EQ(result, every_result) << "chain depth " << chain_depth;
    }
  }
}

TEST_F(UnitContractTest, StubCallbackFollowsTheHandler) {
  struct Case {
    const char* what;
    HleHandler handler;
    bool expected_result;
    u32 expected_pc;
  };
  const Case cases[] = {
      {"returns to ra", [](Runtime&, AllegrexContext&) {}, true, kDRet},
      {"handler moves pc", [](Runtime&, AllegrexContext& c) { c.pc() = kC; }, true, kC},
      {"thread switch", [](Runtime&, AllegrexContext&) { set_current_thread(7, "other"); }, false,
       kAddStub},
      {"stopped", [](Runtime& r, AllegrexContext&) { r.record_error("stop"); }, true, kAddStub},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_dispatch_state();
    auto rt = make_runtime();
    register_hle(*rt, "Test", 2, c.handler);
    rt->context.pc() = kAddStub;
    rt->context.ra() = kDRet;
    EXPECT_EQ(add_stub(*rt, rt->context), c.expected_result);
    EXPECT_EQ(rt->context.pc(), c.expected_pc);
  }
}

}  // namespace
}  // namespace kelprun
