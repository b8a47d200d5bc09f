// The 2D benchmark's menu frame (ui2d_bench_scene.cpp) in both builds, for its qemu figures.
// Input: {frames}. The heap, the maths tables, the queue and a glyph cache of the scene's
// letters are set up, then the scene, then the frames; the output is the frames whose list
// held and the last list's words.
#include "core/base/heap.h"
#include "core/base/task.h"
#include "core/base/math_tables.h"
#include "guest_input.h"
#include "guest_test.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/draw2d.h"
#include "ui2d/font.h"

extern "C" {
uint32_t ui2d_list[0x4000] __attribute__((aligned(16)));
int32_t ui2d_bench_setup(void);
uint32_t ui2d_bench_frame(void);
}

namespace {

alignas(64) uint8_t arena[0x3F0000];
alignas(64) uint8_t sys_arena[0x20000];

// The letters of the scene's texts: code, atlas x, y, width, height, left, top.
constexpr GlyphEntry kGlyphs[] = {
    {'A', 0, 0, 6, 8, 0, 7}, {'|', 6, 0, 2, 9, 0, 8}, {'B', 8, 0, 5, 8, 0, 7}, {'i', 13, 0, 2, 6, 0, 6},
    {0x0D, 15, 0, 0, 10, 0, 0}, {0x2026, 20, 0, 6, 2, 0, 2},
};

bool set_up(void) {
  HeapInit(&MainHeap, arena, sizeof arena);
  HeapInit(&SysHeap, sys_arena, sizeof sys_arena);
  MathInitTables();
  TaskInit();  // the 2D script manager is a task
  if (Draw2dInit(0x18000, 21, 1) != 1) return false;
  FontCacheReset();
  memcpy(GameGlyphs.entries, kGlyphs, sizeof kGlyphs);
  GameGlyphs.count = sizeof kGlyphs / sizeof kGlyphs[0];
  GameFont.conversion = static_cast<uint16_t*>(HeapAlloc(&MainHeap, kFontConversionBytes));
  return GameFont.conversion != nullptr && ui2d_bench_setup() >= 0;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t frames = 0;
  if (!guest_input_read(&frames, sizeof frames) || !set_up()) {
    result_put(0xBAD);
    return;
  }
  uint32_t held = 0, words = 0;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    words = ui2d_bench_frame();
    held += gu_list()->overflow ? 0 : 1;
  }
  result_put(held);
  result_put(words);
}
