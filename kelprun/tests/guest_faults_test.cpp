// Accesses of recompiled code outside guest memory, through the memory view as generated code
// makes them, in both layouts of guest memory: the reserved one faults and lands in the run
// loop, the checked one throws from its accessors; both end the run with the same report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/memory_view.h"
#include "kelprun/runtime.h"
#include "support/scoped_environment.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

constexpr u32 kNested = 0x08808000;

bool load_outside(Runtime& rt, AllegrexContext& ctx) {
  const MemoryView view = make_memory_view(rt);
  ctx.v0() = load32(view, 0x00010000);
  ctx.pc() += 4;
  return true;
}

// Its first two bytes are the last of RAM.
bool store_across_the_end(Runtime& rt, AllegrexContext& ctx) {
  const MemoryView view = make_memory_view(rt);
  store32(view, 0x09FFFFFE, 0x11223344);
  ctx.pc() += 4;
  return true;
}

bool jump_outside(Runtime&, AllegrexContext& ctx) {
  ctx.pc() = 0x00010000;
  return true;
}

// A unit at kBase calls the one at kNested, which loads outside.
bool call_nested(Runtime& rt, AllegrexContext& ctx) {
  ctx.pc() = kNested;
  MemoryView view = make_memory_view(rt);
  dispatch_by_pc(rt, ctx, &view);
  return true;
}

struct Stop {
  std::string thrown;  // the Error's text, or empty
  std::string error_text;
  u32 pc;
  i32 call_depth;
};

Stop run(RecompiledFunction fn, bool nested) {
  reset_dispatch_state();
  Runtime rt(0x2000000);
  rt.register_unit(0, kBase, 0x4000, nested ? call_nested : fn, nullptr);
  rt.register_function(kBase, nested ? call_nested : fn, "recomp_unit_0000");
  rt.register_unit(1, kNested, 0x4000, fn, nullptr);
  rt.register_function(kNested, fn, "recomp_unit_0001");
  rt.context.a0() = 0x12345678;
  Stop stop{};
  try {
    run_loop(rt, kBase, 10);
  } catch (const Error& error) {
    stop.thrown = error.what();
  }
  stop.error_text = rt.error_text();
  stop.pc = rt.context.pc();
  stop.call_depth = rt.call_depth;
  // The process and the thread go on: the next run works.
  rt.register_function(kBase + 0x100, jump_outside, "after");
  run_loop(rt, kBase + 0x100, 10);
  EXPECT_EQ(rt.error_text(), "No recompiled function registered at 0x00010000");
  return stop;
}

TEST(GuestFaults, BothLayoutsStopAlike) {
  struct Case {
    const char* what;
    RecompiledFunction fn;
    bool nested;
    const char* thrown_head;  // empty: no Error, the run stops with error_text
    const char* error_text;
  };
  const Case cases[] = {
      {"load", load_outside, false,
       "Guest memory access outside PSP RAM/EDRAM at 0x00010000 while executing recomp_unit_0000 "
       "dispatch=0x08804000 guest_pc=0x08804000 (a0=0x12345678",
       ""},
      {"store", store_across_the_end, false,
       "Guest memory access outside PSP RAM/EDRAM at 0x0A000000 while executing recomp_unit_0000 "
       "dispatch=0x08804000 guest_pc=0x08804000 (a0=0x12345678",
       ""},
      {"jump", jump_outside, false, "", "No recompiled function registered at 0x00010000"},
      {"load in a nested call", load_outside, true,
       "Guest memory access outside PSP RAM/EDRAM at 0x00010000 while executing recomp_unit_0000 "
       "dispatch=0x08804000 guest_pc=0x08808000 (a0=0x12345678",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stop stops[2];
    for (int checked = 0; checked < 2; ++checked) {
      test_support::ScopedEnvironment environment;
      environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
      stops[checked] = run(c.fn, c.nested);
    }
    EXPECT_EQ(stops[0].thrown.rfind(c.thrown_head, 0), 0u) << stops[0].thrown;
    EXPECT_EQ(stops[0].thrown, stops[1].thrown);
    EXPECT_EQ(stops[0].error_text, c.error_text);
    EXPECT_EQ(stops[1].error_text, c.error_text);
    EXPECT_EQ(stops[0].pc, stops[1].pc);
    EXPECT_EQ(stops[0].call_depth, 0);
    EXPECT_EQ(stops[1].call_depth, 0);
  }
}

// The diagnostic loop lands the fault in its own step, so it prints its recent dispatches
// and throws the plain loop's report.
TEST(GuestFaults, DiagnosticLoopStopsAlike) {
  std::string thrown[2];
  std::string printed[2];
  for (int checked = 0; checked < 2; ++checked) {
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
    environment.set("KELPRUN_TRACE_ON_ERROR", "1");
    reset_dispatch_state();
    Runtime rt(0x2000000);
    rt.register_function(kBase, load_outside, "f");
    testing::internal::CaptureStderr();
    try {
      run_loop(rt, kBase, 10);
    } catch (const Error& error) {
      thrown[checked] = error.what();
    }
    printed[checked] = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(printed[0].rfind("[recent-dispatches] oldest-to-newest count=1", 0), 0u) << printed[0];
  EXPECT_EQ(printed[0], printed[1]);
  EXPECT_EQ(thrown[0].rfind("Guest memory access outside PSP RAM/EDRAM at 0x00010000 while executing f", 0), 0u)
      << thrown[0];
  EXPECT_EQ(thrown[0], thrown[1]);
}

// In the reserved layout a guarded video page is inaccessible to the view: the access faults,
// the guard handler runs with the touched offset, and the access is made after it.
TEST(GuestFaults, GuardedVideoPageRunsItsHandler) {
  for (int checked = 0; checked < 2; ++checked) {
    SCOPED_TRACE(checked ? "checked layout" : "reserved layout");
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
    reset_dispatch_state();
    Runtime rt(0x2000000);
    static std::vector<u32> touched;
    touched.clear();
    rt.memory.set_guard_handler([&rt](u32 offset) {
      touched.push_back(offset);
      rt.memory.unguarded_video()[offset] = 0x5A;  // brings the page up to date
      rt.memory.release_guard_pages(offset & ~(GuestMemory::kGuardPageSize - 1), GuestMemory::kGuardPageSize);
      return true;
    });
    rt.memory.arm_guard_pages(0x3000, GuestMemory::kGuardPageSize);
    rt.register_function(kBase, [](Runtime& r, AllegrexContext& ctx) {
      const MemoryView view = make_memory_view(r);
      ctx.v0() = load8(view, 0x44003010);  // an uncached view of a video mirror
      store8(view, 0x44003011, 0x77);
      ctx.pc() = 0x00010000;
      return true;
    }, "f");
    run_loop(rt, kBase, 10);
    EXPECT_EQ(rt.context.v0(), 0x5Au);
    EXPECT_EQ(touched, std::vector<u32>{0x3010});
    EXPECT_FALSE(rt.memory.guard_page_armed(0x3000));
    EXPECT_EQ(rt.memory.unguarded_video()[0x3011], 0x77);
    // Guarded again, the page faults again.
    rt.memory.arm_guard_pages(0x3000, GuestMemory::kGuardPageSize);
    run_loop(rt, kBase, 10);
    EXPECT_EQ(touched.size(), 2u);
    // A range of three pages: a word across the first two faults on each of them, once; the
    // third stays guarded until touched.
    touched.clear();
    rt.memory.arm_guard_pages(0x3000, 3 * GuestMemory::kGuardPageSize);
    rt.register_function(kBase + 4, [](Runtime& r, AllegrexContext& ctx) {
      const MemoryView view = make_memory_view(r);
      store32(view, 0x04003FFE, 0xA1B2C3D4);
      ctx.pc() = 0x00010000;
      return true;
    }, "g");
    run_loop(rt, kBase + 4, 10);
    EXPECT_EQ(touched.size(), 2u);
    EXPECT_TRUE(rt.memory.guard_page_armed(0x5000));
    EXPECT_EQ(rt.memory.load32(0x04003FFE), 0xA1B2C3D4u);
  }
}

// An SWL on a guarded page merges its bytes into the word as the guard handler left it, and
// the handler runs once for the read and the write of the merge.
TEST(GuestFaults, WordPairOnAGuardedPageMergesTheUpdatedWord) {
  for (int checked = 0; checked < 2; ++checked) {
    SCOPED_TRACE(checked ? "checked layout" : "reserved layout");
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked ? "1" : nullptr);
    reset_dispatch_state();
    Runtime rt(0x2000000);
    static std::vector<u32> touched;
    touched.clear();
    rt.memory.set_guard_handler([&rt](u32 offset) {
      touched.push_back(offset);
      const u32 word = 0x44332211;
      std::memcpy(rt.memory.unguarded_video() + (offset & ~3u), &word, sizeof word);
      rt.memory.release_guard_pages(offset & ~(GuestMemory::kGuardPageSize - 1), GuestMemory::kGuardPageSize);
      return true;
    });
    rt.memory.arm_guard_pages(0x3000, GuestMemory::kGuardPageSize);
    rt.register_function(kBase, [](Runtime& r, AllegrexContext& ctx) {
      const MemoryView view = make_memory_view(r);
      store_word_left(view, 0x04003011, 0xAABBCCDD);
      ctx.pc() = 0x00010000;
      return true;
    }, "f");
    run_loop(rt, kBase, 10);
    EXPECT_EQ(touched, std::vector<u32>{0x3010});
    EXPECT_EQ(rt.memory.load32(0x04003010), 0x4433AABBu);
  }
}

}  // namespace
}  // namespace kelprun
