#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "talvok/lobby/lobby_records.h"
#include "talvok/live_switches/lobby_screen_records.h"

// Text entry on the online screens: typed and pasted text, and an on-screen keyboard of five
// rows that a pad alone can drive.
namespace talvok {

inline constexpr int KEYBOARD_ROWS = 5;
inline constexpr int KEYBOARD_COLUMNS = 10;

// Opens an entry on a text: the text as it is now is kept for a cancel; the keyboard's
// selection and shift start afresh.
void begin_text_entry(LobbyState& state, const std::string& text);

// One frame of an open entry, editing the text in place. True when the entry ends this frame,
// finished (the text kept) or cancelled (the saved copy put back); the caller closes it.
// Only whole, valid UTF-8 characters that fit within the limit are added.
bool keyboard_input(LobbyState& state, std::string& text, std::size_t limit, const LobbyInput& input, bool code_mode);

// The keyboard as this frame shows it over the screen.
TextEntryView make_text_entry_view(const LobbyState& state, std::string_view label, const std::string& text,
                                   std::size_t limit, bool code_mode);

// The character of key (row 0..3, column 0..9): the shifted set only with shift on outside
// code mode; in code mode the plain set upper-cased.
char keyboard_char(int row, int column, bool shift, bool code_mode);

}  // namespace talvok
