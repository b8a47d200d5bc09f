// One frame of the battle scene on the booted kernel: the case's frame drawn in the game's
// main loop; the drawn buffer's offset is the result.
#include "battle_scene.h"
#include "guest_test.h"
#include "instance_scene.h"

extern "C" {
uint8_t scene_pack[0x40000] __attribute__((aligned(16)));
uint32_t scene_pack_size;
uint32_t scene_case;
}

extern "C" void test_main(void) {
  instance_scene_graphics();
  const int32_t drawn = battle_scene_run(scene_pack, scene_pack_size, scene_case);
  if (drawn >= 0) result_put(static_cast<uint32_t>(drawn));
}
