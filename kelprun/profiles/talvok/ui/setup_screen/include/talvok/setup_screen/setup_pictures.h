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
  // The backdrop's still part (the background or gradient and the glows), drawn once for
  // these pictures and copied into every frame.
  std::optional<Canvas> still_backdrop;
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

// A pixel's luminance e = (150 G + 77 R + 29 B) >> 8 laid between two colours, each channel
// (dark * (255 - e) + light * e) / 255, alpha 0: the 256 results kept in a table.
class LuminanceRamp {
 public:
  LuminanceRamp(u32 dark, u32 light);
  u32 operator()(u32 pixel) const {
    const u32 e = ((((pixel >> 8) & 0xFF) * 150) + (((pixel >> 16) & 0xFF) * 77) + ((pixel & 0xFF) * 29)) >> 8;
    return colours_[e];
  }

 private:
  u32 colours_[256];
};

}  // namespace talvok
