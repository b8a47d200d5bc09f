/*
 * Keeps one process-wide record of which local device each of four players uses: 0 to 3 for a pad,
 * -1 for none, 4 as the choice that needs no connected pad. Filling adjusts the record to the
 * connected pads, while stepping only computes the next device and leaves storing it to the
 * caller.
 */
#include "talvok/host/local_assignment.h"

#include <algorithm>
#include <vector>

namespace talvok {

LocalAssignment& local_assignment() {
  static LocalAssignment assignment;
  return assignment;
}

void reset_local_assignment() { local_assignment() = LocalAssignment{}; }

void fill_local_assignment(LocalAssignment& assignment, const std::array<bool, 4>& connected) {
  for (int& device : assignment.devices) {
    if (device >= 0 && device <= 3 && !connected[static_cast<std::size_t>(device)]) device = -1;
  }
  // A confirmed record only loses its missing pads. An unconfirmed one is dealt from the front:
  // with pads 1 and 3 connected, players 0 and 1 get 1 and 3.
  if (assignment.confirmed) return;
  std::size_t player = 0;
  for (int c = 0; c < 4; ++c) {
    if (connected[static_cast<std::size_t>(c)]) assignment.devices[player++] = c;
  }
  if (player == 0) assignment.devices[0] = 4;
}

int next_local_device(const LocalAssignment& assignment, const std::array<bool, 4>& connected, int player,
                      int direction) {
  const auto held_by_other = [&](int device) {
    for (int p = 0; p < 4; ++p) {
      if (p != player && assignment.devices[static_cast<std::size_t>(p)] == device) return true;
    }
    return false;
  };
  // No device may always be chosen, even by several players, so the list is never empty and the
  // remainder below never divides by zero.
  std::vector<int> candidates{-1};
  if (!held_by_other(4)) candidates.push_back(4);
  for (int c = 0; c < 4; ++c) {
    if (connected[static_cast<std::size_t>(c)] && !held_by_other(c)) candidates.push_back(c);
  }
  const int count = static_cast<int>(candidates.size());
  const auto it = std::find(candidates.begin(), candidates.end(), assignment.devices[static_cast<std::size_t>(player)]);
  const int position = it == candidates.end() ? 0 : static_cast<int>(it - candidates.begin());
  // With candidates -1, 4, 0 and device 4 held, direction 1 gives (1 + 3 + 1) % 3 = 2, which is
  // pad 0; one more step wraps to -1.
  return candidates[static_cast<std::size_t>((position + count + direction) % count)];
}

}  // namespace talvok
