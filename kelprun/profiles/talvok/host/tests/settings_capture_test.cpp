// What a captured key or controller button does to the bindings: places exchanged and back to
// the stored zeros, refused keys and buttons with their reasons, macros and their triggers.
#include "talvok/host/settings_capture.h"

#include <gtest/gtest.h>

#include <functional>

#include "talvok/input/button_prompts.h"

namespace talvok {
namespace {

// One capture: `before` prepares the settings, `row` is the line being bound, and `after` makes
// only the expected changes on top of `before`. Rows 1 to 8 stand for bind_keys and bind_pad 0 to
// 7, rows 9 to 12 for macros 0 to 3. The input holds the cancel flag, the key and the pad button,
// with 0 for the one not used.
struct Case {
  const char* name;
  std::function<void(Settings&)> before;
  int row;
  CaptureInput input;
  std::function<void(Settings&)> after;
  std::string status;
};

TEST(SettingsCapture, BindingsAndTheirStatus) {
  const Case cases[] = {
      {"key swap", [](Settings&) {}, 1, {false, 222, 0},
       [](Settings& s) {
         // A stored 0 means the default key. 222 is the default of entry 1, so that entry gets
         // 186, the default entry 0 gives up.
         s.bind_keys[0] = 222;
         s.bind_keys[1] = 186;
       },
       "Weak Attack: the ' key."},
      {"key back to zeros",
       [](Settings& s) {
         s.bind_keys[0] = 222;
         s.bind_keys[1] = 186;
       },
       1, {false, 186, 0}, [](Settings& s) { s.bind_keys = {}; }, "Weak Attack: the ; key."},
      {"second half kept", [](Settings& s) { s.bind_keys[6] = 'K'; }, 2, {false, 'K', 0},
       [](Settings& s) {
         // Entry 6 gets the key that entry 1 had by default, 222, and entry 0 keeps its stored
         // zero.
         s.bind_keys[1] = 'K';
         s.bind_keys[6] = 222;
       },
       "Strong Attack: the K key."},
      {"pad swap", [](Settings&) {}, 1, {false, 0, 0x8000},
       [](Settings& s) {
         s.bind_pad[0] = 0x8000;
         s.bind_pad[3] = 0x1000;
       },
       "Weak Attack: the controller's Y."},
      {"pad back to zeros",
       [](Settings& s) {
         s.bind_pad[0] = 0x8000;
         s.bind_pad[3] = 0x1000;
       },
       1, {false, 0, 0x1000}, [](Settings& s) { s.bind_pad = {}; }, "Weak Attack: the controller's A."},
      {"pad takes a macro's button", [](Settings&) {}, 4, {false, 0, 0x80},
       [](Settings& s) {
         // An action takes a button from a macro without giving its old one back. The macro gets
         // -1, as 0 would bring its default 0x80 back.
         s.bind_pad[3] = 0x80;
         s.macro_pad[1] = -1;
       },
       "Jump: the controller's RS."},
      {"W refused", [](Settings&) {}, 1, {false, 'W', 0}, [](Settings&) {},
       "W is kept for moving, confirming or the F keys: choose another."},
      {"Enter refused", [](Settings&) {}, 3, {false, 13, 0}, [](Settings&) {},
       "Enter is kept for moving, confirming or the F keys: choose another."},
      {"F24 refused", [](Settings&) {}, 12, {false, 0x87, 0}, [](Settings&) {},
       "F24 is kept for moving, confirming or the F keys: choose another."},
      {"Backspace for an action", [](Settings&) {}, 8, {false, 8, 0}, [](Settings& s) { s.bind_keys[7] = 8; },
       "Select: the Bksp key."},
      {"Backspace not for a macro", [](Settings&) {}, 9, {false, 8, 0}, [](Settings&) {},
       "Bksp is kept for moving, confirming or the F keys: choose another."},
      {"macro key held by an action", [](Settings&) {}, 10, {false, 'L', 0}, [](Settings&) {},
       "L is SP Release: choose another."},
      {"macro pad held by an action", [](Settings&) {}, 9, {false, 0, 0x1000}, [](Settings&) {},
       "A is Weak Attack: choose another."},
      {"macro trigger swap", [](Settings&) {}, 9, {false, 0, 0x10000},
       [](Settings& s) {
         // Between two macros the buttons are exchanged, defaults included: macro 3 had 0x10000
         // and receives macro 0's 0x20000.
         s.macro_pad[0] = 0x10000;
         s.macro_pad[3] = 0x20000;
       },
       "Ruzi Blaze: the controller's LT."},
      {"macros back to zeros",
       [](Settings& s) {
         s.macro_pad[0] = 0x10000;
         s.macro_pad[3] = 0x20000;
       },
       9, {false, 0, 0x20000}, [](Settings& s) { s.macro_pad = {}; }, "Ruzi Blaze: the controller's RT."},
      {"macro key swap", [](Settings& s) { s.macro_keys[0] = 'T'; }, 11, {false, 'T', 0},
       [](Settings& s) {
         // Macro 2 had no key, so the exchange leaves macro 0 with 0, which for macro keys means
         // none.
         s.macro_keys[0] = 0;
         s.macro_keys[2] = 'T';
       },
       "Special 2: the T key."},
      {"action key takes it from a macro", [](Settings& s) { s.macro_keys[0] = 'T'; }, 4, {false, 'T', 0},
       [](Settings& s) {
         s.macro_keys[0] = 0;
         s.bind_keys[3] = 'T';
       },
       "Jump: the T key."},
      {"cancel", [](Settings&) {}, 5, {true, 'K', 0}, [](Settings&) {}, ""},
  };
  for (const Case& c : cases) {
    SettingsScreenState state;
    c.before(state.settings);
    // Copied after `before` has run, so the comparison of the whole Settings also catches a change
    // in a field the case doesn't mention.
    Settings expected = state.settings;
    c.after(expected);
    state.capture_row = c.row;
    // An old status shows that finish_capture replaces the line even on cancel, where it must end
    // up empty.
    state.status_line = "earlier";
    finish_capture(state, c.input);
    EXPECT_EQ(state.settings, expected) << c.name;
    EXPECT_EQ(state.status_line, c.status) << c.name;
    EXPECT_EQ(state.capture_row, -1) << c.name;
  }
}

TEST(SettingsCapture, AClearedMacroIsNoneWhateverItsDefault) {
  Settings s;
  s.macro_keys = {'T', 'U', 'V', 'X'};
  for (std::size_t m = 0; m < 4; ++m) clear_macro(s, m);
  EXPECT_EQ(s.macro_keys, (std::array<kelprun::i32, 4>{}));
  // Macro 2 has no default button, so 0 already means none for it. The others need -1, because a 0
  // there stands for their default.
  EXPECT_EQ(s.macro_pad, (std::array<kelprun::i32, 4>{-1, -1, 0, -1}));
}

}  // namespace
}  // namespace talvok
