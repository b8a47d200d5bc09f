/*
 * Pins down the grammar and timing of the scripted input strings: held keys, pad states, menu
 * keys, PSP buttons and post-match answers. Each test hands a string to its parser, then asks the
 * matching reader what is active at chosen times, and the parsers that take a stream have their
 * complaints compared word for word. The parsed entries sit in one shared store, and a bad item
 * does not stop the items after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "talvok/input/input_scripts.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

// Scripts outlive the call that parsed them, so without the second reset a held key could leak
// into whatever runs next in this process. `out` is not emptied within a test: its text grows over
// several parses.
class InputScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_input_scripts(); }
  void TearDown() override { reset_input_scripts(); }
  std::ostringstream out;
};

TEST_F(InputScriptsTest, ScriptKeyNames) {
  // Key 0 means no such name. Names match exactly, so lower case, a leading blank and the padded
  // F01 fail. A pad name gives 0x100000 plus its XInput bit: triangle is Y, 0x8000, hence
  // 0x108000.
  const struct {
    const char* name;
    kelprun::i32 key;
  } cases[] = {
      {"ENTER", 13},   {"SPACE", 32},     {"BACKSPACE", 8},   {"UP", 38},       {"DOWN", 40},
      {"LEFT", 37},    {"RIGHT", 39},     {"F1", 112},        {"F12", 123},     {"F13", 0},
      {"F0", 0},       {"F01", 0},        {"SHIFT", 16},      {"CONTROL", 17},  {"ALT", 18},
      {"ESCAPE", 27},  {"A", 'A'},        {"Z", 'Z'},         {"7", '7'},       {"a", 0},
      {";", 186},      {"[", 219},        {"'", 222},         {"PAD_UP", 0x100001},
      {"PAD_R3", 0x100080}, {"PAD_TRIANGLE", 0x108000}, {"PAD_LT", 0x110000},
      {"PAD_RT", 0x120000}, {"enter", 0}, {" ENTER", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_script_key(c.name), c.key) << c.name;
}

TEST_F(InputScriptsTest, KeyScriptHoldsKeysOverHalfOpenSpans) {
  // Two commas end the string but one empty entry is reported: nothing is taken to follow the last
  // comma.
  parse_key_script("0-1000:ENTER, 500-600:A+PAD_CROSS,bad,5:X,9:1-2,100-200:NOPE,,", out);
  EXPECT_EQ(out.str(),
            "[host] key script entry not understood: bad\n"
            "[host] key script entry not understood: 5:X\n"
            "[host] key script entry not understood: 9:1-2\n"
            "[host] key script key not understood: NOPE\n"
            "[host] key script entry not understood: \n");
  EXPECT_TRUE(script_key_down(13, 0));
  EXPECT_TRUE(script_key_down(13, 999));
  EXPECT_FALSE(script_key_down(13, 1000));
  EXPECT_TRUE(script_key_down('A', 550));  // " 500" is read with its leading blank
  EXPECT_FALSE(script_key_down('A', 600));
  EXPECT_TRUE(script_key_down(0x101000, 550));
  // One record for each key, not for each entry: ENTER, A and PAD_CROSS.
  EXPECT_EQ(input_scripts().keys.size(), 3u);
  parse_key_script(nullptr, out);
  EXPECT_TRUE(input_scripts().keys.empty());
}

TEST_F(InputScriptsTest, PadScriptEntriesAndTheirEffect) {
  parse_pad_script("0-100:A+LT,100-50:B,5:LX,0-9:LX,20-80:LX150+RY-50+X,50-70:LX-100+Q,200-300:OFF+A,", out);
  EXPECT_EQ(out.str(),
            "[host] pad script entry not understood: 5:LX\n"
            "[host] pad script name not understood: LX\n"
            "[host] pad script name not understood: Q\n");
  EXPECT_TRUE(input_scripts().pad_scripted);
  // Only 5:LX, which has no end time, is dropped. 0-9:LX stays as an entry with no effect, though
  // its name was refused.
  ASSERT_EQ(input_scripts().pad.size(), 6u);
  const PadScriptEntry& nothing = input_scripts().pad[2];
  EXPECT_EQ(nothing.buttons, 0);
  EXPECT_FALSE(nothing.lx_set);

  // Stick numbers are percent of 32767, cut to the range: LX150 gives 32767, RY-50 gives -16383.
  // At 60 two entries overlap and their buttons add up. At 250 OFF wins over the A beside it and
  // no pad is reported.
  const struct {
    kelprun::u64 t;
    bool connected;
    XInputGamepad pad;
  } reads[] = {
      {0, true, {0x1000, 255, 0, 0, 0, 0, 0}},
      {60, true, {0x1000 | 0x4000, 255, 0, -32767, 0, 0, -16383}},  // the later entry wins lx
      {75, true, {0x1000 | 0x4000, 255, 0, 32767, 0, 0, -16383}},
      {100, true, {}},  // 100-50 never takes effect
      {150, true, {}},
      {250, false, {}},
      {300, true, {}},
  };
  for (const auto& r : reads) {
    const std::optional<XInputGamepad> pad = scripted_pad_state(r.t);
    ASSERT_EQ(pad.has_value(), r.connected) << r.t;
    if (pad) {
      EXPECT_EQ(*pad, r.pad) << r.t;
    }
  }
  parse_pad_script("", out);
  EXPECT_FALSE(input_scripts().pad_scripted);
  parse_pad_script(",", out);
  EXPECT_EQ(out.str().substr(out.str().rfind('[')), "[host] pad script entry not understood: \n");
}

TEST_F(InputScriptsTest, MenuScriptFiresEachEntryOnceInOrder) {
  parse_menu_script("0:ENTER,100:DOWN+PAD_CROSS+BAD,nocolon,50:,3000:ESCAPE", out);
  EXPECT_EQ(out.str(),
            "[host] menu script key not understood: BAD\n"
            "[host] menu script entry not understood: nocolon\n"
            "[host] menu script key not understood: \n");
  ASSERT_EQ(input_scripts().menu.size(), 4u);
  run_menu_script(0, 0);
  EXPECT_EQ(menu_key_queue(), (std::deque<kelprun::i32>{13}));
  // Neither 16 nor 90 reaches the entry's 100, but their sum 106 does; its two known keys queue in
  // the order written.
  run_menu_script(16, 90);
  EXPECT_EQ(menu_key_queue(), (std::deque<kelprun::i32>{13, 40, 0x101000}));
  run_menu_script(0, 200);
  EXPECT_EQ(menu_key_queue().size(), 3u);
  menu_key_queue().clear();
  run_menu_script(0, 5000);
  EXPECT_EQ(menu_key_queue(), (std::deque<kelprun::i32>{27}));
}

TEST_F(InputScriptsTest, InputScriptButtonsInMicroseconds) {
  parse_input_script("0-100:,10-20:CROSS+CIRCLE+cross,15-30:L,bad,30:X-1", out);
  EXPECT_EQ(out.str(),
            "[input] unknown button \"\"\n"
            "[input] unknown button \"cross\"\n"
            "[input] ignored script item \"bad\"\n"
            "[input] ignored script item \"30:X-1\"\n");
  ASSERT_EQ(input_scripts().input.size(), 3u);
  EXPECT_EQ(input_scripts().input[0].buttons, 0u);
  // The script is written in milliseconds and asked in microseconds, so 9999 is still just before
  // the span that starts at 10.
  EXPECT_EQ(input_script_buttons(9999), 0u);
  EXPECT_EQ(input_script_buttons(10000), kPspCross | kPspCircle);
  EXPECT_EQ(input_script_buttons(15000), kPspCross | kPspCircle | kPspL);
  EXPECT_EQ(input_script_buttons(20000), kPspL);
  EXPECT_EQ(input_script_buttons(30000), 0u);
  parse_input_script("99999999999999999999-1:START", out);
  // A start too big for 64 bits is capped, not wrapped: 18446744073709551615 cut to whole
  // milliseconds is 18446744073709551000.
  EXPECT_EQ(input_scripts().input[0].start_us, ~kelprun::u64{0} / 1000 * 1000);
}

TEST_F(InputScriptsTest, PostMatchChoicesAreTakenInTurn) {
  // The empty item and the unknown word use up no turn; -1 means the list has run out.
  parse_post_match_script("room,,bogus,leave,rematch");
  EXPECT_EQ(next_post_match_choice(), 2);
  EXPECT_EQ(next_post_match_choice(), 3);
  EXPECT_EQ(next_post_match_choice(), 0);
  EXPECT_EQ(next_post_match_choice(), -1);
  parse_post_match_script(nullptr);
  EXPECT_EQ(next_post_match_choice(), -1);
}

}  // namespace
}  // namespace talvok
