// The platform glue's power flags, video memory and clear colour on the booted kernel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_platform_program_program.h"
#include "support/booted_run.h"
#include "talvok/system/system.h"

namespace {

using kelprun::u32;

constexpr u32 kHeapBlock = 0xEEEEEEEEu;
constexpr u32 kNull = 0xFFFFFFFFu;

TEST(GamePlatform, PowerFlagsVideoMemoryClearColourAndDate) {
  // The power thread sleeps for ever: the run ends at its cap.
  const test_support::RecompiledRun run = test_support::run_booted(
      game_platform_program_program(),
      [](kelprun::Runtime& runtime) { talvok::install_system(runtime); }, 200000);
  std::vector<u32> words(run.result.size() / 4);
  std::memcpy(words.data(), run.result.data(), words.size() * 4);
  // clang-format off
  const std::vector<u32> expected = {
      0x14, 100,   // start-up: external power, a battery; the host's 100 percent
      0x15, 57,    // external, battery present; the marks are cleared, resumed stays
      0x29, 20,    // suspending, battery low; external and present follow their bits
      0x40, 100,   // resume complete clears the resumed bit; resuming
      0x85, 5,     // standby on external power; resumed stays until a resume completes
      0x01, 0,     // nothing
      0xCC000, 0xCC070, 0x270,          // linear video memory, sizes in steps of 16
      kHeapBlock, kHeapBlock, 2,        // past the end: main-heap blocks
      1,                                // freeing video memory does nothing
      kNull, 0xFFFFFFFFu,               // a size beyond everything: none, the total full
      0xCC000,                          // the next load phase starts over
      0x564512, 0x80FFFFFFu,
      2010u << 16 | 1u << 8 | 1u,       // the test clock's local date, 2010-01-01
      1, 0, 0, 1, 4,                    // the allocators: aligned, 65 bytes take 128
      0};                               // all given back
  // clang-format on
  ASSERT_GE(words.size(), expected.size());
  EXPECT_EQ(
      std::vector<u32>(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(expected.size())),
      expected);
}

}  // namespace
