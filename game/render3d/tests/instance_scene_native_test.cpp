// TalvokNative run as a child on the instance scenes, from a disc that holds their pack: the
// program shows every case as one frame, and each frame's dump equals the golden picture that
// the scene's run in process draws (instance_scene_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "instance_scene_pack.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"placed", "no_cull", "flat", "shadows", "rolled_view", "fogged"};
// The frames that show the cases, one each after the first (the graphics' start).
constexpr int kFirstFrame = 2, kCases = 6;

std::string dump_name(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", n);
  return name;
}

TEST(InstanceSceneNative, EveryCaseShownEqualsItsGolden) {
  test_support::TempDir dir;
  test_support::GameDiscSpec spec;
  spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/scene.fpk", instance_test::instance_scene_pack());
  const fs::path disc = test_support::write_image(dir.path() / "disc.iso", test_support::build_game_disc(spec));
  const test_support::ChildResult result = test_support::run_child(
      {INSTANCE_SCENE_NATIVE_PATH, INSTANCE_SCENE_EBOOT_PATH, disc.string()},
      {{"TALVOK_WINDOW", "0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.ini").string()},
       {"TALVOK_SCREENSHOT_DIR", (dir.path() / "shots").string()},
       {"TALVOK_SCREENSHOT_FRAMES", "1:20"}},
      {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES", "TALVOK_RENDER_SCALE",
       "TALVOK_GPU_DUMP_FRAME", "TALVOK_GPU_FRAME_LOG", "TALVOK_GPU_PROFILE"});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: " + std::to_string(kFirstFrame + kCases - 1) + " frames, "), std::string::npos)
      << result.out;
  for (int c = 0; c < kCases; ++c) {
    SCOPED_TRACE(kNames[c]);
    const fs::path dump = dir.path() / "shots" / dump_name(kFirstFrame + c);
    const fs::path golden = fs::path(TALVOK_MODEL_GOLDENS) / (std::string("instance_") + kNames[c] + ".png");
    const auto drawn = test_support::read_png_rgba(dump);
    const auto expected = test_support::read_png_rgba(golden);
    ASSERT_TRUE(drawn.has_value()) << dump;
    ASSERT_TRUE(expected.has_value()) << golden;
    ASSERT_EQ(drawn->width, expected->width);
    ASSERT_EQ(drawn->height, expected->height);
    EXPECT_TRUE(drawn->pixels == expected->pixels) << dump << " differs from " << golden;
  }
}

}  // namespace
