/*
 * Plays single director cues through parse_director_script and parse_director_cue and checks the
 * printed log, the calls that reach the ViewerLinks and the state behind director_state(),
 * viewer_state() and viewer_faces(). The fixture puts lambdas in the links that record their
 * arguments and answer with values a test can change. State and records carry over from one cue to
 * the next within a test, so many expectations depend on the order of the cues.
 */
#include <gtest/gtest.h>

#include "talvok/viewer/director.h"
#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_frame.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using Six = std::array<float, 6>;

class DirectorCuesTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    ViewerLinks& links = viewer_links();
    links.place_actor = [this](int actor, float x, float y, float z, float degrees) {
      // The actor is counted from 0 here and from 1 in the script, and the last number is filler.
      // A refused placing is recorded too, because the push comes before the answer.
      places_.push_back({static_cast<float>(actor), x, y, z, degrees, 0});
      return placeable_;
    };
    links.actor_pose = [this](int row, ViewerActorPose& pose) {
      // The pose is filled in even when the answer is false, so a cue that ignored the answer
      // would take this facing instead of 0.
      pose = {0, 0, 0, row == 0 ? 90.0f : facing_};
      return poses_;
    };
    links.current_camera_pose = [](std::array<float, 3>& position, std::array<float, 3>& direction) {
      position = {0, 2, 10};
      direction = {0, 0, -1};
      return true;
    };
    links.set_camera_override = [this](bool on, const std::array<float, 3>& eye, const std::array<float, 3>& target) {
      // Giving the camera back is recorded as six times -1, whatever eye and target come with it.
      overrides_.push_back(on ? Six{eye[0], eye[1], eye[2], target[0], target[1], target[2]} : Six{-1, -1, -1, -1, -1, -1});
    };
    links.set_fov_override = [this](float degrees) { fovs_.push_back(degrees); };
    links.set_free_camera = [this](bool on) { free_.push_back(on); };
    links.set_hide_game_hud = [this](bool on) { hud_.push_back(on); };
    links.set_hide_overlay = [this](bool on) { overlay_.push_back(on); };
    links.frame_meter_on = [] { return true; };
    links.set_frame_data_display = [this](bool on) { frame_data_.push_back(on); };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }

  // The log of one cue given as a script line.
  std::string play(const std::string& line) {
    const DirectorScript script = parse_director_script(line);
    // A line that is not understood gives no cue, and EXPECT does not stop the test, so the check
    // for an empty list below must stay.
    EXPECT_EQ(script.cues.size(), 1u) << line;
    testing::internal::CaptureStdout();
    if (!script.cues.empty()) parse_director_cue(script.cues[0]);
    return testing::internal::GetCapturedStdout();
  }
  const ActorInputProgram& program(int actor) const { return director_state().actor_programs[static_cast<std::size_t>(actor)]; }

  std::vector<Six> places_, overrides_;
  std::vector<float> fovs_;
  std::vector<bool> free_, hud_, overlay_, frame_data_;
  bool placeable_ = true, poses_ = true;
  // The facing of actor 2; actor 1 always faces 90 degrees.
  float facing_ = 270;
};

struct LogCase {
  const char* line;
  const char* log;
};

TEST_F(DirectorCuesTest, PlacePutsAnActorWithItsFacingOrRefuses) {
  EXPECT_EQ(play("0 place 2 1 2 3 45"), "");
  EXPECT_EQ(play("0 place 1 1.5 x nan"), "");                // words that are no numbers give 0
  EXPECT_EQ(play("0 place 2 0 0 0 inf"), "");                // no facing number: the actor's own
  poses_ = false;
  EXPECT_EQ(play("0 place 1 0 0 0"), "");                    // and 0 when that cannot be read
  // The second line names no facing and gets the 90 of actor 1. The third gets the 270 of actor 2.
  EXPECT_EQ(places_, (std::vector<Six>{{1, 1, 2, 3, 45, 0}, {0, 1.5f, 0, 0, 90, 0}, {1, 0, 0, 0, 270, 0}, {0, 0, 0, 0, 0, 0}}));
  placeable_ = false;
  const char* usage = "[director] line 1 (place): place <1|2> <x> <y> <z> [<degrees>]\n";
  const LogCase cases[] = {
      {"0 place 1 0 0 0", "[director] line 1 (place): the actor is not there yet\n"},
      {"0 place 3 0 0 0", usage},
      {"0 place 0 0 0 0", usage},
      {"0 place 1 0 0", usage},
      {"0 place", usage},
  };
  for (const LogCase& c : cases) EXPECT_EQ(play(c.line), c.log) << c.line;
  // Four placings from above and the one the link refused; the lines that got the usage text never
  // reached the link.
  EXPECT_EQ(places_.size(), 5u);
  viewer_state().character3 = "thr";  // four actors take 3 and 4
  // The link still refuses, so this message shows that actor 4 passed the check of the actor
  // number.
  EXPECT_EQ(play("0 place 4 0 0 0"), "[director] line 1 (place): the actor is not there yet\n");
  EXPECT_EQ(play("0 place 5 0 0 0"), usage);
}

TEST_F(DirectorCuesTest, CameraSetsGlidesOrGivesTheViewBack) {
  const char* usage = "[director] line 1 (camera): camera <ex> <ey> <ez> <tx> <ty> <tz> [<seconds>], or camera game\n";
  EXPECT_EQ(play("0 camera 1 2 3 4 5"), usage);
  EXPECT_EQ(play("0 camera"), usage);
  EXPECT_TRUE(overrides_.empty());
  // Seconds 0, negative or a word: set at once.
  for (const char* line : {"0 camera 1 2 3 4 5 6 0", "0 camera 1 2 3 4 5 6 -1", "0 camera 1 2 3 4 5 6 soon"}) {
    overrides_.clear();
    EXPECT_EQ(play(line), "") << line;
    EXPECT_EQ(overrides_, (std::vector<Six>{{1, 2, 3, 4, 5, 6}})) << line;
    EXPECT_TRUE(director_state().camera_held);
    EXPECT_EQ(director_state().glide_frames, 0);
  }
  // "game" releases it, and gives the free camera back when that switch is on.
  viewer_state().free_camera = true;
  overrides_.clear();
  EXPECT_EQ(play("0 camera GAME"), "");
  EXPECT_EQ(overrides_, (std::vector<Six>{{-1, -1, -1, -1, -1, -1}}));
  EXPECT_EQ(free_, std::vector<bool>{true});
  EXPECT_FALSE(director_state().camera_held);
  EXPECT_EQ(play("0 camera game"), "");  // not held: nothing
  // The count stays at the one release from before.
  EXPECT_EQ(overrides_.size(), 1u);

  // The first glide starts from the game's view, the target at the new pair's distance.
  viewer_state().frame_count = 77;
  overrides_.clear();
  // 0.01 s is 0.6 of a frame at 60 frames a second, and the glide still gets 1 frame.
  EXPECT_EQ(play("0 camera 0 1 0 0 1 -3 0.01"), "");
  // The cue only sets the glide up; the camera moves in the director's steps.
  EXPECT_TRUE(overrides_.empty());
  EXPECT_EQ(director_state().glide_frames, 1);
  EXPECT_EQ(director_state().glide_start_frame, 77u);
  // The new eye and target are 3 apart, so the start target lies 3 along the view direction from
  // the eye: z is 10 - 3 = 7.
  EXPECT_EQ(director_state().glide_from, (Six{0, 2, 10, 0, 2, 7}));
  EXPECT_EQ(director_state().glide_to, (Six{0, 1, 0, 0, 1, -3}));
  // Eye and target 0.1 or less apart: 4 in front. A held camera glides from its pose.
  director_state().camera_held = false;
  play("0 camera 0 1 0 0 1 0.05 1.5");
  EXPECT_EQ(director_state().glide_from, (Six{0, 2, 10, 0, 2, 6}));
  EXPECT_EQ(director_state().glide_frames, 90);
  // The glide above left the camera held, so the next one starts from this pose and not from the
  // game's view.
  director_state().camera_pose = {9, 9, 9, 8, 8, 8};
  // 1e300 seconds in frames does not fit an int, and converting such a double is undefined, so the
  // cap has to come before the conversion.
  play("0 camera 1 1 1 2 2 2 1e300");
  EXPECT_EQ(director_state().glide_from, (Six{9, 9, 9, 8, 8, 8}));
  EXPECT_EQ(director_state().glide_frames, 2147483647);  // capped, no overflow
}

TEST_F(DirectorCuesTest, MovePicksByNameOrPosition) {
  struct Case {
    const char* line;
    const char* log;
    int move;  // -1: no program
  };
  // Names match in any case and as a whole: "light" is move 5 and "LIGHT chain" move 6. A number
  // is a position counted from 0 with its fraction dropped, so 17.9 picks 17, the last one. The
  // report shows the name in lower case.
  const Case cases[] = {
      {"0 move 1 light", "", 5},
      {"0 move 2 LIGHT chain", "", 6},
      {"0 move 1 0", "", 0},
      {"0 move 1 17.9", "", 17},
      {"0 move 1 18", "[director] line 1 (move): no move \"18\" in the list\n", -1},
      {"0 move 1 Kick", "[director] line 1 (move): no move \"kick\" in the list\n", -1},
      {"0 move 1", "[director] line 1 (move): move <1|2> <move name or number>\n", -1},
      {"0 move 3 idle", "[director] line 1 (move): move <1|2> <move name or number>\n", -1},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that a refused move cannot pass or fail on the program of the case
    // before.
    director_state().actor_programs = {};
    EXPECT_EQ(play(c.line), c.log) << c.line;
    // Character 7 is the actor's digit after "0 move ". Actor 3 has no program to look at, so its
    // case checks actor 1.
    const int actor = c.line[7] == '2' ? 1 : 0;
    if (c.move < 0) {
      EXPECT_TRUE(program(actor).steps.empty()) << c.line;
      continue;
    }
    EXPECT_EQ(program(actor).steps.size(), viewer_move_list()[static_cast<std::size_t>(c.move)].steps.size()) << c.line;
    EXPECT_EQ(program(actor).steps[0].buttons, viewer_move_list()[static_cast<std::size_t>(c.move)].steps[0].buttons);
    EXPECT_TRUE(program(actor).mirrored);
  }
}

TEST_F(DirectorCuesTest, ButtonsHoldTheirBitsWithForwardMirrored) {
  struct Case {
    const char* line;
    const char* log;
    kelprun::u32 bits;
    int frames;
    bool mirrored;
  };
  // Bits of the named buttons are joined, and a frame count below 1 becomes 1. An unknown name is
  // reported as written while the others still count: "Jump+o" keeps 0x2000. The empty part in
  // "up++jump" and the word "none" add nothing. Only forward or back makes the program mirrored.
  const Case cases[] = {
      {"0 buttons 1 0 square+cross", "", 0xC000, 1, false},
      {"0 buttons 2 30 forward+square", "", 0x8020, 30, true},
      {"0 buttons 1 12 up++jump", "[director] line 1 (buttons): no button \"jump\"\n", 0x0010, 12, false},
      {"0 buttons 1 5 BACK+L+r+none extra", "", 0x0380, 5, true},
      {"0 buttons 1 -4 Jump+o", "[director] line 1 (buttons): no button \"Jump\"\n", 0x2000, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play(c.line), c.log) << c.line;
    const ActorInputProgram& p = program(c.line[10] == '2' ? 1 : 0);
    ASSERT_EQ(p.steps.size(), 1u) << c.line;
    EXPECT_EQ(p.steps[0].buttons, c.bits) << c.line;
    EXPECT_EQ(p.steps[0].frames, c.frames) << c.line;
    EXPECT_EQ(p.mirrored, c.mirrored) << c.line;
  }
  // Mirrored: forward is right while the actor faces the positive way, left when it faces back.
  EXPECT_EQ(next_program_input(1), 0x8080u);  // actor 2 faces 270 degrees
  // The program is still the one from the second case, as the later cases changed actor 1. Only
  // the facing differs, and the input goes from 0x8080 to 0x8020, so the facing must be read for
  // each input and not once when the cue plays.
  facing_ = 90;
  EXPECT_EQ(next_program_input(1), 0x8020u);
  EXPECT_EQ(play("0 buttons 1 2"), "[director] line 1 (buttons): buttons <1|2> <frames> <button+button...>\n");
}

TEST_F(DirectorCuesTest, EyesAndSpeakChangeTheFirstTwoFaces) {
  std::array<FaceSet, 2>& faces = viewer_faces();
  // The first face gets eye sheets but no mouth sheets, which the last speak cue needs for its
  // refusal.
  faces[0].eye_sheets.resize(2);
  faces[1].mouth_sheets.resize(3);
  faces[1].mouth_sheets[0].addresses = {0x08900000};
  faces[1].mouth_sheets[2].addresses = {0x08900400};
  struct Case {
    const char* line;
    const char* log;
    int expression;
  };
  // The order matters. A number out of range is reported but still clamped: 9 comes after "game"
  // had set 0 and gives 2, the number of sheets, and -1 gives 0.
  const Case eyes[] = {
      {"0 eyes 1 2", "", 2},
      {"0 eyes 1 game", "", 0},
      {"0 eyes 1 9", "[director] line 1 (eyes): this character has 2 eye sheets\n", 2},
      {"0 eyes 1 0", "", 0},
      {"0 eyes 1 -1", "[director] line 1 (eyes): this character has 2 eye sheets\n", 0},
  };
  for (const Case& c : eyes) {
    EXPECT_EQ(play(c.line), c.log) << c.line;
    EXPECT_EQ(faces[0].expression, c.expression) << c.line;
  }
  // A third character lets place take actor 3, but these two cues still stop at 2.
  viewer_state().character3 = "thr";
  EXPECT_EQ(play("0 eyes 3 1"), "[director] line 1 (eyes): eyes <1|2> <n|game>\n");
  EXPECT_EQ(play("0 speak 3 on"), "[director] line 1 (speak): speak <1|2> on|off\n");
  EXPECT_EQ(play("0 speak 2 ON"), "");
  EXPECT_TRUE(faces[1].speaking);
  EXPECT_EQ(play("0 speak 2 quiet"), "");
  EXPECT_FALSE(faces[1].speaking);
  // Set by hand to show that the refused cue also switches speaking off.
  faces[0].speaking = true;
  EXPECT_EQ(play("0 speak 1 on"), "[director] line 1 (speak): this character has no mouth sheets\n");
  EXPECT_FALSE(faces[0].speaking);
}

TEST_F(DirectorCuesTest, TheSwitchesAndFieldOfView) {
  viewer_state().panel_hidden = false;
  // Without a word the cue hides the HUD. The link is told to hide and the frame data display to
  // show, so the two lists are opposites.
  play("0 hud");
  play("0 hud on");
  play("0 hud off");
  EXPECT_EQ(hud_, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(frame_data_, (std::vector<bool>{false, true, false}));
  play("0 panel");
  EXPECT_TRUE(viewer_state().panel_hidden);
  play("0 panel On");
  EXPECT_FALSE(viewer_state().panel_hidden);
  play("0 clean");
  EXPECT_TRUE(viewer_state().clean_view && viewer_state().panel_hidden && viewer_state().hud_hidden);
  // Everything is shown again, even the HUD that "hud off" had hidden before: the state from
  // before "clean" is not brought back.
  play("0 clean OFF");
  EXPECT_FALSE(viewer_state().clean_view || viewer_state().panel_hidden || viewer_state().hud_hidden);
  EXPECT_EQ(overlay_, (std::vector<bool>{true, false}));
  for (const char* line : {"0 fov 1", "0 fov 179", "0 fov 60", "0 fov game", "0 fov wide", "0 fov nan"}) {
    EXPECT_EQ(play(line), "") << line;
  }
  // 0 gives the field of view back to the game, and a word that is no number does the same as
  // "game".
  EXPECT_EQ(fovs_, (std::vector<float>{1, 179, 60, 0, 0, 0}));
  EXPECT_EQ(play("0 fov"), "[director] line 1 (fov): fov <degrees|game>\n");
  EXPECT_EQ(play("0 sound"), "[director] line 1 (sound): sound <file.wav>\n");
  EXPECT_EQ(play("0 wave hello"), "[director] line 1 (wave): not a cue\n");
  // The text is kept without its time, and even for a word that is not a cue.
  EXPECT_EQ(director_state().cue_text, "wave hello");
}

TEST_F(DirectorCuesTest, ShotLoopAndEnd) {
  std::vector<std::string> prefixes;
  // The link refers to a local vector, so no shot may be requested after the test body ends.
  viewer_links().request_pass_shot = [&](const std::filesystem::path& prefix, kelprun::u64, kelprun::u64, bool) {
    prefixes.push_back(prefix.string());
  };
  director_state().script_path = "/scenes/one/director.txt";
  viewer_state().frame_count = 40;
  // The words are joined with a space and put after the script's folder; the absolute path below
  // stays as it is. The script itself need not exist.
  EXPECT_EQ(play("0 shot stills/my shot"), "[viewer] pass shot at frame 40: /scenes/one/stills/my shot\n");
  play("0 shot /abs/p");
  EXPECT_EQ(prefixes, (std::vector<std::string>{"/scenes/one/stills/my shot", "/abs/p"}));
  EXPECT_TRUE(pass_shot_request().pass_shot_by_director);
  // Seven blank cues that are never played. Their count lets "end" show that it moves next_cue
  // past the last one, while "loop" goes to 0 and starts the clock at the current frame.
  director_state().cues.resize(7);
  director_state().next_cue = 3;
  play("0 loop");
  EXPECT_EQ(director_state().next_cue, 0u);
  EXPECT_EQ(director_state().start_frame, 40u);
  play("0 end");
  EXPECT_EQ(director_state().next_cue, 7u);
  EXPECT_EQ(button_bits_by_name("TRIANGLE"), 0x1000u);
  EXPECT_EQ(button_bits_by_name("start"), 0u);
}

}  // namespace
}  // namespace talvok
