#include "kelprun/diagnostic_probes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/run_diagnostics.h"
#include "kelprun/runtime.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

constexpr u32 kFirst = 0x08804000;
constexpr u32 kSecond = 0x08804100;
constexpr u32 kNowhere = 0x08FF0000;

const char* const kSwitches[] = {"KELPRUN_HEAP_DIAG", "KELPRUN_REQUEST_ALLOC_DIAG", "KELPRUN_WORLD_STREAM_DIAG",
                                 "KELPRUN_FILE_OBJECT_DIAG"};

std::vector<std::string> g_seen;

// kFirst -> kSecond -> kNowhere, noting each call.
bool step(Runtime&, AllegrexContext& ctx) {
  g_seen.push_back("call " + std::to_string(ctx.pc() == kFirst ? 1 : 2));
  ctx.pc() = ctx.pc() == kFirst ? kSecond : kNowhere;
  return true;
}

DiagnosticProbe noting(const char* name, u32 pc, ProbeSwitch when, bool go_on = true) {
  return {name, pc, when, [name, go_on](Runtime& rt, const RunSettings&, u32) {
            g_seen.push_back(name);
            if (!go_on) rt.record_error(std::string("stopped by ") + name);
            return go_on;
          }};
}

class DiagnosticProbesTest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  static void clean() {
    for (const char* name : kSwitches) unsetenv(name);
    diagnostic_probes().clear();
    reset_dispatch_state();
    g_seen.clear();
  }
  static void run(std::initializer_list<const char*> switches) {
    for (const char* name : switches) setenv(name, "", 1);
    Runtime rt(k32MiB);
    rt.register_function(kFirst, step, "first");
    rt.register_function(kSecond, step, "second");
    run_loop(rt, kFirst, 10);
  }
};

// A probe fires before the call at its own pc, only while its switch is on.
TEST_F(DiagnosticProbesTest, AProbeFiresAtItsAddressWhileItsSwitchIsOn) {
  struct Case {
    ProbeSwitch when;
    const char* on;
    std::vector<std::string> seen;
  } cases[] = {
      {ProbeSwitch::heap, "KELPRUN_HEAP_DIAG", {"call 1", "probe", "call 2"}},
      {ProbeSwitch::request_alloc, "KELPRUN_REQUEST_ALLOC_DIAG", {"call 1", "probe", "call 2"}},
      {ProbeSwitch::world_stream, "KELPRUN_WORLD_STREAM_DIAG", {"call 1", "probe", "call 2"}},
      {ProbeSwitch::file_object, "KELPRUN_FILE_OBJECT_DIAG", {"call 1", "probe", "call 2"}},
      // Another probe's switch turns the diagnostic loop on, but not this probe.
      {ProbeSwitch::file_object, "KELPRUN_HEAP_DIAG", {"call 1", "call 2"}},
  };
  for (const Case& c : cases) {
    clean();
    diagnostic_probes().add(noting("probe", kSecond, c.when));
    run({c.on});
    EXPECT_EQ(g_seen, c.seen) << c.on;
  }
}

// Probes at one pc run in switch order whatever order they were registered in; one that stops
// the run keeps the call and the probes after it from running.
TEST_F(DiagnosticProbesTest, ProbesAtOnePcRunInSwitchOrderAndMayStop) {
  DiagnosticProbes& probes = diagnostic_probes();
  probes.add(noting("file", kFirst, ProbeSwitch::file_object));
  probes.add(noting("world", kFirst, ProbeSwitch::world_stream, false));
  probes.add(noting("heap", kFirst, ProbeSwitch::heap));
  probes.add(noting("alloc", kFirst, ProbeSwitch::request_alloc));
  run({"KELPRUN_HEAP_DIAG", "KELPRUN_REQUEST_ALLOC_DIAG", "KELPRUN_WORLD_STREAM_DIAG", "KELPRUN_FILE_OBJECT_DIAG"});
  EXPECT_EQ(g_seen, (std::vector<std::string>{"heap", "alloc", "world"}));
  std::vector<std::string> listed;
  for (const DiagnosticProbe* probe : probes.list()) listed.push_back(probe->name);
  EXPECT_EQ(listed, (std::vector<std::string>{"heap", "alloc", "world", "file"}));
}

// Looking up a pc nobody probes finds nothing and adds nothing; no check runs there.
TEST_F(DiagnosticProbesTest, AnUnregisteredAddressCostsNothing) {
  DiagnosticProbes& probes = diagnostic_probes();
  probes.add(noting("probe", 0x08900000, ProbeSwitch::heap));
  for (u32 pc = kFirst; pc < kFirst + 0x1000; pc += 4) EXPECT_TRUE(probes.at(pc).empty());
  EXPECT_EQ(probes.list().size(), 1u);
  run({"KELPRUN_HEAP_DIAG"});
  EXPECT_EQ(g_seen, (std::vector<std::string>{"call 1", "call 2"}));
}

// An after-call probe starts with each diagnostic loop and sees every call with its pc.
TEST_F(DiagnosticProbesTest, AfterCallProbesSeeEveryCall) {
  diagnostic_probes().add(AfterCallProbe{
      "after", ProbeSwitch::world_stream, [] { g_seen.push_back("start"); },
      [](const Runtime&, const RunSettings&, u32 pc, i32) { g_seen.push_back("after " + std::to_string(pc - kFirst)); }});
  run({"KELPRUN_WORLD_STREAM_DIAG"});
  unsetenv("KELPRUN_WORLD_STREAM_DIAG");
  run({"KELPRUN_HEAP_DIAG"});
  EXPECT_EQ(g_seen, (std::vector<std::string>{"start", "call 1", "after 0", "call 2", "after 256", "call 1", "call 2"}));
}

}  // namespace
}  // namespace kelprun
