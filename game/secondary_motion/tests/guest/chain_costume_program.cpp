// The costume scene run in process: the test writes the model into scene_file and picks the
// frames and the driver; the draw buffer's offset is the result.
#include "chain_costume_scene.h"
#include "guest_test.h"
#include "sdk/gu.h"

extern "C" {
uint8_t scene_file[0x40000] __attribute__((aligned(16)));
uint32_t scene_file_size;
uint32_t scene_frames;
uint32_t scene_driver = 1;  // 0: the driver rests the joints as for a far fighter
}

extern "C" void test_main(void) {
  chain_costume_graphics();
  if (chain_costume_draw(scene_file, scene_file_size, scene_frames, scene_driver) != 0) {
    result_put(gu_draw_buffer_offset());
  }
}
