/*
 * Builds the picture behind the rest of the screen in two layers. The costly still part is drawn
 * once and kept with the shared setup pictures; each frame copies it, then adds the moving specks
 * and, when loaded, the character. Without a disc background a violet gradient and a glow take its
 * place.
 */
#include <algorithm>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/rising_particles.h"
#include "talvok/setup_screen/setup_frame.h"
#include "talvok/setup_screen/setup_pictures.h"

namespace talvok {
namespace {

constexpr u32 kDuotoneDark = 0xFF120A1C;
constexpr u32 kDuotoneLight = 0xFF9A3C78;

}  // namespace

void setup_duotone(Canvas& canvas) {
  static const LuminanceRamp ramp(kDuotoneDark, kDuotoneLight);
  for (u32& p : canvas.pixels) p = 0xFF000000u | ramp(p);
}

namespace {

void draw_still_backdrop(Canvas& canvas, const SetupPictures& pictures) {
  if (pictures.background.loaded()) {
    canvas_draw_picture(canvas, pictures.background, 0, 0, std::min(pictures.background.width, Canvas::kWidth),
                        std::min(pictures.background.height, Canvas::kHeight), 0, 0, 255);
    // Recolours the whole canvas, so it must come before the veil and the cyan glow, which would
    // otherwise lose their own colours.
    setup_duotone(canvas);
    canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0x901A0E24, 0x802D1228);
  } else {
    canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0xFF1A0E24, 0xFF2D1228);
    canvas_glow(canvas, 120, 230, 170, 0x50601848);
  }
  canvas_glow(canvas, 400, 150, 130, 0x3048E4FF);
}

}  // namespace

void draw_setup_backdrop(Canvas& canvas, int anim_tick) {
  SetupPictures& pictures = setup_pictures();
  // Resetting or reloading the pictures also empties this cache, so the next frame draws it again
  // from the new background.
  if (!pictures.still_backdrop) {
    pictures.still_backdrop.emplace();
    draw_still_backdrop(*pictures.still_backdrop, pictures);
  }
  canvas.pixels = pictures.still_backdrop->pixels;
  draw_rising_particles(canvas, anim_tick);
  const MenuPicture& character = pictures.character;
  if (character.loaded()) {
    // Its bottom-right corner at (510, 282): the canvas edge cuts 30 columns and 10 rows.
    canvas_draw_picture(canvas, character, 0, 0, character.width, character.height, 510 - character.width,
                        282 - character.height, 255);
  }
}

}  // namespace talvok
