// Boost mode as the fighters' queries answer it: the fighter's (its owner's) boost word, and
// the event block's override word that holds every fighter in boost.
#include <gtest/gtest.h>

#include "fighters_guest.h"

namespace fighters_test {
namespace {

constexpr u32 kFighter = GuestCall::kInput + 0x40000, kOwner = kFighter + 0x3000;
constexpr u32 kState = 528, kBoostActive = 680, kOwnerWord = 11356, kOverride = 368;

TEST(ChrStatus, TheOverrideWordHoldsEveryFighterInBoost) {
  FightersGuest g;
  for (u32 w = 0; w < 0x6000; w += 4) g.store(kFighter + w, 0);
  g.store(kOwner + kBoostActive, 1);
  const u32 override_word = symbols::sym_GameEventBlock + kOverride;
  struct Case {
    const char* name;
    u32 fighter, boost, owner, override_value, want;
  };
  const Case cases[] = {{"no boost", kFighter, 0, 0, 0, 0},
                        {"boost word 1", kFighter, 1, 0, 0, 1},
                        {"boost word 2 is not boost", kFighter, 2, 0, 0, 0},
                        {"a companion in its owner's boost", kFighter, 0, kOwner, 0, 1},
                        {"the override word", kFighter, 0, 0, 1, 1},
                        {"the override word for a companion", kFighter, 0, kOwner, 5, 1},
                        {"no fighter, even with the override", 0, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    g.store(kFighter + kBoostActive, c.boost);
    g.store(kFighter + kOwnerWord, c.owner);
    g.store(kFighter + kState, c.owner != 0 ? 0x8u : 0u);
    g.store(override_word, c.override_value);
    EXPECT_EQ(g.call(symbols::sym_ChrInBoostMode, {c.fighter}), c.want) << c.name;
  }
}

}  // namespace
}  // namespace fighters_test
