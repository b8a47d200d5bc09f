// Sheets of every panel in its states at layer widths 480 and 1440, laid over a flat grey
// frame and compared pixel for pixel with the goldens a person has looked at. On a difference
// the sheet drawn is left in the build folder to be looked at and, when right, copied over
// the golden.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "marked_words.h"
#include "overlay_test_font.h"
#include "support/golden_picture.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/overlay/hud_text.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"
#include "talvok/overlay/replay_player_overlay.h"

namespace talvok {
namespace {

using Sheet = std::function<void(const OverlaySurface&)>;

// Draws groups of panels with fixed values and compares each group with a stored picture. A sheet
// function draws into the surface it is given; compare supplies a new layer, checks the marked
// columns, blends the layer over a frame of the same size and hands the result to
// golden_difference. An empty string means a match, and any other text says what went wrong. The
// suite runs at scales 1 and 3, once with the test font and, for the training sheet, once more
// with the machine fonts.
kelprun::i64 steady_now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Calls the draw functions directly and so bypasses decide_panels. That lets the recorder and the
// training tools share a picture, although the compositor shows one or the other.
void training_sheet(const OverlaySurface& s) {
  FrameDataReadout valid{1234, 56, 789, true, 14, 3, true, "Counter Hit", 1.5f, 1};
  draw_frame_data_panel(s, valid);
  draw_fps_readout(s, 59.7, 1);
  std::array<OverlayHitRect, 4> buttons{};
  bool told = true;
  draw_recording_panel(s, RecorderStatus{true, true, 1, 420, 0, 0, false}, buttons, told);
  std::array<OverlayHitRect, 7> rows{};
  TrainingPanelState tools{true, false, true, 5, true, 3, true, 0, 0.8f, 0.4f, 5};
  draw_training_menu_panel(s, tools, rows);
  InputHistory history;
  // Eight buttons held at once make the fullest row the display has to fit.
  push_input(history, 0x4000 | 0x2000 | 0x8000 | 0x1000 | 0x100 | 0x200 | 0x8 | 0x1, 3, 1);
  push_input(history, 0, 5, 2);
  push_input(history, 0x4000, 6, 3);
  // Frames 4 to 39 repeat one input, so they form a single row with a count of 36 above the three
  // earlier rows.
  for (int f = 4; f < 40; ++f) push_input(history, 0x1000, 8, f);
  draw_input_display(s, history, InputDisplayPlace{true, false, true});
  draw_notice(s, "Graphics ON");
}

// Contrasts with the training sheet: zeroed or negative frame data, other recorder and tool
// states, and another fps value.
void training_states_sheet(const OverlaySurface& s) {
  draw_frame_data_panel(s, FrameDataReadout{0, 0, 0, false, 0, -3, true, "", -1, 2});
  std::array<OverlayHitRect, 4> buttons{};
  bool told = true;
  draw_recording_panel(s, RecorderStatus{true, true, 2, 120, 600, 1, true}, buttons, told);
  std::array<OverlayHitRect, 7> rows{};
  draw_training_menu_panel(s, TrainingPanelState{false, true, false, 10, false, 0, false, 3}, rows);
  draw_fps_readout(s, 30, 2);
}

void recorder_states_sheet(const OverlaySurface& s) {
  // The recorder's other two states, one above the other.
  std::array<OverlayHitRect, 4> buttons{};
  bool told = true;
  draw_recording_panel(s, RecorderStatus{true, true, 3}, buttons, told);
  OverlaySurface lower = s;
  // Moves the start down by a third of the rows, 90 of 272 at scale 1. The height shrinks by the
  // same number, so the surface still ends where the layer does.
  lower.pixels += static_cast<std::size_t>(s.width) * (s.height / 3);
  lower.height -= s.height / 3;
  // The lower surface counts rows from its own top, so its marks would land 90 rows too high in
  // the shared record.
  lower.dirty = nullptr;
  draw_recording_panel(lower, RecorderStatus{true, true, 0}, buttons, told);
  s.mark(0, 0, s.width, s.height);  // the lower panel's rows, which its own surface does not mark
  draw_viewer_caption(s, "SAVING");
}

void match_sheet(const OverlaySurface& s) {
  draw_watching_banner(s, SpectateStatus{0, "2-1"}, 15);
  draw_set_score(s, SetScoreView{5, {1, 5}, "CPU", true, 1});
  draw_round_pips(s, 5, {2, 0}, false);
  NetworkWordsMask words;
  draw_network_words(s, words);
  draw_host_page_hint(s, "Controls & Button Icons");
  draw_royale_colour_panel(s, RoyaleColourState{true, 1, {0, 2, 1, 0}, {0, 4, 0, 3}});
  draw_viewer_caption(s, "REC 00:12");
}

// Holds the set still in play, with -1 for no winner, where the match sheet has one already won by
// side 1.
void open_set_sheet(const OverlaySurface& s) {
  draw_set_score(s, SetScoreView{3, {2, 1}, "P2", false, -1});
  draw_round_pips(s, 3, {1, 2}, true);
  draw_watching_banner(s, SpectateStatus{12, ""}, 0);
}

// Only the first side has a card, so the sheet also shows how the plates look when the other is
// missing.
NameplateInputs two_sides() {
  NameplateInputs in;
  in.link_measured = true;
  in.link = {1200, 7, 3};
  in.has_side_card = {true, false};
  in.side_cards[0] = {"Varl", "HEAD CAPTAIN", 31, 1620};
  return in;
}

void plates_sheet(const OverlaySurface& s) { draw_online_nameplates(s, two_sides()); }

// Slot 2 has no card and slot 1 has an empty second text, so both gaps appear beside complete
// plates. One name carries a two-byte UTF-8 letter.
void royale_sheet(const OverlaySurface& s) {
  NameplateInputs in;
  in.royale = true;
  in.has_slot_card = {true, true, false, true};
  in.slot_cards[0] = {"Miradelle Oskarsdottir", "CAPTAIN", false};
  in.slot_cards[1] = {"K\xC3\xA9ti Beaumont-Lys", "", true};
  in.slot_cards[3] = {"Tomo", "ACADEMY", false};
  draw_online_nameplates(s, in);
}

// The timed message through the replays' overlay, blended over a notice.
void timed_message_sheet(const OverlaySurface& s) {
  draw_notice(s, "Graphics OFF");
  // The start time is read right before drawing, so the message is still within its time when the
  // overlay draws it.
  show_timed_message("Replay saved as replays/ranked-0142.qrnr", 1000, steady_now_ns());
  replay_player_overlay(s.pixels, s.width, s.height);
  // The replay overlay gets bare pixels and cannot mark what it writes. Without this mark, compare
  // would report its words as lying outside the marked columns.
  s.mark(0, 0, s.width, s.height);
}

// The name also forms the picture's file name: training at scale 1 is training_480.png.
struct SheetCase {
  const char* name;
  Sheet draw;
};

class OverlayGoldenTest : public ::testing::TestWithParam<int> {
 protected:
  OverlayGoldenTest() {
    reset_hud_text();
    // Only the canvas font is set here. Each test picks the HUD font itself, because one of them
    // needs it to be null.
    use_canvas_pgf_font(&talvok::testing::overlay_test_font());
  }
  ~OverlayGoldenTest() override {
    reset_hud_text();
    reset_canvas_text();
    live_switches().reset();
  }

  // The sheet over flat 0x404040, compared with its golden.
  std::string compare(const SheetCase& sheet, int scale) {
    OverlayLayerState layer;
    layer.resize(480 * scale, 272 * scale);
    sheet.draw(layer.surface());
    // The blend skips a layer without content, which would leave the frame plain grey, so this has
    // to be set before it.
    layer.has_content = true;
    // What the sheet drew lies in the columns it marked: the software blend visits only those,
    // and only those are cleared before the next composition.
    if (const int outside = words_outside_marks(layer); outside != 0) {
      return std::string(sheet.name) + ": " + std::to_string(outside) + " words outside the marked columns";
    }
    const int width = 480 * scale, height = 272 * scale;
    // The frame has the layer's size, so each layer word meets exactly one frame pixel and no
    // scaling enters the picture.
    std::vector<u32> frame(static_cast<std::size_t>(width) * height, 0x404040);
    blend_overlay_layer(layer, frame.data(), width, height);
    return test_support::golden_difference(
        frame, width, height, TALVOK_OVERLAY_GOLDENS, TALVOK_OVERLAY_ACTUALS,
        std::string(sheet.name) + "_" + std::to_string(width) + ".png",
        [](const std::filesystem::path& path, const std::vector<u8>& rgb, int w, int h) {
          return write_png_rgb(path, rgb, w, h);
        });
  }
};

TEST_P(OverlayGoldenTest, EveryPanelInItsStatesMatchesItsGolden) {
  use_hud_text_font(&talvok::testing::overlay_test_font());
  const SheetCase sheets[] = {{"training", training_sheet},   {"training_states", training_states_sheet},
                              {"recorder_states", recorder_states_sheet}, {"match", match_sheet},
                              {"open_set", open_set_sheet},   {"plates", plates_sheet},
                              {"royale", royale_sheet},       {"timed_message", timed_message_sheet}};
  // EXPECT lets the remaining sheets run after a mismatch, so one run reports every sheet that
  // differs.
  for (const SheetCase& sheet : sheets) EXPECT_EQ(compare(sheet, GetParam()), "") << sheet.name;
}

TEST_P(OverlayGoldenTest, TheMachineFontsDrawTheTrainingSheetWithoutTheSystemFont) {
  use_hud_text_font(nullptr);
  // Machine glyphs differ from the test font's, so this sheet has a name and picture of its own.
  EXPECT_EQ(compare({"training_machine_fonts", training_sheet}, GetParam()), "");
}

// Eight sheets and the machine-font one at two scales make 18 pictures.
INSTANTIATE_TEST_SUITE_P(LayerScales, OverlayGoldenTest, ::testing::Values(1, 3));

}  // namespace
}  // namespace talvok
