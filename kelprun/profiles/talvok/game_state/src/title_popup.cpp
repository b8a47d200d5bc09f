/*
 * Reads the title menu's state by following pointers from the current screen word to a record and
 * on to its variable block. title_popup_words makes that walk and yields nothing if a step is
 * unreadable or the record is of another kind. The other two functions judge the words it returns.
 */
#include "talvok/game_state/title_popup.h"

#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kRecordBytes = 36;
constexpr u32 kRecordKind = 32;    // 512 for the title menu's record
constexpr u32 kRecordBlock = 28;   // the variable block's address
constexpr u32 kTitleRecordKind = 512;
constexpr u32 kBlockBytes = 2048;
constexpr u32 kPopupState = 6;     // v[0x70] while a popup is open
constexpr u32 kPopupLayer = 4;     // v[0x7C] likewise
constexpr u32 kMainMenuState = 5;  // v[0x70] while the main menu shows, 6 with a popup over it

}  // namespace

std::optional<TitlePopupWords> title_popup_words(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_CURRENT_SCREEN, 4)) return std::nullopt;
  const u32 record = memory.load32(TALVOK_GUEST_CURRENT_SCREEN);
  if (!memory.in_range(record, kRecordBytes) || memory.load32(record + kRecordKind) != kTitleRecordKind) {
    return std::nullopt;
  }
  const u32 block = memory.load32(record + kRecordBlock);
  if (!memory.in_range(block, kBlockBytes)) return std::nullopt;
  // The index counts 4-byte words, so 0x70 lies 448 bytes into the block, within the 2048 checked
  // above.
  const auto v = [&](u32 index) { return memory.load32(block + index * 4); };
  return TitlePopupWords{v(0x70), v(0x72), v(0x7C), v(0x21)};
}

int title_popup_cursor(const kelprun::GuestMemory& memory, u32 kind) {
  const std::optional<TitlePopupWords> words = title_popup_words(memory);
  // All of these must agree: the kind asked for, state 6, layer 4 and a cursor of 0 to 3.
  // Otherwise the answer is -1, which no cursor can equal.
  if (!words || words->v72 != kind || words->v70 != kPopupState || words->v7c != kPopupLayer || words->cursor > 3) {
    return -1;
  }
  return static_cast<int>(words->cursor);
}

bool main_menu_showing(const kelprun::GuestMemory& memory) {
  const std::optional<TitlePopupWords> words = title_popup_words(memory);
  // State 6 counts as well, since the menu still shows behind an open popup.
  return words && (words->v70 == kMainMenuState || words->v70 == kPopupState);
}

}  // namespace talvok
