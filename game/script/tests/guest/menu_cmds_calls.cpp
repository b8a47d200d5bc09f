// The guest entries of the menus' command tests: the machine on a fresh heap with the 2D
// module, four fighters (players 0-3) and a model from the test's GMO file, and a program run
// frame by frame with a script task's 2D bindings current (a 16-part layout and a 16-entry
// text table), the task ring stepped after each frame.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "fighters/chr_slots.h"
#include "fighters/stage_collision.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"
#include "ui2d/draw2d.h"
#include "ui2d/layout.h"

namespace {

constexpr uint32_t kProgramBytes = 32u << 10;
constexpr uint32_t kParts = 16, kEntries = 16, kFighters = 4;
constexpr uint32_t kFixtureWords = 6;

alignas(64) uint8_t arena[2u << 20];
alignas(64) uint8_t system_arena[128u << 10];
alignas(16) uint8_t program[kProgramBytes];
alignas(16) FighterObject fighters[kFighters];
alignas(16) uint8_t scratch[64];
SeqBindings bindings;
ResEntry model_entry;
ModelInstance model;
SeqContext context;

void* heap_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void* heap_alloc_aligned(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void heap_free(void* block) { HeapFree(&MainHeap, block); }

// Players 0-3 in slots 0-3, each in the team of its number, every status slot free.
void place_fighters() {
  for (uint32_t i = 0; i < kFighters; ++i) {
    FighterObject& f = fighters[i];
    memset(&f, 0, sizeof f);
    f.slot = f.player = f.team = static_cast<int32_t>(i);
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    ChrSlotTable()[i] = {1, {0, 0, 0}, &f};
  }
}

bool load_model(const void* file, uint32_t size) {
  GmoSetAllocator(heap_alloc, heap_free);
  GmoSetListAllocator(heap_alloc_aligned, heap_free);
  GmoSetVideoAllocator(heap_alloc, heap_free);
  memset(&model, 0, sizeof model);
  memset(&model_entry, 0, sizeof model_entry);
  model_entry.file = const_cast<void*>(file);
  model_entry.size = size;
  model.entry = &model_entry;
  model.model = GmoCreate(nullptr);
  return GmoLoad(model.model, file, size, 0) == 1;
}

}  // namespace

extern "C" {

// Heap, tasks, machine, 2D module, stage collision, fighters, bindings and the model of the
// file, once (the tests put the memory this leaves back before each program). 1 when the
// model loads.
uint32_t menu_cmds_start(const void* file, uint32_t size) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, system_arena, sizeof system_arena);
  MathInitTables();
  TaskInit();
  SeqVmInit();
  ResInit(64);
  Draw2dInit(0x8000, 21, 1);
  StgColInit();
  place_fighters();
  memset(scratch, 0, sizeof scratch);
  bindings.layout = LytCreate(kParts);
  bindings.text_table = SeqWordTableNew(kEntries);
  bindings.layout_word = bindings.layout_clock = 0;
  return load_model(file, size) ? 1 : 0;
}

// The program run for `frames` frames with the bindings current, the ring stepped after each;
// thread 1's r2-r7: the layout's first part, the model instance, fighter 0, the battle state,
// 64 zeroed scratch bytes, fighter 1. The globals go to `out`; their number.
uint32_t menu_cmds_run(const uint8_t* bytes, uint32_t size, uint32_t frames, uint32_t* out) {
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqInit(&context, program, nullptr, 0, nullptr);
  const uint32_t fixture[kFixtureWords] = {
      reinterpret_cast<uint32_t>(static_cast<Layout*>(bindings.layout)->parts), reinterpret_cast<uint32_t>(&model),
      reinterpret_cast<uint32_t>(&fighters[0]), reinterpret_cast<uint32_t>(&GameBattle),
      reinterpret_cast<uint32_t>(scratch), reinterpret_cast<uint32_t>(&fighters[1])};
  memcpy(&context.records[1].r[2], fixture, sizeof fixture);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    SeqCurBindings = &bindings;
    SeqRunFrame(&context, 0);
    TaskRunAll();
  }
  const uint32_t words = context.global_words;
  memcpy(out, context.globals, 4 * words);
  SeqFree(&context, 0);
  return words;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(menu_cmds_start)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(menu_cmds_run)));
}

}  // extern "C"
