// The game's probes in the diagnostic loop: the lines they print at the game's addresses, and
// their addresses checked against the guest address map and the diagnostics' own list.
#include "talvok/game_probes/game_probes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kelprun/diagnostic_probes.h"
#include "kelprun/dispatch.h"
#include "kelprun/run_diagnostics.h"
#include "kelprun/runtime.h"
#include "support/captured_run.h"

namespace talvok {
namespace {

using namespace kelprun;
using C = AllegrexContext;

// Runs a guest function registered at a game address and compares the captured diagnostic lines,
// the recorded error and the number of calls with fixed text. The fixture clears the environment,
// the dispatch state and the last-seen file values before installing the probes, and a test then
// sets the switches it needs. Most stub functions jump to an address without code, which ends the
// run after one dispatch; others stay or walk on until the dispatch limit. The last tests hold the
// probes against the address map and the default stream manager.
constexpr u32 k32MiB = 0x2000000;
constexpr u32 kA = 0x08804000;
constexpr u32 kB = 0x08804100;
constexpr u32 kC = 0x08804200;
// The next pc by step count modulo 6, so the walk visits kA once, kB twice and kC three times.
constexpr u32 kCycle[6] = {kA, kB, kB, kC, kC, kC};
// No test registers a function here, so jumping to it ends the run with the "No recompiled
// function registered" error that the tests expect.
constexpr u32 kNowhere = 0x08FF0000;

// A switch added to these probes belongs in this list too; otherwise a value from the shell or
// from an earlier test could leak into the expected lines.
const char* const kVariables[] = {
    "KELPRUN_WORLD_STREAM_DIAG",  "KELPRUN_WORLD_STREAM_STOP_AT_CALLBACK", "KELPRUN_WORLD_STREAM_MANAGER",
    "KELPRUN_REQUEST_ALLOC_DIAG", "KELPRUN_HEAP_DIAG",                     "KELPRUN_FILE_OBJECT_DIAG",
    "KELPRUN_FILE_OBJECT_STOP_ON_NULL",
};

using test_support::lines_of;
using test_support::run_captured;

// One dispatch at a game address, then a stop, with the game's probes installed.
class GameDiagnosticsTest : public ::testing::Test {
 protected:
  // Also starts the file-object values afresh: they live for the process, so a manager seen by an
  // earlier test would otherwise print nothing.
  void SetUp() override {
    clear_environment();
    reset_dispatch_state();
    reset_file_object_probe();
    install_game_probes();
  }
  void TearDown() override {
    clear_environment();
    reset_dispatch_state();
    reset_file_object_probe();
    // The probe registry is shared by the whole process, so the game's points are taken out again
    // for tests that follow.
    diagnostic_probes().clear();
  }
  static void clear_environment() {
    for (const char* name : kVariables) unsetenv(name);
  }
  static void set(const char* name, const char* value = "") { setenv(name, value, 1); }
  // Stores words at byte offsets from a base, in the form the probes' field tables use.
  static void words(Runtime& rt, u32 base, std::initializer_list<std::pair<u32, u32>> fields) {
    for (const auto& [offset, value] : fields) rt.memory.store32(base + offset, value);
  }
};
int g_calls = 0;
// The count tells whether the body ran at all: a probe that stops the run leaves it at 0.
bool counted_exit(Runtime&, AllegrexContext& ctx) {
  ++g_calls;
  ctx.pc() = kNowhere;
  return true;
}

constexpr u32 kHeapPc = 0x089345B0;
constexpr u32 kBlock = 0x08C00000;

TEST_F(GameDiagnosticsTest, HeapDump) {
  struct Case {
    const char* label;
    // 0 ends the list. 0x09FFFFF8 lies in RAM, but a block needs 16 bytes and would pass the end
    // at 0x0A000000 by 8.
    u32 next;  // the first block's next link
    std::vector<std::string> free_lines;
  } cases[] = {
      {"end of list",
       0,
       {"[heapdiag-free] index=0 block=0x08C00000 size=0x00000100 prev=0x00000000 "
        "next=0x00000000 end=0x08C00100"}},
      {"invalid block",
       0x09FFFFF8,
       {"[heapdiag-free] index=0 block=0x08C00000 size=0x00000100 prev=0x00000000 "
        "next=0x09FFFFF8 end=0x08C00100",
        "[heapdiag-free] invalid=0x09FFFFF8"}},
  };
  for (const Case& c : cases) {
    set("KELPRUN_HEAP_DIAG");
    Runtime rt(k32MiB);
    rt.register_function(kHeapPc, counted_exit, "heap_callback");
    rt.memory.store32(0x08BADEF8, 0x12345678);
    // Filling the words with their own addresses makes a wrong offset visible in the dump. The
    // free head must be stored after this loop, which would overwrite it.
    for (u32 a = 0x08BC6500; a < 0x08BC6640; a += 4) rt.memory.store32(a, a);
    rt.memory.store32(0x08BC6508, kBlock);
    words(rt, kBlock, {{0, 0x100}, {8, 0}, {12, c.next}});
    const auto lines = run_captured(rt, kHeapPc, 10);
    // One entry line, 0x140 / 16 = 20 dump lines, then the free list.
    ASSERT_EQ(lines.size(), 1 + 20 + c.free_lines.size()) << c.label;
    EXPECT_EQ(lines[0], "[heapdiag] callback entered manager=0x08BC6500 global=0x12345678");
    // The third word is the free head at manager + 8, the one word here that doesn't hold its own
    // address.
    EXPECT_EQ(lines[1], "[heapdiag] 0x08BC6500 0x08BC6500 0x08BC6504 0x08C00000 0x08BC650C");
    EXPECT_EQ(lines[20], "[heapdiag] 0x08BC6630 0x08BC6630 0x08BC6634 0x08BC6638 0x08BC663C");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 21, lines.end()), c.free_lines) << c.label;
    clear_environment();
  }
}

TEST_F(GameDiagnosticsTest, HeapFreeListThatLoopsStopsAfter64) {
  set("KELPRUN_HEAP_DIAG");
  Runtime rt(k32MiB);
  rt.register_function(kHeapPc, counted_exit, "heap_callback");
  rt.memory.store32(0x08BC6508, kBlock);
  // Both links point back to the block itself, so only the limit can end the walk.
  words(rt, kBlock, {{0, 0x20}, {8, kBlock}, {12, kBlock}});
  const auto lines = run_captured(rt, kHeapPc, 10);
  ASSERT_EQ(lines.size(), 1u + 20 + 64);
  EXPECT_EQ(lines.back(),
            "[heapdiag-free] index=63 block=0x08C00000 size=0x00000020 prev=0x08C00000 "
            "next=0x08C00000 end=0x08C00020");
}

TEST_F(GameDiagnosticsTest, RequestAllocator) {
  constexpr u32 kManager = 0x08A00000;
  constexpr u32 kRequest = 0x08A10000;
  // Used as a printf format: only v0, a0 and a1 vary between the cases, the other registers stay
  // 0.
  const std::string regs =
      " v0=0x%08X a0=0x%08X a1=0x%08X a2=0x00000000 a3=0x00000000 t0=0x00000000 "
      "t1=0x00000000 s0=0x00000000 s1=0x00000000 s2=0x00000000 sp=0x00000000 ra=0x00000000";
  const std::string manager = " manager=0x08A00000 free_head=0x00001111 active_head=0x00002222";
  const std::string request =
      " req=0x08A10000 prev=0x08A10100 next=0x00000000 size=4096 source=0x0000ABCD offset=100 "
      "remaining=200 progressed=300 callback=0x08812340";
  // The last three cases print registers only. gp 0x09FFFFF0 + 5908 and manager 0x09FFF000 + 6900
  // both lie past 0x0A000000, and a request at 0x09FFFFE0 has 32 of its 52 bytes left in RAM.
  struct Case {
    const char* label;
    u32 pc;
    u32 v0, a0, a1, gp;
    std::string tail;
  } cases[] = {
      {"manager in a0, request in a1", 0x089397CC, 0, kManager, kRequest, 0, manager + request},
      {"manager through gp, request in v0", 0x08939114, kRequest, 0, 0, 0x08A20000,
       manager + request},
      {"unreadable gp word", 0x089390AC, 0, 0, 0, 0x09FFFFF0, ""},
      {"manager whose heads are outside RAM", 0x089397CC, 0, 0x09FFF000, 1, 0, ""},
      {"request cut off by the end of RAM", 0x08956258, 0x09FFFFE0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    set("KELPRUN_REQUEST_ALLOC_DIAG");
    set_current_thread(3, "loader");
    Runtime rt(k32MiB);
    rt.register_function(c.pc, counted_exit, "alloc");
    words(rt, kManager, {{6900, 0x1111}, {6908, 0x2222}});
    // The word at +4 is not written, which is why the expected line says next=0x00000000.
    words(rt, kRequest,
          {{0, 0x08A10100},
           {8, 4096},
           {16, 0xABCD},
           {20, 100},
           {24, 200},
           {28, 300},
           {48, 0x08812340}});
    // Where gp leads in the second case: the probe reads this word to find the manager.
    rt.memory.store32(0x08A20000 + 5908, kManager);
    rt.context.v0() = c.v0;
    rt.context.a0() = c.a0;
    rt.context.a1() = c.a1;
    rt.context.gpr(C::kGp) = c.gp;
    char head[512];
    std::snprintf(head, sizeof head, ("[reqalloc] pc=0x%08X uid=3 gen=1" + regs).c_str(), c.pc,
                  c.v0, c.a0, c.a1);
    EXPECT_EQ(run_captured(rt, c.pc, 10), std::vector<std::string>{head + c.tail}) << c.label;
    clear_environment();
    // Every case expects gen=1, so the thread state starts over before the next one sets its
    // thread.
    reset_dispatch_state();
  }
}

constexpr u32 kCallbackPc = 0x089563C0;
constexpr u32 kStream = 0x08A30000;

// Fills the fields of both the world-stream and the file-object tables, so the two groups of tests
// can share it. Distinct values show at once when two offsets are mixed up.
void fill_stream_manager(Runtime& rt) {
  const std::pair<u32, u32> fields[] = {
      {596, 0x596}, {600, 0x600},      {616, 7},  {624, 0x08A58000}, {628, 0x08A50000},
      {636, 2},     {640, 0x08A60000}, {644, 12}, {648, 64},         {1036, 5}};
  for (const auto& [offset, value] : fields) rt.memory.store32(kStream + offset, value);
}

TEST_F(GameDiagnosticsTest, WorldStreamCallback) {
  const std::string before =
      "[worlddiag] pc=0x089563C0 uid=-1 a0=0x08A30000 a1=0x08A40000 ra=0x08800000 "
      "req=0x08A40000 f596=0x00000596 f600=0x00000600 event=7 active=0x08A50000 mode=2 "
      "work=0x08A60000 limit=64 stack=5 manager=0x08A30000 active_before=0x08A50000 "
      "pending_v0=0x00000099";
  // With the stop, the line is printed but the callback never runs, so no after-line follows.
  // Without it the body runs once and the run ends at kNowhere. Neither case has a transition
  // line, as the first sight of the active request is only recorded.
  struct Case {
    bool stop;
    std::vector<std::string> lines;
    const char* error;
    int calls;
  } cases[] = {
      {true, {before}, "World-stream diagnostic stop at callback 0x089563C0", 0},
      {false,
       {before,
        "[worlddiag-after] dispatch_pc=0x089563C0 uid_before=-1 uid_after=-1 manager=0x08A30000 "
        "active_after=0x08A50000 next_pc=0x08FF0000"},
       "No recompiled function registered at 0x08FF0000",
       1},
  };
  for (const Case& c : cases) {
    set("KELPRUN_WORLD_STREAM_DIAG");
    set("KELPRUN_WORLD_STREAM_MANAGER", "0x08A30000");
    if (c.stop) set("KELPRUN_WORLD_STREAM_STOP_AT_CALLBACK");
    g_calls = 0;
    Runtime rt(k32MiB);
    rt.register_function(kCallbackPc, counted_exit, "stream_callback");
    fill_stream_manager(rt);
    rt.context.a0() = kStream;
    rt.context.a1() = 0x08A40000;
    rt.context.v0() = 0x99;
    rt.context.ra() = 0x08800000;
    EXPECT_EQ(run_captured(rt, kCallbackPc, 10), c.lines) << c.stop;
    EXPECT_EQ(rt.error_text(), c.error);
    EXPECT_EQ(g_calls, c.calls);
    clear_environment();
  }
}

// The stop is acted on inside the world-stream check, which runs only under its own switch; with
// the stop variable alone nothing prints and the body runs.
TEST_F(GameDiagnosticsTest, WorldStreamStopNeedsTheDiagnostic) {
  set("KELPRUN_WORLD_STREAM_STOP_AT_CALLBACK");
  g_calls = 0;
  Runtime rt(k32MiB);
  rt.register_function(kCallbackPc, counted_exit, "stream_callback");
  EXPECT_TRUE(run_captured(rt, kCallbackPc, 10).empty());
  EXPECT_EQ(g_calls, 1);
}

// Moves the stream's active request at steps 0 and 2 and walks the cycle.
bool move_active(Runtime& rt, AllegrexContext& ctx) {
  // v1 counts the steps, so the walk needs no state outside the guest context.
  ctx.v1() += 1;
  if (ctx.v1() == 1) rt.memory.store32(kStream + 628, 0x08A70000);
  if (ctx.v1() == 3) rt.memory.store32(kStream + 628, 0x08A80000);
  ctx.pc() = kCycle[ctx.v1() % 6];
  return true;
}

// The first step stores 0x08A70000 before the check has seen anything, so that value is just
// recorded. The third step, dispatched at kB, stores 0x08A80000 and moves to kC, which gives the
// one expected line. The 0x08A50000 from the fill never shows.
TEST_F(GameDiagnosticsTest, WorldStreamTransition) {
  set("KELPRUN_WORLD_STREAM_DIAG");
  set("KELPRUN_WORLD_STREAM_MANAGER", "0x08A30000");
  Runtime rt(k32MiB);
  for (const u32 pc : {kA, kB, kC}) rt.register_function(pc, move_active, "stream_step");
  fill_stream_manager(rt);
  const std::pair<u32, u32> request[] = {
      {16, 0x0000ABCD}, {20, 1}, {24, 2}, {28, 3}, {48, 0x08812340}};
  // Only the second request is filled in, since the fields printed are those of the request that
  // became active.
  for (const auto& [offset, value] : request) rt.memory.store32(0x08A80000 + offset, value);
  set_current_thread(4, "streamer");
  EXPECT_EQ(run_captured(rt, kA, 5),
            (std::vector<std::string>{
                "[worlddiag-transition] dispatch_pc=0x08804100 uid_before=4 uid_after=4 "
                "manager=0x08A30000 active=0x08A70000->0x08A80000 next_pc=0x08804200 "
                "source=0x0000ABCD offset=1 remaining=2 progressed=3 callback=0x08812340"}));
  EXPECT_EQ(rt.error_text(), "Dispatch limit reached at 0x08804200");
}

constexpr u32 kOpenPc = 0x08938F04;
constexpr u32 kSeekPc = 0x08938F7C;
constexpr u32 kManagerPc = 0x08955DCC;

TEST_F(GameDiagnosticsTest, FileObjectNullSeek) {
  const std::string line =
      "[fileobj] pc=0x08938F7C uid=5 name=io v0=0x00000000 a0=0x00000000 a1=0x00000000 "
      "a2=0x00000000 a3=0x00000000 s0=0x00000000 s1=0x00000000 sp=0x00000000 ra=0x00000000";
  // A null object prints with or without the stop, but only the stop keeps the seek from running.
  // An object that isn't null prints nothing, even with the stop set.
  struct Case {
    bool stop;
    u32 object;
    std::vector<std::string> lines;
    int calls;
  } cases[] = {
      {true, 0, {line}, 0},
      {false, 0, {line}, 1},
      {true, 0x08A00000, {}, 1},
  };
  for (const Case& c : cases) {
    set("KELPRUN_FILE_OBJECT_DIAG");
    if (c.stop) set("KELPRUN_FILE_OBJECT_STOP_ON_NULL");
    set_current_thread(5, "io");
    g_calls = 0;
    Runtime rt(k32MiB);
    rt.register_function(kSeekPc, counted_exit, "seek");
    rt.context.a0() = c.object;
    EXPECT_EQ(run_captured(rt, kSeekPc, 10), c.lines);
    EXPECT_EQ(g_calls, c.calls);
    // The call count tells the two endings apart: 0 means the probe stopped the run, 1 that the
    // stub jumped to kNowhere.
    EXPECT_EQ(rt.error_text(), c.calls == 0
                                   ? "File-object diagnostic stop before null seek at 0x08938F7C"
                                   : "No recompiled function registered at 0x08FF0000");
    clear_environment();
    reset_dispatch_state();
  }
}

TEST_F(GameDiagnosticsTest, FileObjectOpenPrintsThePath) {
  set("KELPRUN_FILE_OBJECT_DIAG");
  Runtime rt(k32MiB);
  rt.register_function(kOpenPc, counted_exit, "open");
  const std::string path = "disc0:/PSP_GAME/USRDIR/data.fpk";
  rt.memory.copy_in(0x08900000,
                    std::span(reinterpret_cast<const u8*>(path.data()), path.size() + 1));
  rt.context.a0() = 0x08900000;
  EXPECT_EQ(run_captured(rt, kOpenPc, 10),
            std::vector<std::string>{
                "[fileobj] pc=0x08938F04 uid=-1 name= v0=0x00000000 a0=0x08900000 "
                "a1=0x00000000 a2=0x00000000 a3=0x00000000 s0=0x00000000 s1=0x00000000 "
                "sp=0x00000000 ra=0x00000000 path=\"disc0:/PSP_GAME/USRDIR/data.fpk\""});
}

// Passes through the manager point with a0 = the stream manager; the third visit comes
// after the game changed the manager's mode.
bool visit_manager(Runtime& rt, AllegrexContext& ctx) {
  // Leaves pc alone, so the next dispatch comes back to the same point until the limit.
  ctx.v1() += 1;
  // The probe looks before the body runs, so a mode stored during the second visit is first seen
  // on the third.
  if (ctx.v1() == 2) rt.memory.store32(kStream + 636, 3);
  return true;
}

TEST_F(GameDiagnosticsTest, FileObjectPrintsWhenTheManagerChanges) {
  const std::string line =
      "[fileobj] pc=0x08955DCC uid=-1 name= v0=0x00000000 a0=0x08A30000 a1=0x00000000 "
      "a2=0x00000000 a3=0x00000000 s0=0x00000000 s1=0x00000000 sp=0x00000000 ra=0x00000000 "
      "manager=0x08A30000 f596=0x00000596 f600=0x00000600 event=7 fileobj=0x08A58000 "
      "active=0x08A50000 mode=%u work=0x08A60000 offset=12 length=64";
  char first[512];
  char third[512];
  std::snprintf(first, sizeof first, line.c_str(), 2u);
  std::snprintf(third, sizeof third, line.c_str(), 3u);
  set("KELPRUN_FILE_OBJECT_DIAG");
  Runtime rt(k32MiB);
  rt.register_function(kManagerPc, visit_manager, "manager_step");
  fill_stream_manager(rt);
  rt.context.a0() = kStream;
  // Three visits, two lines: the first because nothing was seen before, none on the second, and
  // the third because the mode went from 2 to 3.
  EXPECT_EQ(run_captured(rt, kManagerPc, 3), (std::vector<std::string>{first, third}));
  // The last-seen values outlive the run: the same manager again prints nothing.
  EXPECT_TRUE(run_captured(rt, kManagerPc, 2).empty());
}


// The rows of the guest address map, name -> address.
std::map<std::string, u32> address_map() {
  std::map<std::string, u32> rows;
  std::ifstream in(TALVOK_GUEST_ADDRESS_MAP);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t comma = line.find(',');
    // A row is the name, a comma and ten characters of address, 0x and eight digits; what follows
    // is ignored, and a repeated name keeps its last address.
    rows[line.substr(0, comma)] = static_cast<u32>(std::stoul(line.substr(comma + 1, 10), nullptr, 16));
  }
  return rows;
}

// Each probe is named after its map row and stands at that row's address, and the points per
// switch are the ones the diagnostics print.
TEST_F(GameDiagnosticsTest, ProbesStandAtTheAddressesOfTheMap) {
  const std::map<std::string, u32> rows = address_map();
  // A map that can't be opened gives no rows, and this reports its path instead of a failure for
  // every probe.
  ASSERT_FALSE(rows.empty()) << TALVOK_GUEST_ADDRESS_MAP;
  std::map<ProbeSwitch, std::set<u32>> by_switch;
  for (const DiagnosticProbe* probe : diagnostic_probes().list()) {
    const auto row = rows.find(probe->name);
    // An assertion rather than an expectation, because the next line reads through the iterator.
    ASSERT_NE(row, rows.end()) << probe->name << " is not a row of the map";
    EXPECT_EQ(row->second, probe->pc) << probe->name;
    by_switch[probe->when].insert(probe->pc);
  }
  // Two addresses appear under two switches: 0x08956258 for the allocator and the world stream,
  // 0x08955E7C for the world stream and the file objects. Adding or moving a point means changing
  // these sets.
  const std::map<ProbeSwitch, std::set<u32>> expected = {
      {ProbeSwitch::heap, {0x089345B0}},
      {ProbeSwitch::request_alloc,
       {0x089390AC, 0x08939114, 0x08939590, 0x089395D4, 0x0893961C, 0x089396D8, 0x089397CC, 0x08956258}},
      {ProbeSwitch::world_stream,
       {0x08953990, 0x08955134, 0x08955E7C, 0x08956258, 0x089563C0, 0x08956408, 0x089569C0, 0x089569E0}},
      {ProbeSwitch::file_object, {0x08938F04, 0x08938F7C, 0x089394A4, 0x08955DCC, 0x08955DFC, 0x08955E58, 0x08955E7C}},
  };
  EXPECT_EQ(by_switch, expected);
  // The records the probes read without a register: the heap's and the stream manager's default.
  EXPECT_EQ(rows.at("HEAP_MANAGER"), 0x08BC6500u);
  EXPECT_EQ(rows.at("HEAP_GLOBAL"), 0x08BADEF8u);
  EXPECT_EQ(rows.at("WORLD_STREAM_MANAGER"), 0x08E91200u);
}

// Without KELPRUN_WORLD_STREAM_MANAGER the probes read the game's own stream manager.
TEST_F(GameDiagnosticsTest, WorldStreamManagerDefaultsToTheGamesOwn) {
  set("KELPRUN_WORLD_STREAM_DIAG");
  Runtime rt(k32MiB);
  rt.register_function(0x08953990, counted_exit, "stream_step");
  // The active word at the default manager; reading it back as active_before proves which manager
  // was used. This point has no after-line, so one line is all that is expected.
  rt.memory.store32(0x08E91200 + 628, 0x08A50000);
  rt.context.v0() = 0x99;
  EXPECT_EQ(run_captured(rt, 0x08953990, 10),
            std::vector<std::string>{"[worlddiag] pc=0x08953990 uid=-1 a0=0x00000000 a1=0x00000000 "
                                     "ra=0x00000000 manager=0x08E91200 active_before=0x08A50000 "
                                     "pending_v0=0x00000099"});
}

}  // namespace
}  // namespace talvok
