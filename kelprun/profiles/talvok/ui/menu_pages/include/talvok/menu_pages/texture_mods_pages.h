#pragma once
#include <functional>
#include <string>
#include <vector>

#include "talvok/menu_pages/menu_page.h"

// The four pages of the texture mods screen: 0 Texture Mods, 1 Character Mods, 2 one fighter,
// 3 UI / HUD Mods. At most six rows show at a time, scrolling with the current row.
namespace talvok {

inline constexpr int kTextureModsWindow = 6;

struct TextureModsFighter {
  std::string code;
  std::string name;
  int costumes = 1;
};

// What the pages show of the texture mods; the screen fills it from the mods' state.
struct TextureModsFacts {
  bool custom_textures = true;
  int auto_export = 0;  // 0 off, 1 characters, 2 HUD, 3 both
  std::string summary;
  // Catalogued pictures of a fighter's costume in a region (0 all), and of a HUD category.
  std::function<int(const std::string& code, int costume, int region)> count_for;
  std::function<int(int category)> hud_count;
};

struct TextureModsState {
  int page = 0;
  int row = 0;
  int scroll = 0;  // the first row shown
  std::string status_line;
  std::vector<TextureModsFighter> catalog;
  // The choices the host keeps between openings.
  int fighter = 0;
  int costume = 0;
  int region = 0;    // 0 to 4
  int category = 0;  // 0 to 2
  TextureModsFacts facts;
};

// The costume a fighter's page starts on (the kept one, at most the fighter's last) and the
// costume after a change by g; a fighter without costumes stays on costume 0.
int costume_for_fighter(int kept, int costumes);
int changed_costume(int costume, int g, int costumes);

int texture_mods_row_count(const std::vector<TextureModsFighter>& catalog, int page);

// Resets the page, corrects the scroll position in the state and fills the canvas look only.
void build_texture_mods_page(TextureModsState& state, MenuPage& page);

}  // namespace talvok
