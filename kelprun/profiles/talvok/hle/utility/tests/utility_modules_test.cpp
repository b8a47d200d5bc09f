#include "talvok/utility/utility_modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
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

}  // namespace
}  // namespace talvok
