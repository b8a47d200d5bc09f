/*
 * Builds the Texture Mods pages: the front page, the fighter list, one fighter and the HUD. A page
 * function fills the complete list of rows, then build_texture_mods_page copies the window of rows
 * around the selection onto the canvas and marks where more rows lie. The scroll position is kept
 * in the state between builds, so it has to be settled before the fighter list's subtitle and the
 * copy read it.
 */
#include "talvok/menu_pages/texture_mods_pages.h"

#include <algorithm>

#include "note_table.h"
#include "talvok/texture_mods/texture_catalog.h"

namespace talvok {
namespace {

// A page's full rows, before the scroll window is cut out. Both lists need the same length,
// because the copy loop checks only the labels' size and indexes both.
struct Rows {
  std::vector<std::string> labels;
  std::vector<std::string> values;
};

constexpr const char* kAutoExport[] = {"Off", "Characters", "HUD", "Characters & HUD"};

constexpr const char* kFrontNotes[] = {
    "Replacement textures from textures/ (PSP texture packs) and mods/textures beside the game. Off draws the game's "
    "own.",
    "Reads every pack again and draws every texture afresh: an edited PNG shows at once.",
    "A fighter's textures by costume and region (face, outfit, weapon, effects), each into a folder of its own.",
    "The battle HUD's textures: the gauges, the battle effects and the battle text.",
    "Writes each catalogued texture as a battle streams it in (Characters at the Character Mods region). Not online.",
    "Back to the game's Extra menu.",
};
constexpr const char* kFighterNotes[] = {
    "Color 1 to 4: each costume has a folder of its own, so one costume's mod never touches another's.",
    "Face (eyes, mouths, hair), Outfit & Body, Weapon, or the fighter's Guard, Attack & Vorkanth effects.",
    "Writes the textures kept so far to textures/exports/characters/, with a textures.ini limited to this fighter.",
    "Back to the fighters.",
};
constexpr const char* kHudNotes[] = {
    "Healthbars & Vorkanth gauges; Battle Effects (hit sparks, guard flashes, clashes); Battle Text (READY, FIGHT, "
    "K.O., numbers, WINNER).",
    "Writes the HUD textures kept so far to textures/exports/hud/.",
    "Back to Texture Mods.",
};

// The counter in the facts is optional; without one, every count reads 0.
int count_for(const TextureModsState& state, const std::string& code, int costume, int region) {
  return state.facts.count_for ? state.facts.count_for(code, costume, region) : 0;
}

std::string seen(int n) { return std::to_string(n) + " seen"; }

void front_page(const TextureModsState& state, MenuCanvasPage& page, Rows& rows) {
  page.title = "Texture Mods";
  rows.labels = {"Custom Textures", "Reload Texture Packs", "Character Mods...", "UI / HUD Mods...", "Auto-Export",
                 "Back"};
  rows.values = {state.facts.custom_textures ? "ON" : "OFF", "", "", "",
                 kAutoExport[std::clamp(state.facts.auto_export, 0, 3)], ""};
  page.notes = {note_at(kFrontNotes, state.row)};
  page.subtitle = state.facts.summary;
}

void fighters_page(const TextureModsState& state, MenuCanvasPage& page, Rows& rows, int n) {
  page.title = "Character Mods";
  for (const TextureModsFighter& fighter : state.catalog) {
    int sum = 0;
    // Adds up the counts of all the fighter's costumes, asked for at region 0. The sum stays 0 for
    // a fighter without costumes, and the row's value is then left blank.
    for (int c = 0; c < fighter.costumes; ++c) sum += count_for(state, fighter.code, c, 0);
    rows.labels.push_back(fighter.name);
    rows.values.push_back(sum == 0 || fighter.costumes < 1 ? "" : seen(sum));
  }
  rows.labels.push_back("Back");
  rows.values.push_back("");
  page.notes = {"Choose a fighter. A texture is kept once a battle has drawn it (training is quickest): play one "
                "with the fighter, then export."};
  const int f = state.scroll;
  page.subtitle = std::to_string(std::min(n, f + 1)) + "-" + std::to_string(std::min(n, f + kTextureModsWindow)) +
                  " of " + std::to_string(state.catalog.size()) + " fighters";
}

void fighter_page(const TextureModsState& state, MenuCanvasPage& page, Rows& rows) {
  const bool known = state.fighter >= 0 && static_cast<std::size_t>(state.fighter) < state.catalog.size();
  // An index outside the catalog gives a default fighter record instead of an out-of-range read.
  const TextureModsFighter fighter = known ? state.catalog[static_cast<std::size_t>(state.fighter)] : TextureModsFighter{};
  page.title = fighter.name;
  rows.labels = {"Costume", "Region", "Export Textures", "Back"};
  rows.values = {"Color " + std::to_string(state.costume + 1), region_display_name(state.region),
                 seen(count_for(state, fighter.code, state.costume, state.region)), ""};
  page.notes = {note_at(kFighterNotes, state.row)};
  page.subtitle = std::to_string(fighter.costumes) + (fighter.costumes == 1 ? " costume" : " costumes") + " (" +
                  fighter.code + ")";
}

void hud_page(const TextureModsState& state, MenuCanvasPage& page, Rows& rows) {
  page.title = "UI / HUD Mods";
  rows.labels = {"Category", "Export HUD Textures", "Back"};
  rows.values = {export_region_title(state.category),
                 seen(state.facts.hud_count ? state.facts.hud_count(state.category) : 0), ""};
  page.notes = {note_at(kHudNotes, state.row)};
}

}  // namespace

// Keeps the costume chosen before when the new fighter has it, else takes that fighter's last one:
// a kept 3 with two costumes becomes 1. The inner max keeps the range valid when there are no
// costumes.
int costume_for_fighter(int kept, int costumes) { return std::clamp(kept, 0, std::max(costumes - 1, 0)); }

int changed_costume(int costume, int g, int costumes) {
  if (costumes < 1) return 0;
  // Steps round in both directions. Adding costumes first keeps the remainder from going negative:
  // costume 0 with g = -1 of 4 gives 3, and costume 3 with g = 1 gives 0. It holds for a valid
  // costume and a g no lower than -costumes.
  return (costume + g + costumes) % costumes;
}

// These counts must match the number of labels each page function adds, since the scroll limits
// and the lower arrow are worked out from them. The fighter list has one row more than the
// catalog, for "Back".
int texture_mods_row_count(const std::vector<TextureModsFighter>& catalog, int page) {
  switch (page) {
    case 0: return 6;
    case 1: return static_cast<int>(catalog.size()) + 1;
    case 2: return 4;
    case 3: return 3;
    default: return 1;
  }
}

void build_texture_mods_page(TextureModsState& state, MenuPage& page) {
  page = MenuPage{};
  const int n = texture_mods_row_count(state.catalog, state.page);
  const int top = std::max(0, n - kTextureModsWindow);
  const int low = std::max(0, state.row - (kTextureModsWindow - 1));
  // Moves the window only as far as the selection needs. With a window of 10 and 25 rows, going to
  // row 12 from scroll 0 gives low = 3 and shows rows 3 to 12; going up to row 2 from there gives
  // scroll 2. A scroll past the last full window, here 15, is pulled back to it.
  state.scroll = std::min(top, state.row) < state.scroll ? std::min(top, state.row) : std::max(low, state.scroll);

  MenuCanvasPage& canvas = page.canvas_page;
  canvas = make_menu_canvas_page("テクスチャ", "menu_bg_08", "menu_chr08");
  canvas.panel_width = 312;
  canvas.value_width = 196;
  Rows rows;
  switch (state.page) {
    case 0: front_page(state, canvas, rows); break;
    case 1: fighters_page(state, canvas, rows, n); break;
    case 2: fighter_page(state, canvas, rows); break;
    case 3: hud_page(state, canvas, rows); break;
    default: break;
  }
  const int f = state.scroll;
  const int end = std::min(f + kTextureModsWindow, static_cast<int>(rows.labels.size()));
  for (int k = f; k < end; ++k) {
    canvas.row_labels.push_back(rows.labels[static_cast<std::size_t>(k)]);
    canvas.row_values.push_back(rows.values[static_cast<std::size_t>(k)]);
  }
  // The arrows go on the first and last rows shown, when rows are hidden above or below. They
  // change only the canvas's copies of the labels.
  if (!canvas.row_labels.empty() && f > 0) canvas.row_labels.front() = "▲ " + canvas.row_labels.front();
  if (!canvas.row_labels.empty() && f + kTextureModsWindow < n) canvas.row_labels.back() = "▼ " + canvas.row_labels.back();
  // The canvas sees only the window, so the selection is given relative to its first row: row 12
  // at scroll 3 is canvas row 9.
  canvas.selected_row = state.row - f;
  canvas.status_line =
      state.status_line.empty() ? "Packs go in textures/ beside the game; exports in textures/exports/." : state.status_line;
}

}  // namespace talvok
