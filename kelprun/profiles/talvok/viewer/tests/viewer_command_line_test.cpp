/*
 * Checks how the viewer's command line becomes a scene, a set of environment variables and a
 * settings file. The parser takes its own options out of the argument list and leaves the rest for
 * the program, so the tests look at the kept arguments as well as the scene. A refused command
 * line must print its reasons and leave the environment and the settings file untouched. The
 * environment outlives a single parse, while the scene is renewed for each one. A last test covers
 * the numbering of director cues.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_setup.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::TempFolder;

// One call of the parser on a program path in the folder plus the arguments, with its two
// output streams and the arguments it kept.
struct Parsed {
  bool ok = false;
  std::vector<std::string> kept;
  std::string out, err;
};

class ViewerCommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    clear_environment();
  }
  void TearDown() override {
    viewer_testing::reset_viewer();
    clear_environment();
  }
  static void clear_environment() {
    for (const char* name : {"TALVOK_VIEWER", "TALVOK_WINDOW", "TALVOK_KEYBOARD", "TALVOK_CONTROLLER",
                             "TALVOK_RENDER_FRAMES", "TALVOK_SETTINGS_FILE"}) {
      // An empty value counts as absent: env_value gives nothing for it, and the tests below rely
      // on that.
      kelprun::env_set(name, "");
    }
  }

  Parsed parse(std::vector<std::string> arguments) {
    // Starts from the defaults, so that a test can parse many times without options carried over
    // from the last call.
    command_line_scene() = CommandLineScene{};
    // The program path comes first, as in main. Its folder is where the settings files are looked
    // for and written, which keeps the test inside its temporary folder.
    arguments.insert(arguments.begin(), (folder_.path() / "TalvokNative").string());
    std::vector<const char*> vector;
    // The pointers belong to the strings in arguments, which must not change from here on.
    for (const std::string& a : arguments) vector.push_back(a.c_str());
    int count = static_cast<int>(vector.size());
    Parsed parsed;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The parser shortens both the count and the array, so the loop below sees only what it left.
    parsed.ok = parse_viewer_options(count, vector.data());
    parsed.err = testing::internal::GetCapturedStderr();
    parsed.out = testing::internal::GetCapturedStdout();
    for (int i = 1; i < count; ++i) parsed.kept.emplace_back(vector[static_cast<std::size_t>(i)]);
    return parsed;
  }

  std::filesystem::path settings_file() const { return folder_.path() / "director-settings.cfg"; }
  TempFolder folder_{"command_line"};
};

TEST_F(ViewerCommandLineTest, WindowAloneSetsNothing) {
  // These two say how a window behaves but do not ask for the viewer. They are still taken out of
  // the arguments.
  for (const char* option : {"--window", "--keep-open"}) {
    const Parsed parsed = parse({"game.bin", option, "disc.iso"});
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.kept, (std::vector<std::string>{"game.bin", "disc.iso"}));
    EXPECT_FALSE(kelprun::env_value("TALVOK_VIEWER").has_value());
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    EXPECT_FALSE(command_line_scene().present);
  }
}

TEST_F(ViewerCommandLineTest, ViewerAloneOpensAWindowAndWritesTheSettings) {
  const Parsed parsed = parse({"--viewer"});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.out, "[viewer] director from the command line: " + default_character_code() +
                            " and the same, stage 0, scale 4, in a window\n");
  // The scene reaches the rest of the program through these variables. The keyboard is not
  // mentioned when there is a window, so its setting stays as it was.
  EXPECT_EQ(kelprun::env_text("TALVOK_VIEWER"), "1");
  EXPECT_EQ(kelprun::env_text("TALVOK_WINDOW"), "1");
  EXPECT_FALSE(kelprun::env_value("TALVOK_KEYBOARD").has_value());
  EXPECT_EQ(kelprun::env_text("TALVOK_SETTINGS_FILE"), settings_file().string());
  EXPECT_TRUE(std::filesystem::exists(settings_file()));
  EXPECT_TRUE(command_line_scene().present);
}

TEST_F(ViewerCommandLineTest, AShotRunHasNoWindowAndQuits) {
  struct Case {
    std::vector<std::string> extra;
    bool window;
  };
  // A shot alone runs without a window and quits afterwards; either window option reverses both.
  for (const Case& c : {Case{{}, false}, Case{{"--window"}, true}, Case{{"--keep-open"}, true}}) {
    // Variables set by the case before would otherwise still be there, such as TALVOK_KEYBOARD
    // from the run without a window.
    clear_environment();
    std::vector<std::string> arguments{"--viewer", "--shot-out", "/shots/a"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Parsed parsed = parse(arguments);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(command_line_scene().window, c.window);
    EXPECT_EQ(command_line_scene().quit_after_shot, !c.window);
    EXPECT_EQ(kelprun::env_text("TALVOK_WINDOW"), c.window ? "1" : "0");
    EXPECT_EQ(kelprun::env_value("TALVOK_KEYBOARD").has_value(), !c.window);
    if (!c.window) {
      EXPECT_EQ(kelprun::env_text("TALVOK_CONTROLLER"), "0");
      EXPECT_EQ(kelprun::env_text("TALVOK_RENDER_FRAMES"), "1:999999999");
      EXPECT_NE(parsed.out.find(", no window, shot /shots/a\n"), std::string::npos);
    }
  }
}

TEST_F(ViewerCommandLineTest, ActorOptions) {
  const Parsed parsed =
      parse({"--p1", "--p2", "--p2-pose", "Light attack@-5", "--p3", "ABC", "--p4", "def", "--p3-pose", "a@b@12",
             "--p4-pose", "Idle", "--p1-anim", "Walk Forward", "--p1-frame", "-3", "--p5", "x", "--P1", "--p1-size", "--p2", "Bee"});
  ASSERT_TRUE(parsed.ok) << parsed.err;
  const CommandLineScene& scene = command_line_scene();
  EXPECT_EQ(scene.codes[0], "--p2");
  // Codes are turned to lower case, while move names keep theirs, as "Walk Forward" shows.
  EXPECT_EQ(scene.codes[1], "bee");
  EXPECT_EQ(scene.codes[2], "abc");
  EXPECT_EQ(scene.moves[1], "Light attack");
  // A start frame below 0 becomes 0, both after the @ and from --p1-frame.
  EXPECT_EQ(scene.start_frames[1], 0);
  // The last @ divides the name from the frame, so "a@b@12" is the move "a@b" from frame 12.
  EXPECT_EQ(scene.moves[2], "a@b");
  EXPECT_EQ(scene.start_frames[2], 12);
  EXPECT_EQ(scene.moves[3], "Idle");
  EXPECT_EQ(scene.moves[0], "Walk Forward");
  EXPECT_EQ(scene.start_frames[0], 0);
  // An actor number above 4, a capital P and an unknown ending are not viewer options and stay in
  // their order.
  EXPECT_EQ(parsed.kept, (std::vector<std::string>{"--p5", "x", "--P1", "--p1-size"}));
}

// The checks after parsing: actor 2 has a code from --p2-pose's neighbour only when given.
TEST_F(ViewerCommandLineTest, ChecksAfterParsing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // Several faults are reported together, one line each, as the third and fourth cases show.
  const Case cases[] = {
      {{"--p1", "a", "--p2", "b", "--p3", "c"}, "--viewer: --p3 and --p4 go together (a four-actor battle)\n"},
      {{"--p1", "a", "--p3", "c", "--p4", "d"}, "--viewer: --p3 and --p4 need --p1 and --p2\n"},
      {{"--p2-frame", "5", "--p1-yaw", "30"}, "--viewer: --p2-frame needs --p2-anim\n--viewer: --p1-yaw needs --p1-pos\n"},
      {{"--p1-color", "5", "--p2-color", "0"}, "--viewer: --p1-color wants 1 to 4\n--viewer: --p2-color wants 1 to 4\n"},
      {{"--viewer", "--stage"}, "--viewer: --stage needs a value\n"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.arguments);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.err, c.err);
    // The checks come before the first variable is set, so a refusal leaves no half-made viewer
    // run behind.
    EXPECT_FALSE(kelprun::env_value("TALVOK_VIEWER").has_value());
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
  }
}

TEST_F(ViewerCommandLineTest, PositionLists) {
  struct Case {
    const char* option;
    const char* value;
    bool ok;
    float facing;
  };
  // Without a fourth number actor 1 faces 90 degrees and actor 2 faces 270, towards each other.
  // Space is allowed before a number but not between it and the comma.
  for (const Case& c : {Case{"--p1-pos", "1,2,3", true, 90}, Case{"--p2-pos", "1,2,3", true, 270},
                        Case{"--p3-pos", "1,2,3,45", true, 45}, Case{"--p1-pos", "1, 2, 3", true, 90},
                        Case{"--p1-pos", "1,2", false, 0}, Case{"--p1-pos", "1,2,3,4,5", false, 0},
                        Case{"--p1-pos", "1,2,3,", false, 0}, Case{"--p1-pos", "1 ,2,3", false, 0},
                        Case{"--p1-pos", "nan,2,3", false, 0}, Case{"--p1-pos", "1,inf,3", false, 0},
                        Case{"--p1-pos", "1,2,3,-infinity", false, 0}}) {
    const Parsed parsed = parse({c.option, c.value});
    EXPECT_EQ(parsed.ok, c.ok) << c.option << " " << c.value;
    // The actor's digit is the fourth character: '2' in "--p2-pos" gives index 1.
    const int actor = c.option[3] - '1';
    if (!c.ok) {
      EXPECT_EQ(parsed.err, std::string("--viewer: ") + c.option + " wants x,y,z[,degrees]\n");
      continue;
    }
    EXPECT_TRUE(command_line_scene().placed[actor]);
    EXPECT_EQ(command_line_scene().places[actor][0], 1);
    EXPECT_EQ(command_line_scene().places[actor][3], c.facing) << c.value;
  }
}

TEST_F(ViewerCommandLineTest, NumberListsReadWholeFiniteNumbers) {
  float n[6] = {};
  // The last two arguments are the least and the greatest count of numbers.
  EXPECT_TRUE(parse_number_list("1,2,3", n, 3, 4));
  EXPECT_TRUE(parse_number_list(" 1.5,-2e1,3", n, 3, 3));
  EXPECT_EQ(n[1], -20.0f);
  EXPECT_FALSE(parse_number_list("", n, 1, 1));
  EXPECT_FALSE(parse_number_list("1,,3", n, 3, 3));
  EXPECT_FALSE(parse_number_list("1x,2,3", n, 3, 3));
  EXPECT_FALSE(parse_number_list("nan", n, 1, 1));
  // The largest float is about 3.4e38, so this would become infinite, while -3e38 below still
  // fits.
  EXPECT_FALSE(parse_number_list("1e39", n, 1, 1));  // beyond the float range
  EXPECT_TRUE(parse_number_list("-3e38", n, 1, 1));
}

TEST_F(ViewerCommandLineTest, Cameras) {
  struct Case {
    const char* value;
    std::array<float, 3> target;
  };
  // The angles become a target 4 units from the eye. Yaw 0 looks along negative z, yaw 90 along
  // positive x, and pitch 90 straight up, from height 1 to 5.
  for (const Case& c : {Case{"0,1,0,90,0", {4, 1, 0}}, Case{"0,1,0,0,90", {0, 5, 0}}, Case{"0,1,0,0,0", {0, 1, -4}}}) {
    ASSERT_TRUE(parse({"--cam", c.value}).ok) << c.value;
    const CommandLineScene& scene = command_line_scene();
    EXPECT_TRUE(scene.camera_given);
    // Sine and cosine leave tiny remainders where the exact value is 0, hence the tolerance.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(scene.camera[3 + i], c.target[i], 1e-5) << c.value << " " << i;
    // 0 means that no field of view was given.
    EXPECT_EQ(scene.fov, 0);
  }
  ASSERT_TRUE(parse({"--cam", "0,1,0,0,0,35"}).ok);
  EXPECT_EQ(command_line_scene().fov, 35);
  // --fov comes first here, so the camera option could overwrite it.
  ASSERT_TRUE(parse({"--fov", "50", "--cam", "0,1,0,0,0,-1"}).ok);
  EXPECT_EQ(command_line_scene().fov, 50);  // a sixth number of 0 or less leaves it
  ASSERT_TRUE(parse({"--cam-look", "1,2,3,4,5,6"}).ok);
  EXPECT_EQ(command_line_scene().camera, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));

  const struct {
    std::vector<std::string> arguments;
    const char* err;
  } refused[] = {
      {{"--cam", "0,1,0,90"}, "--viewer: --cam wants x,y,z,yaw,pitch[,fov]\n"},
      {{"--cam", "0,1,0,nan,0"}, "--viewer: --cam wants x,y,z,yaw,pitch[,fov]\n"},
      {{"--cam-look", "1,2,3,4,5"}, "--viewer: --cam-look wants ex,ey,ez,tx,ty,tz\n"},
      {{"--cam-look", "1,2,3,4,5,inf"}, "--viewer: --cam-look wants ex,ey,ez,tx,ty,tz\n"},
      {{"--fov", "nan"}, "--viewer: --fov wants degrees\n"},
      {{"--fov", "1e300"}, "--viewer: --fov wants degrees\n"},
      {{"--p1-pos", "0,0,0", "--p1-yaw", "inf"}, "--viewer: --p1-yaw wants degrees\n"},
  };
  for (const auto& c : refused) {
    const Parsed parsed = parse(c.arguments);
    EXPECT_FALSE(parsed.ok) << c.arguments[1];
    EXPECT_EQ(parsed.err, c.err);
  }
}

TEST_F(ViewerCommandLineTest, ClampsAndSaturatedNumbers) {
  struct Case {
    std::vector<std::string> arguments;
    int width, height, lead, intro, stage;
  };
  // Numbers are held to their range instead of refused: sizes to 16 and 8192, the lead to 4 and
  // 600, the intro to 0 and 3000. Without --intro the value is -1, but a given -1 becomes 0.
  // Digits too long for an int stop at its limit, "5x" is read as 5 and "abc" as 0.
  const Case cases[] = {
      {{"--shot-size", "1920X1080"}, 1920, 1080, 12, -1, 0},
      {{"--shot-size", "10x99999"}, 16, 8192, 12, -1, 0},
      {{"--lead", "1", "--intro", "99999999999999", "--stage", "99999999999999"}, 1920, 1080, 4, 3000, 2147483647},
      {{"--lead", "-99999999999999", "--intro", "-1", "--stage", "5x"}, 1920, 1080, 4, 0, 5},
      {{"--lead", "700", "--stage", "abc"}, 1920, 1080, 600, -1, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(parse(c.arguments).ok) << c.arguments[1];
    const CommandLineScene& scene = command_line_scene();
    EXPECT_EQ(scene.shot_width, c.width);
    EXPECT_EQ(scene.shot_height, c.height);
    EXPECT_EQ(scene.lead_frames, c.lead);
    EXPECT_EQ(scene.intro_frames, c.intro);
    EXPECT_EQ(scene.stage, c.stage);
  }
  // Without an x there is no height to read, so this is an error and not a matter of clamping.
  const Parsed refused = parse({"--shot-size", "640"});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.err, "--viewer: --shot-size wants WxH\n");
  ASSERT_TRUE(parse({"--scale", "99999999999999999"}).ok);
  EXPECT_NE(read_text_file(settings_file()).find("render_scale=8\n"), std::string::npos);
}

TEST_F(ViewerCommandLineTest, SettingsFromACrLfSource) {
  // Keys already present change their value in place; missing ones are added at the end in
  // alphabetical order. The carriage returns are dropped, or they would end up inside the values.
  EXPECT_EQ(director_settings_text("render_scale=2\r\nfullscreen=1\r\n", 4),
            "render_scale=4\nfullscreen=0\nframe_meter=0\nframe_rate=30\nrenderer=vulkan\nskip_intro=1\n");
  // Key names must match exactly. "renderer =gdi" has a space before the sign, so it is kept as an
  // unknown line and a proper renderer line is added. The source also lacks a last line end, which
  // has to be supplied before anything is appended.
  EXPECT_EQ(director_settings_text("=x\n# note\nrenderer =gdi", 2),
            "=x\n# note\nrenderer =gdi\nframe_meter=0\nframe_rate=30\nfullscreen=0\nrender_scale=2\nrenderer=vulkan\n"
            "skip_intro=1\n");
  EXPECT_EQ(director_settings_text("", 4),
            "frame_meter=0\nframe_rate=30\nfullscreen=0\nrender_scale=4\nrenderer=vulkan\nskip_intro=1\n");
}

TEST_F(ViewerCommandLineTest, TheLaunchersCopyIsTheSourceWhenItExists) {
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // parser reads it.
  std::ofstream(folder_.path() / "talvok-settings.cfg", std::ios::binary) << "volume=3\r\n";
  ASSERT_TRUE(parse({"--viewer", "--scale", "2"}).ok);
  EXPECT_EQ(read_text_file(settings_file()),
            "volume=3\nframe_meter=0\nframe_rate=30\nfullscreen=0\nrender_scale=2\nrenderer=vulkan\nskip_intro=1\n");
  // Both sources exist now and viewer-settings.cfg wins. The volume line disappears, which shows
  // that the settings written by the first call are not read back as a source.
  std::ofstream(folder_.path() / "viewer-settings.cfg", std::ios::binary) << "launcher=1\nrenderer=gdi\n";
  ASSERT_TRUE(parse({"--viewer"}).ok);
  EXPECT_EQ(read_text_file(settings_file()),
            "launcher=1\nrenderer=vulkan\nframe_meter=0\nframe_rate=30\nfullscreen=0\nrender_scale=4\nskip_intro=1\n");
}

TEST_F(ViewerCommandLineTest, FourActorsInTheLogLine) {
  // --window is not needed for the window here; no shot is asked for.
  const Parsed parsed = parse({"--p1", "aa1", "--p2", "bb2", "--p3", "cc3", "--p4", "dd4", "--stage", "4", "--window"});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.out,
            "[viewer] director from the command line: aa1 and bb2, cc3 and dd4 (four actors, a battle royale), stage "
            "4, scale 4, in a window\n");
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

// Cues stay in the order they were added, even when a later one has an earlier time, as 0.0 after
// 0.5 does here. The counter belongs to the caller and goes up by one a cue, which numbers the
// lines from 1.
TEST(DirectorCues, AddedCuesAreNumberedInTheirOrder) {
  // There is no fixture here, so the test clears the shared director state itself, before and
  // after.
  viewer_testing::reset_viewer();
  int counter = 0;
  add_director_cue(counter, 0.5, "move", {"1", "Idle"});
  add_director_cue(counter, 0.0, "clean", {"on"});
  const std::vector<DirectorCue>& cues = director_state().cues;
  ASSERT_EQ(cues.size(), 2u);
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(cues[0].line, 1);
  EXPECT_EQ(cues[0].args, (std::vector<std::string>{"1", "Idle"}));
  EXPECT_EQ(cues[1].word, "clean");
  EXPECT_EQ(cues[1].line, 2);
  EXPECT_EQ(cues[1].time, 0.0);
  viewer_testing::reset_viewer();
}

}  // namespace
}  // namespace talvok
