#include <gtest/gtest.h>

#include <sstream>

#include "stand_in_game.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

using testing::StandInGame;

// Slot 1's buttons change every 7 ticks and its extra bytes every 11; the others now and then.
SlotInput scripted(kelprun::u32 slot, kelprun::i64 tick) {
  SlotInput input;
  // Slot 1 at tick 14 gives 2 * 0x11 = 0x22; slot 0 goes 0, 1, 2 in steps of 13 ticks and is back
  // at 0 at tick 39. Guesses can hold through a steady stretch and fail where the value changes.
  input.buttons = slot == 1 ? static_cast<kelprun::u32>(tick / 7) * 0x11u : static_cast<kelprun::u32>((tick / 13) % 3 + slot);
  input.extra.fill(static_cast<kelprun::u8>(slot == 1 ? tick / 11 : 0));
  return input;
}

std::map<kelprun::i64, kelprun::u64> reference_history(kelprun::i64 ticks) {
  std::ostringstream log;
  auto state = testing::quiet_state(log);
  // Nothing here turns rollback on, so the ticks are played in order with their true inputs. The
  // other runs are held to this history.
  StandInGame game(*state, scripted);
  while (game.tick() < ticks) game.frame();
  return game.history;
}

std::unique_ptr<NetplayState> netsim_state(std::ostream& log, kelprun::u64 delay, kelprun::u32 mask) {
  auto state = testing::quiet_state(log);
  // online is not set here: the inputs of the slots in mask are held back inside one game instead
  // of coming from a peer.
  state->rollback_on = true;
  state->netsim_delay = delay;
  state->remote_mask = mask;
  return state;
}

TEST(RollbackStep, TheNetworkSimulationEndsWithEveryConfirmedTickAsPlayedWithTheTrueInputs) {
  const auto reference = reference_history(400);
  for (const kelprun::u64 delay : {1u, 3u, 10u}) {
    for (const kelprun::u32 mask : {0b0010u, 0b1111u}) {
      std::ostringstream log;
      auto state = netsim_state(log, delay, mask);
      StandInGame game(*state, scripted);
      // Going on while resimulating lets the last re-run finish, since the history is right again
      // only once it has caught up. The 2000 frames bound the loop if it never does.
      for (int frames = 0; frames < 2000 && (game.tick() < 400 || state->resimulating); ++frames) game.frame();
      ASSERT_FALSE(state->resimulating);
      const RollbackStatistics& s = state->stats;
      EXPECT_GT(s.rollbacks, 0u) << delay;
      EXPECT_EQ(s.too_far_back, 0u) << delay;
      EXPECT_EQ(s.ticks_guessed_wrong, s.rollbacks);
      for (const kelprun::i64 depth : s.rollback_depths) {
        EXPECT_GE(depth, 1);
        // With delay 3, tick 20 is learned after tick 23 has been played, so ticks 20 to 23 are
        // undone: depth 4.
        EXPECT_LE(depth, static_cast<kelprun::i64>(delay) + 1);
      }
      // Ticks past the last confirmed one may still rest on guesses, so they are not compared.
      for (kelprun::i64 t = 0; t <= state->last_confirmed_tick; ++t) {
        ASSERT_EQ(game.history.at(t), reference.at(t)) << "delay " << delay << " mask " << mask << " tick " << t;
      }
      // The step after tick 399 has run by now, and with delay 3 it knows the inputs up to tick
      // 396, which is 400 - 3 - 1.
      EXPECT_GE(state->last_confirmed_tick, 400 - static_cast<kelprun::i64>(delay) - 1);
      EXPECT_EQ(game.verified_through, state->last_confirmed_tick);
    }
  }
}

TEST(RollbackStep, TwoSlotsWrongAtTicks12And10RollBackToTheSnapshotOfTick9) {
  std::ostringstream log;
  auto state = testing::quiet_state(log);
  state->rollback_on = state->online = true;
  // Slots 2 and 3 are played here, 0 and 1 by the peer. While nothing has been received, no guess
  // can be found wrong.
  state->local_mask = 0b1100;
  state->remote_mask = state->peers[0].slots = 0b0011;
  StandInGame game(*state, [](kelprun::u32, kelprun::i64) { return SlotInput{}; });
  while (game.tick() < 16) game.frame();
  EXPECT_EQ(state->stats.rollbacks, 0u);
  // The peer's ticks 0-14 arrive at once: slot 0 pressed from tick 12, slot 1 from tick 10.
  for (kelprun::i64 t = 0; t <= 14; ++t) {
    PeerTickInput& entry = state->peers[0].ring[static_cast<std::size_t>(t)];
    entry.tick = t;
    entry.present = 0b0011;
    entry.inputs[0].buttons = t >= 12 ? 1u : 0u;
    // The guess was unpressed, so slot 1 is wrong from tick 10 and slot 0 from tick 12; the older
    // of the two decides how far back to go.
    entry.inputs[1].buttons = t >= 10 ? 1u : 0u;
  }
  const int saves_before = game.saves;
  game.frame();
  ASSERT_EQ(state->stats.rollbacks, 1u);
  EXPECT_EQ(state->stats.ticks_guessed_wrong, 1u) << "one rollback for both slots";
  EXPECT_EQ(state->last_confirmed_tick, 14);
  EXPECT_EQ(state->stats.rollback_depths.back(), 16 - 10 + 1);
  EXPECT_EQ(game.tick(), 10) << "the snapshot of tick 9, then tick 10 again";
  EXPECT_EQ(game.saves, saves_before) << "the frame of the rollback saves nothing";
  EXPECT_TRUE(state->resimulating);
  // The re-run ends at the frame of the restore: 7 frames after the restored one.
  EXPECT_EQ(state->resim_end_frame, state->resim_first_frame + 7);
  while (state->resimulating) game.frame();
  EXPECT_EQ(state->stats.frames_made_again, 7u);
  EXPECT_EQ(state->stats.rerun_ms.size(), 1u);
  // Re-run frames are saved again, except those of ticks 10-13, whose next tick is known.
  EXPECT_EQ(game.saves, saves_before + 3);
  EXPECT_EQ(state->stats.frames_without_snapshot, 4u);
}

TEST(RollbackStep, AFrameWhoseNextTickIsAlreadyKnownOnlineSavesNoSnapshot) {
  std::ostringstream log;
  auto state = testing::quiet_state(log);
  state->rollback_on = state->online = true;
  state->local_mask = 0b0001;
  state->remote_mask = state->peers[0].slots = 0b0010;
  StandInGame game(*state, [](kelprun::u32, kelprun::i64) { return SlotInput{}; });
  for (kelprun::i64 t = 0; t < 40; ++t) {
    // The peer's inputs for ticks 0 to 39 are there before the first frame, so up to tick 20
    // nothing is guessed and there is nothing to go back for.
    PeerTickInput& entry = state->peers[0].ring[static_cast<std::size_t>(t)];
    entry.tick = t;
    entry.present = 0b0010;
  }
  while (game.tick() < 20) game.frame();
  EXPECT_EQ(game.saves, 0);
  EXPECT_EQ(state->stats.frames_without_snapshot, 21u) << "the display calls after ticks -1 to 19";
  EXPECT_EQ(state->stats.rollbacks, 0u);
}

TEST(RollbackStep, AWrongGuessOlderThanEverySnapshotIsCountedAndLoggedOnce) {
  std::ostringstream log;
  auto state = netsim_state(log, 3, 0b0010);
  StandInGame game(*state, [](kelprun::u32 slot, kelprun::i64 tick) {
    SlotInput input;
    input.buttons = slot == 1 && tick == 20 ? 1u : 0u;
    return input;
  });
  while (game.tick() < 22) game.frame();
  // Snapshots made after this hold tick 22 or later, but putting tick 20 right takes one of tick
  // 19 or older, so no restore is possible.
  for (RollbackSnapshot& snapshot : state->snapshots) snapshot.valid = false;
  const int restores = game.restores;
  while (game.tick() < 24) game.frame();  // the display call after tick 23 learns tick 20
  EXPECT_EQ(state->stats.too_far_back, 1u);
  EXPECT_EQ(game.restores, restores);
  EXPECT_NE(log.str().find("[rollback] netsim: tick 20 was guessed wrong and no snapshot is that old\n"), std::string::npos)
      << log.str();
  EXPECT_GT(game.saves, 0) << "the step goes on saving";
}

TEST(RollbackStep, TheForcedOptionsComeBackAtTheFirstFrameAfterTheMatch) {
  std::ostringstream log;
  auto state = testing::quiet_state(log);
  StandInGame game(*state, scripted);
  state->saved_options = {2, 150};
  state->options_saved = state->options_restore_pending = true;
  state->online = true;  // still in the match: nothing is put back
  rollback_frame(*state, game);
  EXPECT_EQ(game.options, (std::array<kelprun::u32, 2>{0, 0}));
  EXPECT_TRUE(state->options_restore_pending);
  state->online = false;
  rollback_frame(*state, game);
  EXPECT_EQ(game.options, (std::array<kelprun::u32, 2>{2, 150}));
  EXPECT_FALSE(state->options_saved);
  EXPECT_FALSE(state->options_restore_pending);
  // Cleared so that a second write of 2 and 150 would show.
  game.options = {};
  rollback_frame(*state, game);  // once only
  EXPECT_EQ(game.options, (std::array<kelprun::u32, 2>{0, 0}));
}

TEST(RollbackStep, TheEndOfTheStreamPrintsTheSummaryOnce) {
  std::ostringstream log;
  auto state = netsim_state(log, 2, 0b0010);
  StandInGame game(*state, scripted);
  while (game.tick() < 60) game.frame();
  game.stream_over = true;
  // A copy, taken before the frames that end the stream, so the expected text is built from the
  // counts of the ticks played until then.
  const RollbackStatistics s = state->stats;
  game.frame();
  game.frame();
  const std::string text = log.str();
  const std::size_t at = text.find("[rollback] netsim: ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.find("[rollback] netsim: ", at + 1), std::string::npos) << text;
  // Delay 2 gives a depth of 2 + 1 = 3, hence median and maximum 3.
  const std::string expected_start = "[rollback] netsim: " + std::to_string(s.ticks_guessed) + " ticks guessed, " +
                                     std::to_string(s.ticks_guessed_wrong) + " guessed wrong, " +
                                     std::to_string(s.rollbacks) + " rollbacks (depth median 3, max 3 ticks)";
  EXPECT_EQ(text.substr(at, expected_start.size()), expected_start);
  EXPECT_NE(text.find("save median 1.00 ms, restore median 2.00 ms"), std::string::npos) << text;
}

// Two copies in one process, each the other's peer, with inputs arriving some frames late. A
// copy 8 ticks past what it has received waits a frame (frames run again do not wait).
TEST(RollbackStep, TwoOnlineCopiesWithDelayAndLateInputsPlayTheSameGame) {
  const auto reference = reference_history(300);
  for (const kelprun::i64 delay : {0, 2}) {
    for (const int lag : {1, 4, 9}) {
      std::ostringstream log;
      std::array<std::unique_ptr<NetplayState>, 2> states;
      std::array<std::unique_ptr<StandInGame>, 2> games;
      for (int side = 0; side < 2; ++side) {
        auto& s = states[side];
        s = testing::quiet_state(log);
        s->rollback_on = s->online = true;
        s->local_mask = side == 0 ? 0b0101 : 0b1010;
        // 0b0101 ^ 0b1111 = 0b1010: what one side plays is remote to the other.
        s->remote_mask = s->local_mask ^ 0b1111;
        s->peers[0].slots = s->remote_mask;
        s->input_delay = delay;
      }
      // The pads: each copy reads its slots' script input delay + 1 ticks before it plays,
      // so both play the reference's inputs.
      for (int side = 0; side < 2; ++side) {
        games[side] = std::make_unique<StandInGame>(*states[side], [delay](kelprun::u32 slot, kelprun::i64 tick) {
          // With delay 2, pad tick 10 reads the script at 13. Pad tick 0 reads the script at 0; as
          // the script first changes at tick 7, that value also fits the ticks the delay skips.
          return scripted(slot, tick == 0 ? 0 : tick + delay + 1);
        });
      }
      std::vector<std::array<std::vector<PeerTickInput>, 2>> wire;  // what each side sent each frame
      for (int frame = 0; frame < 1200 && (games[0]->tick() < 300 || games[1]->tick() < 300 ||
                                           states[0]->resimulating || states[1]->resimulating);
           ++frame) {
        std::array<std::vector<PeerTickInput>, 2> sent;
        for (int side = 0; side < 2; ++side) {
          const bool too_far_ahead = games[side]->tick() >= all_peers_through(*states[side]) + 8;
          if (!too_far_ahead || states[side]->resimulating) games[side]->frame();
          const NetplayState& s = *states[side];
          // Up to 21 ticks are sent in each frame, so most of them go out again and again; a
          // repeat lands in the ring cell of its own tick.
          for (kelprun::i64 t = std::max<kelprun::i64>(0, s.last_local_tick - 20); t <= s.last_local_tick; ++t) {
            PeerTickInput entry;
            entry.tick = t;
            for (kelprun::u32 slot = 0; slot < kPlaySlots; ++slot) {
              const GuessedInput& g = s.guess_rings[slot][static_cast<std::size_t>(t) % kInputRing];
              // A cell is used again every kInputRing ticks, so extra_tick must match t or the
              // input belongs to another tick.
              if ((s.local_mask & (1u << slot)) == 0 || g.extra_tick != t) continue;
              entry.present |= 1u << slot;
              entry.inputs[slot] = g.input;
            }
            // Sent only when complete: an entry must carry all the slots this side plays.
            if (entry.present == s.local_mask) sent[side].push_back(entry);
          }
        }
        wire.push_back(sent);
        if (static_cast<int>(wire.size()) > lag) {
          // With lag 4 in frame 10, wire holds 11 entries and index 6 is taken, what was sent 4
          // frames before. It is delivered after both sides have stepped, so it counts from the
          // next frame.
          const auto& arriving = wire[wire.size() - 1 - static_cast<std::size_t>(lag)];
          for (int side = 0; side < 2; ++side) {
            for (const PeerTickInput& entry : arriving[1 - side]) {
              states[side]->peers[0].ring[static_cast<std::size_t>(entry.tick) % kInputRing] = entry;
            }
          }
        }
      }
      for (int side = 0; side < 2; ++side) {
        const NetplayState& s = *states[side];
        EXPECT_GT(s.stats.rollbacks, 0u) << "delay " << delay << " lag " << lag;
        EXPECT_EQ(s.stats.too_far_back, 0u) << log.str();
        EXPECT_GE(s.last_confirmed_tick, 250);
        // One copy may have played past tick 300, where the reference ends.
        for (kelprun::i64 t = 0; t <= s.last_confirmed_tick && t <= 300; ++t) {
          ASSERT_EQ(games[side]->history.at(t), reference.at(t))
              << "side " << side << " delay " << delay << " lag " << lag << " tick " << t;
        }
      }
    }
  }
}

}  // namespace
}  // namespace talvok
