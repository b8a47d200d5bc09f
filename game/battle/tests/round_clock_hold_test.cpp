// The round clock's holds: a camera event stops the clock and the tick counts and keeps the
// time-out waiting; the mode-3 rule (both sides the computer's) stops only the clock.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Offset in the battle block of a pointer to the camera record, not of the record itself.
constexpr u32 kCamera = 4656;
// The first two are offsets in the camera record; the last two are values, the mode of a camera
// path and the flag that marks its end.
constexpr u32 kCameraFlags = 0, kCameraMode = 8, kPathMode = 11, kPathEnd = 0x4000;
// Two bits in different words: the first is in the battle flags and starts an event, the second is
// in the round flags and is kept by the tick.
constexpr u32 kEventRuns = 0x2000000, kCameraEventBit = 0x400;
constexpr u32 kMode3Computer = 20;
constexpr u32 kContest = 3, kVersus = 6;

enum class Camera { None, Still, PathRunning, PathEnded };

struct Hold {
  const char* name;
  Camera camera;
  u32 battle_flags, mode;
  bool computers[2];
  // Kept apart because the two holds differ: an event stops both counts, while the mode-3 rule
  // stops the clock alone. The tests also read ticks_held as "an event runs".
  bool clock_held, ticks_held;
};

// Two fighters at full life on sides 0 and 1, `time` ticks left, the camera as given and the
// players' tournament entries with their control.
BattleGuest& round_of(BattleGuest& g, const Hold& h, int32_t time) {
  for (u32 i = 0; i < 2; ++i) {
    const u32 f = g.add(i, i);
    g.store(f + kPlayer, i);
    g.store(f + kMaxLife, 1000);
  }
  g.store(g.battle(kMode), h.mode);
  g.store(g.battle(kBattleFlags), h.battle_flags);
  // The event bit is set for all the cases, so where no event runs the tick itself has to clear
  // it.
  g.store(g.battle(kRoundFlags), kCameraEventBit);
  g.store(g.battle(kTimeLeft), static_cast<u32>(time));
  if (h.camera != Camera::None) {
    const u32 camera = BattleGuest::kScratch;
    // A path counts as running when the mode is 11 and its end flag is not set; mode 0 is a camera
    // at rest.
    g.store(camera + kCameraMode, h.camera == Camera::Still ? 0 : kPathMode);
    g.store(camera + kCameraFlags, h.camera == Camera::PathEnded ? kPathEnd : 0);
    g.store(g.battle(kCamera), camera);
  }
  for (u32 p = 0; p < 2; ++p) {
    const u32 entry = symbols::sym_GameMode3 + kMode3EntryBytes * p;
    // Control is reached through a pointer: the player's entry names a tournament entry, and that
    // one says whether the computer plays.
    g.store(entry + kMode3Computer, h.computers[p] ? 1 : 0);
    g.store(symbols::sym_GamePlayerEntries + kEntryBytes * p + kEntryTournament, entry);
  }
  return g;
}

// Only the sixth row separates the holds. The rows after it change one condition at a time, either
// side's control or the mode, and each change alone lets the clock run.
const Hold kHolds[] = {
    {"no camera", Camera::None, 0, kVersus, {false, false}, false, false},
    {"a camera without an event", Camera::Still, 0, kVersus, {false, false}, false, false},
    {"a camera path running", Camera::PathRunning, 0, kVersus, {false, false}, true, true},
    {"a camera path at its end", Camera::PathEnded, 0, kVersus, {false, false}, false, false},
    {"the battle's event bit", Camera::Still, kEventRuns, kVersus, {false, false}, true, true},
    {"mode 3, both sides the computer's", Camera::None, 0, kContest, {true, true}, true, false},
    {"mode 3 with a human on side 0", Camera::None, 0, kContest, {false, true}, false, false},
    {"mode 3 with a human on side 1", Camera::None, 0, kContest, {true, false}, false, false},
    {"two computers outside mode 3", Camera::None, 0, kVersus, {true, true}, false, false},
};

TEST(RoundClockHold, TheClockHoldsInCameraEventsAndUnderTheMode3Rule) {
  // Three ticks from 5 leave 2, so the time-out cannot come up during this test.
  constexpr int32_t kTime = 5, kTicks = 3;
  for (const Hold& h : kHolds) {
    BattleGuest g;
    round_of(g, h, kTime);
    for (int32_t n = 0; n < kTicks; ++n) EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 0u) << h.name;
    EXPECT_EQ(g.sload(g.battle(kTimeLeft)), h.clock_held ? kTime : kTime - kTicks) << h.name;
    // All four players' records are checked although only two fighters exist: the tick counts for
    // unused places too. Records are 24 bytes long with the count at 8.
    for (u32 p = 0; p < 4; ++p) {
      EXPECT_EQ(g.sload(g.battle(kScores + 24 * p + 8)), h.ticks_held ? 0 : kTicks) << h.name << ": player " << p;
    }
    EXPECT_EQ(g.sload(g.battle(kRoundTicks)), kTicks) << h.name << ": the round's ticks always count";
    const bool event = h.ticks_held;
    EXPECT_EQ(g.load(g.battle(kRoundFlags)) & kCameraEventBit, event ? kCameraEventBit : 0u)
        << h.name << ": the event's round flag is cleared once no event runs";
  }
}

TEST(RoundClockHold, AClockRunOutWaitsForTheCameraEventButNotForTheRule) {
  for (const Hold& h : kHolds) {
    BattleGuest g;
    round_of(g, h, 0);
    const bool event = h.ticks_held;
    // With the time already at 0 the mode-3 row is expected to end the round like an ordinary one;
    // only an event makes the result 0.
    EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), event ? 0u : 1u) << h.name;
    EXPECT_EQ(g.load(g.battle(kRoundFlags)) & kTimeOut, event ? 0u : kTimeOut) << h.name;
    // The clock stays at 0 and does not count on below it.
    EXPECT_EQ(g.sload(g.battle(kTimeLeft)), 0) << h.name;
    if (!event) continue;
    // Both sources of an event are switched off together, so the same two lines end the running
    // path and the battle's event bit.
    g.store(g.battle(kBattleFlags), 0);
    g.store(BattleGuest::kScratch + kCameraFlags, kPathEnd);
    // The time-out was only put off: the first tick after the event reports it, with no time added
    // to the clock.
    EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 1u) << h.name << ": the event over, the time-out comes";
    EXPECT_EQ(g.load(g.battle(kRoundFlags)) & kTimeOut, kTimeOut) << h.name;
  }
}

}  // namespace
}  // namespace battle_test
