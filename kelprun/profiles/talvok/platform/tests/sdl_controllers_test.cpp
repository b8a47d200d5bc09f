#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <set>
#include <string>

#include "talvok/platform/hidapi_devices.h"
#include "talvok/platform/sdl_controllers.h"
#include "virtual_controller.h"

namespace talvok {
namespace {

using testing::VirtualController;

class SdlControllersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controllers.available()) << SDL_GetError();
  }
  SdlControllers controllers;
};

TEST_F(SdlControllersTest, PadsInConnectionOrderWithXInputValues) {
  XInputState s;
  controllers.refresh();
  EXPECT_EQ(controllers.get_state(0, s), kPadNotConnected);
  EXPECT_FALSE(controllers.present(0));

  VirtualController first, second;
  ASSERT_TRUE(first.attached()) << SDL_GetError();
  first.press(SDL_CONTROLLER_BUTTON_A);
  first.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  first.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  first.axis(SDL_CONTROLLER_AXIS_LEFTX, 16000);
  first.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  second.press(SDL_CONTROLLER_BUTTON_BACK);
  controllers.refresh();
  controllers.refresh();
  EXPECT_TRUE(controllers.present(0));
  EXPECT_TRUE(controllers.present(1));
  EXPECT_FALSE(controllers.present(2));
  ASSERT_EQ(controllers.get_state(0, s), kPadSuccess);
  EXPECT_EQ(s.gamepad.buttons, kA | kLeft);
  EXPECT_EQ(s.gamepad.ly, 32767);
  EXPECT_EQ(s.gamepad.lx, 16000);
  EXPECT_EQ(s.gamepad.right_trigger, 255);
  EXPECT_EQ(s.gamepad.left_trigger, 0);
  const kelprun::u32 packet = s.packet_number;
  ASSERT_EQ(controllers.get_state(1, s), kPadSuccess);
  EXPECT_EQ(s.gamepad.buttons, kBack);

  first.press(SDL_CONTROLLER_BUTTON_A, false);
  controllers.refresh();
  ASSERT_EQ(controllers.get_state(0, s), kPadSuccess);
  EXPECT_EQ(s.gamepad.buttons, kLeft);
  EXPECT_GT(s.packet_number, packet);

  // The first one goes: the second keeps index 1, and a new one takes the free index 0.
  first.detach();
  controllers.refresh();
  EXPECT_FALSE(controllers.present(0));
  EXPECT_EQ(controllers.get_state(0, s), kPadNotConnected);
  EXPECT_TRUE(controllers.present(1));
  VirtualController third;
  third.press(SDL_CONTROLLER_BUTTON_Y);
  controllers.refresh();
  controllers.refresh();
  ASSERT_EQ(controllers.get_state(0, s), kPadSuccess);
  EXPECT_EQ(s.gamepad.buttons, kY);
  EXPECT_EQ(controllers.get_state(4, s), kPadNotConnected);
}

// The pad library reads some devices itself: SDL's controller of the same HID device is left
// out while the library has it open, opened once the library lets it go, and closed again
// when the library takes it back.
TEST(SdlControllersBesideThePadLibrary, ADeviceTheLibraryHasOpenIsLeftOut) {
  const std::string hid = "0003:054C:09CC.0007";
  std::set<std::string> open_in_library = {hid};
  const auto hid_device_of = [&](int index) {
    const char* name = SDL_JoystickNameForIndex(index);
    return name != nullptr && std::string(name) == "library pad" ? hid : std::string();
  };
  SdlControllers controllers([&](const std::string& device) { return open_in_library.count(device) > 0; },
                             hid_device_of);
  ASSERT_TRUE(controllers.available()) << SDL_GetError();
  VirtualController library_pad("library pad");
  VirtualController other;
  ASSERT_TRUE(library_pad.attached() && other.attached()) << SDL_GetError();
  library_pad.press(SDL_CONTROLLER_BUTTON_A);
  other.press(SDL_CONTROLLER_BUTTON_B);
  controllers.refresh();
  controllers.refresh();
  XInputState s;
  ASSERT_EQ(controllers.get_state(0, s), kPadSuccess);
  EXPECT_EQ(s.gamepad.buttons, kB);
  EXPECT_FALSE(controllers.present(1));

  // Let go: the next scan (brought on here by an arrival) opens it.
  open_in_library.clear();
  VirtualController third;
  third.press(SDL_CONTROLLER_BUTTON_X);
  controllers.refresh();
  controllers.refresh();
  ASSERT_EQ(controllers.get_state(1, s), kPadSuccess);
  EXPECT_EQ(s.gamepad.buttons, kA);
  ASSERT_EQ(controllers.get_state(2, s), kPadSuccess);
  EXPECT_EQ(s.gamepad.buttons, kX);

  // Taken back: the next scan (a departure) closes it; the other pad stays.
  open_in_library.insert(hid);
  third.detach();
  controllers.refresh();
  EXPECT_FALSE(controllers.present(1));
  EXPECT_EQ(controllers.get_state(1, s), kPadNotConnected);
  EXPECT_FALSE(controllers.present(2));
  EXPECT_TRUE(controllers.present(0));
}

TEST(HidDeviceOfNode, NodesSysfsDoesNotKnowHaveNoDevice) {
  for (const char* node : {"/dev/hidraw999", "/dev/input/event999", "/dev/null", ""}) {
    EXPECT_EQ(hid_device_of_node(node), "") << node;
  }
}

}  // namespace
}  // namespace talvok
