/*
 * Checks the list of ready-made moves and the two ways they are played: as an actor's input
 * program, advanced one frame by each next_program_input call, and as the key-chosen playback with
 * its loop. Tests collect the button word of each frame and compare the frames at which a bit is
 * held. Timing is therefore counted in calls, with the first call as frame 1.
 */
#include <gtest/gtest.h>

#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_frame.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

class MoveListTest : public testing::Test {
 protected:
  void SetUp() override { viewer_testing::reset_viewer(); }
  void TearDown() override { viewer_testing::reset_viewer(); }

  // The program of actor 0 set to the move, then `frames` words of it.
  static std::vector<u32> play(const std::string& name, bool mirrored, int frames) {
    for (const ViewerMove& move : viewer_move_list()) {
      // Names end in button symbols, so only their start is compared. Should several moves begin
      // alike, the last one is played; should none, the actor keeps the program it had.
      if (move.name.rfind(name, 0) != 0) continue;
      // The two zeros start the program at its first step with no frames used.
      director_state().actor_programs[0] = ActorInputProgram{move.steps, 0, 0, mirrored};
    }
    std::vector<u32> words;
    for (int i = 0; i < frames; ++i) words.push_back(next_program_input(0));
    return words;
  }

  // The 1-based frames at which the word holds the bit.
  static std::vector<int> frames_with(const std::vector<u32>& words, u32 bit) {
    std::vector<int> frames;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] & bit) frames.push_back(static_cast<int>(i) + 1);
    }
    return frames;
  }
};

TEST_F(MoveListTest, EighteenMovesWithTheirNames) {
  const std::vector<ViewerMove>& moves = viewer_move_list();
  ASSERT_EQ(moves.size(), 18u);
  // Equal addresses show that the list is made once, so references to it stay good between calls.
  EXPECT_EQ(&moves, &viewer_move_list());
  EXPECT_EQ(moves[5].name, "Light attack  \xC3\x97");
  EXPECT_EQ(moves[1].name, "Walk forward  \xE2\x86\x92");
  EXPECT_EQ(moves[16].name, "Spirit art 2  \xE2\x96\xA1 + \xE2\x96\xB3");
  // Both shoulder bits, 0x0100 and 0x0200, sit in one step and are pressed together.
  EXPECT_EQ(moves[17].steps[0].buttons, 0x0300u);
}

TEST_F(MoveListTest, LightChainGivesCrossThreeTimesIn98Frames) {
  const std::vector<u32> words = play("Light chain", true, 120);
  std::vector<int> expected;
  // A press lasts 4 frames and the next begins 16 after it. The last press ends at frame 36, which
  // leaves 62 empty frames of the 98.
  for (int start : {1, 17, 33}) {
    for (int f = start; f < start + 4; ++f) expected.push_back(f);
  }
  EXPECT_EQ(frames_with(words, 0x4000), expected);
  const ActorInputProgram& program = director_state().actor_programs[0];
  EXPECT_GE(program.step, program.steps.size());
  // The 98 frames are given (the last step counted out), then nothing for ever.
  director_state().actor_programs[0] = ActorInputProgram{make_chain_steps(0x4000, 3), 0, 0, false};
  int given = 0;
  // The limit of 500 ends the loop should the program not finish.
  while (director_state().actor_programs[0].step < director_state().actor_programs[0].steps.size() && given < 500) {
    next_program_input(0);
    ++given;
  }
  EXPECT_EQ(given, 99);  // the 99th call finds the program finished
}

TEST_F(MoveListTest, IdleFinishesAfter120Frames) {
  // The step moves on in the call after its last frame, so the 121st call is needed to bring it to
  // 1.
  const std::vector<u32> words = play("Idle", false, 121);
  EXPECT_EQ(frames_with(words, 0xFFFFFFFF), std::vector<int>{});
  const ActorInputProgram& program = director_state().actor_programs[0];
  EXPECT_EQ(program.step, 1u);
}

TEST_F(MoveListTest, DashIsMirroredForAnActorFacingTheNegativeWay) {
  struct Case {
    bool pose_known;
    float degrees;
    bool mirrored;
    u32 forward;
  };
  // The swap needs all three: a mirrored program, a known pose and an actor facing the negative
  // way. At 270 degrees 0x0020 becomes 0x0080; if one is lacking the bit stays.
  for (const Case& c : {Case{true, 90, true, 0x0020}, Case{true, 270, true, 0x0080}, Case{false, 0, true, 0x0020},
                        Case{true, 270, false, 0x0020}}) {
    viewer_links().actor_pose = [&](int, ViewerActorPose& pose) {
      pose.degrees = c.degrees;
      return c.pose_known;
    };
    const std::vector<u32> words = play("Dash", c.mirrored, 76);
    // A tap of 3 frames, a gap of 3 and a hold of 30, which ends at frame 36.
    std::vector<int> expected{1, 2, 3};
    for (int f = 7; f <= 36; ++f) expected.push_back(f);
    EXPECT_EQ(frames_with(words, c.forward), expected) << c.degrees;
    // The XOR gives the opposite direction, 0x0020 for 0x0080 and back, which must not appear at
    // all.
    EXPECT_EQ(frames_with(words, c.forward ^ 0x00A0), std::vector<int>{}) << c.degrees;
  }
}

TEST_F(MoveListTest, AProgramSetDuringAnotherStartsFromItsFirstStep) {
  // Stops part way, so that a step or frame count left over would show in the new program.
  play("Strong attack", false, 10);
  director_state().actor_programs[0] = ActorInputProgram{{{0x0040, 2}}, 0, 0, true};
  EXPECT_EQ(next_program_input(0), 0x0040u);
  EXPECT_EQ(next_program_input(0), 0x0040u);
  EXPECT_EQ(next_program_input(0), 0u);
}

TEST_F(MoveListTest, ProgramButtonsBecomeTheFighterInputWord) {
  struct Case {
    u32 buttons;
    bool positive;
    u32 word;
  };
  // The two sideways bits depend on the facing: 0x0020 gives 8 when positive and 4 when not, and
  // 0x0080 the reverse. In 0xA060 four buttons combine into 0x56, and a button without a
  // counterpart gives 0.
  for (const Case& c : {Case{0x0010, true, 0x1}, Case{0x0040, true, 0x2}, Case{0x8000, true, 0x10},
                        Case{0x1000, true, 0x20}, Case{0x2000, true, 0x40}, Case{0x4000, true, 0x80},
                        Case{0x0100, true, 0x1000000}, Case{0x0200, true, 0x2000000}, Case{0x0020, true, 8},
                        Case{0x0020, false, 4}, Case{0x0080, true, 4}, Case{0x0080, false, 8},
                        Case{0xA060, false, 0x10 | 0x40 | 0x2 | 4}, Case{0x0001, true, 0}}) {
    EXPECT_EQ(program_buttons_to_actor_input(c.buttons, c.positive), c.word) << std::hex << c.buttons;
  }
}

TEST_F(MoveListTest, KeyChosenMovePlaybackLoopsAfterAPause) {
  viewer_state().move_index = 4;  // Jump: triangle for 4, nothing for 70
  viewer_state().move_loop = true;
  play_move_from_start();
  std::vector<u32> words;
  // The repeat starts at 74 + 1 + 20 + 1 = 96.
  for (int i = 0; i < 100; ++i) words.push_back(move_playback_buttons());
  // 74 frames of the move, the end frame, 20 paused frames, then the move again.
  EXPECT_EQ(frames_with(words, 0x1000), (std::vector<int>{1, 2, 3, 4, 96, 97, 98, 99}));
  viewer_state().move_loop = false;
  // Five frames of the second round are used; the other 69 and the end frame fit in 80 calls.
  for (int i = 0; i < 80; ++i) move_playback_buttons();
  EXPECT_FALSE(viewer_state().move_playing);
}

}  // namespace
}  // namespace talvok
