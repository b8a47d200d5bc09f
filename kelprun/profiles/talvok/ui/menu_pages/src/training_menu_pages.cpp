/*
 * Builds the in-game settings menu with its Graphics, BGM Jukebox and Training pages. The state's
 * page flags choose one fill function, which writes titles, rows, notes and status as plain text
 * on the MenuPage; the canvas page receives just its look and hints, and complete_canvas_page can
 * copy the texts across later. The main page is driven by a list of row ids, so rows can be left
 * out without renumbering, while the other pages use fixed positions. Building can also correct
 * the state, clamping the chosen track or recording.
 */
#include "talvok/menu_pages/training_menu_pages.h"

#include <algorithm>

#include "jukebox_values.h"
#include "page_look.h"

namespace talvok {
namespace {

// The last number sets the row height of the plain-text drawing, which divides the picture's
// height by it. At 1080 lines, 17 rows give 63 pixels each and the Training page's 23 give 46,
// making room for its 14 rows and six notes.
constexpr PageLook kMainLook = {"設定", "menu_bg_09", "menu_chr09", 17};
constexpr PageLook kGraphicsLook = {"グラフィック", "menu_bg_03", "menu_chr03", 17};
constexpr PageLook kJukeboxLook = {"BGM", "menu_bg_08", "menu_chr08", 17};
constexpr PageLook kTrainingLook = {"トレーニング", "menu_bg_06", "menu_chr06", 23};

// Indexed by row id, not by position on the screen, so the order has to follow the row constants
// from the render scale to the close row.
constexpr const char* kMainLabels[14] = {
    "Render scale",  "Texture filtering", "Fullscreen",     "Renderer",    "In-between pictures",
    "Skip intro",    "Rounds to win",     "Offline set",    "CPU difficulty", "Ghost sparring",
    "Graphics...",   "BGM Jukebox...",    "Training...",    "Close"};

// Asks which renderer is running now; settings.renderer is the saved choice and can differ until
// the next start.
bool vulkan_in_use(const TrainingMenuState& state) { return state.facts.active_renderer == 1; }

// Only the choice of Vulkan can be unavailable; any other choice counts as available.
bool renderer_available(const TrainingMenuState& state) {
  return state.settings.renderer != 1 || state.facts.vulkan_available;
}

std::string in_between_text(const TrainingMenuState& state) {
  // Tested before the setting, because a game already at 60 Hz makes the choice irrelevant whether
  // it is on or off.
  if (state.facts.sixty_hz_active) return "Not needed (game at 60 Hz)";
  if (state.settings.frame_rate != 60) return "Off";
  // The setting can be on while the software renderer runs, so the text says that it has no effect
  // for now.
  return vulkan_in_use(state) ? "On (17 ms later)" : "On (Vulkan only: off now)";
}

// Looks values up by row id, so it stays right when training_menu_rows leaves a row out. Entries
// that only open a page or close the menu may fall through to the empty text.
std::string main_value(const TrainingMenuState& state, int id) {
  const Settings& s = state.settings;
  switch (id) {
    case kRenderScaleRow: return render_scale_label(s.render_scale);
    case kTextureFilterRow: return texture_filter_label(s.texture_filter);
    case kFullscreenRow: return on_off_text(s.fullscreen);
    case kRendererRow: return s.renderer == 1 ? "Vulkan" : "Software";
    case kInBetweenRow: return in_between_text(state);
    case kSkipIntroRow: return on_off_text(s.skip_intro);
    case kRoundsToWinRow:
      return s.rounds_to_win != 0 ? "First to " + std::to_string(s.rounds_to_win) + " (host)" : "Game's own (1 or 3)";
    case kOfflineSetRow:
      return s.offline_set_format > 1 ? "First to " + std::to_string(s.offline_set_format) : "Single match";
    case kCpuDifficultyRow:
      if (s.cpu_difficulty == 0) return "Game's own";
      // The tier name comes from an optional callback; without it the bare level number is shown.
      return state.training.ai_tier_name ? state.training.ai_tier_name(s.cpu_difficulty)
                                         : std::to_string(s.cpu_difficulty);
    case kGhostSparringRow:
      return s.ghost_sparring ? "On (" + std::to_string(state.training.ghost_count) + " ghosts)" : "Off";
    case kGraphicsEntryRow: return on_off_text(s.graphics);
    case kJukeboxEntryRow: return jukebox_pack_title(state.facts, s.bgm_pack);
    default: return "";
  }
}

// Three groups: 0 leaves the CPU to the game, up to 3 names the simpler tiers, and 4 or more
// describes the strongest play.
std::string cpu_difficulty_status(int level) {
  if (level == 0) return "The game's own CPU (its Free Battle Difficulty). Every battle against the CPU; never online or in replays.";
  if (level <= 3) {
    return "The host plays the CPU: short strings (EASY), specials and sidesteps (NORMAL), spirit arts and power up "
           "(HARD). Never online.";
  }
  return "The host plays the CPU: confirmed combos, sidesteps, punishes, frame traps, Ruzi Burst, power up, tag "
         "switches. Never online or in replays.";
}

// Each rule that holds replaces the line, so the last one wins.
std::string main_status(const TrainingMenuState& state, int current_id) {
  const Settings& s = state.settings;
  std::string line = "Game paused. Changes take effect when it resumes, and are saved. F11 also switches fullscreen.";
  if (s.frame_rate == 60) {
    line = "On: a picture is drawn between every two of the game's frames. The game's speed and tick rate are not "
           "changed; each picture is on the screen 17 ms later. Vulkan renderer only.";
  }
  // The missing renderer is tested first. Such a choice normally differs from the active renderer
  // too, and the other message would promise a change at the next start that cannot happen.
  if (!renderer_available(state)) {
    line = "Vulkan is not in this build: it is saved as the choice, and the software renderer is used.";
  } else if (s.renderer != state.facts.active_renderer) {
    line = "The renderer changes the next time the game is started.";
  }
  // Rows with an explanation of their own replace the general line, including the renderer
  // messages. All other rows, and an id of -1, keep what was set above.
  switch (current_id) {
    case kRoundsToWinRow:
      line = "Versus and arcade. 1 to 5 replace the game's Free Battle Rounds (1 or 3) from the next match. Keep that "
             "game option on 3: on 1 the game ends the match at the first win.";
      break;
    case kOfflineSetRow:
      line = "Versus off line (the CPU or player 2): match wins counted across rematches, the score at the top. "
             "Leaving versus ends the set.";
      break;
    case kCpuDifficultyRow: line = cpu_difficulty_status(s.cpu_difficulty); break;
    case kGhostSparringRow:
      line = "TOURNAMENT and VELDRANOX play your ghosts (ghosts/*.ghost) in neutral now and then. Record them on the "
             "Training page.";
      break;
    case kSkipIntroRow:
      line = "From the next start: straight to the main menu, without the notice, the logos and the title screen (the "
             "Cindervault title too).";
      break;
    default: break;
  }
  return line;
}

void fill_main(const TrainingMenuState& state, MenuPage& page) {
  page.title = "Settings";
  for (int id : state.rows) {
    // The id indexes kMainLabels directly, so one outside the table is skipped before the read.
    // Label and value are added together to keep the two lists parallel.
    if (id < 0 || id > kCloseRow) continue;
    page.row_labels.push_back(kMainLabels[id]);
    page.row_values.push_back(main_value(state, id));
  }
  // With an empty list or a row outside it, -1 is passed on, which matches no row and keeps the
  // general status line.
  const bool on_row = state.row >= 0 && state.row < static_cast<int>(state.rows.size());
  page.status_line = main_status(state, on_row ? state.rows[static_cast<std::size_t>(state.row)] : -1);
  page.subtitle = state.facts.controller_status;
}

void fill_graphics(const TrainingMenuState& state, MenuPage& page) {
  const Settings& s = state.settings;
  page.title = "Graphics";
  page.row_labels = {"Graphics",
                     "Grade: contrast",
                     "Grade: saturation",
                     "Grade: cool shadows, warm highlights",
                     "Sharpening",
                     "Bloom",
                     "Ambient occlusion (experimental)",
                     "Anisotropic filtering (3D textures)",
                     "Anti-aliasing (MSAA)",
                     "Back"};
  // In the order of the labels above, with an empty value for "Back". The three grade values are
  // shown as numbers even at 0, while sharpening, bloom and anti-aliasing read "Off" there; an
  // anti-aliasing value of 4 reads "4x".
  page.row_values = {on_off_text(s.graphics),
                     std::to_string(s.graphics_contrast),
                     std::to_string(s.graphics_saturation),
                     std::to_string(s.graphics_warmth),
                     value_or_off_text(s.graphics_sharpen),
                     value_or_off_text(s.graphics_bloom),
                     on_off_text(s.graphics_occlusion),
                     on_off_text(s.graphics_anisotropic),
                     s.graphics_msaa != 0 ? std::to_string(s.graphics_msaa) + "x" : "Off",
                     ""};
  page.notes = {
      "Graphics switches all of these (F4 too): off is the game's own picture as it was. Each has its own switch too.",
      "Grade: the game's own colours, richer and deeper; 0 leaves them. Sharpening crisps the edges a larger render "
      "scale leaves soft.",
      "Bloom: a soft glow round true highlights (energy, sparks), not round whole bright stages.",
      "Anisotropic filtering and anti-aliasing are the Vulkan renderer's (its 3D drawing); the software renderer goes "
      "without.",
      "Anti-aliasing is off by default: it costs frames on modest GPUs."};
  page.status_line = "Shown at once, and saved.";
  // Names the renderer that is running, not the saved choice, since the notes above depend on
  // which one draws.
  page.subtitle = vulkan_in_use(state) ? "Vulkan renderer" : "software renderer";
}

void fill_jukebox(TrainingMenuState& state, MenuPage& page) {
  const Settings& s = state.settings;
  // Written back to the state before the row values are made, so the track shown is also the one
  // kept when the pack's track list has become shorter.
  state.track = clamp_jukebox_track(state.track, state.pack_tracks);
  page.title = "BGM Jukebox";
  // A negative index means that no preview is playing. The same row starts and stops it, so the
  // label has to follow this flag.
  const bool previewing = state.training.preview_index >= 0;
  page.row_labels = {"Music pack",  "Battle music", "Pack volume", "Final-round escalation", "Now playing",
                     "Track",       previewing ? "Stop the preview" : "Preview the track", "Back"};
  page.row_values = jukebox_row_values(state.facts, s, state.pack_tracks, state.track);
  page.notes = {"Packs: folders of .ogg files in bgm_packs/ beside the game. ORIGINAL is the game's own music.",
                "Battle music: the pack's stage tracks, a shuffle of the pack, or the game's own in battles.",
                "Final-round escalation: at match point a track's _FINAL.ogg takes over (a 1.3 s crossfade).",
                "Track: left and right choose; Preview plays it while the menu is open."};
  page.status_line = state.pack_names.size() < 2 ? "No packs installed: the game's own music plays."
                                                 : "The music changes as soon as the game resumes, and is saved.";
  page.subtitle = std::to_string(static_cast<int>(state.pack_names.size()) - 1) + " pack(s) installed";
}

// Any value other than 0 or 1 reads as ghosts, with the number of them: a count of 4 gives "Ghosts
// (4)".
std::string dummy_ai_text(const TrainingPageFacts& t) {
  if (t.dummy_ai == 0) return "Off";
  if (t.dummy_ai == 1) return "Smart";
  return "Ghosts (" + std::to_string(t.ghost_count) + ")";
}

void fill_training(TrainingMenuState& state, MenuPage& page) {
  const TrainingSwitchValues& sw = state.switches;
  const TrainingPageFacts& t = state.training;
  // This call clamps state.recording in place, so it has to come before the text below reads the
  // index. With three recordings and an index of 7, the index becomes 2 and the text ends in "(3
  // of 3)".
  const std::string name = selected_recording_name(state.recordings, state.recording);
  const std::string recording =
      name.empty() ? "(none yet)"
                   : name + "  (" + std::to_string(state.recording + 1) + " of " +
                         std::to_string(state.recordings.size()) + ")";
  // A prefix test: rfind from position 0 can match only at the start. The label therefore depends
  // on the wording of the recorder's status, which must begin with "recording" while it runs.
  const bool recording_now = t.recorder_status.rfind("recording", 0) == 0;
  page.title = "Training";
  page.row_labels = {"Frame data display",
                     "Dummy recording panel",
                     "Time scale",
                     "Infinite spirit",
                     recording_now ? "Stop recording" : "Record player 1",
                     "Recording",
                     "Play it on the dummy",
                     "Play it on player 1",
                     "Loop",
                     "Stop playback",
                     "Dummy AI",
                     t.ghost_recording ? "Stop the ghost" : "Record a ghost",
                     "Reset positions",
                     "Back"};
  // One value for each of the 14 labels above. The empty ones belong to rows that carry out an
  // action and have nothing to show; they are still needed, as a missing one would move the later
  // values up a row.
  page.row_values = {on_off_text(sw.frame_meter),
                     on_off_text(sw.recorder_panel),
                     time_scale_text(sw.time_scale),
                     on_off_text(sw.infinite_spirit),
                     "",
                     recording,
                     "",
                     "",
                     on_off_text(sw.loop),
                     "",
                     dummy_ai_text(t),
                     t.ghost_recording_status,
                     "",
                     ""};
  page.notes = {"Frame data: damage of the last hit and the combo, startup, frame advantage (cyan plus,",
                "red minus), the dummy's status and the distance. The pause menu has these rows too (mouse).",
                "Time scale slows the game against real time. No sound below 1.0x or while paused.",
                "F2 pause, F3 one frame, F5 frame data, F6 record, F7 play on the dummy, F8 on player 1, F9 stop,",
                "F10 the recording panel,",
                "F12 or the controller's left stick click: both fighters back to their starting places."};
  page.status_line = "Training battles only. Frame data is saved; the rest is for this session.";
  page.subtitle = t.recorder_status.empty() ? "idle" : t.recorder_status;
}

}  // namespace

// Lists the ids of the main page in screen order. The loop relies on the ids from the render scale
// to the jukebox entry being consecutive. The Training entry is added only while its tools are
// active, and the close row comes last.
std::vector<int> training_menu_rows(bool tools_active) {
  std::vector<int> rows;
  for (int id = kRenderScaleRow; id <= kJukeboxEntryRow; ++id) rows.push_back(id);
  if (tools_active) rows.push_back(kTrainingEntryRow);
  rows.push_back(kCloseRow);
  return rows;
}

// Tests the page flags in the same order as build_training_menu_page, so that the count belongs to
// the page shown even if more than one flag is set. The main page's count follows its row list and
// the others are constants, which must match the labels those pages fill in.
int training_menu_row_count(const TrainingMenuState& state) {
  if (state.graphics_page) return kTrainingGraphicsRows;
  if (state.bgm_page) return kTrainingJukeboxRows;
  if (state.training_page) return kTrainingToolsRows;
  return static_cast<int>(state.rows.size());
}

// Graphics wins over the jukebox and the jukebox over training; with no flag set, the main page is
// built. The page is reset first, so nothing from an earlier build remains.
void build_training_menu_page(TrainingMenuState& state, MenuPage& page) {
  page = MenuPage{};
  const PageLook* look = &kMainLook;
  if (state.graphics_page) {
    look = &kGraphicsLook;
    fill_graphics(state, page);
  } else if (state.bgm_page) {
    look = &kJukeboxLook;
    fill_jukebox(state, page);
  } else if (state.training_page) {
    look = &kTrainingLook;
    fill_training(state, page);
  } else {
    fill_main(state, page);
  }
  // A change that could not be saved is said until one saves.
  if (!state.training_page) page.status_line = saved_status_line(state.save_failure, std::move(page.status_line));
  page.visible_rows = look->visible_rows;
  // Only the look and the hints are set here. The canvas texts stay empty, which is what lets
  // complete_canvas_page take them from the plain-text page.
  page.canvas_page = make_menu_canvas_page(look->header, look->background, look->figure);
  // Compares addresses: look still points at kMainLook only when no subpage was chosen. There the
  // back button leaves the whole menu, so its hint says so.
  if (look == &kMainLook) page.canvas_page.hints.back().label = "Close";
}

// Corrects the caller's index as well as returning the name. An empty list returns an empty name
// and leaves the index untouched, so callers must test the name before using the index.
std::string selected_recording_name(const std::vector<std::string>& recordings, int& index) {
  if (recordings.empty()) return "";
  index = std::clamp(index, 0, static_cast<int>(recordings.size()) - 1);
  return recordings[static_cast<std::size_t>(index)];
}

// Multiplies the PSP's 480 x 272 screen: scale 4 reads "4x  (1920x1088)".
std::string render_scale_label(int scale) {
  return std::to_string(scale) + "x  (" + std::to_string(480 * scale) + "x" + std::to_string(272 * scale) + ")";
}

// Uses whole-number arithmetic on tenths, so no float formatting is involved: 5 gives "0.5x" and
// 10 gives "1.0x". It expects a value of zero or more.
std::string time_scale_text(int tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "x";
}

}  // namespace talvok
