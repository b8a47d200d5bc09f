#pragma once
#include <optional>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

inline constexpr kelprun::u32 kSettingsPopup = 8;
inline constexpr kelprun::u32 kExtraPopup = 7;

// The four words of the title menu's variable block the popups are told by.
struct TitlePopupWords {
  kelprun::u32 v70 = 0, v72 = 0, v7c = 0, cursor = 0;
  bool operator==(const TitlePopupWords&) const = default;
};

// The words, through the current screen's record (its +32 word 512, its +28 word the block);
// nothing when the record or the block does not lie in memory.
std::optional<TitlePopupWords> title_popup_words(const kelprun::GuestMemory& memory);

// The cursor (0 to 3) of the popup of that kind (8 Settings, 7 Extra) while it shows; -1 else.
int title_popup_cursor(const kelprun::GuestMemory& memory, kelprun::u32 kind);

// The title menu's main menu shows (its state word v[0x70] is 5 or 6): the replay cards are
// drawn over it only then.
bool main_menu_showing(const kelprun::GuestMemory& memory);

}  // namespace talvok
