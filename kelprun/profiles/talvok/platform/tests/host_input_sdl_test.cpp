// Window events and game controllers of SDL through the host's input to the samples the
// game reads.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/pads/pad_library.h"
#include "talvok/platform/sdl_controllers.h"
#include "talvok/platform/sdl_keys.h"
#include "virtual_controller.h"

namespace talvok {
namespace {

using kelprun::u32;

// Address in the runtime's memory where the pad sample is written; the buttons are read at +4 and
// the stick's x at +8.
constexpr u32 kSample = 0x08900000;

// Runs real SDL events and controllers through the host input, but with a clock and a frame
// counter that the test moves by hand, so that timed behaviour needs no waiting.
class HostInputSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    reset_kernel();
    reset_input_scripts();
    reset_input_hooks();
    install_input(runtime);
    connect_host_input();
    reset_host_input();
    // The window always counts as open and in front, so input is not held back for want of a real
    // window.
    host_input_hooks().window_open = [] { return true; };
    host_input_hooks().window_foreground = [] { return true; };
    host_input_hooks().steady_ms = [this] { return clock_ms; };
    host_input_hooks().presented_frames = [this] { return frame; };
    host_input_hooks().system_key_name = system_key_name;
    configure_host_controller(nullptr);
  }
  void TearDown() override {
    stop_pads();
    reset_input_hooks();
    // The hooks hold lambdas that capture this fixture, so they must not outlive it.
    reset_host_input_hooks();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Fills in only what feed_input_event reads, the event type and the scancode; the key code that
  // SDL would add plays no part.
  void push_key(SDL_Scancode scancode, bool down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means that a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void push_focus_lost() {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // What the window's message pump does with them, then one frame of the host.
  void pump_and_poll() {
    // The queue is emptied before the keyboard is polled, so keys pushed together land in the same
    // frame.
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed_input_event(e, key_table());
    poll_keyboard();
    copy_keyboard_only();
    poll_host_controller();
    frame += 1;
  }
  // Writes a new sample on each call and returns its buttons.
  u32 sample_buttons() {
    write_pad_sample(runtime.memory, kSample, 1);
    return runtime.memory.load32(kSample + 4);
  }
  // Reads the sample that the last sample_buttons() wrote, so that call has to come first. 128 is
  // the stick at rest and 255 fully right.
  kelprun::u8 sample_x() { return static_cast<kelprun::u8>(runtime.memory.load32(kSample + 8)); }

  kelprun::Runtime runtime{0x2000000};
  kelprun::u64 clock_ms = 5000;
  kelprun::u64 frame = 1;
};

// Follows key events from SDL's queue to the sample the game reads. Each key is pressed and
// released alone, so a key left hanging would show up as a button in the check after its release.
TEST_F(HostInputSdlTest, PushedKeyAndFocusEventsReachTheSample) {
  ::testing::internal::CaptureStdout();
  const struct {
    SDL_Scancode scancode;
    u32 buttons;
  } cases[] = {
      {SDL_SCANCODE_SEMICOLON, kPspCircle},  // cross, turned into the Western confirm
      {SDL_SCANCODE_APOSTROPHE, kPspCross},
      {SDL_SCANCODE_W, kPspUp},
      {SDL_SCANCODE_BACKSPACE, kPspSelect},
      {SDL_SCANCODE_SPACE, kPspStart},
      {SDL_SCANCODE_RETURN, kPspCircle},
      {SDL_SCANCODE_LEFTBRACKET, kPspR},
      {SDL_SCANCODE_Q, 0},
  };
  for (const auto& c : cases) {
    push_key(c.scancode, true);
    pump_and_poll();
    EXPECT_EQ(sample_buttons(), c.buttons) << SDL_GetScancodeName(c.scancode);
    push_key(c.scancode, false);
    pump_and_poll();
    EXPECT_EQ(sample_buttons(), 0u) << SDL_GetScancodeName(c.scancode);
  }
  // Both keys go down in one frame: the right arrow moves the stick and shows no button, while S
  // gives the down button.
  push_key(SDL_SCANCODE_RIGHT, true);
  push_key(SDL_SCANCODE_S, true);
  pump_and_poll();
  EXPECT_EQ(sample_buttons(), kPspDown);
  EXPECT_EQ(sample_x(), 255);
  // No key-up is pushed for the two held keys, so only the focus event can clear the buttons and
  // bring the stick back to 128.
  push_focus_lost();
  pump_and_poll();
  EXPECT_EQ(sample_buttons(), 0u);  // focus loss lets every key go
  EXPECT_EQ(sample_x(), 128);
  ::testing::internal::GetCapturedStdout();
}

// Checks both ends of the runs in the table, where a wrong offset would show, and some single
// entries from the list.
TEST(SdlKeys, ScancodesAndNames) {
  const struct {
    SDL_Scancode scancode;
    int key;
  } cases[] = {{SDL_SCANCODE_A, 'A'},          {SDL_SCANCODE_Z, 'Z'},          {SDL_SCANCODE_0, '0'},
               {SDL_SCANCODE_9, '9'},          {SDL_SCANCODE_F1, vk::kF1},     {SDL_SCANCODE_F24, vk::kF1 + 23},
               {SDL_SCANCODE_KP_0, vk::kNumpad0}, {SDL_SCANCODE_KP_9, vk::kNumpad0 + 9},
               {SDL_SCANCODE_LSHIFT, vk::kLShift}, {SDL_SCANCODE_RALT, vk::kRMenu},
               {SDL_SCANCODE_SEMICOLON, vk::kOem1}, {SDL_SCANCODE_RETURN, vk::kReturn},
               {SDL_SCANCODE_UNKNOWN, 0}};
  for (const auto& c : cases) EXPECT_EQ(vk_from_scancode(c.scancode), c.key) << c.scancode;
  // -1 and SDL_NUM_SCANCODES are the nearest values outside the table on either side, and must
  // give 0 instead of being used as an index.
  EXPECT_EQ(vk_from_scancode(-1), 0);
  EXPECT_EQ(vk_from_scancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(system_key_name(vk::kInsert), "Insert");
  // No scancode maps to this key code, so the name is empty.
  EXPECT_EQ(system_key_name(0xE9), "");
}

// Takes two virtual controllers from connection through input to the loss of one. Two clocks are
// at work: SdlControllers goes by real time and SDL's joystick count, the host input by clock_ms.
TEST_F(HostInputSdlTest, GameControllersAreTheHostControllerAndPadsOneToFour) {
  SdlControllers controllers(pad_device_open);
  // The variable is set just for start_pads and removed straight after, so it does not reach later
  // tests in this process.
  setenv("TALVOK_NATIVE_PADS", "0", 1);
  start_pads(PadBackends{nullptr, &controllers, {}});
  unsetenv("TALVOK_NATIVE_PADS");
  ::testing::internal::CaptureStdout();
  pump_and_poll();
  EXPECT_FALSE(host_controller().connected);

  // They attach in this order, which makes the first slot 0 and the second slot 1.
  testing::VirtualController first, second;
  ASSERT_TRUE(first.attached()) << SDL_GetError();
  first.press(SDL_CONTROLLER_BUTTON_A);
  first.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  first.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);  // macro 1's default
  second.press(SDL_CONTROLLER_BUTTON_Y);
  // SDL passes on the values set on a virtual joystick when it updates, which refresh does. The
  // changed joystick count also makes it scan at once.
  controllers.refresh();
  pump_and_poll();
  EXPECT_FALSE(host_controller().connected);  // looked for again once a second
  // Steps the host's clock over its one-second wait, so that the next poll looks for controllers
  // again.
  clock_ms += 1000;
  controllers.refresh();
  pump_and_poll();
  ASSERT_TRUE(host_controller().connected);
  EXPECT_EQ(sample_buttons(), kPspCircle);  // A is cross, the Western confirm
  EXPECT_EQ(sample_x(), 255);
  EXPECT_EQ(macro_buttons(-1), kPspCircle | kPspSquare);

  u32 buttons = 0;
  kelprun::u8 x = 0, y = 0;
  clock_ms += 1000;
  // The second controller is read through its own slot, and its Y arrives as triangle without
  // mixing with the first one's input.
  ASSERT_TRUE(device_input(1, buttons, x, y));
  EXPECT_EQ(buttons, kPspTriangle);
  EXPECT_TRUE(device_input(0, buttons, x, y));  // the host controller's own slot
  EXPECT_EQ(x, 255);

  // Unlike a new connection, a loss shows at the next poll: clock_ms is not moved here. Refresh
  // sees the detached controller and frees its slot.
  first.detach();
  controllers.refresh();
  pump_and_poll();
  EXPECT_FALSE(host_controller().connected);
  // Compares the whole log, so a message that is repeated, missing or out of order fails the test.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[host] controller connected (slot 1)\n"
            "[input] menu buttons Western (cross confirms) (frame 0)\n"
            "[host] controller 2 connected\n"
            "[host] controller disconnected\n");
}

}  // namespace
}  // namespace talvok
