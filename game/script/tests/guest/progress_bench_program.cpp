// A menu frame of the item list for the benchmark: the script of bench/menu_items.sq fills a
// 50-entry list by item_count with every item obtained and the five flag classes spread over
// the ordinary items, and reads 20 name codes; run a fixed number of frames.
#include "assembled_scripts.h"
#include "battle/attach/attach_loadouts.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "guest_test.h"
#include "network/save_items.h"
#include "progress_bench_modes.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

SEQ_SCRIPT(menu_items);

// The frames to step; the host may set 0 to time the set-up alone.
extern "C" {
unsigned progress_bench_frames = PROGRESS_BENCH_FRAMES;
}

namespace {

alignas(64) uint8_t area[256 * 1024];
alignas(64) uint8_t system_area[64 * 1024];
alignas(16) uint8_t program[1024];
SeqContext context;

constexpr uint32_t kClasses[] = {0x8142, 0x8128, 0x8181, 0x8804, 0x8110};

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  HeapInit(&SysHeap, system_area, sizeof system_area);
  TaskInit();
  SeqVmInit();
  for (int32_t id = 0; id < kSaveItemIds; ++id) SaveSetItemFlagA(id);
  for (int32_t id = 1; id < kAttachLoadouts; ++id) AttachLoadouts[id].flags = kClasses[id % 5];
  uint32_t last = 0;
  for (uint32_t frame = 0; frame < progress_bench_frames; ++frame) {
    memcpy(program, seq_menu_items, seq_menu_items_size);
    SeqInit(&context, program, nullptr, 0, nullptr);
    SeqRunFrame(&context, 0);
    last = context.records[1].r[kSeqResult];
    SeqFree(&context, 0);
  }
  result_put(last);
}
