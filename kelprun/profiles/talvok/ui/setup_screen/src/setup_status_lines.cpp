/*
 * Paints the status panel from the model, which it only reads. The panel's ground goes down first,
 * then the fixed rows of text and chips, then the three buttons. The state numbers are turned into
 * words and colours by two small functions, and a single chip routine measures, cuts and paints
 * the result. Text of unknown length is fitted to a width before it is drawn, so long names and
 * messages do not push the layout about.
 */
#include <string>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/setup_screen/setup_frame.h"
#include "talvok/setup_screen/setup_pictures.h"

namespace talvok {
namespace {

// Has no alpha of its own: each use puts the opacity it wants into the top byte.
constexpr u32 kAccent = 0x48E4FF;
constexpr u32 kCyan = 0xFF48E4FF;
constexpr u32 kRed = 0xFFE8304C;
constexpr u32 kDarkText = 0xFF0A1420;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kDetail = 0xFFA898B8;
// Lines start at x 24, so they end at 300, the same right edge as the chips (86 + 214).
constexpr int kLineWidth = 276;

struct Chip {
  std::string text;
  u32 chip;
  u32 ink;
};

Chip disc_chip(const SetupScreenModel& model) {
  switch (model.disc_state) {
    case 1: return {"READY (QXRV-52804 v1.01)", kCyan, kDarkText};
    case 2: return {"WARNING (v1.00 \u2014 v1.01 DLC ISO recommended)", 0xFFFFB238, kDarkText};
    case 3: return {"INVALID \u2014 " + model.disc_message, kRed, kWhite};
    // Also the answer for a fresh model, whose disc_state is 0, and for numbers not listed.
    default: return {"MISSING \u2014 Select .ISO file", kRed, kWhite};
  }
}

Chip eboot_chip(const SetupScreenModel& model) {
  switch (model.eboot_state) {
    case 1: return {"READY (" + model.eboot_message + ")", kCyan, kDarkText};
    case 2: return {"WRONG FILE (" + model.eboot_message + ")", kRed, kWhite};
    default: return {"MISSING (Place decrypted EBOOT.BIN in game/)", kRed, kWhite};
  }
}

void fitted_line(Canvas& canvas, int y, const std::string& text, u32 colour, int size) {
  gdi_text(canvas, 24, y, fit_gdi_text(canvas, text, kLineWidth, size), colour, size, true);
}

void draw_panel(Canvas& canvas) {
  const MenuPicture& panels = setup_pictures().panels;
  // Both branches are given the same 300 x 190 area at (12, 34), so the accent lines below fit
  // either one.
  if (panels.loaded()) {
    draw_picture_slice(canvas, panels, 2, 2, 184, 194, 10, 12, 34, 300, 190, 240);
  } else {
    canvas_gradient_rect(canvas, 12, 34, 300, 190, 0xF0241430, 0xF0160C20);
  }
  canvas_fill_rect(canvas, 15, 37, 294, 1, 0xC0000000u | kAccent);
  canvas_fill_rect(canvas, 15, 220, 294, 1, 0x60000000u | kAccent);
  canvas_fill_rect(canvas, 15, 38, 1, 182, 0x80000000u | kAccent);
  canvas_fill_rect(canvas, 308, 38, 1, 182, 0x60000000u | kAccent);
}

void draw_button(Canvas& canvas, const SetupScreenModel& model, int b) {
  static constexpr const char* kLabels[] = {"Browse for ISO...", "Launch Game", "Exit"};
  const int x = 22 + 95 * b, y = 190, w = 89, h = 24;
  // Only the launch button can be disabled; the other two work in every state.
  const bool enabled = b != 1 || model.launch_ready;
  const bool focused = b == model.focus;
  u32 label = 0xFF0A1420;
  // A focused button that is disabled goes to the other branch. With focus 1 and launch_ready
  // false it gets the dark fill, the full cyan outline and the grey label, so the focus stays
  // visible without promising a launch.
  if (focused && enabled) {
    canvas_gradient_rect(canvas, x, y, w, h, 0xFF7AF0FF, 0xFF1EB4DC);
    canvas_fill_rect(canvas, x, y, w, 1, 0xFFE0FCFF);
    canvas_fill_rect(canvas, x, y + h - 1, w, 1, 0xFF0A6A88);
  } else {
    // Focus wins over hover, so a button that has both never takes the hover look.
    const bool hot = b == model.hover && !focused;
    if (hot) {
      canvas_gradient_rect(canvas, x, y, w, h, 0xF0402858, 0xF0281840);
    } else {
      canvas_gradient_rect(canvas, x, y, w, h, 0xF0281838, 0xF0180E24);
    }
    const u32 outline = focused ? 0xFF48E4FF : hot ? 0xC048E4FF : 0x6048E4FF;
    canvas_fill_rect(canvas, x, y, w, 1, outline);
    canvas_fill_rect(canvas, x, y + h - 1, w, 1, outline);
    canvas_fill_rect(canvas, x, y, 1, h, outline);
    canvas_fill_rect(canvas, x + w - 1, y, 1, h, outline);
    label = enabled ? 0xFFF0F4FF : 0xFF6A5A78;
  }
  const int text_w = gdi_text(canvas, 0, 0, kLabels[b], label, 11, false);
  // Centred by the measured width: a label 49 wide starts 20 pixels into the 89 pixel button.
  gdi_text(canvas, x + (w - text_w) / 2, 195, kLabels[b], label, 11, true);
}

}  // namespace

int draw_status_chip(Canvas& canvas, int x, int y, const std::string& text, u32 chip_colour, u32 text_colour,
                     int max_width) {
  // The 12 are 6 pixels of padding on each side; a chip of 214 leaves 202 for its text.
  const int inner = max_width - 12;
  // A text too wide at size 10 is tried at 9 before anything is cut off, so less of a long message
  // is lost.
  const int size = gdi_text(canvas, 0, 0, text, text_colour, 10, false) > inner ? 9 : 10;
  const std::string fitted = fit_gdi_text(canvas, text, inner, size);
  const int g = gdi_text(canvas, 0, 0, fitted, text_colour, size, false);
  canvas_fill_rect(canvas, x + 1, y, g + 10, 14, chip_colour);
  // The side columns are two rows shorter than the body, which leaves the four corner pixels
  // unpainted and makes the chip look rounded.
  canvas_fill_rect(canvas, x, y + 1, 1, 12, chip_colour);
  canvas_fill_rect(canvas, x + g + 11, y + 1, 1, 12, chip_colour);
  canvas_fill_rect(canvas, x + 1, y, g + 10, 1, 0x50FFFFFF);
  canvas_fill_rect(canvas, x + 1, y + 13, g + 10, 1, 0x40000000);
  gdi_text(canvas, x + 6, y + 1, fitted, text_colour, size, true);
  // One column on each side of a body g + 10 wide, so g = 100 gives a chip of 112.
  return g + 12;
}

void setup_status_lines(Canvas& canvas, const SetupScreenModel& model) {
  draw_panel(canvas);
  gdi_text(canvas, 24, 43, "REQUIRED DISC", kCyan, 9, true);
  fitted_line(canvas, 55, "Talvok: Quorrin 7  [JPN v1.01 \u2022 QXRV-52804]", kWhite, 12);
  canvas_fill_rect(canvas, 24, 75, kLineWidth, 1, 0x50000000u | kAccent);
  gdi_text(canvas, 24, 82, "ISO IMAGE", kCyan, 9, true);
  const Chip disc = disc_chip(model);
  draw_status_chip(canvas, 86, 81, disc.text, disc.chip, disc.ink, 214);
  if (model.image_name.empty()) {
    fitted_line(canvas, 99, "No disc image chosen", 0xFF9A8AA8, 11);
  } else {
    fitted_line(canvas, 99, model.image_name, 0xFFF0F4FF, 11);
  }
  fitted_line(canvas, 113,
              model.image_folder.empty() ? "Browse for your own dump of the Japanese disc (.iso)" : model.image_folder,
              kDetail, 9);
  canvas_fill_rect(canvas, 24, 129, kLineWidth, 1, 0x30000000u | kAccent);
  gdi_text(canvas, 24, 136, "BOOT EBOOT", kCyan, 9, true);
  const Chip eboot = eboot_chip(model);
  draw_status_chip(canvas, 86, 135, eboot.text, eboot.chip, eboot.ink, 214);
  // A wrong file brings the hint too, not just a missing one.
  if (model.eboot_state != 1) {
    fitted_line(canvas, 153, "game/README.txt says how to dump it; checked again as you add it.", kDetail, 9);
  }
  for (int b = 0; b < 3; ++b) draw_button(canvas, model, b);
}

}  // namespace talvok
