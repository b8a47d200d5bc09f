/*
 * Checks the switches through their public functions and by reading the shared record directly.
 * Times and frames are passed in as plain numbers, so the edges of each span are tested exactly
 * and without waiting. Since the record outlives each test, the fixture resets it on both sides.
 */
#include "talvok/live_switches/live_switches.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"

namespace talvok {
namespace {

class LiveSwitchesTest : public ::testing::Test {
 protected:
  // Resetting before guards against values left by code outside this fixture, and resetting after
  // keeps these tests' values from reaching others.
  LiveSwitchesTest() { live_switches().reset(); }
  ~LiveSwitchesTest() override { live_switches().reset(); }
};

TEST_F(LiveSwitchesTest, ANoticeShowsForItsFrames) {
  show_notice("Graphics ON", 30, 100);
  EXPECT_TRUE(notice_showing(100));
  // 100 + 30 = 130 is the first frame without the notice, so 129 is its last.
  EXPECT_TRUE(notice_showing(129));
  EXPECT_FALSE(notice_showing(130));
  show_notice("Graphics OFF", -5, 200);
  EXPECT_FALSE(notice_showing(200));
  // The text is stored even when its span is empty; only the end frame hides it.
  EXPECT_EQ(live_switches().notice, "Graphics OFF");
}

TEST_F(LiveSwitchesTest, RoundsOverrideClampsOrClears) {
  set_rounds_override(9);
  EXPECT_EQ(live_switches().rounds_override, 5);
  set_rounds_override(0);
  EXPECT_EQ(live_switches().rounds_override, 0);
  set_rounds_override(-3);
  EXPECT_EQ(live_switches().rounds_override, -1);
}

TEST_F(LiveSwitchesTest, FovOverrideIsAFocalFactorInsideItsRange) {
  EXPECT_NEAR(set_fov_override(90), 1.0, 1e-12);
  EXPECT_NEAR(live_switches().fov_focal, 1.0, 1e-12);
  EXPECT_NEAR(set_fov_override(60), 1.7320508075688772, 1e-12);
  // The limits themselves are out of range. The factor is still about 1.73 from the call before,
  // so the 0 read next proves that it was cleared.
  EXPECT_EQ(set_fov_override(1), 1);
  EXPECT_EQ(live_switches().fov_focal, 0);
  // Sets a factor again, since otherwise the check after 179 would pass on the 0 left by the
  // earlier call.
  set_fov_override(60);
  EXPECT_EQ(set_fov_override(179), 179);
  EXPECT_EQ(live_switches().fov_focal, 0);
}

TEST_F(LiveSwitchesTest, FreeCameraChangeZeroesItsSteps) {
  // Written directly, because no setter raises the count; a nonzero start is what tells a kept
  // count from a zeroed one.
  live_switches().free_camera_steps = 7;
  set_free_camera(false);  // unchanged: the steps stay
  EXPECT_EQ(live_switches().free_camera_steps, 7u);
  set_free_camera(true);
  EXPECT_TRUE(live_switches().free_camera);
  EXPECT_EQ(live_switches().free_camera_steps, 0u);
}

TEST_F(LiveSwitchesTest, RenderersAndLobbyReturn) {
  EXPECT_TRUE(renderer_available(0));
  EXPECT_TRUE(renderer_available(1));
  EXPECT_FALSE(renderer_available(2));
  EXPECT_FALSE(renderer_available(-1));
  EXPECT_FALSE(lobby_return_recent(0));
  mark_lobby_return(1'000);
  // The deadline is 30'000'001'000, so this is the last nanosecond that counts as recent.
  EXPECT_TRUE(lobby_return_recent(1'000 + 29'999'999'999));
  EXPECT_FALSE(lobby_return_recent(1'000 + 30'000'000'000));
}

TEST_F(LiveSwitchesTest, PauseWordIsTheGuestWordWhenThereIsARuntime) {
  EXPECT_EQ(game_pause_word(nullptr), 0u);
  kelprun::Runtime full(0x2000000);
  // The address below repeats the constant of the source file, whose unnamed namespace hides it
  // from here; the two must change together.
  full.memory.store32(0x08BB6238, 0x12345678);
  EXPECT_EQ(game_pause_word(&full), 0x12345678u);
}

TEST_F(LiveSwitchesTest, ResetBringsBackTheDefaults) {
  set_popup_hint("PC Graphics", 0x1000);
  set_training_panel_status(15, true, 2, true);
  set_infinite_spirit(true);
  live_switches().reset();
  EXPECT_EQ(live_switches().popup_hint, "");
  EXPECT_EQ(live_switches().training_time_scale, 10);
  EXPECT_FALSE(live_switches().infinite_spirit);
  EXPECT_EQ(live_switches().rounds_override, -1);
}

TEST_F(LiveSwitchesTest, TheSpectatorTogglesFlipTheirSwitchAndSaySo) {
  testing::internal::CaptureStdout();
  toggle_spectator_overlay(1);
  toggle_spectator_overlay(2);
  toggle_spectator_overlay(2);
  // 3 names no overlay: it must neither flip a switch nor print, which the exact output below
  // checks.
  toggle_spectator_overlay(3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[spectate] frame data shown\n[spectate] input history shown\n[spectate] input history hidden\n");
  EXPECT_TRUE(live_switches().frame_data_display);
  EXPECT_FALSE(live_switches().spectator_input_history);
}

TEST_F(LiveSwitchesTest, ATimedMessageShowsUntilItsDeadlineAndZeroSecondsClearIt) {
  show_timed_message("Saved", 1.5, 1000);
  EXPECT_TRUE(timed_message_showing(1000));
  // 1.5 seconds from 1000 end at 1'500'001'000, one nanosecond after this.
  EXPECT_TRUE(timed_message_showing(1'500'000'999));
  EXPECT_FALSE(timed_message_showing(1'500'001'000));
  show_timed_message("Saved", 0, 1000);
  EXPECT_FALSE(timed_message_showing(1000));
  // The deadline of 5'000'000'000 is still ahead at 1, so only the empty text can make the answer
  // false.
  show_timed_message("", 5, 0);
  EXPECT_FALSE(timed_message_showing(1)) << "an empty text shows nothing";
}

TEST_F(LiveSwitchesTest, TheHudPreviewTextsNameTheirModes) {
  // "Online" stands for the exact, case-sensitive match: a near miss gets 0 just as the empty text
  // does.
  const std::pair<const char*, int> cases[] = {{"online", 1}, {"set", 2}, {"pause", 3}, {"", 0}, {"Online", 0}};
  for (const auto& [text, mode] : cases) EXPECT_EQ(hud_preview_mode(text), mode) << text;
}

}  // namespace
}  // namespace talvok
