#pragma once
#include <array>

// The players' devices of a local versus match, edited by the assignment screen and kept for
// the run: -1 the CPU, 0 to 3 controller 1 to 4, 4 the keyboard.
namespace talvok {

struct LocalAssignment {
  std::array<int, 4> devices{-1, -1, -1, -1};
  bool confirmed = false;  // once gone on with, no longer filled in at an opening
};

LocalAssignment& local_assignment();
void reset_local_assignment();

// The opening's fill: players on a controller that is gone become the CPU; before the first
// confirmation the connected controllers go to players 1, 2, ... in order, or with none
// connected the keyboard to player 1.
void fill_local_assignment(LocalAssignment& assignment, const std::array<bool, 4>& connected);

// Player p's device moved by `direction` (+1 or -1) through the CPU, the keyboard and the
// connected controllers, leaving out what another player holds (the CPU is never held).
int next_local_device(const LocalAssignment& assignment, const std::array<bool, 4>& connected, int player,
                      int direction);

}  // namespace talvok
