/*
 * Edits one line of text from a physical keyboard, pasted text and an on-screen keyboard driven by
 * a pad. begin_text_entry comes first: it saves the text for a cancel and resets the selection;
 * then keyboard_input runs once for each frame of input and returns true when the entry ends. The
 * text is changed in place, while the selected key, shift and saved copy live in LobbyState.
 * Ending does not clear text_entry_open here, so the caller has to do that. make_text_entry_view
 * reads the same state and draws its keys through keyboard_char, so the keys shown are the ones
 * that get typed.
 */
#include "talvok/lobby/text_entry.h"

#include <array>

#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

// Each row must hold at least KEYBOARD_COLUMNS characters, since keyboard_char checks the column
// against that constant and not against the row's length.
constexpr std::array<std::string_view, 4> PLAIN_ROWS = {"abcdefghij", "klmnopqrst", "uvwxyz-_.!", "1234567890"};
constexpr std::array<std::string_view, 4> SHIFTED_ROWS = {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ?'&#", "@()+:/,~*%"};

// The named keys of the last row, each with the first column of its span.
struct NamedKey {
  std::string_view label;
  int first_column;
};
// Must stay sorted by first column for named_key_at; CONFIRM is the key left over at the end of
// press_selected_key.
constexpr std::array<NamedKey, 4> NAMED_KEYS = {{{"SHIFT", 0}, {"SPACE", 2}, {"BACKSPACE", 6}, {"CONFIRM", 8}}};
constexpr int NAMED_ROW = 4;

// The last key that starts at or before the column wins: column 5 gives SPACE, 7 gives BACKSPACE
// and 9 gives CONFIRM.
int named_key_at(int column) {
  int key = 0;
  for (int i = 0; i < static_cast<int>(NAMED_KEYS.size()); ++i)
    if (column >= NAMED_KEYS[i].first_column) key = i;
  return key;
}

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool printable(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and fail the comparison without
  // this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte != 0x7F;
}

// Adds the whole valid characters of `bytes` that fit, one by one; control bytes and broken
// sequences are skipped.
void add_characters(std::string& text, std::string_view bytes, std::size_t limit, bool code_mode) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t length = utf8_char_length(bytes, at);
    if (length == 0) {
      ++at;
      continue;
    }
    if (length == 1) {
      const char c = bytes[at];
      // The limit counts bytes, not characters. A longer character that does not fit is dropped
      // whole, though a shorter one after it may still go in.
      if (printable(c) && text.size() < limit) text.push_back(code_mode ? upper_ascii(c) : c);
    } else if (text.size() + length <= limit) {
      text.append(bytes.substr(at, length));
    }
    at += length;
  }
}

void add_blank(std::string& text, std::size_t limit) {
  if (text.size() < limit) text.push_back(' ');
}

void move_selection(LobbyState& state, const LobbyInput& input) {
  const bool up = input.pad_up || input.arrow_up;
  const bool down = input.pad_down || input.arrow_down;
  const bool left = input.pad_left || input.arrow_left;
  const bool right = input.pad_right || input.arrow_right;
  if (up) state.keyboard_row = (state.keyboard_row + KEYBOARD_ROWS - 1) % KEYBOARD_ROWS;
  if (down) state.keyboard_row = (state.keyboard_row + 1) % KEYBOARD_ROWS;
  // The row has already moved, so stepping down onto this row at column 5 selects SPACE and sets
  // the column to 2. Left and right then go from key to key, not column to column.
  if (state.keyboard_row == NAMED_ROW) {
    if (!(up || down || left || right)) return;
    const int count = static_cast<int>(NAMED_KEYS.size());
    int key = named_key_at(state.keyboard_column);
    if (left) key = (key + count - 1) % count;
    if (right) key = (key + 1) % count;
    state.keyboard_column = NAMED_KEYS[key].first_column;
    return;
  }
  if (left) state.keyboard_column = (state.keyboard_column + KEYBOARD_COLUMNS - 1) % KEYBOARD_COLUMNS;
  if (right) state.keyboard_column = (state.keyboard_column + 1) % KEYBOARD_COLUMNS;
}

// Cross on the selected key; true when it finishes the entry.
bool press_selected_key(LobbyState& state, std::string& text, std::size_t limit, bool code_mode) {
  if (state.keyboard_row != NAMED_ROW) {
    const char c = keyboard_char(state.keyboard_row, state.keyboard_column, state.keyboard_shift, code_mode);
    if (printable(c) && text.size() < limit) text.push_back(c);
    return false;
  }
  const std::string_view key = NAMED_KEYS[named_key_at(state.keyboard_column)].label;
  if (key == "SHIFT") {
    if (!code_mode) state.keyboard_shift = !state.keyboard_shift;
  } else if (key == "SPACE") {
    add_blank(text, limit);
  } else if (key == "BACKSPACE") {
    utf8_pop_back(text);
  } else {
    return true;
  }
  return false;
}

}  // namespace

void begin_text_entry(LobbyState& state, const std::string& text) {
  state.text_entry_open = true;
  state.text_entry_saved_copy = text;
  state.keyboard_row = 0;
  state.keyboard_column = 0;
  state.keyboard_shift = false;
}

char keyboard_char(int row, int column, bool shift, bool code_mode) {
  // The named row also gets 0 here, which printable rejects, so it can never be added to the text.
  if (row < 0 || row >= static_cast<int>(PLAIN_ROWS.size()) || column < 0 || column >= KEYBOARD_COLUMNS) return 0;
  if (shift && !code_mode) return SHIFTED_ROWS[row][column];
  const char c = PLAIN_ROWS[row][column];
  return code_mode ? upper_ascii(c) : c;
}

bool keyboard_input(LobbyState& state, std::string& text, std::size_t limit, const LobbyInput& input, bool code_mode) {
  // Finishing comes before any typing, so text that arrives in the same frame as Enter is not
  // added.
  if (input.enter || input.pad_start) return true;
  if (input.escape) {
    text = state.text_entry_saved_copy;
    return true;
  }
  add_characters(text, input.typed, limit, code_mode);
  add_characters(text, input.pasted, limit, code_mode);
  if (input.backspace) utf8_pop_back(text);
  move_selection(state, input);
  if (input.pad_b) {
    // On an empty text this button cancels and brings the saved text back; otherwise it deletes
    // one character.
    if (text.empty()) {
      text = state.text_entry_saved_copy;
      return true;
    }
    utf8_pop_back(text);
  }
  if (input.pad_y) add_blank(text, limit);
  if (input.pad_x && !code_mode) state.keyboard_shift = !state.keyboard_shift;
  // The selection and shift were updated above, so a press in the same frame as a move types the
  // newly selected key.
  return input.pad_a && press_selected_key(state, text, limit, code_mode);
}

TextEntryView make_text_entry_view(const LobbyState& state, std::string_view label, const std::string& text,
                                   std::size_t limit, bool code_mode) {
  TextEntryView view;
  view.active = true;
  view.label = std::string(label);
  view.text = text;
  view.max_length = limit;
  // Code mode hides a leftover shift, in line with keyboard_char, which ignores it there.
  view.shifted = state.keyboard_shift && !code_mode;
  view.fixed_case = code_mode;
  for (int row = 0; row < static_cast<int>(PLAIN_ROWS.size()); ++row) {
    std::vector<std::string> keys;
    for (int column = 0; column < KEYBOARD_COLUMNS; ++column)
      keys.emplace_back(1, keyboard_char(row, column, view.shifted, code_mode));
    view.key_rows.push_back(std::move(keys));
  }
  std::vector<std::string> named;
  for (const NamedKey& key : NAMED_KEYS) named.emplace_back(key.label);
  view.key_rows.push_back(std::move(named));
  view.cursor_row = state.keyboard_row;
  view.cursor_column = state.keyboard_column;
  return view;
}

}  // namespace talvok
