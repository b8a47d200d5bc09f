/*
 * Builds the replay banner in two steps: the player's state becomes strings and a bar width, and
 * those are then laid out on the 480 x 272 canvas. The drawing step reads nothing but those lines,
 * so equal lines give an equal banner. The save hint is a separate piece with fixed text.
 */
#include "compose/replay_banner.h"

#include <algorithm>

#include "talvok/canvas/canvas_text.h"
#include "talvok/menu_pictures/menu_panels.h"
#include "talvok/replay_menu/replay_texts.h"

namespace talvok {
namespace {

constexpr u32 kTextColour = 0xFFF4F0E0;
constexpr int kPlaying = 2;
constexpr int kFinished = 3;
constexpr int kStopped = 4;
constexpr int kLeaving = 5;

}  // namespace

ReplayBannerLines replay_banner_lines(const ReplayBanner& banner) {
  ReplayBannerLines lines;
  switch (banner.state) {
    case kPlaying: {
      // A tick past the end is held at the total, so neither the time nor the bar runs over.
      const kelprun::u64 shown = std::min(banner.tick, banner.ticks);
      lines.line = "REPLAY  " + format_replay_time(shown, banner.rate) + " / " + format_replay_time(banner.ticks, banner.rate);
      if (!banner.speed_label.empty()) lines.line += "  " + banner.speed_label;
      const int w = text_width(lines.line);
      // The bar is 10 wider than the text. With a text width of 190 and tick 300 of 1200, 200 *
      // 300 / 1200 fills 50. A replay of no ticks gets 0, which avoids the division and still
      // draws the empty track.
      lines.bar_filled = banner.ticks == 0 ? 0 : static_cast<int>(static_cast<double>(w + 10) * static_cast<double>(shown) /
                                                                 static_cast<double>(banner.ticks));
      lines.pause_hint = "START 一時停止";
      break;
    }
    case kFinished:
      lines.line = "REPLAY  終了 (finished)";
      lines.end_hint = "× もう一度    ○ リストに戻る";
      break;
    case kStopped:
      lines.line = "REPLAY  停止 (stopped)";
      lines.end_hint = "このリプレイはこのビルドに合いません    ×/○ メニューに戻る";
      break;
    case kLeaving: lines.line = "REPLAY  メニューに戻ります..."; break;
    default: break;
  }
  return lines;
}

// The panel's right edge stays at x 476 and it grows to the left. A text width of 190 puts the
// panel at 268, the text at 277 and the bar from 272 to 472. The width is measured from the same
// line that bar_filled was worked out from, so the two agree.
void draw_replay_banner(Canvas& canvas, const ReplayBannerLines& lines) {
  const int w = text_width(lines.line);
  draw_menu_panel(canvas, 476 - (w + 18), 4, w + 18, 18);
  text(canvas, 485 - (w + 18), 6, lines.line, kTextColour, true);
  if (lines.bar_filled >= 0) {
    canvas_fill_rect(canvas, 462 - w, 23, w + 10, 2, 0x80000000);
    canvas_fill_rect(canvas, 462 - w, 23, lines.bar_filled, 2, 0xFFFFD866);
  }
  if (!lines.end_hint.empty()) {
    const int w2 = text_width(lines.end_hint);
    // Panel and text share the centre x 240: a width of 200 gives a panel from 128 to 352 with its
    // text at 140.
    draw_menu_panel(canvas, (456 - w2) / 2, 225, w2 + 24, 23);
    text(canvas, 240 - w2 / 2, 229, lines.end_hint, kTextColour, true);
  }
  if (!lines.pause_hint.empty()) text(canvas, 6, 254, lines.pause_hint, 0x80F0F0F0, true);
}

void draw_save_hint(Canvas& canvas) {
  const std::string hint = "SELECT  リプレイを保存  Save replay";
  const int w = text_width(hint);
  draw_menu_panel(canvas, 454 - w, 241, w + 20, 23);
  text(canvas, 464 - w, 245, hint, kTextColour, true);
}

}  // namespace talvok
