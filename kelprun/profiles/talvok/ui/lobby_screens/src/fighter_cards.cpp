/*
 * Draws a player's card in two layouts: the large card and the smaller one of a battle-royale
 * slot. Both start with the panel and stop early with a waiting text when no player is present.
 * Otherwise they fit the name and tag to the card's width, then add face, badges, comment and
 * status at fixed offsets from the card's corner. The chat callout comes last so that it lies over
 * the rest. Widths returned by the text and badge calls place whatever follows on the same line.
 */
#include <algorithm>

#include "lobby_layout.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/gdi_text.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pictures/lobby_widgets.h"

namespace talvok {
namespace {

constexpr u32 kNameColour = 0xFF103048;
constexpr u32 kTagColour = 0xFF7A6A44;
constexpr u32 kGold = 0xFFC8A040;
constexpr u32 kDarkText = 0xFF201808;

// An empty tag stays empty instead of becoming a lone "#", so callers can test the result to skip
// the tag and its gap.
std::string tag_text(const FighterCardView& card) { return card.tag.empty() ? "" : "#" + card.tag; }

// The largest name height from `largest` down to 8 at which the name and its tag fit the room.
int name_height(Canvas& canvas, const FighterCardView& card, int largest, int room, int gap) {
  const std::string tag = tag_text(card);
  int n = largest;
  while (n > 8) {
    // These calls pass colour 0 and are made for the width they return. The tag is measured three
    // pixels smaller than the name but never under 8, the same rule the cards use when drawing it.
    const int tag_width = tag.empty() ? 0 : gdi_text(canvas, 0, 0, tag, 0, std::max(n - 3, 8), false) + gap;
    // Height 8 is returned without being measured, so a very long name can still be wider than the
    // room.
    if (gdi_text(canvas, 0, 0, card.name, 0, n, false) + tag_width <= room) break;
    --n;
  }
  return n;
}

// Draws the name at (x, y) and returns its width; the tag follows at the height below it.
int draw_name(Canvas& canvas, const FighterCardView& card, int x, int y, int n) {
  return gdi_text(canvas, x, y, card.name, kNameColour, n, true);
}

// The text's row is passed separately from the box because the two cards use different heights and
// scales.
void draw_ready_strip(Canvas& canvas, int x, int y, int w, int h, bool ready, const char* not_ready, float scale,
                      int text_y) {
  if (ready) {
    canvas_gradient_rect(canvas, x, y, w, h, 0xFF40C060, 0xFF207838);
  } else {
    canvas_gradient_rect(canvas, x, y, w, h, 0xFFF0A830, 0xFFB06810);
  }
  canvas_fill_rect(canvas, x, y, w, 1, 0x80FFFFFF);
  text_centred(canvas, x + w / 2, text_y, ready ? "READY" : not_ready, 0xFFFFFFFF, scale, true);
}

std::string rank_text(const FighterCardView& card) { return card.rank_label.empty() ? "UNRANKED" : card.rank_label; }

// The comment at the largest scale from 0.55 down (by 0.03, to 0.40) that takes under four lines.
void draw_comment(Canvas& canvas, const std::string& comment, int x, int y, int width) {
  float s = 0.55f;
  std::vector<std::string> lines = wrap_text_breaking_words(comment, width, s);
  // The scale steps through 0.55, 0.52, 0.49, 0.46, 0.43 and 0.40. The limit of 0.42 lies between
  // the last two, so small float errors can't add or drop a step. A comment still too long at 0.40
  // is drawn with all its lines.
  while (lines.size() >= 4 && s > 0.42f) {
    s -= 0.03f;
    lines = wrap_text_breaking_words(comment, width, s);
  }
  // The pitch follows the chosen scale, with one pixel added after the cut to a whole number: a
  // line height of 16 at 0.55 gives 8 + 1 = 9.
  const int pitch = static_cast<int>(static_cast<float>(line_height()) * s) + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text_scaled(canvas, x, y + pitch * static_cast<int>(i), lines[i], 0xFF304860, s, false);
  }
}

void draw_status(Canvas& canvas, int x, int y, int w, int h, const FighterCardView& card) {
  const int b = y + h;
  text_scaled(canvas, x + 15, b - 38, "W " + std::to_string(card.wins) + "  -  L " + std::to_string(card.losses),
              0xFF203040, 0.62f, false);
  // A negative ping means there is none to show, and both the number and its bars are left out.
  if (card.ping_ms >= 0) {
    const std::string ping = std::to_string(card.ping_ms) + " ms";
    // The number is placed back from the card's right edge, and the bars then sit 20 pixels left
    // of wherever it starts.
    const int p = x + w - 11 - truncated_width(ping, 0.62f);
    text_scaled(canvas, p, b - 38, ping, 0xFF203040, 0.62f, false);
    draw_ping_bars(canvas, p - 20, b - 38, card.ping_ms);
  }
  draw_ready_strip(canvas, x + 24, b - 24, w - 48, 14, card.ready, "GIVE ME A SEC...", 0.7f, b - 23);
}

}  // namespace

void draw_fighter_card(Canvas& canvas, int x, int y, int w, int h, const FighterCardView& card, bool show_status,
                       const std::string& empty_text) {
  draw_card_panel(canvas, x, y, w, h);
  if (!card.present) {
    canvas_fill_rect(canvas, x + 8, y + 8, w - 16, h - 16, 0x50102030);
    const std::vector<std::string> lines = wrap_text(empty_text + "...", w - 30, 0.75f);
    const int k = static_cast<int>(lines.size());
    for (int i = 0; i < k; ++i) {
      // Centres the block of lines on the card's middle at 16 pixels a line: two lines start 16
      // pixels above the middle and at it.
      text_centred(canvas, x + w / 2, y + h / 2 - 8 * k + 16 * i, lines[static_cast<std::size_t>(i)], 0xFF304860,
                   0.75f, false);
    }
    return;
  }
  // The name starts 26 pixels in, and the 52 taken off the width keeps the same margin at the
  // right. A card 218 wide leaves 166 pixels for name, gap and tag.
  const int n = name_height(canvas, card, 13, w - 52, 4);
  const int t = std::max(n - 3, 8);
  // A shrunken name is centred in the space of a 13-pixel one: at height 9 it moves down by 2, to
  // y + 12.
  const int name_y = y + (13 - n) / 2 + 10;
  const int name_width = draw_name(canvas, card, x + 26, name_y, n);
  const std::string tag = tag_text(card);
  // The smaller tag is lowered by four fifths of the height difference so that it sits near the
  // name's baseline: heights 13 and 10 give 2 pixels.
  if (!tag.empty()) gdi_text(canvas, x + 26 + name_width + 4, name_y + (n - t) * 4 / 5, tag, kTagColour, t, true);
  draw_face(canvas, card.fighter, x + 11, y + 30, 36);
  if (!card.title.empty()) {
    // The limit is in unscaled text pixels, so the room is doubled for a badge drawn at half size:
    // a card 218 wide allows 288, which is 144 on screen.
    draw_badge(canvas, x + 53, y + 29, fit_text(card.title, (w - 74) * 2, false), kGold, kDarkText, 0.5f);
  }
  const int rank_width = draw_badge(canvas, x + 53, y + 42, rank_text(card), 0xFF4A5462, 0xFFE8ECF0, 0.45f);
  if (card.host) draw_badge(canvas, x + 53 + rank_width + 3, y + 42, "HOST", 0xFFE8C860, kDarkText, 0.45f);
  draw_face_plate(canvas, card.fighter, x + 55, y + 55);
  if (!card.comment.empty()) draw_comment(canvas, card.comment, x + 11, y + 70, w - 22);
  if (show_status) draw_status(canvas, x, y, w, h, card);
  if (!card.chat_bubble.empty()) draw_callout(canvas, x + w / 2, y, card.chat_bubble);
}

void draw_royale_slot_card(Canvas& canvas, int x, int y, int w, int h, const FighterCardView& card, int slot,
                           bool is_you) {
  draw_card_panel(canvas, x, y, w, h);
  // The badges are drawn before the presence test, so an empty slot still shows its number. HOST
  // follows from slot 0 here, not from the card's host flag.
  const std::string badge = "P" + std::to_string(slot + 1) + (slot == 0 ? " HOST" : "");
  const int badge_width = draw_badge(canvas, x + 9, y + 7, badge, slot_colour(slot), 0xFFFFFFFF, 0.5f);
  if (is_you) draw_badge(canvas, x + 9 + badge_width + 3, y + 7, "YOU", 0xFF38BDF8, 0xFF081428, 0.5f);
  if (!card.present) {
    canvas_fill_rect(canvas, x + 8, y + 22, w - 16, h - 30, 0x50102030);
    text_centred(canvas, x + w / 2, y + h / 2 + 1, "Waiting for a player...", 0xFF304860, 0.62f, false);
    return;
  }
  draw_face(canvas, card.fighter, x + 9, y + 22, 30);
  // The name starts at 44 and keeps 9 pixels free at the right, hence 53.
  const int n = name_height(canvas, card, 11, w - 53, 3);
  const int name_width = draw_name(canvas, card, x + 44, y + 22, n);
  const std::string tag = tag_text(card);
  if (!tag.empty()) gdi_text(canvas, x + 44 + name_width + 3, y + 24, tag, kTagColour, std::max(n - 3, 8), true);
  if (!card.title.empty()) {
    draw_badge(canvas, x + 44, y + 36, fit_text(card.title, static_cast<int>(static_cast<float>(w - 53) / 0.45f), false),
               kGold, kDarkText, 0.45f);
  }
  draw_badge(canvas, x + 44, y + 47, rank_text(card), 0xFF4A5462, 0xFFE8ECF0, 0.42f);
  if (!card.comment.empty()) {
    const std::vector<std::string> lines = wrap_text_breaking_words(card.comment, w - 18, 0.48f);
    // At most two lines are drawn at a fixed scale and the rest is dropped; unlike on the large
    // card, the text isn't shrunk.
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i) {
      text_scaled(canvas, x + 9, y + 55 + 10 * static_cast<int>(i), lines[i], 0xFF304860, 0.48f, false);
    }
  }
  std::string stats = "W " + std::to_string(card.wins);
  // The ping goes in front of the wins so that one right-aligned text holds both: 42 and 3 give
  // "42 ms   W 3". Without a ping only the wins remain.
  if (card.ping_ms >= 0) stats = std::to_string(card.ping_ms) + " ms   " + stats;
  const int p = x + w - 9 - truncated_width(stats, 0.5f);
  text_scaled(canvas, p, y + 8, stats, 0xFF203040, 0.5f, false);
  if (card.ping_ms >= 0) draw_ping_bars(canvas, p - 18, y + 8, card.ping_ms);
  draw_ready_strip(canvas, x + 9, y + h - 20, w - 18, 12, card.ready, "NOT READY", 0.6f, y + h - 19);
  if (!card.chat_bubble.empty()) draw_callout(canvas, x + w / 2, y + 4, card.chat_bubble);
}

}  // namespace talvok
