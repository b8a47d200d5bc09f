#pragma once
#include <string>
#include <vector>

#include "note_table.h"
#include "talvok/menu_pages/settings_pages.h"

// The settings pages' parts, one function per page, each filling the canvas look's texts.
namespace talvok {

// The texts a page fills; build_settings_page puts them on the canvas look.
struct PageTexts {
  std::string title;
  std::vector<std::string> labels;
  std::vector<std::string> values;
  std::vector<std::string> notes;
  std::string status_line;
  std::string subtitle;
};

PageTexts pc_graphics_texts(const SettingsScreenState& state);
PageTexts visual_enhancements_texts(const SettingsScreenState& state);
PageTexts pc_settings_texts(const SettingsScreenState& state);
PageTexts controls_texts(const SettingsScreenState& state);
PageTexts jukebox_texts(SettingsScreenState& state);

}  // namespace talvok
