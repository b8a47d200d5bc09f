// The 2D benchmark's frames (ui2d_bench_scenes.h) in both builds, for their qemu figures.
// Input: {scene, frames}, scene 0 the menu frame, 1 the battle frame. The heap, the maths
// tables, the queue and a glyph cache of the menu's letters are set up, then the scene, then
// the frames; the output is the frames whose list held, the last list's words and, for the
// battle, what it had in use after them.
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
#include "ui2d_bench_scenes.h"

extern "C" {
uint32_t ui2d_list[0x4000] __attribute__((aligned(16)));
}

namespace {

alignas(64) uint8_t arena[0x3F0000];
alignas(64) uint8_t sys_arena[0x20000];

// The letters of the scene's texts: code, atlas x, y, width, height, left, top.
constexpr GlyphEntry kGlyphs[] = {
    {'A', 0, 0, 6, 8, 0, 7}, {'|', 6, 0, 2, 9, 0, 8}, {'B', 8, 0, 5, 8, 0, 7}, {'i', 13, 0, 2, 6, 0, 6},
    {0x0D, 15, 0, 0, 10, 0, 0}, {0x2026, 20, 0, 6, 2, 0, 2},
};

enum Scene : uint32_t { kMenu, kBattle };

bool set_up(uint32_t scene) {
  HeapInit(&MainHeap, arena, sizeof arena);
  HeapInit(&SysHeap, sys_arena, sizeof sys_arena);
  MathInitTables();
  TaskInit();  // the 2D script manager is a task
  if (Draw2dInit(0x18000, 21, 1) != 1) return false;
  FontCacheReset();
  memcpy(GameGlyphs.entries, kGlyphs, sizeof kGlyphs);
  GameGlyphs.count = sizeof kGlyphs / sizeof kGlyphs[0];
  GameFont.conversion = static_cast<uint16_t*>(HeapAlloc(&MainHeap, kFontConversionBytes));
  if (GameFont.conversion == nullptr) return false;
  return scene == kMenu ? ui2d_bench_setup() >= 0 : scene == kBattle && ui2d_battle_setup() == 0;
}

}  // namespace

extern "C" void test_main(void) {
  struct {
    uint32_t scene, frames;
  } input = {0, 0};
  if (!guest_input_read(&input, sizeof input) || !set_up(input.scene)) {
    result_put(0xBAD);
    return;
  }
  uint32_t (*const frame_of)(void) = input.scene == kMenu ? ui2d_bench_frame : ui2d_battle_frame;
  uint32_t held = 0, words = 0;
  for (uint32_t frame = 0; frame < input.frames; ++frame) {
    words = frame_of();
    held += gu_list()->overflow ? 0 : 1;
  }
  result_put(held);
  result_put(words);
  if (input.scene == kBattle) result_put(ui2d_battle_in_use());
}
