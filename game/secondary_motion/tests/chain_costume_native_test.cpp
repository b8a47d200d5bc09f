// TalvokNative run as a child on character 22's costume scene, the model on its disc: the
// frame it shows equals the golden picture of the scene's run in process
// (chain_costume_scene_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chain_costume_model.h"
#include "native_scene_run.h"
#include "support/temp_dir.h"

namespace {

constexpr int kShownFrame = 2;  // the frame after the graphics start

TEST(ChainCostumeNative, TheShownFrameEqualsTheGolden) {
  test_support::TempDir dir;
  const auto model = chain_scene::costume_model();
  const test_support::ChildResult result = instance_test::run_native_scene(
      CHAIN_COSTUME_NATIVE_PATH, CHAIN_COSTUME_EBOOT_PATH, std::string(model.begin(), model.end()), dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: " + std::to_string(kShownFrame) + " frames, "), std::string::npos) << result.out;
  instance_test::expect_dump_equals_golden(dir.path(), kShownFrame,
                                           std::filesystem::path(TALVOK_CHAIN_GOLDENS) / "chain_setup_22.png");
}

}  // namespace
