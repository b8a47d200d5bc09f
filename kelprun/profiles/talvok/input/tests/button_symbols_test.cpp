/*
 * Checks that a button's symbol or name gives its PSP mask, and that near misses give 0.
 */
#include "talvok/input/button_prompts.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(PspButtonFromSymbol, MatchesExactlyOnly) {
  EXPECT_EQ(psp_button_from_symbol("×"), 0x4000u);
  EXPECT_EQ(psp_button_from_symbol("○"), 0x2000u);
  EXPECT_EQ(psp_button_from_symbol("□"), 0x8000u);
  EXPECT_EQ(psp_button_from_symbol("△"), 0x1000u);
  EXPECT_EQ(psp_button_from_symbol("L"), 0x100u);
  EXPECT_EQ(psp_button_from_symbol("R"), 0x200u);
  EXPECT_EQ(psp_button_from_symbol("START"), 0x8u);
  EXPECT_EQ(psp_button_from_symbol("SELECT"), 0x1u);
  // Only the exact spelling counts: a change of case is already enough for no match.
  EXPECT_EQ(psp_button_from_symbol("Start"), 0u);
  EXPECT_EQ(psp_button_from_symbol("l"), 0u);
  EXPECT_EQ(psp_button_from_symbol(""), 0u);
}

}  // namespace
}  // namespace talvok
