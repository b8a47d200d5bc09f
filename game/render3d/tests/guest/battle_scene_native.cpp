// The battle scene as TalvokNative shows it: the pack read from the disc, then every case of
// battle_scene.h run in the game's main loop, each showing its camera's frames up to the drawn
// one, in case order.
#include "battle_scene.h"
#include "guest_test.h"
#include "instance_scene.h"

namespace {

alignas(16) uint8_t pack[0x40000];

}  // namespace

extern "C" void test_main(void) {
  const int bytes = instance_scene_read_pack(pack, sizeof pack);
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  instance_scene_graphics();
  for (uint32_t which = 0; which < kBattleSceneCases; ++which) {
    if (battle_scene_run(pack, static_cast<uint32_t>(bytes), which) < 0) return;
  }
}
