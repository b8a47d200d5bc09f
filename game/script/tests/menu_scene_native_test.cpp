// TalvokNative run as a child on the golden frames' menu made by commands, from a disc that
// holds the picture and font pack but not the second pack the script asks for: it shows the
// menu after 0, 10 and 30 frames, one a frame after the graphics' start, and each dump equals
// the golden picture that the in-process run draws (menu_scene_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "native_scene_run.h"
#include "support/temp_dir.h"
#include "ui2d_scene_run.h"

namespace {

namespace fs = std::filesystem;

struct ShownFrame {
  int frame;
  const char* golden;
};
constexpr ShownFrame kShown[] = {{2, "script_menu_00.png"}, {3, "script_menu_10.png"}, {4, "script_menu_30.png"}};

TEST(ScriptMenuNative, EveryShownFrameEqualsItsGolden) {
  test_support::TempDir dir;
  const test_support::ChildResult result =
      instance_test::run_native_scene(SCRIPT_MENU_NATIVE_PATH, SCRIPT_MENU_EBOOT_PATH, ui2d_scene::shapes_pack(), dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: 4 frames, "), std::string::npos) << result.out;
  for (const ShownFrame& shown : kShown) {
    SCOPED_TRACE(shown.golden);
    instance_test::expect_dump_equals_golden(dir.path(), shown.frame, fs::path(TALVOK_UI2D_GOLDENS) / shown.golden);
  }
}

}  // namespace
