// The export child as the built program: its options, its set-up failures in the progress
// file and the run's stop, the launcher following a real child to its outcome, and a replay of
// the test disc's battle made into a video by Debian's ffmpeg end to end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "talvok/capture/video_export.h"
#include "talvok/replay/replay.h"
#include "video_probe.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

std::string first_line(const fs::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

class ExportChildRun : public ::testing::Test {
 protected:
  test_support::TempDir dir;
  fs::path replay = dir.path() / "broken.qrnr";
  fs::path progress = dir.path() / "progress.txt";

  void SetUp() override { std::ofstream(replay) << "not a replay"; }

  ChildResult run(const std::vector<std::string>& options, test_support::ChildEnvironment env) {
    std::vector<std::string> argv = {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH};
    argv.insert(argv.end(), options.begin(), options.end());
    env.emplace_back("TALVOK_WINDOW", "0");
    env.emplace_back("TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string());
    return test_support::run_child(argv, env, {"TALVOK_DEV", "TALVOK_MAX_DISPATCHES"});
  }

  std::vector<std::string> options() const {
    return {"--export-replay", replay.string(), "--export-out", (dir.path() / "v.part.mp4").string(),
            "--export-progress", progress.string()};
  }
};

TEST_F(ExportChildRun, SetUpFailuresEndTheRunWithTheirErrorLine) {
  struct Case {
    test_support::ChildEnvironment env;
    std::string line;
  };
  const Case cases[] = {
      {{{"TALVOK_FFMPEG", "/bin/true"}}, "error This replay cannot be read: it is not a replay."},
      {{{"TALVOK_FFMPEG", (dir.path() / "none").string()}, {"PATH", dir.path().string()}}, "error no ffmpeg"},
  };
  for (const Case& c : cases) {
    const ChildResult result = run(options(), c.env);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(first_line(progress), c.line);
    EXPECT_NE(result.out.find("Runtime stopped: replay video: " + c.line), std::string::npos) << result.out;
  }
}

TEST_F(ExportChildRun, AnExportOptionWithoutTheOthersIsAUsageError) {
  const ChildResult result = run({"--export-replay", replay.string()}, {});
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(ExportChildRun, TheLauncherFollowsTheChildToItsErrorAndKeepsTheSaves) {
  const fs::path replays = dir.path() / "replays";
  const fs::path saves = dir.path() / "memstick" / "PSP" / "SAVEDATA" / "GAME0";
  fs::create_directories(saves);
  fs::create_directories(replays);
  std::ofstream(saves / "DATA.BIN") << "user save";
  fs::copy_file(replay, replays / "broken.qrnr");
  setenv("TALVOK_MEMSTICK_DIR", (dir.path() / "memstick").c_str(), 1);
  setenv("TALVOK_FFMPEG", "/bin/true", 1);
  kelprun::Runtime runtime(0x2000000);
  replay_setup(runtime, replays);
  set_export_launch_paths(TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH);
  std::string error;
  ASSERT_TRUE(start_video_export(replays / "broken.qrnr", error)) << error;
  ExportProgress p = export_progress();
  for (int i = 0; i < 600 && p.running; ++i) {
    usleep(200000);
    p = export_progress();
  }
  EXPECT_FALSE(p.running);
  EXPECT_EQ(p.error, "This replay cannot be read: it is not a replay.");
  EXPECT_FALSE(fs::exists(replays / "exports" / ".work"));
  EXPECT_FALSE(fs::exists(replays / "exports" / "broken.mp4"));
  EXPECT_EQ(first_line(saves / "DATA.BIN"), "user save");
  unsetenv("TALVOK_MEMSTICK_DIR");
  unsetenv("TALVOK_FFMPEG");
}

// The demo's free battle, then a second one whose beginning ends and autosaves the first.
constexpr const char* kTwoBattles =
    "3700-3900:START,4700-4900:CIRCLE,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-9700:LEFT,"
    "13700-14700:LEFT,22700-22900:START,23700-23900:CIRCLE,24700-24900:CIRCLE,25700-25900:CIRCLE,26700-26900:CIRCLE";

// The decibels ffmpeg's psnr filter gives video frame `frame` against a picture put through the
// export's own scale and crop; -1 when it gives none.
double frame_psnr(const fs::path& video, int frame, const fs::path& picture) {
  const fs::path log = video.string() + ".psnr";
  const std::string graph = "[0:v]select=eq(n\\," + std::to_string(frame) +
                            ")[a];[1:v]scale=1280:725:flags=lanczos,crop=1280:720:0:2,format=yuv420p[b];[a][b]psnr";
  ChildProcess child;
  if (!run_process({"/bin/sh", "-c", "ffmpeg -hide_banner -nostats -i \"$1\" -i \"$2\" -lavfi \"$3\" -f null - 2> \"$4\"",
                    "sh", video.string(), picture.string(), graph, log.string()},
                   {}, child, nullptr)) {
    return -1;
  }
  int code = 1;
  wait_process(child, -1, code);
  std::smatch m;
  const std::string text = test_support::read_file(log);
  if (!std::regex_search(text, m, std::regex("PSNR y:[0-9.inf]+ u:[0-9.inf]+ v:[0-9.inf]+ average:([0-9.]+|inf)"))) return -1;
  return m[1] == "inf" ? 1000 : std::stod(m[1]);
}

// A replay of the test disc's battle, recorded once for the suite under a name with quotes and
// blanks (it stays one argument of the child and of its ffmpeg), and each test's export of it.
class ExportEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    recorded_ = new test_support::TempDir;
    const fs::path replays = recorded_->path() / "replays";
    const test_support::ChildResult child = test_support::run_child(
        {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH},
        {{"TALVOK_WINDOW", "0"}, {"TALVOK_CLOCK_BASE", "1262304000"},
         {"TALVOK_SETTINGS_FILE", (recorded_->path() / "record.cfg").string()}, {"TALVOK_MAX_DISPATCHES", "670000"},
         {"TALVOK_DEV", "1"}, {"TALVOK_DEV_REPLAYS", "0"}, {"TALVOK_DEV_REPLAY_AUTOSAVE", "1"},
         {"TALVOK_REPLAY_DIR", replays.string()}, {"TALVOK_INPUT_SCRIPT", kTwoBattles}},
        {"TALVOK_ISO", "TALVOK_AUDIO"});
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(replays, ignored)) {
      if (entry.path().extension() == ".qrnr") fs::rename(entry.path(), recorded_->path() / (kStem + ".qrnr"));
    }
  }
  static void TearDownTestSuite() {
    delete recorded_;
    recorded_ = nullptr;
  }

  void SetUp() override {
    const fs::path recorded = recorded_->path() / (kStem + ".qrnr");
    ASSERT_TRUE(fs::exists(recorded)) << "no replay was recorded";
    fs::create_directories(replays);
    fs::copy_file(recorded, replay);
    fs::create_directories(saves);
    std::ofstream(saves / "DATA.BIN", std::ios::binary) << "user save\r\n";
    setenv("TALVOK_MEMSTICK_DIR", (dir.path() / "memstick").c_str(), 1);
    setenv("TALVOK_DEV_EXPORT_FRAMES", "120", 1);
    unsetenv("TALVOK_FFMPEG");
    replay_setup(runtime, replays);
    set_export_launch_paths(TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH);
    // As the program answers in its default mode: the replay was recorded at 60 Hz.
    export_host_calls() = ExportHostCalls{};
    export_host_calls().sixty_hz_active = [] { return true; };
  }
  void TearDown() override {
    export_host_calls() = ExportHostCalls{};
    reset_video_export();
    for (const char* name : {"TALVOK_MEMSTICK_DIR", "TALVOK_DEV_EXPORT_FRAMES", "TALVOK_FFMPEG", "TALVOK_SCREENSHOT_DIR",
                             "TALVOK_SCREENSHOT_FRAMES"}) {
      unsetenv(name);
    }
  }

  // Polls the export to its end (600 polls, 120 s at most); each status change once, in order.
  ExportProgress follow(std::vector<std::string>& statuses) {
    ExportProgress p = export_progress();
    for (int i = 0; i < 600 && p.running; ++i) {
      if (statuses.empty() || statuses.back() != p.status) statuses.push_back(p.status);
      usleep(200000);
      p = export_progress();
    }
    return p;
  }

  // A stand-in ffmpeg: a shell script that runs `body` with the output path in $out.
  fs::path stand_in(const std::string& body) {
    const fs::path path = dir.write_file("ffmpeg-" + std::to_string(++stand_ins_), "#!/bin/sh\nfor out; do :; done\n" + body);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  static inline const std::string kStem = "harness \"battle\" 1";
  static test_support::TempDir* recorded_;
  test_support::TempDir dir;
  fs::path replays = dir.path() / "replays";
  fs::path replay = replays / (kStem + ".qrnr");
  fs::path exports = replays / "exports";
  fs::path saves = dir.path() / "memstick" / "PSP" / "SAVEDATA" / "GAME0";
  kelprun::Runtime runtime{0x2000000};
  int stand_ins_ = 0;
};

test_support::TempDir* ExportEndToEnd::recorded_ = nullptr;

TEST_F(ExportEndToEnd, AReplayOfTheTestDiscsBattleBecomesAVideo) {
  const fs::path shots = dir.path() / "shots";
  setenv("TALVOK_SCREENSHOT_DIR", shots.c_str(), 1);
  setenv("TALVOK_SCREENSHOT_FRAMES", "1:400:1", 1);
  std::string error;
  ASSERT_TRUE(start_video_export(replay, error)) << error;
  std::vector<std::string> statuses;
  const ExportProgress p = follow(statuses);
  ASSERT_FALSE(p.running) << "not done in 120 s";
  ASSERT_EQ(p.error, "");
  const std::string stem = kStem;
  const fs::path video = exports / (stem + ".mp4");
  ASSERT_TRUE(fs::exists(video));
  EXPECT_FALSE(fs::exists(exports / (stem + ".part.mp4")));
  EXPECT_FALSE(fs::exists(exports / ".work"));
  EXPECT_EQ(test_support::read_file(saves / "DATA.BIN"), "user save\r\n");
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "準備中 (starting)");
  // Polled every 200 ms, so a short finishing step can end between two polls; when seen, it is last.
  for (std::size_t i = 1; i < statuses.size(); ++i) {
    const bool may_finish = i + 1 == statuses.size();
    const bool progress = std::regex_match(statuses[i], std::regex("[0-9]+ fps +[0-9]+ s left"));
    EXPECT_TRUE(progress || (may_finish && statuses[i] == "仕上げ中 (finishing)")) << statuses[i];
  }

  const std::string streams = probe(video);
  EXPECT_NE(streams.find("stream|codec_name=h264|width=1280|height=720|pix_fmt=yuv420p|"), std::string::npos) << streams;
  EXPECT_NE(streams.find("r_frame_rate=60/1|nb_frames=120"), std::string::npos) << streams;
  EXPECT_NE(streams.find("codec_name=aac|sample_rate=44100|channels=2"), std::string::npos) << streams;
  EXPECT_TRUE(index_before_data(video));

  // The child's own pictures: video frame 0 is the one it matches best among the frames
  // about the playback's start (frame 70, behind the movie before the title), and frame 60
  // then matches the picture 60 on.
  const auto shot = [&](int frame) {
    const std::string digits = std::to_string(frame);
    return shots / ("frame_" + std::string(6 - digits.size(), '0') + digits + ".png");
  };
  int first = -1;
  double best = -1;
  for (int frame = 63; frame <= 93; ++frame) {
    const double db = frame_psnr(video, 0, shot(frame));
    if (db > best) {
      best = db;
      first = frame;
    }
  }
  ASSERT_GT(first, 70) << "the capture starts at the first played tick after 0";
  EXPECT_GE(frame_psnr(video, 60, shot(first + 60)), 35.0) << shot(first + 60) << ", frame 0 at " << first << ": " << best;
}

// Stand-in encoders through the real child: each failure's text, the run's intermediates left
// after a capture failure, and a start refused without any ffmpeg.
TEST_F(ExportEndToEnd, FailuresOfFfmpegAreReportedByTheChild) {
  struct Case {
    std::string body;
    std::string error;
    bool intermediates_stay;
  };
  const Case cases[] = {
      {"cat > /dev/null\necho v > \"$out\"\nexit 1\n", "ffmpeg could not encode the video", true},
      {"exec 0<&-\necho v > \"$out\"\nsleep 2\n", "ffmpeg stopped taking frames", true},
      {"case \"$*\" in *\" -map \"*) exit 1;; esac\ncat > /dev/null\necho v > \"$out\"\n", "ffmpeg could not put the sound in",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    setenv("TALVOK_FFMPEG", stand_in(c.body).c_str(), 1);
    std::string error;
    ASSERT_TRUE(start_video_export(replay, error)) << error;
    std::vector<std::string> statuses;
    const ExportProgress p = follow(statuses);
    ASSERT_FALSE(p.running);
    EXPECT_EQ(p.error, c.error);
    EXPECT_FALSE(fs::exists(exports / (kStem + ".mp4")));
    EXPECT_EQ(fs::exists(exports / (kStem + ".part.mp4.wav")), c.intermediates_stay);
    EXPECT_EQ(fs::exists(exports / (kStem + ".part.mp4.video.mp4")), c.intermediates_stay);
    std::error_code ignored;
    for (const char* end : {".part.mp4.wav", ".part.mp4.video.mp4"}) fs::remove(exports / (kStem + end), ignored);
    EXPECT_EQ(test_support::read_file(saves / "DATA.BIN"), "user save\r\n");
  }
  setenv("TALVOK_FFMPEG", (dir.path() / "none").c_str(), 1);
  const std::string path(kelprun::env_text("PATH"));
  setenv("PATH", dir.path().c_str(), 1);
  std::string error;
  EXPECT_FALSE(start_video_export(replay, error));
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(error, "ffmpeg was not found (ffmpeg/ffmpeg beside the game)");
  EXPECT_FALSE(export_progress().running);
}

// A cancel while the child captures into a stand-in that writes its pid: "cancelled" logged, no error,
// and the encoder, in the child's process group, is gone with it.
TEST_F(ExportEndToEnd, ACancelEndsTheChildAndItsEncoder) {
  const fs::path pid_file = dir.path() / "encoder.pid";
  setenv("TALVOK_FFMPEG", stand_in("echo $$ > \"" + pid_file.string() + "\"\nexec cat > /dev/null\n").c_str(), 1);
  unsetenv("TALVOK_DEV_EXPORT_FRAMES");
  std::string error;
  ASSERT_TRUE(start_video_export(replay, error)) << error;
  for (int i = 0; i < 600 && !fs::exists(pid_file); ++i) usleep(100000);
  ASSERT_TRUE(fs::exists(pid_file)) << "the encoder never started";
  usleep(300000);
  const pid_t encoder = static_cast<pid_t>(std::stol(test_support::read_file(pid_file)));
  testing::internal::CaptureStdout();
  cancel_video_export();
  const ExportProgress p = export_progress();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(p.running);
  EXPECT_TRUE(p.cancelled);
  EXPECT_EQ(p.error, "");
  EXPECT_NE(log.find("[export] cancelled\n"), std::string::npos) << log;
  // Killed, it may linger as a zombie until its new parent reaps it, but never runs on.
  bool gone = false;
  for (int i = 0; i < 50 && !gone; ++i) {
    const std::string stat = test_support::read_file("/proc/" + std::to_string(encoder) + "/stat");
    gone = stat.empty() || stat.find(") Z ") != std::string::npos;
    if (!gone) usleep(100000);
  }
  EXPECT_TRUE(gone) << "encoder " << encoder << " still runs";
  EXPECT_FALSE(fs::exists(exports / ".work"));
  EXPECT_FALSE(fs::exists(exports / (kStem + ".part.mp4")));
}

}  // namespace
}  // namespace talvok
