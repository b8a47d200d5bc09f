// The effect scenes' program: the disc's pack read once and the graphics set up, then the
// effect objects' scenes when the disc holds "objects.scene", else the particle scenes.
#include "effect_objects_scene.h"
#include "effect_scene.h"
#include "guest_test.h"
#include "instance_scene.h"
#include "sdk/io.h"

namespace {

alignas(16) uint8_t pack[0x40000];

bool objects_asked() {
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/objects.scene", SCE_O_RDONLY, 0);
  if (file < 0) return false;
  sceIoClose(file);
  return true;
}

}  // namespace

extern "C" void test_main(void) {
  const int bytes = instance_scene_read_pack(pack, sizeof pack);
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  instance_scene_graphics();
  if (objects_asked()) {
    effect_objects_scenes(pack, static_cast<uint32_t>(bytes));
  } else {
    effect_particle_scenes(pack, static_cast<uint32_t>(bytes));
  }
}
