/*
 * Holds the menu's pictures in one shared set and fills it from the disc on first use. The order
 * is set_menu_pictures_source, then any function that needs a picture, each of which calls
 * menu_pictures itself. Pictures that cannot be found stay unloaded, so users check loaded()
 * before drawing.
 */
#include "talvok/menu_pictures/menu_picture_set.h"

#include <iostream>

#include "talvok/io/pack_reads.h"
#include "talvok/menu_pictures/ttd_pictures.h"

namespace talvok {
namespace {

constexpr const char* kFontPack = "disc0:/PSP_GAME/USRDIR/data/fpack/2d/font/0000.fpk";
constexpr const char* kCommonSet = "2d/cmn/1000.ttd";
constexpr const char* kSelectPack = "disc0:/PSP_GAME/USRDIR/data/fpack/2d/chrsel/0100.fpk";
constexpr const char* kSelectSet = "2d/chrsel/0001.ttd";
constexpr const char* kDefaultBackground = "menu_bg_08";

std::string size_text(const MenuPicture& picture) {
  return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

// The two packs are independent: if one cannot be read, the pictures of the other are still
// loaded.
void load_common_pictures(MenuPictureSet& set) {
  std::string error;
  const auto common = read_pack_entry(*set.runtime, kFontPack, kCommonSet, error);
  if (common) {
    find_ttd_picture(*common, "system_btn", set.system_buttons);
    find_ttd_picture(*common, "obi_1", set.banner_strip);
    find_ttd_picture(*common, "com_window", set.common_window);
  }
  const auto select = read_pack_entry(*set.runtime, kSelectPack, kSelectSet, error);
  if (select) {
    find_ttd_picture(*select, "tag_sel_01", set.tag_frame);
    find_ttd_picture(*select, "cha_sel_window", set.select_window);
  }
}

}  // namespace

MenuPictureSet& menu_picture_set() {
  static MenuPictureSet set;
  return set;
}

// Also forgets the runtime and the title cache, so views and references handed out earlier must
// not be used afterwards.
void reset_menu_pictures() { menu_picture_set() = MenuPictureSet{}; }

// Keeps a pointer to the runtime without owning it, and reads nothing yet. Once the pictures are
// loaded, a new source has no effect on them until a reset.
void set_menu_pictures_source(kelprun::Runtime& runtime, const std::string& background_name) {
  MenuPictureSet& set = menu_picture_set();
  set.runtime = &runtime;
  set.background_name = background_name;
}

void menu_pictures() {
  MenuPictureSet& set = menu_picture_set();
  if (set.pictures_loaded || set.runtime == nullptr) return;
  // Set before reading, so a failure is logged once and not retried at every draw.
  set.pictures_loaded = true;
  std::string error;
  const auto title = read_pack_entry(*set.runtime, kTitlePack, kTitleSet, error);
  if (!title) {
    std::cout << "[replay ui] the menu's pictures are not there: " << error << "\n";
    // Returning here also skips the common pictures, so without the title pack the whole set stays
    // empty.
    return;
  }
  if (!find_ttd_picture(*title, set.background_name, set.background)) {
    find_ttd_picture(*title, kDefaultBackground, set.background);
  }
  find_ttd_picture(*title, "menu_window", set.panels);
  find_ttd_picture(*title, "menu_butterfly", set.butterfly);
  // The raw title set is kept so that title_picture can decode further pictures by name without
  // reading the disc again.
  set.title_set = *title;
  find_ttd_picture(*title, "menu_mode_01", set.selection_bar);
  load_common_pictures(set);
  std::cout << "[replay ui] pictures: background " << size_text(set.background) << ", panels "
            << size_text(set.panels) << "\n";
}

PictureView menu_picture(int kind) {
  menu_pictures();
  const MenuPictureSet& set = menu_picture_set();
  // Kind 2 and every number not listed give the common window.
  const MenuPicture& picture = kind == 0   ? set.system_buttons
                               : kind == 1 ? set.tag_frame
                               : kind == 3 ? set.banner_strip
                                           : set.common_window;
  return {picture.loaded() ? picture.pixels.data() : nullptr, picture.width, picture.height};
}

const MenuPicture& title_picture(const std::string& name) {
  menu_pictures();
  MenuPictureSet& set = menu_picture_set();
  const auto found = set.title_cache.find(name);
  if (found != set.title_cache.end()) return found->second;
  // The entry is made before the search, so a name that is not found is remembered as an empty
  // picture and not searched for again. The source must therefore be set before the first name is
  // asked for.
  MenuPicture& entry = set.title_cache[name];
  if (!name.empty() && !set.title_set.empty()) find_ttd_picture(set.title_set, name, entry);
  return entry;
}

}  // namespace talvok
