// Four fighters' action scripts a frame for the benchmark: the script of bench/fighter_frame.sq
// run by four script contexts over the two test fighters (two each), stepped a fixed number of
// frames.
#include "assembled_scripts.h"
#include "fighter_bench_modes.h"
#include "fighter_fixture.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

SEQ_SCRIPT(fighter_frame);

// The frames to step; the host may set 0 to time the set-up alone.
extern "C" {
unsigned fighter_bench_frames = FIGHTER_BENCH_FRAMES;
}

namespace {

alignas(64) uint8_t area[1u << 20];
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t programs[FIGHTER_BENCH_SCRIPTS][1024];
SeqContext contexts[FIGHTER_BENCH_SCRIPTS];

}  // namespace

void test_main(void) {
  FighterFixtureBoot(area, sizeof area, system_area, sizeof system_area);
  const FighterFixture fixture = FighterFixtureCreate();
  uint32_t registers[kFighterFixtureWords];
  FighterFixtureRegisters(fixture, registers);
  for (uint32_t i = 0; i < FIGHTER_BENCH_SCRIPTS; ++i) {
    FighterFixtureStartScript(fixture, &contexts[i], programs[i], seq_fighter_frame, seq_fighter_frame_size);
    // Scripts 1 and 3 run fighter 1's.
    if ((i & 1) != 0) contexts[i].records[1].r[2] = registers[1], contexts[i].records[1].r[3] = registers[0];
  }
  uint32_t live = 0;
  for (uint32_t frame = 0; frame < fighter_bench_frames; ++frame) {
    for (SeqContext& context : contexts) live += SeqRunFrame(&context, 0);
  }
  result_put(live);
  result_put(fixture.fighters[0]->max_life);
}
