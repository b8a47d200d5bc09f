/*
 * Turns the settings screen's state into a menu page: build_settings_page picks a look by page
 * number, has the matching page function fill a PageTexts, and moves those texts onto the canvas.
 * Save results reach the screen through save_failure, which note_save_outcome sets or clears and
 * saved_status_line puts before the page's own status.
 */
#include "talvok/menu_pages/settings_pages.h"

#include "page_look.h"
#include "settings_page_parts.h"

namespace talvok {
namespace {

// Indexed by the page number, so the entries must stay in the order of the page constants.
constexpr PageLook kLooks[5] = {
    {"設定", "menu_bg_09", "menu_chr09"},
    {"グラフィック", "menu_bg_03", "menu_chr03"},
    {"グラフィック", "menu_bg_03", "menu_chr03"},
    {"ボタン設定", "menu_bg_06", "menu_chr06"},
    {"BGM", "menu_bg_08", "menu_chr08"},
};

PageTexts page_texts(SettingsScreenState& state) {
  switch (state.page) {
    case kPcGraphicsPage: return pc_graphics_texts(state);
    case kVisualEnhancementsPage: return visual_enhancements_texts(state);
    case kControlsPage: return controls_texts(state);
    case kJukeboxPage: return jukebox_texts(state);
    default: return pc_settings_texts(state);
  }
}

}  // namespace

// Outcomes other than these two leave an earlier failure in place; only a successful save clears
// it.
void note_save_outcome(std::string& save_failure, ApplyOutcome outcome, const std::string& file) {
  if (outcome == ApplyOutcome::kSaveFailed) save_failure = "could not write " + file;
  if (outcome == ApplyOutcome::kSaved) save_failure.clear();
}

std::string saved_status_line(const std::string& save_failure, std::string status_line) {
  return save_failure.empty() ? std::move(status_line) : "Not saved: " + save_failure;
}

void build_settings_page(SettingsScreenState& state, MenuPage& page) {
  page = MenuPage{};
  // An unknown page number gets the PC Settings look, matching the default case in page_texts, so
  // look and texts agree.
  const int look = state.page >= 0 && state.page < 5 ? state.page : kPcSettingsPage;
  MenuCanvasPage& canvas = page.canvas_page;
  canvas = make_menu_canvas_page(kLooks[look].header, kLooks[look].background, kLooks[look].figure);
  PageTexts texts = page_texts(state);
  canvas.title = std::move(texts.title);
  canvas.row_labels = std::move(texts.labels);
  canvas.row_values = std::move(texts.values);
  canvas.notes = std::move(texts.notes);
  // A change that could not be saved is said on every page until one saves.
  canvas.status_line = saved_status_line(state.save_failure, std::move(texts.status_line));
  canvas.subtitle = std::move(texts.subtitle);
  canvas.selected_row = state.row;
  // Relies on the back hint being the last one make_menu_canvas_page adds.
  if (look == kPcSettingsPage) canvas.hints.back().label = "Close";
  if (look == kControlsPage) {
    canvas.panel_width = 312;
    canvas.value_width = 150;
  }
}

}  // namespace talvok
