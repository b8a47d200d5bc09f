// The title menu's popups read through the current screen's record: each word that must hold,
// the cursor's range, and records or blocks outside memory.
#include "talvok/game_state/title_popup.h"

#include <gtest/gtest.h>

#include <functional>

#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kRecord = 0x09100000;
constexpr u32 kBlock = 0x09200000;

// Builds a title screen on which every condition holds: the current-screen word points to a
// record, whose +32 word must be 512 and whose +28 word points to a block of 4-byte words. Each
// case then spoils or changes one thing, so a different answer can be traced to that word alone.
struct Scene {
  kelprun::GuestMemory memory{0x2000000};
  Scene(u32 kind, u32 cursor) {
    memory.store32(TALVOK_GUEST_CURRENT_SCREEN, kRecord);
    memory.store32(kRecord + 32, 512);
    memory.store32(kRecord + 28, kBlock);
    // Word 0x70 is the menu's state, 0x72 the popup's kind, 0x7C the layer and 0x21 the cursor.
    v(0x70, 6);
    v(0x72, kind);
    v(0x7C, 4);
    v(0x21, cursor);
  }
  void v(u32 index, u32 value) { memory.store32(kBlock + index * 4, value); }
};

TEST(TitlePopup, TheCursorOnlyWhileThePopupOfThatKindShows) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    u32 kind;
    int cursor;
  };
  // The answer is the cursor, 0 to 3, or -1 when the popup of the asked kind is not showing. For
  // the record at 0x09FFFFE0, +28 is the last word of memory and +32 is already at 0x0A000000,
  // past the end, so the record cannot be used.
  const Case cases[] = {
      {"settings popup", [](Scene&) {}, kSettingsPopup, 2},
      {"other kind", [](Scene&) {}, kExtraPopup, -1},
      {"extra popup", [](Scene& s) { s.v(0x72, 7); }, kExtraPopup, 2},
      {"cursor 3", [](Scene& s) { s.v(0x21, 3); }, kSettingsPopup, 3},
      {"cursor 4", [](Scene& s) { s.v(0x21, 4); }, kSettingsPopup, -1},
      {"cursor negative", [](Scene& s) { s.v(0x21, 0xFFFFFFFF); }, kSettingsPopup, -1},
      {"not open", [](Scene& s) { s.v(0x70, 5); }, kSettingsPopup, -1},
      {"other layer", [](Scene& s) { s.v(0x7C, 3); }, kSettingsPopup, -1},
      {"not the title record", [](Scene& s) { s.memory.store32(kRecord + 32, 511); }, kSettingsPopup, -1},
      {"no screen", [](Scene& s) { s.memory.store32(TALVOK_GUEST_CURRENT_SCREEN, 0); }, kSettingsPopup, -1},
      {"record at the end", [](Scene& s) { s.memory.store32(TALVOK_GUEST_CURRENT_SCREEN, 0x09FFFFE0); },
       kSettingsPopup, -1},
      {"block past memory", [](Scene& s) { s.memory.store32(kRecord + 28, 0x09FFFC00); }, kSettingsPopup, -1},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh scene, so no change carries over into the next one.
    Scene scene(kSettingsPopup, 2);
    c.change(scene);
    EXPECT_EQ(title_popup_cursor(scene.memory, c.kind), c.cursor) << c.name;
  }
}

// The main menu's state word is 5, or 6 with a popup over it; the record and the block must
// be whole in memory.
TEST(TitlePopup, TheMainMenuShowsInStatesFiveAndSix) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    bool showing;
  };
  // States 4 and 7 fence in the accepted pair. The record word is 0x201, or 513, here and 511 in
  // the popup cases, so both neighbours of 512 are refused. The last case has a screen pointer
  // that is not null but lies past the end of memory.
  const Case cases[] = {
      {"a popup over it", [](Scene&) {}, true},
      {"state 5", [](Scene& s) { s.v(0x70, 5); }, true},
      {"state 4", [](Scene& s) { s.v(0x70, 4); }, false},
      {"state 7", [](Scene& s) { s.v(0x70, 7); }, false},
      {"not the title record", [](Scene& s) { s.memory.store32(kRecord + 32, 0x201); }, false},
      {"block past memory", [](Scene& s) { s.memory.store32(kRecord + 28, 0x09FFFC00); }, false},
      {"no screen", [](Scene& s) { s.memory.store32(TALVOK_GUEST_CURRENT_SCREEN, 0x0C000000); }, false},
  };
  for (const Case& c : cases) {
    Scene scene(kSettingsPopup, 0);
    c.change(scene);
    EXPECT_EQ(main_menu_showing(scene.memory), c.showing) << c.name;
  }
}

}  // namespace
}  // namespace talvok
