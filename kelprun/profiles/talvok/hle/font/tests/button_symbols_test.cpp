// Button symbols in the game's text under the host's prompt styles.
#include <gtest/gtest.h>

#include <map>

#include "talvok/font/font_service.h"

namespace talvok {
namespace {

using kelprun::u32;

// One row: the host's prompt style and menu layout, the code in the text and the code expected
// back.
struct SymbolCase {
  const char* name;
  int style;  // 0: no hooks set
  bool western;
  u32 code;
  u32 expected;
};

TEST(ButtonSymbols, MappingPerHookValue) {
  // The cases show which button a key is: U+00D7 gives 0x4000's label in the Eastern layout and
  // 0x2000's in the Western one.
  const std::map<u32, std::string> labels = {
      {0x4000, "A"}, {0x2000, "B"}, {0x8000, "Square"}, {0x1000, " "}};
  const SymbolCase cases[] = {
      {"no hooks: symbols pass", 0, true, 0x00D7, 0x00D7},
      {"PlayStation style: symbols pass", 1, true, 0x00D7, 0x00D7},
      {"Western: cross shows the circle button's label", 2, true, 0x00D7, 'B'},
      {"Western: circle shows the cross button's label", 2, true, 0x25CB, 'A'},
      {"Eastern: cross keeps its own button", 3, false, 0x00D7, 'A'},
      {"a label of several letters keeps the symbol", 2, false, 0x25A1, 0x25A1},
      {"a blank label keeps the symbol", 2, false, 0x25B3, 0x25B3},
      {"other codes pass", 2, false, 'x', 'x'},
  };
  for (const SymbolCase& c : cases) {
    FontHooks hooks;
    if (c.style != 0) {
      // The hooks hold references to c and labels, which live only inside this test, so they are
      // cleared after the loop.
      hooks.prompt_style = [&] { return c.style; };
      hooks.menu_buttons_western = [&] { return c.western; };
      hooks.button_prompt_label = [&](u32 button) {
        const auto it = labels.find(button);
        // An unlisted button gets a one-letter label, so an unexpected lookup can show up in the
        // result.
        return it == labels.end() ? std::string("?") : it->second;
      };
    }
    set_font_hooks(hooks);
    EXPECT_EQ(map_button_symbol(c.code), c.expected) << c.name;
  }
  set_font_hooks({});
}

}  // namespace
}  // namespace talvok
