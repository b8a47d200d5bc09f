// The texture mods pages' windows of six rows with their marks and subtitles, the fighter's
// page and its costumes, on a catalog made here.
#include "talvok/menu_pages/texture_mods_pages.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

// Codes "c0", "c1" and so on, names "Fighter 0" onwards, four costumes each. A name's number is
// its index in the list, so a label alone tells where a window begins and ends.
std::vector<TextureModsFighter> fighters(int n) {
  std::vector<TextureModsFighter> out;
  for (int i = 0; i < n; ++i) out.push_back({"c" + std::to_string(i), "Fighter " + std::to_string(i), 4});
  return out;
}

TEST(TextureModsPages, TheFighterListScrollsInWindowsOfSix) {
  struct Case {
    int fighters;
    int row;
    // The scroll kept from the last build. The builder corrects it in place, which is why the loop
    // reads state.scroll again afterwards.
    int scroll_before;
    int scroll;
    std::string first;
    std::string last;
    std::string subtitle;
  };
  // Back follows the fighters, so with 12 of them it is row 12 of 13 rows. Selecting it puts the
  // window at 13 - 6 = 7; selecting row 6 from scroll 0 moves only to 1, and row 3 from scroll 15
  // goes up to 3. Five fighters and Back fit in one window, so a kept scroll of 3 drops to 0. The
  // subtitle's range counts the Back row, its total only the fighters.
  const Case cases[] = {
      {0, 0, 0, 0, "Back", "Back", "1-1 of 0 fighters"},
      {12, 0, 0, 0, "Fighter 0", "▼ Fighter 5", "1-6 of 12 fighters"},
      {12, 12, 0, 7, "▲ Fighter 7", "Back", "8-13 of 12 fighters"},
      {12, 6, 0, 1, "▲ Fighter 1", "▼ Fighter 6", "2-7 of 12 fighters"},
      {19, 19, 0, 14, "▲ Fighter 14", "Back", "15-20 of 19 fighters"},
      {20, 3, 15, 3, "▲ Fighter 3", "▼ Fighter 8", "4-9 of 20 fighters"},
      {5, 5, 3, 0, "Fighter 0", "Back", "1-6 of 5 fighters"},
  };
  for (const Case& c : cases) {
    TextureModsState state;
    state.page = 1;
    state.catalog = fighters(c.fighters);
    state.row = c.row;
    state.scroll = c.scroll_before;
    MenuPage page;
    build_texture_mods_page(state, page);
    const MenuCanvasPage& canvas = page.canvas_page;
    EXPECT_EQ(state.scroll, c.scroll) << c.fighters << "/" << c.row;
    EXPECT_EQ(canvas.row_labels.front(), c.first) << c.fighters << "/" << c.row;
    EXPECT_EQ(canvas.row_labels.back(), c.last) << c.fighters << "/" << c.row;
    EXPECT_EQ(canvas.subtitle, c.subtitle);
    // The canvas counts from the window's first row: row 6 at scroll 1 is selected as 5.
    EXPECT_EQ(canvas.selected_row, c.row - c.scroll);
    EXPECT_LE(canvas.row_labels.size(), 6u);
  }
}

TEST(TextureModsPages, SeenCountsAndTheFighterPage) {
  TextureModsState state;
  state.catalog = {{"kaz", "Kazen", 2}, {"ren", "Ren", 1}};
  // The count differs for each costume and region, so a sum over the wrong ones shows up in the
  // text.
  state.facts.count_for = [](const std::string& code, int costume, int region) {
    return code == "kaz" ? 10 * (costume + 1) + region : 0;
  };
  state.facts.hud_count = [](int category) { return 7 + category; };
  state.page = 1;
  MenuPage page;
  build_texture_mods_page(state, page);
  // The list adds up a fighter's costumes: 10 + 20 = 30 for "kaz". A sum of 0 leaves the value
  // blank, as for "ren".
  EXPECT_EQ(page.canvas_page.row_values, (std::vector<std::string>{"30 seen", "", ""}));

  state.page = 2;
  state.fighter = 0;
  state.costume = 1;
  state.region = 3;
  state.row = 0;
  // The same page object is built again, so the rows of the list must be replaced, not added to.
  build_texture_mods_page(state, page);
  EXPECT_EQ(page.canvas_page.title, "Kazen");
  // Costume index 1 is shown as "Color 2", and its count in region 3 is 10 * 2 + 3 = 23.
  EXPECT_EQ(page.canvas_page.row_values, (std::vector<std::string>{"Color 2", "Weapon", "23 seen", ""}));
  EXPECT_EQ(page.canvas_page.subtitle, "2 costumes (kaz)");
  state.fighter = 1;
  state.costume = 0;
  build_texture_mods_page(state, page);
  EXPECT_EQ(page.canvas_page.subtitle, "1 costume (ren)");

  state.page = 3;
  // The count is 7 + 2 = 9.
  state.category = 2;
  build_texture_mods_page(state, page);
  EXPECT_EQ(page.canvas_page.row_values, (std::vector<std::string>{"Battle Text", "9 seen", ""}));
}

TEST(TextureModsPages, CostumesKeptAndChanged) {
  struct Case {
    int costume;
    int g;
    int costumes;
    int start;    // the page's first costume
    int changed;  // after the change by g
  };
  const Case cases[] = {
      {3, 1, 2, 1, 0},   // fewer costumes than the kept index: the fighter's last
      {0, -1, 4, 0, 3},  // backwards wraps to the last
      {2, 1, 4, 2, 3},
      {1, 0, 4, 1, 1},
      {2, 1, 0, 0, 0},  // no costumes: costume 0, and the row changes nothing
      {0, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(costume_for_fighter(c.costume, c.costumes), c.start) << c.costume << "/" << c.costumes;
    // The change starts from the corrected costume, not the kept one: 3 of 2 costumes becomes 1,
    // and one step forward wraps to 0.
    EXPECT_EQ(changed_costume(c.start, c.g, c.costumes), c.changed) << c.costume << "/" << c.costumes;
  }
}

TEST(TextureModsPages, TheFrontPageAndItsStatus) {
  TextureModsState state;
  state.facts.custom_textures = false;
  state.facts.auto_export = 9;
  state.facts.summary = "0 pack(s), 0 replacement(s) (off)";
  state.row = 4;
  MenuPage page;
  build_texture_mods_page(state, page);
  const MenuCanvasPage& canvas = page.canvas_page;
  EXPECT_EQ(canvas.row_values[0], "OFF");
  EXPECT_EQ(canvas.row_values[4], "Characters & HUD");
  EXPECT_EQ(canvas.subtitle, state.facts.summary);
  EXPECT_EQ(canvas.status_line, "Packs go in textures/ beside the game; exports in textures/exports/.");
  EXPECT_EQ(canvas.header, "テクスチャ");
  EXPECT_EQ(canvas.panel_width, 312);
  EXPECT_EQ(canvas.value_width, 196);
  // A status of the state's own replaces the line about the folders.
  state.status_line = "Reloaded.";
  build_texture_mods_page(state, page);
  EXPECT_EQ(page.canvas_page.status_line, "Reloaded.");
  // A page number that none of the builds above use still has one row.
  EXPECT_EQ(texture_mods_row_count(state.catalog, 7), 1);
}

}  // namespace
}  // namespace talvok
