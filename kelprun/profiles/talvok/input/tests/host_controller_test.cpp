/*
 * Runs the host controller on made-up XInput pads, key presses and a pad script, and checks what
 * reaches the keyboard state, the macros and the connection messages. Each frame_poll reads the
 * keyboard before the controller, so the two are merged within one frame. Time moves only when a
 * test moves it: clock_ms paces the search for pads, virtual time drives the scripts.
 */
#include <sstream>

#include "input_fixture.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using testing::HostInputTest;
using HostControllerTest = HostInputTest;

TEST_F(HostControllerTest, ConnectsOnceASecondAndAnnouncesItsSlot) {
  testing::CapturedStdout captured1;
  // This poll finds nothing and starts the one-second wait that hides the pad connected next.
  frame_poll();
  EXPECT_FALSE(host_controller().connected);
  xinput.connect(2, {kA | kUp, 0, 0, 0, 0, 0, 0});
  frame_poll();  // not looked for again within the second
  EXPECT_FALSE(host_controller().connected);
  clock_ms += 1000;
  frame_poll();
  EXPECT_TRUE(host_controller().connected);
  EXPECT_EQ(host_controller().slot, 2);
  EXPECT_EQ(keyboard_input().key_buttons, kPspCross | kPspUp);
  xinput.disconnect(2);
  // A loss shows on the very next frame, with no wait, and takes the held buttons with it.
  frame_poll();
  EXPECT_FALSE(host_controller().connected);
  EXPECT_EQ(keyboard_input().key_buttons, 0u);
  EXPECT_EQ(captured1.take(),
            "[host] controller connected (slot 3)\n[host] controller disconnected\n");
  EXPECT_EQ(host_controller().connections, 1u);
  EXPECT_EQ(host_controller().losses, 1u);
}

TEST_F(HostControllerTest, TheControllerVariable) {
  const struct {
    const char* text;
    bool enabled, fixed, keyboard_only;
    // The text counts slots from 1, so "3" fixes slot 2. Text that names no slot, such as "9" or
    // an empty string, leaves the defaults.
    int slot;
  } cases[] = {{"0", false, false, false, 0}, {"3", true, true, false, 2}, {"k", true, false, true, 0},
               {"K1", true, false, true, 0},  {"", true, false, false, 0}, {"9", true, false, false, 0}};
  for (const auto& c : cases) {
    configure_host_controller(c.text);
    const HostController& h = host_controller();
    EXPECT_EQ(h.enabled, c.enabled) << c.text;
    EXPECT_EQ(h.slot_fixed, c.fixed) << c.text;
    EXPECT_EQ(h.keyboard_only, c.keyboard_only) << c.text;
    EXPECT_EQ(h.slot, c.slot) << c.text;
  }
  configure_host_controller("2");
  xinput.connect(0);
  frame_poll();
  EXPECT_FALSE(host_controller().connected);  // only its own slot counts
  xinput.connect(1);
  // The poll above already searched in vain, so the next search needs a full second to pass.
  clock_ms += 1000;
  testing::CapturedStdout captured2;
  frame_poll();
  captured2.take();
  EXPECT_TRUE(host_controller().connected);
  EXPECT_EQ(host_controller().slot, 1);
}

TEST_F(HostControllerTest, StickBytesAndTheArrowKeysWin) {
  const struct {
    kelprun::i16 lx, ly;
    // 4915 is about 15% of full travel and still reads as the centre, 128. The vertical axis is
    // flipped: stick up is positive and gives byte 0.
    int x, y;
  } cases[] = {{4915, 0, 128, 128}, {0, -4915, 128, 128}, {32767, 0, 255, 128}, {-32767, 0, 0, 128},
               {0, 32767, 128, 0},  {0, -32767, 128, 255}};
  for (const auto& c : cases) {
    kelprun::u8 x = 0, y = 0;
    stick_to_byte({0, 0, 0, c.lx, c.ly, 0, 0}, x, y);
    EXPECT_EQ(x, c.x) << c.lx << "," << c.ly;
    EXPECT_EQ(y, c.y) << c.lx << "," << c.ly;
  }
  xinput.connect(0, {0, 0, 0, 32767, 32767, 0, 0});
  testing::CapturedStdout captured3;
  frame_poll();
  press(vk::kLeft);
  frame_poll();
  captured3.take();
  // The arrow replaces only its own axis: the pad pushes right, yet x is 0, while y still comes
  // from the pad.
  EXPECT_EQ(keyboard_input().key_stick_x, 0);   // the arrow key
  EXPECT_LT(keyboard_input().key_stick_y, 50);  // the pad
  EXPECT_EQ(host_controller().stick_frames, 2u);
}

TEST_F(HostControllerTest, BoundPadButtonsAndTheStickClickFlags) {
  KeyBindings b;
  b.bind_pad[0] = 0x0200;  // cross on RB
  set_key_bindings(b);
  xinput.connect(0, {0x0200 | 0x1000 | kL3, 0, 0, 0, 0, 0, 0});
  testing::CapturedStdout captured4;
  frame_poll();
  captured4.take();
  // RB gives both its new button and its usual R.
  EXPECT_EQ(host_controller().psp_buttons, kPspCross | kPspR);  // A no longer gives cross
  EXPECT_TRUE(host_controller().l3_pressed);
  frame_poll();
  // down lasts as long as the button is held; pressed is true only on the frame it goes down.
  EXPECT_TRUE(host_controller().l3_down);
  EXPECT_FALSE(host_controller().l3_pressed);
  // R3 with both triggers at 200 counts as the chord, so its own press isn't reported.
  xinput.connect(0, {kR3, 200, 200, 0, 0, 0, 0});
  frame_poll();
  EXPECT_TRUE(host_controller().chord_pressed);
  EXPECT_FALSE(host_controller().r3_pressed);  // part of the chord
}

TEST_F(HostControllerTest, MacrosOfKeysAndPadWithTheirDefaults) {
  MacroBindings m;
  m.macro_keys = {'Z', 0, -1, vk::kReturn};
  m.macro_pad = {0, 0, 0x4000, -1};  // 1 and 2 default, 3 on X, 4 none
  set_macro_bindings(m);
  press('Z');
  frame_poll();
  EXPECT_EQ(macro_buttons(-1), kPspCircle | kPspSquare);
  // Device 4 is the keyboard; -1 takes keys and pads alike.
  EXPECT_EQ(macro_buttons(4), kPspCircle | kPspSquare);
  EXPECT_EQ(macro_buttons(0), 0u);  // a pad device: no keys
  press('Z', false);
  xinput.connect(0, {kR3 | 0x4000, 0, 255, 0, 0, 0, 0});
  // The poll with only Z held has already looked for a pad, so a second must pass before this one
  // is found.
  clock_ms += 1000;
  testing::CapturedStdout captured5;
  frame_poll();
  captured5.take();
  // R3, the right trigger and X together give all four face buttons, 0xF000. With the follow
  // camera on, the R3 default drops out and cross with it, leaving 0xB000.
  EXPECT_EQ(macro_buttons(-1), 0xE000u | kPspTriangle | kPspSquare);
  bool follow = true;
  host_input_hooks().follow_camera_on = [&] { return follow; };
  EXPECT_EQ(macro_buttons(-1), kPspCircle | kPspSquare | kPspTriangle);  // the RS default is the camera's
  // The pad is already connected, so its new state is read on the next poll without moving the
  // clock.
  xinput.connect(0, {kR3, 255, 255, 0, 0, 0, 0});
  frame_poll();
  developer_input().developer_mode = true;
  EXPECT_EQ(macro_buttons(-1), 0u);  // the developer chord switches the pad's macros off
  // Key macros still work while the chord is held: Enter gives macro 4.
  press(vk::kReturn);
  frame_poll();
  EXPECT_EQ(macro_buttons(-1), kPspL | kPspR);
}

TEST_F(HostControllerTest, PadScriptDrivesTheHostController) {
  std::ostringstream out;
  parse_pad_script("0-100:A+LX150,200-300:OFF", out);
  // SetUp made this call before there was a script, so it is repeated once the script is parsed.
  configure_host_controller(nullptr);
  testing::CapturedStdout captured6;
  frame_poll();
  EXPECT_TRUE(host_controller().connected);
  EXPECT_EQ(keyboard_input().key_buttons, kPspCross);
  // LX150 goes past full travel and ends at 255.
  EXPECT_EQ(keyboard_input().key_stick_x, 255);
  // Script times may only go up here, as the helper subtracts the current virtual time without a
  // sign. clock_ms stays put, so a scripted controller comes back without the one-second wait.
  advance_scripts_to(250);
  frame_poll();
  EXPECT_FALSE(host_controller().connected);
  advance_scripts_to(400);
  frame_poll();
  EXPECT_TRUE(host_controller().connected);  // idle with no entry
  EXPECT_EQ(keyboard_input().key_buttons, 0u);
  EXPECT_EQ(captured6.take(),
            "[host] controller connected\n[host] controller disconnected\n[host] controller connected\n");
}

}  // namespace
}  // namespace talvok
