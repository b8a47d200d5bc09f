// The compositor: which panels each state of the records makes due, the layer's size and
// generation, when it keeps the layer, the hit test on what it drew, and that nothing lies
// outside the rows it marked.
#include "talvok/overlay/overlay_compositor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "marked_words.h"
#include "overlay_test_font.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/overlay/hud_text.h"

namespace talvok {
namespace {

// Fills OverlayInputs by hand and checks the two stages that turn them into a picture.
// decide_panels only names the panels that are due, while compose_overlay_layer also draws them
// into the shared layer, keeps the input history and reports whether there is anything to show.
// Tests of drawing go through compose, which follows every composition with a check of the marked
// columns. The switches, layer, compositor and text state are global, so the fixture resets them
// on both sides of each test.
class OverlayCompositorTest : public ::testing::Test {
 protected:
  OverlayCompositorTest() {
    live_switches().reset();
    reset_overlay_layer();
    reset_overlay_compositor();
    use_hud_text_font(&talvok::testing::overlay_test_font());
  }
  ~OverlayCompositorTest() override {
    live_switches().reset();
    reset_overlay_layer();
    reset_overlay_compositor();
    reset_hud_text();
  }

  // Returns true when the layer has something to show, even if it was kept and not redrawn. The
  // marks are checked after kept and cleared layers too, so words left behind by an earlier panel
  // also fail.
  bool compose(const OverlayInputs& in) {
    const bool drawn = compose_overlay_layer(overlay_layer(), overlay_compositor(), in);
    expect_marked_rows_hold_everything();
    return drawn;
  }

  // Every non-zero word of the layer lies in the columns its dirty rows mark.
  void expect_marked_rows_hold_everything() {
    EXPECT_EQ(words_outside_marks(overlay_layer()), 0) << "words drawn outside the marked columns";
  }
};

// The smallest state that counts as a training battle with both slots filled. No panel is switched
// on yet, so each test adds only what it is about.
OverlayInputs training() {
  OverlayInputs in;
  in.training = true;
  in.both_slots_in_use = true;
  in.frame = 10;
  return in;
}

// One row of the table: state edits fresh inputs and due judges the decision made from them.
// std::function lets lambdas that capture recorder_on stand beside those that capture nothing.
struct DueCase {
  const char* name;
  std::function<void(OverlayInputs&)> state;
  std::function<bool(const DuePanels&)> due;
};

TEST_F(OverlayCompositorTest, RecordStatesMakeTheirPanelsDue) {
  // Adds to the inputs it is given, so it has to run after the assignment from training(), which
  // replaces every field.
  const auto recorder_on = [](OverlayInputs& in) {
    in.recording_panel_display = true;
    in.recorder.enabled = true;
    in.recorder.in_battle = true;
  };
  const DueCase cases[] = {
      {"nothing without a battle", [](OverlayInputs&) {}, [](const DuePanels& d) { return !d.any(); }},
      {"paused training: the tools, never the recorder",
       [&](OverlayInputs& in) { in = training(), recorder_on(in), in.paused = true; },
       [](const DuePanels& d) { return d.training_tools && !d.recording; }},
      {"the recorder in a running training battle", [&](OverlayInputs& in) { in = training(), recorder_on(in); },
       [](const DuePanels& d) { return d.recording && !d.training_tools; }},
      {"the recorder needs a battle it follows",
       [&](OverlayInputs& in) { in = training(), recorder_on(in), in.recorder.in_battle = false; },
       [](const DuePanels& d) { return !d.recording; }},
      {"frame data in training with the fps readout",
       [](OverlayInputs& in) {
         in = training(), in.frame_data_display = true, in.renderer_initialised = true, in.window_open = true;
       },
       [](const DuePanels& d) { return d.frame_data && d.fps; }},
      {"no fps readout without a window",
       [](OverlayInputs& in) { in = training(), in.frame_data_display = true, in.renderer_initialised = true; },
       [](const DuePanels& d) { return d.frame_data && !d.fps; }},
      {"watching shows frame data but no fps",
       [](OverlayInputs& in) {
         in.spectate_watching = in.both_slots_in_use = in.frame_data_display = true;
         // These are the flags that allow the fps readout in training. They are set here so that
         // its absence comes from watching and not from a closed window.
         in.renderer_initialised = in.window_open = true;
       },
       [](const DuePanels& d) { return d.watching && d.frame_data && !d.fps; }},
      {"no watching while rollback re-runs",
       [](OverlayInputs& in) { in.spectate_watching = in.both_slots_in_use = in.rollback_resimulating = true; },
       [](const DuePanels& d) { return !d.watching; }},
      {"the notice until its end frame",
       [](OverlayInputs& in) { in.notice = "Graphics ON", in.frame = 29, in.notice_end_frame = 30; },
       [](const DuePanels& d) { return d.notice; }},
      {"the notice ends", [](OverlayInputs& in) { in.notice = "x", in.frame = 30, in.notice_end_frame = 30; },
       [](const DuePanels& d) { return !d.notice; }},
      {"no replay overlay in a HUD preview", [](OverlayInputs& in) { in.replay_overlay = true, in.hud_preview = 1; },
       [](const DuePanels& d) { return !d.replay; }},
      {"pips from the latched rounds",
       [](OverlayInputs& in) { in.both_slots_in_use = true, in.latched_rounds = 3, in.effective_rounds = 5; },
       [](const DuePanels& d) { return d.pips == 3; }},
      {"pips from the setting when none is latched",
       [](OverlayInputs& in) { in.both_slots_in_use = true, in.effective_rounds = 4; },
       [](const DuePanels& d) { return d.pips == 4; }},
      {"no pips below three", [](OverlayInputs& in) { in.both_slots_in_use = true, in.latched_rounds = 2; },
       [](const DuePanels& d) { return d.pips == 0; }},
      {"the preview's set", [](OverlayInputs& in) { in.both_slots_in_use = true, in.hud_preview = 2; },
       [](const DuePanels& d) {
         // No set is configured in this case, so the target of 3, the score of 0 to 1 and the CPU
         // opponent all come from the preview.
         return d.set_score && d.set_score->target == 3 && d.set_score->wins == std::array<int, 2>{0, 1} &&
                d.set_score->opponent == "CPU" && !d.set_score->decided;
       }},
      {"no set while the replay menu shows",
       [](OverlayInputs& in) { in.both_slots_in_use = true, in.hud_preview = 2, in.replay_menu_showing = true; },
       [](const DuePanels& d) { return !d.set_score; }},
      {"no set while a replay drives the input",
       [](OverlayInputs& in) {
         // Format 3 in mode 6 is enough for a local set, as a case below shows, so only the active
         // replay stream can suppress it here.
         in.both_slots_in_use = in.replay_stream_active = true, in.local_set.set_format = 3, in.game_mode = 6;
       },
       [](const DuePanels& d) { return !d.set_score; }},
      {"the lobby's set online",
       [](OverlayInputs& in) { in.both_slots_in_use = in.online_versus = true, in.lobby_set = LobbySetScore{5, {2, 1}}; },
       [](const DuePanels& d) { return d.set_score && d.set_score->target == 5 && d.set_score->wins[0] == 2; }},
      {"no set online without the lobby's",
       [](OverlayInputs& in) { in.both_slots_in_use = in.online_versus = true, in.local_set.set_format = 3; },
       [](const DuePanels& d) { return !d.set_score; }},
      {"a local set in versus: the format, P2",
       [](OverlayInputs& in) { in.both_slots_in_use = true, in.local_set.set_format = 3, in.game_mode = 6; },
       [](const DuePanels& d) { return d.set_score && d.set_score->target == 3 && d.set_score->opponent == "P2"; }},
      {"no local set outside versus",
       [](OverlayInputs& in) { in.both_slots_in_use = true, in.local_set.set_format = 3, in.game_mode = 8; },
       [](const DuePanels& d) { return !d.set_score; }},
      {"a running set against the CPU, won by side 1",
       [](OverlayInputs& in) {
         in.both_slots_in_use = true, in.game_mode = 6;
         // The two leading numbers differ on purpose: the view must take its target from the
         // second, 5, and not from the format of 3 in front of it.
         in.local_set = {3, 5, {1, 5}, true, 1, true};
       },
       [](const DuePanels& d) {
         // The winner is a side index, so 1 is the side holding five wins.
         return d.set_score && d.set_score->target == 5 && d.set_score->opponent == "CPU" && d.set_score->decided &&
                d.set_score->winner == 1;
       }},
      {"no set running: the CPU from the player entry",
       [](OverlayInputs& in) {
         // The local set has only its format here, so the opponent's name rests on the player
         // entry. The same state without that flag gives P2 above.
         in.both_slots_in_use = true, in.game_mode = 6, in.local_set.set_format = 2, in.opponent_entry_cpu = true;
       },
       [](const DuePanels& d) { return d.set_score && d.set_score->opponent == "CPU"; }},
      {"a decided set without a winner is open",
       [](OverlayInputs& in) {
         // The score is 1 to 1 and the winner is -1, which is no side index. The view must
         // therefore stay undecided, or there would be a decided set with nobody to name.
         in.both_slots_in_use = true, in.game_mode = 6, in.local_set = {3, 3, {1, 1}, true, -1, false};
       },
       [](const DuePanels& d) { return d.set_score && !d.set_score->decided && d.set_score->winner == -1; }},
      {"the page hint off the battle",
       [](OverlayInputs& in) { in.page_hint = "PC Graphics"; }, [](const DuePanels& d) { return d.page_hint; }},
      {"no page hint while the pad routine runs",
       [](OverlayInputs& in) { in.page_hint = "PC Graphics", in.pad_routine_running = true; },
       [](const DuePanels& d) { return !d.page_hint; }},
      {"network words two frames after",
       [](OverlayInputs& in) { in.network_words_frame = 8, in.frame = 10; },
       [](const DuePanels& d) { return d.network_words; }},
      {"network words no longer three frames after",
       [](OverlayInputs& in) { in.network_words_frame = 7, in.frame = 10; },
       [](const DuePanels& d) { return !d.network_words; }},
  };
  // An empty history keeps the input display, which depends on it, out of these decisions.
  const InputHistory none;
  for (const DueCase& c : cases) {
    // New inputs for each case, so no field carries over from the case before.
    OverlayInputs in;
    c.state(in);
    EXPECT_TRUE(c.due(decide_panels(in, none))) << c.name;
  }
}

TEST_F(OverlayCompositorTest, TheInputDisplayFollowsTheHistoryAndItsSource) {
  OverlayInputs in = training();
  in.input_source = true;
  in.input = InputHistoryEntry{0x4000, 6, 1};
  // Composing is what pushes the input into the history, so this has to come before the checks on
  // its entries.
  ASSERT_TRUE(compose(in));
  EXPECT_EQ(overlay_compositor().history.entries.size(), 1u);
  EXPECT_TRUE(decide_panels(in, overlay_compositor().history).input_display);
  // Only the decision is asked for while paused. Nothing is composed, so the history stays as it
  // was.
  in.paused = true;
  EXPECT_FALSE(decide_panels(in, overlay_compositor().history).input_display) << "the tools panel stands there";
  in.paused = false;
  in.input_source = false;  // the switch went off: the history goes at once
  in.frame = 11;
  // Nothing else is due in plain training, so the composition reports an empty layer once the
  // input display is gone.
  EXPECT_FALSE(compose(in));
  EXPECT_TRUE(overlay_compositor().history.entries.empty());
}

TEST_F(OverlayCompositorTest, TheLayerIsSizedByTheRenderScaleUpToThree) {
  for (int scale = 1; scale <= 8; ++scale) {
    OverlayInputs in;
    // Some panel has to be due, since empty inputs make compose return false and the assertion
    // would end the test.
    in.caption = "REC";
    in.render_scale = scale;
    ASSERT_TRUE(compose(in));
    // Scale 2 gives 960 by 544, and scales 3 to 8 all give 1440 by 816.
    EXPECT_EQ(overlay_layer().width, 480 * std::min(scale, 3)) << scale;
    EXPECT_EQ(overlay_layer().height, 272 * std::min(scale, 3)) << scale;
  }
}

TEST_F(OverlayCompositorTest, TheGenerationMovesOnlyWhenTheContentChanges) {
  OverlayLayerState& layer = overlay_layer();
  OverlayInputs in;
  in.both_slots_in_use = true;
  in.latched_rounds = 3;
  ASSERT_TRUE(compose(in));
  // Read after the first composition, so the later checks compare changes and do not depend on the
  // value left by the reset.
  const kelprun::u64 first = layer.generation;
  in.frame = 2;
  ASSERT_TRUE(compose(in));
  EXPECT_EQ(layer.generation, first) << "unchanged pips keep the layer";
  in.rounds_won = {1, 0};
  ASSERT_TRUE(compose(in));
  // Exactly one step: a redraw counts once, however many pips change.
  EXPECT_EQ(layer.generation, first + 1) << "a win redraws";
  EXPECT_NE(layer.pixels, std::vector<u32>(layer.pixels.size(), 0));

  OverlayInputs caption;
  caption.caption = "REC";
  ASSERT_TRUE(compose(caption));
  // Moving from pips to a caption changes the content too, so a new starting value is read here
  // before the repeats.
  const kelprun::u64 with_caption = layer.generation;
  ASSERT_TRUE(compose(caption));
  EXPECT_EQ(layer.generation, with_caption) << "the same caption alone keeps the layer";
  caption.caption = "SAVING";
  ASSERT_TRUE(compose(caption));
  EXPECT_EQ(layer.generation, with_caption + 1);

  EXPECT_FALSE(compose(OverlayInputs{}));
  // The steps add up: the new caption text is the first and the clearing the second.
  EXPECT_EQ(layer.generation, with_caption + 2) << "an empty frame after panels clears once";
  EXPECT_EQ(layer.pixels, std::vector<u32>(layer.pixels.size(), 0));
  EXPECT_FALSE(compose(OverlayInputs{}));
  EXPECT_EQ(layer.generation, with_caption + 2) << "a second changes nothing";

  // Copies inputs that would show a caption, so hide alone must be what makes the result false.
  OverlayInputs hidden = caption;
  hidden.hide = true;
  EXPECT_FALSE(compose(hidden));
}

TEST_F(OverlayCompositorTest, ClicksHitTheRowsAndButtonsDrawn) {
  OverlayInputs in = training();
  in.paused = true;
  ASSERT_TRUE(compose(in));
  // A reference to the shared layer, not a copy, so the rectangles read after the second
  // composition are the new ones.
  const OverlayLayerState& layer = overlay_layer();
  ASSERT_TRUE(layer.training_rows_valid);
  for (int row = 0; row < 7; ++row) {
    const OverlayHitRect& r = layer.training_rows[row];
    // Rectangles are in layer pixels while the hit test takes fractions of the layer. The half
    // aims at a pixel's centre: a row from x 100 with width 60 on a 480 layer gives 130.5 / 480.
    const float x = (r.x + r.width / 2 + 0.5f) / layer.width, y = (r.y + r.height / 2 + 0.5f) / layer.height;
    // Results share one number range: 0 is no hit, 1 to 4 are the recorder's buttons and 11 to 17
    // the seven training rows.
    EXPECT_EQ(training_overlay_hit(x, y), 11 + row);
  }
  EXPECT_EQ(training_overlay_hit(0.01f, 0.01f), 0);

  // Leaving the pause replaces the tools panel with the recorder's, whose first appearance prints
  // the line captured below.
  in.paused = false;
  in.recording_panel_display = in.recorder.enabled = in.recorder.in_battle = true;
  in.frame = 11;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(compose(in));
  const std::string said = ::testing::internal::GetCapturedStdout();
  // rfind from position 0 finds only a match at the very start, so this tests the prefix and
  // leaves the coordinates after it open.
  EXPECT_EQ(said.rfind("[overlay] recording panel shown; button centres (Record, Play > Dummy, Play > Self, Stop): ", 0),
            0u)
      << said;
  // The rows of the panel no longer drawn must stop counting, or clicks would still reach them.
  EXPECT_FALSE(layer.training_rows_valid);
  for (int button = 0; button < 4; ++button) {
    const OverlayHitRect& r = layer.recorder_buttons[button];
    // Aims just inside the top left corner, so a rectangle shifted by a few pixels right or down
    // would miss.
    EXPECT_EQ(training_overlay_hit((r.x + 1.5f) / layer.width, (r.y + 1.5f) / layer.height), 1 + button);
  }
  EXPECT_FALSE(compose(OverlayInputs{}));
  EXPECT_EQ(training_overlay_hit(0.5f, 0.5f), 0) << "nothing without content";
}

}  // namespace
}  // namespace talvok
