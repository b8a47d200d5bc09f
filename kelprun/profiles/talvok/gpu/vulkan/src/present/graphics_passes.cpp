/*
 * Turns the settings and the kind of picture into a grade and a set of effect bits; a host screen
 * keeps the plain grade and gets no passes.
 */
#include "present/graphics_passes.h"

namespace talvok {

GraphicsChoice choose_graphics(const GraphicsSettings& settings, const PictureKind& kind) {
  GraphicsChoice choice;
  if (kind.alt_art && !kind.host_screen) {
    if (kind.light_frame) {
      choice.grade = kGradeAltArtLight;
    } else {
      choice.grade = kGradeAltArt;
      choice.passes = settings.graphics;
    }
  } else if (!kind.host_screen && settings.graphics) {
    choice.grade = kGradeGraphics;
    choice.passes = true;
  }
  // With sharpening and occlusion on but no bloom, effects becomes 1 | 4 = 5.
  if (choice.passes) {
    if (settings.graphics_sharpen > 0) choice.effects |= kSharpenEffect;
    if (settings.graphics_bloom > 0 && kind.bloom_ready) choice.effects |= kBloomEffect;
    if (settings.graphics_occlusion) choice.effects |= kOcclusionEffect;
  }
  return choice;
}

}  // namespace talvok
