#pragma once
#include <map>
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The host menus' pictures, read once from the user's disc (the host carries no artwork of
// its own for them): the title set's background, window sheet, corner butterfly and selection
// bar, the font pack's button sheet, banner strip and common window, the character-select
// pack's tag frame and select window. Main thread only.
struct MenuPictureSet {
  kelprun::Runtime* runtime = nullptr;      // nothing loads before the replay UI set-up gives it
  std::string background_name = "menu_bg_08";  // the card's picture
  bool pictures_loaded = false;             // tried once, even when it failed

  MenuPicture background;
  MenuPicture panels;
  MenuPicture butterfly;
  MenuPicture selection_bar;
  MenuPicture system_buttons;
  MenuPicture banner_strip;
  MenuPicture common_window;
  MenuPicture tag_frame;
  MenuPicture select_window;

  std::vector<u8> title_set;                       // the title set's whole bytes
  std::map<std::string, MenuPicture> title_cache;  // title_picture's, misses included
};

// What menu_picture hands out: pixels null when the picture is absent.
struct PictureView {
  const u32* pixels = nullptr;
  int width = 0;
  int height = 0;
};

inline constexpr const char* kTitlePack = "disc0:/PSP_GAME/USRDIR/data/fpack/2d/title/0000.fpk";
inline constexpr const char* kTitleSet = "2d/title/1000.ttd";

MenuPictureSet& menu_picture_set();
// A fresh set: nothing loaded, no runtime.
void reset_menu_pictures();
// The replay UI set-up: the runtime to read the disc through and the background's name.
void set_menu_pictures_source(kelprun::Runtime& runtime, const std::string& background_name);

// Loads the set once the runtime is known (the call before that loads nothing and a later
// one tries); logs "[replay ui] pictures: " with the sizes, or why the title set is missing.
void menu_pictures();
// 0 the button sheet, 1 the tag frame, 3 the banner strip, any other the common window.
PictureView menu_picture(int kind);
// Any picture of the title set by name, cached (a name not found stays cached as absent).
const MenuPicture& title_picture(const std::string& name);

}  // namespace talvok
