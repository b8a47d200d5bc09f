// The awareness record's release: every list's nodes back in the pool, the record back on
// the heap, the fighter's word cleared.
#include <gtest/gtest.h>

#include "fighters_guest.h"
#include "guest_fighter_area.h"

namespace fighters_test {
namespace {

constexpr u32 kAwareness = 11120;

TEST(CpuAwareness, DestroyReturnsNodesAndRecord) {
  FightersGuest g;
  for (u32 w = 0; w < 11712; w += 4) g.store(kFighter + w, 0);
  const u32 before = g.call(symbols::sym_awareness_start, {kFighter, 4});
  ASSERT_NE(g.load(kFighter + kAwareness), 0u);
  EXPECT_EQ(g.call(symbols::sym_nodes_in_use, {}), 12u);
  g.call(symbols::sym_CpuAwarenessDestroy, {kFighter});
  EXPECT_EQ(g.load(kFighter + kAwareness), 0u);
  EXPECT_EQ(g.call(symbols::sym_nodes_in_use, {}), 0u);
  EXPECT_EQ(g.call(symbols::sym_heap_used_blocks, {}), before);
  g.call(symbols::sym_CpuAwarenessDestroy, {kFighter});  // without a record: nothing
  EXPECT_EQ(g.call(symbols::sym_heap_used_blocks, {}), before);
}

}  // namespace
}  // namespace fighters_test
