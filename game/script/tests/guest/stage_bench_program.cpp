// A stage script's frames for the benchmark: the script of bench/stage_frame.sq on the host
// model, stepped a fixed number of frames.
#include "assembled_scripts.h"
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "guest_test.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "stage_bench_modes.h"
#include "stage_fixture.h"

SEQ_SCRIPT(stage_frame);

// The frames to step; the host may set 0 to time the set-up alone.
extern "C" {
unsigned stage_bench_frames = STAGE_BENCH_FRAMES;
}

namespace {

alignas(64) uint8_t area[256 * 1024];
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t program[1024];
SeqContext context;

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  HeapInit(&SysHeap, system_area, sizeof system_area);
  MathInitTables();
  SeqVmInit();
  uint32_t fixture[kStageFixtureWords];
  StageFixtureBuild(fixture);
  memcpy(program, seq_stage_frame, seq_stage_frame_size);
  SeqInit(&context, program, nullptr, 0, nullptr);
  for (uint32_t i = 0; i < kStageFixtureWords; ++i) context.records[1].r[2 + i] = fixture[i];
  uint32_t live = 0;
  for (uint32_t frame = 0; frame < stage_bench_frames; ++frame) live += SeqRunFrame(&context, 0);
  result_put(live);
  result_put(context.records[1].r[kSeqPc] != 0 ? 1 : 0);
}
