// The layout commands under load, for the benchmark: the menu script builds its 64-part
// layout and runs its frame commands for a fixed number of frames with a script task's
// bindings current (the layout is not stepped: the figures are the commands').
#include "assembled_scripts.h"
#include "core/base/heap.h"
#include "guest_test.h"
#include "layouts_bench_modes.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

SEQ_SCRIPT(layout_menu);

namespace {

alignas(64) uint8_t area[1u << 20];
alignas(16) uint8_t menu[1024];
SeqContext context;
SeqBindings bindings;

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  SeqVmInit();
  memcpy(menu, seq_layout_menu, seq_layout_menu_size);
  SeqInit(&context, menu, nullptr, 0, nullptr);
  uint32_t live = 0;
  for (uint32_t frame = 0; frame < LAYOUTS_BENCH_FRAMES; ++frame) {
    SeqCurBindings = &bindings;
    live += SeqRunFrame(&context, 0);
  }
  result_put(live);
  result_put(bindings.text_table->entries[1]);
}
