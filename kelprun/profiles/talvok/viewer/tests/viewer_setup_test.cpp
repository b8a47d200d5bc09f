/*
 * Checks how viewer_setup() turns environment variables, a director script and a command-line
 * scene into the global viewer and director records. A test sets its variables for its own scope,
 * calls run_setup() on a temporary folder and compares the records and sometimes the log. The
 * sources are ranked: the environment is the weakest, a director script that was read replaces its
 * cast and stage, and a command-line scene replaces both. The director is reached through hooks,
 * which are empty unless a test fills them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kelprun/runtime.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_setup.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::ScopedEnv;
using viewer_testing::TempFolder;

// The set-up run with its standard output caught.
std::string run_setup(const std::filesystem::path& folder) {
  // The guest runtime is shared by the whole test program; only the viewer records are fresh for a
  // test.
  kelprun::Runtime& runtime = viewer_testing::test_runtime();
  testing::internal::CaptureStdout();
  viewer_setup(runtime, folder);
  return testing::internal::GetCapturedStdout();
}

class ViewerSetupTest : public testing::Test {
 protected:
  void SetUp() override { viewer_testing::reset_viewer(); }
  void TearDown() override { viewer_testing::reset_viewer(); }
  TempFolder folder_{"setup"};
};

TEST_F(ViewerSetupTest, ModeTurnsOnOnlyForALeadingOne) {
  struct Case {
    const char* value;
    bool on;
  };
  // Only the first character decides: 10 turns the viewer on, the word true does not. The records
  // are not reset between the cases, so the off cases after 10 also show that the set-up writes
  // false and does not just leave the flag alone.
  for (const Case& c : {Case{"1", true}, Case{"10", true}, Case{"0", false}, Case{"true", false}, Case{"", false}}) {
    ScopedEnv env{{"TALVOK_VIEWER", c.value}};
    // A presets file that would fill slot 3 when it were read.
    std::ofstream(folder_.path() / "viewer-presets.cfg") << "3 character=abc\n";
    // Without this, slot 3 filled by an on case would still be used when the off cases look at it.
    // The temporary stream above is already closed here, so its line is on disk.
    viewer_presets() = {};
    const std::string log = run_setup(folder_.path());
    EXPECT_EQ(viewer_state().on, c.on) << c.value;
    EXPECT_EQ(viewer_presets()[3].used, c.on) << c.value;
    EXPECT_EQ(log.find("[viewer] on: ") != std::string::npos, c.on) << c.value;
    // Switched off, the set-up prints nothing at all.
    if (!c.on) EXPECT_EQ(log, "") << c.value;
  }
}

TEST_F(ViewerSetupTest, ScriptedKeysKeepTheirOrderAndSkipPiecesWithoutColon) {
  // Six pieces give four keys: junk and the empty piece have no colon and are dropped. A frame
  // that is not a number, as in x:SHIFT, becomes 0 and its key is kept.
  ScopedEnv env{{"TALVOK_VIEWER", "1"}, {"TALVOK_VIEWER_SCRIPT", "30:SPACE,45:1,junk,,x:SHIFT,99999999999999999999999:F9"}};
  run_setup(folder_.path());
  const std::vector<ScriptedKey>& keys = viewer_state().scripted_keys;
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].frame, 30u);
  EXPECT_EQ(keys[0].key, 32u);
  EXPECT_EQ(keys[1].frame, 45u);
  EXPECT_EQ(keys[1].key, 49u);
  EXPECT_EQ(keys[2].frame, 0u);
  EXPECT_EQ(keys[2].key, 16u);
  EXPECT_EQ(keys[3].frame, ~kelprun::u64{0});  // saturated, not wrapped
  EXPECT_EQ(keys[3].key, 120u);
}

TEST_F(ViewerSetupTest, KeyNames) {
  struct Case {
    const char* name;
    u32 code;
  };
  // Names match in capitals only, so enter gives 0, the code for an unknown name. Letters and
  // digits give their character code, as A gives 65.
  for (const Case& c : {Case{"ENTER", 13}, Case{"SPACE", 32}, Case{"SHIFT", 16}, Case{"F9", 120}, Case{"[", 219},
                        Case{"]", 221}, Case{"-", 189}, Case{"=", 187}, Case{"A", 65}, Case{"1", 49}, Case{"enter", 0},
                        Case{"", 0}, Case{"F10", 0}}) {
    EXPECT_EQ(key_code_from_name(c.name), c.code) << c.name;
  }
}

TEST_F(ViewerSetupTest, CharactersStageAndPathsFromTheEnvironment) {
  ScopedEnv env{{"TALVOK_VIEWER", "1"},
                {"TALVOK_VIEWER_CHARACTER", "abc"},
                {"TALVOK_VIEWER_CHARACTER2", "abc"},
                {"TALVOK_VIEWER_STAGE", "12abc"},
                {"TALVOK_VIEWER_SETUP", "/elsewhere/set.qrnr"}};
  const std::string log = run_setup(folder_.path());
  // Naming one fighter twice leaves the second code empty, yet the log line below still names both
  // actors.
  EXPECT_EQ(viewer_state().character, "abc");
  EXPECT_EQ(viewer_state().character2, "");
  // The leading digits count and the rest is dropped: 12abc is stage 12.
  EXPECT_EQ(viewer_state().stage, 12);
  // The presets, the director script and this path come from the folder handed to the set-up; the
  // set-up variable does not move them.
  EXPECT_EQ(viewer_state().setup4_path, folder_.path() / "viewer-setup4.qrnr");
  EXPECT_EQ(viewer_state().presets_path, folder_.path() / "viewer-presets.cfg");
  EXPECT_EQ(director_state().script_path, folder_.path() / "director.txt");
  EXPECT_EQ(log, "[viewer] on: abc and abc, stage 12, setup /elsewhere/set.qrnr\n");
}

TEST_F(ViewerSetupTest, TheBuiltInCodeAndStageOneWithoutVariables) {
  // ScopedEnv changes only the names it lists, so this test relies on the character, stage and
  // director variables having no value outside it.
  ScopedEnv env{{"TALVOK_VIEWER", "1"}};
  run_setup(folder_.path());
  EXPECT_EQ(viewer_state().character, default_character_code());
  EXPECT_EQ(default_character_code().size(), 3u);
  EXPECT_EQ(left_out_codes().size(), 6u);
  EXPECT_EQ(viewer_state().stage, 1);
  EXPECT_FALSE(director_state().armed);
}

// The director's reader fills the cast and stage it read; the command-line scene then wins.
TEST_F(ViewerSetupTest, CommandLineSceneWinsOverTheDirectorScript) {
  // The cast env and stage 3 are there to be beaten; neither may show up in the checks below.
  ScopedEnv env{{"TALVOK_VIEWER", "1"}, {"TALVOK_VIEWER_DIRECTOR", "/scripts/scene.txt"},
                {"TALVOK_VIEWER_CHARACTER", "env"}, {"TALVOK_VIEWER_STAGE", "3"}};
  int cues_built = 0;
  // Stands in for the script reader, which hands its results over through the director's records
  // and reports success by its return value.
  viewer_director_hooks().read_director_script = [](const std::filesystem::path& path, std::string&) {
    director_state().cast1 = "dir";
    director_state().cast2 = "dir";
    director_state().script_stage = 7;
    director_state().script_path = path;
    return true;
  };
  viewer_director_hooks().build_command_line_cues = [&] { ++cues_built; };

  run_setup(folder_.path());
  EXPECT_EQ(viewer_state().character, "dir");
  EXPECT_EQ(viewer_state().character2, "");  // the same code twice
  EXPECT_EQ(viewer_state().stage, 7);
  EXPECT_TRUE(director_state().armed);
  // Cues are built only for a command-line scene, and none is present yet.
  EXPECT_EQ(cues_built, 0);

  // The viewer is not reset between the three runs. The script is read again in each, so its cast
  // and stage 7 are offered anew and the scene has to win again.
  command_line_scene().present = true;
  command_line_scene().codes = {"one", "", "", ""};
  command_line_scene().stage = 9;
  run_setup(folder_.path());
  EXPECT_EQ(viewer_state().character, "one");
  EXPECT_EQ(viewer_state().character2, "");
  EXPECT_EQ(viewer_state().stage, 9);
  EXPECT_EQ(command_line_scene().codes[1], "one");  // written back as actor 1's code
  EXPECT_EQ(cues_built, 1);
  EXPECT_TRUE(director_state().armed);

  // A scene stage of 0 keeps the director's; a second code differing from the first stays.
  command_line_scene().codes = {"one", "two", "thr", "fou"};
  // 0 means that the scene names no stage, so the 7 read from the script stays.
  command_line_scene().stage = 0;
  run_setup(folder_.path());
  EXPECT_EQ(viewer_state().character2, "two");
  EXPECT_EQ(viewer_state().stage, 7);
  EXPECT_EQ(viewer_state().character3, "thr");
  EXPECT_EQ(viewer_state().character4, "fou");
}

TEST_F(ViewerSetupTest, AFailedDirectorScriptIsLoggedAndLeavesTheEnvironmentsCast) {
  ScopedEnv env{{"TALVOK_VIEWER", "1"}, {"TALVOK_VIEWER_DIRECTOR", "/scripts/missing.txt"},
                {"TALVOK_VIEWER_CHARACTER", "env"}};
  // The reader's error text is printed behind the [director] mark, and the set-up goes on with
  // what the environment gave.
  viewer_director_hooks().read_director_script = [](const std::filesystem::path&, std::string& error) {
    error = "no missing.txt beside the viewer";
    return false;
  };
  const std::string log = run_setup(folder_.path());
  EXPECT_NE(log.find("[director] no missing.txt beside the viewer\n"), std::string::npos);
  EXPECT_EQ(viewer_state().character, "env");
  EXPECT_FALSE(director_state().armed);
}

TEST_F(ViewerSetupTest, WithoutADirectorNothingArms) {
  ScopedEnv env{{"TALVOK_VIEWER", "1"}, {"TALVOK_VIEWER_DIRECTOR", "/scripts/scene.txt"}};
  // Even a scene on the command line does not arm the director while the hooks are empty; the
  // script path from the variable is still recorded.
  command_line_scene().present = true;
  run_setup(folder_.path());
  EXPECT_FALSE(director_state().armed);
  EXPECT_EQ(director_state().script_path, std::filesystem::path("/scripts/scene.txt"));
}

}  // namespace
}  // namespace talvok
