// The battle harness's frame for the battle frame benchmark, in both builds. Input: {frames,
// fighters (2 or 4)}. The fighters stand in play in the team lists with a parameter set and
// body spheres; each frame a hit-stop, damage, gauge or a colour flash is given as a hit
// would, then the harness's battle passes run: the control pass, each fighter's control step,
// the speeds, the position resync, the frame step and the commits. Output: the frames run,
// then a checksum of life, gauge, hit-stop and colour words.
#include <stdint.h>

#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "battle/chr_color_flash.h"
#include "battle/extra_volumes.h"
#include "battle/hit_stop.h"
#include "bench_field.h"
#include "guest_input.h"
#include "guest_test.h"
#include "tests/guest/battle_harness/harness_frame.h"

extern "C" {
uint8_t bench_heap_area[1u << 18] __attribute__((aligned(64)));
uint8_t bench_sys_area[0x20000] __attribute__((aligned(64)));
FighterObject bench_fighters[4];
}

namespace {

constexpr int32_t kStand = 0;
constexpr uint32_t kRoundActing = 0x3;
ParamSet bench_sets[2] = {{1000, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0}};

void set_up(uint32_t count) {
  bench_field_start(bench_sys_area, sizeof bench_sys_area, bench_heap_area, sizeof bench_heap_area, count);
  GameBattle.round_flags = kRoundActing;
  const SdkVec3 centre = {0.0f, 0.9f, 0.0f};
  for (uint32_t i = 0; i < count; ++i) {
    FighterObject& f = bench_fighters[i];
    bench_field_add(f, i, kStand, bench_sets, 0.7f * static_cast<float>(i));
    VolAddSphereB(&f, 0, &centre, kSphereOnFighterMatrix | 0x200, 0.4f);
  }
  for (uint32_t i = 0; i < count; ++i) {
    bench_fighters[i].target = reinterpret_cast<uint32_t>(&bench_fighters[(i + 1) % count]);
  }
}

// What a hit gives, as the hit resolver would, at set frames.
void hit(uint32_t t, uint32_t count) {
  FighterObject& attacker = bench_fighters[t % count];
  FighterObject& victim = bench_fighters[(t + 1) % count];
  switch (t % 40) {
    case 0:
      BtlQueueHitStop(&attacker, -1, 6, 0);
      break;
    case 3:
      BtlAddPendingDamage(&victim, 30);
      BtlAddGauge(&attacker, 0.05f);
      break;
    case 9:
      ChrSetColorFlash(&victim, 0xFFFFFFFFu, 0xFF4040FFu, 0, 4, 2);
      break;
    case 20:
      BtlAddPendingDamage(&victim, -30);
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head) || (head[1] != 2 && head[1] != 4)) {
    result_put(0xBAD);
    return;
  }
  const uint32_t count = head[1];
  set_up(count);
  uint32_t frames = 0;
  for (uint32_t t = 0; t < head[0]; ++t, ++frames) {
    hit(t, count);
    HarnessBattlePasses(nullptr);
  }
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const FighterObject& f = bench_fighters[i];
    uint32_t gauge;
    memcpy(&gauge, &f.gauge, 4);
    sum = sum * 31u + static_cast<uint32_t>(f.damage) + gauge + static_cast<uint32_t>(f.hit_stop) + f.flash_colour;
  }
  result_put(frames);
  result_put(sum);
}
