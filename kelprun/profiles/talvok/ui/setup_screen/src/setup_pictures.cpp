/*
 * Owns the one shared set of disc pictures that the backdrop and the status panel draw from.
 * Loading clears the set, reads the title set from the disc image, decodes the pictures and
 * recolours the window sheet through a luminance table. The drawing code falls back to gradients
 * for pictures that are not loaded, so a failed read costs only looks and a log line.
 */
#include "talvok/setup_screen/setup_pictures.h"

#include <iostream>
#include <string>

#include "kelprun/runtime.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/pack_reads.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/ttd_pictures.h"

namespace talvok {
namespace {

constexpr u32 kPanelDark = 0xFF120A1C;
constexpr u32 kPanelLight = 0xFF4A2A64;

std::string size_text(const MenuPicture& picture) {
  return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

}  // namespace

SetupPictures& setup_pictures() {
  static SetupPictures pictures;
  return pictures;
}

void reset_setup_pictures() { setup_pictures() = SetupPictures{}; }

LuminanceRamp::LuminanceRamp(u32 dark, u32 light) {
  // The luminance weights add up to 256, so white gives 65280 >> 8 = 255 and the index stays
  // inside the table.
  for (u32 e = 0; e < 256; ++e) {
    u32 colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      // The division comes before the shift. For the panels' red at e = 128: (18 * 127 + 74 * 128)
      // / 255 = 46.
      colour |= (((dark >> shift) & 0xFF) * (255 - e) + ((light >> shift) & 0xFF) * e) / 255 << shift;
    }
    colours_[e] = colour;
  }
}

std::optional<std::vector<u8>> read_title_set(kelprun::Runtime& runtime, std::string& error) {
  // The screen's reads leave no file of the image open for the game's own start.
  close_disc_image();
  auto title = read_pack_entry(runtime, kTitlePack, kTitleSet, error);
  close_disc_image();
  return title;
}

SetupPictures setup_pictures_from(const std::vector<u8>& title_set) {
  SetupPictures pictures;
  find_ttd_picture(title_set, "menu_bg_04", pictures.background);
  find_ttd_picture(title_set, "menu_chr04", pictures.character);
  if (find_ttd_picture(title_set, "menu_window", pictures.panels)) {
    const LuminanceRamp ramp(kPanelDark, kPanelLight);
    // The ramp's alpha is 0, so the sheet's own transparency is kept.
    for (u32& p : pictures.panels.pixels) p = (p & 0xFF000000u) | ramp(p);
  }
  return pictures;
}

void load_disc_menu_pictures(kelprun::Runtime& runtime) {
  SetupPictures& pictures = setup_pictures();
  // Cleared before the early returns, so a failed read leaves nothing of an earlier disc, its
  // cached backdrop included.
  pictures = SetupPictures{};
  if (runtime.disc_image_path().empty()) return;
  std::string error;
  const auto title = read_title_set(runtime, error);
  if (!title) {
    std::cout << "[setup] the disc's menu pictures were not read: " << error << "\n";
    return;
  }
  pictures = setup_pictures_from(*title);
  std::cout << "[setup] the disc's pictures: background " << size_text(pictures.background) << ", character "
            << size_text(pictures.character) << ", panels " << size_text(pictures.panels) << "\n";
}

}  // namespace talvok
