/*
 * Checks that restoring a snapshot takes the recording back to the tick it was saved at.
 * replay_snapshot_state() saves under a number with true and restores with false, around passes
 * run by record().
 */
#include "replay_fixture.h"

namespace talvok::replay_test {
namespace {

class RollbackStateTest : public ReplayModuleTest {
 protected:
  void SetUp() override {
    ReplayModuleTest::SetUp();
    put_fighter(0);
    put_fighter(1);
    battle_begins();
  }
  void record(u64 ticks) {
    for (u64 t = 0; t < ticks; ++t) {
      pad_update();
      run_ticks(1, {0, 1});
    }
  }
};

TEST_F(RollbackStateTest, ARestoreUndoesWhatTheRecordingGainedAfterTheSave) {
  record(25);
  const ReplayData before = state().recording_data;
  const u64 tick = state().tick;
  state().checks = 4;
  replay_snapshot_state(3, true);
  // The first 25 ticks hold only tick 0's check words. Now ticks reach 44, so tick 30's words are
  // added and must vanish on restore.
  record(20);
  state().checks = 9;
  ASSERT_EQ(state().recording_data.check_words.size(), 2u);
  replay_snapshot_state(3, false);
  EXPECT_EQ(state().recording_data, before);
  EXPECT_EQ(state().tick, tick);
  EXPECT_EQ(state().checks, 4u);
  EXPECT_EQ(state().player_state, PlayerState::Idle);
  EXPECT_TRUE(state().recording);
}

TEST_F(RollbackStateTest, ARestartedRecordingIsLeftAsItIs) {
  record(25);
  replay_snapshot_state(0, true);
  // The snapshot belongs to the earlier recording, so restoring it must not put 25 ticks into this
  // one of 10.
  battle_begins();
  record(10);
  const ReplayData restarted = state().recording_data;
  replay_snapshot_state(0, false);
  EXPECT_EQ(state().recording_data.inputs, restarted.inputs);
  EXPECT_EQ(state().recording_data.controller_blocks.size(), restarted.controller_blocks.size());
}

TEST_F(RollbackStateTest, TheRestoredTicksCheckWordsAreTakenAgain) {
  record(31);  // tick 30 runs: its words come when tick 31's first fighter arrives
  ASSERT_EQ(state().tick, 30u);
  replay_snapshot_state(5, true);
  // Starting tick 31 takes the words of tick 30. The restore makes tick 30 the running one again,
  // so its words must go.
  record(1);
  ASSERT_EQ(state().recording_data.check_words.size(), 2u);
  replay_snapshot_state(5, false);
  EXPECT_EQ(state().recording_data.check_words.size(), 1u);
  EXPECT_TRUE(state().recording_data.check_words.count(0));
}

}  // namespace
}  // namespace talvok::replay_test
