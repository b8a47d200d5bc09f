// The lobby screens' shared layout and the rules a peer's numbers reach, probed on the canvas:
// the list window, the action rows, the quick-chat menu, chat colours, the results' order, the
// keyboard's field and wide keys, the banner, the match-ended count and the live dots.
#include "lobby_layout.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/menu_disc.h"
#include "support/menu_screen_fixtures.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/lobby_screens/lobby_pictures.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/tim2_decode.h"

namespace talvok {
namespace {

using test_support::decoded_picture;

constexpr u32 kBlack = 0xFF000000;

// Pixels are stored row by row, 480 to a row.
u32 at(const Canvas& canvas, int x, int y) { return canvas.pixels[static_cast<std::size_t>(y) * 480 + x]; }

// The rows (first, last) and columns (first, last) where two canvases differ; -1s when equal.
std::array<int, 4> differing(const Canvas& a, const Canvas& b) {
  // The rows are scanned in order, so the first hit fixes the top and the latest one is the
  // bottom. Columns need a minimum and a maximum, because a lower row may reach further left or
  // right.
  std::array<int, 4> box = {-1, -1, -1, -1};
  for (int y = 0; y < 272; ++y) {
    for (int x = 0; x < 480; ++x) {
      if (at(a, x, y) == at(b, x, y)) continue;
      if (box[0] < 0) box[0] = y;
      box[1] = y;
      box[2] = box[2] < 0 ? x : std::min(box[2], x);
      box[3] = std::max(box[3], x);
    }
  }
  return box;
}

// Font, pictures, faces and clock are state shared by the whole process, so they are reset around
// each test. A test that needs box pictures asks for them with load_boxes, and the others see the
// drawing without pictures.
class LobbyLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_canvas_text();
    // Only the address is handed over. The font is a member, so it still exists when TearDown
    // resets the text state.
    use_canvas_pgf_font(&font_);
    reset_menu_pictures();
    reset_lobby_faces();
    // The two flags mark the sets as loaded although nothing has been put in them.
    lobby_face_set().done = true;
    menu_picture_set().pictures_loaded = true;
  }
  void TearDown() override {
    reset_menu_pictures();
    reset_lobby_faces();
    reset_canvas_text();
    // Removes the clock that the test of the moving dots installs.
    set_lobby_clock(nullptr);
  }
  static void load_boxes() {
    MenuPictureSet& set = menu_picture_set();
    set.panels = decoded_picture(test_support::setup_window_tim2());
    set.selection_bar = decoded_picture(test_support::menu_mode_tim2());
    set.common_window = decoded_picture(test_support::common_window_tim2());
    set.tag_frame = decoded_picture(test_support::tag_frame_tim2());
  }
  // Builds a font file in memory and parses it. The check is an EXPECT because gtest's ASSERT
  // macros cannot be used in a function that returns a value.
  static PgfFont font() {
    const std::string file = test_support::build_pgf(test_support::menu_page_pgf_spec());
    PgfFont f;
    EXPECT_TRUE(parse_pgf(f, {reinterpret_cast<const u8*>(file.data()), file.size()}));
    return f;
  }
  // Initialised with the fixture object, and so before SetUp takes its address.
  PgfFont font_ = font();
};

TEST_F(LobbyLayoutTest, TheListWindowFollowsTheCursor) {
  struct Case {
    int cursor, count, visible, first;
  };
  // The window moves only as far as the cursor needs: cursor 11 with 5 visible starts at 11 - 5 +
  // 1 = 7. A negative cursor gives 0, one past the end gives the last full window (6 - 4 = 2), and
  // an empty list gives 0.
  const Case cases[] = {{2, 3, 5, 0}, {11, 12, 5, 7}, {4, 6, 4, 1}, {0, 6, 4, 0},
                        {-3, 6, 4, 0}, {40, 6, 4, 2}, {5, 0, 5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(first_shown_row(c.cursor, c.count, c.visible), c.first) << c.cursor << " of " << c.count;
  }
}

TEST_F(LobbyLayoutTest, ActionRowsStackAboveThePanelsBottom) {
  load_boxes();
  LobbyScreenView view;
  view.row_labels = {"Refresh", "Back"};
  // Selects no row, so this canvas is the plain one for the comparison below.
  view.selected_row = -1;
  Canvas canvas;
  draw_action_rows(canvas, view, 0, 220);
  // The buttons are 20 high and 22 apart, so with a bottom of 220 they cover rows 192 to 211 and
  // 214 to 233.
  for (const int top : {192, 214}) {
    EXPECT_EQ(at(canvas, 18, top - 1), top == 192 ? kBlack : at(canvas, 18, top - 1)) << top;
    EXPECT_NE(at(canvas, 18, top), kBlack) << top;
    EXPECT_NE(at(canvas, 18 + 219, top + 19), kBlack) << top;
    EXPECT_EQ(at(canvas, 18 + 220, top + 19), kBlack) << top;
  }
  EXPECT_EQ(at(canvas, 18, 234), kBlack);
  // The second row is selected as the list's count + 1.
  Canvas selected;
  // With 5 list rows the actions are numbered 5 and 6, so 6 is the second one.
  view.selected_row = 6;
  draw_action_rows(selected, view, 5, 220);
  // The difference is exactly the second button, 220 by 20. The first one must not change.
  EXPECT_EQ(differing(canvas, selected), (std::array<int, 4>{214, 233, 18, 237}));
}

TEST_F(LobbyLayoutTest, AQuickChatOfEightIs166HighFromRow49WithRowsFrom75) {
  LobbyScreenView view;
  view.chat_choices = {"a", "b", "c", "d", "e", "f", "g", "h"};
  // No choice is highlighted, so the panel's edges and the later comparison are free of the
  // selection bar.
  view.chat_cursor = -1;
  Canvas none;
  draw_quick_chat(none, view);  // no pictures: the panel's fill
  // The corner lies outside the panel and gives the colour of the dimmed surroundings. The next
  // checks find the panel's edges against it: columns 140 to 339 and rows 49 to 214.
  const u32 dim = at(none, 0, 0);
  EXPECT_EQ(at(none, 140, 48), dim);
  EXPECT_NE(at(none, 140, 49), dim);
  EXPECT_NE(at(none, 339, 214), dim);
  EXPECT_EQ(at(none, 340, 214), dim);
  EXPECT_EQ(at(none, 140, 215), dim);
  load_boxes();
  Canvas plain, first;
  draw_quick_chat(plain, view);
  view.chat_cursor = 0;
  draw_quick_chat(first, view);
  // Moving the cursor from none to the first choice adds one bar, 184 wide and 15 high, and
  // changes nothing else.
  EXPECT_EQ(differing(plain, first), (std::array<int, 4>{75, 89, 148, 331}));
}

TEST_F(LobbyLayoutTest, ChatColoursComeFromTheSlotWithinZeroToThreeOnly) {
  // Slots 0 to 3 give their own colours with the channels masked. The values just outside and the
  // extremes of int all fall back to the room line's colour.
  const std::pair<int, u32> cases[] = {{-1, 0xFF607080}, {0, 0xFFA00000}, {1, 0xFF0030A0}, {2, 0xFF00B020},
                                       {3, 0xFFA08030}, {4, 0xFF607080}, {-2, 0xFF607080}, {INT_MAX, 0xFF607080},
                                       {INT_MIN, 0xFF607080}};
  for (const auto& [slot, colour] : cases) EXPECT_EQ(chat_line_colour(slot), colour) << slot;
}

TEST_F(LobbyLayoutTest, TheResultsOrderByWinsThenTheWinnerWithTiesInSlotOrder) {
  struct Case {
    std::array<std::int32_t, 4> wins;
    int winner;
    std::array<int, 4> order;
  };
  // Winners -1 and 9 match no slot, so those cases are ordered by wins alone. With one win each
  // and winner 3, slot 3 moves to the front and the rest keep slot order.
  const Case cases[] = {{{2, 3, 3, 0}, 2, {2, 1, 0, 3}},
                        {{1, 1, 1, 1}, -1, {0, 1, 2, 3}},
                        {{1, 1, 1, 1}, 3, {3, 0, 1, 2}},
                        {{INT_MAX, INT_MAX, 0, INT_MIN}, 1, {1, 0, 2, 3}},  // no overflow of 2 x wins + 1
                        {{INT_MIN, -1, 0, INT_MAX}, 9, {3, 2, 1, 0}}};
  for (const Case& c : cases) {
    PostMatchView post;
    post.royale_wins = c.wins;
    post.winner_slot = c.winner;
    EXPECT_EQ(royale_standing_order(post), c.order) << c.winner;
  }
}

TEST_F(LobbyLayoutTest, TheKeyboardKeepsTheTextsTailByWholeCharacters) {
  EXPECT_EQ(keyboard_visible_text(""), "");
  EXPECT_EQ(keyboard_visible_text("ROOM42"), "ROOM42");
  std::string long_text;
  // Alternates a two-byte sign with a digit, so a cut made by bytes could fall inside a character.
  // The text is 270 bytes long, far too wide for the field.
  for (int i = 0; i < 90; ++i) long_text += "\xC3\x97" + std::to_string(i % 10);
  const std::string shown = keyboard_visible_text(long_text);
  ASSERT_LT(shown.size(), long_text.size());
  EXPECT_EQ(long_text.substr(long_text.size() - shown.size()), shown);  // the tail
  EXPECT_EQ(utf8_to_wide(shown).empty(), false);                        // whole characters only
  // Repeats the field's own measure: the text with its "_" at 0.72, rounded to the nearest pixel,
  // must stay under 409.
  EXPECT_LT(static_cast<int>(static_cast<float>(text_width(shown + "_")) * 0.72f + 0.5f), 409);
  // Steps back over continuation bytes to the start of the character just before the shown part.
  // With that character added the text must reach the limit, which proves that no more was cut
  // than necessary.
  std::size_t before = long_text.size() - shown.size() - 1;  // one whole character more
  while ((static_cast<unsigned char>(long_text[before]) & 0xC0) == 0x80) --before;
  const std::string one_more = long_text.substr(before);
  EXPECT_GE(static_cast<int>(static_cast<float>(text_width(one_more + "_")) * 0.72f + 0.5f), 409);
}

TEST_F(LobbyLayoutTest, TheCaretOfAnEmptyFieldAndTheWideKeysSpans) {
  load_boxes();
  TextEntryView entry;
  entry.active = true;
  entry.key_rows = {{"a"}, {"k"}, {"u"}, {"1"}, {"SHIFT", "SPACE", "BACKSPACE", "CONFIRM"}};
  // Row 9 does not exist, so no key is lit in the plain canvas.
  entry.cursor_row = 9;
  Canvas plain;
  draw_text_entry(plain, entry);
  // The caret covers columns 35 and 36 and rows 104 to 115. The pixels at 34 and 37 must still
  // have the field's fill.
  EXPECT_EQ(at(plain, 35, 104), 0xFFE0A828);
  EXPECT_EQ(at(plain, 36, 115), 0xFFE0A828);
  EXPECT_EQ(at(plain, 34, 104), 0xFFF8F6EE);
  EXPECT_EQ(at(plain, 37, 104), 0xFFF8F6EE);
  struct Case {
    int column, left, right;
  };
  // Columns 4 and 2 belong to the same key and expect the same span, 119 to 278. Column 9 lights
  // the last key and column 0 the first, both 78 wide.
  const Case cases[] = {{4, 119, 278}, {9, 365, 442}, {0, 37, 114}, {2, 119, 278}};
  for (const Case& c : cases) {
    TextEntryView on = entry;
    on.cursor_row = 4;
    on.cursor_column = c.column;
    Canvas canvas;
    draw_text_entry(canvas, on);
    const std::array<int, 4> box = differing(plain, canvas);
    // The wide keys are in the fifth row, at y 202 and 17 high. The bounds are inequalities, so
    // the highlight may be smaller than the key but must not spill over its edges.
    EXPECT_GE(box[0], 202) << c.column;
    EXPECT_LE(box[1], 218) << c.column;
    EXPECT_GE(box[2], c.left) << c.column;
    EXPECT_LE(box[3], c.right) << c.column;
  }
}

TEST_F(LobbyLayoutTest, AnEmptyBannerIsA24By22PanelAt228) {
  load_boxes();
  std::vector<u32> out;
  // The frame is null with a size of 0 by 0, so every pixel that is not zero in the result is
  // counted as the banner's.
  ASSERT_TRUE(draw_banner("", nullptr, 0, 0, out));
  int left = 480, right = -1, top = 272, bottom = -1;
  for (int y = 0; y < 272; ++y) {
    for (int x = 0; x < 480; ++x) {
      if (out[static_cast<std::size_t>(y) * 480 + x] == 0) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // An empty message has width 0, which leaves the 24 pixels of padding: columns 228 to 251 and
  // rows 34 to 55.
  EXPECT_EQ((std::array<int, 4>{left, right, top, bottom}), (std::array<int, 4>{228, 251, 34, 55}));
}

TEST_F(LobbyLayoutTest, TheMatchEndedCountNeverGoesBelowZero) {
  std::vector<u32> minus, zero, one;
  ASSERT_TRUE(draw_match_ended("Gone", -3, nullptr, 0, 0, minus));
  ASSERT_TRUE(draw_match_ended("Gone", 0, nullptr, 0, 0, zero));
  ASSERT_TRUE(draw_match_ended("Gone", 1, nullptr, 0, 0, one));
  EXPECT_EQ(minus, zero);
  // Shows that the count is really drawn. Without this check the equality above would also hold
  // for a notice that ignored it.
  EXPECT_NE(zero, one);
}

TEST_F(LobbyLayoutTest, TheLiveMatchsDotsFollowTheClockEveryFourTenthsOfASecond) {
  LobbyScreenView view;
  view.type = 7;
  view.status_line = "Joining";
  auto drawn_at = [&](std::uint64_t ns) {
    // The time is captured by value because the clock stays installed after this call has
    // returned.
    set_lobby_clock([ns] { return ns; });
    Canvas canvas;
    draw_live_match_screen(canvas, view);
    return canvas;
  };
  // At 1.2 seconds three steps of 0.4 have passed. At 1.6 the fourth step starts the cycle again,
  // so that picture must equal the one at 0.
  const Canvas none = drawn_at(0), three = drawn_at(1'200'000'000), back = drawn_at(1'600'000'000);
  EXPECT_EQ(differing(none, back), (std::array<int, 4>{-1, -1, -1, -1}));
  const std::array<int, 4> dots = differing(none, three);
  EXPECT_GE(dots[0], 202);  // only the status line's end changes
  EXPECT_LE(dots[1], 216);
  // The negative scale makes this the left edge of "Joining" centred on 240. The changes must lie
  // to the right of it.
  EXPECT_GT(dots[2], 240 + static_cast<int>(static_cast<float>(text_width("Joining")) * -0.72f) / 2);
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

// Reads an exported buffer, whose expected values in these tests have no alpha byte, unlike the
// canvas pixels read by at.
u32 rgb_at(const std::vector<u32>& out, int x, int y) { return out[static_cast<std::size_t>(y) * 480 + x]; }

TEST_F(LobbyLayoutTest, ThePickedChoiceKeepsItsBarAndTheOpponentsPickItsFaceSquare) {
  PostMatchView view;
  view.choice_labels = {"Rematch", "Character select", "Back to the room", "Leave"};
  // The cursor stays on another row to show that only the pick gets the bar.
  view.cursor = 3;
  view.picked = 1;
  view.other_picked = 2;
  std::vector<u32> out;
  ASSERT_TRUE(draw_post_match(view, nullptr, 0, 0, out));
  // Row 1 covers y 110 to 131, and the bar covers x 166 to 168. The pixels just outside are
  // checked too.
  for (const int y : {110, 131}) {
    EXPECT_EQ(rgb_at(out, 166, y), 0x38BDF8u) << y;
    EXPECT_EQ(rgb_at(out, 168, y), 0x38BDF8u) << y;
    EXPECT_NE(rgb_at(out, 169, y), 0x38BDF8u) << y;
  }
  EXPECT_NE(rgb_at(out, 166, 109), 0x38BDF8u);
  EXPECT_NE(rgb_at(out, 166, 132), 0x38BDF8u);
  // The opponent's row starts at y 136 and its face is 16 square at 294, 138. The border adds one
  // pixel on every side, so its corners are at 293, 137 and 310, 154.
  EXPECT_EQ(rgb_at(out, 293, 137), 0xC8A040u);  // the gold square of 18 x 18
  EXPECT_EQ(rgb_at(out, 310, 154), 0xC8A040u);
  EXPECT_EQ(rgb_at(out, 294, 138), 0x203040u);  // no faces: the dark square
  EXPECT_EQ(rgb_at(out, 309, 153), 0x203040u);
  EXPECT_NE(rgb_at(out, 293, 136), 0xC8A040u);
  // The royale layout's bar sits at the choices' own left edge.
  view.royale = true;
  ASSERT_TRUE(draw_post_match(view, nullptr, 0, 0, out));
  // Here row 1 starts at 50 + 26 = 76 and ends at 97, and the bar covers x 318 to 320.
  EXPECT_EQ(rgb_at(out, 318, 76), 0x38BDF8u);
  EXPECT_EQ(rgb_at(out, 320, 97), 0x38BDF8u);
  EXPECT_NE(rgb_at(out, 321, 76), 0x38BDF8u);
}

TEST_F(LobbyLayoutTest, APostMatchNoticeOfAThousandPixelsIsDrawnAt044) {
  PostMatchView view;
  std::string wide;
  while (text_width(wide) < 1000) wide += "Waiting for the other player ";
  view.notice = wide;
  std::vector<u32> out;
  ASSERT_TRUE(draw_post_match(view, nullptr, 0, 0, out));
  int left = 480, right = -1;
  for (int y = 199; y < 214; ++y) {
    for (int x = 0; x < 480; ++x) {
      // With no box pictures loaded the band draws nothing, so the background behind the notice is
      // one colour and the pixel at the left edge of row 198 stands for it.
      if (rgb_at(out, x, y) == rgb_at(out, 0, 198)) continue;
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  // At 1000 pixels or more the text never fits 456, so the scale goes down in nine steps from 0.62
  // to 0.44 and stops there.
  const int expected = static_cast<int>(static_cast<float>(text_width(wide)) * 0.44f);
  EXPECT_NEAR(right - left + 1, expected, 8);  // 0.46 would be 20 pixels wider
  EXPECT_NEAR(left, 240 - expected / 2, 4);
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

TEST_F(LobbyLayoutTest, SlotBadgesNameTheSlotAndMarkThePlayersOwn) {
  FighterCardView card;
  card.present = true;
  card.name = "Cyra";
  struct Case {
    int slot;
    bool you;
    const char* badge;
  };
  // Slot 0 carries the word HOST in its badge. Slot 2 is the player's own, so it alone expects the
  // second badge.
  const Case cases[] = {{0, false, "P1 HOST"}, {2, true, "P3"}, {3, false, "P4"}};
  for (const Case& c : cases) {
    Canvas canvas;
    draw_royale_slot_card(canvas, 6, 52, 150, 84, card, c.slot, c.you);
    // The badge is as wide as its text at 0.5, rounded, plus 10, and it starts 9 pixels inside the
    // card.
    const int w = static_cast<int>(static_cast<float>(text_width(c.badge)) * 0.5f + 0.5f) + 10;
    EXPECT_EQ(at(canvas, 16, 59), kSlotColours[static_cast<std::size_t>(c.slot)]) << c.badge;
    EXPECT_EQ(at(canvas, 6 + 9 + w - 2, 59), kSlotColours[static_cast<std::size_t>(c.slot)]) << c.badge;
    EXPECT_NE(at(canvas, 6 + 9 + w, 59), kSlotColours[static_cast<std::size_t>(c.slot)]) << c.badge;
    // Compares two truth values, so it fails both when the mark is missing and when it appears on
    // someone else's card.
    EXPECT_EQ(at(canvas, 6 + 9 + w + 4, 59) == 0xFF38BDF8u, c.you) << c.badge;  // "YOU"
  }
}

TEST_F(LobbyLayoutTest, ALongCommentShrinksTheLargeCardsTextDownTo040) {
  FighterCardView card;
  card.present = true;
  card.name = "Cyra";
  // Draws the same card with and without the comment, so the differing area is the comment's text
  // alone.
  auto comment_rows = [&](const std::string& comment) {
    card.comment = comment;
    Canvas canvas, bare;
    draw_fighter_card(canvas, 8, 68, 218, 146, card, false, "");
    card.comment.clear();
    draw_fighter_card(bare, 8, 68, 218, 146, card, false, "");
    return differing(bare, canvas);
  };
  std::string endless;
  for (int i = 0; i < 60; ++i) endless += "word ";
  const std::array<int, 4> many = comment_rows(endless);
  EXPECT_GE(many[0], 138);  // from y + 70
  const int pitch_040 = static_cast<int>(static_cast<float>(line_height()) * 0.40f) + 1;
  // A comment that never fits three lines is drawn whole at 0.40.
  const int lines_040 = static_cast<int>(wrap_text_breaking_words(endless, 196, 0.4f).size());
  // The test means something only if the comment still exceeds three lines at the smallest scale.
  ASSERT_GE(lines_040, 4);
  // The last line's letters need not fill its whole pitch, so n lines measure between n - 1 and n
  // pitches.
  EXPECT_GE(many[1] - many[0] + 1, (lines_040 - 1) * pitch_040);
  EXPECT_LE(many[1] - many[0] + 1, lines_040 * pitch_040);
}

}  // namespace
}  // namespace talvok
