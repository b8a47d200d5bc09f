#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

class TextRasterizer;

// The card's mode label "menu_mode_10", made in the form of "menu_mode_01" (512 x 256, 256
// colours): the English name across the top, the title down the right edge and the ticker
// line along the bottom, each outlined, drawn in the machine's fonts. False with the message
// when the model picture or a font is missing.
bool replay_card_mode_label(const std::vector<kelprun::u8>& set, std::vector<kelprun::u8>& out, std::string& message);
bool replay_card_mode_label(const std::vector<kelprun::u8>& set, std::vector<kelprun::u8>& out, std::string& message,
                            TextRasterizer& text);

}  // namespace talvok
