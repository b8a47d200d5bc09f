#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/menu_pages/menu_page.h"
#include "talvok/settings/settings.h"
#include "talvok/settings/settings_apply.h"

// The five pages of the settings screen: 0 PC Settings, 1 PC Graphics, 2 Visual Enhancements,
// 3 Controls, 4 BGM Jukebox.
namespace talvok {

inline constexpr int kPcSettingsPage = 0;
inline constexpr int kPcGraphicsPage = 1;
inline constexpr int kVisualEnhancementsPage = 2;
inline constexpr int kControlsPage = 3;
inline constexpr int kJukeboxPage = 4;
inline constexpr int kSettingsPageRows[5] = {5, 8, 7, 15, 8};

// The game's eight actions in the Controls page's row order (rows 1 to 8), and its four macros
// (rows 9 to 12).
struct ActionRow {
  const char* name;
  const char* mark;  // the PSP button it stands for
};
inline constexpr ActionRow kActionRows[8] = {
    {"Weak Attack", "×"}, {"Strong Attack", "○"},        {"SP Release", "□"}, {"Jump", "△"},
    {"Switch", "L"},      {"Striker / Ruzi Burst", "R"}, {"Start", "START"},  {"Select", "SELECT"},
};
inline constexpr ActionRow kMacroRows[4] = {
    {"Ruzi Blaze", "□+○"}, {"Special 1", "□+×"}, {"Special 2", "□+△"}, {"Transformation", "L+R"}};

// What the pages show of the host beside the edited record; the screen fills it.
struct SettingsPageFacts {
  bool sixty_hz_active = false;
  int active_renderer = 0;        // 1 Vulkan, 0 software
  bool vulkan_available = true;   // the Vulkan renderer is in this build
  std::string controller_status;  // the host controller's one-line status
  std::string now_playing = "nothing yet";
  int preview_index = -1;  // the jukebox's previewed track; below 0 none plays
  std::function<std::string(const std::string& pack)> pack_title;  // the pack's display title
};

// One opening of the settings screen; the builder reads it (and clamps `track`).
struct SettingsScreenState {
  Settings settings;  // the edited copy
  int page = kPcSettingsPage;
  int row = 0;
  int capture_row = -1;  // the Controls row (1 to 12) waiting for a key or button
  std::string status_line;
  std::string save_failure;  // why the last change was not saved; empty once one saves
  std::vector<std::string> pack_names;   // "ORIGINAL" first
  std::vector<std::string> pack_tracks;  // of the edited pack
  std::array<kelprun::u32, 4> pad_snapshot{};
  int track = 0;  // the jukebox's selected track
  SettingsPageFacts facts;
};

// Resets the page and fills its canvas look only.
void build_settings_page(SettingsScreenState& state, MenuPage& page);

// What applying a change left for a menu's pages: a failed save says why (the file not
// written), a save clears it, a change that saved nothing keeps what was said.
void note_save_outcome(std::string& save_failure, ApplyOutcome outcome, const std::string& file);
// The status line of a page whose changes are saved: "Not saved: " and the reason while the
// last change could not be saved, else the page's own line.
std::string saved_status_line(const std::string& save_failure, std::string status_line);

// The change of Visual Enhancements rows 0 to 5 on the edited record, against the calibrated
// values (a default Settings holds them).
void toggle_visual_enhancement(int row, Settings& edited, const Settings& calibrated);

}  // namespace talvok
