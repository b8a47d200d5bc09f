#pragma once
#include <array>

#include "talvok/menu_pages/menu_page.h"

// The pages of the two small screens: the local multiplayer assignment and the close prompt.
namespace talvok {

inline constexpr int kCpuDevice = -1;
inline constexpr int kKeyboardDevice = 4;
inline constexpr int kAssignmentRows = 5;  // players 1 to 4, then "Go to character select"

// The assignment screen's record: the four controllers' connected flags, each player's device
// (-1 the CPU, 0 to 3 a controller, 4 the keyboard) and the current row.
struct LocalAssignmentState {
  std::array<bool, 4> connected{};
  std::array<int, 4> assignment{kCpuDevice, kCpuDevice, kCpuDevice, kCpuDevice};
  int row = 0;
};

void build_local_multiplayer_page(const LocalAssignmentState& state, MenuPage& page);

// "Do you want to close the game?" with Yes and No, and its dialog look.
void build_close_prompt_page(MenuPage& page);

}  // namespace talvok
