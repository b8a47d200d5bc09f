/*
 * Tests the on-screen keyboard and text editing by feeding single input frames to keyboard_input
 * and looking at the text, the selection and the return value. Editing starts with
 * begin_text_entry, which keeps a copy of the text for cancelling; each frame then changes the
 * text in place and returns true once the entry is over, whether confirmed or cancelled. Other
 * tests pass the same state to make_text_entry_view to check what would be drawn.
 */
#include <gtest/gtest.h>

#include "talvok/lobby/text_entry.h"

namespace talvok {
namespace {

// One entry being edited, with the frames handed to it.
struct Entry {
  LobbyState state;
  std::string text;
  std::size_t limit = 20;
  bool code = false;
  // The text is stored before begin_text_entry runs, because the copy restored on cancel is taken
  // from it there.
  Entry(std::string start, std::size_t max, bool code_mode = false) : text(std::move(start)), limit(max), code(code_mode) {
    begin_text_entry(state, text);
  }
  bool frame(const LobbyInput& input) { return keyboard_input(state, text, limit, input, code); }
  // Each press is a fresh frame holding just what the given function sets, so nothing stays held
  // from one press to the next.
  template <typename Set>
  bool press(Set set) {
    LobbyInput input;
    set(input);
    return frame(input);
  }
};

LobbyInput typed(std::string bytes) {
  LobbyInput input;
  input.typed = std::move(bytes);
  return input;
}

TEST(TextEntry, CircleEmptiesThenCancelsBackToTheSavedName) {
  Entry entry("Player", 20);
  // Six presses remove the six letters of "Player". The seventh finds the text empty, which turns
  // the button into cancel: it returns true and brings the saved name back.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(entry.press([](LobbyInput& in) { in.pad_b = true; }));
  EXPECT_EQ(entry.text, "");
  EXPECT_TRUE(entry.press([](LobbyInput& in) { in.pad_b = true; }));
  EXPECT_EQ(entry.text, "Player");
}

TEST(TextEntry, EnterAndStartFinishEscapeCancels) {
  Entry finished("Ri", 20);
  EXPECT_FALSE(finished.frame(typed("n")));
  EXPECT_TRUE(finished.press([](LobbyInput& in) { in.enter = true; in.typed = "x"; }));
  EXPECT_EQ(finished.text, "Rin");  // the finishing frame types nothing
  Entry started("Ri", 20);
  EXPECT_TRUE(started.press([](LobbyInput& in) { in.pad_start = true; }));
  EXPECT_EQ(started.text, "Ri");
  Entry cancelled("Ri", 20);
  // The text really has changed to "Rinnn" before Escape, so getting "Ri" back proves the saved
  // copy is used.
  cancelled.frame(typed("nnn"));
  EXPECT_TRUE(cancelled.press([](LobbyInput& in) { in.escape = true; }));
  EXPECT_EQ(cancelled.text, "Ri");
}

TEST(TextEntry, TypedAndPastedTextKeepsWholeValidCharactersWithinTheLimit) {
  struct Case {
    const char* what;
    std::string start;
    std::size_t limit;
    bool code;
    std::string typed;
    std::string pasted;
    std::string expected;
  };
  // The limit counts bytes, and a character is added whole or not at all. With 19 of 20 used, the
  // two bytes C3 A9 don't fit; the three-byte character is skipped as well, but the b after it
  // fills the last byte. Code mode raises ASCII letters and leaves other characters as they are.
  // Some literals are split in two because a following c, e or b would otherwise be read as part
  // of the hex escape.
  const Case cases[] = {
      {"full name ignores letters", std::string(20, 'a'), 20, false, "bc", "", std::string(20, 'a')},
      {"pasted code upper-cased", "", 8, true, "", "volk-123", "VOLK-123"},
      {"control bytes skipped", "", 20, false, "a\tb\x7F" "c\n", "", "abc"},
      {"typed before pasted", "", 20, false, "ab", "cd", "abcd"},
      {"a cut character from the clipboard is dropped", "", 20, false, "", "x\xC3", "x"},
      {"a stray continuation is dropped", "", 20, false, "\xA9" "e", "", "e"},
      {"a character that does not fit whole is not added", std::string(19, 'a'), 20, false, "\xC3\xA9", "",
       std::string(19, 'a')},
      {"a smaller one after it still fits", std::string(19, 'a'), 20, false, "\xE2\x82\xAC" "b", "",
       std::string(19, 'a') + "b"},
      {"code mode keeps non-letters", "", 8, true, "ab1-\xC3\xA9", "", "AB1-\xC3\xA9"},
  };
  for (const Case& c : cases) {
    Entry entry(c.start, c.limit, c.code);
    LobbyInput input;
    input.typed = c.typed;
    input.pasted = c.pasted;
    EXPECT_FALSE(entry.frame(input)) << c.what;
    EXPECT_EQ(entry.text, c.expected) << c.what;
  }
}

TEST(TextEntry, BackspaceRemovesAWholeCharacterAndNothingFromEmpty) {
  Entry entry("", 20);
  // The text is three bytes long here, and one backspace takes off the last two together.
  entry.frame(typed("a\xC3\xA9"));
  EXPECT_FALSE(entry.press([](LobbyInput& in) { in.backspace = true; }));
  EXPECT_EQ(entry.text, "a");
  entry.press([](LobbyInput& in) { in.backspace = true; });
  // Unlike the circle button, backspace on empty text doesn't cancel: the entry stays open.
  EXPECT_FALSE(entry.press([](LobbyInput& in) { in.backspace = true; }));
  EXPECT_EQ(entry.text, "");
}

TEST(TextEntry, SelectionMovesOverTheRowsAndTheNamedKeys) {
  Entry entry("", 20);
  // Going up from row 0 wraps to the bottom row, whose wide keys start at columns 0, 2, 6 and 8.
  // Column 5 lies under SPACE, so the selection settles on 2.
  entry.state.keyboard_column = 5;
  entry.press([](LobbyInput& in) { in.pad_up = true; });
  EXPECT_EQ(entry.state.keyboard_row, 4);
  EXPECT_EQ(entry.state.keyboard_column, 2);  // SPACE
  entry.press([](LobbyInput& in) { in.pad_right = true; });
  EXPECT_EQ(entry.state.keyboard_column, 6);  // BACKSPACE
  // This step goes from BACKSPACE to CONFIRM at 8; the next one wraps round to SHIFT.
  entry.press([](LobbyInput& in) { in.arrow_right = true; });
  entry.press([](LobbyInput& in) { in.pad_right = true; });
  EXPECT_EQ(entry.state.keyboard_column, 0);  // SHIFT, around
  entry.press([](LobbyInput& in) { in.pad_left = true; });
  EXPECT_EQ(entry.state.keyboard_column, 8);  // CONFIRM
  entry.press([](LobbyInput& in) { in.pad_down = true; });
  EXPECT_EQ(entry.state.keyboard_row, 0);
  // Leaving the bottom row keeps the column of the named key, 8, not the 5 the walk began with.
  EXPECT_EQ(entry.state.keyboard_column, 8);

  Entry wrap("", 20);
  wrap.press([](LobbyInput& in) { in.arrow_left = true; });
  // The letter rows have ten columns, so going left from 0 lands on 9.
  EXPECT_EQ(wrap.state.keyboard_column, 9);
}

TEST(TextEntry, WasdTypeLettersAndNeverMoveTheSelection) {
  Entry entry("", 20);
  LobbyInput input = typed("wasd");
  // These flags are set along with the typed letters, and the keyboard has to ignore them; it
  // moves by the arrow_ and pad_ fields instead.
  input.up = input.left = input.down = input.right = true;  // the menu's own movement keys
  entry.frame(input);
  EXPECT_EQ(entry.text, "wasd");
  EXPECT_EQ(entry.state.keyboard_row, 0);
  EXPECT_EQ(entry.state.keyboard_column, 0);
}

TEST(TextEntry, PadAloneTypesBlanksShiftsAndConfirms) {
  Entry entry("", 20);
  entry.press([](LobbyInput& in) { in.pad_a = true; });  // a
  entry.press([](LobbyInput& in) { in.pad_x = true; });  // shift
  // The move is applied before the press within one frame, so the key typed is the one to the
  // right of a, in capitals because of the shift before it.
  entry.press([](LobbyInput& in) { in.pad_right = true; in.pad_a = true; });  // B
  entry.press([](LobbyInput& in) { in.pad_y = true; });  // blank
  EXPECT_EQ(entry.text, "aB ");
  entry.state.keyboard_row = 4;
  // CONFIRM starts at column 8 but also covers 9, so pressing there finishes the entry.
  entry.state.keyboard_column = 9;
  EXPECT_TRUE(entry.press([](LobbyInput& in) { in.pad_a = true; }));
  EXPECT_EQ(entry.text, "aB ");

  Entry full(std::string(20, 'z'), 20);
  // At the limit neither the blank nor the selected letter is added, even when both buttons arrive
  // in one frame.
  full.press([](LobbyInput& in) { in.pad_y = true; in.pad_a = true; });
  EXPECT_EQ(full.text, std::string(20, 'z'));
}

TEST(TextEntry, CodeModeIgnoresShiftAndShowsCapitals) {
  Entry entry("", 8, true);
  // Shift is tried both ways, by its button and by selecting the SHIFT key, and neither may change
  // the flag in code mode.
  entry.press([](LobbyInput& in) { in.pad_x = true; });
  EXPECT_FALSE(entry.state.keyboard_shift);
  entry.state.keyboard_row = 4;
  entry.state.keyboard_column = 0;
  entry.press([](LobbyInput& in) { in.pad_a = true; });
  EXPECT_FALSE(entry.state.keyboard_shift);
  const TextEntryView view = make_text_entry_view(entry.state, "Room code", entry.text, 8, true);
  EXPECT_EQ(view.key_rows[0][0], "A");
  EXPECT_EQ(view.key_rows[2][6], "-");  // the plain punctuation after capitals
  EXPECT_TRUE(view.fixed_case);
  EXPECT_FALSE(view.shifted);
}

TEST(TextEntry, ViewShowsTheKeyboardAsSelected) {
  Entry entry("Rin", 20);
  // Shift swaps the punctuation too, which is why @ and # are expected in the rows below.
  entry.state.keyboard_shift = true;
  entry.state.keyboard_row = 3;
  entry.state.keyboard_column = 4;
  const TextEntryView view = make_text_entry_view(entry.state, "Display name", entry.text, 20, false);
  EXPECT_TRUE(view.active);
  EXPECT_EQ(view.label, "Display name");
  EXPECT_EQ(view.text, "Rin");
  EXPECT_EQ(view.max_length, 20u);
  ASSERT_EQ(view.key_rows.size(), 5u);
  EXPECT_EQ(view.key_rows[3][0], "@");
  EXPECT_EQ(view.key_rows[2][9], "#");
  // The bottom row is listed as four names although the selection still counts ten columns across
  // it, so an index into this list is not a keyboard_column.
  EXPECT_EQ(view.key_rows[4], (std::vector<std::string>{"SHIFT", "SPACE", "BACKSPACE", "CONFIRM"}));
  EXPECT_EQ(view.cursor_row, 3);
  EXPECT_EQ(view.cursor_column, 4);
  EXPECT_TRUE(view.shifted);
}

TEST(TextEntry, BeginResetsTheKeyboard) {
  LobbyState state;
  // Leftovers of an earlier entry: without the reset, a new entry would open with the selection on
  // the wrong key and shift still on.
  state.keyboard_row = 3;
  state.keyboard_column = 7;
  state.keyboard_shift = true;
  begin_text_entry(state, "Moon");
  EXPECT_TRUE(state.text_entry_open);
  EXPECT_EQ(state.text_entry_saved_copy, "Moon");
  EXPECT_EQ(state.keyboard_row, 0);
  EXPECT_EQ(state.keyboard_column, 0);
  EXPECT_FALSE(state.keyboard_shift);
}

}  // namespace
}  // namespace talvok
