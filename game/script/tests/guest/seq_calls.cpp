// The guest entries the script fuzzer calls: the machine set up once on a fresh heap, with
// the test commands (but the looping ones) in the command table and the fixture pool the
// structured programs reach through registers 2-18, then for each input a program from its
// bytes run for 16 frames. The menus' groups find a 16-part layout and a text table current,
// the 2D programs' module started, the pool's fighter as player 0 and a model part.
#include "core/base/heap.h"
#include "core/base/task.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "render3d/light/scene_lights.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/fog_state.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"
#include "test_commands.h"
#include "ui2d/layout.h"
#include "ui2d/layout_model_task.h"
#include "ui2d/ui2d_script.h"

namespace {

constexpr uint32_t kFrames = 16;
constexpr uint32_t kSpin = 9;
constexpr uint32_t kJump = 13;
constexpr uint32_t kProgramBytes = 64u << 10;
constexpr int32_t kHeapBroken = -2;  // the structured run's answer for a broken heap ring

alignas(64) uint8_t arena[1u << 20];
alignas(16) uint8_t program[kProgramBytes];
SeqCommandFn test_commands;

// The pool: the battle camera, a fighter without a model or target, the fog and the light
// slots, a model part without a model, then scratch blocks for vectors and matrices.
constexpr uint32_t kPoolRegisters = 17;
constexpr uint32_t kScratchBlocks = kPoolRegisters - 5;
constexpr uint32_t kScratchBytes = 128;
constexpr int32_t kModelPartList = 3;
alignas(16) BattleCamera pool_camera;
alignas(16) FighterObject pool_fighter;
alignas(16) uint8_t pool_scratch[kScratchBlocks][kScratchBytes];
uint32_t pool[kPoolRegisters];
SeqBindings menu_bindings;

void fill_pool() {
  pool[0] = reinterpret_cast<uint32_t>(&pool_camera);
  pool[1] = reinterpret_cast<uint32_t>(&pool_fighter);
  pool[2] = reinterpret_cast<uint32_t>(&GameFog);
  pool[3] = reinterpret_cast<uint32_t>(&LightSlots[0]);
  pool[4] = reinterpret_cast<uint32_t>(LytModelTaskCreate(kModelPartList, nullptr, 0));
  for (uint32_t i = 0; i < kScratchBlocks; ++i) pool[5 + i] = reinterpret_cast<uint32_t>(pool_scratch[i]);
}

void start_menus() {
  TaskInit();
  Ui2dScriptInit();
  menu_bindings.text_table = SeqWordTableNew(kUi2dScriptVars);
  menu_bindings.layout = LytCreate(kUi2dScriptParts);
  SeqSetCurBindings(&menu_bindings);
  for (FighterStatusSlot& slot : pool_fighter.status_slots) slot.kind = -1;
  ChrSlotTable()[0] = {1, {0, 0, 0}, &pool_fighter};
}

// The test commands without the two that can loop (a program of straight code ends within
// its 64 KiB): they end the thread. The machine's own limit of 2^24 commands a turn is
// checked by its tests; reached here it would make one input take minutes.
uint32_t* bounded_commands(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  const uint32_t sub = (*pc >> 8) & 0xFF;
  if (sub != kSpin && sub != kJump) return test_commands(context, thread, pc);
  thread->r[kSeqPc] = 0;
  return nullptr;
}

}  // namespace

extern "C" {

void fuzz_seq_start(void) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  SeqVmInit();
  TestCommandsInstall();
  test_commands = SeqCommandTable[137];
  SeqCommandTable[137] = bounded_commands;
  start_menus();
  fill_pool();
}

// The live threads after the last frame, or -1 when the program did not start. The program
// area is zero past the bytes: the fuzzer puts the RAM fuzz_seq_start left back before each
// input.
namespace {

// Every block links back to the one before it, has a known state and a size in whole
// headers, and the walk comes round within the blocks the arena can hold.
bool ring_sound(Heap* heap) {
  const uint32_t most = sizeof arena / sizeof(HeapBlock);
  uint32_t walked = 0;
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
    const bool state_known = block->state == kHeapFree || block->state == kHeapUsed || block->state == kHeapUsedAligned;
    if (!state_known || block->next->prev != block || block->size % sizeof(HeapBlock) != 0) return false;
    if (++walked > most) return false;
  }
  return true;
}

int32_t run_program(const uint8_t* bytes, uint32_t size, bool pooled) {
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqContext context;
  SeqInit(&context, program, nullptr, 0, nullptr);
  if (context.records == nullptr) return -1;
  if (pooled) memcpy(&context.records[1].r[2], pool, sizeof pool);
  int32_t live = 0;
  for (uint32_t frame = 0; frame < kFrames; ++frame) live = SeqRunFrame(&context, 0);
  SeqFree(&context, 0);
  if (!pooled) return live;
  HeapCheck(&MainHeap);
  return ring_sound(&MainHeap) ? live : kHeapBroken;
}

}  // namespace

int32_t fuzz_seq_run(const uint8_t* bytes, uint32_t size) { return run_program(bytes, size, false); }

// The same with the pool in thread 1's registers 2-18 and the heap checked after the frames.
int32_t fuzz_seq_run_pooled(const uint8_t* bytes, uint32_t size) { return run_program(bytes, size, true); }

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_start)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_run)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_run_pooled)));
}

}  // extern "C"
