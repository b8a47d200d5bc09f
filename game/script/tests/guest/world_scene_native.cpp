// The golden frames' 3D scene as TalvokNative shows it: the pack read from the disc, then the
// scene made by commands and the same scene made by direct calls (world_scene.h), each shown
// as one frame.
#include "core/platform/platform.h"
#include "guest_test.h"
#include "instance_scene.h"
#include "world_scene.h"

namespace {

alignas(16) uint8_t pack[0x40000];

}  // namespace

extern "C" void test_main(void) {
  const int bytes = instance_scene_read_pack(pack, sizeof pack);
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  instance_scene_graphics();
  for (uint32_t direct = 0; direct <= 1; ++direct) {
    ScriptWorldScene(pack, static_cast<uint32_t>(bytes), direct);
    SysFrameEnd();
  }
}
