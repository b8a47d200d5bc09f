#pragma once
#include <functional>
#include <string>
#include <vector>

#include "talvok/menu_pages/menu_page.h"
#include "talvok/menu_pages/settings_pages.h"
#include "talvok/settings/settings.h"

// The pages of the developer's F1 menu: the main "Settings" page, whose rows the menu picks by
// identifier, and the sub-pages "Graphics", "BGM Jukebox" and "Training".
namespace talvok {

// Main page row identifiers.
enum TrainingMenuRow : int {
  kRenderScaleRow = 0,
  kTextureFilterRow,
  kFullscreenRow,
  kRendererRow,
  kInBetweenRow,
  kSkipIntroRow,
  kRoundsToWinRow,
  kOfflineSetRow,
  kCpuDifficultyRow,
  kGhostSparringRow,
  kGraphicsEntryRow,
  kJukeboxEntryRow,
  kTrainingEntryRow,
  kCloseRow,
};
inline constexpr int kTrainingGraphicsRows = 10;
inline constexpr int kTrainingJukeboxRows = 8;
inline constexpr int kTrainingToolsRows = 14;

// The training switches the Training page shows (they live with the training tools).
struct TrainingSwitchValues {
  bool frame_meter = false;
  bool recorder_panel = false;
  int time_scale = 10;  // tenths of normal speed
  bool infinite_spirit = false;
  bool loop = false;
};

// What the pages show of the training tools, the CPU opponent and the ghosts.
struct TrainingPageFacts {
  std::string recorder_status;  // empty: idle
  int dummy_ai = 0;             // 0 off, 1 smart, 2 ghosts
  int ghost_count = 0;
  bool ghost_recording = false;
  std::string ghost_recording_status;
  int preview_index = -1;  // the playing preview's track; below 0 none
  std::function<std::string(int tier)> ai_tier_name;
};

// One opening of the menu; the builder reads it (and corrects `track` and `recording`).
struct TrainingMenuState {
  Settings settings;  // the edited copy
  bool graphics_page = false;
  bool bgm_page = false;
  bool training_page = false;
  std::vector<int> rows;  // the main page's identifiers
  int row = 0;
  std::vector<std::string> pack_names;   // "ORIGINAL" first
  std::vector<std::string> pack_tracks;  // of the edited pack
  int track = 0;                         // the menu's selected track
  std::vector<std::string> recordings;   // the battle recordings' names
  int recording = 0;                     // the selected recording
  std::string save_failure;              // why the last change was not saved; empty once one saves
  TrainingSwitchValues switches;
  SettingsPageFacts facts;
  TrainingPageFacts training;
};

// The main page's identifiers: 0 to 11, 12 only while the training tools are active, then 13.
std::vector<int> training_menu_rows(bool tools_active);
// The row count of the page shown.
int training_menu_row_count(const TrainingMenuState& state);

// Resets the page and fills it; the canvas look gets the looks only.
void build_training_menu_page(TrainingMenuState& state, MenuPage& page);

// The selected recording's name with the index clamped to the list's last entry; empty (the
// index left as it is) when there is none.
std::string selected_recording_name(const std::vector<std::string>& recordings, int& index);

// "2x  (960x544)".
std::string render_scale_label(int scale);
// Tenths of normal speed as "0.7x".
std::string time_scale_text(int tenths);

}  // namespace talvok
