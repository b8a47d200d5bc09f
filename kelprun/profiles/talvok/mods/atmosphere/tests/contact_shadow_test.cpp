/*
 * Holds contact_shadow to a table of strengths and heights: on the floor the centre alpha is
 * contact * 255 and the inner alpha 0.7 of that, at height 0.9 both are down to a quarter, and at
 * 1.8 there is no shadow.
 */
#include "talvok/stage_look/contact_shadow.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ContactShadow, FadesAndShrinksWithTheFightersHeight) {
  struct Case {
    float contact, height;
    bool shadow;
    float centre, inner, radius;
  } cases[] = {
      {0.45f, 0, true, 114.75f, 80.325f, 0.36f},
      {0.45f, -0.5f, true, 114.75f, 80.325f, 0.36f},  // below the floor counts as on it
      {0.45f, 0.9f, true, 0.45f * 255 * 0.25f, 0.7f * 0.45f * 255 * 0.25f, 0.2970f},
      {0.45f, 1.8f, false, 0, 0, 0},
      {0.45f, 1.7f, false, 0, 0, 0},  // fainter than 2 of 255
      {0, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<ContactShadow> s = contact_shadow(c.contact, c.height);
    // A mismatch ends the test here, before the missing value could be read.
    ASSERT_EQ(s.has_value(), c.shadow) << c.height;
    if (!s) continue;
    EXPECT_NEAR(s->centre_alpha, c.centre, 1e-4) << c.height;
    EXPECT_NEAR(s->inner_alpha, c.inner, 1e-4) << c.height;
    EXPECT_NEAR(s->radius, c.radius, 1e-6) << c.height;
  }
}

}  // namespace
}  // namespace talvok
