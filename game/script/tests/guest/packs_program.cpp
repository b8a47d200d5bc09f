// Groups 2, 20, 21, 23, 54 and 55 on the booted kernel: a parent script from a pack on the
// disc starts a child by offset and two listeners by name, sends them messages, works the
// heap, the system flags, a background pack read, bank requests and the resource cache; then,
// with the 2D module started, a second script runs 2D program instances of its own file. Both
// leave their results in the system variables.
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "gamedata/gd_paths.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/thread.h"
#include "ui2d/draw2d.h"
#include "ui2d/ui2d_script.h"

namespace {

constexpr uint32_t kHeapBytes = 4u << 20;
constexpr uint32_t kFrameLimit = 400;
constexpr uint32_t kFrameMicroseconds = 16683;
constexpr uint32_t kParentResults = 61;
constexpr uint32_t kProgramResults = 87;
constexpr uint32_t kPathWords = 8;

// A path builder's first words, called directly: what the path commands must give.
void put_path(void (*build)(char*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*)) {
  uint32_t words[kPathWords + 56] = {};
  build(reinterpret_cast<char*>(words), 2, 5, 0, 0, 0, nullptr);
  for (uint32_t i = 0; i < kPathWords; ++i) result_put(words[i]);
}

void start_up() {
  SysMemInit(kHeapBytes);
  PadInit();
  TaskInit();
  SeqVmInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(700);
  DbgInit(0, 8);
  GameLoadPackSync("fpack/cmn/0000.fpk");
}

// Frames until the task count is `tasks` again; whether that came within the limit.
bool run_until(uint32_t tasks) {
  uint32_t frames = 0;
  do {
    PadUpdate();
    TaskRunAll();
    sceKernelDelayThreadCB(kFrameMicroseconds);
  } while (++frames < kFrameLimit && TaskCount() != tasks);
  return frames < kFrameLimit;
}

uint32_t free_instances() {
  uint32_t n = 0;
  for (const uint32_t* item = GameUi2dScripts.pool->free_head; item != nullptr;
       item = reinterpret_cast<const uint32_t*>(*item)) {
    ++n;
  }
  return n;
}

// The 2D programs' script with the 2D module started: every instance's pool item and the
// module's blocks come back.
void run_programs() {
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  Draw2dInit(0x18000, 21, 1);
  const uint32_t tasks = TaskCount();
  result_put(SeqStartPlain("script/programs", 3, 0) != nullptr);
  result_put(run_until(tasks));
  result_put(free_instances());
  Draw2dTerm();
  result_put(HeapUsedBlocks(&MainHeap) - used);
  for (uint32_t i = kParentResults; i < kProgramResults; ++i) result_put(static_cast<uint32_t>(SeqSysVars[i]));
}

}  // namespace

void test_main(void) {
  start_up();
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t tasks = TaskCount();
  const uint32_t system_used = HeapUsedBlocks(&SysHeap);
  result_put(SeqStartPlain("script/parent", 3, 0) != nullptr);
  result_put(run_until(tasks));
  result_put(system_used);
  result_put(HeapUsedBlocks(&MainHeap) - used);
  for (uint32_t i = 0; i < kParentResults; ++i) result_put(static_cast<uint32_t>(SeqSysVars[i]));
  run_programs();
  put_path(build_resource_path);
  put_path(GdBuildPackPath);
}
