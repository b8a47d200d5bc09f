// The golden frames' menu (menu_scene.h) on the booted kernel, from the pack that the test puts
// in scene_pack, after scene_frames frames, by commands or (scene_direct) by direct calls; the
// drawn frame's offset left in scene_frame_buffer.
#include "guest_test.h"
#include "menu_scene.h"
#include "sdk/gu.h"
#include "tests/guest/scene_2d_start.h"

extern "C" {
uint32_t scene_frame_buffer;
uint8_t scene_pack[0x40000] __attribute__((aligned(16)));
uint32_t scene_pack_size;
uint32_t scene_frames;
uint32_t scene_direct;
}

extern "C" void test_main(void) {
  Scene2dGraphics();
  ScriptMenuScene(scene_pack, scene_pack_size, scene_frames, scene_direct);
  scene_frame_buffer = gu_draw_buffer_offset();
}
