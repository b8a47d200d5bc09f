// The model viewer driven by its keys in a window under Xvfb, on the built program and the test
// disc: the clean view, a move, the camera marks' glide, the face sheets, the beauty shot, a
// recording, the files the keys write, the cast reloaded and a preset saved with Shift held on
// the display, each checked against its golden frame or file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"
#include "viewer_window_run.h"
#include "video_probe.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldens = TALVOK_VIEWER_GOLDENS;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The only file in `dir` whose name matches `pattern`, or "" when there is none or several.
fs::path only_file(const fs::path& dir, const std::regex& pattern) {
  fs::path found;
  int matches = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (std::regex_match(entry.path().filename().string(), pattern)) {
      found = entry.path();
      ++matches;
    }
  }
  return matches == 1 ? found : fs::path();
}

// The game draws the viewer's frame n as its frame n + 1.
fs::path dump_of(const fs::path& shots, int viewer_frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", viewer_frame + 1);
  return shots / name;
}

// On the display, in the window of `title` (focused first): E, then 1 with Shift held; 0 when done.
int press_e_then_shift_1(const std::string& display, const std::string& title) {
  const test_support::ChildResult pressed =
      test_support::run_child({"/usr/bin/xdotool", "search", "--name", title, "windowfocus", "--sync", "%1", "keydown",
                               "e", "sleep", "0.2", "keyup", "e", "sleep", "0.2", "keydown", "shift", "keydown", "1",
                               "sleep", "0.3", "keyup", "1", "keyup", "shift"},
                              {{"DISPLAY", display}}, {}, "", std::chrono::seconds(20));
  return pressed.exit_code;
}

TEST(ViewerKeysRun, UnderXvfbTheKeysDriveTheViewer) {
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  const fs::path program = dir.path() / "TalvokNative";
  fs::create_symlink(TALVOK_NATIVE_PATH, program);
  // Marks A and B and a glide of 0.75 s beside the program; = makes it one second (60 frames).
  dir.write_file("viewer-shot.cfg", "a 0 1.5 -5 0 1 0\nb 4 2.5 -3 0 1 0\nseconds 0.75\n");
  // Preset 1 shows the second fighter alone with its intro.
  const fs::path presets = dir.write_file(
      "presets.cfg", "1 character=zth expression=0 expression2=0 speaking=0 speaking2=0 hud=1 panel=1 move=0 loop=0 intro=1\n");
  const fs::path shots = dir.path() / "frames";
  const fs::path viewer_shots = dir.path() / "viewer_shots";
  // The viewer's battle begins at frame 70, behind the movie before the title. U clean view at
  // 78, Enter (Light attack) at 88, = at 148, V free camera at 158, Enter glide at 168 (to 228),
  // E twice at 233 (eye sheet 1 on the first fighter), [ at 248, B at 258, F9 at 288 and 348, K
  // at 378 (the battle is left and the next begins at 884), 1 at 918 (its leave waits for the
  // battle to be taken down).
  const std::string keys = "78:U,88:ENTER,148:=,158:V,168:ENTER,233:E,234:E,248:[,258:B,288:F9,348:F9,378:K,918:1";
  test_support::ChildEnvironment env = viewer_window_environment(server.display(), dir.path());
  env.insert(env.end(), {{"TALVOK_MAX_DISPATCHES", "1370000"},
                         {"TALVOK_VIEWER_PRESETS", presets.string()},
                         {"TALVOK_VIEWER_SCRIPT", keys},
                         {"TALVOK_VIEWER_SHOT_DIR", viewer_shots.string()},
                         {"TALVOK_SCREENSHOT_DIR", shots.string()},
                         {"TALVOK_SCREENSHOT_FRAMES", "72:248:1"},
                         {"TALVOK_VIEWER_PALETTES", "1"}});
  test_support::RunningChild child({program.string(), TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                                   {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_DEV", "TALVOK_RENDER_SCALE",
                                    "TALVOK_WINDOW_SCALE", "TALVOK_RENDERER", "TALVOK_RECORD_FILTER"});
  // Once the recalled preset's cast is past its intros, E on the display changes the first
  // fighter's eyes and 1 with Shift held saves the scene as preset 1 (a scripted key cannot hold
  // Shift: the viewer reads the held key).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (child.running() && count_of(child.output_so_far(), "[viewer] intros over") < 3 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(press_e_then_shift_1(server.display(), "Talvok Model Viewer"), 0);
  // The run goes on, paced in real time, to its dispatch cap: a sanitizer build on a busy
  // machine takes minutes there.
  const test_support::ChildResult result = child.wait(std::chrono::minutes(4));
  ASSERT_FALSE(result.timed_out);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string& log = result.out;

  // Both actors after the intros in the clean view; the Light attack 20 frames after Enter; the
  // glide from mark A to B at its midpoint. (The test disc's fighter acts on square alone, so the
  // Light attack's cross leaves it in its stance.)
  EXPECT_EQ(picture_difference(dump_of(shots, 80), kGoldens / "keys_clean_view.png"), "");
  EXPECT_EQ(picture_difference(dump_of(shots, 108), kGoldens / "keys_light_attack.png"), "");
  EXPECT_EQ(picture_difference(dump_of(shots, 198), kGoldens / "keys_glide_midpoint.png"), "");
  // From mark B the first fighter faces the camera: after E twice its band wears eye sheet 1.
  EXPECT_EQ(picture_difference(dump_of(shots, 238), kGoldens / "keys_eye_sheet.png"), "");
  // Both fighters' face sheets found in memory; after E twice the
  // palette report shows the first fighter's plain eye sheet drawn with the palette found after it.
  for (const char* faces : {"[viewer] faces of shn (actor 1): 3 eye sheets, 3 mouth sheets; eye00@",
                            "[viewer] faces of zth (actor 2): 3 eye sheets, 3 mouth sheets; eye00@"}) {
    EXPECT_NE(log.find(faces), std::string::npos) << faces << "\n" << log;
  }
  EXPECT_TRUE(std::regex_search(log, std::regex("\\[viewer\\] palettes drawn: eye00@([0-9a-f]+) found\\+([1-9a-f][0-9a-f]*) "
                                                "drawn\\+\\2 eye01@[0-9a-f]+ found\\+[0-9a-f]+ drawn\\+0 ")))
      << log;

  // = rewrote the marks file in its own form; [ after the glide took the camera held at B as A.
  EXPECT_EQ(test_support::read_file(dir.path() / "viewer-shot.cfg"),
            "# The model viewer's camera marks ([ and ]) and glide length (- and =).\nseconds 1.00\n"
            "a 4.0000 2.5000 -3.0000 0.0000 1.0000 0.0000\nb 4.0000 2.5000 -3.0000 0.0000 1.0000 0.0000\n");

  // B: the beauty picture with its depth and normal passes.
  const fs::path beauty = only_file(viewer_shots, std::regex("viewer_[0-9]{8}_[0-9]{6}_beauty\\.png"));
  ASSERT_FALSE(beauty.empty()) << log;
  const std::string stem = beauty.string().substr(0, beauty.string().size() - std::string("_beauty.png").size());
  for (const char* pass : {"_depth.png", "_normal.png"}) EXPECT_TRUE(fs::exists(stem + pass)) << pass;

  // F9 twice: a video that ffprobe reads with the frames the recording counted.
  const fs::path video = only_file(viewer_shots, std::regex("shot_[0-9]{8}_[0-9]{6}\\.mp4"));
  ASSERT_FALSE(video.empty()) << log;
  std::smatch saved;
  ASSERT_TRUE(std::regex_search(log, saved, std::regex("\\[record\\] saved [^\n]*: ([0-9]+) frames, ([0-9]+) left out")))
      << log;
  EXPECT_NE(probe(video).find("nb_frames=" + saved[1].str() + "\n"), std::string::npos) << probe(video);

  // K shows the listed fighter alone and 1 recalls the preset: three casts, each past its intros.
  EXPECT_EQ(count_of(log, "[viewer] intros over"), 3u) << log;
  const std::size_t alone = log.find("[viewer] shn (2) and drr (28) against shn (2) on stage 1 armed\n");
  const std::size_t recalled = log.find("[viewer] Preset 1: ", alone);
  const std::size_t preset_cast = log.find("[viewer] zth (3) and trx (62) against zth (3) on stage 1 armed\n", recalled);
  EXPECT_NE(alone, std::string::npos) << log;
  EXPECT_NE(recalled, std::string::npos) << log;
  EXPECT_NE(preset_cast, std::string::npos) << log;

  // Shift+1 saved the recalled scene with the eyes E chose over preset 1, the file written whole.
  EXPECT_NE(log.find("[viewer] Preset 1 saved\n", preset_cast), std::string::npos) << log;
  EXPECT_EQ(test_support::read_file(presets),
            "# The model viewer's presets: Shift+number saves what is shown, the number recalls it.\n"
            "1 character=zth expression=1 expression2=0 speaking=0 speaking2=0 hud=1 panel=1 move=0 loop=0 intro=1\n");
}

}  // namespace
}  // namespace talvok
