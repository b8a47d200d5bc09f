// Sets of versus matches counted by the host: the log lines word for word, the lengths that
// are off, the modes and streams that count nothing, and the next set 300 frames on.
#include "talvok/training/sets.h"

#include <gtest/gtest.h>

#include <string>

#include "kelprun/guest_memory.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// The set tracker, the hooks and the frame number are global, so they are cleared before and after
// a test. Mode 6 with two seated fighters is the local versus battle in which sets count.
struct Sets : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  void SetUp() override {
    reset_set_tracker();
    reset_host_feature_hooks();
    reset_gpu_state();
    memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 6);
    for (u32 n = 0; n < 2; ++n) {
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, 1);
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n + 4, 0x09000000 + 0x10000 * n);
    }
  }
  void TearDown() override {
    reset_set_tracker();
    reset_host_feature_hooks();
    reset_gpu_state();
  }
  // Player entries are 440 bytes long, so this is the word at +340 of the second entry. It decides
  // whether side 1 is called CPU or P2 in the log.
  void cpu_opponent(bool cpu) { memory.store32(TALVOK_GUEST_PLAYER_ENTRIES + 440 + 340, cpu ? 1 : 0); }
  std::string count(int winner, kelprun::u64 frame) {
    // Set before the call because the log line and decided_frame take the frame from here.
    gpu_state().frame_number = frame;
    ::testing::internal::CaptureStdout();
    count_set_match(memory, winner);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(Sets, ASetOfThreeAgainstTheCpuIsLoggedWordForWord) {
  set_tracker().set_length_setting = 3;
  cpu_opponent(true);
  // The length is the number of wins needed, not of matches played: this set takes four matches to
  // reach 3.
  EXPECT_EQ(count(1, 40), "[set] side 1 won a match: P1 0 - 1 CPU, first to 3 (frame 40)\n");
  EXPECT_EQ(count(0, 80), "[set] side 0 won a match: P1 1 - 1 CPU, first to 3 (frame 80)\n");
  EXPECT_EQ(count(1, 120), "[set] side 1 won a match: P1 1 - 2 CPU, first to 3 (frame 120)\n");
  EXPECT_FALSE(set_tracker().decided);
  EXPECT_EQ(count(1, 160),
            "[set] side 1 won a match: P1 1 - 3 CPU, first to 3 (frame 160)\n"
            "[set] CPU won the set 3-1\n");
  EXPECT_TRUE(set_tracker().decided);
  EXPECT_EQ(set_tracker().winner, 1);
  EXPECT_EQ(set_tracker().decided_frame, 160u);
}

TEST_F(Sets, APlayerTwoAndTheNextSetAfterADecidedOne) {
  set_tracker().set_length_setting = 2;
  cpu_opponent(false);
  count(0, 1);
  EXPECT_EQ(count(0, 2),
            "[set] side 0 won a match: P1 2 - 0 P2, first to 2 (frame 2)\n"
            "[set] P1 won the set 2-0\n");
  // The new set starts with this very match, one frame after the decision: the score is 0 - 1 and
  // not 2 - 1. The 300-frame wait applies to sets_frame_step only.
  EXPECT_EQ(count(1, 3), "[set] side 1 won a match: P1 0 - 1 P2, first to 2 (frame 3)\n")
      << "a match after a decided set starts a new one";
}

TEST_F(Sets, NothingIsCountedWhenSetsAreOffOrTheMatchIsNotALocalVersus) {
  struct Case {
    const char* name;
    int length;
    u32 mode;
    bool online, replay;
  };
  const Case cases[] = {
      {"length 1", 1, 6, false, false},      {"length 0", 0, 6, false, false},
      {"training", 3, 8, false, false},      {"arcade", 3, 4, false, false},
      {"online versus", 3, 6, true, false},  {"replay driving the input", 3, 6, false, true},
  };
  for (const Case& c : cases) {
    reset_set_tracker();
    set_tracker().set_length_setting = c.length;
    memory.store32(TALVOK_GUEST_GAME_MODE_WORD, c.mode);
    // Both hooks refer to the case of this pass, so they are installed again each time and must
    // not be called after the loop. TearDown removes them.
    host_feature_hooks().online_versus_active = [&] { return c.online; };
    host_feature_hooks().replay_stream_active = [&] { return c.replay; };
    EXPECT_EQ(count(0, 1), "") << c.name;
    EXPECT_EQ(set_tracker().wins[0], 0) << c.name;
    // Length 0 shows that no set was even started, which a score of 0 alone would not prove.
    EXPECT_EQ(set_tracker().active_length, 0u) << c.name;
  }
}

TEST_F(Sets, NoWinnerStartsTheSetButCountsNothing) {
  set_tracker().set_length_setting = 3;
  EXPECT_EQ(count(-1, 1), "");
  // The length is latched by the first match seen, even one without a winner.
  EXPECT_EQ(set_tracker().active_length, 3u);
  EXPECT_EQ(set_tracker().wins, (std::array<int, 2>{0, 0}));
}

TEST_F(Sets, TheNextSetStartsMoreThan300FramesOnInAnUndecidedBattle) {
  set_tracker().set_length_setting = 2;
  count(1, 1000);
  count(1, 1010);
  ASSERT_TRUE(set_tracker().decided);
  set_tracker().set_length_setting = 4;  // a changed setting takes effect with the next set
  // The set was decided at frame 1010, so 1310 is exactly 300 frames on and 1311 is the first
  // frame that qualifies.
  gpu_state().frame_number = 1310;
  sets_frame_step(memory);
  EXPECT_TRUE(set_tracker().decided) << "exactly 300 frames is not more";
  // Bit 8 marks the match as decided and holds the next set back, however long the wait. Clearing
  // it lets the set start on the same frame number.
  memory.store32(TALVOK_GUEST_MATCH_FLAGS, 8);
  gpu_state().frame_number = 1311;
  sets_frame_step(memory);
  EXPECT_TRUE(set_tracker().decided) << "the old match is still decided";
  memory.store32(TALVOK_GUEST_MATCH_FLAGS, 0);
  sets_frame_step(memory);
  EXPECT_FALSE(set_tracker().decided);
  // The 4 set while the old set was still standing is taken up only now.
  EXPECT_EQ(set_tracker().active_length, 4u);
  EXPECT_EQ(set_tracker().wins, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(set_tracker().winner, -1);
}

TEST_F(Sets, LeavingVersusEndsTheSet) {
  set_tracker().set_length_setting = 3;
  count(0, 1);
  count(1, 2);
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 2);
  ::testing::internal::CaptureStdout();
  sets_frame_step(memory);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[set] the game left versus: the set (P1 1 - 1) is over\n");
  EXPECT_EQ(set_tracker().active_length, 0u);
  ::testing::internal::CaptureStdout();
  // The first step set the active length to 0, so there is no set left to end.
  sets_frame_step(memory);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "once";
}

}  // namespace
}  // namespace talvok
