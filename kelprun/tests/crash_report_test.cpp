/*
 * Checks the text added to a guest error when it leaves the run loop: function name, dispatch
 * address, guest pc, argument registers and a full register dump. A small fake unit moves from
 * address to address by setting the pc, then loads from an unmapped address to raise the error.
 * The tests compare the message with the context left behind, and confirm that other exceptions
 * come through unaltered. Dispatch state outlives a Runtime, so the fixture clears it around each
 * test.
 */
#include "kelprun/crash_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

constexpr u32 kUnitBase = 0x08804000;
constexpr u32 kUnitSize = 0x4000;
constexpr u32 kEntry = kUnitBase;            // registered entry of unit 0
constexpr u32 kFaulting = kUnitBase + 0x40;  // registered entry that faults
// Reached only through the unit's address range, which is why its report says "unknown".
constexpr u32 kUnnamed = kUnitBase + 0x80;   // inside the unit, not registered by name

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_dispatch_state(); }
  void TearDown() override { reset_dispatch_state(); }
};

// A hand-written unit: its entry starts the "body" at the context's pc.
bool unit_entry(Runtime& rt, AllegrexContext& ctx) {
  // One function serves all addresses of the unit and tells them apart by pc. A run from kEntry
  // goes to kFaulting; one from kUnitBase + 0x100 takes the default arm to kUnnamed.
  switch (ctx.pc()) {
    case kEntry:
      ctx.a0() = 0x08900000;
      ctx.a1() = 0x11;
      ctx.a2() = 0x22;
      ctx.a3() = 0x33;
      ctx.sp() = 0x09FFF000;
      ctx.ra() = kEntry + 8;
      ctx.pc() = kFaulting;
      return true;
    case kFaulting:
    case kUnnamed:
      // Moving the pc makes guest_pc differ from dispatch in the report: 0x08804050 against
      // 0x08804040.
      ctx.pc() += 0x10;  // the fault happens further into the function
      // Set just before the fault, so finding it in the dump proves the registers were captured at
      // the throw.
      ctx.gpr(AllegrexContext::kT0) = 0xDEADBEEF;
      rt.memory.load32(0x00010000);
      return true;
    default:
      ctx.pc() = kUnnamed;
      return true;
  }
}

// Registration needs a body, but the tests drive the unit through its entry alone.
bool unit_body(Runtime&, AllegrexContext&, u32, MemoryView*) { return true; }

bool throw_standard(Runtime&, AllegrexContext&) { throw std::runtime_error("host bug"); }

void register_test_unit(Runtime& rt) {
  rt.register_unit(0, kUnitBase, kUnitSize, unit_entry, unit_body);
  rt.register_function(kEntry, unit_entry, "recomp_unit_0000");
  // kUnitBase + 0x100 gets a name below while kUnnamed gets none; the second fault case depends on
  // that difference.
  rt.register_function(kFaulting, unit_entry, "recomp_unit_0000");
  rt.register_function(kUnitBase + 0x100, unit_entry, "recomp_unit_0000");
}

std::string gprs_text(const AllegrexContext& ctx) {
  std::ostringstream out;
  dump_gprs(out, ctx);
  return out.str();
}

TEST_F(CrashReportTest, DumpGprsListsAllRegistersEightToALine) {
  AllegrexContext ctx{};
  // Each register gets a value that shows its number, such as 0x1F1F for register 31, so a swapped
  // or missing name is visible.
  for (u32 i = 1; i < 32; ++i) ctx.gpr(i) = 0x100 * i + i;
  EXPECT_EQ(gprs_text(ctx),
            "\n  gpr:"
            "\n    zero=0x00000000 at=0x00000101 v0=0x00000202 v1=0x00000303 a0=0x00000404"
            " a1=0x00000505 a2=0x00000606 a3=0x00000707"
            "\n    t0=0x00000808 t1=0x00000909 t2=0x00000A0A t3=0x00000B0B t4=0x00000C0C"
            " t5=0x00000D0D t6=0x00000E0E t7=0x00000F0F"
            "\n    s0=0x00001010 s1=0x00001111 s2=0x00001212 s3=0x00001313 s4=0x00001414"
            " s5=0x00001515 s6=0x00001616 s7=0x00001717"
            "\n    t8=0x00001818 t9=0x00001919 k0=0x00001A1A k1=0x00001B1B gp=0x00001C1C"
            " sp=0x00001D1D fp=0x00001E1E ra=0x00001F1F"
            "\n  (r2/r4-r7/r29/r31 may be stale: hot-register cache not flushed on unwind)");
}

TEST_F(CrashReportTest, GuestMemoryFaultInsideAUnit) {
  struct Case {
    const char* label;
    u32 start;
    u32 dispatched;
    const char* name;
  } cases[] = {
      {"registered entry", kEntry, kFaulting, "recomp_unit_0000"},
      // The plain loop reaches an address inside a unit through the unit's entry even
      // when no function is registered there by name.
      {"unit address without a name", kUnitBase + 0x100, kUnnamed, "unknown"},
  };
  for (const Case& c : cases) {
    Runtime rt(k32MiB);
    register_test_unit(rt);
    // Only the kEntry arm fills these registers. The other start skips it, so they are preset here
    // to let both cases share one expected message.
    if (c.start != kEntry) {
      rt.context.a0() = 0x08900000;
      rt.context.a1() = 0x11;
      rt.context.a2() = 0x22;
      rt.context.a3() = 0x33;
      rt.context.sp() = 0x09FFF000;
      rt.context.ra() = kEntry + 8;
    }
    try {
      run_loop(rt, c.start, 100);
      ADD_FAILURE() << c.label << ": no exception";
    } catch (const Error& e) {
      const std::string head =
          "Guest memory access outside PSP RAM/EDRAM at 0x00010000 while executing " +
          std::string(c.name) +
          " dispatch=" + (c.dispatched == kFaulting ? "0x08804040" : "0x08804080") +
          " guest_pc=" + (c.dispatched == kFaulting ? "0x08804050" : "0x08804090") +
          " (a0=0x08900000, a1=0x00000011, a2=0x00000022, a3=0x00000033, sp=0x09FFF000, "
          "ra=0x08804008)";
      // Comparing the whole text also fixes the order: the summary line first, then the dump of
      // the context as it stands after the throw.
      EXPECT_EQ(e.what(), head + gprs_text(rt.context)) << c.label;
      EXPECT_NE(std::string(e.what()).find(" t0=0xDEADBEEF"), std::string::npos) << c.label;
    }
    // The state stays as it was at the throw: no stop reason, the pc where it stood.
    EXPECT_FALSE(rt.stopped()) << c.label;
    EXPECT_EQ(rt.context.pc(), c.dispatched + 0x10) << c.label;
    // The dispatch address is remembered apart from the pc, which has already moved on by 0x10.
    EXPECT_EQ(last_dispatch_pc(), c.dispatched) << c.label;
  }
}

TEST_F(CrashReportTest, OtherExceptionsPassUnchanged) {
  Runtime rt(k32MiB);
  rt.register_function(kEntry, throw_standard, "host");
  try {
    run_loop(rt, kEntry, 10);
    ADD_FAILURE() << "no exception";
  } catch (const Error&) {
    // This handler precedes the broader one, so an Error cannot pass as the expected exception.
    ADD_FAILURE() << "enriched an exception that is not an Error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "host bug");
  }
}

TEST_F(CrashReportTest, EnrichNamesTheDispatchedFunctionNotTheCurrentPc) {
  Runtime rt(k32MiB);
  register_test_unit(rt);
  // This pc lies outside the unit, so the right name can come only from the dispatch address
  // passed in.
  rt.context.pc() = 0x12345678;
  const Error enriched = enrich_guest_error(rt, Error("boom"), kFaulting);
  const std::string text = enriched.what();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test; the register dump after it is left unchecked.
  EXPECT_EQ(text.rfind("boom while executing recomp_unit_0000 dispatch=0x08804040 "
                       "guest_pc=0x12345678 (a0=0x00000000,",
                       0),
            0u)
      << text;
}

}  // namespace
}  // namespace kelprun
