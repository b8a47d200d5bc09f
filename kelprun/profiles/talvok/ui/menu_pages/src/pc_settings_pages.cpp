/*
 * Builds the texts of the PC Settings, Controls and BGM Jukebox pages from the settings screen's
 * state. Each page function returns a PageTexts whose labels and values are parallel lists, with a
 * note picked by the current row. Row numbers are plain positions in those lists, so the note
 * tables, the row ranges in controls_note and the capture_row comparisons all have to move
 * together when a row is added or removed. Only the jukebox page changes the state, by clamping
 * the chosen track.
 */
#include "jukebox_values.h"
#include "settings_page_parts.h"
#include "talvok/input/button_prompts.h"
#include "talvok/input/key_bindings.h"

namespace talvok {
namespace {

// One entry for each row, in the order of the labels in pc_settings_texts. note_at clamps instead
// of failing, so a row without an entry would silently show the last note.
constexpr const char* kPcNotes[] = {
    "The button icons, and the key and controller button for each PSP button.",
    "Music packs, their volume and a preview of each track.",
    "Versus off line, against the CPU or player 2: a single match, or a set of first to 2, 3, 5 or 10 wins. The "
    "score is shown above the health bars; Rematch on BATTLE END plays the next match of the set.",
    "From the next start: straight to the main menu, without the notice, the logos and the title screen.",
    "Back to the game's Settings menu.",
};

// Same order as the labels in jukebox_texts, with "Back" last.
constexpr const char* kJukeboxNotes[] = {
    "Folders of .ogg files in bgm_packs/ beside the game. ORIGINAL is the game's own music.",
    "The pack's stage tracks, a shuffle of the pack, or the game's own music in battles.",
    "The pack's music, louder or softer. The game's own volumes are in its Sound Settings.",
    "At match point a track's _FINAL.ogg takes over (a 1.3 s crossfade).",
    "The track playing now.",
    "Left and right choose a track of the pack.",
    "Plays the track while this page is open.",
    "Back to PC Settings.",
};

constexpr const char* kIconStyles[] = {"Auto", "PlayStation", "Xbox", "PC"};

// A stored 0 means that nothing was rebound, so the default is shown in its place. Key and
// controller button fall back separately: a rebound key can stand beside a default button.
std::string action_value(const Settings& s, std::size_t k) {
  const int key = s.bind_keys[k] != 0 ? static_cast<int>(s.bind_keys[k]) : default_bound_key(k);
  const kelprun::u32 pad = s.bind_pad[k] != 0 ? s.bind_pad[k] : default_bound_pad(k);
  return key_name(key) + "  /  " + pad_button_name(pad);
}

// Keys and pads treat 0 differently here. A key of 0 or less reads "None", as no default key is
// looked up, while a pad of 0 takes the default. A negative pad skips that default and reads
// "None", which lets a cleared macro be told from an untouched one.
std::string macro_value(const Settings& s, std::size_t k) {
  const int key = s.macro_keys[k];
  const int pad = s.macro_pad[k] != 0 ? s.macro_pad[k] : default_macro_pad(k);
  return (key <= 0 ? std::string("None") : key_name(key)) + "  /  " +
         (pad < 1 ? std::string("None") : pad_button_name(static_cast<kelprun::u32>(pad)));
}

// The ranges follow the order in which controls_texts adds its rows: icons at 0, eight actions at
// 1 to 8, four macros at 9 to 12, restore at 13 and "Back" at 14.
const char* controls_note(int row) {
  if (row == 0) {
    return "The marks in the port's screens and the Training input display. Auto: the Xbox letters while a "
           "controller is connected, the keyboard keys otherwise.";
  }
  if (row >= 1 && row <= 8) {
    return "Key / controller button. Confirm, then press the new one; one already used changes places with it. "
           "Esc gives up.";
  }
  if (row >= 9 && row <= 12) {
    return "One input for both buttons, in a battle only. Confirm, then press a free key, button, trigger or "
           "stick click. Left or right: None.";
  }
  if (row == 13) return "Every key, controller button and macro back to the default.";
  return "Back to PC Settings.";
}

}  // namespace

PageTexts pc_settings_texts(const SettingsScreenState& state) {
  const Settings& s = state.settings;
  PageTexts t;
  t.title = "PC Settings";
  t.labels = {"Controls...", "BGM Jukebox...", "Versus Set", "Skip Intro", "Close"};
  // Formats below 2 are a single match, so 0 and 1 read the same; 3 reads "First to 3".
  t.values = {"", jukebox_pack_title(state.facts, state.settings.bgm_pack),
              s.offline_set_format < 2 ? "Single Match" : "First to " + std::to_string(s.offline_set_format),
              on_off_text(s.skip_intro), ""};
  t.notes = {note_at(kPcNotes, state.row)};
  t.status_line = "PC Graphics is the prompt at the bottom right of the Settings menu, on its Game Settings row.";
  return t;
}

PageTexts controls_texts(const SettingsScreenState& state) {
  const Settings& s = state.settings;
  PageTexts t;
  t.title = "Controls";
  t.labels.push_back("Button Icons");
  t.values.push_back(kIconStyles[std::clamp(s.button_icons, 0, 3)]);
  for (std::size_t k = 0; k < 8; ++k) {
    const int row = static_cast<int>(k) + 1;
    t.labels.push_back(std::string(kActionRows[k].name) + "  " + kActionRows[k].mark);
    // While this row waits for an input, the prompt takes the place of its binding. capture_row
    // counts page rows, not actions, hence the + 1 here and the + 9 for the macros.
    t.values.push_back(state.capture_row == row ? "Press a key or button" : action_value(s, k));
  }
  for (std::size_t k = 0; k < 4; ++k) {
    const int row = static_cast<int>(k) + 9;
    t.labels.push_back(std::string(kMacroRows[k].name) + "  " + kMacroRows[k].mark);
    t.values.push_back(state.capture_row == row ? "Press a key, button or trigger" : macro_value(s, k));
  }
  t.labels.insert(t.labels.end(), {"Restore Defaults", "Back"});
  t.values.insert(t.values.end(), {"", ""});
  t.notes = {controls_note(state.row),
             "The actions are the game's defaults: its own Buttons screen decides what each PSP button does."};
  t.status_line = state.status_line.empty() ? "Directions stay W/A/S/D, the arrows, the d-pad and the stick."
                                            : state.status_line;
  t.subtitle = state.facts.controller_status;
  return t;
}

PageTexts jukebox_texts(SettingsScreenState& state) {
  const Settings& s = state.settings;
  // Clamped before anything reads it and written back to the state, so the row values and later
  // input work from the same track. This is why the state is not const.
  state.track = clamp_jukebox_track(state.track, state.pack_tracks);
  PageTexts t;
  t.title = "BGM Jukebox";
  t.labels = {"Music Pack",  "Battle Music", "Pack Volume", "Final-Round Escalation", "Now Playing", "Track",
              state.facts.preview_index < 0 ? "Preview the Track" : "Stop the Preview", "Back"};
  t.values = jukebox_row_values(state.facts, s, state.pack_tracks, state.track);
  t.notes = {note_at(kJukeboxNotes, state.row)};
  t.status_line = state.pack_names.size() < 2 ? "No packs installed: the game's own music plays."
                                              : "The music changes as soon as the game resumes, and is saved.";
  // One name in the list is not counted as an installed pack: three names read "2 pack(s)
  // installed".
  t.subtitle = std::to_string(static_cast<int>(state.pack_names.size()) - 1) + " pack(s) installed";
  return t;
}

}  // namespace talvok
