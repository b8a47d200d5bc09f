// Two computer fighters' behaviour scripts a frame for the benchmark: the script of
// bench/battle_frame.sq run by two script contexts, one a test fighter with the other as its
// opponent, and a zeroed shot to aim at, stepped a fixed number of frames; the shots they fire
// run their tasks each frame.
#include "assembled_scripts.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_pool.h"
#include "core/base/task.h"
#include "battle_bench_modes.h"
#include "fighter_fixture.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

SEQ_SCRIPT(battle_frame);

// The frames to step; the host may set 0 to time the set-up alone.
extern "C" {
unsigned battle_bench_frames = BATTLE_BENCH_FRAMES;
}

namespace {

constexpr uint32_t kShotRegister = 13;

alignas(64) uint8_t area[1u << 20];
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t programs[BATTLE_BENCH_SCRIPTS][1024];
SeqContext contexts[BATTLE_BENCH_SCRIPTS];
ShotObject shot;

}  // namespace

void test_main(void) {
  FighterFixtureBoot(area, sizeof area, system_area, sizeof system_area);
  const FighterFixture fixture = FighterFixtureCreate();
  uint32_t registers[kFighterFixtureWords];
  FighterFixtureRegisters(fixture, registers);
  ShotPoolInit();
  shot.speed = 0.5f;
  shot.direction = {0.0f, 0.0f, 1.0f};
  for (uint32_t i = 0; i < BATTLE_BENCH_SCRIPTS; ++i) {
    FighterFixtureStartScript(fixture, &contexts[i], programs[i], seq_battle_frame, seq_battle_frame_size);
    contexts[i].records[1].r[2] = registers[i];
    contexts[i].records[1].r[3] = registers[1 - i];
    contexts[i].records[1].r[kShotRegister] = reinterpret_cast<uint32_t>(&shot);
  }
  uint32_t live = 0;
  for (uint32_t frame = 0; frame < battle_bench_frames; ++frame) {
    for (SeqContext& context : contexts) live += SeqRunFrame(&context, 0);
    TaskRunAll();
  }
  result_put(live);
  result_put(static_cast<unsigned>(fixture.fighters[0]->cpu_state != 0 && fixture.fighters[1]->cpu_state != 0));
}
