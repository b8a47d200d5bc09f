/*
 * Checks the export of a replay to a video from both sides: the parts the child copy of the game
 * uses (its arguments, settings and environment) and the launcher that starts it and follows it.
 * The launcher tests put a shell script in the child's place. start_video_export launches it, the
 * script reports through a progress file and writes a partial video, and export_progress is polled
 * until the run ends. Launch paths, child paths and environment variables are shared by the whole
 * process, so tests set them before a start and reset them afterwards.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/capture/process.h"
#include "talvok/capture/video_export.h"
#include "talvok/replay/replay.h"

namespace talvok {
namespace {
namespace fs = std::filesystem;

// The numbers after `progress` are the fraction, frames done, frames in all and the rate. In the
// first case (1200 - 600) / 58.3 is 10.3, shown as 10 s left. Without a rate or without frames
// left, the 12.4 seconds running are shown as 12 s.
TEST(ProgressLine, StatusAndFractionForEachLine) {
  struct Case {
    const char* line;
    double progress;
    const char* status;
  };
  const Case cases[] = {
      {"progress 0.5000 600 1200 58.3", 0.5, "58 fps   10 s left"},
      {"progress 0.2500 300 1200 0.0", 0.25, "12 s"},      // no rate yet: the time running
      {"progress 1.0000 1200 1200 60.0", 1.0, "12 s"},     // nothing left
      {"progress ", 0.9, "12 s"},                          // nothing read keeps the fraction
      {"muxing", 1.0, "仕上げ中 (finishing)"},
      {"starting", 0.9, "準備中 (starting)"},
      {"", 0.9, "before"},
      {"done", 0.9, "before"},
  };
  for (const Case& c : cases) {
    // Start values that no line produces, so a case expecting 0.9 or `before` proves that the
    // output was left untouched.
    double progress = 0.9;
    std::string status = "before";
    read_progress_line(c.line, 12.4, progress, status);
    EXPECT_DOUBLE_EQ(progress, c.progress) << c.line;
    EXPECT_EQ(status, c.status) << c.line;
  }
}

// The options and their values are cut out of the array in place and the count is lowered. The
// result is false when only some of the three are given; none at all is an ordinary start and
// gives true.
TEST(ExportArguments, TakesTheThreeOptionsAndKeepsTheRest) {
  struct Case {
    std::vector<const char*> in;
    std::vector<std::string> kept;
    bool result;
    bool child;
  };
  // An option in last place has no value to take, so it stays among the arguments and does not
  // switch on child mode. One complete option does switch it on, even when the other two are
  // missing and the result is false.
  const Case cases[] = {
      {{"prog", "eboot", "disc", "--export-replay", "r.qrnr", "--export-out", "o.part.mp4", "--export-progress", "p"},
       {"prog", "eboot", "disc"}, true, true},
      {{"prog", "eboot", "--export-out"}, {"prog", "eboot", "--export-out"}, true, false},  // last stays
      {{"prog", "--export-replay", "r.qrnr", "x"}, {"prog", "x"}, false, true},            // two missing
      {{"prog", "game.iso"}, {"prog", "game.iso"}, true, false},
  };
  for (const Case& c : cases) {
    // The paths taken are kept for the whole process; without the reset, child mode from one case
    // would show in the next.
    reset_export_child_paths();
    // A copy, because the call rewrites the array it is given.
    std::vector<const char*> arguments = c.in;
    int count = static_cast<int>(arguments.size());
    EXPECT_EQ(take_export_arguments(count, arguments.data()), c.result);
    EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + count), c.kept);
    EXPECT_EQ(export_child_paths().child_mode, c.child);
    if (c.child) EXPECT_EQ(export_child_paths().replay, fs::path("r.qrnr"));
  }
  reset_export_child_paths();
}

// The filter number picks nearest, bilinear or game for 0, 1 and 2; a number outside these, such
// as 7, falls back to nearest.
TEST(ExportSettings, SixLinesForRendererAndFilter) {
  EXPECT_EQ(export_settings_text(false, 0),
            "render_scale=3\nrenderer=software\nskip_intro=1\ngraphics=0\ntexture_upscale=0\ntexture_filter=nearest\n");
  EXPECT_EQ(export_settings_text(true, 1),
            "render_scale=3\nrenderer=vulkan\nskip_intro=1\ngraphics=0\ntexture_upscale=0\ntexture_filter=bilinear\n");
  EXPECT_NE(export_settings_text(false, 2).find("texture_filter=game\n"), std::string::npos);
  EXPECT_NE(export_settings_text(false, 7).find("texture_filter=nearest\n"), std::string::npos);
}

// The base holds the developer switch in mixed case and a 60 Hz value of 0, so the test shows that
// inherited entries are replaced and unrelated ones such as KEEP pass through.
TEST(ExportOverrides, SixtyHzBothWaysAndDeveloperModeNeverPasses) {
  const std::vector<std::string> base = {"Talvok_Dev=1", "TALVOK_60HZ=0", "KEEP=1"};
  const std::vector<std::string> on = child_environment(base, export_overrides("/w", "/ff", true));
  const std::vector<std::string> off = child_environment(base, export_overrides("/w", "/ff", false));
  for (const auto& env : {on, off}) {
    for (const std::string& entry : env) EXPECT_NE(entry.substr(0, 11), "Talvok_Dev=");
    EXPECT_NE(std::find(env.begin(), env.end(), "KEEP=1"), env.end());
    EXPECT_NE(std::find(env.begin(), env.end(), "TALVOK_MEMSTICK_DIR=/w/ms"), env.end());
    // The largest 64-bit unsigned value, 2^64 - 1.
    EXPECT_NE(std::find(env.begin(), env.end(), "TALVOK_MAX_DISPATCHES=18446744073709551615"), env.end());
    EXPECT_NE(std::find(env.begin(), env.end(), "TALVOK_FFMPEG=/ff"), env.end());
  }
  // With 60 Hz on, the variable is absent altogether, the inherited 0 included; with it off, 0 is
  // passed explicitly.
  EXPECT_EQ(std::count_if(on.begin(), on.end(), [](const std::string& e) { return e.starts_with("TALVOK_60HZ="); }), 0);
  EXPECT_NE(std::find(off.begin(), off.end(), "TALVOK_60HZ=0"), off.end());
}

// The launcher against a stand-in for the second copy of the game: a shell script that does
// what the script's first argument says.
class ExportLauncher : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("export_launcher_" + std::to_string(getpid()));
  fs::path replays = folder / "replays";
  fs::path exports = replays / "exports";
  kelprun::Runtime runtime{0x2000000};

  // The environment is set before replay_setup and the reset, and the folders exist before the
  // variables name them. /bin/true is enough as ffmpeg: the launcher only has to find a program,
  // since the script makes the video itself.
  void SetUp() override {
    fs::create_directories(replays);
    fs::create_directories(folder / "memstick" / "PSP" / "SAVEDATA" / "GAME0");
    std::ofstream(folder / "memstick" / "PSP" / "SAVEDATA" / "GAME0" / "DATA.BIN") << "save";
    setenv("TALVOK_MEMSTICK_DIR", (folder / "memstick").c_str(), 1);
    setenv("TALVOK_FFMPEG", "/bin/true", 1);
    setenv("TALVOK_REPLAY_DIR", replays.c_str(), 1);
    replay_setup(runtime, replays);
    std::ofstream(replays / "match.qrnr") << "replay";
    reset_video_export();
  }
  // A test that failed half way may leave a child running, so the export is cancelled before the
  // folder the child writes in is removed.
  void TearDown() override {
    cancel_video_export();
    export_progress();
    unsetenv("TALVOK_MEMSTICK_DIR");
    unsetenv("TALVOK_FFMPEG");
    unsetenv("TALVOK_REPLAY_DIR");
    fs::remove_all(folder);
  }

  // The child's script: $6 is the partial video, $8 the progress file.
  void child_does(const std::string& script) {
    // The positions follow from the command line: $1 is the game file, $2 the empty disc argument,
    // and then come three pairs of option and value, with the values at $4, $6 and $8. Changing
    // the order of the launcher's arguments breaks these scripts.
    const fs::path program = folder / "child.sh";
    std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(program, fs::perms::owner_all);
    set_export_launch_paths(program.string(), "/game/EBOOT.BIN", "");
  }

  // Gives up after about ten seconds and returns the report still marked as running, so a stuck
  // child fails the checks instead of hanging the test.
  ExportProgress until_ended() {
    ExportProgress p = export_progress();
    for (int i = 0; i < 1000 && p.running; ++i) {
      usleep(10000);
      p = export_progress();
    }
    return p;
  }

  static std::string read(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

TEST_F(ExportLauncher, DoneRenamesThePartialVideoAndRemovesTheWorkFolder) {
  std::ofstream(exports.parent_path() / "keep") << "";
  // The work folder is gone when the export ends, so the script first copies what it wants checked
  // to names beside the partial video. `done` is written last, after the video it announces.
  child_does("cp \"$(dirname \"$8\")/command.txt\" \"$6.command\"; cat \"$(dirname \"$8\")/settings.cfg\" > \"$6.settings\";"
             " ls \"$(dirname \"$8\")/ms/PSP/SAVEDATA/GAME0\" > \"$6.saves\"; echo video > \"$6\"; echo done > \"$8\"");
  fs::create_directories(exports);
  // A video from an earlier export is in the way; the rename has to replace it.
  std::ofstream(exports / "match.mp4") << "older";
  std::string error;
  ASSERT_TRUE(start_video_export(replays / "match.qrnr", error)) << error;
  std::string second;
  EXPECT_FALSE(start_video_export(replays / "match.qrnr", second));
  EXPECT_EQ(second, "a video is being made already");
  const ExportProgress p = until_ended();
  EXPECT_FALSE(p.running);
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.name, "match");
  EXPECT_EQ(p.video_path, exports / "match.mp4");
  EXPECT_EQ(read(exports / "match.mp4"), "video\n");
  EXPECT_FALSE(fs::exists(exports / "match.part.mp4"));
  EXPECT_FALSE(fs::exists(exports / ".work"));
  const fs::path work = exports / ".work";
  // command.txt holds the quoted command and a line break, with the empty disc argument visible as
  // a pair of quotes.
  EXPECT_EQ(read(exports / "match.part.mp4.command"),
            "\"" + (folder / "child.sh").string() + "\" \"/game/EBOOT.BIN\" \"\" \"--export-replay\" \"" +
                (replays / "match.qrnr").string() + "\" \"--export-out\" \"" + (exports / "match.part.mp4").string() +
                "\" \"--export-progress\" \"" + (work / "progress.txt").string() + "\"\n");
  EXPECT_EQ(read(exports / "match.part.mp4.settings"), export_settings_text(false, 0));
  // The child sees a copy of the saves inside the work folder, and the original save keeps its
  // content.
  EXPECT_EQ(read(exports / "match.part.mp4.saves"), "DATA.BIN\n");
  EXPECT_EQ(read(folder / "memstick" / "PSP" / "SAVEDATA" / "GAME0" / "DATA.BIN"), "save");
}

TEST_F(ExportLauncher, FailuresReportTheChildsLineOrItsExitCode) {
  struct Case {
    const char* script;
    const char* error;
  };
  // The child's own error text wins over its exit code: the first case ends with 3, but the
  // message is reported. `done` with exit code 0 is still a failure when there is no partial video
  // to rename.
  const Case cases[] = {
      {"echo 'error ffmpeg could not encode the video' > \"$8\"; exit 3", "ffmpeg could not encode the video"},
      {"echo done > \"$8\"; exit 0", "the game making the video stopped (0)"},  // no partial file
      {"exit 4", "the game making the video stopped (4)"},
  };
  for (const Case& c : cases) {
    // Only the .wav beside the partial video is written, never the partial video itself, so no
    // case can succeed.
    child_does(std::string("echo video > \"$6\".wav; ") + c.script);
    std::string error;
    ASSERT_TRUE(start_video_export(replays / "match.qrnr", error)) << error;
    const ExportProgress p = until_ended();
    EXPECT_EQ(p.error, c.error);
    EXPECT_FALSE(fs::exists(exports / ".work"));
    EXPECT_TRUE(fs::exists(exports / "match.part.mp4.wav"));  // intermediates stay
  }
}

TEST_F(ExportLauncher, RefusalsAndCancel) {
  std::string error;
  // The variable names a missing file and PATH holds only the test's folder, which has no ffmpeg.
  // Both are restored before the next refusal, which has to get past this check.
  setenv("TALVOK_FFMPEG", (folder / "none").c_str(), 1);
  const std::string path(kelprun::env_text("PATH"));
  setenv("PATH", folder.c_str(), 1);
  EXPECT_FALSE(start_video_export(replays / "match.qrnr", error));
  EXPECT_EQ(error, "ffmpeg was not found (ffmpeg/ffmpeg beside the game)");
  setenv("PATH", path.c_str(), 1);
  setenv("TALVOK_FFMPEG", "/bin/true", 1);

  set_export_launch_paths((folder / "absent").string(), "", "");
  EXPECT_FALSE(start_video_export(replays / "match.qrnr", error));
  EXPECT_EQ(error, "could not start the game a second time");
  // The work folder is removed again even though no child ever ran.
  EXPECT_FALSE(fs::exists(exports / ".work"));

  child_does("sleep 30 & echo $! > \"$6.pid\"; wait");
  ASSERT_TRUE(start_video_export(replays / "match.qrnr", error));
  // The shell creates the file before echo writes into it, so the short sleep after this loop
  // gives the number time to arrive.
  for (int i = 0; i < 500 && !fs::exists(exports / "match.part.mp4.pid"); ++i) usleep(10000);
  usleep(50000);
  const pid_t helper = std::atoi(read(exports / "match.part.mp4.pid").c_str());
  cancel_video_export();
  const ExportProgress p = until_ended();
  // A cancelled run ends with its own flag and an empty error; it is not reported as a failure.
  EXPECT_TRUE(p.cancelled);
  EXPECT_EQ(p.error, "");
  ASSERT_GT(helper, 0);
  bool gone = false;
  // The helper sleeps for 30 seconds and this loop lasts about two, so a helper that is gone was
  // killed and did not simply finish.
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = kill(helper, 0) != 0;
    if (!gone) usleep(10000);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace talvok
