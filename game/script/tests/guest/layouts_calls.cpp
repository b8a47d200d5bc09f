// The guest entries of the layout command tests: the machine on a fresh heap, script tasks
// whose bindings the programs use, a program run frame by frame with a task's bindings
// current and its layout stepped after each frame, and the same layout driven by direct calls
// of the 2D library for the equivalence check.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"

namespace {

constexpr uint32_t kProgramBytes = 32u << 10;
constexpr int kTaskList = 5;
constexpr uint16_t kScriptTaskKind = 2;

alignas(64) uint8_t arena[1u << 20];
alignas(64) uint8_t system_arena[128u << 10];
alignas(16) uint8_t program[kProgramBytes];
SeqContext context;

int idle_task(void*, uint32_t) { return 0; }

}  // namespace

extern "C" {

void layouts_start(void) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, system_arena, sizeof system_arena);
  MathInitTables();
  TaskInit();
  SeqVmInit();
}

// A live script task (never stepped here); its bindings' address.
SeqBindings* layouts_task(void) {
  auto* task = static_cast<SeqTask*>(TaskCreate(kTaskList, idle_task, sizeof(SeqTask)));
  if (task == nullptr) return nullptr;
  TaskSetKind(task, kScriptTaskKind);
  return &task->bindings;
}

uint32_t layouts_heap_used(void) { return HeapUsedBlocks(&MainHeap); }

// The program run for `frames` frames with `bindings` current, each frame followed by the
// layout's step unless `still`; thread 1's r2 = `r2`. The globals go to `out`; their number.
uint32_t layouts_run(const uint8_t* bytes, uint32_t size, uint32_t frames, SeqBindings* bindings, uint32_t r2,
                     uint32_t* out, uint32_t still) {
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqInit(&context, program, nullptr, 0, nullptr);
  context.records[1].r[2] = r2;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    SeqCurBindings = bindings;
    SeqRunFrame(&context, 0);
    if (still == 0) SeqStepLayout(&context, 0);
  }
  const uint32_t words = context.global_words;
  memcpy(out, context.globals, 4 * words);
  SeqFree(&context, 0);
  return words;
}

// The equivalence script's layout by direct calls: four parts set up and animated as the
// script does, then stepped `frames` times as SeqStepLayout steps it.
Layout* layouts_direct(uint32_t frames) {
  Layout* layout = LytCreate(4);
  if (layout == nullptr) return nullptr;
  LayoutPart* p = layout->parts;
  LytPartSetup(&p[0], -1, 0, 3, 0x2);
  LytPartSetup(&p[1], -1, 0, 3, 0x2);
  LytPartSetup(&p[2], -1, 0, 4, 0x2);
  LytPartSetPos(&p[0], 0, 100.0f);
  LytPartTweenPos(&p[0], 1, 30, 200.0f);
  LytPartTweenScaleOut(&p[0], 0, 20, 50.0f);
  LytPartSpinRot(&p[1], 2, 6.0f);
  LytPartCurvePos(&p[1], 0, 25, 40.0f, 80.0f);
  LytPartTweenColor(&p[1], 0, 0, 256, 0x80FF0000, 5, 30);
  LytPartShakePos(&p[2], 1, 8.0f, 0.0f, 4096.0f, 0.9f);
  LytPartLinkPart(&p[2], 0, 0x1);
  LayoutOrbit& orbit = p[3].orbit;
  orbit.centre[0] = 240.0f;
  orbit.centre[1] = 136.0f;
  orbit.offset[0] = 60.0f;
  orbit.offset[1] = 0.0f;
  orbit.count = 36;
  orbit.rate = 360.0f / 36.0f;
  orbit.counter = 0;
  orbit.radius[0] = orbit.radius[1] = 1.0f;
  orbit.mode = 1;
  LytPartSetFlags(&p[3], 0x2);
  for (uint32_t frame = 0; frame < frames; ++frame) LytUpdateParts(layout, &context, 0, kSeqFrameStep, 0, 0);
  return layout;
}

uint8_t* layouts_program(void) { return program; }

// The slot of the texture slot id, or null.
TexSlot* layouts_slot(uint32_t id) { return TexFindSlot(static_cast<int32_t>(id), 0); }

// Part k of the text manager's own layout, or null.
LayoutPart* layouts_txt_part(uint32_t k) { return LytGetPart(GameTxt.layout, static_cast<int32_t>(k)); }

// A font of no glyphs in the text manager's slot 0, so that boxes can be made without the
// font pack.
TxtFont test_font;
void layouts_font(void) {
  test_font.valid = 1;
  GameTxt.fonts[0] = &test_font;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(layouts_start),     reinterpret_cast<const void*>(layouts_task),
      reinterpret_cast<const void*>(layouts_heap_used), reinterpret_cast<const void*>(layouts_run),
      reinterpret_cast<const void*>(layouts_direct),    reinterpret_cast<const void*>(&SeqCurBindings),
      reinterpret_cast<const void*>(layouts_program),   reinterpret_cast<const void*>(layouts_slot),
      reinterpret_cast<const void*>(layouts_txt_part),  reinterpret_cast<const void*>(layouts_font),
  };
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
