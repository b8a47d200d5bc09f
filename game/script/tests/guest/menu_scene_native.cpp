// The golden frames' menu as TalvokNative shows it: the pack read from the disc, then the menu
// made by commands after 0, 10 and 30 frames (menu_scene.h), each shown as one frame.
#include "core/platform/platform.h"
#include "guest_test.h"
#include "menu_scene.h"
#include "tests/guest/scene_2d_start.h"

namespace {

alignas(16) uint8_t pack[0x40000];
constexpr uint32_t kShown[] = {0, 10, 30};

}  // namespace

extern "C" void test_main(void) {
  const int bytes = Scene2dReadDiscPack(pack, sizeof pack);
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  Scene2dGraphics();
  for (const uint32_t frames : kShown) {
    ScriptMenuScene(pack, static_cast<uint32_t>(bytes), frames, 0);
    SysFrameEnd();
  }
}
