// The instance scenes as TalvokNative shows them: the pack read from the disc, then every case
// of instance_scene.h drawn and shown as one frame, in case order.
#include "guest_test.h"
#include "instance_scene.h"
#include "core/platform/platform.h"
#include "sdk/io.h"

namespace {

alignas(16) uint8_t pack[0x40000];

// The pack's bytes, or -1 when the disc has no pack that fits.
int read_pack() {
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/scene.fpk", SCE_O_RDONLY, 0);
  if (file < 0) return -1;
  const int bytes = sceIoRead(file, pack, sizeof pack);
  sceIoClose(file);
  return bytes > 0 && static_cast<uint32_t>(bytes) < sizeof pack ? bytes : -1;
}

}  // namespace

extern "C" void test_main(void) {
  const int bytes = read_pack();
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  instance_scene_graphics();
  for (uint32_t which = 0; which < kInstanceSceneCases; ++which) {
    if (instance_scene_draw(pack, static_cast<uint32_t>(bytes), which) == 0) return;
    SysFrameEnd();
  }
}
