// The guest entries of the layout command tests: the machine on a fresh heap, script tasks
// whose bindings the programs use, a program run frame by frame with a task's bindings
// current and its layout stepped after each frame, and the same layout driven by direct calls
// of the 2D library for the equivalence check; a pack banked in memory, the glyph cache, a
// text box's state and a 2D program instance for the commands that use them.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "files/tex_slots.h"
#include "guest_test.h"
#include "render3d/image/img_texture.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/font.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"
#include "ui2d/ui2d_script.h"

namespace {

constexpr uint32_t kProgramBytes = 32u << 10;
constexpr int kTaskList = 5;
constexpr uint16_t kScriptTaskKind = 2;

alignas(64) uint8_t arena[1u << 20];
alignas(64) uint8_t system_arena[128u << 10];
alignas(16) uint8_t program[kProgramBytes];
SeqContext context;

int idle_task(void*, uint32_t) { return 0; }

void* heap_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void* heap_alloc_aligned(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void heap_free(void* block) { HeapFree(&MainHeap, block); }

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

// The pack image banked and open, as a disc's pack is once read; its pictures' records and
// pixels from the main heap (no kernel here to take blocks from).
uint32_t layouts_open_pack(uint8_t* pack, uint32_t size) {
  ImgSetAllocators(heap_alloc, heap_free);
  ImgSetAllocator(heap_alloc_aligned, heap_free);
  ImgSetVideoAllocator(heap_alloc_aligned, heap_free);
  TexSlotInit(kTexSlots);
  return Scene2dOpenPack("fpack/t.fpk", pack, size) ? 1 : 0;
}

// The glyph cache with an atlas to render into (the glyphs come from the test's font calls).
alignas(16) uint8_t layouts_atlas[kFontAtlasWidth * kFontGlyphAreaHeight];
GlyphCache* layouts_glyphs(void) {
  GameFont.atlas = layouts_atlas;
  FontCacheReset();
  return &GameGlyphs;
}

// A box's reveal times, slot 1's inserted block and its marquee's flags and periods.
void layouts_box_state(int32_t index, uint32_t* out) {
  const TxtBox* box = TxtGetBox(index);
  if (box == nullptr) return;
  const TxtBoxSettings& s = box->settings;
  const TxtScroll& scroll = GameTxt.scroll[index];
  const uint32_t words[] = {box->count,
                            s.total_time,
                            s.current_time,
                            static_cast<uint32_t>(s.insert_start[1]),
                            static_cast<uint32_t>(s.insert_count[1]),
                            scroll.flags,
                            static_cast<uint32_t>(scroll.period[0]),
                            static_cast<uint32_t>(scroll.period[1])};
  memcpy(out, words, sizeof words);
}

// A live 2D program instance of the program at `base` (slot 0, thread 1 at `entry`), never
// stepped; its bindings. With a null base, slot 0's instances end.
uint32_t layouts_entries[1];
SeqBindings* layouts_instance(uint8_t* base, uint32_t entry) {
  if (GameUi2dScripts.pool == nullptr) Ui2dScriptInit();
  if (base == nullptr) {
    Ui2dScriptSetScript(0, nullptr);
    return nullptr;
  }
  auto* task = static_cast<SeqPlainTask*>(TaskCreate(kTaskList, idle_task, sizeof(SeqPlainTask)));
  if (task == nullptr) return nullptr;
  SeqInit(&task->context, base, nullptr, 0, task);
  layouts_entries[0] = entry;
  Ui2dScriptSetScript(0, task);
  Ui2dScriptSetEntries(0, layouts_entries);
  return Ui2dScriptBinding(Ui2dScriptCreate(0, 0, 0));
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(layouts_start),     reinterpret_cast<const void*>(layouts_task),
      reinterpret_cast<const void*>(layouts_heap_used), reinterpret_cast<const void*>(layouts_run),
      reinterpret_cast<const void*>(layouts_direct),    reinterpret_cast<const void*>(&SeqCurBindings),
      reinterpret_cast<const void*>(layouts_program),   reinterpret_cast<const void*>(layouts_slot),
      reinterpret_cast<const void*>(layouts_txt_part),  reinterpret_cast<const void*>(layouts_font),
      reinterpret_cast<const void*>(layouts_open_pack), reinterpret_cast<const void*>(layouts_glyphs),
      reinterpret_cast<const void*>(layouts_box_state), reinterpret_cast<const void*>(layouts_instance),
  };
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
