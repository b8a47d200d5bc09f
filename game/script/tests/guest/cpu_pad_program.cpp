// A computer fighter's script steering its virtual pad on the booted kernel: the script of
// cpu/pad_steer.sq run on the test fighters for 120 frames: the number of frames put, then
// fighter 1's pad word after each frame (0 while it has no state).
#include "assembled_scripts.h"
#include "core/base/task.h"
#include "fighter_fixture.h"
#include "fighters/cpu/cpu_state.h"
#include "guest_test.h"
#include "script/seq_vm.h"

SEQ_SCRIPT(pad_steer);

namespace {

constexpr uint32_t kFrames = 120;

alignas(64) uint8_t area[1u << 20];
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t program[1024];
SeqContext context;

}  // namespace

void test_main(void) {
  FighterFixtureBoot(area, sizeof area, system_area, sizeof system_area);
  const FighterFixture fixture = FighterFixtureCreate();
  FighterFixtureStartScript(fixture, &context, program, seq_pad_steer, seq_pad_steer_size);
  result_put(kFrames);
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    SeqRunFrame(&context, 0);
    TaskRunAll();
    const auto* state = reinterpret_cast<const CpuAiState*>(fixture.fighters[1]->cpu_state);
    result_put(state != nullptr ? state->pad.buttons : 0);
  }
  SeqFree(&context, 0);
}
