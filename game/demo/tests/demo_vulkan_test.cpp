// The test disc's free battle drawn by the Vulkan renderer off screen on mesa's software
// device, its six points against the software renderer's goldens: the title, the mode menu and
// the character select are clears and plain 2D, which Vulkan draws as the software renderer
// does (render scale 1, texture upscaling off), so pixel for pixel; the battle with its HUD and
// sparks, the K.O. and the result hold 3D, which Vulkan's own rasterizer draws: there every
// pixel but a few along the edges, where the two rasterizers' coverage differs, is within
// kTolerance of the golden in each channel.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "demo_child.h"
#include "demo_pictures.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLavapipeIcd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
// A channel's difference still counted as the same colour, and the share of a frame's pixels
// (1 in kEdgeShare) that may differ by more.
constexpr int kTolerance = 16;
constexpr std::size_t kEdgeShare = 100;

struct Point {
  int frame;
  const char* golden;
  bool exact;
};
constexpr Point kPoints[] = {{150, "title.png", true},  {210, "mode_menu.png", true},
                             {270, "character_select.png", true}, {600, "hit.png", false},
                             {720, "knock_out.png", false},       {1200, "shina_wins.png", false}};

// The render-path log's line of a frame.
std::string path_of(const std::string& log, int frame) {
  for (const std::string& line : demo_child::lines_of(log)) {
    if (line.starts_with(std::to_string(frame) + ",")) return line;
  }
  return "";
}

TEST(DemoVulkan, TheFreeBattlesSixPointsEqualTheSoftwareGoldensExactlyIn2DAndWithinTheToleranceIn3D) {
  if (!fs::exists(kLavapipeIcd)) GTEST_SKIP() << "no mesa software Vulkan device here";
  test_support::TempDir dir;
  const fs::path shots = dir.path() / "shots", paths = dir.path() / "paths.csv";
  const test_support::ChildResult child =
      demo_child::run(dir.path(), "770000",
                      {{"TALVOK_INPUT_SCRIPT", demo_child::kFreeBattle},
                       {"TALVOK_SCREENSHOT_DIR", shots.string()},
                       {"TALVOK_SCREENSHOT_FRAMES", "150:1200:30"},
                       {"TALVOK_RENDERER", "vulkan"},
                       {"VK_ICD_FILENAMES", kLavapipeIcd},
                       {"TALVOK_VULKAN_VALIDATE", "1"},
                       {"TALVOK_VULKAN_EXACT_SCALE", "1"},
                       {"TALVOK_TEXTURE_UPSCALE", "1"},
                       {"TALVOK_RENDER_PATH_LOG", paths.string()},
                       // Mesa's driver and the LLVM it compiles shaders with keep allocations for
                       // the process's life and are unloaded before the leak report, so nothing
                       // can name them there (the test programs keep them mapped; TalvokNative
                       // does not): the leak check is left to the software runs of the program,
                       // and the renderer's own objects to the validation layer checked here.
                       {"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  ASSERT_TRUE(demo_child::has(child.out, "[vulkan] started on ")) << child.out;
  EXPECT_FALSE(demo_child::has(child.out, "[vulkan] validation: ")) << child.out;
  EXPECT_FALSE(demo_child::has(child.out + child.err, "[game] ")) << child.out << child.err;
  const std::string log = demo_child::read_text(paths);
  for (const Point& point : kPoints) {
    SCOPED_TRACE(point.golden);
    const std::string frame = std::to_string(point.frame);
    EXPECT_EQ(path_of(log, point.frame), frame + (point.exact ? ",Vulkan (as software)," : ",Vulkan,"));
    const fs::path dump = shots / demo_pictures::dump_name(point.frame);
    const fs::path golden = fs::path(DEMO_GOLDENS) / point.golden;
    if (point.exact) {
      EXPECT_EQ(demo_pictures::difference(dump, golden), "");
      continue;
    }
    const demo_pictures::Comparison c = demo_pictures::compare(dump, golden, kTolerance);
    ASSERT_EQ(c.error, "");
    EXPECT_LE(c.beyond, 480u * 272u / kEdgeShare) << c.differing << " pixels differ";
  }
}

}  // namespace
