// TalvokNative run as a child on the battle scene, from a disc that holds its pack: every case
// runs in the game's main loop, showing its camera's frames up to the drawn one, and each drawn
// frame's dump equals the golden picture that the scene's run in process draws
// (battle_scene_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle_scene.h"
#include "instance_scene_pack.h"
#include "native_scene_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"apart", "close", "flipped", "orbit", "mid_move", "path", "shaken", "bone_move"};
static_assert(sizeof kNames / sizeof kNames[0] == kBattleSceneCases);

TEST(BattleSceneNative, EveryCaseDrawnInTheMainLoopEqualsItsGolden) {
  test_support::TempDir dir;
  const test_support::ChildResult result = instance_test::run_native_scene(
      BATTLE_SCENE_NATIVE_PATH, BATTLE_SCENE_EBOOT_PATH, instance_test::battle_scene_pack(), dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  // After the graphics' start, each case's frames: those before the drawn one, then it.
  int frame = 1;
  for (uint32_t c = 0; c < kBattleSceneCases; ++c) {
    SCOPED_TRACE(kNames[c]);
    frame += static_cast<int>(kBattleSceneFramesBefore[c]) + 1;
    instance_test::expect_dump_equals_golden(dir.path(), frame,
                                             fs::path(TALVOK_MODEL_GOLDENS) / (std::string("battle_") + kNames[c] + ".png"));
  }
  EXPECT_NE(result.out.find("GPU: " + std::to_string(frame) + " frames, "), std::string::npos) << result.out;
}

}  // namespace
