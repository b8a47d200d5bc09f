/*
 * Fills the viewer's list of selectable characters from the code table in guest memory and puts
 * the selection on the current one. Table entries pass a chain of filters, and the survivors keep
 * the table's order.
 */
#include "talvok/viewer/character_list.h"

#include <algorithm>
#include <iostream>

#include "kelprun/runtime.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_setup.h"
#include "talvok/viewer/viewer_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {

namespace {

constexpr u32 kCodeTable = TALVOK_GUEST_CHAR_CODE_TABLE + 4;  // words 1 to 96
constexpr u32 kCodeTableWords = 96;

// The NUL-terminated code at `address`, at most 8 bytes; empty when it has no NUL within them
// or leaves guest memory.
std::string code_at(const kelprun::GuestMemory& memory, u32 address) {
  std::string code;
  for (u32 i = 0; i < 8; ++i) {
    if (!memory.in_range(address + i, 1)) return {};
    const char c = static_cast<char>(memory.load8(address + i));
    if (c == '\0') return code;
    code.push_back(c);
  }
  return {};
}

}  // namespace

// Can be called again, as the list is cleared first. Unreadable entries are skipped one by one, so
// a bad pointer does not cost the rest of the table.
void build_character_list(const kelprun::Runtime& runtime) {
  ViewerState& viewer = viewer_state();
  const kelprun::GuestMemory& memory = runtime.memory;
  viewer.character_list.clear();
  int left_out = 0;
  for (u32 word = 0; word < kCodeTableWords; ++word) {
    if (!memory.in_range(kCodeTable + 4 * word, 4)) continue;
    const u32 address = memory.load32(kCodeTable + 4 * word);
    if (!memory.in_range(address, 4)) continue;
    const std::string code = code_at(memory, address);
    // A code must be exactly three characters; this also drops the empty string code_at returns on
    // failure.
    if (code.size() != 3) continue;
    std::vector<std::string>& list = viewer.character_list;
    if (std::find(list.begin(), list.end(), code) != list.end()) continue;
    // Getting the code itself back as the display name means it has no name, so it is not offered.
    if (viewer_display_name(code) == code) continue;
    const std::vector<std::string>& left = left_out_codes();
    if (std::find(left.begin(), left.end(), code) != left.end()) {
      ++left_out;
      continue;
    }
    list.push_back(code);
  }
  // A current character missing from the list selects entry 0. That also holds for an empty list,
  // so readers of list_index must check the size first, as viewer_hud_text does.
  const auto found = std::find(viewer.character_list.begin(), viewer.character_list.end(), viewer.character);
  viewer.list_index =
      found == viewer.character_list.end() ? 0 : static_cast<i32>(found - viewer.character_list.begin());
  std::cout << "[viewer] " << viewer.character_list.size() << " characters in the list (" << left_out
            << " left out: they froze or crashed the viewer)\n";
}

}  // namespace talvok
