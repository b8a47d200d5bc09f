#pragma once
#include <optional>
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The setup screen's three pictures from the disc's title pack, kept for the life of the
// program (main thread only): the background, the character, and the window sheet recoloured
// into the screen's violets.
struct SetupPictures {
  MenuPicture background;
  MenuPicture character;
  MenuPicture panels;
};

SetupPictures& setup_pictures();
void reset_setup_pictures();

// Empties the three and, when the runtime names a disc image, reads them afresh from its
// title pack (no file of it left open afterwards) and logs their sizes, or why they were not
// read.
void load_disc_menu_pictures(kelprun::Runtime& runtime);

// Its two halves: the title set read and unpacked from the disc's title pack (nothing, with
// the reason, when it cannot be), and the three pictures decoded from it, the panels recoloured.
std::optional<std::vector<u8>> read_title_set(kelprun::Runtime& runtime, std::string& error);
SetupPictures setup_pictures_from(const std::vector<u8>& title_set);

// The pixel's luminance (150 G + 77 R + 29 B) >> 8 laid between two colours, each channel
// (dark * (255 - e) + light * e) / 255; the alpha is left to the caller.
u32 luminance_between(u32 pixel, u32 dark, u32 light);

}  // namespace talvok
