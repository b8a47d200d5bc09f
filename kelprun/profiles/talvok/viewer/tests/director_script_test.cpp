/*
 * Checks how script text becomes a sorted cue list with its cast, stage and reports, and what
 * loading a script does to the viewer. A table of texts goes straight to parse_director_script;
 * the other tests write real files into a temporary program folder. Loading reads the file into
 * director_state(), compares its cast and stage with the scene in viewer_state(), and then starts,
 * arms or asks for a reload. The last test takes the same way through the installed hooks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_setup.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::CueSeen;
using viewer_testing::ScopedEnv;
using viewer_testing::TempFolder;

// Copies the cues into a comparable form, so one check covers the whole list with its order and
// line numbers.
std::vector<CueSeen> seen(const std::vector<DirectorCue>& cues) {
  std::vector<CueSeen> out;
  for (const DirectorCue& cue : cues) out.push_back({cue.time, cue.word, cue.args, cue.line});
  return out;
}

struct ScriptCase {
  const char* name;
  const char* text;
  std::vector<CueSeen> cues;
  std::string cast1, cast2;
  // 0 when the text gives no stage or a word that is no number.
  kelprun::u32 stage;
  bool intro;
  std::vector<std::string> reports;
};

TEST(DirectorScript, LinesReadAsTheFileFormatSays) {
  const ScriptCase cases[] = {
      {"comments and blanks only", "# a scene\n\n   \t\n# cast abc\n", {}, "", "", 0, false, {}},
      {"a time alone adds nothing", "2.5\n", {}, "", "", 0, false, {}},
      {"start alone is reported", "start\n", {}, "", "", 0, false, {"[director] line 1 not understood: start"}},
      {"capital keywords and codes", "CAST ABC DEF\nSTAGE 12\nSTART Intro\n", {}, "abc", "def", 12, true, {}},
      {"one code leaves the second empty", "cast Abc\n", {}, "abc", "", 0, false, {}},
      {"a stage word that is no number", "stage twelve\nstage 7x\n", {}, "", "", 7, false, {}},
      {"a later start replaces", "start intro\nstart now\n", {}, "", "", 0, false, {}},
      {"a unit letter makes no time", "2.5s move 1 light\n", {}, "", "", 0, false,
       {"[director] line 1 not understood: 2.5s move 1 light"}},
      {"nan and inf are no times", "nan end\ninf end\n-infinity end\n", {}, "", "", 0, false,
       {"[director] line 1 not understood: nan end", "[director] line 2 not understood: inf end",
        "[director] line 3 not understood: -infinity end"}},
      {"the comment goes before the report", "wave hello # to all\n", {}, "", "", 0, false,
       {"[director] line 1 not understood: wave hello "}},
      {"equal times keep the file's order, time 0 after 5 first",
       "5 end\n1 hud off\n\n# note\n0 MOVE 1 Light Attack\r\n1 panel\n",
       {{0, "move", {"1", "Light", "Attack"}, 5}, {1, "hud", {"off"}, 2}, {1, "panel", {}, 6}, {5, "end", {}, 1}},
       "", "", 0, false, {}},
      {"negative times and a last line without a line feed", "-1 clean\n0.5\tfov 60", {{-1, "clean", {}, 1}, {0.5, "fov", {"60"}, 2}},
       "", "", 0, false, {}},
  };
  for (const ScriptCase& c : cases) {
    const DirectorScript script = parse_director_script(c.text);
    EXPECT_EQ(seen(script.cues), c.cues) << c.name;
    EXPECT_EQ(script.cast1, c.cast1) << c.name;
    EXPECT_EQ(script.cast2, c.cast2) << c.name;
    EXPECT_EQ(script.script_stage, c.stage) << c.name;
    EXPECT_EQ(script.start_intro, c.intro) << c.name;
    EXPECT_EQ(script.reports, c.reports) << c.name;
  }
}

class DirectorLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    ViewerState& viewer = viewer_state();
    viewer.program_folder = folder_.path();
    // The current scene that a script is compared with: one character, an empty second one and
    // stage 3.
    viewer.character = "abc";
    viewer.stage = 3;
    // Reads the member at each call, so a test can switch the battle on or off after SetUp.
    viewer_links().battle_active = [this] { return battle_; };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_.path() / name, std::ios::binary) << text;
  }
  std::string load(const std::string& name) {
    testing::internal::CaptureStdout();
    load_director_script(folder_.path() / name);
    return testing::internal::GetCapturedStdout();
  }
  bool battle_ = false;
  TempFolder folder_{"director_load"};
};

TEST_F(DirectorLoadTest, AScriptReplacesTheLastAndAMissingOneKeepsIt) {
  // Sets every field that the comments in b.txt must then clear, so a value left over from the
  // last script would show.
  write("a.txt", "cast xyz\nstage 4\nstart intro\n1 end\n");
  write("b.txt", "# nothing but comments\n");
  std::string error;
  ASSERT_TRUE(read_director_script(folder_.path() / "a.txt", error));
  EXPECT_EQ(director_state().cues.size(), 1u);
  ASSERT_TRUE(read_director_script(folder_.path() / "b.txt", error));
  EXPECT_TRUE(director_state().cues.empty());
  EXPECT_EQ(director_state().cast1, "");
  EXPECT_EQ(director_state().script_stage, 0u);
  EXPECT_FALSE(director_state().start_intro);
  ASSERT_TRUE(read_director_script(folder_.path() / "a.txt", error));
  // The error gives the file name without its folder, and the state still holds all of a.txt, its
  // path included.
  EXPECT_FALSE(read_director_script(folder_.path() / "gone" / "missing.txt", error));
  EXPECT_EQ(error, "no missing.txt beside the viewer");
  EXPECT_EQ(director_state().cues.size(), 1u);
  EXPECT_EQ(director_state().cast1, "xyz");
  EXPECT_EQ(director_state().script_path, folder_.path() / "a.txt");
}

TEST_F(DirectorLoadTest, TheExampleIsCopiedOnlyForAMissingDirectorTxt) {
  // The example is there from the start, so the first load shows that another name does not get a
  // copy of it.
  write("director-example.txt", "1 end\n");
  const std::string other = load("scene.txt");
  EXPECT_EQ(other, "[viewer] Director: no scene.txt beside the viewer\n");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "scene.txt"));
  EXPECT_FALSE(director_state().armed);

  EXPECT_EQ(load("director.txt"), "[viewer] Director: director.txt\n");
  EXPECT_EQ(read_text_file(folder_.path() / "director.txt"), "1 end\n");
  EXPECT_TRUE(director_state().armed);
  EXPECT_EQ(director_state().script_path, folder_.path() / "director.txt");

  // A script already there is not replaced.
  write("director.txt", "2 loop\n");
  // Cleared by hand, since the load before had armed the director.
  director_state().armed = false;
  load("director.txt");
  EXPECT_EQ(director_state().cues[0].word, "loop");

  std::filesystem::remove(folder_.path() / "director.txt");
  std::filesystem::remove(folder_.path() / "director-example.txt");
  EXPECT_EQ(load("director.txt"), "[viewer] Director: no director.txt beside the viewer\n");
}

TEST_F(DirectorLoadTest, TheSceneChangeRuleArmsReloadsOrStartsAtOnce) {
  struct Case {
    const char* name;
    const char* script;
    bool battle;
    int ready;
    const char* notice;
    bool armed, running, leave;
    std::string character, character2;
    int stage;
  };
  // Five ready frames let the table test both sides of the limit: 5 starts the script, 4 only arms
  // it.
  ScopedEnv env{{"TALVOK_VIEWER_READY_FRAMES", "5"}};
  // "cast abc abc" is the same scene although the second character is empty, because an empty one
  // stands for the first again. A new scene is written to the viewer state in any case, but
  // leaving is requested only in a battle. "start intro" reloads even the same scene, as the intro
  // has to play again.
  const Case cases[] = {
      {"same scene, actors ready: at once", "1 end\n", true, 5, "[viewer] Director: s.txt\n", false, true, false, "abc",
       "", 3},
      {"same scene, not ready yet: armed", "cast abc abc\nstage 3\n", true, 4, "[viewer] Director: s.txt\n", true, false,
       false, "abc", "", 3},
      {"intro in the same scene reloads", "start intro\n", true, 9,
       "[viewer] Director: s.txt (loading the scene)\n", true, false, true, "abc", "", 3},
      {"another cast in a battle reloads", "cast DEF ghi\nstage 8\n", true, 9,
       "[viewer] Director: s.txt (loading the scene)\n", true, false, true, "def", "ghi", 8},
      {"another stage without a battle sets the next scene", "stage 8\n", false, 0,
       "[viewer] Director: s.txt (loading the scene)\n", true, false, false, "abc", "", 8},
      {"same scene without a battle only arms", "", false, 0, "[viewer] Director: s.txt\n", true, false, false, "abc",
       "", 3},
  };
  for (const Case& c : cases) {
    // Resets the viewer, so the ready count must be set after it.
    SetUp();
    battle_ = c.battle;
    viewer_state().ready_count = c.ready;
    write("s.txt", c.script);
    const std::string log = load("s.txt");
    // Only the first line is compared, because a script that starts at once may log more. Without
    // a line feed, npos + 1 wraps to 0 and the check fails on an empty text.
    EXPECT_EQ(log.substr(0, log.find('\n') + 1), c.notice) << c.name;
    EXPECT_EQ(director_state().armed, c.armed) << c.name;
    EXPECT_EQ(director_state().running, c.running) << c.name;
    EXPECT_EQ(viewer_state().leave_requested, c.leave) << c.name;
    EXPECT_EQ(viewer_state().character, c.character) << c.name;
    EXPECT_EQ(viewer_state().character2, c.character2) << c.name;
    EXPECT_EQ(viewer_state().stage, c.stage) << c.name;
  }
}

TEST_F(DirectorLoadTest, TheProgramsHooksReachTheDirector) {
  install_director();
  write("director.txt", "1 end\n");
  const ViewerDirectorHooks& hooks = viewer_director_hooks();
  // ASSERT stops the test here if a hook is empty, since two of them are called below.
  ASSERT_TRUE(hooks.read_director_script && hooks.build_command_line_cues && hooks.director_step &&
              hooks.stop_director && hooks.load_director_script && hooks.capture_director_view);
  testing::internal::CaptureStdout();
  hooks.load_director_script(folder_.path() / "director.txt");
  // There is no battle, so the script is armed and not running; stopping still reports and disarms
  // it.
  hooks.stop_director("P");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[viewer] Director: director.txt\n[director] stopped: P\n");
  EXPECT_FALSE(director_state().armed);
}

}  // namespace
}  // namespace talvok
