/*
 * Draws the replay menu's two scrolling lists on the canvas: the saved replays with a details
 * panel at the right, and the exported videos. Each list function paints the backdrop and title,
 * sums the sizes for the hint bar, and stops at a short notice when its list is empty. Otherwise
 * it moves the first shown row to keep the selection in view and stores that row in the shared
 * replay UI record, so drawing also scrolls. Rows and details sit at fixed pixels, with long texts
 * cut to the room left.
 */
#include <algorithm>

#include "drawing/text_scale.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/replay_menu_drawing.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/lobby_widgets.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/rank_colours.h"
#include "talvok/menu_pictures/roster_names.h"
#include "talvok/replay_folder/replay_entry_labels.h"
#include "talvok/replay_menu/replay_texts.h"
#include "talvok/replay_menu/replay_ui_state.h"
#include "talvok/setup_screen/screen_texts.h"

namespace talvok {
namespace {

using kelprun::i32;

constexpr u32 kListText = 0xFF102030u;
constexpr u32 kSecondaryText = 0xFF405060u;
constexpr u32 kWarningText = 0xFFB04020u;
// Nine rows at a 22-pixel step from y 34 end at 229 (34 + 8 * 22 + 19), level with the bottom of
// the details panel; change the count and the step together.
constexpr int kReplayRows = 9;
constexpr int kVideoRows = 6;

// The first shown row moved just enough that the selection lies in a window of `rows`.
i32 follow_selection(i32 first, i32 selected, i32 rows) {
  if (selected < first) return selected;
  // The selection becomes the last shown row: with 9 rows and first 0, selecting row 9 gives first
  // 1, which shows 1 to 9.
  if (selected - first >= rows) return selected - (rows - 1);
  return first;
}

void centred_scaled(Canvas& canvas, int y, const std::string& s, u32 colour, bool shadow) {
  text_scaled(canvas, 240 - scaled(text_width(s), 0.8f) / 2, y, s, colour, 0.8f, shadow);
}

std::string count_and_size(std::size_t count, kelprun::u64 bytes) {
  return std::to_string(count) + " 件  " + format_size(bytes);
}

// One details line at scale 0.8, shortened to the panel's right edge; advances y.
void detail_line(Canvas& canvas, int x, int& y, const std::string& s, u32 colour, int advance) {
  text_scaled(canvas, x, y, fit_text(s, 462 - x, true), colour, 0.8f, false);
  y += advance;
}

void draw_replay_row(Canvas& canvas, const ReplayListEntry& entry, int y, bool selected) {
  draw_button_box(canvas, 6, y, 234, 19, selected);
  if (!entry.error.empty()) {
    text_scaled(canvas, 16, y + 3, "読めないファイル", kListText, 0.8f, selected);
    return;
  }
  const int d = text_scaled(canvas, 16, y + (19 - scaled(line_height(), 0.66f)) / 2,
                            format_replay_list_date(entry.recorded), kListText, 0.66f, selected);
  ModeLabel mode = replay_mode_label(entry);
  // The label loses about 8 unscaled pixels a pass until its badge starts at least 8 pixels after
  // the date: a date 100 wide ends at x 116 and leaves 96 for the label, which then starts at 124.
  // The byte count and the unchanged-text check end the loop when the label cannot get shorter.
  while (206 - d < scaled(text_width(mode.label), 0.52f) + 10 && mode.label.size() > 1) {
    const std::string shorter = fit_text(mode.label, text_width(mode.label) - 8, false);
    if (shorter == mode.label) break;
    mode.label = shorter;
  }
  // An unplayable replay keeps the badge's colour but gets alpha 0x80: 0xFFA8323A would become
  // 0x80A8323A.
  const u32 background = entry.playable ? mode.badge_colour : (mode.badge_colour & 0x00FFFFFFu) | 0x80000000u;
  draw_badge(canvas, 220 - scaled(text_width(mode.label), 0.52f), y + (17 - scaled(line_height(), 0.52f)) / 2,
             mode.label, background, mode.text_colour, 0.52f);
}

// The side's rank badge: its rank title in the ladder's colour for a ranked match, else the
// side's rank text or the CPU's level on the CPU red.
void draw_side_rank(Canvas& canvas, int x, int y, const std::string& rank, bool ranked) {
  if (ranked) {
    draw_badge(canvas, x, y, rank, rank_colour(rank), is_top_rank(rank) ? 0xFF201808u : 0xFFF1F4F8u, 0.55f);
  } else {
    draw_badge(canvas, x, y, rank, 0xFFA8323Au, 0xFFF1F4F8u, 0.55f);
  }
}

// Draws side j (0 or 1) and leaves y below its last line, 32 pixels on for one fighter and 48 for
// two, so the caller can go on from there. A winner value other than 0 or 1 puts no star on either
// side.
void draw_player_details(Canvas& canvas, const ReplayListEntry& entry, unsigned j, int& y) {
  const bool winner = entry.winner == static_cast<i32>(j);
  const bool ranked = entry.kind == "ONLINE_RANKED";
  if (winner) text_scaled(canvas, 258, y, "★", 0xFFE0A020u, 0.8f, false);
  std::string rank = entry.side_ranks[j];
  // Only an unranked match falls back to the CPU's label; a ranked side without a rank text gets
  // no badge.
  if (rank.empty() && !ranked) rank = entry.cpu_label;
  // The name gives up 14 pixels for the star, and the rank's text width plus 16 for the badge: a
  // winner with a rank 40 wide has 204 - 14 - 56 = 134 left.
  const int room = 204 - (winner ? 14 : 0) - (rank.empty() ? 0 : scaled(text_width(rank), 0.55f) + 16);
  const int x = winner ? 272 : 258;
  const int w = text_scaled(canvas, x, y, fit_text(replay_player_label(entry, j), room, true), kListText, 0.8f, false);
  if (!rank.empty()) draw_side_rank(canvas, (winner ? 278 : 264) + w, y + 2, rank, ranked);
  y += 16;
  const std::string& first = entry.fighter_names[j];
  text_scaled(canvas, 302, y, fit_text(fighter_display_name(first), 160, true), kSecondaryText, 0.8f, false);
  // The sides' first fighters are at 0 and 1 and their partners at 2 and 3, so side 1's second
  // fighter is entry 3. A "-" name counts as no fighter.
  const unsigned second = j + 2;
  if (entry.present[second] && entry.fighter_names[second] != "-") {
    y += 16;
    text_scaled(canvas, 302, y, fit_text(second_fighter_line(first, entry.fighter_names[second]), 160, true),
                kSecondaryText, 0.8f, false);
  }
  y += 16;
}

void draw_replay_details(Canvas& canvas, const ReplayListEntry& entry) {
  // The helpers carry y down the panel, so the lower lines follow the number of fighters: with one
  // fighter a side the stage line lands at 163 (41 + 16 + 20 + 32 + 16 + 32 + 6).
  int y = 41;
  if (!entry.error.empty()) {
    detail_line(canvas, 258, y, entry.path.filename().string(), kListText, 20);
    detail_line(canvas, 258, y, "このファイルは読めません", kWarningText, 16);
    detail_line(canvas, 258, y, entry.error, kSecondaryText, 0);
    return;
  }
  const ModeLabel mode = replay_mode_label(entry);
  draw_badge(canvas, 258, y + 1, mode.label, mode.badge_colour, mode.text_colour, 0.62f);
  y += 16;
  detail_line(canvas, 258, y, format_replay_date(entry.recorded), kSecondaryText, 20);
  for (unsigned j = 0; j < 2; ++j) {
    draw_player_details(canvas, entry, j, y);
    if (j == 0) {
      text_scaled(canvas, 258, y, "VS", 0xFFC03030u, 0.8f, false);
      y += 16;
    }
  }
  y += 6;
  detail_line(canvas, 258, y, "ステージ " + std::to_string(entry.stage) + "    " + format_replay_time(entry.ticks, entry.rate),
              kListText, 16);
  detail_line(canvas, 258, y,
              std::to_string(entry.rate) + " Hz    " + format_size(static_cast<kelprun::u64>(std::max<kelprun::i64>(entry.size, 0))),
              kSecondaryText, 16);
  if (entry.playable) {
    detail_line(canvas, 258, y, "build " + entry.build, kSecondaryText, 0);
  } else {
    detail_line(canvas, 258, y, entry.unplayable_note.empty() ? "このビルドでは再生できません" : entry.unplayable_note,
                kWarningText, 0);
  }
}

}  // namespace

std::string second_fighter_line(const std::string& first, const std::string& second) {
  return (other_form_code(first) == second ? "→ " : "& ") + fighter_display_name(second);
}

void draw_replay_list(Canvas& canvas) {
  ReplayUiState& state = replay_ui_state();
  const auto& replays = listed_replays();
  draw_replay_backdrop(canvas);
  draw_title_bar(canvas, "リプレイデータ", "REPLAY DATA", "");
  kelprun::u64 total = 0;
  // A negative size counts as 0; cast straight to unsigned it would turn into a huge total.
  for (const ReplayListEntry& entry : replays) total += static_cast<kelprun::u64>(std::max<kelprun::i64>(entry.size, 0));
  const std::string left = count_and_size(replays.size(), total);
  if (replays.empty()) {
    text_centered(canvas, 240, 110, "保存したリプレイはありません", 0xFFF0F0F0u, true);
    centred_scaled(canvas, 134, "No replays saved yet.", 0xFFC0C8D0u, true);
    centred_scaled(canvas, 150, "After a match, press SELECT on the results screen.", 0xFFC0C8D0u, true);
    draw_hint_bar(canvas, {{"○", "戻る"}}, left);
    return;
  }
  const i32 count = static_cast<i32>(replays.size());
  state.first_replay_row = follow_selection(state.first_replay_row, state.replay_choice, kReplayRows);
  const i32 first = state.first_replay_row;
  for (i32 i = 0; i < kReplayRows && first + i < count; ++i) {
    draw_replay_row(canvas, replays[first + i], 34 + 22 * i, first + i == state.replay_choice);
  }
  // The arrows show only where rows are hidden: with 12 replays and first 2 both appear, with
  // first 3 the rows reach the last replay and only the upper one stays. x 123 is the middle of
  // the rows.
  if (first > 0) text(canvas, 123 - text_width("▲") / 2, 22, "▲", 0xFFFFFFFFu, true);
  if (first + kReplayRows < count) text(canvas, 123 - text_width("▼") / 2, 226, "▼", 0xFFFFFFFFu, true);
  draw_dialog_panel(canvas, 246, 34, 228, 195, 0xE0D8D8A0u);
  // The choice is checked against the list before indexing; out of range, the panel stays empty.
  if (state.replay_choice >= 0 && state.replay_choice < count) draw_replay_details(canvas, replays[state.replay_choice]);
  draw_hint_bar(canvas, {{"×", "再生"}, {"△", "MP4"}, {"□", "削除"}, {"○", "戻る"}}, left);
}

void draw_video_list(Canvas& canvas) {
  ReplayUiState& state = replay_ui_state();
  draw_replay_backdrop(canvas);
  draw_title_bar(canvas, "ビデオ", "VIDEO", "書き出したビデオ (MP4)  × 再生  □ 削除");
  kelprun::u64 total = 0;
  for (const VideoEntry& video : state.videos) total += static_cast<kelprun::u64>(std::max<kelprun::i64>(video.size, 0));
  const std::string left = count_and_size(state.videos.size(), total);
  if (state.videos.empty()) {
    text_centered(canvas, 240, 120, "ビデオはありません", 0xFFF0F0F0u, true);
    centred_scaled(canvas, 142, "Videos made with \"Save as MP4\"", 0xFFC0C8D0u, true);
    centred_scaled(canvas, 158, "in Replay Data appear here.", 0xFFC0C8D0u, true);
    draw_hint_bar(canvas, {{"○", "戻る"}}, left);
    return;
  }
  const i32 count = static_cast<i32>(state.videos.size());
  state.first_video_row = follow_selection(state.first_video_row, state.video_choice, kVideoRows);
  for (i32 i = 0; i < kVideoRows && state.first_video_row + i < count; ++i) {
    const i32 v = state.first_video_row + i;
    const VideoEntry& video = state.videos[v];
    const int y = 52 + 32 * i;
    const bool selected = v == state.video_choice;
    draw_button_box(canvas, 10, y, 460, 28, selected);
    const std::string size = format_size(static_cast<kelprun::u64>(std::max<kelprun::i64>(video.size, 0)));
    // The size ends at x 458 and the name stops 12 pixels before it: a size 40 wide starts at 418
    // and leaves 384 for the name from x 22.
    const int u = 458 - scaled(text_width(size), 0.8f);
    text_scaled(canvas, 22, y + 8, fit_text(video.path.stem().string(), u - 34, true), kListText, 0.8f, selected);
    text_scaled(canvas, u, y + 8, size, kListText, 0.8f, selected);
  }
  draw_hint_bar(canvas, {{"×", "再生"}, {"□", "削除"}, {"○", "戻る"}}, left);
}

}  // namespace talvok
