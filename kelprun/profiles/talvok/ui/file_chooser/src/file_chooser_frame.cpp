/*
 * Draws the chooser onto a 480 x 272 canvas and maps points of that picture back to rows and
 * buttons. The drawing and the hit tests use the same layout constants, so moving a row or button
 * here moves its clickable area with it. Drawing only reads the chooser and expects top and
 * selected to be in range already. Later calls paint over earlier ones, so the background comes
 * first.
 */
#include "talvok/file_chooser/file_chooser_frame.h"

#include <algorithm>
#include <string>

#include "talvok/canvas/gdi_text.h"

namespace talvok {
namespace {

// Has no top byte; each use ORs in its own, while kCyan is the same colour with 0xFF there.
constexpr u32 kAccent = 0x48E4FF;
constexpr u32 kCyan = 0xFF48E4FF;
constexpr int kListTop = 48;
constexpr int kRowHeight = 13;
constexpr int kListLeft = 14;
constexpr int kListWidth = 444;
constexpr int kButtonTop = 246;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 20;
// Indexed by button, 0 for Open and 1 for Cancel, the numbers chooser_button_at returns.
constexpr int kButtonLeft[] = {320, 396};

void draw_header(Canvas& canvas) {
  canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, 25, 0xF8100818, 0xF01A0E24);
  canvas_fill_rect(canvas, 0, 25, Canvas::kWidth, 1, 0xFF000000u | kAccent);
  canvas_fill_rect(canvas, 0, 26, Canvas::kWidth, 2, 0x40000000u | kAccent);
  gdi_text(canvas, 12, 5, fit_gdi_text(canvas, kChooserTitle, 456, 12), 0xFFFFFFFF, 12, true);
}

void draw_row(Canvas& canvas, const ChooserEntry& entry, int y, bool selected, bool hot) {
  // The selection hides the hover light when both fall on one row.
  if (selected) {
    canvas_fill_rect(canvas, kListLeft, y, kListWidth, kRowHeight, 0xFF1EB4DC);
  } else if (hot) {
    canvas_fill_rect(canvas, kListLeft, y, kListWidth, kRowHeight, 0x30FFFFFF);
  }
  const bool parent = entry.name == "..";
  // The name goes through display_name because it may hold bytes that are not UTF-8.
  const std::string text = parent ? ".. (up one folder)" : display_name(entry.name) + (entry.folder ? "/" : "");
  const u32 ink = selected ? 0xFF0A1420 : entry.folder ? 0xFF9AE8FF : 0xFFF0F4FF;
  gdi_text(canvas, kListLeft + 6, y + 1, fit_gdi_text(canvas, text, kListWidth - 12, 10), ink, 10, true);
}

void draw_list(Canvas& canvas, const FileChooser& chooser, int hover_row) {
  const int height = kChooserRows * kRowHeight + 4;
  canvas_gradient_rect(canvas, 12, kListTop - 2, 456, height, 0xF0241430, 0xF0160C20);
  canvas_fill_rect(canvas, 12, kListTop - 2, 456, 1, 0x60000000u | kAccent);
  canvas_fill_rect(canvas, 12, kListTop - 3 + height, 456, 1, 0x60000000u | kAccent);
  const int count = static_cast<int>(chooser.entries.size());
  for (int row = 0; row < kChooserRows && chooser.top + row < count; ++row) {
    const int index = chooser.top + row;
    draw_row(canvas, chooser.entries[static_cast<std::size_t>(index)], kListTop + row * kRowHeight,
             index == chooser.selected, row == hover_row);
  }
  // A list that fits needs no scroll bar, and leaving here also keeps the division by count -
  // kChooserRows below from dividing by zero.
  if (count <= kChooserRows) return;
  const int track = kChooserRows * kRowHeight;
  // The thumb's share of the track is the share of entries shown, but at least 8 high. With 47
  // entries it is 182 * 14 / 47 = 54; at the last top, 33, it starts at 48 + 128 = 176 and ends at
  // 230, the bottom of the track.
  const int thumb = std::max(8, track * kChooserRows / count);
  const int at = kListTop + (track - thumb) * chooser.top / (count - kChooserRows);
  canvas_fill_rect(canvas, 461, kListTop, 4, track, 0x30FFFFFF);
  canvas_fill_rect(canvas, 461, at, 4, thumb, 0xC0000000u | kAccent);
}

void draw_button(Canvas& canvas, int b, bool hot) {
  static constexpr const char* kLabels[] = {"Open", "Cancel"};
  const int x = kButtonLeft[b];
  // Open keeps its bright fill under the pointer; only its outline changes. Cancel changes both.
  if (b == 0) {
    canvas_gradient_rect(canvas, x, kButtonTop, kButtonWidth, kButtonHeight, 0xFF7AF0FF, 0xFF1EB4DC);
  } else {
    canvas_gradient_rect(canvas, x, kButtonTop, kButtonWidth, kButtonHeight, hot ? 0xF0402858 : 0xF0281838,
                         hot ? 0xF0281840 : 0xF0180E24);
  }
  const u32 outline = hot ? 0xFFE0FCFF : 0x6048E4FF;
  canvas_fill_rect(canvas, x, kButtonTop, kButtonWidth, 1, outline);
  canvas_fill_rect(canvas, x, kButtonTop + kButtonHeight - 1, kButtonWidth, 1, outline);
  canvas_fill_rect(canvas, x, kButtonTop, 1, kButtonHeight, outline);
  canvas_fill_rect(canvas, x + kButtonWidth - 1, kButtonTop, 1, kButtonHeight, outline);
  const u32 ink = b == 0 ? 0xFF0A1420 : 0xFFF0F4FF;
  // This call is made for the width it returns, which centres the label in the next one.
  const int w = gdi_text(canvas, 0, 0, kLabels[b], ink, 11, false);
  gdi_text(canvas, x + (kButtonWidth - w) / 2, kButtonTop + 4, kLabels[b], ink, 11, true);
}

}  // namespace

int chooser_row_at(int x, int y) {
  // Points above the list must be refused before the division, which rounds toward zero: y = 40
  // would give -8 / 13 = 0, the first row.
  if (x < kListLeft || x >= kListLeft + kListWidth || y < kListTop) return -1;
  // For y = 106 this is 58 / 13 = 4. From y = 230 on the result is 14 or more, which is no row.
  const int row = (y - kListTop) / kRowHeight;
  return row < kChooserRows ? row : -1;
}

int chooser_button_at(int x, int y) {
  if (y < kButtonTop || y >= kButtonTop + kButtonHeight) return -1;
  for (int b = 0; b < 2; ++b) {
    // Open covers x 320 to 389 and Cancel 396 to 465; the gap between them belongs to neither.
    if (x >= kButtonLeft[b] && x < kButtonLeft[b] + kButtonWidth) return b;
  }
  return -1;
}

void draw_file_chooser(Canvas& canvas, const FileChooser& chooser, int hover_row, int hover_button) {
  canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0xFF1A0E24, 0xFF2D1228);
  draw_header(canvas);
  gdi_text(canvas, 12, 32, "LOOK IN", kCyan, 9, true);
  gdi_text(canvas, 62, 30, fit_gdi_text(canvas, display_name(chooser.folder.string()), 406, 10), 0xFFF0F4FF, 10,
           true);
  draw_list(canvas, chooser, hover_row);
  gdi_text(canvas, 12, 237, "FILES OF TYPE", kCyan, 9, true);
  gdi_text(canvas, 90, 235, chooser.iso_only ? "PSP Disc Image (*.iso)" : "All files (*.*)", 0xFFF0F4FF, 10, true);
  gdi_text(canvas, 214, 236, "\u25B3 switches", 0xFF9A8AA8, 9, true);
  if (!chooser.message.empty()) {
    // Limited to 300 wide, so the text ends at x = 312, short of the Open button at 320.
    gdi_text(canvas, 12, 252, fit_gdi_text(canvas, chooser.message, 300, 10), 0xFFFF8898, 10, true);
  }
  for (int b = 0; b < 2; ++b) draw_button(canvas, b, b == hover_button);
}

}  // namespace talvok
