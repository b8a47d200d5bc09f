/*
 * Chooses which snapshot slot to write, restore or drop. Slots are ordered by a growing stamp
 * rather than by tick, because ticks go back after a rollback. A wrong tick is repaired from a
 * snapshot noted for the tick before it, taken before the wrong input was used.
 */
#include <algorithm>

#include "talvok/rollback/snapshots.h"

namespace talvok {

int choose_save_slot(const NetplayState& state, kelprun::i64 tick) {
  int newest = -1;
  int oldest = -1;
  for (int slot = 0; slot < kSnapshotSlots; ++slot) {
    const std::size_t i = static_cast<std::size_t>(slot);
    if (!state.snapshots[i].valid) continue;
    if (newest < 0 || state.slot_stamp[i] > state.slot_stamp[static_cast<std::size_t>(newest)]) newest = slot;
    if (oldest < 0 || state.slot_stamp[i] < state.slot_stamp[static_cast<std::size_t>(oldest)]) oldest = slot;
  }
  // Several frames can fall in one tick; they share a slot, which keeps the last of them.
  if (newest >= 0 && state.slot_tick[static_cast<std::size_t>(newest)] == tick) return newest;
  for (int slot = 0; slot < kSnapshotSlots; ++slot) {
    if (!state.snapshots[static_cast<std::size_t>(slot)].valid) return slot;
  }
  // With all slots in use the oldest is overwritten: of stamps 7, 8 and 9 it is 7.
  return oldest;
}

void note_slot_saved(NetplayState& state, int slot, kelprun::i64 tick) {
  const std::size_t i = static_cast<std::size_t>(slot);
  state.slot_stamp[i] = ++state.stamp_counter;
  state.slot_tick[i] = tick;
}

int find_restore_slot(const NetplayState& state, kelprun::i64 tick) {
  int found = -1;
  for (int slot = 0; slot < kSnapshotSlots; ++slot) {
    const std::size_t i = static_cast<std::size_t>(slot);
    if (!state.snapshots[i].valid || state.slot_tick[i] != tick - 1) continue;
    if (found < 0 || state.slot_stamp[i] > state.slot_stamp[static_cast<std::size_t>(found)]) found = slot;
  }
  return found;
}

void drop_newer_snapshots(NetplayState& state, int slot) {
  const kelprun::u64 stamp = state.slot_stamp[static_cast<std::size_t>(slot)];
  // Newer snapshots were made with the wrong guess and could otherwise be restored as if they were
  // right.
  for (std::size_t i = 0; i < state.snapshots.size(); ++i) {
    if (state.slot_stamp[i] > stamp) state.snapshots[i].valid = false;
  }
}

double median_of(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // An even count takes the upper middle value: 1, 2, 3, 4 give 3.
  return values[values.size() / 2];
}

double ms_since(const NetplayState& state, kelprun::i64 start_ns) {
  return static_cast<double>(state.now() - start_ns) / 1'000'000.0;
}

}  // namespace talvok
