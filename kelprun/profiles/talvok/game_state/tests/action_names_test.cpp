/*
 * Checks that a number with a name of its own gets that label whatever the kind, and that other
 * numbers fall back on the kind: action 0 reads "Guard" for kind 5, while action 1 stays "Walk"
 * with kind 4. Neighbours such as 147 and 148, or 389 and 390, pin where a name begins or ends.
 */
#include "talvok/game_state/action_names.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ActionNames, NamedNumbersThenTheKindDecides) {
  struct Case {
    kelprun::u32 action;
    int kind;
    std::string_view label;
  };
  const Case cases[] = {
      {2, 0, "Move"},  // next to walking, but not named
      {22, 0, "Walk"},
      {1, 4, "Walk"},  // a name wins over the kind
      {23, 0, "Dash"},
      {54, 0, "Ruzi Burst"},
      {148, 0, "Light attack (down)"},
      {147, 0, "Move"},
      {177, 0, "Spirit release"},
      {228, 0, "Move"},
      {229, 0, "Spirit art"},
      {256, 0, "Combo"},
      {272, 0, "Combo"},
      {273, 1, "Attack"},
      {0, 3, "Attack"},
      {0, 4, "Hit"},
      {0, 5, "Guard"},
      {0, 6, "Move"},
      {385, -1, "Move"},
      {386, 0, "Power up"},
      {389, 0, "Power up"},
      {390, 0, "Move"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(action_label(c.action, c.kind), c.label) << c.action << " kind " << c.kind;
  }
  EXPECT_EQ(action_name(2), "Move");
  EXPECT_EQ(action_name(22), "Walk");
  EXPECT_EQ(action_name(160), "Strong attack");
}

}  // namespace
}  // namespace talvok
