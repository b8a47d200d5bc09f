#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "talvok/host/viewer_launcher.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_setup.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// The launcher copied four folders below a working folder, with the stand-in host beside it.
class LauncherRun : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_.path() / "work" / "a" / "b" / "c" / "viewer";
    fs::create_directories(folder_);
    fs::copy_file(TALVOK_VIEWER_LAUNCHER_PATH, folder_ / "talvok-viewer");
    fs::copy_file(TALVOK_STAND_IN_HOST_PATH, folder_ / "TalvokNative");
  }
  test_support::ChildResult launch(const std::vector<std::string>& arguments, test_support::ChildEnvironment env = {}) {
    std::vector<std::string> argv{(folder_ / "talvok-viewer").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The child starts in the temporary folder itself, so the "work" folder in the host's record
    // shows that the launcher changed it.
    return test_support::run_child(argv, env, {"TALVOK_RENDER_SCALE", "TALVOK_VIEWER_CHARACTER"}, dir_.path().string(),
                                   std::chrono::seconds(60));
  }
  std::string runs() const { return read_text_file(folder_ / "host-runs.txt"); }
  // The record of one start of the stand-in host.
  std::string run_record(const std::vector<std::string>& arguments, const std::string& scale,
                         const std::string& character) const {
    std::string text = "run\narg " + (folder_ / "TalvokNative").string() + "\n";
    for (const std::string& argument : arguments) text += "arg " + argument + "\n";
    return text + "TALVOK_VIEWER=1\nTALVOK_WINDOW=1\nTALVOK_RENDER_SCALE=" + scale +
           "\nTALVOK_SETTINGS_FILE=" + (folder_ / "viewer-settings.cfg").string() +
           "\nTALVOK_VIEWER_NEXT=" + (folder_ / "viewer-next.txt").string() + "\nTALVOK_VIEWER_CHARACTER=" + character +
           "\nfolder " + (dir_.path() / "work").string() + "\n";
  }

  test_support::TempDir dir_;
  fs::path folder_;
  const std::vector<std::string> defaults_{"../decrypted/EBOOT.BIN", "../iso/[PSP] Talvok - Quorrin 7 [JPN].iso"};
};

TEST_F(LauncherRun, TheHostStartsAgainForTheCharacterItAskedFor) {
  const test_support::ChildResult result = launch({"--character", "kaz"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(runs(), run_record(defaults_, "2", "kaz") + run_record(defaults_, "2", "abc"));
  EXPECT_FALSE(fs::exists(folder_ / "viewer-next.txt"));
  // The log holds the last start's output only.
  EXPECT_EQ(read_text_file(folder_ / "viewer.log"), "host output\nhost errors\n");
  EXPECT_EQ(fs::status(folder_ / "viewer.log").permissions() & fs::perms::others_read, fs::perms::others_read);
  EXPECT_EQ(read_text_file(folder_ / "viewer-settings.cfg"), "skip_intro=1\nfullscreen=0\n");
}

TEST_F(LauncherRun, PositionalArgumentsAndTheUsersScale) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> host_arguments;
    std::string character;
  };
  const std::string quoted = "my \"game\" --viewer";
  // Only exactly two positionals replace the default paths; a trailing --character has no value
  // and so counts as one. In the last case the two bytes C3 A9 are read as one letter, E9, whose
  // low 7 bits are 69, an "i". Cutting byte by byte would give "C)" instead.
  const Case cases[] = {
      {"two positionals, one with quotes and blanks", {"e.bin", quoted}, {"e.bin", quoted}, default_character_code()},
      {"one positional is dropped", {"e.bin"}, defaults_, default_character_code()},
      {"three positionals are dropped", {"a", "b", "c"}, defaults_, default_character_code()},
      {"--character last is a positional", {"e.bin", "--character"}, {"e.bin", "--character"}, default_character_code()},
      {"non-ASCII letters cut to 7 bits", {"--character", "k\xC3\xA9z"}, defaults_, "kiz"},
  };
  for (const Case& c : cases) {
    fs::remove(folder_ / "host-runs.txt");
    fs::remove(folder_ / "viewer-settings.cfg");
    const test_support::ChildResult result = launch(c.arguments, {{"TALVOK_RENDER_SCALE", "5"}});
    ASSERT_EQ(result.exit_code, 0) << c.name << result.err;
    EXPECT_EQ(runs(), run_record(c.host_arguments, "5", c.character) + run_record(c.host_arguments, "5", "abc")) << c.name;
  }
}

TEST_F(LauncherRun, AMissingHostIsReportedWithExitOne) {
  fs::remove(folder_ / "TalvokNative");
  const test_support::ChildResult result = launch({});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "Talvok Model Viewer: TalvokNative is not beside the viewer:\n" +
                            (folder_ / "TalvokNative").string() + "\n");
  // The host is looked for before any settings are written.
  EXPECT_FALSE(fs::exists(folder_ / "viewer-settings.cfg"));
}

TEST_F(LauncherRun, AHostThatCannotStartIsReportedWithExitOne) {
  fs::remove(folder_ / "TalvokNative");
  // The file exists, so the check for a missing host passes and the failure comes from starting
  // it.
  std::ofstream(folder_ / "TalvokNative") << "not a program\n";
  const test_support::ChildResult result = launch({});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "Talvok Model Viewer: The engine (TalvokNative) could not be started.\n");
}

TEST(ViewerSettings, TheForcedKeysAreRewrittenInPlaceOrAppended) {
  struct Case {
    const char* source;
    const char* text;
  };
  // A key matches only with its "=", so a bare "skip_intro" stays and the full line is appended.
  // One carriage return is dropped before each line feed, so a doubled one leaves one behind.
  const Case cases[] = {
      {"", "skip_intro=1\nfullscreen=0\n"},
      {"render_scale=3\r\nskip_intro=0\r\nvolume=7\r\nfullscreen=1", "render_scale=3\nskip_intro=1\nvolume=7\nfullscreen=0\n"},
      {"skip_intro=\nvolume=2\n", "skip_intro=1\nvolume=2\nfullscreen=0\n"},
      {"skip_intro\n", "skip_intro\nskip_intro=1\nfullscreen=0\n"},
      {"a=1\n\nb=2\r\r\n", "a=1\n\nb=2\r\nskip_intro=1\nfullscreen=0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(viewer_settings_text(c.source), c.text) << c.source;
}

TEST(ViewerSettings, TheViewersOwnFileWinsOverTheHostsSettings) {
  test_support::TempDir dir;
  dir.write_file("talvok-settings.cfg", "fullscreen=1\nrenderer=vulkan\n");
  make_viewer_settings(dir.path());
  // Copied from the host's file: fullscreen is changed where it stood and skip_intro goes to the
  // end.
  EXPECT_EQ(read_text_file(dir.path() / "viewer-settings.cfg"), "fullscreen=0\nrenderer=vulkan\nskip_intro=1\n");
  dir.write_file("viewer-settings.cfg", "volume=3\n");
  make_viewer_settings(dir.path());
  // Once the viewer has its own file the host's is not merged in, so the renderer line is gone.
  EXPECT_EQ(read_text_file(dir.path() / "viewer-settings.cfg"), "volume=3\nskip_intro=1\nfullscreen=0\n");
}

// The example script beside the viewer names every cue word once, and every line reads.
TEST(DirectorExample, EveryCueWordOnceAndNothingReported) {
  const DirectorScript script = parse_director_script(read_text_file(TALVOK_DIRECTOR_EXAMPLE_PATH));
  EXPECT_TRUE(script.reports.empty());
  std::map<std::string, int> words;
  for (const DirectorCue& cue : script.cues) ++words[cue.word];
  for (const char* word : {"place", "camera", "move", "buttons", "eyes", "speak", "sound", "hud", "panel", "fov", "clean",
                           "shot", "loop", "end"}) {
    EXPECT_EQ(words[word], 1) << word;
  }
  // Together with the single counts above, this rules out a cue word beyond the listed ones.
  EXPECT_EQ(words.size(), 14u);
}

}  // namespace
}  // namespace talvok
