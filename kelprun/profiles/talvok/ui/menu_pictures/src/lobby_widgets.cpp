/*
 * Draws the small parts of the lobby screens straight onto the canvas: badges, fighter faces and
 * plates, ping bars and callouts. The badge functions choose text and colours and leave the
 * drawing to draw_badge, whose returned width lets a caller place the next item. Faces and plates
 * take their cells from the shared lobby face set, which loads on first use.
 */
#include "talvok/menu_pictures/lobby_widgets.h"

#include <algorithm>

#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/rank_colours.h"

namespace talvok {
namespace {

int scaled_width(const std::string& s, float scale) {
  return static_cast<int>(static_cast<float>(text_width(s)) * scale + 0.5f);
}

}  // namespace

// Two overlapping rectangles, each a pixel shorter at both ends in one direction, leave the four
// corner pixels bare and so round the badge. The text has 5 pixels on either side.
int draw_badge(Canvas& canvas, int x, int y, const std::string& text, u32 background, u32 colour, float scale) {
  const int w = scaled_width(text, scale);
  const int h = static_cast<int>(static_cast<float>(pgf_text_height(canvas_pgf_font())) * scale + 0.5f);
  canvas_fill_rect(canvas, x + 1, y, w + 8, h + 2, background);
  canvas_fill_rect(canvas, x, y + 1, w + 10, h, background);
  text_scaled(canvas, x + 5, y + 1, text, colour, scale, false);
  return w + 10;
}

int draw_mode_badge(Canvas& canvas, int x, int y, const std::string& mode, float scale) {
  if (mode == "RANKED") return draw_badge(canvas, x, y, "RANKED", 0xFFC8A040, 0xFF201808, scale);
  // Any mode other than exactly "RANKED" is shown as casual.
  return draw_badge(canvas, x, y, "CASUAL", 0xFF3088D0, 0xFFF1F4F8, scale);
}

int draw_rank_badge(Canvas& canvas, int x, int y, const std::string& rank, float scale) {
  const std::string text = rank.empty() ? "UNRANKED" : rank;
  // "UNRANKED" is not in the colour table, so it gets the default grey with light text.
  return draw_badge(canvas, x, y, text, rank_colour(text), is_top_rank(text) ? 0xFF201808 : 0xFFF1F4F8, scale);
}

void draw_face(Canvas& canvas, const std::string& code, int x, int y, int size) {
  canvas_fill_rect(canvas, x - 1, y - 1, size + 2, size + 2, 0xFFC8A040);
  const LobbyFace* face = face_entry(code);
  const MenuPicture& sheet = lobby_face_set().icon_sheet;
  // The cell comes from disc data, so it is checked against the sheet before drawing; a plain
  // square stands in when it does not fit.
  if (face == nullptr || !rect_inside(sheet, face->icon_x, face->icon_y, 50, 50)) {
    canvas_fill_rect(canvas, x, y, size, size, 0xFF203040);
  } else if (size == 50) {
    canvas_draw_picture(canvas, sheet, face->icon_x, face->icon_y, 50, 50, x, y, 255);
  } else {
    canvas_draw_picture_scaled(canvas, sheet, face->icon_x, face->icon_y, 50, 50, x, y, size, size, 255);
  }
}

void draw_face_plate(Canvas& canvas, const std::string& code, int x, int y) {
  const LobbyFace* face = face_entry(code);
  const MenuPicture& sheet = lobby_face_set().plate_sheet;
  // Unlike draw_face, this leaves the canvas untouched when there is no plate.
  if (face == nullptr || !rect_inside(sheet, face->plate_x, face->plate_y, face->plate_w, face->plate_h)) return;
  canvas_fill_rect(canvas, x - 2, y - 1, face->plate_w + 4, face->plate_h + 2, 0xB0F0ECE0);
  canvas_draw_picture(canvas, sheet, face->plate_x, face->plate_y, face->plate_w, face->plate_h, x, y, 255);
}

void draw_ping_bars(Canvas& canvas, int x, int y, int ping_ms) {
  int lit = 0;
  u32 colour = 0;
  // A negative ping lights no bar. 59 lights four and 60 three, both green; 150 lights two in
  // yellow, and 200 or more lights one in red.
  if (ping_ms >= 0) {
    lit = ping_ms < 60 ? 4 : ping_ms < 120 ? 3 : ping_ms < 200 ? 2 : 1;
    colour = ping_ms < 120 ? 0xFF60E070 : ping_ms < 200 ? 0xFFF0C040 : 0xFFF06050;
  }
  for (int i = 0; i < 4; ++i) {
    // The bars share their bottom edge at y + 9 and grow by 2: the first is 3 high, the last 9.
    const int top = y + 6 - 2 * i;
    canvas_fill_rect(canvas, x + 4 * i, top, 3, y + 9 - top, i < lit ? colour : 0x70FFFFFF);
  }
}

void draw_callout(Canvas& canvas, int px, int py, const std::string& text) {
  const int w = static_cast<int>(static_cast<float>(text_width(text)) * 0.8f + 0.5f) + 16;
  const int x0 = px - w / 2;
  // Keeps the box between 4 and 476: a box 96 wide centred on 470 would start at 422 and is moved
  // to 380.
  const int x = x0 > 476 - w ? 476 - w : std::max(x0, 4);
  const int t = py - 23;
  canvas_fill_rect(canvas, x + 1, t + 1, w, 18, 0x60000000);
  canvas_fill_rect(canvas, x, t, w, 18, 0xF8FFFFF4);
  canvas_fill_rect(canvas, x, t, w, 1, 0xFFC8A040);
  canvas_fill_rect(canvas, x, t + 17, w, 1, 0xFFC8A040);
  // The pointer's rows shrink from 10 to 2 pixels around px, not around the box, so it still marks
  // the spot when the box was moved.
  for (int k = 0; k < 5; ++k) canvas_fill_rect(canvas, px - 5 + k, py - 5 + k, 10 - 2 * k, 1, 0xF8FFFFF4);
  text_scaled(canvas, x + 8, t + 3, text, 0xFF182838, 0.8f, false);
}

}  // namespace talvok
