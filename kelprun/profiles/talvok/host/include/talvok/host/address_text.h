#pragma once
#include <string>

namespace talvok {

// Drops leading blanks and tabs and trailing blanks, tabs, carriage returns and line feeds.
void trim_pasted_text(std::string& text);
// Whether the text (trimmed in place; "localhost" becomes "127.0.0.1") is four dotted
// decimal numbers of at most 255 and nothing else.
bool valid_ipv4_text(std::string& text);

}  // namespace talvok
