// Which grade a picture gets and which graphics passes run on it, for every kind of picture.
#include <gtest/gtest.h>

#include "present/graphics_passes.h"

namespace talvok {
namespace {

// The flags in kind are, in order, alternate art, host screen, light frame and bloom resources, as
// the case names show. effects is a bit mask: 1 sharpen, 2 bloom, 4 occlusion.
struct ChoiceCase {
  const char* name;
  bool graphics;
  PictureKind kind;
  int grade;
  bool passes;
  u32 effects;
};

TEST(GraphicsChoice, GradeAndEffectsFollowThePictureAndTheSettings) {
  // A host screen overrides alternate art and gets no passes. Alternate art keeps its grade with
  // graphics off, but a light frame runs no passes even with graphics on. Without bloom resources,
  // 7 drops to 5.
  const ChoiceCase cases[] = {
      {"plain", false, {}, kGradePlain, false, 0},
      {"graphics", true, {false, false, false, true}, kGradeGraphics, true, 7},
      {"graphics without bloom resources", true, {}, kGradeGraphics, true, 5},
      {"host screen", true, {false, true, false, true}, kGradePlain, false, 0},
      {"alternate art", true, {true, false, false, true}, kGradeAltArt, true, 7},
      {"alternate art, graphics off", false, {true, false, false, true}, kGradeAltArt, false, 0},
      {"alternate art on a light frame", true, {true, false, true, true}, kGradeAltArtLight, false, 0},
      {"alternate art, host screen", true, {true, true, false, true}, kGradePlain, false, 0},
  };
  GraphicsSettings settings;
  // Sharpen and bloom keep their defaults, which must be non-zero for the expected 7.
  settings.graphics_occlusion = true;
  for (const ChoiceCase& c : cases) {
    settings.graphics = c.graphics;
    const GraphicsChoice choice = choose_graphics(settings, c.kind);
    EXPECT_EQ(choice.grade, c.grade) << c.name;
    EXPECT_EQ(choice.passes, c.passes) << c.name;
    EXPECT_EQ(choice.effects, c.effects) << c.name;
  }
}

TEST(GraphicsChoice, EachEffectFollowsItsOwnSetting) {
  // Bloom resources are present, so the bloom setting alone decides bit 2.
  const PictureKind kind{false, false, false, true};
  struct EffectCase {
    int sharpen;
    int bloom;
    bool occlusion;
    u32 effects;
  };
  const EffectCase cases[] = {{0, 0, false, 0}, {1, 0, false, 1}, {0, 100, false, 2}, {0, 0, true, 4}, {30, 50, true, 7}};
  for (const EffectCase& c : cases) {
    // The graphics switch is not set here, so the non-zero cases rely on its default being on.
    GraphicsSettings settings;
    settings.graphics_sharpen = c.sharpen;
    settings.graphics_bloom = c.bloom;
    settings.graphics_occlusion = c.occlusion;
    EXPECT_EQ(choose_graphics(settings, kind).effects, c.effects) << c.sharpen << " " << c.bloom << " " << c.occlusion;
  }
}

}  // namespace
}  // namespace talvok
