// TalvokNative run as a child on the instance scenes, from a disc that holds their pack: the
// program shows every case as one frame, and each frame's dump equals the golden picture that
// the scene's run in process draws (instance_scene_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "instance_scene_pack.h"
#include "native_scene_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"placed", "no_cull", "flat", "shadows", "rolled_view", "fogged"};
// The frames that show the cases, one each after the first (the graphics' start).
constexpr int kFirstFrame = 2, kCases = 6;

TEST(InstanceSceneNative, EveryCaseShownEqualsItsGolden) {
  test_support::TempDir dir;
  const test_support::ChildResult result = instance_test::run_native_scene(
      INSTANCE_SCENE_NATIVE_PATH, INSTANCE_SCENE_EBOOT_PATH, instance_test::instance_scene_pack(), dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: " + std::to_string(kFirstFrame + kCases - 1) + " frames, "), std::string::npos)
      << result.out;
  for (int c = 0; c < kCases; ++c) {
    SCOPED_TRACE(kNames[c]);
    instance_test::expect_dump_equals_golden(dir.path(), kFirstFrame + c,
                                             fs::path(TALVOK_MODEL_GOLDENS) / (std::string("instance_") + kNames[c] + ".png"));
  }
}

}  // namespace
