// TalvokNative on the 60 fps scene by Vulkan with one call failed on the real device by the
// development switch, one child run for each point that can fail (under AddressSanitizer in the
// sanitizer build): each run ends as usual with the failure's line, no validation message and
// every frame dumped, and with the failure's outcome: software from the start after a start-up
// step; software from the failing frame on after a native batch or a download (its dumps those
// of the scene drawn by software); one in-between picture lost after an in-between batch or
// copy; one picture not shown after an acquire, submission or present; the graphics without
// bloom after a refused bloom pipeline; and the window handed back to software after a present
// that loses the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sixty_scene.h"
#include "sixty_scene_child.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"

namespace {

namespace fs = std::filesystem;

using sixty_scene::dump_name;
using test_support::contains;

// The render-path log's lines after its header, one a frame from frame 1.
std::vector<std::string> path_log(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// The number after the words in the text; -1 when the words are not there.
int number_after(const std::string& text, const std::string& words) {
  const std::size_t at = text.find(words);
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + words.size()));
}

enum class Outcome {
  software_from_start,  // Vulkan never starts
  software_from_frame,  // the native path goes off in that frame
  in_between_lost,      // that frame's in-between picture is not made
  picture_lost,         // one picture is not shown
  no_bloom,             // the graphics go without bloom
  window_to_software,   // the host stops the presenter and software shows the rest
};

struct Fault {
  const char* fail;
  const char* line;
  Outcome outcome;
  int frame = 0;  // the failing frame, where the outcome has one
  bool graphics = false;
};

class SixtySceneFaults : public ::testing::TestWithParam<Fault> {
 protected:
  static void SetUpTestSuite() {
    if (!fs::exists(TALVOK_LAVAPIPE_ICD)) return;
    software_ = new test_support::TempDir;
    test_support::XvfbServer server(1280, 720);
    const test_support::ChildResult drawn =
        sixty_scene::run_in_window(server, software_->path(), {}, {{"TALVOK_RENDERER", "software"}});
    ASSERT_EQ(drawn.exit_code, 0) << drawn.out << drawn.err;
  }
  static void TearDownTestSuite() {
    delete software_;
    software_ = nullptr;
  }
  // Whether the run's dump of the frame has the software renderer's pixels.
  static bool software_drew(const fs::path& dir, int frame) {
    const auto drawn = test_support::read_png(dir / "dumps" / dump_name("frame", frame));
    const auto software = test_support::read_png(software_->path() / "dumps" / dump_name("frame", frame));
    return drawn.has_value() && software.has_value() && drawn->width == software->width &&
           drawn->height == software->height && drawn->pixels == software->pixels;
  }
  static test_support::TempDir* software_;
};

test_support::TempDir* SixtySceneFaults::software_ = nullptr;

TEST_P(SixtySceneFaults, TheRunEndsAsUsualWithTheFailuresOutcome) {
  if (!fs::exists(TALVOK_LAVAPIPE_ICD)) GTEST_SKIP() << "no mesa software Vulkan device here";
  const Fault& f = GetParam();
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  test_support::ChildEnvironment env = sixty_scene::vulkan_environment();
  env.push_back({"TALVOK_VULKAN_FAIL", f.fail});
  const test_support::ChildResult result = sixty_scene::run_in_window(server, dir.path(), {f.graphics}, env);
  const std::string& out = result.out;
  ASSERT_EQ(result.exit_code, 0) << out << result.err;
  EXPECT_TRUE(contains(out, "Runtime stopped: All PSP threads have ended")) << out;
  EXPECT_TRUE(contains(out, f.line)) << f.line << out;
  EXPECT_FALSE(contains(out, "[vulkan] validation: ")) << out;
  EXPECT_EQ(contains(out, "[vulkan] started on "), f.outcome != Outcome::software_from_start) << out;
  for (int frame = 1; frame <= SIXTY_SCENE_FRAMES; ++frame) {
    EXPECT_TRUE(fs::exists(dir.path() / "dumps" / dump_name("frame", frame))) << frame;
  }
  const std::vector<std::string> paths = path_log(dir.path() / "paths.csv");
  const int shown = number_after(out, "  60 fps: ");
  const int presented = number_after(out, "\nVulkan: ");
  // Every frame drawn by Vulkan, and every in-between picture of the mode made but the lost one.
  const auto all_by_vulkan = [&](int lost_in_between) {
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(SIXTY_SCENE_FRAMES)) << out;
    for (int frame = 1; frame <= SIXTY_SCENE_FRAMES; ++frame) {
      EXPECT_EQ(paths[static_cast<std::size_t>(frame - 1)], std::to_string(frame) + ",Vulkan,");
    }
    for (int frame = 2; frame <= SIXTY_SCENE_FRAMES; ++frame) {
      EXPECT_EQ(fs::exists(dir.path() / "dumps" / dump_name("between", frame)), frame != lost_in_between) << frame;
    }
  };

  switch (f.outcome) {
    case Outcome::software_from_start:
      EXPECT_TRUE(contains(out, "[gpu] renderer: Vulkan is chosen but could not start; using the software renderer\n"))
          << out;
      EXPECT_TRUE(contains(out, "\nHost window: " + std::to_string(SIXTY_SCENE_FRAMES) + " frames presented")) << out;
      EXPECT_EQ(shown, 0) << out;
      for (int frame = 1; frame <= SIXTY_SCENE_FRAMES; ++frame) EXPECT_TRUE(software_drew(dir.path(), frame)) << frame;
      break;
    case Outcome::software_from_frame:
      EXPECT_TRUE(contains(out, "[gpu] frame " + std::to_string(f.frame) +
                                    ": Vulkan's own rasterizer could not draw; it is off from here and the software "
                                    "renderer draws\n"))
          << out;
      ASSERT_EQ(paths.size(), static_cast<std::size_t>(SIXTY_SCENE_FRAMES)) << out;
      for (int frame = 1; frame < f.frame; ++frame) {
        EXPECT_EQ(paths[static_cast<std::size_t>(frame - 1)], std::to_string(frame) + ",Vulkan,");
      }
      EXPECT_EQ(paths[static_cast<std::size_t>(f.frame - 1)], std::to_string(f.frame) + ",software,Vulkan failed");
      for (int frame = f.frame; frame <= SIXTY_SCENE_FRAMES; ++frame) {
        EXPECT_TRUE(paths[static_cast<std::size_t>(frame - 1)].starts_with(std::to_string(frame) + ",software,"));
        EXPECT_TRUE(software_drew(dir.path(), frame)) << frame;
      }
      EXPECT_EQ(presented, SIXTY_SCENE_FRAMES + shown) << out;
      break;
    case Outcome::in_between_lost:
      all_by_vulkan(f.frame);
      EXPECT_TRUE(contains(out, "  in-between pictures: " + std::to_string(SIXTY_SCENE_FRAMES - 2) + " shown;"))
          << out;
      EXPECT_EQ(presented, SIXTY_SCENE_FRAMES + shown) << out;
      break;
    case Outcome::picture_lost:
      all_by_vulkan(0);
      EXPECT_EQ(presented, SIXTY_SCENE_FRAMES + shown - 1) << out;
      break;
    case Outcome::no_bloom:
      all_by_vulkan(0);
      EXPECT_FALSE(contains(out, " failed (")) << out;
      EXPECT_EQ(presented, SIXTY_SCENE_FRAMES + shown) << out;
      break;
    case Outcome::window_to_software:
      EXPECT_TRUE(contains(out, "\nHost window: " + std::to_string(SIXTY_SCENE_FRAMES) + " frames presented")) << out;
      // The two pictures before the lost device, none after it; the window's own present shows the rest.
      EXPECT_TRUE(contains(out, "[host] the Vulkan presenter failed ")) << out;
      EXPECT_EQ(presented, 2) << out;
      break;
  }
}

// How many presents failed before the host's next frame depends on which of the frame's two
// presents lost the device, which the pacing decides; the line's words do not.
constexpr const char* kLostDevice =
    " times in a row or lost its device: it is stopped, and the software renderer draws from here on\n";

// The scene's native submissions: frame 1's batch, then each frame's batch and its in-between
// batch; the download of a kept surface comes first with the dump of frame 1.
INSTANTIATE_TEST_SUITE_P(
    Calls, SixtySceneFaults,
    ::testing::Values(
        Fault{"vkCreateDevice:1", "[vulkan] vkCreateDevice failed (-2)\n", Outcome::software_from_start},
        Fault{"vkCreateGraphicsPipelines (2D):1", "[vulkan] vkCreateGraphicsPipelines (2D) failed (-2)\n",
              Outcome::software_from_start},
        Fault{"vkQueueSubmit (native):1", "[vulkan] vkQueueSubmit (native) failed (-2)\n",
              Outcome::software_from_frame, 1},
        Fault{"vkQueueSubmit (native):4", "[vulkan] vkQueueSubmit (native) failed (-2)\n",
              Outcome::software_from_frame, 3},
        Fault{"vkQueueSubmit (download):1", "[vulkan] vkQueueSubmit (download) failed (-2)\n",
              Outcome::software_from_frame, 2},
        Fault{"vkQueueSubmit (native):3", "[vulkan] vkQueueSubmit (native) failed (-2)\n", Outcome::in_between_lost,
              2},
        Fault{"vkQueueSubmit (copy):1", "[vulkan] vkQueueSubmit (copy) failed (-2)\n", Outcome::in_between_lost, 2},
        Fault{"vkAcquireNextImageKHR:2", "[vulkan] vkAcquireNextImageKHR failed (-2)\n", Outcome::picture_lost},
        Fault{"vkQueueSubmit:2", "[vulkan] vkQueueSubmit failed (-2)\n", Outcome::picture_lost},
        Fault{"vkQueuePresentKHR:2", "[vulkan] vkQueuePresentKHR failed (-2)\n", Outcome::picture_lost},
        Fault{"vkCreateGraphicsPipelines (bloom):1",
              "[vulkan] the bloom could not be set up: the graphics go without it\n", Outcome::no_bloom, 0, true},
        Fault{"vkQueuePresentKHR:3:-4", kLostDevice, Outcome::window_to_software}));

}  // namespace
