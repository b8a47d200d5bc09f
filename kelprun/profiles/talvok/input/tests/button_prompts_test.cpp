/*
 * Checks the texts shown to the player for keys, pad buttons, prompts and controller slots. The
 * tests set bindings or plug in made-up pads, run a host frame where the state has to be picked
 * up, and compare the resulting text. Frames that may announce a controller run under captured
 * output.
 */
#include "input_fixture.h"
#include "talvok/input/button_prompts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/psp_buttons.h"
#include "pad_descriptors.h"

namespace talvok {
namespace {

using testing::HostInputTest;
using ButtonPromptsTest = HostInputTest;

TEST_F(ButtonPromptsTest, KeyNames) {
  // The hook answers for two codes and gives an empty string for the rest, so 0xE9 ends in the
  // fallback "Key 233". The two-byte letter in the other answer must come out as a single '?'.
  host_input_hooks().system_key_name = [](int key) -> std::string {
    if (key == vk::kInsert) return "Insert";
    if (key == vk::kOem102) return "\u00C4x";
    return "";
  };
  const struct {
    int key;
    const char* name;
  } cases[] = {
      {vk::kBack, "Bksp"},  {vk::kTab, "Tab"},       {vk::kReturn, "Enter"},  {vk::kLShift, "Shift"},
      {vk::kShift, "Shift"}, {vk::kRControl, "Ctrl"}, {vk::kMenu, "Alt"},      {vk::kSpace, "Space"},
      {vk::kLeft, "Left"},  {vk::kUp, "Up"},         {vk::kRight, "Right"},   {vk::kDown, "Down"},
      {vk::kNumpad0 + 7, "Num7"}, {vk::kF1, "F1"},   {vk::kF1 + 23, "F24"},   {'Q', "Q"},
      {'5', "5"},           {vk::kOem1, ";"},        {vk::kOem7, "'"},        {vk::kOem4, "["},
      {vk::kInsert, "Insert"}, {vk::kOem102, "?x"},  {0xE9, "Key 233"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_name(c.key), c.name) << c.key;
}

// A name belongs to exactly one known bit: 0x3000 is A and B together and gives "?", as does
// 0x0001.
TEST_F(ButtonPromptsTest, PadButtonNames) {
  const struct {
    kelprun::u32 mask;
    const char* name;
  } cases[] = {{0x0010, "Start"}, {0x0020, "Back"}, {0x0040, "LS"}, {0x0080, "RS"}, {0x0100, "LB"},
               {0x0200, "RB"},    {0x1000, "A"},    {0x2000, "B"},  {0x4000, "X"},  {0x8000, "Y"},
               {0x10000, "LT"},   {0x20000, "RT"},  {0x0001, "?"},  {0x3000, "?"}};
  for (const auto& c : cases) EXPECT_EQ(pad_button_name(c.mask), c.name) << c.mask;
}

TEST_F(ButtonPromptsTest, StylesAndTheirLabels) {
  // b is a local copy, so each change takes effect only through set_key_bindings. Style 1 shows
  // the PSP's symbols, 2 the pad's buttons, 3 the keys, and 0 picks one by what is connected.
  KeyBindings b;
  b.style = 1;
  set_key_bindings(b);
  // The last field is true in these cases for labels of one character, the multi-byte ones
  // included, and false for longer ones.
  EXPECT_EQ(button_prompt_label(kPspCross), (PromptLabel{"\u00D7", 0xFF80B0FF, true}));
  EXPECT_EQ(button_prompt_label(kPspTriangle), (PromptLabel{"\u25B3", 0xFF60F0B0, true}));
  EXPECT_EQ(button_prompt_label(kPspSelect), (PromptLabel{"SELECT", 0xFFE8ECF0, false}));
  EXPECT_EQ(button_prompt_label(kPspUp), (PromptLabel{"?", 0xFFE8ECF0, true}));
  b.style = 2;
  // Circle moves to LB, and its label takes the neutral colour 0xFFE8ECF0.
  b.bind_pad[1] = 0x0100;
  set_key_bindings(b);
  EXPECT_EQ(button_prompt_label(kPspCross), (PromptLabel{"A", 0xFF7CD05C, true}));
  EXPECT_EQ(button_prompt_label(kPspCircle), (PromptLabel{"LB", 0xFFE8ECF0, false}));
  b.style = 3;
  set_key_bindings(b);
  EXPECT_EQ(button_prompt_label(kPspStart), (PromptLabel{"Space", 0xFFE8ECF0, false}));
  EXPECT_EQ(button_prompt_label(kPspSquare), (PromptLabel{"L", 0xFFE8ECF0, true}));
  b.style = 0;
  set_key_bindings(b);
  EXPECT_EQ(prompt_style(), 3);  // auto without a controller
  // This is the test's first poll, so the pad is found without moving the clock.
  xinput.connect(0);
  testing::CapturedStdout captured1;
  frame_poll();
  captured1.take();
  EXPECT_EQ(prompt_style(), 2);  // an XInput pad
}

TEST_F(ButtonPromptsTest, ANintendoPadSwapsTheLettersButKeepsTheColours) {
  // The controller library running with one Switch Pro Controller in slot 0.
  stop_pads();
  testing::FakeHidBackend hid;
  testing::FakeHidDevice pro;
  pro.info = {"/dev/hidraw9", "0003:057E:2009.0009", 0x057E, 0x2009, 1, 5};
  pro.descriptor = testing::switch_descriptor();
  hid.add(pro);
  testing::CapturedStdout captured2;
  start_pads(PadBackends{&hid, &xinput, {}});
  frame_poll();
  captured2.take();
  ASSERT_TRUE(host_controller().connected);
  EXPECT_EQ(pad_family(0), 2);
  EXPECT_EQ(prompt_style(), 2);
  // Cross keeps the colour it has as "A" on an XInput pad, so colour follows the button's position
  // and not its letter.
  EXPECT_EQ(button_prompt_label(kPspCross), (PromptLabel{"B", 0xFF7CD05C, true}));
  EXPECT_EQ(button_prompt_label(kPspTriangle), (PromptLabel{"X", 0xFFF0D048, true}));
  // The library must let go of hid before this local is destroyed; TearDown's own stop_pads would
  // come too late.
  stop_pads();
}

TEST_F(ButtonPromptsTest, ControllerTexts) {
  // -1 and 4 are the devices that are no pads; pad slots count from 0 but are shown from 1.
  EXPECT_EQ(controller_slot_label(-1), "CPU");
  EXPECT_EQ(controller_slot_label(4), "Keyboard");
  EXPECT_EQ(controller_slot_label(2), "Controller 3");
  EXPECT_EQ(controller_status_text(), "Controller: not connected");
  xinput.connect(1);
  testing::CapturedStdout captured3;
  frame_poll();
  captured3.take();
  EXPECT_EQ(controller_status_text(), "Controller: connected (slot 2)");
  // The scripted flag takes the place of the slot number in the status, even with a pad connected
  // in slot 1.
  host_controller().scripted = true;
  EXPECT_EQ(controller_status_text(), "Controller: connected (scripted)");
  EXPECT_EQ(controller_slot_label(0), "Controller 1 (scripted)");
  configure_host_controller("0");
  EXPECT_EQ(controller_status_text(), "Controller: off (TALVOK_CONTROLLER=0)");
}

}  // namespace
}  // namespace talvok
