/*
 * Runs small guest functions through run_loop under different KELPRUN_ switches and compares the
 * exact stderr lines and the final error text. Most runs use a program that counts its steps in v1
 * and moves through three addresses in a pattern of six, so the pc, the a0 value and the profile
 * counts of any step can be worked out by hand. The switches select a plain loop, a diagnostic
 * loop or a profile window, and the tests check both that choice and what each prints. Environment
 * variables and dispatch state are shared by the whole process, so the fixture clears them around
 * each test.
 */
#include "kelprun/run_diagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kelprun/crash_report.h"
#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "support/captured_run.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

using C = AllegrexContext;

constexpr u32 kFuncA = 0x08804000;
constexpr u32 kFuncB = 0x08804100;
constexpr u32 kFuncC = 0x08804200;
// Step k, counted from 0, dispatches kCycle[k % 6] when a run starts at kFuncA with v1 at 0. Six
// steps therefore give one call of A, two of B and three of C, and after n steps the pc is
// kCycle[n % 6].
constexpr u32 kCycle[6] = {kFuncA, kFuncB, kFuncB, kFuncC, kFuncC, kFuncC};
// No test registers a function at this address, so a guest function that jumps here ends the run
// with the "No recompiled function registered" error.
constexpr u32 kNowhere = 0x08FF0000;

// Holds the switches that the fixture clears. A variable used in a test but absent from this list
// would leak into the tests after it.
const char* const kVariables[] = {
    "KELPRUN_PROFILE_DISPATCH",
    "KELPRUN_PROFILE_DISPATCH_START",
    "KELPRUN_PROFILE_DISPATCH_COUNT",
    "KELPRUN_TRACE_ON_ERROR",
    "KELPRUN_WORLD_STREAM_DIAG",
    "KELPRUN_WORLD_STREAM_STOP_AT_CALLBACK",
    "KELPRUN_WORLD_STREAM_MANAGER",
    "KELPRUN_REQUEST_ALLOC_DIAG",
    "KELPRUN_HEAP_DIAG",
    "KELPRUN_FILE_OBJECT_DIAG",
    "KELPRUN_FILE_OBJECT_STOP_ON_NULL",
    "KELPRUN_TRACE_PC",
    "KELPRUN_TRACE_MEM",
    "KELPRUN_TRACE",
    "KELPRUN_STRICT_PC_PROGRESS",
    "KELPRUN_PROGRESS_EVERY",
    "KELPRUN_REPORT_DISPATCH_COUNT",
};

// The guest function has no other way to receive this value, hence a global. The largest u64 means
// no crash, because the step count does not get that far.
u64 g_crash_at = ~0ull;

class RunDiagnosticsTest : public ::testing::Test {
 protected:
  // Clears before the test as well as after it, so variables inherited from the shell that started
  // the tests cannot change the expected output.
  void SetUp() override {
    clear_environment();
    reset_dispatch_state();
    g_crash_at = ~0ull;
  }
  void TearDown() override {
    clear_environment();
    reset_dispatch_state();
  }
  static void clear_environment() {
    for (const char* name : kVariables) unsetenv(name);
  }
  // The default empty value suits switches that count as on by merely being set. An existing value
  // is overwritten.
  static void set(const char* name, const char* value = "") { setenv(name, value, 1); }
};

// The cycle program: every step counts in v1, passes the count in a0 and moves to
// kCycle[count % 6]; when the count reaches g_crash_at it reads outside guest memory.
bool cycle(Runtime& rt, AllegrexContext& ctx) {
  ctx.v1() += 1;
  ctx.a0() = ctx.v1();
  // The pc is moved before the faulting load, so a crash report shows the address of the running
  // function as dispatch and the next one as guest_pc.
  ctx.pc() = kCycle[ctx.v1() % 6];
  if (ctx.v1() == g_crash_at) rt.memory.load32(0x00000010);
  return true;
}

bool go_nowhere(Runtime&, AllegrexContext& ctx) {
  ctx.pc() = kNowhere;
  return true;
}

bool stay(Runtime&, AllegrexContext&) { return true; }

// All three addresses share one function and differ in name, which lets the reports tell them
// apart.
void register_cycle(Runtime& rt) {
  rt.register_function(kFuncA, cycle, "cycle_a");
  rt.register_function(kFuncB, cycle, "cycle_b");
  rt.register_function(kFuncC, cycle, "cycle_c");
}

using test_support::lines_of;
using test_support::run_captured;

// The sp and ra values are fixed and must match those that RecentDispatchTest::prepare puts into
// the context.
std::string recent_line(i32 uid, const char* name, u32 pc, u32 a0) {
  char text[256];
  std::snprintf(text, sizeof text,
                "[recent] uid=%d name=%s pc=0x%08X a0=0x%08X a1=0x00000000 a2=0x00000000 "
                "a3=0x00000000 sp=0x09FFFF00 ra=0x08800000",
                uid, name, pc, a0);
  return text;
}

TEST_F(RunDiagnosticsTest, ReadEnvU64) {
  // Text that is not wholly a number gives the fallback 7, including a sign, a leading space and a
  // bare "0x". The largest u64 is accepted; one more overflows and also falls back.
  struct Case {
    const char* value;  // null: unset
    u64 expected;
  } cases[] = {{nullptr, 7},
               {"", 7},
               {"12", 12},
               {"0x1F", 31},
               {"010", 8},
               {"12abc", 7},
               {"0x", 7},
               {"-1", 7},
               {" 5", 7},
               {"0", 0},
               {"18446744073709551615", ~0ull},
               {"18446744073709551616", 7}};
  for (const Case& c : cases) {
    if (c.value != nullptr) set("KELPRUN_PROFILE_DISPATCH_START", c.value);
    EXPECT_EQ(read_env_u64("KELPRUN_PROFILE_DISPATCH_START", 7), c.expected)
        << (c.value ? c.value : "(unset)");
    unsetenv("KELPRUN_PROFILE_DISPATCH_START");
  }
}

TEST_F(RunDiagnosticsTest, ModeSelection) {
  // The window mode needs the profile switch, a start other than 0 and no switch that asks for the
  // diagnostic loop: adding KELPRUN_TRACE turns the same window into diagnostic. KELPRUN_TRACE_MEM
  // and KELPRUN_WORLD_STREAM_MANAGER do not select a mode by themselves.
  struct Case {
    std::vector<std::pair<const char*, const char*>> env;
    RunMode mode;
  } cases[] = {
      {{}, RunMode::plain},
      {{{"KELPRUN_PROGRESS_EVERY", "5"}, {"KELPRUN_STRICT_PC_PROGRESS", ""}}, RunMode::plain},
      {{{"KELPRUN_TRACE_PC", "12abc"}}, RunMode::plain},
      {{{"KELPRUN_TRACE_PC", "0x08804000"}}, RunMode::diagnostic},
      {{{"KELPRUN_PROFILE_DISPATCH", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_PROFILE_DISPATCH", ""}, {"KELPRUN_PROFILE_DISPATCH_START", "0"}},
       RunMode::diagnostic},
      {{{"KELPRUN_PROFILE_DISPATCH", ""}, {"KELPRUN_PROFILE_DISPATCH_START", "9"}},
       RunMode::profile_window},
      {{{"KELPRUN_PROFILE_DISPATCH_START", "9"}}, RunMode::plain},
      {{{"KELPRUN_PROFILE_DISPATCH", ""},
        {"KELPRUN_PROFILE_DISPATCH_START", "9"},
        {"KELPRUN_TRACE", ""}},
       RunMode::diagnostic},
      {{{"KELPRUN_TRACE_ON_ERROR", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_WORLD_STREAM_DIAG", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_WORLD_STREAM_STOP_AT_CALLBACK", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_REQUEST_ALLOC_DIAG", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_HEAP_DIAG", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_FILE_OBJECT_DIAG", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_FILE_OBJECT_STOP_ON_NULL", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_TRACE", ""}}, RunMode::diagnostic},
      {{{"KELPRUN_TRACE_MEM", ""}}, RunMode::plain},
      {{{"KELPRUN_WORLD_STREAM_MANAGER", "0x08E00000"}}, RunMode::plain},
  };
  int index = 0;
  for (const Case& c : cases) {
    for (const auto& [name, value] : c.env) set(name, value);
    EXPECT_EQ(run_mode(read_run_settings()), c.mode) << "case " << index;
    // Without this the switches of one case would still be set in the next and could change its
    // mode.
    clear_environment();
    ++index;
  }
}

TEST_F(RunDiagnosticsTest, InvalidTracePcLeavesThePlainLoop) {
  // The progress line is printed by the plain loop only.
  struct Case {
    const char* trace_pc;
    bool plain;
  } cases[] = {{"0x08804000x", true}, {"0x08804000", false}};
  for (const Case& c : cases) {
    set("KELPRUN_PROGRESS_EVERY", "2");
    set("KELPRUN_TRACE_PC", c.trace_pc);
    Runtime rt(k32MiB);
    register_cycle(rt);
    const auto lines = run_captured(rt, kFuncA, 4);
    // After two steps the pc is kCycle[2], which is 0x08804100. Both modes reach the limit after
    // four steps at kCycle[4], so the error text is the same and the progress line alone tells
    // them apart.
    const bool progress = !lines.empty() && lines[0] == "[progress] dispatch=2 pc=0x08804100";
    EXPECT_EQ(progress, c.plain) << c.trace_pc;
    EXPECT_EQ(rt.error_text(), "Dispatch limit reached at 0x08804200") << c.trace_pc;
  }
}

TEST_F(RunDiagnosticsTest, ProfileWindow) {
  // The first case samples steps 1000 to 1499. These are 83 whole cycles plus two more steps at
  // positions 4 and 5, both C, giving 83 of A, 166 of B and 249 + 2 = 251 of C. Steps before the
  // start run but are not counted.
  struct Case {
    const char* start;
    const char* count;
    // Limits the window however long it asks to be. In the last case start + count would wrap in a
    // u64 (10 + 0xFFFFFFFFFFFFFFFF gives 9), yet the window must still run to step 12 and sample
    // two steps.
    u64 cap;
    std::vector<std::string> lines;
    const char* error;
  } cases[] = {
      {"1000",
       "500",
       10000000,
       {"[profile-window] start=1000 executed=1500 sampled=500 pc=0x08804000 unique=3",
        "[profile-window] 0x08804200 count=251 name=cycle_c",
        "[profile-window] 0x08804100 count=166 name=cycle_b",
        "[profile-window] 0x08804000 count=83 name=cycle_a"},
       "Dispatch profile window complete at 0x08804000"},
      // A start beyond the cap: cap steps unprofiled, nothing sampled.
      {"50",
       "5",
       20,
       {"[profile-window] start=50 executed=20 sampled=0 pc=0x08804100 unique=0"},
       "Dispatch profile window complete at 0x08804100"},
      // Length 0, or a window that reaches past the cap, ends at the cap.
      {"10",
       "0",
       16,
       {"[profile-window] start=10 executed=16 sampled=6 pc=0x08804200 unique=3",
        "[profile-window] 0x08804200 count=3 name=cycle_c",
        "[profile-window] 0x08804100 count=2 name=cycle_b",
        "[profile-window] 0x08804000 count=1 name=cycle_a"},
       "Dispatch profile window complete at 0x08804200"},
      {"10",
       "0xFFFFFFFFFFFFFFFF",
       12,
       {"[profile-window] start=10 executed=12 sampled=2 pc=0x08804000 unique=1",
        "[profile-window] 0x08804200 count=2 name=cycle_c"},
       "Dispatch profile window complete at 0x08804000"},
  };
  for (const Case& c : cases) {
    set("KELPRUN_PROFILE_DISPATCH");
    set("KELPRUN_PROFILE_DISPATCH_START", c.start);
    set("KELPRUN_PROFILE_DISPATCH_COUNT", c.count);
    Runtime rt(k32MiB);
    register_cycle(rt);
    EXPECT_EQ(run_captured(rt, kFuncA, c.cap), c.lines) << c.start;
    EXPECT_EQ(rt.error_text(), c.error) << c.start;
    // Reads the executed count back from the first expected line, where 9 is the length of
    // "executed=". As v1 grows by one per guest call, a skipped or repeated step would show as a
    // difference.
    EXPECT_EQ(rt.context.v1(), std::stoull(c.lines[0].substr(c.lines[0].find("executed=") + 9)))
        << "every executed step ran the guest once";
  }
}

// The loop runs on the switches the Runtime read when it was made: the environment changed
// later does not reach a run, the Runtime's own settings do, and each run keeps to the
// settings it started with.
TEST_F(RunDiagnosticsTest, SwitchesAreTheRuntimesFromItsStart) {
  struct Case {
    const char* label;
    bool env_before;  // KELPRUN_PROGRESS_EVERY=2 before the Runtime is made
    bool env_after;   // ... only after it
    u64 settings;     // run_settings.progress_every given to the Runtime, 0: left alone
    bool progress;
  } cases[] = {
      {"read when made", true, false, 0, true},
      {"set too late", false, true, 0, false},
      {"given to the Runtime", false, false, 2, true},
      {"given overrides read", true, false, 1000, false},
  };
  for (const Case& c : cases) {
    if (c.env_before) set("KELPRUN_PROGRESS_EVERY", "2");
    Runtime rt(k32MiB);
    register_cycle(rt);
    if (c.env_after) set("KELPRUN_PROGRESS_EVERY", "2");
    // Changes the settings after construction and before the run, so the value 1000 replaces the 2
    // read from the environment and four steps print nothing.
    if (c.settings != 0) rt.run_settings.progress_every = c.settings;
    const auto lines = run_captured(rt, kFuncA, 4);
    // The line for dispatch=4 belongs here too: the step that reaches the cap still reports its
    // progress.
    const std::vector<std::string> expected =
        c.progress ? std::vector<std::string>{"[progress] dispatch=2 pc=0x08804100",
                                              "[progress] dispatch=4 pc=0x08804200"}
                   : std::vector<std::string>{};
    EXPECT_EQ(lines, expected) << c.label;
    clear_environment();
  }
}

// A switch turned on between two runs of one Runtime through its settings reaches the next
// run only: the strict pc check stops the second run, not the first.
TEST_F(RunDiagnosticsTest, SettingsChangedBetweenRunsReachTheNextRun) {
  Runtime rt(k32MiB);
  rt.register_function(kFuncA, stay, "stuck");
  // The function leaves the pc alone, so the same address is dispatched three times until the cap
  // ends the run.
  run_loop(rt, kFuncA, 3);
  EXPECT_EQ(rt.error_text(), "Dispatch limit reached at 0x08804000");
  rt.run_settings.strict_pc = true;
  // The error left by the first run must not keep the second from starting; its text is replaced
  // by the new one.
  run_loop(rt, kFuncA, 3);
  EXPECT_EQ(rt.error_text(), "Recompiled function returned without changing PC: stuck at 0x08804000");
}

class RecentDispatchTest : public RunDiagnosticsTest {
 protected:
  void SetUp() override {
    RunDiagnosticsTest::SetUp();
    // Set after the base SetUp has reset the dispatch state. The uid and name appear in each
    // [recent] line.
    set_current_thread(7, "user_main");
  }
  static void prepare(Runtime& rt) {
    register_cycle(rt);
    rt.context.sp() = 0x09FFFF00;
    rt.context.ra() = 0x08800000;
  }
  // The ring records of steps first..last, oldest first.
  static std::vector<std::string> records(u32 first, u32 last) {
    std::vector<std::string> lines;
    for (u32 k = first; k <= last; ++k)
      lines.push_back(recent_line(7, "user_main", kCycle[k % 6], k));
    return lines;
  }
};

TEST_F(RecentDispatchTest, RingAndProfileAtTheDispatchLimit) {
  struct Case {
    u64 cap;
    // The ring holds 64 records: with a cap of 100 it keeps steps 36 to 99. The profile still
    // covers all 100 steps: 16 cycles plus A, B, B, C give 17, 34 and 49.
    u32 first;
    std::vector<std::string> profile;
    const char* error;
  } cases[] = {
      {3,
       0,
       {"[profile] dispatch limit pc=0x08804200 unique=2",
        "[profile] 0x08804100 count=2 name=cycle_b", "[profile] 0x08804000 count=1 name=cycle_a"},
       "Dispatch limit reached at 0x08804200"},
      {100,
       36,
       {"[profile] dispatch limit pc=0x08804200 unique=3",
        "[profile] 0x08804200 count=49 name=cycle_c", "[profile] 0x08804100 count=34 name=cycle_b",
        "[profile] 0x08804000 count=17 name=cycle_a"},
       "Dispatch limit reached at 0x08804200"},
  };
  for (const Case& c : cases) {
    set("KELPRUN_TRACE_ON_ERROR");
    set("KELPRUN_PROFILE_DISPATCH");
    Runtime rt(k32MiB);
    prepare(rt);
    const u32 last = static_cast<u32>(c.cap - 1);
    std::vector<std::string> expected = {
        "[recent-dispatches] dispatch-limit oldest-to-newest count=" +
        std::to_string(last - c.first + 1)};
    // The order matters in the comparison: the ring comes first, then the profile.
    for (const std::string& line : records(c.first, last)) expected.push_back(line);
    for (const std::string& line : c.profile) expected.push_back(line);
    EXPECT_EQ(run_captured(rt, kFuncA, c.cap), expected) << c.cap;
    EXPECT_EQ(rt.error_text(), c.error) << c.cap;
  }
}

TEST_F(RecentDispatchTest, NoEndReportsAfterAStopOrWithCapZero) {
  set("KELPRUN_TRACE_ON_ERROR");
  set("KELPRUN_PROFILE_DISPATCH");
  {
    Runtime rt(k32MiB);
    prepare(rt);
    // Replaces cycle_b, so the second step jumps to an unregistered address. The run ends on that
    // error rather than on the limit, and neither the ring nor the profile is printed.
    rt.register_function(kFuncB, go_nowhere, "exit");
    EXPECT_TRUE(run_captured(rt, kFuncA, 100).empty());
    EXPECT_EQ(rt.error_text(), "No recompiled function registered at 0x08FF0000");
  }
  {
    Runtime rt(k32MiB);
    prepare(rt);
    // With a cap of 0 no step runs and no limit error is recorded, so the Runtime does not count
    // as stopped.
    EXPECT_TRUE(run_captured(rt, kFuncA, 0).empty());
    EXPECT_FALSE(rt.stopped());
  }
}

TEST_F(RecentDispatchTest, RingOnACrash) {
  // With crash_at 3 the failing step is k = 2, which is cycle_b at 0x08804100, and the pc has
  // already moved to kCycle[3]. The record of the failing step itself is in the ring, since it is
  // written before the call.
  struct Case {
    u64 crash_at;  // the step k = crash_at - 1 faults
    u32 first;
    const char* where;
  } cases[] = {
      {3, 0, "while executing cycle_b dispatch=0x08804100 guest_pc=0x08804200 (a0=0x00000003,"},
      {100, 36, "while executing cycle_c dispatch=0x08804200 guest_pc=0x08804200 (a0=0x00000064,"},
  };
  for (const Case& c : cases) {
    set("KELPRUN_TRACE_ON_ERROR");
    Runtime rt(k32MiB);
    prepare(rt);
    g_crash_at = c.crash_at;
    // The Error leaves run_loop after the ring has been printed, so the captured text is fetched
    // after the catch. If nothing is thrown, message stays empty and the prefix check fails.
    testing::internal::CaptureStderr();
    std::string message;
    try {
      run_loop(rt, kFuncA, 1000);
    } catch (const Error& e) {
      message = e.what();
    }
    const auto lines = lines_of(testing::internal::GetCapturedStderr());
    const u32 last = static_cast<u32>(c.crash_at - 1);
    std::vector<std::string> expected = {"[recent-dispatches] oldest-to-newest count=" +
                                         std::to_string(last - c.first + 1)};
    for (const std::string& line : records(c.first, last)) expected.push_back(line);
    EXPECT_EQ(lines, expected) << c.crash_at;
    // rfind with position 0 tests whether the message starts with this text; the rest of the
    // report is left unchecked.
    EXPECT_EQ(
        message.rfind(
            "Guest memory access outside PSP RAM/EDRAM at 0x00000010 " + std::string(c.where), 0),
        0u)
        << message;
  }
}

TEST_F(RecentDispatchTest, SameCrashReportInEveryModeWithoutTheRing) {
  // One entry for each run mode: plain, profile window and diagnostic. The progress interval of
  // 100 and the traced pc are not reached before the crash at count 5, so stderr must stay empty.
  const std::pair<const char*, const char*> modes[][2] = {
      {{"KELPRUN_TRACE_MEM", ""}, {"KELPRUN_PROGRESS_EVERY", "100"}},  // plain
      {{"KELPRUN_PROFILE_DISPATCH", ""}, {"KELPRUN_PROFILE_DISPATCH_START", "2"}},
      {{"KELPRUN_TRACE_PC", "0x08FFFFF0"}, {"KELPRUN_PROFILE_DISPATCH", ""}},
  };
  for (const auto& mode : modes) {
    for (const auto& [name, value] : mode) set(name, value);
    Runtime rt(k32MiB);
    prepare(rt);
    g_crash_at = 5;
    testing::internal::CaptureStderr();
    std::string message;
    try {
      run_loop(rt, kFuncA, 1000);
    } catch (const Error& e) {
      message = e.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << mode[0].first;
    EXPECT_EQ(message.rfind("Guest memory access outside PSP RAM/EDRAM at 0x00000010 while "
                            "executing cycle_c dispatch=0x08804200 guest_pc=0x08804200 "
                            "(a0=0x00000005, a1=0x00000000, a2=0x00000000, a3=0x00000000, "
                            "sp=0x09FFFF00, ra=0x08800000)\n  gpr:",
                            0),
              0u)
        << mode[0].first << ": " << message;
    clear_environment();
  }
}

TEST_F(RunDiagnosticsTest, UnchangedPc) {
  // Both cases run in the diagnostic loop, chosen by different switches. The strict check stops
  // both with the same error, but the register line needs KELPRUN_TRACE_ON_ERROR.
  struct Case {
    bool trace_on_error;
    std::vector<std::string> lines;
  } cases[] = {
      {true,
       {"[unchanged-pc] pc=0x08804000 function=stuck v0=0x00000002 a0=0x00000004 a1=0x00000005 "
        "a2=0x00000006 a3=0x00000007 t0=0x00000008 t1=0x00000009 t2=0x0000000A t3=0x0000000B "
        "sp=0x0000001D ra=0x0000001F"}},
      {false, {}},
  };
  for (const Case& c : cases) {
    set("KELPRUN_STRICT_PC_PROGRESS");
    set(c.trace_on_error ? "KELPRUN_TRACE_ON_ERROR" : "KELPRUN_HEAP_DIAG");
    Runtime rt(k32MiB);
    rt.register_function(kFuncA, stay, "stuck");
    // Gives each register its own number as value, so a mix-up shows at once: sp is register 29
    // (0x1D) and ra is 31 (0x1F). Register 0 is left out because it is fixed at zero on MIPS.
    for (u32 i = 1; i < 32; ++i) rt.context.gpr(i) = i;
    EXPECT_EQ(run_captured(rt, kFuncA, 10), c.lines);
    EXPECT_EQ(rt.error_text(),
              "Recompiled function returned without changing PC: stuck at 0x08804000");
    clear_environment();
  }
}

// Changes the environment from inside a guest step, which lets a test see whether the running loop
// notices.
bool turn_trace_on(Runtime&, AllegrexContext& ctx) {
  setenv("KELPRUN_TRACE", "", 1);
  ctx.pc() = kFuncB;
  return true;
}

TEST_F(RunDiagnosticsTest, TraceLinePerDispatch) {
  set("KELPRUN_TRACE");
  Runtime rt(k32MiB);
  register_cycle(rt);
  rt.context.sp() = 0x09FFFF00;
  // Each line is written before its function runs, so the first shows a0 = 0 and the following
  // ones show the counts left by earlier steps.
  EXPECT_EQ(run_captured(rt, kFuncA, 3),
            (std::vector<std::string>{
                "[dispatch] 0x08804000 cycle_a a0=0x00000000 a1=0x00000000 a2=0x00000000 "
                "a3=0x00000000 sp=0x09FFFF00 ra=0x00000000",
                "[dispatch] 0x08804100 cycle_b a0=0x00000001 a1=0x00000000 a2=0x00000000 "
                "a3=0x00000000 sp=0x09FFFF00 ra=0x00000000",
                "[dispatch] 0x08804100 cycle_b a0=0x00000002 a1=0x00000000 a2=0x00000000 "
                "a3=0x00000000 sp=0x09FFFF00 ra=0x00000000"}));
}

// The first dispatch has no line because the switch is set while it runs; the second has one.
// KELPRUN_TRACE_ON_ERROR puts the run into the diagnostic loop from the start.
TEST_F(RunDiagnosticsTest, TraceIsReadAtEveryStep) {
  set("KELPRUN_TRACE_ON_ERROR");
  Runtime rt(k32MiB);
  rt.register_function(kFuncA, turn_trace_on, "switch");
  rt.register_function(kFuncB, go_nowhere, "exit");
  EXPECT_EQ(run_captured(rt, kFuncA, 10),
            (std::vector<std::string>{"[dispatch] 0x08804100 exit a0=0x00000000 a1=0x00000000 "
                                      "a2=0x00000000 a3=0x00000000 sp=0x00000000 ra=0x00000000"}));
  EXPECT_EQ(rt.error_text(), "No recompiled function registered at 0x08FF0000");
}

TEST_F(RunDiagnosticsTest, TracePc) {
  // Used as a printf format further down, so its two %08X fields must be filled with a0 and a1 in
  // that order.
  const std::string regs =
      " v0=0x00000000 a0=0x%08X a1=0x%08X a2=0x00000000 a3=0x00000000 s0=0x00000010 "
      "s1=0x00000011 s2=0x00000012 s3=0x00000013 sp=0x09FFFF00 ra=0x08800000";
  struct Case {
    const char* label;
    u32 a0;
    u32 a1;
    bool trace_mem;
    // Text expected after the registers; null stands for the 255-character string built below. An
    // address that cannot be read adds nothing. At 0x09FFFFFC the string fits into the last four
    // bytes of RAM, but the eight memory words would run past the end and are left out.
    const char* tail;
  } cases[] = {
      {"string and an unterminated string", 0x08900000, 0x08900100, false,
       " a0str=\"disc0:/PSP_GAME\" a1str=\""},
      {"with memory words", 0x08900000, 0x08900100, true,
       " a0str=\"disc0:/PSP_GAME\" a1str=\" a0mem=0x63736964,0x502F3A30,0x475F5053,0x00454D41,"
       "0x00000000,0x00000000,0x00000000,0x00000000 a1mem=0x41414141,0x41414141,0x41414141,"
       "0x41414141,0x41414141,0x41414141,0x41414141,0x41414141"},
      {"unreadable and at the end of RAM", 0, 0x09FFFFFC, true, " a1str=\"abc\""},
      {"string of 255 characters", 0x08900200, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    set("KELPRUN_TRACE_PC", "0x08804000");
    if (c.trace_mem) set("KELPRUN_TRACE_MEM");
    Runtime rt(k32MiB);
    const std::string path = "disc0:/PSP_GAME";
    // Copies 15 characters without a terminator; the string ends because the guest memory after it
    // is still zero. Its first word prints as 0x63736964, the bytes of "disc" in little-endian
    // order.
    rt.memory.copy_in(0x08900000, std::span(reinterpret_cast<const u8*>(path.data()), path.size()));
    const std::vector<u8> unterminated(300, 'A');
    // The bytes run on into the next string, so no zero follows within 256 bytes. Such text is
    // reported as an opening quote with nothing after it.
    rt.memory.copy_in(0x08900100, unterminated);
    const std::vector<u8> longest(255, 'B');
    // Must follow the copy above, whose 300 bytes reach 0x0890022B and would otherwise overwrite
    // the first 44 characters here. With 255 characters the zero is the 256th byte, and the string
    // is still printed in full.
    rt.memory.copy_in(0x08900200, longest);
    const u8 end_text[] = {'a', 'b', 'c', 0};
    rt.memory.copy_in(0x09FFFFFC, end_text);
    // One dispatch is enough: the function jumps to an unregistered address, so exactly one trace
    // line is expected.
    rt.register_function(kFuncA, go_nowhere, "open");
    rt.register_function(kNowhere - 4, go_nowhere, "other");
    for (u32 i = 0; i < 4; ++i) rt.context.gpr(C::kS0 + i) = 0x10 + i;
    rt.context.a0() = c.a0;
    rt.context.a1() = c.a1;
    rt.context.sp() = 0x09FFFF00;
    rt.context.ra() = 0x08800000;
    char head[512];
    std::snprintf(head, sizeof head, ("[trace-pc] 0x08804000 open" + regs).c_str(), c.a0, c.a1);
    const std::string tail =
        c.tail != nullptr ? c.tail : " a0str=\"" + std::string(255, 'B') + "\"";
    EXPECT_EQ(run_captured(rt, kFuncA, 5), std::vector<std::string>{head + tail}) << c.label;
    clear_environment();
  }
}
}  // namespace
}  // namespace kelprun
