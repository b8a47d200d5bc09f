// The frame meter and the dummy's status over scripted frames: a guarded attack's phases and
// advantage at 30 and 60 Hz as the log writes them, the timeline's scroll and restart, the
// status texts, combos and the distance.
#include "talvok/training/frame_meter.h"

#include "talvok/training/frame_data_step.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fighter_objects.h"
#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// Drives the frame meter and the dummy's status by writing fighter words into guest memory,
// calling one update per frame and reading back the shared state and the log. The helpers attack,
// action and place set a side's words, which stay until rewritten, and run then advances the frame
// number. The meter, the status and the log target are global, so SetUp and TearDown both reset
// them. The log goes to a memory stream, which has to be detached from the meter before it is
// closed and freed.
struct Meter : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  kelprun::u64 frame = 100;
  char* log_text = nullptr;
  std::size_t log_size = 0;
  std::FILE* log = nullptr;

  void SetUp() override {
    frame_meter() = FrameMeter{};
    reset_training_status();
    open_log();
    for (u32 n = 0; n < 2; ++n) {
      // A slot table entry is eight bytes: a word set to 1 for a slot in use, then the address of
      // its object.
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, 1);
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n + 4, kSideFighters[n]);
      memory.store32(kSideFighters[n] + 544, 1);
      memory.store32(kSideFighters[n] + 1328, 0x4000);
    }
    // This word comes back as the 64 in the log line of the guarded attack.
    memory.store32(kSideFighters[0] + 3340, 0x64);
  }
  void TearDown() override {
    close_log();
    frame_meter() = FrameMeter{};
    reset_training_status();
  }
  void open_log() {
    log = open_memstream(&log_text, &log_size);
    set_meter_log(log);
  }
  void close_log() {
    // The meter lets go of the stream before fclose, or a later update could write to a closed
    // file. The buffer is freed last because open_memstream leaves it to the caller, and fclose
    // still writes to it.
    set_meter_log(nullptr);
    std::fclose(log);
    std::free(log_text);
    log_text = nullptr;
  }
  std::string logged() {
    // open_memstream brings the pointer and the size up to date only on a flush or a close, so
    // without this the string could be built from stale values.
    std::fflush(log);
    return std::string(log_text, log_size);
  }
  void attack(u32 side, u32 flags) { memory.store32(kSideFighters[side] + 3268, flags); }
  void action(u32 side, u32 flags) { memory.store32(kSideFighters[side] + 532, flags); }
  void run(int frames, bool sixty = false) {
    // The frame number keeps rising from call to call, so consecutive runs look like one unbroken
    // stretch to the meter.
    for (int i = 0; i < frames; ++i) update_frame_meter(memory, frame++, sixty);
  }
  // The player's 5/3/12 attack, which the dummy guards for ten frames, each frame `repeat` times.
  void guarded_attack(int repeat) {
    const bool sixty = repeat == 2;
    const auto step = [&](u32 p_attack, bool guarding) {
      attack(0, p_attack);
      action(1, guarding ? 0x20000 : 0);
      run(repeat, sixty);
    };
    // Frames 0 to 4 carry attack word 2 (startup), 5 to 7 word 1 (active) and 8 to 19 word 4
    // (recovery). The dummy guards from 5 to 14, so it is free at 15 and the player at 20, which
    // makes the advantage 15 - 20 = -5.
    for (int f = 0; f < 20; ++f) step(f < 5 ? 2 : f < 8 ? 1 : 4, f >= 5 && f < 15);
    // The line is stamped with the first of these neutral frames, when both sides are free again.
    for (int f = 0; f < 5; ++f) step(0, false);
  }
  void place(u32 side, float x, float y, float z) {
    memory.store32(kSideFighters[side] + 1280, std::bit_cast<u32>(x));
    memory.store32(kSideFighters[side] + 1284, std::bit_cast<u32>(y));
    memory.store32(kSideFighters[side] + 1288, std::bit_cast<u32>(z));
  }
};

TEST_F(Meter, AGuardedAttackLogsItsPhasesAndTheAdvantageAtBothRates) {
  for (const int repeat : {1, 2}) {
    close_log();
    open_log();
    frame_meter() = FrameMeter{};
    const kelprun::u64 start = frame;
    guarded_attack(repeat);
    const kelprun::u64 end = start + 20 * repeat;  // the first frame after the exchange
    EXPECT_EQ(logged(), std::to_string(end) + ",5,3,12,64,0,0,0,0,0,1,1,-5,1\n") << "rate " << repeat;
    // The meter counts in game frames, so at 60 Hz it holds -10, while the log line above gives -5
    // at both rates.
    EXPECT_EQ(frame_meter().advantage, -5 * repeat);
    EXPECT_TRUE(frame_meter().has_advantage);
    EXPECT_EQ(frame_meter().rate, repeat);
    // The exchange fills 20 cells and the first neutral frame adds one more; the four neutral
    // steps after it add none.
    EXPECT_EQ(frame_meter().cell_count, 21) << "a cell a 30 Hz frame, with the first neutral one";
    EXPECT_EQ(frame_meter().player.cells[0], kStartup);
    EXPECT_EQ(frame_meter().player.cells[5], kActive);
    EXPECT_EQ(frame_meter().player.cells[19], kRecovery);
    EXPECT_EQ(frame_meter().opponent.cells[5], kGuard);
    EXPECT_EQ(frame_meter().opponent.cells[15], kNeutral);
  }
}

TEST_F(Meter, TheTimelineScrollsAfter72CellsAndRestartsAfterAnIdleSpell) {
  attack(0, 2);
  run(70);
  attack(0, 1);
  run(5);
  // 70 startup and 5 active frames make 75 cells, three more than fit. The five active ones
  // therefore take cells 67 to 71, and cell 66 is the last startup one.
  EXPECT_EQ(frame_meter().cell_count, 72);
  EXPECT_EQ(frame_meter().player.cells[0], kStartup);
  EXPECT_EQ(frame_meter().player.cells[71], kActive);
  EXPECT_EQ(frame_meter().player.cells[67], kActive) << "the oldest three scrolled out";
  EXPECT_EQ(frame_meter().player.cells[66], kStartup);
  attack(0, 0);
  run(14);
  attack(0, 2);
  run(1);
  EXPECT_EQ(frame_meter().cell_count, 72) << "back within 15 frames: the timeline goes on";
  attack(0, 0);
  run(15);
  attack(0, 2);
  run(1);
  EXPECT_EQ(frame_meter().cell_count, 1) << "after 15 idle frames it starts empty";
}

TEST_F(Meter, NothingMovesWhilePausedOrWithoutTheSecondFighter) {
  // The attack word stays at 2 through both runs, so a frame that was counted by mistake would
  // show up as startup.
  attack(0, 2);
  memory.store32(TALVOK_GUEST_PAUSE_WORD, 1);
  run(3);
  EXPECT_EQ(frame_meter().cell_count, 0);
  memory.store32(TALVOK_GUEST_PAUSE_WORD, 0);
  // Clears the in-use word of slot 1 and leaves its object address in place: the word alone takes
  // the fighter out.
  memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8, 0);
  run(3);
  EXPECT_EQ(frame_meter().player.phases[0], 0);
}

TEST_F(Meter, StatusTextsFollowGuardHeightAndStun) {
  struct Case {
    u32 flags, play;
    float y;
    const char* text;
  };
  // The height limit is inclusive: 0.05 still stands and 0.051 is airborne. Guard wins over
  // height, as the case at 3.0 shows, and a play word of 5 reads as guard even with no flags set.
  const Case cases[] = {{0, 1, 0.05f, "Standing"},     {0, 1, 0.051f, "Airborne"}, {0x100000, 1, 0, "Hit stun"},
                        {0x8000000, 1, 1.0f, "Airborne"}, {0x20000, 1, 3.0f, "Guard"}, {0, 5, 0, "Guard"}};
  place(0, 0, 0, 0);
  for (const Case& c : cases) {
    action(1, c.flags);
    memory.store32(kSideFighters[1] + 544, c.play);
    place(1, 3, c.y, 4);
    update_training_status(memory, frame++);
    EXPECT_EQ(training_status().text, c.text) << c.flags << " y " << c.y;
    // The sides are 3 apart in x and 4 in z, so the distance is 5 whatever the dummy's height: it
    // is measured on the ground plane.
    EXPECT_FLOAT_EQ(training_status().distance, 5.0f);
  }
  memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 0);
  update_training_status(memory, frame++);
  EXPECT_EQ(training_status().distance, -1) << "without the player";
}

TEST_F(Meter, ACombosDamageRestartsAfterTwoIdleFramesPerRate) {
  frame_meter().rate = 1;
  // The word at 636 is a running damage total, not the damage of one hit. Repeating a value
  // therefore makes an idle frame, and a combo's damage is the rise since it began.
  const auto hit = [&](int damage) {
    memory.store32(kSideFighters[1] + 636, static_cast<u32>(damage));
    update_training_status(memory, frame++);
  };
  hit(0);
  hit(10);
  hit(25);
  EXPECT_EQ(training_status().combo_damage, 25);
  hit(25);  // one idle frame
  hit(30);
  EXPECT_EQ(training_status().combo_damage, 30) << "one idle frame keeps the combo";
  hit(30);
  hit(30);  // two idle frames end it
  hit(38);
  // The new combo counts from the total at which the last one ended: 38 - 30 = 8, while the
  // maximum keeps 30.
  EXPECT_EQ(training_status().combo_damage, 8);
  EXPECT_EQ(training_status().max_combo, 30);
  action(1, 0x20000);
  hit(38);
  hit(38);
  hit(38);
  action(1, 0);
  hit(40);
  // Three frames without damage would have ended the combo, but the dummy was guarding, so the
  // rise from 38 to 40 adds 2 to the 8.
  EXPECT_EQ(training_status().combo_damage, 10) << "guarding frames are not idle";
  memory.store32(kSideFighters[1] + 528, 0x20);
  hit(60);
  EXPECT_EQ(training_status().combo_damage, 10) << "not counted while the status word has 0x20";
  // Skipping frame numbers breaks the run of updates, which drops the maximum as well as the
  // current combo.
  frame += 5;
  hit(60);
  EXPECT_EQ(training_status().max_combo, 0) << "a run after a gap starts afresh";
}

TEST_F(Meter, ThePanelStepRunsOverTrainingBattlesAndItsSwitchClearsTheMeter) {
  attack(0, 2);
  frame_data_step(memory, frame++, true, false);
  EXPECT_EQ(frame_meter().cell_count, 0) << "not a training battle";
  // The switch is taken over even outside a training battle; only the counting waits for the game
  // mode word.
  EXPECT_TRUE(frame_meter().on);
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
  memory.store32(kSideFighters[1] + 636, 12);
  for (int i = 0; i < 3; ++i) frame_data_step(memory, frame++, true, false);
  EXPECT_EQ(frame_meter().cell_count, 3);
  FrameDataReadout readout = frame_data_readout();
  EXPECT_EQ(readout.startup_frames, 3);
  EXPECT_TRUE(readout.damage_valid);
  EXPECT_EQ(readout.status, "Standing");
  EXPECT_EQ(readout.tick_unit, 1);
  // Nothing but the switch changes here, so the emptied timeline is due to it and not to an idle
  // spell.
  frame_data_step(memory, frame++, false, false);
  EXPECT_EQ(frame_meter().cell_count, 0) << "switching the panel clears the meter";
  EXPECT_FALSE(frame_meter().on);
  EXPECT_EQ(frame_meter().rate, 1);
  frame_data_step(memory, frame++, true, true);
  EXPECT_EQ(frame_data_readout().tick_unit, 2);
}

}  // namespace
}  // namespace talvok
