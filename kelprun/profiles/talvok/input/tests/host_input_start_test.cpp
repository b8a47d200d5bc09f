#include <filesystem>
#include <fstream>
#include <sstream>

#include "input_fixture.h"
#include "talvok/input/host_input_start.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using testing::HostInputTest;
using HostInputStartTest = HostInputTest;

TEST_F(HostInputStartTest, StartUpStepsBeforeAndWithTheWindow) {
  HostInputEnvironment e;
  e.controller = "2";
  e.menu_script = "0:ENTER";
  e.key_script = "0-100:W";
  e.keyboard = "0";
  e.developer = "1";
  e.follow_controls = "0";
  menu_key_queue().push_back(27);
  init_host_input(e);
  EXPECT_TRUE(host_controller().slot_fixed);
  EXPECT_EQ(host_controller().slot, 1);
  EXPECT_TRUE(menu_key_queue().empty());
  ASSERT_EQ(input_scripts().menu.size(), 1u);
  EXPECT_TRUE(input_scripts().keys.empty());  // the key script needs the window

  const std::filesystem::path dev = std::filesystem::temp_directory_path() / "talvok-dev-start-test.cfg";
  std::ofstream(dev) << "freecam=1\n";
  int starts = 0;
  init_host_input_window(e, [&] { ++starts; }, dev);
  std::filesystem::remove(dev);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(input_scripts().keys.size(), 1u);
  EXPECT_FALSE(keyboard_input().keyboard_enabled);
  EXPECT_TRUE(developer_input().developer_mode);
  EXPECT_TRUE(developer_input().free_camera);
  EXPECT_FALSE(developer_input().follow_controls);

  // A scripted or disabled controller starts no pads; outside developer mode the follow
  // camera's control switch is not read.
  for (const char* controller : {static_cast<const char*>("0"), static_cast<const char*>(nullptr)}) {
    HostInputEnvironment off;
    off.controller = controller ? std::optional<std::string>(controller) : std::nullopt;
    if (!controller) off.pad_script = "0-10:A";
    off.follow_controls = "0";
    init_host_input(off);
    init_host_input_window(off, [&] { ++starts; }, dev);
    EXPECT_TRUE(developer_input().follow_controls);
  }
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(host_controller().scripted);
}

TEST_F(HostInputStartTest, OneFrameAndTheControllerReport) {
  init_host_input({});
  EXPECT_EQ(host_controller_report(false), "");
  EXPECT_EQ(host_controller_report(true),
            "  controller: not connected at exit, connected 0 times and lost 0 times; its buttons went down on 0 "
            "frames and its stick was moved on 0\n");
  xinput.connect(0, {kA, 0, 0, 32767, 0, 0, 0});
  testing::CapturedStdout captured;
  host_input_frame();
  captured.take();
  EXPECT_EQ(keyboard_input().key_buttons, kPspCross);
  EXPECT_EQ(host_controller_report(false),
            "Host controller: connected at exit, connected 1 times and lost 0 times; its buttons went down on 1 "
            "frames and its stick was moved on 1\n");
}

// The game gets the host stick (here the key script's) only while the host window is open.
TEST_F(HostInputStartTest, TheSampleTakesTheHostStickOnlyWithTheWindow) {
  std::ostringstream messages;
  parse_key_script("0-1000:RIGHT+DOWN", messages);
  for (const bool open : {true, false}) {
    window = open;
    frame_poll();
    write_pad_sample(runtime.memory, 0x08900000, 1);
    EXPECT_EQ(runtime.memory.load8(0x08900008), open ? 255 : 128) << open;
    EXPECT_EQ(runtime.memory.load8(0x08900009), open ? 255 : 128) << open;
  }
}

// F1 comes from the menu script's queue head or as a key press; a queued key before it
// keeps it waiting, and a held key counts once.
TEST_F(HostInputStartTest, F1FromTheMenuScriptOrTheKeyboard) {
  std::ostringstream messages;
  parse_menu_script("0:F1,100:ENTER+F1", messages);
  EXPECT_EQ(messages.str(), "");
  // As in the host's frame: the keyboard poll first.
  const auto f1 = [this] {
    frame_poll();
    return host_menu_keys_frame();
  };
  EXPECT_TRUE(f1());
  EXPECT_TRUE(menu_key_queue().empty());
  EXPECT_FALSE(f1());
  advance_scripts_to(100);
  EXPECT_FALSE(f1());
  EXPECT_EQ(menu_key_queue(), (std::deque<kelprun::i32>{vk::kReturn, vk::kF1}));
  menu_key_queue().pop_front();  // a host screen took Enter
  EXPECT_TRUE(f1());
  EXPECT_TRUE(menu_key_queue().empty());

  press(vk::kF1);
  EXPECT_TRUE(f1());
  EXPECT_FALSE(f1());
  press(vk::kF1, false);
  EXPECT_FALSE(f1());
  press(vk::kF1);
  EXPECT_TRUE(f1());
}

}  // namespace
}  // namespace talvok
