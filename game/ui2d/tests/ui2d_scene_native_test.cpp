// TalvokNative run as a child on the 2D golden scenes, from a disc that holds their pack: the
// program shows the layout, shapes, cases, boxes and texts scenes as one frame each and the
// placement scene as two, with a fixed clock, no window and the texts scene's builder fonts as
// the system fonts, and each scene's last frame dumped equals the golden picture that the
// scene's run in process draws (ui2d_scene_test.cpp, ui2d_shapes_test.cpp, ui2d_cases_test.cpp,
// ui2d_boxes_test.cpp, ui2d_texts_test.cpp, ui2d_placement_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "native_scene_run.h"
#include "support/temp_dir.h"
#include "ui2d_scene_run.h"

namespace {

namespace fs = std::filesystem;

// The frame that shows each scene's picture after the first (the graphics' start); the
// placement scene's first frame, 7, is the one its second reads back.
struct SceneFrame {
  int frame;
  const char* golden;
};
constexpr SceneFrame kScenes[] = {{2, "layout_scene.png"}, {3, "kinds_scene.png"}, {4, "cases_scene.png"},
                                  {5, "boxes_scene.png"},  {6, "texts_scene.png"}, {8, "placement_scene.png"}};
constexpr int kLastFrame = 8;

TEST(Ui2dSceneNative, EveryScenesFrameEqualsItsGolden) {
  test_support::TempDir dir;
  test_support::TempDir fonts;
  ui2d_scene::write_texts_fonts(fonts);
  const test_support::ChildResult result =
      instance_test::run_native_scene(UI2D_SCENE_NATIVE_PATH, UI2D_SCENE_EBOOT_PATH, ui2d_scene::shapes_pack(),
                                      dir.path(), {{"TALVOK_FONT_DIR", fonts.path().string()}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: " + std::to_string(kLastFrame) + " frames, "), std::string::npos) << result.out;
  for (const SceneFrame& scene : kScenes) {
    SCOPED_TRACE(scene.golden);
    instance_test::expect_dump_equals_golden(dir.path(), scene.frame, fs::path(TALVOK_UI2D_GOLDENS) / scene.golden);
  }
}

// The scenes' run at a render scale with the environment added; its frame dumps in dir/shots.
test_support::ChildResult run_scenes(const fs::path& dir, int scale, const test_support::ChildEnvironment& env) {
  test_support::TempDir fonts;
  ui2d_scene::write_texts_fonts(fonts);
  if (std::FILE* settings = std::fopen((dir / "settings.ini").c_str(), "w")) {
    std::fprintf(settings, "render_scale=%d\ngraphics=0\n", scale);
    std::fclose(settings);
  }
  test_support::ChildEnvironment all = {{"TALVOK_FONT_DIR", fonts.path().string()}};
  all.insert(all.end(), env.begin(), env.end());
  return instance_test::run_native_scene(UI2D_SCENE_NATIVE_PATH, UI2D_SCENE_EBOOT_PATH, ui2d_scene::shapes_pack(), dir,
                                         all);
}

// Vulkan off screen on mesa's software device with the validation layer on, the exact path up
// to render scale 2 and its own rasterizer off: what the exact path does not take goes to
// software.
test_support::ChildEnvironment exact_path(const fs::path& log, bool verify) {
  return {{"TALVOK_RENDERER", "vulkan"},
          {"VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD},
          {"TALVOK_VULKAN_VALIDATE", "1"},
          {"TALVOK_VULKAN_EXACT_SCALE", "2"},
          {"TALVOK_VULKAN_3D", "0"},
          {"TALVOK_VULKAN_VERIFY", verify ? "1" : "0"},
          {"TALVOK_RENDER_PATH_LOG", log.string()}};
}

// The render-path log's lines by frame.
std::vector<std::string> path_log(const fs::path& log) {
  std::vector<std::string> lines;
  std::FILE* file = std::fopen(log.c_str(), "r");
  if (file == nullptr) return lines;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) lines.emplace_back(line);
  std::fclose(file);
  return lines;
}

// The same scenes by Vulkan's exact 2D path at render scales 1 and 2: the plain 2D scenes go
// "Vulkan (as software)", the placement scene's 3D draws to software; the dumps are the goldens at scale 1 and software's own at scale 2; and verified
// against the software rasterizer, no pixel differs.
class Ui2dSceneExact : public ::testing::TestWithParam<int> {};

TEST_P(Ui2dSceneExact, TheScenesDrawnByVulkanAsSoftwareAreSoftwaresPictures) {
  if (!fs::exists(TALVOK_LAVAPIPE_ICD)) GTEST_SKIP() << "no mesa software Vulkan device here";
  const int scale = GetParam();
  test_support::TempDir exact, verified, software;
  const fs::path log = exact.path() / "paths.csv";
  const test_support::ChildResult result = run_scenes(exact.path(), scale, exact_path(log, false));
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[vulkan] started on "), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("[vulkan] validation: "), std::string::npos) << result.out;
  const std::vector<std::string> lines = path_log(log);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLastFrame + 1)) << result.out;
  EXPECT_EQ(lines[0], "frame,path,reason\n");
  for (int frame = 2; frame <= 6; ++frame) {
    EXPECT_EQ(lines[static_cast<std::size_t>(frame)], std::to_string(frame) + ",Vulkan (as software),\n");
  }
  for (int frame = 7; frame <= 8; ++frame) {
    EXPECT_EQ(lines[static_cast<std::size_t>(frame)], std::to_string(frame) + ",software,3D draws\n");
  }

  const test_support::ChildResult checked =
      run_scenes(verified.path(), scale, exact_path(verified.path() / "paths.csv", true));
  ASSERT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  const std::size_t line = checked.out.find("  Vulkan against the software rasterizer: 5 frames compared, 0 with a "
                                            "difference; 0 of " +
                                            std::to_string(5 * 512 * 272 * scale * scale) + " pixels differ\n");
  EXPECT_NE(line, std::string::npos) << checked.out;

  if (scale == 1) {
    for (const SceneFrame& scene : kScenes) {
      SCOPED_TRACE(scene.golden);
      instance_test::expect_dump_equals_golden(exact.path(), scene.frame, fs::path(TALVOK_UI2D_GOLDENS) / scene.golden);
    }
    return;
  }
  const test_support::ChildResult drawn = run_scenes(software.path(), scale, {});
  ASSERT_EQ(drawn.exit_code, 0) << drawn.out << drawn.err;
  for (const SceneFrame& scene : kScenes) {
    SCOPED_TRACE(scene.golden);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", scene.frame);
    instance_test::expect_dump_equals_golden(exact.path(), scene.frame, software.path() / "shots" / name);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, Ui2dSceneExact, ::testing::Values(1, 2));

// A Vulkan call failed on the real device by the development switch: its line, the render-path
// log's frames before the failure drawn as software and the failing frame's reason, and every
// scene's dump still its golden (software draws what Vulkan could not).
struct ExactFault {
  const char* fail;
  const char* line;
  int failing_frame;  // 0: Vulkan never started
};

class Ui2dSceneExactFaults : public ::testing::TestWithParam<ExactFault> {};

TEST_P(Ui2dSceneExactFaults, SoftwareDrawsWhatVulkanCouldNotToTheGoldens) {
  if (!fs::exists(TALVOK_LAVAPIPE_ICD)) GTEST_SKIP() << "no mesa software Vulkan device here";
  const ExactFault& f = GetParam();
  test_support::TempDir dir;
  const fs::path log = dir.path() / "paths.csv";
  test_support::ChildEnvironment env = exact_path(log, false);
  env.insert(env.end(), {{"TALVOK_DEV", "1"}, {"TALVOK_VULKAN_FAIL", f.fail}});
  const test_support::ChildResult result = run_scenes(dir.path(), 1, env);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find(f.line), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("[vulkan] validation: "), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("[vulkan] started on ") != std::string::npos, f.failing_frame != 0) << result.out;
  const std::vector<std::string> lines = path_log(log);
  for (int frame = 2; frame < f.failing_frame; ++frame) {
    ASSERT_LT(static_cast<std::size_t>(frame), lines.size()) << result.out;
    EXPECT_EQ(lines[static_cast<std::size_t>(frame)], std::to_string(frame) + ",Vulkan (as software),\n");
  }
  if (f.failing_frame != 0) {
    ASSERT_LT(static_cast<std::size_t>(f.failing_frame), lines.size()) << result.out;
    EXPECT_EQ(lines[static_cast<std::size_t>(f.failing_frame)],
              std::to_string(f.failing_frame) + ",software,Vulkan failed\n");
    for (std::size_t frame = static_cast<std::size_t>(f.failing_frame) + 1; frame < lines.size(); ++frame) {
      EXPECT_TRUE(lines[frame].starts_with(std::to_string(frame) + ",software,")) << lines[frame];
    }
  }
  for (const SceneFrame& scene : kScenes) {
    SCOPED_TRACE(scene.golden);
    instance_test::expect_dump_equals_golden(dir.path(), scene.frame, fs::path(TALVOK_UI2D_GOLDENS) / scene.golden);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Ui2dSceneExactFaults,
    ::testing::Values(ExactFault{"vkCreateCommandPool:1", "[vulkan] vkCreateCommandPool failed (-2)\n", 0},
                      ExactFault{"vkQueueSubmit (2D):1", "[vulkan] vkQueueSubmit (2D) failed (-2)\n", 2},
                      ExactFault{"vkQueueSubmit (2D):3", "[vulkan] vkQueueSubmit (2D) failed (-2)\n", 4}));

}  // namespace
