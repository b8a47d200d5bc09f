#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/menu_pages/lobby_input.h"

// The lobby screens' input of one iteration from the keys, the scripted key, the pads' new
// presses and the typed text.
namespace talvok {

// The keys the lobby reads, primed at its entry.
std::vector<int> lobby_keys();

// Every key of the lobby is read once (one edge table for all keys). A scripted letter, digit
// or blank is typed too; Ctrl+V pastes the clipboard.
LobbyInput read_lobby_input(kelprun::i32 scripted, kelprun::u32 pads, std::string typed);

}  // namespace talvok
