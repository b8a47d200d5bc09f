// TalvokNative showing the frame scene in its window on a private X server: the present log
// (one line an interval), the pacing report, and the captures asked for by path, which are made
// or said to be impossible, in one table of runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "frame_scene.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

// Where a capture is asked to go.
enum class Place {
  fresh,       // a log in the test's folder; shots two folders deeper, neither there yet
  under_file,  // below a plain file
  read_only,   // below a folder nobody may write in
};

struct Capture {
  const char* variable;  // its path's switch
  Place place;
};

struct WindowRunCase {
  const char* name;
  const char* pacing;  // TALVOK_PACING
  int runs;            // the same run this many times in a row
  std::vector<Capture> captures;
};

// Each run shows the scene's frames; a capture that cannot be made is said once and the run
// goes on with its other outputs.
const WindowRunCase kCases[] = {
    {"PresentLogWithPacing", "1", 1, {{"TALVOK_PRESENT_LOG", Place::fresh}}},
    {"PresentLogWithoutPacing", "0", 1, {{"TALVOK_PRESENT_LOG", Place::fresh}}},
    {"WithoutPacingNoClockRestartsInThreeRuns", "0", 3, {}},
    {"PresentShotsIntoFoldersNotYetThere", "1", 1, {{"TALVOK_PRESENT_SHOTS", Place::fresh}}},
    {"PresentShotsUnderAReadOnlyFolder",
     "1",
     1,
     {{"TALVOK_PRESENT_SHOTS", Place::read_only}, {"TALVOK_PRESENT_LOG", Place::fresh}}},
    {"MenuShotsUnderAReadOnlyFolder",
     "0",
     1,
     {{"TALVOK_MENU_SHOT_DIR", Place::read_only}, {"TALVOK_PRESENT_SHOTS", Place::fresh}}},
    {"CapturesUnderAFile",
     "1",
     1,
     {{"TALVOK_PRESENT_SHOTS", Place::under_file},
      {"TALVOK_PRESENT_LOG", Place::under_file},
      {"TALVOK_MENU_SHOT_DIR", Place::under_file},
      {"TALVOK_SCREENSHOT_DIR", Place::under_file},
      {"TALVOK_GPU_FRAME_LOG", Place::under_file}}},
    {"PresentShotsUnderAFileLeaveTheLogWhole",
     "0",
     1,
     {{"TALVOK_PRESENT_SHOTS", Place::under_file}, {"TALVOK_PRESENT_LOG", Place::fresh}}},
};

void PrintTo(const WindowRunCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kPresentLogHeader =
    "frame,virtual_us,shown_ms,interval_ms,game_interval_ms,late_ms,tween_ms,frame_before_late_ms";
constexpr const char* kShotFrames = "3:9:3";

using test_support::contains;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t end = text.find(at); end != std::string::npos; end = text.find(at, from)) {
    parts.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

bool is_number(const std::string& field) {
  if (field.empty()) return false;
  char* end = nullptr;
  std::strtod(field.c_str(), &end);
  return *end == '\0';
}

// The header, then one line for each frame after the first, numbered from 1, every field a
// number where the run gives one.
void expect_present_log(const std::string& text, bool pacing) {
  std::vector<std::string> lines = split(text, '\n');
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "") << "the log ends in a line end";
  lines.pop_back();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(FRAME_SCENE_FRAMES)) << text;
  EXPECT_EQ(lines[0], kPresentLogHeader);
  for (std::size_t n = 1; n < lines.size(); ++n) {
    SCOPED_TRACE(lines[n]);
    const std::vector<std::string> fields = split(lines[n], ',');
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0], std::to_string(n)) << "the first line is the second frame's";
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(is_number(fields[i])) << "field " << i;
    // Lateness only against a pacing clock (and none on a frame that restarted it).
    if (pacing) {
      EXPECT_TRUE(fields[5].empty() || is_number(fields[5]));
    } else {
      EXPECT_EQ(fields[5], "");
    }
    EXPECT_EQ(fields[6], "") << "no in-between pictures without the Vulkan presenter";
    EXPECT_TRUE(fields[7].empty() || is_number(fields[7]));
  }
}

class FrameSceneWindow : public ::testing::TestWithParam<WindowRunCase> {
 protected:
  ~FrameSceneWindow() override {
    // The folder gets its write permission back to be removed.
    if (!read_only_.empty()) fs::permissions(read_only_, fs::perms::owner_all);
  }

  // The path of a capture: its folder or file, in its place.
  fs::path path_of(const Capture& capture) {
    const std::string name = std::string(capture.variable).substr(7);  // without "TALVOK_"
    switch (capture.place) {
      case Place::fresh:
        // A log is a file made in its folder; a shot folder is made with its parents.
        return contains(name, "LOG") ? dir_.path() / (name + ".csv") : dir_.path() / "made" / name / "shots";
      case Place::under_file:
        return dir_.write_file("plain_" + name, "x") / "shots";
      case Place::read_only:
        read_only_ = dir_.path() / "read_only";
        fs::create_directories(read_only_);
        fs::permissions(read_only_, fs::perms::owner_read | fs::perms::owner_exec);
        return read_only_ / "inner" / name;
    }
    return {};
  }

  test_support::TempDir dir_;
  fs::path read_only_;
};

TEST_P(FrameSceneWindow, RunsAsTheCaseSays) {
  const WindowRunCase& c = GetParam();
  for (const Capture& capture : c.captures) {
    // Folder permissions do not hold the superuser back.
    if (capture.place == Place::read_only && geteuid() == 0) GTEST_SKIP() << "a read-only folder needs a plain user";
  }
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  env.insert(env.end(), {{"TALVOK_PACING", c.pacing},
                         {"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_SETTINGS_FILE", (dir_.path() / "settings.cfg").string()}});
  std::vector<std::pair<Capture, fs::path>> paths;
  for (const Capture& capture : c.captures) {
    const fs::path path = path_of(capture);
    paths.emplace_back(capture, path);
    const std::string variable = capture.variable;
    if (variable == "TALVOK_PRESENT_SHOTS") {
      env.emplace_back(variable, path.string() + ":" + kShotFrames);
    } else {
      env.emplace_back(variable, path.string());
    }
    if (variable == "TALVOK_SCREENSHOT_DIR") env.emplace_back("TALVOK_SCREENSHOT_FRAMES", kShotFrames);
  }
  for (int run = 0; run < c.runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    const ChildResult result = test_support::run_child(
        {FRAME_SCENE_NATIVE_PATH, FRAME_SCENE_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
        {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_PRESENT_LOG", "TALVOK_PRESENT_SHOTS",
         "TALVOK_MENU_SHOT_DIR", "TALVOK_SCREENSHOT_DIR", "TALVOK_SCREENSHOT_FRAMES", "TALVOK_GPU_FRAME_LOG",
         "TALVOK_RENDER_SCALE"});
    const std::string& out = result.out;
    ASSERT_EQ(result.exit_code, 0) << out << result.err;
    EXPECT_TRUE(contains(out, "Runtime stopped: All PSP threads have ended")) << out;
    EXPECT_TRUE(contains(out, "\nHost window: " + std::to_string(FRAME_SCENE_FRAMES) + " frames presented, ")) << out;
    if (c.pacing[0] == '0') {
      EXPECT_TRUE(contains(out, " frames presented, clock restarted 0 times for running late, ")) << out;
      EXPECT_TRUE(contains(out, "\n  pacing: each frame shown when drawn (TALVOK_PACING=0); ")) << out;
    } else {
      EXPECT_TRUE(contains(out, "\n  pacing: each frame shown at its time; ")) << out;
    }
    std::size_t failures = 0;
    for (const auto& [capture, path] : paths) {
      SCOPED_TRACE(capture.variable);
      const std::string variable = capture.variable;
      if (capture.place != Place::fresh) {
        ++failures;
        // The present log keeps its own words; the others say why.
        const std::string reason = capture.place == Place::read_only ? ": Permission denied" : ": Not a directory";
        const std::string line =
            "[host] could not create " + path.string() + (variable == "TALVOK_PRESENT_LOG" ? "" : reason) + "\n";
        EXPECT_EQ(count_of(out, line), 1u) << line << out;
        EXPECT_FALSE(fs::exists(path));
      } else if (variable == "TALVOK_PRESENT_LOG") {
        expect_present_log(test_support::read_file(path), c.pacing[0] != '0');
      } else if (variable == "TALVOK_PRESENT_SHOTS") {
        // The graphics setting is on by default: the shots hold the enhanced picture.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"enhanced_3.png", "enhanced_6.png", "enhanced_9.png"}));
        for (const std::string& name : names) EXPECT_GT(fs::file_size(path / name), 0u) << name;
      }
    }
    EXPECT_EQ(count_of(out, "could not create"), failures) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameSceneWindow, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
