/*
 * Checks how the rollback code picks a snapshot slot to save into, finds the one to restore, and
 * drops those that no longer hold. Each slot carries a valid flag, a tick and a stamp, and the
 * stamps, not the slot numbers, tell which snapshot is newer. The tests write these fields
 * straight into a quiet state and then ask the chooser, so no snapshot memory is involved. A small
 * check of the median helper closes the set.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "stand_in_game.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

struct Kept {
  int slot;
  kelprun::i64 tick;
  kelprun::u64 stamp;
};

// The counter is raised to the largest stamp given, so a save noted afterwards would be newer than
// the whole setup.
std::unique_ptr<NetplayState> with_slots(const std::vector<Kept>& kept, std::ostream& log) {
  auto state = testing::quiet_state(log);
  for (const Kept& k : kept) {
    state->snapshots[static_cast<std::size_t>(k.slot)].valid = true;
    state->slot_tick[static_cast<std::size_t>(k.slot)] = k.tick;
    state->slot_stamp[static_cast<std::size_t>(k.slot)] = k.stamp;
    state->stamp_counter = std::max(state->stamp_counter, k.stamp);
  }
  return state;
}

// Ticks and stamps rise together from the oldest slot and wrap round: with 10, 20 and slot 7, slot
// 7 holds tick 10 and slot 6 ends with tick 21, stamp 31.
std::vector<Kept> twelve_from(kelprun::i64 first_tick, kelprun::u64 first_stamp, int oldest_slot) {
  std::vector<Kept> kept;
  for (int i = 0; i < kSnapshotSlots; ++i) {
    const int slot = (oldest_slot + i) % kSnapshotSlots;
    kept.push_back({slot, first_tick + i, first_stamp + static_cast<kelprun::u64>(i)});
  }
  return kept;
}

TEST(SnapshotSlots, ASaveTakesTheNewestAgainAtItsTickElseAFreeSlotElseTheOldest) {
  struct Case {
    const char* name;
    std::vector<Kept> kept;
    kelprun::i64 tick;
    int expected;
  } cases[] = {
      {"none valid: slot 0", {}, 5, 0},
      {"the same tick again: the newest slot", {{0, 4, 1}, {3, 5, 2}}, 5, 3},
      {"an older slot of the tick does not count", {{0, 5, 1}, {3, 6, 2}}, 5, 1},
      {"a new tick: the lowest free slot", {{0, 4, 1}, {1, 5, 2}, {3, 6, 3}}, 7, 2},
      {"all twelve valid: the smallest stamp", twelve_from(10, 20, 7), 99, 7},
      {"all twelve valid, the newest at the tick", twelve_from(10, 20, 7), 21, 6},
  };
  std::ostringstream log;
  for (const Case& c : cases) {
    auto state = with_slots(c.kept, log);
    EXPECT_EQ(choose_save_slot(*state, c.tick), c.expected) << c.name;
  }
}

TEST(SnapshotSlots, SavingTwiceAtOneTickReusesTheSlotWithANewStamp) {
  std::ostringstream log;
  auto state = with_slots({}, log);
  for (int round = 0; round < 2; ++round) {
    const int slot = choose_save_slot(*state, 8);
    // The choice comes before the note, and the flag is set by hand; without it round two would
    // see no slot in use.
    note_slot_saved(*state, slot, 8);
    state->snapshots[static_cast<std::size_t>(slot)].valid = true;
    EXPECT_EQ(slot, 0);
  }
  EXPECT_EQ(state->slot_stamp[0], 2u);
  EXPECT_EQ(state->stamp_counter, 2u);
  EXPECT_FALSE(state->snapshots[1].valid);
}

TEST(SnapshotSlots, ARollbackFindsTheNewestSnapshotOfTheTickBeforeAndDropsWhatIsNewer) {
  std::ostringstream log;
  // Ticks 9 twice (stamps 2 and 5), 10, 11 and 12.
  auto state = with_slots({{0, 9, 2}, {1, 10, 3}, {2, 11, 4}, {4, 9, 5}, {5, 12, 6}}, log);
  struct Case {
    kelprun::i64 wrong_tick;
    int expected;
  } cases[] = {{10, 4}, {11, 1}, {13, 5}, {9, -1}, {14, -1}};
  for (const Case& c : cases) EXPECT_EQ(find_restore_slot(*state, c.wrong_tick), c.expected) << c.wrong_tick;

  drop_newer_snapshots(*state, 2);  // stamp 4: stamps 5 and 6 go
  // The entries left out of this list start as false, so the slots past the sixth must be invalid
  // too.
  const bool expected_valid[kSnapshotSlots] = {true, true, true, false, false, false};
  for (int slot = 0; slot < kSnapshotSlots; ++slot) EXPECT_EQ(state->snapshots[slot].valid, expected_valid[slot]) << slot;
  EXPECT_EQ(find_restore_slot(*state, 13), -1) << "tick 12 was only in a dropped slot";
  EXPECT_EQ(find_restore_slot(*state, 10), 0) << "the older snapshot of tick 9 is still there";
}

TEST(SnapshotSlots, MedianIsTheUpperMiddleOfTheSortedValues) {
  EXPECT_EQ(median_of({}), 0);
  EXPECT_EQ(median_of({3.0}), 3.0);
  EXPECT_EQ(median_of({4.0, 1.0}), 4.0);
  EXPECT_EQ(median_of({5.0, 1.0, 3.0}), 3.0);
  // Sorted this is 2, 4, 7, 9, and index 4 / 2 gives 7, with no averaging of the middle pair.
  EXPECT_EQ(median_of({9.0, 2.0, 7.0, 4.0}), 7.0);
}

}  // namespace
}  // namespace talvok
