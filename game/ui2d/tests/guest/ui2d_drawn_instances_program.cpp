// The drawn 2D instances' scene (ui2d_scenes.h), made by its driver script (scene_index 0) or by
// direct calls (1), on the booted kernel, from the pack that the test puts in scene_pack; the
// drawn frame's offset left in scene_frame_buffer.
#include "guest_test.h"
#include "sdk/gu.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d_scenes.h"

extern "C" {
uint32_t scene_frame_buffer;
uint32_t scene_index;
uint8_t scene_pack[0x10000] __attribute__((aligned(16)));
uint32_t scene_pack_size;
}

extern "C" void test_main(void) {
  Scene2dGraphics();
  Ui2dDrawnInstancesScene(scene_pack, scene_pack_size, scene_index);
  scene_frame_buffer = gu_draw_buffer_offset();
}
