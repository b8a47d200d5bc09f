#pragma once
#include <string>

#include "talvok/canvas/canvas.h"

// The ranked ladder's titles as the lobby colours them.
namespace talvok {

// The colour of a title (exact, case-sensitive); 0xFF4A5462 for any other text.
u32 rank_colour(const std::string& title);
// "CAPTAIN" and "VELDRANOX": the titles drawn with dark letters on their light colour.
bool is_top_rank(const std::string& title);

}  // namespace talvok
