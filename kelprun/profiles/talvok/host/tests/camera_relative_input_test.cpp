// The follow camera's controls: the d-pad's direction and the stick turned by the camera into
// one of eight directions and back into stick bytes; unchanged while the training tools hold
// the game, when the camera gives no turn, with the follow camera off or its controls switched
// off; what they saw noted for the developer's log.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "talvok/host/developer_camera.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "window_host_test.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kUp = kPspUp, kRight = kPspRight, kDown = kPspDown, kLeft = kPspLeft;

// A follow camera that turns every direction counter-clockwise by its angle.
struct TurningCamera {
  bool follow = true;
  bool turns = true;
  double degrees = 90;
  int asked = 0;

  void install() {
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.follow_camera_on = [this] { return follow; };
    hooks.camera_turn = [this](double x, double y, double& tx, double& ty) {
      ++asked;
      if (!turns) return false;
      // Rounded, so that quarter turns are exact.
      const double a = degrees * std::numbers::pi / 180;
      const double c = std::round(std::cos(a) * 1e12) / 1e12, s = std::round(std::sin(a) * 1e12) / 1e12;
      tx = x * c - y * s;
      ty = x * s + y * c;
      return true;
    };
  }
};

class CameraRelativeInput : public WindowHostTest {
 protected:
  CameraRelativeInput() {
    reset_host_feature_hooks();
    camera_.install();
  }
  ~CameraRelativeInput() override {
    key_table().release_all();
    reset_host_feature_hooks();
  }
  // The controls run on these buttons and stick; the buttons the game gets back.
  kelprun::u32 turned(kelprun::u32 buttons, kelprun::u8 x = 128, kelprun::u8 y = 128) {
    KeyboardInput& keys = keyboard_input();
    keys.key_buttons = buttons;
    keys.key_stick_x = x;
    keys.key_stick_y = y;
    camera_relative_input();
    return keys.key_buttons;
  }

  TurningCamera camera_;
};

TEST_F(CameraRelativeInput, TheDpadTurnsIntoTheNearestOfEightDirections) {
  struct Case {
    double degrees;
    kelprun::u32 pressed, game_gets;
  };
  const Case cases[] = {
      {90, kRight, kUp},
      {90, kUp, kLeft},
      {90, kUp | kRight, kUp | kLeft},
      {90, kDown, kRight},
      {180, kLeft | kDown, kRight | kUp},
      {45, kRight, kRight | kUp},
      {-45, kRight, kDown | kRight},
      {-90, kLeft | kUp, kUp | kRight},
      {20, kUp, kUp},  // 110 degrees: nearer up than up and left
      {30, kUp, kUp | kLeft},
      {0, kRight | kPspCross, kRight | kPspCross},
      {90, kLeft | kRight, kLeft | kRight},  // no direction: left as it is
  };
  for (const Case& c : cases) {
    camera_.degrees = c.degrees;
    EXPECT_EQ(turned(c.pressed), c.game_gets) << c.degrees << " " << c.pressed;
  }
  EXPECT_EQ(turned(kPspCircle | kPspCross), kPspCircle | kPspCross) << "buttons other than the d-pad stay";
}

TEST_F(CameraRelativeInput, TheStickIsTurnedAndMadeBytesAgain) {
  struct Case {
    double degrees;
    kelprun::u8 x, y, turned_x, turned_y;
  };
  const Case cases[] = {
      {90, 255, 128, 128, 0},  // right becomes up
      {90, 128, 1, 0, 128},    // up becomes left
      {180, 255, 128, 0, 128},
      {45, 255, 128, 218, 37},  // 0.7071 each way, rounded away from the centre
      {30, 255, 128, 238, 64},
  };
  for (const Case& c : cases) {
    camera_.degrees = c.degrees;
    turned(0, c.x, c.y);
    const std::string what = std::to_string(c.degrees) + " " + std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_EQ(keyboard_input().key_stick_x, c.turned_x) << what;
    EXPECT_EQ(keyboard_input().key_stick_y, c.turned_y) << what;
  }
}

TEST_F(CameraRelativeInput, WhatItSawIsNotedRawAndTurned) {
  turned(kRight | kPspCross, 255, 128);
  const RelativeInput& noted = live_switches().relative_input;
  EXPECT_EQ(noted.words[0], kRight);
  EXPECT_EQ(noted.words[1], kUp);
  EXPECT_FLOAT_EQ(noted.numbers[0], 1);
  EXPECT_FLOAT_EQ(noted.numbers[1], 0);
  EXPECT_NEAR(noted.numbers[2], 0, 1e-6);
  EXPECT_FLOAT_EQ(noted.numbers[3], 1);
  live_switches().relative_input = {};
  turned(kPspCross);
  EXPECT_EQ(live_switches().relative_input.words[0], 0) << "nothing noted without a direction";
}

TEST_F(CameraRelativeInput, InputPassesUnchangedWhenTheCameraMustNotTurnIt) {
  struct Case {
    const char* why;
    bool follow, controls, paused, turns, noted;
  };
  const Case cases[] = {
      {"the follow camera is off", false, true, false, true, false},
      {"its controls are switched off", true, false, false, true, false},
      {"the training tools hold the game", true, true, true, true, true},
      {"the camera gives no turn", true, true, false, false, true},
  };
  for (const Case& c : cases) {
    camera_.follow = c.follow;
    camera_.turns = c.turns;
    developer_input().follow_controls = c.controls;
    host_state().training.paused = c.paused;
    live_switches().relative_input = {};
    EXPECT_EQ(turned(kRight, 255, 128), kRight) << c.why;
    EXPECT_EQ(keyboard_input().key_stick_x, 255) << c.why;
    EXPECT_EQ(keyboard_input().key_stick_y, 128) << c.why;
    const RelativeInput& noted = live_switches().relative_input;
    EXPECT_EQ(noted.words[1], c.noted ? kRight : 0u) << c.why;
    EXPECT_FLOAT_EQ(noted.numbers[2], c.noted ? 1.0f : 0.0f) << c.why;
  }
}

// In the present the keyboard's arrows (the stick) reach the game turned.
TEST_F(CameraRelativeInput, ThePresentTurnsTheKeyboardsStick) {
  open();
  refresh_keyboard_focus();
  key_table().set(vk::kRight, true);
  host_present(runtime_, picture_.data(), 480, 272, {0, 7, kNormalSpeed}, clock_, log_);
  EXPECT_EQ(keyboard_input().key_stick_x, 128);
  EXPECT_EQ(keyboard_input().key_stick_y, 0);
  EXPECT_EQ(camera_.asked, 2) << "the camera asked with (0, 1), then the stick turned";
}

}  // namespace
}  // namespace talvok
