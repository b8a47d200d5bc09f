/*
 * Draws the replay menu's backdrop, entry card, dialogs and export progress, and paints all open
 * sections in order. The section loop clears the canvas to black and walks the stack from the
 * bottom, so a later section covers an earlier one. The entry card and the lists paint a full
 * backdrop, while the dialogs and the progress only darken what is already there, so the drawing
 * order decides what stays visible. Choices and texts come from the shared replay UI record, the
 * export figures from the replaceable export calls.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "talvok/canvas/canvas_pictures.h"
#include "drawing/text_scale.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/replay_menu_drawing.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

constexpr u32 kPanelFill = 0xE0D8D8A0u;
constexpr u32 kDialogFill = 0xF0D8D8A0u;
constexpr int kDialogWidth = 280;

// Lays black over the whole canvas; alpha must be 0 to 255 because it is shifted into the top
// byte, so 128 becomes 0x80000000.
void dim(Canvas& canvas, u32 alpha) {
  canvas_fill_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, alpha << 24);
}

struct DialogLine {
  std::string text;
  bool small = false;
};

// The message's paragraphs: each one that fits stays a normal line, a wider one is broken at
// white space into small lines at 0.8.
std::vector<DialogLine> dialog_lines(const std::string& message) {
  std::vector<DialogLine> lines;
  std::istringstream paragraphs(message);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    // A paragraph is judged at full size first: one 300 wide is too wide for 280, but at 0.8 it
    // takes 240 and ends up as a single small line.
    if (text_width(paragraph) <= kDialogWidth) {
      lines.push_back({paragraph, false});
      continue;
    }
    std::istringstream words(paragraph);
    std::string word;
    std::string line;
    while (words >> word) {
      const std::string longer = line.empty() ? word : line + " " + word;
      // The empty-line check lets a word wider than the dialog start a line of its own without an
      // empty line before it.
      if (!line.empty() && scaled(text_width(longer), 0.8f) > kDialogWidth) {
        lines.push_back({line, true});
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push_back({fit_text(line, kDialogWidth, true), true});
  }
  return lines;
}

}  // namespace

void draw_replay_backdrop(Canvas& canvas) {
  menu_pictures();
  const MenuPicture& background = menu_picture_set().background;
  if (background.loaded()) {
    canvas_draw_picture(canvas, background, 0, 0, std::min(background.width, Canvas::kWidth),
                        std::min(background.height, Canvas::kHeight), 0, 0, 255);
  } else {
    canvas_gradient_rect(canvas, 0, 0, Canvas::kWidth, Canvas::kHeight, 0xFF1C4A24u, 0xFF0A160Cu);
  }
  dim(canvas, 140);
}

void draw_card_entries(Canvas& canvas) {
  const ReplayUiState& state = replay_ui_state();
  const auto& entries = state.card.entries;
  const int count = static_cast<int>(entries.size());
  // An out-of-range choice leaves the description empty, and the loop below then highlights no
  // row.
  const bool chosen = state.entry_choice >= 0 && state.entry_choice < count;
  draw_replay_backdrop(canvas);
  draw_title_bar(canvas, state.card.title, state.card.english, chosen ? entries[state.entry_choice].description : "");
  const int c = count * 46;
  if (menu_picture_set().panels.loaded()) {
    draw_dialog_panel(canvas, 125, 64, 230, c + 38, kPanelFill);
  } else {
    // The same height as the panel, with the bottom clipped to the canvas: 3 entries give 138 +
    // 102 - 64 = 176, as 138 + 38 does above.
    canvas_fill_rect(canvas, 125, 64, 230, std::min(c + 102, Canvas::kHeight) - 64, kPanelFill);
  }
  const int d = text_width(state.card.english);
  text(canvas, 240 - d / 2, 71, state.card.english, 0xFF103048, true);  // the shadow one pixel right and down
  for (int i = 0; i < count; ++i) {
    const int y = 115 + 46 * i;
    const bool selected = i == state.entry_choice;
    draw_button_box(canvas, 137, y - 21, 206, 40, selected);
    text(canvas, 149, y - 16, entries[i].title, 0xFF102030, false);
    text(canvas, 149, y, entries[i].english, 0xFF304860, false);
    if (selected) text(canvas, 321, y - 9, "▶", 0xFF102030, false);
  }
  draw_hint_bar(canvas, {{"×", "決定"}, {"○", "戻る"}}, "");
}

void draw_menu_dialog(Canvas& canvas, bool yes_no) {
  const ReplayUiState& state = replay_ui_state();
  dim(canvas, 128);
  const std::vector<DialogLine> lines = dialog_lines(state.message_text);
  const bool note = !state.message_detail.empty();
  int h = 0;
  // These heights must match the y steps of the drawing loop below, or the text would run into the
  // buttons or leave a gap. Two normal lines without a detail or buttons need 32 + 20 + 30 = 82,
  // raised to 104, which puts the top at (272 - 104) / 2 = 84.
  for (const DialogLine& line : lines) h += line.small ? 14 : 16;
  h += (yes_no ? 34 : 20) + (note ? 48 : 30);
  h = std::max(h, yes_no ? 120 : 104);
  const int t = (272 - h) / 2;
  draw_dialog_panel(canvas, 90, t, 300, h, kDialogFill);
  text_centered(canvas, 240, t + 7, state.message_title, 0xFF103048, true);
  int y = t + 30;
  for (const DialogLine& line : lines) {
    if (line.small) {
      text_scaled(canvas, 240 - scaled(text_width(line.text), 0.8f) / 2, y + 2, line.text, 0xFF202830, 0.8f, false);
      y += 14;
    } else {
      text_centered(canvas, 240, y, line.text, 0xFF202830, false);
      y += 16;
    }
  }
  if (note) {
    const std::string shown = fit_text(state.message_detail, kDialogWidth, true);
    text_scaled(canvas, 240 - scaled(text_width(shown), 0.8f) / 2, y + 4, shown, 0xFF506070, 0.8f, false);
  }
  if (yes_no) {
    const int by = t + h - 26;
    const char* labels[] = {"はい", "いいえ"};
    for (int k = 0; k < 2; ++k) {
      const int x = 130 + 120 * k;
      // Choice 1 lights the yes button and any other value the no button, so exactly one is lit.
      draw_button_box(canvas, x, by, 100, 20, (state.dialog_choice == 1) == (k == 0));
      text(canvas, x + 50 - text_width(labels[k]) / 2, t + h - 24, labels[k], 0xFF102030, false);
    }
    draw_hint_bar(canvas, {{"×", "決定"}, {"○", "戻る"}}, "");
  } else {
    draw_hint_bar(canvas, {{"×", "OK"}}, "");
  }
}

int export_bar_width(double fraction) {
  // This comes first because clamp lets a NaN through and converting that to int is undefined. A
  // fraction of 0.5 fills 146 of the 292 pixels inside the bar's frame.
  if (!std::isfinite(fraction)) return 0;
  return static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 292);
}

int export_percent(double fraction) {
  if (!std::isfinite(fraction)) return 0;
  // Adding 0.5 rounds to the nearest percent: 0.426 gives 43.1 and shows 43. A fraction of 1.2
  // shows 120 while the bar just stays full.
  return static_cast<int>(std::clamp(fraction * 100 + 0.5, 0.0, 1000.0));
}

void draw_export_progress(Canvas& canvas, const ExportProgress& progress) {
  dim(canvas, 128);
  // Without the panel picture the texts and the bar go straight on the dimmed canvas.
  if (menu_picture_set().panels.loaded()) draw_dialog_panel(canvas, 70, 81, 340, 110, kDialogFill);
  const std::string title = "ビデオに書き出しています";
  const int w = text_width(title);
  text(canvas, 240 - w / 2, 88, title, 0xFF103048, true);
  const std::string name = fit_text(progress.name, 316, true);
  text_scaled(canvas, 240 - scaled(text_width(name), 0.8f) / 2, 113, name, 0xFF202830, 0.8f, false);
  canvas_fill_rect(canvas, 93, 134, 294, 12, 0xFF203040u);
  canvas_gradient_rect(canvas, 94, 135, export_bar_width(progress.progress), 10, 0xFF80E0FFu, 0xFF2080C0u);
  const std::string line = std::to_string(export_percent(progress.progress)) + "%   " + progress.status;
  text(canvas, 240 - text_width(line) / 2, 153, line, 0xFF203040, false);
  draw_hint_bar(canvas, {{"○", "中止 (Cancel)"}}, "");
}

void draw_replay_sections(Canvas& canvas) {
  canvas.pixels.assign(Canvas::kPixels, 0xFF000000u);
  for (kelprun::i32 section : replay_ui_state().section_stack) {
    switch (section) {
      case kSectionEntries: draw_card_entries(canvas); break;
      case kSectionReplays: draw_replay_list(canvas); break;
      case kSectionVideos: draw_video_list(canvas); break;
      case kSectionQuestion: draw_menu_dialog(canvas, true); break;
      case kSectionMessage: draw_menu_dialog(canvas, false); break;
      case kSectionExport: draw_export_progress(canvas, replay_export_calls().progress()); break;
      // A section value outside the enum draws nothing, and the loop goes on to the next one.
      default: break;
    }
  }
}

}  // namespace talvok
