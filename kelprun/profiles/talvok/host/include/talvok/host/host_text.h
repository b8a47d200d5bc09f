#pragma once
#include <string>

#include "kelprun/types.h"

namespace talvok {

// Drops leading blanks and tabs and trailing blanks, tabs, carriage returns and line feeds.
void trim_pasted_text(std::string& text);
// Whether the text (trimmed in place; "localhost" becomes "127.0.0.1") is four dotted
// decimal numbers of at most 255 and nothing else.
bool valid_ipv4_text(std::string& text);
// The PSP button a prompt symbol stands for ("×", "○", "□", "△", "L", "R", "START",
// "SELECT"); 0 for anything else.
kelprun::u32 psp_button_from_symbol(const std::string& symbol);

}  // namespace talvok
