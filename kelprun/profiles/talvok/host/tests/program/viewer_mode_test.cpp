// TalvokNative in its model-viewer mode, as a child process on the built executable and the
// synthetic test disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"
#include "viewer_window_run.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

// A render-scale shot against the scale-1 one: the mean channel difference, and the share of
// pixels off by more than the bound (about 1.0, 1.6 % for the beauty picture).
constexpr int kPassShotBound = 32;
constexpr double kPassShotMeanLimit = 3;
constexpr double kPassShotShareLimit = 0.03;

const fs::path kProgram = TALVOK_NATIVE_PATH;
const fs::path kEboot = TALVOK_EBOOT_PATH;
const fs::path kDisc = TALVOK_TEST_DISC_PATH;

ChildResult run(const std::vector<std::string>& argv, std::vector<std::pair<std::string, std::string>> env) {
  env.emplace_back("TALVOK_WINDOW", "0");
  env.emplace_back("TALVOK_CLOCK_BASE", "1262304000");
  return test_support::run_child(argv, env,
                                 {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "TALVOK_MAX_DISPATCHES", "TALVOK_VIEWER"});
}

TEST(ViewerMode, AWrongViewerOptionIsAUsageError) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / "TalvokNative";
  fs::create_symlink(kProgram, program);
  const ChildResult result = run({program.string(), "--viewer", "--p1-pos", "1,2", "--cam", "0,1,0,nan,0"}, {});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("--viewer: --p1-pos wants x,y,z[,degrees]\n--viewer: --cam wants x,y,z,yaw,pitch[,fov]\n"),
            std::string::npos)
      << result.err;
  // The messages come before the log goes to the file beside the program, the usage text after.
  const std::string usage = result.err + test_support::read_file(dir.path() / "TalvokNative.log");
  EXPECT_NE(usage.find("Usage: TalvokNative"), std::string::npos) << usage;
  EXPECT_FALSE(fs::exists(dir.path() / "director-settings.cfg"));
}

TEST(ViewerMode, TheViewerTurnsOnWithTheEnvironmentsCast) {
  test_support::TempDir dir;
  const ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()},
                                 {{"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()},
                                  {"TALVOK_MAX_DISPATCHES", "2000000"},
                                  {"TALVOK_VIEWER", "1"},
                                  {"TALVOK_VIEWER_CHARACTER", "shn"},
                                  {"TALVOK_VIEWER_STAGE", "4"},
                                  {"TALVOK_VIEWER_SETUP", (dir.path() / "setup.qrnr").string()}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[viewer] on: shn and shn, stage 4, setup " + (dir.path() / "setup.qrnr").string() + "\n"),
            std::string::npos)
      << result.out;
}

// A shot run from the command line: headless, the scene logged, the cast taken by the set-up
// and the run's settings written beside the program from the user's settings.
TEST(ViewerMode, AShotRunFromTheCommandLine) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / "TalvokNative";
  fs::create_symlink(kProgram, program);
  {
    std::ofstream(dir.path() / "talvok-settings.cfg", std::ios::binary) << "render_scale=1\r\nvolume=7\r\n";
  }
  const fs::path prefix = dir.path() / "shots" / "a";
  // The shot run draws with Vulkan on mesa's software device: the loader unloads the driver with
  // its allocations out of the leak checker's sight in a sanitizer build, so the child leaves leak
  // checking to the Vulkan tests, which keep the driver loaded and check the renderer's own objects.
  const ChildResult result = run({program.string(), kEboot.string(), kDisc.string(), "--viewer", "--p1", "SHN",
                                  "--stage", "2", "--scale", "1", "--shot-out", prefix.string()},
                                 {{"TALVOK_MAX_DISPATCHES", "200000"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string log = result.out + test_support::read_file(dir.path() / "TalvokNative.log");
  EXPECT_NE(log.find("[viewer] director from the command line: shn and the same, stage 2, scale 1, no window, shot " +
                     prefix.string() + "\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[viewer] on: shn and shn, stage 2, setup " + (dir.path() / "viewer-setup.qrnr").string() + "\n"),
            std::string::npos)
      << log;
  // The start-up took the run's settings file in place of the user's.
  EXPECT_NE(log.find("[gpu] settings from " + (dir.path() / "director-settings.cfg").string()), std::string::npos)
      << log;
  EXPECT_EQ(test_support::read_file(dir.path() / "director-settings.cfg"),
            "render_scale=1\nvolume=7\nframe_meter=0\nframe_rate=30\nfullscreen=0\nrenderer=vulkan\nskip_intro=1\n");
}

// The program fills the director's hooks: the script named at start gives the cast and stage,
// a missing one is logged, and the command-line scene becomes timed cues.
TEST(ViewerMode, TheDirectorReadsItsScriptAndTheCommandLineScene) {
  test_support::TempDir dir;
  const fs::path script = dir.write_file("scene.txt", "cast SHN LA0\nstage 5\n0 hud\n2.5s end\n");
  std::vector<std::pair<std::string, std::string>> env{{"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()},
                                                       {"TALVOK_MAX_DISPATCHES", "20000"},
                                                       {"TALVOK_VIEWER", "1"},
                                                       {"TALVOK_VIEWER_DIRECTOR", script.string()}};
  ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()}, env);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[director] line 4 not understood: 2.5s end\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("[viewer] on: shn and la0, stage 5, "), std::string::npos) << result.out;

  env.back().second = (dir.path() / "missing.txt").string();
  result = run({kProgram.string(), kEboot.string(), kDisc.string()}, env);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[director] no missing.txt beside the viewer\n"), std::string::npos) << result.out;

  const fs::path program = dir.path() / "TalvokNative";
  fs::create_symlink(kProgram, program);
  const fs::path prefix = dir.path() / "still";
  result = run({program.string(), kEboot.string(), kDisc.string(), "--viewer", "--p1", "shn", "--p2", "la0", "--p1-anim",
                "light", "--p1-frame", "10", "--p2-pose", "idle@0", "--hudless", "--scale", "1", "--shot-out",
                prefix.string()},
               {{"TALVOK_MAX_DISPATCHES", "200000"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string log = result.out + test_support::read_file(dir.path() / "TalvokNative.log");
  EXPECT_NE(log.find("[viewer] command-line scene: 4 cues\n  0 clean on\n  0.2 move 1 light\n"
                     "  0.366667 move 2 idle\n  0.366667 shot " +
                     prefix.string() + "\n"),
            std::string::npos)
      << log;
}

// The shot run's cast, poses and camera: shn's light attack at frame 10 beside la0, from the side.
const std::vector<std::string> kSideScene = {"--p1",       "shn", "--p2",    "la0",         "--p1-anim", "light",
                                             "--p1-frame", "10",  "--p2-pose", "idle@0", "--cam-look",
                                             "0,1.2,-4,0,1,0"};

// The command-line scene's shot run on the test disc at a render scale, with the viewer's battle
// set-up beside the program, within a time bound.
ChildResult shot_run(const fs::path& program, const fs::path& prefix, int scale,
                     const std::vector<std::string>& scene = kSideScene) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> arguments = {program.string(), kEboot.string(), kDisc.string(), "--viewer"};
  arguments.insert(arguments.end(), scene.begin(), scene.end());
  arguments.insert(arguments.end(), {"--hudless", "--scale", std::to_string(scale), "--shot-size", "480x272",
                                     "--shot-out", prefix.string()});
  ChildResult result = test_support::run_child(
      arguments,
      {{"TALVOK_WINDOW", "0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_MAX_DISPATCHES", "400000"},
       {"ASAN_OPTIONS", "detect_leaks=0"}},
      {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "TALVOK_VIEWER", "TALVOK_DEV"}, "", std::chrono::minutes(2));
  EXPECT_FALSE(result.timed_out);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(90));
  return result;
}

// A shot run in a folder of its own: the program linked there with the battle set-up beside it.
class ShotRunFolder {
 public:
  ShotRunFolder() {
    fs::create_symlink(kProgram, program_);
    fs::copy_file(fs::path(TALVOK_VIEWER_SETUP_DIR) / "viewer-setup.qrnr", dir_.path() / "viewer-setup.qrnr");
  }
  const fs::path& program() const { return program_; }
  fs::path path() const { return dir_.path(); }
  std::string log(const ChildResult& result) const {
    return result.out + test_support::read_file(dir_.path() / "TalvokNative.log");
  }

 private:
  test_support::TempDir dir_;
  fs::path program_ = dir_.path() / "TalvokNative";
};

// The command-line scene with the viewer's battle set-up beside the program: the battle is
// armed and fought, the director takes its pass shot and the run stops, twice the same.
TEST(ViewerMode, AShotRunOnTheTestDiscTakesTheDirectorsPassShot) {
  ShotRunFolder folder;
  std::string pictures[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path prefix = folder.path() / ("run" + std::to_string(run)) / "still";
    const ChildResult result = shot_run(folder.program(), prefix, 1);
    ASSERT_FALSE(result.timed_out);
    const std::string log = folder.log(result);
    EXPECT_NE(log.find("[viewer] shn (2) and drr (28) against la0 (1) on stage 1 armed\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Runtime stopped: The director's pass shot is taken (saved " + prefix.string() +
                       "_{beauty,depth,normal}.png)"),
              std::string::npos)
        << log;
    for (const char* pass : {"_depth.png", "_normal.png"}) EXPECT_TRUE(fs::exists(prefix.string() + pass)) << pass;
    pictures[run] = test_support::read_file(prefix.string() + "_beauty.png") +
                    test_support::read_file(prefix.string() + "_depth.png") +
                    test_support::read_file(prefix.string() + "_normal.png");
    EXPECT_EQ(picture_difference(prefix.string() + "_beauty.png", fs::path(TALVOK_VIEWER_GOLDENS) / "shot_run_beauty.png"),
              "");
  }
  EXPECT_EQ(pictures[0], pictures[1]) << "a second run gives the same files";
}

// From behind zth, looking past it at shn: the nearer fighter stands solid and hides the farther
// one (their lit pass is opaque, so the glow pass only colours what the depth test kept), and
// shn's eye band faces the camera over its head.
TEST(ViewerMode, AShotFromBehindOneFighterHidesTheOtherBehindIt) {
  ShotRunFolder folder;
  const fs::path prefix = folder.path() / "behind";
  const ChildResult result =
      shot_run(folder.program(), prefix, 1,
               {"--p1", "shn", "--p2", "zth", "--p1-pose", "idle@0", "--p2-pose", "idle@0", "--cam-look",
                "3.2,1.7,0.4,-1.3,1.3,0"});
  ASSERT_FALSE(result.timed_out);
  EXPECT_NE(folder.log(result).find("[viewer] shn (2) and drr (28) against zth (3) on stage 1 armed\n"), std::string::npos)
      << folder.log(result);
  EXPECT_EQ(picture_difference(prefix.string() + "_beauty.png", fs::path(TALVOK_VIEWER_GOLDENS) / "shot_run_behind.png"),
            "");
}

// How far two pictures of one size are apart: the mean of each pixel's largest channel
// difference, and the share of pixels where that difference passes a bound.
struct PictureDistance {
  double mean = 1e9;
  double share_beyond = 1;
};
PictureDistance picture_distance(const fs::path& a_path, const fs::path& b_path, int bound) {
  const auto a = test_support::read_png_rgba(a_path);
  const auto b = test_support::read_png_rgba(b_path);
  if (!a || !b || a->width != b->width || a->height != b->height) return {};
  double sum = 0;
  std::size_t beyond = 0;
  const std::size_t pixels = a->pixels.size() / 4;
  for (std::size_t i = 0; i < a->pixels.size(); i += 4) {
    int largest = 0;
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a->pixels[i + c] - b->pixels[i + c]));
    sum += largest;
    beyond += largest > bound;
  }
  return {sum / static_cast<double>(pixels), static_cast<double>(beyond) / static_cast<double>(pixels)};
}

// At render scale 2 Vulkan keeps the depth buffer on the GPU at twice the size: the pass shot
// brings it back and gives the scale-1 shot's three pictures, sampled down, within a tolerance
// (the finer pixels move the fighters' edges).
TEST(ViewerMode, AtRenderScaleTwoTheShotRunsPassesEqualTheScaleOneShotSampledDown) {
  ShotRunFolder folder;
  fs::path prefixes[2];
  for (const int scale : {1, 2}) {
    fs::path& prefix = prefixes[scale - 1];
    prefix = folder.path() / ("scale" + std::to_string(scale)) / "still";
    const ChildResult result = shot_run(folder.program(), prefix, scale);
    ASSERT_FALSE(result.timed_out);
    const std::string log = folder.log(result);
    EXPECT_NE(log.find("[pass shot] " + prefix.string() + "_{beauty,depth,normal}.png: frame "), std::string::npos)
        << log;
    EXPECT_NE(log.find("at 480x272 (render " + std::to_string(480 * scale) + "x" + std::to_string(272 * scale) +
                       ", scale " + std::to_string(scale) + ")"),
              std::string::npos)
        << log;
    ASSERT_NE(log.find("Runtime stopped: The director's pass shot is taken (saved " + prefix.string()),
              std::string::npos)
        << log;
  }
  for (const char* pass : {"_beauty.png", "_depth.png", "_normal.png"}) {
    const PictureDistance d =
        picture_distance(prefixes[0].string() + pass, prefixes[1].string() + pass, kPassShotBound);
    EXPECT_LT(d.mean, kPassShotMeanLimit) << pass;
    EXPECT_LT(d.share_beyond, kPassShotShareLimit) << pass;
  }
}

// A WAV capture's 16-bit samples after its 44-byte header.
std::vector<kelprun::i16> capture_samples(const fs::path& path) {
  const std::string bytes = test_support::read_file(path);
  std::vector<kelprun::i16> samples(bytes.size() < 44 ? 0 : (bytes.size() - 44) / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

// A 22050 Hz mono 16-bit WAV file of `count` samples of one value.
std::string constant_wav(kelprun::i16 value, kelprun::u32 count) {
  auto word = [](kelprun::u32 v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  std::string data;
  for (kelprun::u32 i = 0; i < count; ++i) data += word(static_cast<kelprun::u16>(value), 2);
  const std::string format = word(1, 2) + word(1, 2) + word(22050, 4) + word(44100, 4) + word(2, 2) + word(16, 2);
  const std::string body = "WAVEfmt " + word(16, 4) + format + "data" + word(count * 2, 4) + data;
  return "RIFF" + word(static_cast<kelprun::u32>(body.size()), 4) + body;
}

// The director in a window under Xvfb: a one-second glide from camera A to B drawn at its
// frames 0, 30 and 60, and a sound cue's samples added, saturated, to the game's in the sound
// sink's capture, against the same run without the cue.
TEST(ViewerMode, UnderXvfbTheDirectorGlidesTheCameraAndPlaysItsSound) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  constexpr kelprun::u32 kToneSamples = 5512;  // a quarter of a second
  dir.write_file("tone.wav", constant_wav(32000, kToneSamples));
  const std::string cues = "0 hud off\n0 panel off\n0 camera 0 1.5 -5 0 1 0\n0 camera 4 2.5 -3 0 1 0 1\n";
  const fs::path with_sound = dir.write_file("with_sound.txt", cues + "0.5 sound tone.wav\n");
  const fs::path without_sound = dir.write_file("without_sound.txt", cues);
  const fs::path shots = dir.path() / "shots";
  const auto run = [&](const fs::path& script, const fs::path& capture) {
    test_support::ChildEnvironment env = viewer_window_environment(server.display(), dir.path());
    env.insert(env.end(), {{"TALVOK_MAX_DISPATCHES", "130000"},
                           {"TALVOK_VIEWER_DIRECTOR", script.string()},
                           {"TALVOK_AUDIO_WAV", capture.string()},
                           {"TALVOK_SCREENSHOT_DIR", shots.string()},
                           {"TALVOK_SCREENSHOT_FRAMES", "72:132:30"}});
    return test_support::run_child({TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                                   {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_DEV", "TALVOK_RENDER_SCALE",
                                    "TALVOK_WINDOW_SCALE", "TALVOK_RENDERER"});
  };
  const ChildResult plain = run(without_sound, dir.path() / "without.wav");
  ASSERT_EQ(plain.exit_code, 0) << plain.out << plain.err;
  const ChildResult result = run(with_sound, dir.path() / "with.wav");
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[director] with_sound.txt: 5 cues from frame 71\n"), std::string::npos) << result.out;

  // The cues play in the viewer's frame 71 (behind the movie before the title), which the game
  // draws as its frame 72.
  for (int glide_frame : {0, 30, 60}) {
    const std::string name = "glide_frame_" + std::to_string(glide_frame) + ".png";
    char dump[32];
    std::snprintf(dump, sizeof dump, "frame_%06d.png", 72 + glide_frame);
    EXPECT_EQ(picture_difference(shots / dump, fs::path(TALVOK_VIEWER_GOLDENS) / name), "") << name;
  }

  // 22050 Hz mono: each sample twice on both sides, 11024 stereo frames of 32000 added.
  const std::vector<kelprun::i16> game = capture_samples(dir.path() / "without.wav");
  const std::vector<kelprun::i16> mixed = capture_samples(dir.path() / "with.wav");
  ASSERT_EQ(game.size(), mixed.size());
  const auto first = std::mismatch(game.begin(), game.end(), mixed.begin()).first - game.begin();
  ASSERT_LT(first, static_cast<std::ptrdiff_t>(game.size())) << "the cue is not heard";
  ASSERT_EQ(first % 2, 0) << "a frame starts with its left sample";
  const std::size_t tone = 4 * kToneSamples;
  ASSERT_LE(first + tone, game.size());
  std::size_t clamped = 0;
  for (std::size_t i = 0; i < game.size(); ++i) {
    const bool in_tone = i >= static_cast<std::size_t>(first) && i < first + tone;
    const int want = in_tone ? std::min(game[i] + 32000, 32767) : game[i];
    clamped += in_tone && want == 32767;
    ASSERT_EQ(mixed[i], want) << "sample " << i << ", the tone from " << first;
  }
  EXPECT_GT(clamped, 0u) << "some sums saturate";
}

}  // namespace
}  // namespace talvok
