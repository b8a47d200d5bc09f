// The command families under load, for the benchmark: a counted loop of integer, float and
// vector commands, or 60 frames of 100 menu-like programs of 8 threads.
#include "assembled_scripts.h"
#include "commands_bench_modes.h"
#include "core/base/heap.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

SEQ_SCRIPT(counted);
SEQ_SCRIPT(menu);

extern "C" {
unsigned commands_bench_mode;
}

namespace {

constexpr uint32_t kPrograms = COMMANDS_BENCH_PROGRAMS;
constexpr uint32_t kFrames = COMMANDS_BENCH_FRAMES;

alignas(64) uint8_t area[1u << 20];
// The copy into this buffer has no bounds check, so the assembled script must fit in 256 bytes.
alignas(16) uint8_t counted[256];
alignas(16) uint8_t menu[512];
SeqContext contexts[kPrograms];

void counted_loop() {
  memcpy(counted, seq_counted, seq_counted_size);
  SeqContext& context = contexts[0];
  SeqInit(&context, counted, nullptr, 0, nullptr);
  // One call has to run the whole counted loop, since r2 is read straight after it and no further
  // frame is stepped.
  SeqRunFrame(&context, 0);
  result_put(context.records[1].r[2]);
  SeqFree(&context, 0);
}

void menus() {
  memcpy(menu, seq_menu, seq_menu_size);
  // All 100 contexts run from the single writable copy, so it must be filled before the first
  // SeqInit.
  for (SeqContext& context : contexts) SeqInit(&context, menu, nullptr, 0, nullptr);
  uint32_t live = 0;
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    // 60 frames of 100 programs make 6,000 calls, whose return values are summed.
    for (SeqContext& context : contexts) live += SeqRunFrame(&context, 0);
  }
  result_put(live);
}

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  SeqVmInit();
  // Any value other than kCommandsBenchMenus, the initial zero included, runs the counted loop.
  if (commands_bench_mode == kCommandsBenchMenus) {
    menus();
  } else {
    counted_loop();
  }
}
