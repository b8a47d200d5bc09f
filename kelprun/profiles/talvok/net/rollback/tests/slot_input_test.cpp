/*
 * Checks which input a play slot gets at a tick. Local slots put the pad's input into a ring some
 * ticks ahead and play what the ring holds; remote slots take the peer's input for confirmed ticks
 * and a guess beyond them. The same function serves a button call and then an extra call for each
 * tick, so the tests make both and look at the rings, the newest local tick and the guess counter.
 * The last tests cover how far the peers' inputs are complete and the small state queries.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "stand_in_game.h"

namespace talvok {
namespace {

using Extra = std::array<kelprun::u8, kSlotExtraBytes>;

Extra extra_of(kelprun::u8 value) {
  Extra extra{};
  extra.fill(value);
  return extra;
}

// One tick of a local slot as the input hooks make it: the button call, then the extra call.
SlotInput play_local(NetplayState& state, kelprun::u32 slot, kelprun::i64 tick, kelprun::u32 pad) {
  SlotInput input{pad, extra_of(static_cast<kelprun::u8>(pad))};
  EXPECT_TRUE(netplay_slot_input(state, slot, tick, input.buttons, nullptr));
  EXPECT_TRUE(netplay_slot_input(state, slot, tick, input.buttons, &input.extra));
  return input;
}

// Slots 0 and 2 are local, slots 1 and 3 belong to the single peer 0; the two masks must not
// overlap.
std::unique_ptr<NetplayState> online_state(std::ostream& log, kelprun::i64 delay) {
  auto state = testing::quiet_state(log);
  state->rollback_on = true;
  state->online = true;
  state->local_mask = 0b0101;
  state->remote_mask = 0b1010;
  state->peers[0].slots = 0b1010;
  state->input_delay = delay;
  return state;
}

TEST(SlotInput, ALocalSlotPlaysWhatThePadGaveDelayPlusOneTicksEarlier) {
  for (const kelprun::i64 delay : {0, 2, 8}) {
    std::ostringstream log;
    auto state = online_state(log, delay);
    // The pad gives 100 + t at tick t.
    for (kelprun::i64 tick = 0; tick < 40; ++tick) {
      const SlotInput played = play_local(*state, 0, tick, static_cast<kelprun::u32>(100 + tick));
      // With delay 2, ticks 0 to 3 play the first reading, 100, because nothing older exists; tick
      // 10 plays 100 + 10 - 3 = 107, the reading of tick 7.
      const kelprun::u32 expected = static_cast<kelprun::u32>(tick <= delay + 1 ? 100 : 100 + tick - delay - 1);
      ASSERT_EQ(played.buttons, expected) << "delay " << delay << " tick " << tick;
      ASSERT_EQ(played.extra, extra_of(static_cast<kelprun::u8>(expected))) << "delay " << delay << " tick " << tick;
      ASSERT_EQ(state->last_local_tick, tick + delay + 1);
    }
  }
}

TEST(SlotInput, TheFirstCallFillsTheWholeDelayAndLaterOnesOnlyTheNextTick) {
  std::ostringstream log;
  auto state = online_state(log, 2);
  play_local(*state, 2, 0, 7);
  // Delay 2 reaches ticks 0 to 3 at once, as tick 0 reads for tick 0 + 2 + 1. A tick of -1 marks
  // an entry never filled.
  for (kelprun::i64 t = 0; t <= 3; ++t) EXPECT_EQ(state->guess_rings[2][t].tick, t);
  EXPECT_EQ(state->guess_rings[2][4].tick, -1);
  play_local(*state, 2, 1, 9);
  EXPECT_EQ(state->guess_rings[2][4].input.buttons, 9u);
  EXPECT_EQ(state->guess_rings[2][3].input.buttons, 7u) << "a filled tick is left alone";
  EXPECT_EQ(state->guess_rings[2][5].tick, -1);
}

TEST(SlotInput, WhileRunningFramesAgainALocalSlotStoresNothingAndPlaysItsRing) {
  std::ostringstream log;
  auto state = online_state(log, 2);
  for (kelprun::i64 tick = 0; tick < 6; ++tick) play_local(*state, 0, tick, static_cast<kelprun::u32>(tick));
  state->resimulating = true;
  kelprun::u32 pad = 55;
  EXPECT_TRUE(netplay_slot_input(*state, 0, 4, pad, nullptr));
  EXPECT_EQ(pad, 1u) << "tick 4 holds the input read at tick 1";
  // A further normal call, at tick 6, would have filled tick 9, so this entry shows whether the
  // replay stored its pad value of 55.
  EXPECT_EQ(state->guess_rings[0][(6 + 3) % kInputRing].tick, -1) << "nothing new stored";
  EXPECT_EQ(state->last_local_tick, 8);
}

TEST(SlotInput, ARemoteSlotPastTheConfirmedTickIsGuessedAsItsNewestKnownInput) {
  std::ostringstream log;
  auto state = online_state(log, 0);
  // Tick 5 is the first unconfirmed one, so both of the caller's values must be overwritten by the
  // last known input.
  state->last_confirmed_tick = 4;
  state->last_known[1] = {0x40, extra_of(3)};
  kelprun::u32 buttons = 0x1234;
  Extra extra = extra_of(9);
  EXPECT_TRUE(netplay_slot_input(*state, 1, 5, buttons, nullptr));
  EXPECT_TRUE(netplay_slot_input(*state, 1, 5, buttons, &extra));
  EXPECT_EQ(buttons, 0x40u);
  EXPECT_EQ(extra, extra_of(3));
  EXPECT_TRUE(state->guess_rings[1][5].guessed);
  EXPECT_EQ(state->stats.ticks_guessed, 1u) << "the extra call is not a second guess";
}

TEST(SlotInput, AConfirmedRemoteTickTakesThePeersInputOnlyWhenItsEntryHoldsThatTick) {
  std::ostringstream log;
  auto state = online_state(log, 0);
  state->last_confirmed_tick = 2000;
  PeerTickInput& entry = state->peers[0].ring[1500 % kInputRing];
  entry.tick = 1500;
  // Only the bit of slot 1 is set. Slot 3 has an input in the entry as well, which must not be
  // used without its bit.
  entry.present = 0b0010;
  entry.inputs[1] = {0x77, extra_of(5)};
  entry.inputs[3] = {0x99, extra_of(6)};

  kelprun::u32 buttons = 1;
  Extra extra = extra_of(1);
  EXPECT_TRUE(netplay_slot_input(*state, 1, 1500, buttons, nullptr));
  EXPECT_TRUE(netplay_slot_input(*state, 1, 1500, buttons, &extra));
  EXPECT_EQ(buttons, 0x77u);
  EXPECT_EQ(extra, extra_of(5));
  EXPECT_FALSE(state->guess_rings[1][1500 % kInputRing].guessed);

  struct Case {
    const char* name;
    kelprun::u32 slot;
    kelprun::i64 tick;
  } absent[] = {{"slot 3 not present", 3, 1500}, {"the ring holds tick 1500, not 476", 1, 476}, {"never received", 1, 1501}};
  for (const Case& c : absent) {
    kelprun::u32 kept = 1;
    EXPECT_FALSE(netplay_slot_input(*state, c.slot, c.tick, kept, nullptr)) << c.name;
    EXPECT_EQ(kept, 1u) << c.name;
  }
}

TEST(SlotInput, NothingIsTouchedWithRollbackOffOrOutsideTheSlots) {
  std::ostringstream log;
  auto state = online_state(log, 0);
  struct Case {
    const char* name;
    bool on;
    kelprun::u32 slot;
    kelprun::i64 tick;
  } cases[] = {{"rollback off", false, 1, 3}, {"slot 4", true, 4, 3}, {"tick -1", true, 1, -1}};
  for (const Case& c : cases) {
    state->rollback_on = c.on;
    kelprun::u32 buttons = 5;
    EXPECT_FALSE(netplay_slot_input(*state, c.slot, c.tick, buttons, nullptr)) << c.name;
    EXPECT_EQ(buttons, 5u) << c.name;
  }
  EXPECT_EQ(state->stats.ticks_guessed, 0u);
}

TEST(SlotInput, PeersAreCompleteThroughTheFirstMissingTickOfTheSlowest) {
  std::ostringstream log;
  auto state = online_state(log, 0);
  state->peer_count = 2;
  state->last_confirmed_tick = 9;
  for (kelprun::i64 t = 10; t <= 20; ++t) state->peers[0].ring[t].tick = t;
  for (kelprun::i64 t = 10; t <= 14; ++t) state->peers[1].ring[t].tick = t;
  state->peers[1].ring[16].tick = 16;
  // Counting starts after confirmed tick 9. Peer 0 reaches 20, but peer 1 lacks tick 15, so its
  // tick 16 does not count and the smaller reach, 14, is the answer.
  EXPECT_EQ(all_peers_through(*state), 14);
  state->peers[1].ring[10].tick = 10 + static_cast<kelprun::i64>(kInputRing);  // a lap later: not tick 10
  EXPECT_EQ(all_peers_through(*state), 9);
}

TEST(SlotInput, QueriesFollowTheState) {
  std::ostringstream log;
  auto state = online_state(log, 0);
  state->last_confirmed_tick = 10;
  EXPECT_TRUE(tick_inputs_confirmed(*state, 10));
  EXPECT_FALSE(tick_inputs_confirmed(*state, 11));
  state->rollback_on = false;
  // With rollback off there is nothing to wait for, so even a far tick counts as confirmed.
  EXPECT_TRUE(tick_inputs_confirmed(*state, 1'000'000));
  state->resimulating = true;
  state->resim_end_frame = 50;
  EXPECT_TRUE(frame_is_resimulated(*state, 49));
  // The end frame is exclusive: with 50, frame 49 is the last one run again.
  EXPECT_FALSE(frame_is_resimulated(*state, 50));
  EXPECT_TRUE(rollback_resimulating(*state));
}

}  // namespace
}  // namespace talvok
