/*
 * Checks how a Runtime stores registered functions and units, and which function it answers for a
 * given pc. Each test builds its own Runtime, makes its calls in a chosen order, then reads the
 * tables or the answers. A pc can be answered from the flat table, from a map keyed by the exact
 * value, or from a unit slot. The order of calls matters: a stub registered after a unit displaces
 * it, one registered before does not. Other tests cover the chain depth from the environment, the
 * error text and the disc image path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

// The tests compare the addresses of these functions and do not call them. They must stay separate
// functions although their bodies are alike, or an answer of the wrong function would go
// unnoticed.
bool fn_a(Runtime&, AllegrexContext&) { return true; }
bool fn_b(Runtime&, AllegrexContext&) { return true; }
bool unit_entry_fn(Runtime&, AllegrexContext&) { return true; }
bool other_unit_entry(Runtime&, AllegrexContext&) { return true; }
bool unit_body_fn(Runtime&, AllegrexContext&, u32, MemoryView*) { return true; }

TEST(Registration, NullFunctionIsRefused) {
  Runtime rt(k32MiB);
  try {
    rt.register_function(0x08804000, nullptr, "x");
    // Reached when the registration did not throw: FAIL records the failure and returns from the
    // test.
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Attempted to register a null recompiled function");
  }
}

TEST(Registration, FlatTableGrowsAndPrepends) {
  Runtime rt(k32MiB);
  rt.register_function(0x08804000, fn_a, "a");
  EXPECT_EQ(rt.flat_base, 0x08800000u);
  EXPECT_EQ(rt.flat_functions.size(), 0x2000u);  // to the end of the 16 KiB of code holding the pc

  rt.register_function(0x08A00000, fn_b, "b");
  // One entry stands for 4 bytes of code. The table now ends at 0x08A04000, so it holds
  // (0x08A04000 - 0x08800000) / 4 = 0x81000 entries.
  EXPECT_EQ(rt.flat_functions.size(), 0x81000u);
  EXPECT_EQ(rt.flat_functions[0x80000], &fn_b);

  // A pc below the base puts 0x100000 bytes, or 0x40000 entries, in front, so the size becomes
  // 0x81000 + 0x40000. Entries already present must move up by that much, which the two lookups
  // below confirm.
  rt.register_function(0x08700010, fn_b, "c");
  EXPECT_EQ(rt.flat_base, 0x08700000u);
  EXPECT_EQ(rt.flat_functions.size(), 0xC1000u);
  EXPECT_EQ(rt.flat_unit_functions.size(), rt.flat_functions.size());
  EXPECT_EQ(rt.flat_functions[4], &fn_b);
  EXPECT_EQ(rt.lookup_function(0x08804000), &fn_a);
  EXPECT_EQ(rt.lookup_function(0x08A00000), &fn_b);
  EXPECT_EQ(rt.function_count(), 3u);
}

TEST(Registration, LookupRules) {
  Runtime rt(k32MiB);
  rt.register_function(0x08804000, fn_a, "a");
  rt.register_function(0x00000004, fn_b, "return stub");
  rt.register_function(0x08804002, fn_b, "unaligned");
  // The flat table ignores the view bits at the top of an address, while the map compares the
  // whole value. That is why 0x48804000 finds fn_a but 0x40000004 finds nothing.
  struct Case {
    u32 pc;
    RecompiledFunction expected;
  } cases[] = {
      {0x08804000, fn_a},   // flat
      {0x48804000, fn_a},   // other view, same flat entry
      {0x88804000, fn_a},
      {0x00000004, fn_b},   // map only, exact value
      {0x40000004, nullptr},
      {0x08804002, fn_b},   // unaligned: map
      {0x08804008, nullptr},  // inside the flat range, empty: never falls back
  };
  for (const Case& c : cases) EXPECT_EQ(rt.lookup_function(c.pc), c.expected) << std::hex << c.pc;
  ASSERT_NE(rt.function_name(0x00000004), nullptr);
  EXPECT_EQ(*rt.function_name(0x00000004), "return stub");
  // Names are found by the exact address, even where the function lookup accepts another view of
  // it.
  EXPECT_EQ(rt.function_name(0x48804000), nullptr);
}

TEST(Registration, SecondRegistrationReplaces) {
  Runtime rt(k32MiB);
  rt.register_function(0x08804000, fn_a, "a");
  rt.register_function(0x08804000, fn_b, "b");
  EXPECT_EQ(rt.lookup_function(0x08804000), &fn_b);
  EXPECT_EQ(*rt.function_name(0x08804000), "b");
  EXPECT_EQ(rt.function_count(), 1u);
}

TEST(Registration, UnitFunctionsGoToTheUnitOnlyTable) {
  Runtime rt(k32MiB);
  rt.register_unit(0, 0x08804000, 0x4000, unit_entry_fn, unit_body_fn);
  rt.register_function(0x08804000, unit_entry_fn, "recomp_unit_0000");
  rt.register_function(0x08808000, fn_a, "recomp_unit");  // too short a prefix
  // Turns a pc into its table index, relative to whatever base the registrations produced.
  const u32 i0 = (0x08804000 - rt.flat_base) / 4;
  const u32 i1 = (0x08808000 - rt.flat_base) / 4;
  EXPECT_EQ(rt.flat_unit_functions[i0], &unit_entry_fn);
  EXPECT_EQ(rt.flat_unit_functions[i1], nullptr);
  EXPECT_EQ(rt.unit_entry(0x08804010), &unit_entry_fn);
  // 0x48807FFC is another view of the last word of slot 0, which ends just before 0x08808000. The
  // two checks after it ask for a slot without a unit and for a pc below the unit base.
  EXPECT_EQ(rt.unit_entry(0x48807FFC), &unit_entry_fn);
  EXPECT_EQ(rt.unit_entry(0x08808000), nullptr);
  EXPECT_EQ(rt.unit_entry(0x08800000), nullptr);
}

TEST(Registration, StubInsideAUnitOverridesItsSlot) {
  // Slot 2 with size 0x4000 covers 0x0880C000 to 0x0880FFFF, so the stub at 0x0880C100 lies inside
  // it. The body stays recorded in both orders; an override removes just the entry.
  struct Case {
    bool unit_first;
    bool overridden;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    Runtime rt(k32MiB);
    if (c.unit_first) rt.register_unit(2, 0x0880C000, 0x4000, unit_entry_fn, unit_body_fn);
    rt.register_function(0x0880C100, fn_a, "sceCtrl::0x1F4011E6");
    if (!c.unit_first) rt.register_unit(2, 0x0880C000, 0x4000, unit_entry_fn, unit_body_fn);
    EXPECT_EQ(rt.units.unit_overridden[2] != 0, c.overridden);
    EXPECT_EQ(rt.unit_entry(0x0880C000) == nullptr, c.overridden);
    EXPECT_EQ(rt.units.unit_bodies[2], &unit_body_fn);
  }
}

TEST(Registration, OverriddenSlotKeepsNoEntryAfterRegisterUnit) {
  Runtime rt(k32MiB);
  rt.register_unit(0, 0x08804000, 0x4000, unit_entry_fn, unit_body_fn);
  // A slot can be disabled before its unit arrives. The later registration then stores the body
  // but leaves the entry null.
  rt.disable_unit(1);
  rt.register_unit(1, 0x08808000, 0x4000, other_unit_entry, unit_body_fn);
  EXPECT_EQ(rt.units.unit_entries[1], nullptr);
  EXPECT_EQ(rt.units.unit_bodies[1], &unit_body_fn);
  rt.disable_unit(600);  // ignored
}

TEST(Registration, UnitGeometryRules) {
  Runtime rt(k32MiB);
  rt.register_unit(0, 0x08804000, 0x4000, nullptr, unit_body_fn);  // ignored: null entry
  rt.register_unit(0, 0x08804000, 0, unit_entry_fn, unit_body_fn);  // ignored: size 0
  rt.register_unit(512, 0x08804000, 0x4000, unit_entry_fn, unit_body_fn);
  rt.register_unit(3, 0x00004000, 0x4000, unit_entry_fn, unit_body_fn);  // start < slot*size
  EXPECT_EQ(rt.units.unit_size, 0u);

  // The view bits are dropped before the base is worked out. This is the first call here that
  // fixes the geometry, since the refused ones above left unit_size at 0.
  rt.register_unit(0, 0x48804000, 0x4000, unit_entry_fn, unit_body_fn);
  EXPECT_EQ(rt.units.unit_base, 0x08804000u);
  // The base is start - slot * size: 0x08814000 - 3 * 0x4000 = 0x08808000, which disagrees with
  // 0x08804000. One disagreement clears the whole table, including slot 0.
  rt.register_unit(3, 0x08814000, 0x4000, unit_entry_fn, unit_body_fn);  // another base
  EXPECT_FALSE(rt.units.units_enabled);
  EXPECT_EQ(rt.units.unit_size, 0u);
  EXPECT_EQ(rt.units.unit_entries[0], nullptr);
  EXPECT_EQ(rt.unit_entry(0x08804000), nullptr);
  rt.register_unit(0, 0x08804000, 0x4000, unit_entry_fn, unit_body_fn);  // off for good
  EXPECT_EQ(rt.units.unit_entries[0], nullptr);
}

struct EnvCase {
  const char* chain_depth;
  bool no_chain;
  u32 expected;
};

TEST(Registration, ChainDepthFromEnvironment) {
  // The number must fill the whole text and may be decimal, hex or octal, so "010" gives 8. 4096
  // is accepted, while 4097, trailing letters and empty text give the default of 48.
  const EnvCase cases[] = {
      {nullptr, false, 48}, {"4097", false, 48}, {"12abc", false, 48}, {"0x20", false, 32},
      {"4096", false, 4096}, {"010", false, 8}, {"", false, 48},      {"0x20", true, 0},
      {nullptr, true, 0},
  };
  for (const EnvCase& c : cases) {
    if (c.chain_depth) setenv("KELPRUN_CHAIN_DEPTH", c.chain_depth, 1);
    // Being set is enough, even to empty text, and it wins over a valid depth.
    if (c.no_chain) setenv("KELPRUN_NO_CHAIN", "", 1);
    // Must come after the setenv calls, because the limit is read while the Runtime is made.
    Runtime rt(k32MiB);
    EXPECT_EQ(rt.chain_depth_limit, c.expected) << (c.chain_depth ? c.chain_depth : "unset");
    unsetenv("KELPRUN_CHAIN_DEPTH");
    unsetenv("KELPRUN_NO_CHAIN");
  }
}

TEST(Registration, RecordErrorKeepsTheLastMessage) {
  Runtime rt(k32MiB);
  EXPECT_FALSE(rt.stopped());
  rt.record_error("first");
  rt.record_error("second");
  EXPECT_TRUE(rt.stopped());
  EXPECT_EQ(rt.error_text(), "second");
}

TEST(Registration, DiscImagePathIsWeaklyCanonical) {
  Runtime rt(k32MiB);
  // The path is normalised without needing to exist: "nowhere/.." cancels out and "." is dropped.
  rt.set_disc_image_path("/tmp/./nowhere/../disc.iso");
  EXPECT_EQ(rt.disc_image_path(), std::filesystem::path("/tmp/disc.iso"));
}

}  // namespace
}  // namespace kelprun

namespace kelprun {
namespace {

// The top-level step's one table answers what the unit entry and then the function lookup
// answer, after every order of registrations: units, stubs inside them, disabled slots,
// variants, and a unit of another geometry that gives the unit table up.
TEST(Registration, TopLevelTableAnswersAsTheUnitEntryThenTheLookup) {
  using Step = void (*)(Runtime&);
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Step units = [](Runtime& rt) {
    rt.register_unit(0, 0x08804000, 0x4000, unit_entry_fn, unit_body_fn);
    rt.register_function(0x08804000, unit_entry_fn, "recomp_unit_0000");
    rt.register_unit(1, 0x08808000, 0x4000, other_unit_entry, unit_body_fn);
    rt.register_function(0x08808010, other_unit_entry, "recomp_unit_0001");
  };
  const Step stub = [](Runtime& rt) { rt.register_function(0x08808100, fn_a, "sceCtrl::0x1F4011E6"); };
  const Step disable = [](Runtime& rt) { rt.disable_unit(0); };
  // Disables the slot before registering another unit for it, so slot 1 keeps no entry and its
  // addresses are answered by the function lookup.
  const Step variant = [](Runtime& rt) {
    rt.disable_unit(1);
    rt.register_unit(1, 0x08808000, 0x4000, unit_entry_fn, unit_body_fn);
    rt.register_function(0x08808020, unit_entry_fn, "recomp_unit_en_0001");
  };
  // The size 0x2000 differs from the 0x4000 already in use, which makes the Runtime drop its unit
  // table.
  const Step other_geometry = [](Runtime& rt) { rt.register_unit(0, 0x08900000, 0x2000, fn_b, unit_body_fn); };
  const Step map_only = [](Runtime& rt) { rt.register_function(0x00000004, fn_b, "return stub"); };
  const Case cases[] = {
      {"units", {units, map_only}},
      {"stub after the units", {units, stub}},
      {"stub before the units", {stub, units}},
      {"a disabled unit", {units, disable}},
      {"a variant", {units, stub, variant}},
      {"the unit table given up", {units, stub, other_geometry}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt(k32MiB);
    for (const Step step : c.steps) step(rt);
    // Picks the edges: below the units, the last word of slot 1 and the first address after it,
    // other views, unaligned values, and an address past the functions registered here. The loop
    // below adds every 0x40 bytes of both units, including the stub at 0x08808100.
    std::vector<u32> pcs = {0x00000004, 0x08800000, 0x0880BFFC, 0x0880C000, 0x48804010, 0x88808100,
                            0x08804002, 0x08808103, 0x0A000000};
    for (u32 pc = 0x08804000; pc < 0x0880C000; pc += 0x40) pcs.push_back(pc);
    for (const u32 pc : pcs) {
      // The expected answer is built from the two separate queries in their order of precedence,
      // so the test needs no table of results per case.
      RecompiledFunction expected = rt.unit_entry(pc);
      if (expected == nullptr) expected = rt.lookup_function(pc);
      EXPECT_EQ(rt.top_level_function(pc), expected) << std::hex << pc;
    }
  }
}

}  // namespace
}  // namespace kelprun
