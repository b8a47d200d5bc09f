#include "talvok/utility/utility_modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/utility/utility.h"
#include "talvok/utility/utility_state.h"

namespace talvok {
namespace {

using kelprun::u32;

class UtilityModules : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::boot_test_kernel(rt);
    reset_utility();
    UtilityHooks hooks;
    hooks.atrac_set_context_memory = [this](u32 address) { atrac.push_back(address); };
    set_utility_hooks(hooks);
    install_utility(rt);
  }
  void TearDown() override {
    reset_utility();
    test_support::end_test_kernel();
  }

  kelprun::Runtime rt{0x2000000};
  std::vector<u32> atrac;
};

TEST_F(UtilityModules, Atrac3PlusReservesItsMemoryAndTellsAtrac) {
  EXPECT_EQ(load_utility_module(kModuleAtrac3Plus), kModulePrerequisiteMissing);
  EXPECT_EQ(load_utility_module(0x300), 0u);
  EXPECT_EQ(load_utility_module(kModuleAtrac3Plus), 0u);
  const auto& loaded = utility_state().loaded_modules;
  EXPECT_EQ(loaded.at(0x300), 0u);  // needs no memory
  const u32 address = loaded.at(kModuleAtrac3Plus);
  EXPECT_NE(address, 0u);
  EXPECT_EQ(address % 256, 0u);
  EXPECT_EQ(atrac, std::vector<u32>{address});
  // The next reservation lies past this module's 0x8000 bytes.
  EXPECT_EQ(load_utility_module(0x304), 0u);
  EXPECT_GE(loaded.at(0x304), address + 0x8000);
  EXPECT_EQ(load_utility_module(kModuleAtrac3Plus), kModuleAlreadyLoaded);
  EXPECT_EQ(atrac.size(), 1u);
}

TEST_F(UtilityModules, TheTableHoldsEveryModuleOnceWithKnownPrerequisites) {
  const auto table = utility_module_table();
  EXPECT_EQ(table.size(), 31u);
  for (const UtilityModule& m : table) {
    EXPECT_EQ(find_utility_module(m.id), &m) << m.name;
    for (u32 p : m.prerequisites) {
      if (p != 0) {
        EXPECT_NE(find_utility_module(p), nullptr) << m.name;
      }
    }
  }
  EXPECT_EQ(find_utility_module(0x109), nullptr);
  EXPECT_EQ(module_load_delay(0x3FF), 130u);
  EXPECT_EQ(module_load_delay(0x100), 25000u);
}

// The network's dialogs have no network behind them: every one of their calls is refused as
// a dialog in the wrong state, the run goes on and no other dialog opens.
TEST_F(UtilityModules, NetworkDialogsAreRefused) {
  const u32 nids[] = {0x4DB1E739, 0x6332AA39, 0x91E70E35, 0xF88155F6, 0x16D02AF0, 0x86ABDB1B,
                      0xF3FBC572, 0xE19C97D6, 0xCDC3AA41, 0xBDA7D894, 0x05AFB9E4, 0xF5CE1134};
  for (const u32 nid : nids) {
    rt.context.v0() = 0;
    ASSERT_TRUE(test_support::call_handler(rt, "sceUtility", nid, {0x08900000, 2})) << std::hex << nid;
    EXPECT_EQ(rt.context.v0(), 0x80110001u) << std::hex << nid;
  }
  EXPECT_FALSE(rt.stopped());
  EXPECT_EQ(utility_state().msg.status, DialogStatus::kNone);
}

}  // namespace
}  // namespace talvok
