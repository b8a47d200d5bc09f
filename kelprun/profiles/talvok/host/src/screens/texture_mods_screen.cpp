/*
 * Runs the texture mods screen, a modal screen of four pages: the front page, the fighter list,
 * one fighter's exports and the HUD exports. act handles back and row moves, then page_row passes
 * the press to the current page's function. Switches such as custom textures, automatic export and
 * the export region live outside the screen and are changed through their setters and then saved,
 * while fighter, costume and category live in the screen state and are copied out at its end.
 * Before each drawing the outside values are read again, so the page shows what is really in
 * force.
 */
#include <ostream>

#include "kelprun/runtime.h"
#include "screens/screen_frame.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_state.h"
#include "talvok/host/menu_text_raster.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pages/texture_mods_pages.h"
#include "talvok/settings/settings_file.h"
#include "talvok/texture_mods/catalog_owners.h"
#include "talvok/texture_mods/export_actions.h"
#include "talvok/texture_mods/texture_mods_settings.h"

namespace talvok {
namespace {

constexpr double kExportMessageSeconds = 4;

// The choices kept between openings: fighter, costume, export region, HUD category.
struct TextureModsChoices {
  int fighter = 0;
  int costume = 0;
  int category = 0;
};

TextureModsChoices& texture_mods_choices() {
  static TextureModsChoices choices;
  return choices;
}

void fill_facts(TextureModsState& state) {
  state.facts.custom_textures = custom_textures_on();
  state.facts.auto_export = texture_auto_export_mode();
  state.facts.summary = texture_mods_summary();
  // The functions themselves are handed over, so the page can ask for the counts it needs.
  state.facts.count_for = catalog_count_for;
  state.facts.hud_count = catalog_region_count;
  // A copy for the page to show; the exports and the region row read the settings themselves.
  state.region = texture_mods_settings().export_region;
}

class TextureModsScreen {
 public:
  explicit TextureModsScreen(const ScreenOpening& opening) : o_(opening) {
    for (const CatalogCharacter& c : catalog_characters(opening.runtime)) {
      state_.catalog.push_back({c.code, c.name, c.costumes});
    }
    const TextureModsChoices& kept = texture_mods_choices();
    const int fighters = static_cast<int>(state_.catalog.size());
    // The catalog may be shorter than at the last opening. It is tested for empty first because
    // std::clamp needs a lower bound no higher than the upper one, and 0 to -1 is not a valid
    // range.
    state_.fighter = fighters == 0 ? 0 : std::clamp(kept.fighter, 0, fighters - 1);
    // Not fitted to the fighter yet: fighters_row does that before it opens the one page that uses
    // the costume.
    state_.costume = kept.costume;
    state_.category = kept.category;
  }

  void run() {
    ScreenContext context{o_.runtime, o_.pixels, o_.width, o_.height, o_.clock, o_.log};
    ScreenSteps steps = menu_button_steps([this] { draw(); }, [this](const ScreenActions& a, int) { return act(a); });
    const ScreenEnd end = run_screen(context, steps);
    // Kept for a closed window too, not just for a normal leave.
    texture_mods_choices() = {state_.fighter, state_.costume, state_.category};
    if (end == ScreenEnd::left) leave_screen(true, true);
  }

 private:
  void draw() {
    fill_facts(state_);
    MenuPage page;
    build_texture_mods_page(state_, page);
    menu_text_raster(o_.pixels, o_.width, o_.height, page.canvas_page.selected_row, page);
  }

  int fighter_costumes() const {
    // An empty catalog has no entry to index, so one costume is assumed.
    if (state_.catalog.empty()) return 1;
    return state_.catalog[static_cast<std::size_t>(state_.fighter)].costumes;
  }

  void save() {
    if (SettingsState* settings = host_settings()) write_settings(*settings);
  }

  void go(int page, int row) {
    state_.page = page;
    state_.row = row;
    // A message belongs to the page it was made on. A caller that wants one on the new page must
    // set it after this call.
    state_.status_line.clear();
  }

  void exported(const std::string& text) {
    state_.status_line = text;
    // The text is also shown as a timed message, beside the screen's own status line.
    show_timed_message(text, kExportMessageSeconds, o_.clock.now_ns());
  }

  ScreenStep act(const ScreenActions& a) {
    const int page = state_.page, row = state_.row;
    const int count = texture_mods_row_count(state_.catalog, state_.page);
    // Right wins over left, and both win over confirm, which otherwise counts as a step forward.
    const int g = a.right ? 1 : a.left ? -1 : a.confirm() ? 1 : 0;
    // Any press redraws, because a change to a switch kept outside the state would not show in the
    // comparison of row and page below.
    const bool redraw = a.any() || a.fullscreen_switched;
    if (a.back) {
      if (state_.page == 0) return {true, false};
      // Each page returns to the row that opened it: the fighter's own row, then row 2 for the
      // list and row 3 for the HUD page.
      if (state_.page == 2) go(1, state_.fighter);
      else if (state_.page == 1) go(0, 2);
      else go(0, 3);
      return {false, true};
    }
    // The row moves before page_row runs, so a confirm in the same iteration acts on the new row.
    // With 6 rows, up from 0 gives 5.
    if (a.up) state_.row = (state_.row + count - 1) % count;
    if (a.down) state_.row = (state_.row + 1) % count;
    if (page_row(a, g)) return {true, false};
    return {false, redraw || state_.row != row || state_.page != page};
  }

  // The current row's action; true when it leaves the screen.
  bool page_row(const ScreenActions& a, int g) {
    const bool confirm = a.confirm();
    switch (state_.page) {
      case 0: return front_row(confirm, g);
      case 1: fighters_row(confirm); return false;
      case 2: fighter_row(confirm, g); return false;
      default: hud_row(confirm, g); return false;
    }
  }

  bool front_row(bool confirm, int g) {
    switch (state_.row) {
      case 0:
        if (g == 0) return false;
        set_custom_textures(!custom_textures_on());
        // The state is read back after the change, so the message tells what took effect.
        state_.status_line = std::string("Custom Textures ") + (custom_textures_on() ? "ON: " : "OFF: ") +
                             "every texture is drawn again when the game resumes.";
        save();
        return false;
      case 1:
        if (!confirm) return false;
        state_.status_line = reload_texture_packs();
        o_.log << "[host] texture mods: " << state_.status_line << std::endl;
        return false;
      case 2:
        if (confirm) go(1, state_.fighter);
        return false;
      case 3:
        if (confirm) go(3, 0);
        return false;
      case 4:
        if (g == 0) return false;
        // Steps round the four modes; left from 0 gives (0 - 1 + 4) % 4 = 3.
        set_texture_auto_export((texture_auto_export_mode() + g + 4) % 4);
        save();
        return false;
      default: return confirm;
    }
  }

  void fighters_row(bool confirm) {
    if (!confirm) return;
    const int fighters = static_cast<int>(state_.catalog.size());
    // A row past the fighters leads back to the front page; with an empty catalog that is row 0
    // already.
    if (state_.row >= fighters) {
      go(0, 2);
      return;
    }
    // Set before the costume is fitted, because fighter_costumes reads the count of the fighter
    // stored here.
    state_.fighter = state_.row;
    state_.costume = costume_for_fighter(state_.costume, fighter_costumes());
    go(2, 0);
  }

  void fighter_row(bool confirm, int g) {
    switch (state_.row) {
      case 0:
        if (g != 0) state_.costume = changed_costume(state_.costume, g, fighter_costumes());
        break;
      case 1:
        if (g == 0) break;
        // Five regions in a ring: left from 0 gives 4, and right from 4 gives 0.
        set_texture_export_region((texture_mods_settings().export_region + g + 5) % 5);
        save();
        break;
      case 2:
        // The catalog is tested because the export indexes it with the stored fighter, which is 0
        // when the catalog is empty.
        if (confirm && !state_.catalog.empty()) {
          int written = 0;
          exported(export_costume_colors(state_.catalog[static_cast<std::size_t>(state_.fighter)].code, state_.costume,
                                         texture_mods_settings().export_region, written));
        }
        break;
      default:
        if (confirm) go(1, state_.fighter);
        break;
    }
  }

  void hud_row(bool confirm, int g) {
    // Three categories in a ring; left from 0 gives (0 - 1 + 3) % 3 = 2. The choice is not saved
    // to the settings file, just kept for the next opening.
    if (state_.row == 0 && g != 0) state_.category = (state_.category + g + 3) % 3;
    if (state_.row == 1 && confirm) {
      int written = 0;
      exported(export_hud_textures(state_.category, written));
    }
    if (state_.row == 2 && confirm) go(0, 3);
  }

  // Held by reference, so the opening must outlive the screen.
  const ScreenOpening& o_;
  TextureModsState state_;
};

}  // namespace

void run_texture_mods(const ScreenOpening& opening) {
  // The same counter as for the settings pages, so it counts openings of both.
  ++host_state().settings_menu_opened;
  TextureModsScreen screen(opening);
  screen.run();
}

}  // namespace talvok
