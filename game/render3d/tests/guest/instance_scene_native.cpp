// The instance scenes as TalvokNative shows them: the pack read from the disc, then every case
// of instance_scene.h drawn and shown as one frame, in case order.
#include "guest_test.h"
#include "instance_scene.h"
#include "core/platform/platform.h"

namespace {

alignas(16) uint8_t pack[0x40000];

}  // namespace

extern "C" void test_main(void) {
  const int bytes = instance_scene_read_pack(pack, sizeof pack);
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  instance_scene_graphics();
  for (uint32_t which = 0; which < kInstanceSceneCases; ++which) {
    if (instance_scene_draw(pack, static_cast<uint32_t>(bytes), which) == 0) return;
    SysFrameEnd();
  }
}
