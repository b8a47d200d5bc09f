// One frame of a model-instance scene on the booted kernel, drawn as the game draws its
// frames (instance_scene.h): the case in scene_case over the pack the test writes
// (scene_pack). The draw buffer's offset is the result.
#include "guest_test.h"
#include "instance_scene.h"
#include "sdk/gu.h"

extern "C" {
uint8_t scene_pack[0x40000] __attribute__((aligned(16)));
uint32_t scene_pack_size;
uint32_t scene_case;
}

extern "C" void test_main(void) {
  instance_scene_graphics();
  if (instance_scene_draw(scene_pack, scene_pack_size, scene_case) == 0) return;
  result_put(gu_draw_buffer_offset());
}
