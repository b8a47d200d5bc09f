/*
 * Checks how pads and the keyboard are offered as numbered devices, 0 to 3 for pads and 4 for the
 * keyboard, to local play, the menus and netplay. The tests plug pads into a fake XInput and move
 * the frame count and the clock by hand, since both decide when a pad is read or looked for. The
 * menu polls return new presses, so each call changes what the next one reports.
 */
#include "input_fixture.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using testing::HostInputTest;
using LocalDevicesTest = HostInputTest;

TEST_F(LocalDevicesTest, PadsAreReadOnceAFrameAndLookedForOnceASecond) {
  testing::CapturedStdout captured1;
  kelprun::u32 b = 0;
  kelprun::u8 x = 0, y = 0;
  EXPECT_FALSE(device_input(1, b, x, y));
  xinput.connect(1, {kB, 0, 0, -32767, 0, 0, 0});
  frame += 1;
  EXPECT_FALSE(device_input(1, b, x, y));  // missing pads: once a second
  clock_ms += 1000;
  frame += 1;
  ASSERT_TRUE(device_input(1, b, x, y));
  EXPECT_EQ(b, kPspCircle);
  EXPECT_EQ(x, 0);
  XInputGamepad found;
  EXPECT_TRUE(local_pad_found(1, found));
  EXPECT_EQ(found.buttons, kB);
  xinput.connect(1, {kY});
  ASSERT_TRUE(device_input(1, b, x, y));  // the same frame: not read again
  EXPECT_EQ(b, kPspCircle);
  // Losing a pad shows at the next frame; only the search for a missing one waits for the second
  // to pass. Messages count controllers from 1, so slot 1 is controller 2.
  xinput.disconnect(1);
  frame += 1;
  EXPECT_FALSE(device_input(1, b, x, y));
  EXPECT_FALSE(local_pad_found(1, found));
  EXPECT_EQ(captured1.take(),
            "[host] controller 2 connected\n[host] controller 2 disconnected\n");
}

TEST_F(LocalDevicesTest, TheKeyboardDeviceAndTheHostControllersOwnSlot) {
  press('W');
  frame_poll();
  kelprun::u32 b = 0;
  kelprun::u8 x = 0, y = 0;
  ASSERT_TRUE(device_input(4, b, x, y));
  EXPECT_EQ(b, kPspUp);
  xinput.connect(0, {kX});
  clock_ms += 1000;
  testing::CapturedStdout captured2;
  frame_poll();
  captured2.take();
  ASSERT_TRUE(device_input(0, b, x, y));
  EXPECT_EQ(b, kPspSquare);
  EXPECT_FALSE(device_input(5, b, x, y));
  window = false;
  EXPECT_FALSE(device_input(4, b, x, y));
  // The pad in slot 0 is still plugged in, yet device 0 gives nothing under this setting.
  configure_host_controller("0");
  EXPECT_FALSE(device_input(0, b, x, y));
}

TEST_F(LocalDevicesTest, MenuPadsGiveNewPressesAndAnnounceThemselves) {
  testing::CapturedStdout captured3;
  bool changed = false;
  EXPECT_EQ(poll_local_pads(changed), 0u);
  EXPECT_FALSE(changed);
  xinput.connect(2, {kA});
  EXPECT_EQ(poll_local_pads(changed), 0u);  // not looked for within the second
  clock_ms += 1000;
  // The A already held when the pad is found is no new press; only `changed` tells of the pad.
  // Each call sets the flag anew, so it is false again on the next one.
  EXPECT_EQ(poll_local_pads(changed), 0u);
  EXPECT_TRUE(changed);
  xinput.connect(2, {kA, 0, 0, 0, 20000, 0, 0});
  EXPECT_EQ(poll_local_pads(changed), static_cast<kelprun::u32>(kUp));
  EXPECT_FALSE(changed);
  EXPECT_EQ(poll_local_pads(changed), 0u);
  xinput.disconnect(2);
  EXPECT_EQ(poll_local_pads(changed), 0u);
  EXPECT_TRUE(changed);
  EXPECT_EQ(captured3.take(),
            "[host] local multiplayer: controller 3 connected\n"
            "[host] local multiplayer: controller 3 disconnected\n");
}

TEST_F(LocalDevicesTest, NetplayDevice) {
  EXPECT_EQ(netplay_local_device(0), 4);
  window = false;
  EXPECT_EQ(netplay_local_device(0), 0);
  EXPECT_EQ(netplay_local_device(1), 0);
  xinput.connect(1);
  EXPECT_EQ(netplay_local_device(0), 1);
  // The setting counts from 1 and the device from 0, so "3" gives 2, even though no pad is in that
  // slot. Naming a pad wins over the connected pad 1.
  configure_host_controller("3");
  EXPECT_EQ(netplay_local_device(0), 2);
  configure_host_controller("k");
  EXPECT_EQ(netplay_local_device(0), 4);
  configure_host_controller("0");
  EXPECT_EQ(netplay_local_device(0), 4);
}

TEST_F(LocalDevicesTest, MenuButtonsFromKeysAndPads) {
  press('W');
  press(vk::kReturn);
  EXPECT_EQ(poll_menu_buttons(), kMenuUp | kMenuConfirm);
  EXPECT_EQ(poll_menu_buttons(), 0u);
  press(vk::kOem7);  // circle's key
  EXPECT_EQ(poll_menu_buttons(), kMenuBack);
  xinput.connect(3, {kB, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(poll_menu_buttons(), 0u);  // a new pad is looked for once a second
  clock_ms += 1000;
  // Unlike in poll_local_pads, a button already held when the pad is found counts as a press here.
  // On the next read B is still down and stays silent, so only Y and the stick report.
  EXPECT_EQ(poll_menu_buttons(), kMenuBack);
  xinput.connect(3, {kB | kY, 0, 0, -20000, 0, 0, 0});
  EXPECT_EQ(poll_menu_buttons(), kMenuTriangle | kMenuLeft);
  window = false;
  EXPECT_EQ(poll_menu_buttons(), 0u);
}

}  // namespace
}  // namespace talvok
