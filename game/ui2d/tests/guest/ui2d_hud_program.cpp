// The battle HUD scene (ui2d_scenes.h) on the booted kernel, from the pack that the test puts
// in scene_pack; the drawn frame's offset left in scene_frame_buffer.
#include "core/platform/platform.h"
#include "guest_test.h"
#include "sdk/gu.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d_scenes.h"

extern "C" {
uint32_t scene_frame_buffer;
uint32_t scene_index;  // 0 the HUD scene, 1 its stages
uint8_t scene_pack[0x40000] __attribute__((aligned(16)));
uint32_t scene_pack_size;
}

extern "C" void test_main(void) {
  Scene2dGraphics();
  if (scene_index == 0) {
    Ui2dHudScene(scene_pack, scene_pack_size);
    scene_frame_buffer = gu_draw_buffer_offset();
  } else {
    Ui2dHudStagesScene(scene_pack, scene_pack_size);
    scene_frame_buffer = kVideoCaptureStart;
  }
}
