/*
 * Checks how held keys become PSP button bits and a stick position, and how single presses are
 * told from keys that stay down. A test changes keys with press(), lets frame_poll() sample them
 * and reads the result from keyboard_input(), while key_pressed() and the hotkey calls report a
 * press once. Much of the code under test depends on what happened before: which convention is in
 * force, whether a key was already down, and whether it has been released since. The order of
 * presses and polls in each test is therefore part of what it checks.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "input_fixture.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using testing::HostInputTest;
using KeyboardTest = HostInputTest;

TEST_F(KeyboardTest, FixedAndBoundKeysAndTheArrowStick) {
  // The stick runs from 0 to 255 with 128 as its centre, so an arrow moves one axis to its end and
  // adds no button bit. Q stands for a key bound to nothing.
  const struct {
    int key;
    kelprun::u32 buttons;
    int x, y;
  } cases[] = {
      {vk::kBack, kPspSelect, 128, 128}, {'W', kPspUp, 128, 128},    {'D', kPspRight, 128, 128},
      {'S', kPspDown, 128, 128},         {'A', kPspLeft, 128, 128},  {vk::kOem1, kPspCross, 128, 128},
      {vk::kOem7, kPspCircle, 128, 128}, {'L', kPspSquare, 128, 128}, {'P', kPspTriangle, 128, 128},
      {'O', kPspL, 128, 128},            {vk::kOem4, kPspR, 128, 128}, {vk::kSpace, kPspStart, 128, 128},
      {'V', kPspSelect, 128, 128},       {vk::kLeft, 0, 0, 128},     {vk::kRight, 0, 255, 128},
      {vk::kUp, 0, 128, 0},              {vk::kDown, 0, 128, 255},   {'Q', 0, 128, 128},
  };
  for (const auto& c : cases) {
    press(c.key);
    frame_poll();
    const KeyboardInput& k = keyboard_input();
    EXPECT_EQ(k.key_buttons, c.buttons) << c.key;
    EXPECT_EQ(k.key_stick_x, c.x) << c.key;
    EXPECT_EQ(k.key_stick_y, c.y) << c.key;
    press(c.key, false);
  }
  press(vk::kLeft);
  press(vk::kRight);
  frame_poll();
  EXPECT_EQ(keyboard_input().key_stick_x, 255);  // Right wins
}

TEST_F(KeyboardTest, RebindingAndKeysOutsideTheKeyRange) {
  KeyBindings b;
  b.bind_keys[0] = 'J';       // cross
  b.bind_keys[1] = 300;       // circle: not a key
  b.bind_keys[2] = -5;        // square: not a key
  b.style = 9;
  set_key_bindings(b);
  // A style beyond the range comes back as 3, the value it is held to, not as the 9 that was set.
  EXPECT_EQ(get_key_bindings().style, 3);
  press('J');
  press(vk::kOem7);  // the default of circle no longer counts
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, kPspCross);
  // 0 and 256 are the first values outside the key range at either end; 0x100001 is the script
  // code of PAD_UP, which must not pass for a key.
  for (int key : {0, -5, 256, 300, 0x100001}) {
    EXPECT_FALSE(key_down(key)) << key;
    EXPECT_FALSE(key_pressed(key)) << key;
    EXPECT_FALSE(host_key_down(key)) << key;
  }
}

TEST_F(KeyboardTest, NoKeysWithoutFocusOrWithTheKeyboardOff) {
  press('W');
  foreground = false;
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, 0u);
  EXPECT_FALSE(host_key_down('W'));
  foreground = true;
  keyboard_input().keyboard_enabled = false;
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, 0u);
  keyboard_input().keyboard_enabled = true;
  // W was down all along, so it shows again without a new press, and the whole stretch counts as
  // one press.
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, kPspUp);
  EXPECT_EQ(keyboard_input().key_press_count, 1u);
}

TEST_F(KeyboardTest, KeyScriptHoldsKeysWithoutFocus) {
  std::ostringstream out;
  parse_key_script("0-1000:W+ENTER", out);
  foreground = false;
  frame_poll();
  // Masked because the scripted ENTER adds a confirm bit of its own beside W's Up.
  EXPECT_EQ(keyboard_input().key_buttons & kPspUp, kPspUp);
  EXPECT_FALSE(host_key_down('W'));
  EXPECT_FALSE(key_pressed('W'));  // scripted keys give no presses
}

TEST_F(KeyboardTest, AltEnterSwitchesFullscreenOnceAndConfirmsNothing) {
  int toggles = 0;
  host_input_hooks().toggle_fullscreen = [&] { ++toggles; };
  press(vk::kLMenu);
  press(vk::kReturn);
  // The chord stays down for three polls, yet only the first may switch: a repeat would flip the
  // window back at once.
  for (int i = 0; i < 3; ++i) {
    frame_poll();
    EXPECT_EQ(fullscreen_hotkeys(), i == 0);
    EXPECT_EQ(keyboard_input().key_buttons, 0u);
    EXPECT_FALSE(key_pressed(vk::kReturn));
  }
  press(vk::kLMenu, false);  // Alt first: the Enter still held confirms nothing
  for (int i = 0; i < 2; ++i) {
    frame_poll();
    EXPECT_FALSE(fullscreen_hotkeys());
    EXPECT_EQ(keyboard_input().key_buttons, 0u);
    EXPECT_FALSE(key_pressed(vk::kReturn));
  }
  EXPECT_EQ(toggles, 1);
  // Enter must be seen up once before it confirms again; the poll between release and press gives
  // it that.
  press(vk::kReturn, false);
  frame_poll();
  press(vk::kReturn);
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, kPspCross);  // Western: Enter gives cross
  // This is F11, which switches on its own without Alt, again once for each press.
  press(vk::kF1 + 10);
  EXPECT_TRUE(fullscreen_hotkeys());
  EXPECT_FALSE(fullscreen_hotkeys());
  EXPECT_EQ(toggles, 2);
}

TEST_F(KeyboardTest, EnterKeepsItsBitAcrossAConventionChange) {
  press(vk::kReturn);
  frame_poll();
  EXPECT_EQ(keyboard_input().enter_button, kPspCross);
  // Enter is still down here. Its bit was chosen at the press and stays cross until the release;
  // following the new convention mid-hold would look to the game like cross let go and circle
  // pressed. The next press gives circle.
  input_trace(0x0884AC04);  // the fighter routine runs: the game's own convention
  EXPECT_FALSE(menu_buttons_western());
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, kPspCross);
  press(vk::kReturn, false);
  frame_poll();
  press(vk::kReturn);
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, kPspCircle);
}

TEST_F(KeyboardTest, EscapeRules) {
  bool prompt = true;
  host_input_hooks().close_prompt_screen_showing = [&] { return prompt; };
  press(vk::kEscape);
  frame_poll();
  EXPECT_TRUE(keyboard_input().close_prompt_requested);
  keyboard_input().close_prompt_requested = false;
  prompt = false;
  // The prompt is gone but Escape is still down. Were it read afresh, the press that answered the
  // prompt would also cancel in the menu behind it.
  frame_poll();
  EXPECT_FALSE(keyboard_input().close_prompt_requested);  // asked once
  EXPECT_EQ(keyboard_input().key_buttons, 0u);            // nothing until released
  press(vk::kEscape, false);
  frame_poll();
  press(vk::kEscape);
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, kPspCircle);  // Western cancel
  press(vk::kEscape, false);
  frame_poll();
  input_trace(0x0884AC04);
  press(vk::kEscape);
  frame_poll();
  EXPECT_EQ(keyboard_input().key_buttons, kPspStart);  // in a fight: pause
}

TEST_F(KeyboardTest, AKeyHeldThroughAHostScreenWaitsForItsRelease) {
  press('W');
  frame_poll();
  // Every bit starts out masked, and a bit leaves the mask once its key is seen up. D was up, so
  // its later press passes, while W has to be released first.
  keyboard_input().held_mask = ~0u;  // a host screen ended
  for (int i = 0; i < 2; ++i) {
    frame_poll();
    EXPECT_EQ(host_buttons(), 0u);
  }
  press('D');  // pressed after the screen: passes
  frame_poll();
  EXPECT_EQ(host_buttons(), kPspRight);
  press('W', false);
  frame_poll();
  press('W');
  frame_poll();
  EXPECT_EQ(host_buttons(), kPspRight | kPspUp);
}

TEST_F(KeyboardTest, KeyPressedIsEdgeTriggeredAndFunctionKeysNeedTheWindow) {
  press('K');
  frame_poll();
  EXPECT_TRUE(key_pressed('K'));
  EXPECT_FALSE(key_pressed('K'));
  press('K', false);
  EXPECT_FALSE(key_pressed('K'));
  press('K');
  EXPECT_TRUE(key_pressed('K'));
  press(vk::kF1 + 3);
  // Function keys are numbered from 1, so F1 + 3 is number 4, and 13 is out of range.
  EXPECT_TRUE(function_key_pressed(4));
  EXPECT_FALSE(function_key_pressed(4));
  EXPECT_FALSE(function_key_pressed(13));
  window = false;
  press(vk::kF1 + 3, false);
  press(vk::kF1 + 3);
  EXPECT_FALSE(function_key_pressed(4));
}

TEST_F(KeyboardTest, GenericModifiersFollowEitherSide) {
  press(vk::kLShift);
  press(vk::kRShift);
  // The right Shift is still down, so the generic code must not follow the left one's release.
  press(vk::kLShift, false);
  EXPECT_TRUE(key_table().down(vk::kShift));
  press(vk::kRShift, false);
  EXPECT_FALSE(key_table().down(vk::kShift));
  press(vk::kRMenu);
  EXPECT_TRUE(key_table().down(vk::kMenu));
  key_table().release_all();
  EXPECT_FALSE(key_table().down(vk::kRMenu));
}

TEST_F(KeyboardTest, DeveloperSettingsFreeCamera) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "talvok-dev-input-test.cfg";
  const struct {
    // The last freecam line decides and only the value 1 turns the camera on, so 10 does not pass
    // as a 1. Blanks and a carriage return after the value are ignored.
    const char* text;
    bool free_camera;
  } cases[] = {{"freecam=1\nfreecam=10\n", false}, {"freecam=0\n", false}, {"other\n", false},
               {"x=1\nfreecam=1 \r\n", true}};
  developer_input().free_camera = true;
  for (const auto& c : cases) {
    {
      // The stream is a temporary: it is flushed and closed at the end of this statement, before
      // the file is read back.
      std::ofstream(path) << c.text;
    }
    read_dev_settings(path);
    EXPECT_EQ(developer_input().free_camera, c.free_camera) << c.text;
  }
  std::filesystem::remove(path);
  // Relies on the last case above having left the free camera on.
  press(vk::kLeft);
  frame_poll();
  EXPECT_EQ(keyboard_input().key_stick_x, 128);  // the free camera takes the arrows
}

}  // namespace
}  // namespace talvok
