// The settings pages' rows, values, notes, status and subtitles for the cases that tell the
// rules apart, and the visual enhancement switches from the graphics block on and off.
#include "talvok/menu_pages/settings_pages.h"

#include <gtest/gtest.h>

#include <functional>

#include "talvok/input/button_prompts.h"

namespace talvok {
namespace {

// Builds the page and returns its canvas look, after checking that labels and values pair up and
// that the row count matches the table for that page. The state is taken by reference because the
// builder may correct it, as it does with the jukebox track.
MenuCanvasPage built(SettingsScreenState& state) {
  MenuPage page;
  build_settings_page(state, page);
  EXPECT_EQ(page.canvas_page.row_labels.size(), page.canvas_page.row_values.size());
  EXPECT_EQ(static_cast<int>(page.canvas_page.row_labels.size()), kSettingsPageRows[state.page]);
  EXPECT_TRUE(page.row_labels.empty());  // only the canvas look is filled
  return page.canvas_page;
}

// Takes a copy, so a correction by the builder does not reach the caller. The checked access
// throws on a row past the end, which fails the test instead of reading outside the values.
std::string value_at(SettingsScreenState state, int row) {
  return built(state).row_values.at(static_cast<std::size_t>(row));
}

// One setting changed on an otherwise default record, and the text expected in one row of one
// page.
struct ValueCase {
  const char* name;
  int page;
  int row;
  std::function<void(SettingsScreenState&)> set;
  std::string value;
};

TEST(SettingsPages, ValuesFollowTheEditedRecord) {
  // The render scale multiplies 480 x 272, so 3 gives 1440x816. Numbers between or beyond the
  // choices still get a name: upscale 3 reads "2x" and 7 reads "4x", icons 7 reads "PC" and -2
  // "Auto". On the controls page the rows run ahead of the arrays: row 2 shows bind_keys[1], and
  // the macros start at row 9 with index 0, so row 12 shows macro_keys[3]. The key stands before
  // the slash and the controller button after it.
  const ValueCase cases[] = {
      {"scale 3", kPcGraphicsPage, 1, [](SettingsScreenState& s) { s.settings.render_scale = 3; }, "3x (1440x816)"},
      {"scale 2", kPcGraphicsPage, 1, [](SettingsScreenState& s) { s.settings.render_scale = 2; }, "2x (960x544)"},
      {"upscale 3", kPcGraphicsPage, 4, [](SettingsScreenState& s) { s.settings.texture_upscale = 3; }, "2x"},
      {"upscale 1", kPcGraphicsPage, 4, [](SettingsScreenState& s) { s.settings.texture_upscale = 1; }, "Off"},
      {"upscale 7", kPcGraphicsPage, 4, [](SettingsScreenState& s) { s.settings.texture_upscale = 7; }, "4x"},
      {"60 Hz mode", kPcGraphicsPage, 2,
       [](SettingsScreenState& s) {
         s.facts.sixty_hz_active = true;
         // Has no effect on the row while the 60 Hz mode is active; the next case has the same 30
         // without that mode and reads "30 FPS".
         s.settings.frame_rate = 30;
       },
       "60 FPS (native)"},
      {"30 fps", kPcGraphicsPage, 2, [](SettingsScreenState& s) { s.settings.frame_rate = 30; }, "30 FPS"},
      {"filter game", kPcGraphicsPage, 3, [](SettingsScreenState& s) { s.settings.texture_filter = 2; }, "Game's own"},
      {"fullscreen", kPcGraphicsPage, 0, [](SettingsScreenState& s) { s.settings.fullscreen = true; }, "Fullscreen"},
      {"bindings 0", kControlsPage, 1, [](SettingsScreenState&) {}, key_name(186) + "  /  A"},
      {"bound key", kControlsPage, 2, [](SettingsScreenState& s) { s.settings.bind_keys[1] = 'K'; }, "K  /  B"},
      {"macro cleared", kControlsPage, 9, [](SettingsScreenState& s) { s.settings.macro_pad[0] = -1; },
       "None  /  None"},
      {"macro default", kControlsPage, 9, [](SettingsScreenState&) {}, "None  /  RT"},
      {"special 2 none", kControlsPage, 11, [](SettingsScreenState&) {}, "None  /  None"},
      {"macro key", kControlsPage, 12, [](SettingsScreenState& s) { s.settings.macro_keys[3] = 'T'; }, "T  /  LT"},
      {"waiting action", kControlsPage, 5, [](SettingsScreenState& s) { s.capture_row = 5; }, "Press a key or button"},
      {"waiting macro", kControlsPage, 10, [](SettingsScreenState& s) { s.capture_row = 10; },
       "Press a key, button or trigger"},
      {"icons 7", kControlsPage, 0, [](SettingsScreenState& s) { s.settings.button_icons = 7; }, "PC"},
      {"icons -2", kControlsPage, 0, [](SettingsScreenState& s) { s.settings.button_icons = -2; }, "Auto"},
      {"single match", kPcSettingsPage, 2, [](SettingsScreenState& s) { s.settings.offline_set_format = 1; },
       "Single Match"},
      {"first to 5", kPcSettingsPage, 2, [](SettingsScreenState& s) { s.settings.offline_set_format = 5; },
       "First to 5"},
      {"ORIGINAL ignores battle", kJukeboxPage, 1,
       [](SettingsScreenState& s) {
         // The pack name decides first: with ORIGINAL the battle choice 1 and the listed track are
         // passed over. The next case differs only in the pack and reads "Shuffle".
         s.settings.bgm_pack = "ORIGINAL";
         s.settings.bgm_battle = 1;
         s.pack_tracks = {"a"};
       },
       "Game's own"},
      {"pack shuffle", kJukeboxPage, 1,
       [](SettingsScreenState& s) {
         s.settings.bgm_pack = "rock";
         s.settings.bgm_battle = 1;
         s.pack_tracks = {"a"};
       },
       "Shuffle"},
      {"pack tracks", kJukeboxPage, 1,
       [](SettingsScreenState& s) {
         // The battle choice stays at its default here, which for a pack with tracks means the
         // pack's own.
         s.settings.bgm_pack = "rock";
         s.pack_tracks = {"a"};
       },
       "Pack's tracks"},
      {"no pack", kJukeboxPage, 5, [](SettingsScreenState&) {}, "(no pack)"},
      {"volume", kJukeboxPage, 2, [](SettingsScreenState& s) { s.settings.bgm_volume = 130; }, "130%"},
      {"pack title", kJukeboxPage, 0,
       [](SettingsScreenState& s) { s.facts.pack_title = [](const std::string& p) { return p + " (missing)"; }; },
       "ORIGINAL (missing)"},
  };
  for (const ValueCase& c : cases) {
    SettingsScreenState state;
    // Set before the case's function runs, so that function starts from a default record with only
    // the page chosen.
    state.page = c.page;
    c.set(state);
    EXPECT_EQ(value_at(state, c.row), c.value) << c.name;
  }
}

// Builds the controls page twice, with and without row 5 waiting for a press, and compares row by
// row. The other rows must keep their text, so a capture cannot disturb the bindings shown beside
// it.
TEST(SettingsPages, AWaitingRowChangesOnlyItsOwnValue) {
  SettingsScreenState idle;
  idle.page = kControlsPage;
  SettingsScreenState waiting = idle;
  waiting.capture_row = 5;
  // Two separate states are built, so neither result depends on the other.
  const MenuCanvasPage a = built(idle), b = built(waiting);
  for (std::size_t row = 0; row < a.row_values.size(); ++row) {
    if (row == 5) {
      EXPECT_NE(a.row_values[row], b.row_values[row]);
    } else {
      EXPECT_EQ(a.row_values[row], b.row_values[row]) << row;
    }
  }
  // The labels carry the game's button for the action, and a macro's label joins its buttons with
  // a plus sign.
  EXPECT_EQ(b.row_labels[1], "Weak Attack  ×");
  EXPECT_EQ(b.row_labels[9], "Ruzi Blaze  □+○");
  EXPECT_EQ(b.panel_width, 312);
  EXPECT_EQ(b.value_width, 150);
}

// A state set up by a function, with the first note, the status and the subtitle it must give.
// Later notes are not compared.
struct TextCase {
  const char* name;
  std::function<void(SettingsScreenState&)> set;
  std::string notes0;
  std::string status;
  std::string subtitle;
};

TEST(SettingsPages, NotesStatusAndSubtitles) {
  // The subtitle names the renderer that is running and the status what will change: with renderer
  // 1 chosen but not active, the subtitle still says software. Notes follow the selected row. The
  // status has an order: a failed save comes before the page's usual text.
  const TextCase cases[] = {
      {"60 Hz note",
       [](SettingsScreenState& s) {
         s.page = kPcGraphicsPage;
         s.row = 2;
         s.facts.sixty_hz_active = true;
       },
       "The game runs at 60 frames a second of its own: no in-between pictures are needed or drawn.",
       "Applied at once and saved.", "Software renderer"},
      {"renderer pending",
       [](SettingsScreenState& s) {
         s.page = kPcGraphicsPage;
         // Past the last row. The page still builds and gives the note of the back row, so an
         // out-of-range row must not be used as an index.
         s.row = 99;
         s.settings.renderer = 1;
       },
       "Back to the game's Settings menu.", "The renderer changes the next time the game is started.",
       "Software renderer"},
      {"vulkan absent",
       [](SettingsScreenState& s) {
         s.page = kPcGraphicsPage;
         s.facts.vulkan_available = false;
       },
       "Fullscreen is borderless, the picture kept at 480:272. F11 switches it at any time.",
       "Vulkan is not in this build: the software renderer is used.", "Software renderer"},
      {"enhancements vulkan",
       [](SettingsScreenState& s) {
         s.page = kVisualEnhancementsPage;
         s.row = 6;
         // Both the active and the chosen renderer are set to 1, so no change is pending and the
         // subtitle names Vulkan.
         s.facts.active_renderer = 1;
         s.settings.renderer = 1;
       },
       "Each is on or off at the port's calibrated strength.", "Shown at once, and saved.", "Vulkan renderer"},
      {"controls status",
       [](SettingsScreenState& s) {
         s.page = kControlsPage;
         s.row = 13;
         // A message about the last binding change takes the place of the page's usual status,
         // while the subtitle still comes from the controller's own status.
         s.status_line = "Jump: the K key.";
         s.facts.controller_status = "Controller: not connected";
       },
       "Every key, controller button and macro back to the default.", "Jump: the K key.",
       "Controller: not connected"},
      {"only ORIGINAL",
       [](SettingsScreenState& s) {
         s.page = kJukeboxPage;
         // ORIGINAL is in the list but is not counted as installed: one name gives 0 packs, and
         // the three names of the next case give 2.
         s.pack_names = {"ORIGINAL"};
       },
       "Folders of .ogg files in bgm_packs/ beside the game. ORIGINAL is the game's own music.",
       "No packs installed: the game's own music plays.", "0 pack(s) installed"},
      {"two packs",
       [](SettingsScreenState& s) {
         s.page = kJukeboxPage;
         s.row = 7;
         s.pack_names = {"ORIGINAL", "a", "b"};
       },
       "Back to PC Settings.", "The music changes as soon as the game resumes, and is saved.",
       "2 pack(s) installed"},
      {"not saved on any page",
       [](SettingsScreenState& s) {
         s.page = kVisualEnhancementsPage;
         // Holds only the reason; the page adds "Not saved: " in front of it.
         s.save_failure = "could not write /ro/talvok-settings.cfg";
       },
       "Post-Processing: the game's own colours, richer and deeper (cool shadows, warm highlights).",
       "Not saved: could not write /ro/talvok-settings.cfg", "Software renderer: no anisotropic filtering or anti-aliasing"},
  };
  for (const TextCase& c : cases) {
    SettingsScreenState state;
    c.set(state);
    const MenuCanvasPage page = built(state);
    // Ends the test when there are no notes, since reading the first element of an empty vector is
    // undefined.
    ASSERT_FALSE(page.notes.empty()) << c.name;
    EXPECT_EQ(page.notes[0], c.notes0) << c.name;
    EXPECT_EQ(page.status_line, c.status) << c.name;
    EXPECT_EQ(page.subtitle, c.subtitle) << c.name;
  }
}

// Follows one failure text through three outcomes. A failed save writes it, an unchanged setting
// leaves it as it was, and only a successful save clears it. Clearing it on an unchanged outcome
// would hide that the earlier change is still not on disk.
TEST(SettingsPages, AFailedSaveIsSaidUntilAChangeSaves) {
  SettingsScreenState state;
  note_save_outcome(state.save_failure, ApplyOutcome::kSaveFailed, "/ro/talvok-settings.cfg");
  EXPECT_EQ(state.save_failure, "could not write /ro/talvok-settings.cfg");
  // The failure belongs to the state and not to one page, so it has to show on the five pages
  // alike.
  for (int p = 0; p < 5; ++p) {
    state.page = p;
    EXPECT_EQ(built(state).status_line, "Not saved: could not write /ro/talvok-settings.cfg") << p;
  }
  note_save_outcome(state.save_failure, ApplyOutcome::kUnchanged, "/ro/talvok-settings.cfg");
  EXPECT_FALSE(state.save_failure.empty());
  note_save_outcome(state.save_failure, ApplyOutcome::kSaved, "/ro/talvok-settings.cfg");
  // The loop left the state on page 4, the jukebox. With the failure cleared its usual status
  // returns, here the one for an empty pack list.
  EXPECT_EQ(built(state).status_line, "No packs installed: the game's own music plays.");
}

TEST(SettingsPages, LooksAndTheCloseHintOfTheFirstPage) {
  // Indexed by page number; pages 1 and 2 share the graphics header.
  const char* headers[5] = {"設定", "グラフィック", "グラフィック", "ボタン設定", "BGM"};
  for (int p = 0; p < 5; ++p) {
    SettingsScreenState state;
    state.page = p;
    state.row = 2;
    const MenuCanvasPage page = built(state);
    EXPECT_EQ(page.header, headers[p]);
    EXPECT_EQ(page.selected_row, 2);
    // Only the first page closes the screen; the others lead back, so their last hint reads
    // "Back".
    EXPECT_EQ(page.hints.back().label, p == kPcSettingsPage ? "Close" : "Back");
  }
}

// Builds with a track number past the end. The builder writes the corrected number back into the
// state, so later steps that read the track see the same one as the row: 5 with two tracks becomes
// 1, the last.
TEST(SettingsPages, TheJukeboxTrackIsKeptInsideTheTracks) {
  SettingsScreenState state;
  state.page = kJukeboxPage;
  state.settings.bgm_pack = "rock";
  state.pack_tracks = {"one", "two"};
  state.track = 5;
  EXPECT_EQ(built(state).row_values[5], "two");
  EXPECT_EQ(state.track, 1);
  state.pack_tracks.clear();
  // Called only for its effect on the state; the returned page is not needed. With no tracks the
  // number must become 0, where a plain "count minus one" would give -1.
  built(state);
  EXPECT_EQ(state.track, 0);
}

// Row 6 names what confirming it does: a preview starts while none plays, else it stops.
TEST(SettingsPages, TheJukeboxPreviewRowNamesWhatItDoes) {
  SettingsScreenState state;
  state.page = kJukeboxPage;
  state.pack_tracks = {"one", "two"};
  EXPECT_EQ(built(state).row_labels[6], "Preview the Track");
  state.facts.preview_index = 1;
  EXPECT_EQ(built(state).row_labels[6], "Stop the Preview");
  // Track 0 is a real track and counts as playing. A test for a non-zero index would wrongly offer
  // to start a preview here.
  state.facts.preview_index = 0;
  EXPECT_EQ(built(state).row_labels[6], "Stop the Preview");
}

// The switch pressed and two edits: one prepares the record, the other turns a copy of it into the
// expected result.
struct EnhancementCase {
  const char* name;
  bool graphics;
  std::function<void(Settings&)> before;
  int row;
  std::function<void(Settings&)> after;
};

TEST(SettingsPages, VisualEnhancementSwitches) {
  // The default record supplies the strengths a switch goes back to, such as contrast 50,
  // saturation 40 and warmth 50.
  const Settings calibrated;
  // Switching one effect on from graphics off turns the block on and clears the other strengths,
  // so that effect does not bring the rest with it. Row 0 covers contrast, saturation and warmth
  // together and counts as on when one of them is above zero: warmth 10 alone is switched off, not
  // raised to full. Multisampling comes on as 2 and goes off from 4 as well.
  const EnhancementCase cases[] = {
      {"bloom from off", false, [](Settings&) {}, 1,
       [](Settings& e) {
         e.graphics = true;
         e.graphics_contrast = e.graphics_saturation = e.graphics_warmth = e.graphics_sharpen = 0;
         e.graphics_bloom = 50;
         // A switch and not a strength, so it is cleared separately from the numbers above.
         e.graphics_anisotropic = false;
       }},
      {"grade from warmth only", true,
       [](Settings& s) {
         s.graphics_contrast = s.graphics_saturation = 0;
         s.graphics_warmth = 10;
       },
       0,
       [](Settings& e) { e.graphics_contrast = e.graphics_saturation = e.graphics_warmth = 0; }},
      {"grade back on", true, [](Settings& s) { s.graphics_contrast = s.graphics_saturation = s.graphics_warmth = 0; },
       0,
       [](Settings& e) {
         e.graphics_contrast = 50;
         e.graphics_saturation = 40;
         e.graphics_warmth = 50;
       }},
      {"bloom off", true, [](Settings&) {}, 1, [](Settings& e) { e.graphics_bloom = 0; }},
      {"occlusion", true, [](Settings&) {}, 2, [](Settings& e) { e.graphics_occlusion = true; }},
      {"sharpen off", true, [](Settings&) {}, 3, [](Settings& e) { e.graphics_sharpen = 0; }},
      {"anisotropic off", true, [](Settings&) {}, 4, [](Settings& e) { e.graphics_anisotropic = false; }},
      {"msaa on", true, [](Settings&) {}, 5, [](Settings& e) { e.graphics_msaa = 2; }},
      {"msaa off", true, [](Settings& s) { s.graphics_msaa = 4; }, 5, [](Settings& e) { e.graphics_msaa = 0; }},
      {"back row", true, [](Settings&) {}, 6, [](Settings&) {}},
      {"back row from off", false, [](Settings&) {}, 6,
       [](Settings& e) {
         // The step from off to on does not depend on the row: row 6 has no effect of its own, yet
         // the block comes on with these effects cleared. With graphics already on, the case
         // before expects no change.
         e.graphics = true;
         e.graphics_contrast = e.graphics_saturation = e.graphics_warmth = e.graphics_sharpen = e.graphics_bloom = 0;
         e.graphics_anisotropic = false;
       }},
  };
  for (const EnhancementCase& c : cases) {
    Settings edited;
    edited.graphics = c.graphics;
    c.before(edited);
    // Copied after the preparation and before the switch, so the comparison of whole records also
    // catches a change to a setting the case does not mention.
    Settings expected = edited;
    c.after(expected);
    toggle_visual_enhancement(c.row, edited, calibrated);
    EXPECT_EQ(edited, expected) << c.name;
  }
}

// Occlusion and multisampling are stored as on while the block is off. The rows must read "Off",
// because they show what takes effect and not what is stored.
TEST(SettingsPages, EveryEnhancementReadsOffWhileGraphicsIsOff) {
  SettingsScreenState state;
  state.page = kVisualEnhancementsPage;
  state.settings.graphics = false;
  state.settings.graphics_occlusion = true;
  state.settings.graphics_msaa = 2;
  const MenuCanvasPage page = built(state);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(page.row_values[static_cast<std::size_t>(row)], "Off") << row;
  state.settings.graphics = true;
  // Turning the block on brings the stored occlusion back, so building the page while it was off
  // must not have cleared it.
  EXPECT_EQ(built(state).row_values[2], "On");
}

}  // namespace
}  // namespace talvok
