// Groups 27 and 29 on the booted kernel: a driver script from a pack on the disc steps the
// pause from its pad records and prints on the console (console/console_driver.sq); once it
// says it is done (and holds, keeping what it took), the results: the step results, the two
// heaps', the file bank's and the packs' figures the memory report printed from, then the
// console's line records.
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "guest_test.h"
#include "script_boot.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kConsoleLines = 32;
constexpr uint32_t kFrameLimit = 20;
constexpr uint32_t kFrameMicroseconds = 16683;
constexpr uint32_t kSteps = 23, kDoneVar = 30;

void start_up() {
  ScriptBootStart();
  DbgInit(0, kConsoleLines);
}

void put_heap(Heap* heap) {
  result_put(HeapLargestFree(heap));
  result_put(HeapTotal(heap));
  result_put(HeapUsedBlocks(heap));
  result_put(HeapFreeBlocks(heap));
}

void put_line(const DbgLine& line) {
  result_put(static_cast<uint32_t>(line.x) & 0xFFFF);
  result_put(static_cast<uint32_t>(line.y) & 0xFFFF);
  result_put(static_cast<uint32_t>(line.colour));
  for (uint32_t i = 0; i < kDbgTextBytes; i += 4) {
    uint32_t w;
    __builtin_memcpy(&w, line.text + i, 4);
    result_put(w);
  }
}

}  // namespace

void test_main(void) {
  start_up();
  result_put(SeqStartPlain("console/driver", 3, 0) != nullptr);
  uint32_t frames = 0;
  do {
    TaskRunAll();
    sceKernelDelayThreadCB(kFrameMicroseconds);
  } while (++frames < kFrameLimit && SeqSysVars[kDoneVar] == 0);
  result_put(SeqSysVars[kDoneVar] != 0);
  for (uint32_t i = 0; i < kSteps; ++i) result_put(static_cast<uint32_t>(SeqSysVars[i]));
  put_heap(&SysHeap);
  put_heap(&MainHeap);
  const FdbState* bank = FdbStats();
  result_put(static_cast<uint32_t>(bank->count));
  result_put(static_cast<uint32_t>(bank->max));
  result_put(bank->used);
  result_put(bank->capacity);
  result_put(FpackOpenCount());
  result_put(FpackTotalSize());
  result_put(GameConsole.count);
  for (uint32_t i = 0; i < GameConsole.count; ++i) put_line(GameConsole.lines[i]);
}
