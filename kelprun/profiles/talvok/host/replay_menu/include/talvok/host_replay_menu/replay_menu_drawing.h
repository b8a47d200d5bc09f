#pragma once
#include <string>

#include "talvok/canvas/canvas.h"
#include "talvok/capture/video_export.h"

// The replay menu's sections drawn on the canvas in the look of the game's menus, from the
// replay UI's record and the listed replays.
namespace talvok {

// The card's background (or a green gradient) dimmed for the replay screens.
void draw_replay_backdrop(Canvas& canvas);
void draw_card_entries(Canvas& canvas);
// Keeps the first shown row so that the selection stays in the nine-row window.
void draw_replay_list(Canvas& canvas);
// Keeps the first shown row so that the selection stays in the six-row window.
void draw_video_list(Canvas& canvas);
// The message texts as a centred dialog over the dimmed canvas, with Yes/No when asked.
void draw_menu_dialog(Canvas& canvas, bool yes_no);
void draw_export_progress(Canvas& canvas, const ExportProgress& progress);
// Every open section from the bottom of the stack up, over opaque black.
void draw_replay_sections(Canvas& canvas);

// The details' line of a side's second fighter: "→ " and the name when it is the first
// fighter's other form, else "& " and the name (roster codes).
std::string second_fighter_line(const std::string& first, const std::string& second);

// The bar's filled width and the percent shown for an export's fraction: a fraction that is
// not finite counts as 0 and the percent is kept within 0-1000.
int export_bar_width(double fraction);
int export_percent(double fraction);

}  // namespace talvok
