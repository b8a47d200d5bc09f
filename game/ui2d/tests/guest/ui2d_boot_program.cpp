// The 2D module started as the game starts it, on the booted kernel: the start-up packs read
// from the pack in scene_pack (which lacks "2d/game/3000"), three parts with lifetimes 1, 3
// and unlimited drawn through the passes for three frames, then the layout freed and the
// module ended. Result words: the packs loaded; the slot index of each start-up slot id in
// load order (-1 when none); the three parts' addresses; the heap's used blocks before the
// start and after the end.
#include "core/base/heap.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "files/tex_slots.h"
#include "guest_test.h"
#include "sdk/gu.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"

extern "C" {
uint32_t scene_frame_buffer;                               // the last frame's offset in video memory
uint8_t scene_pack[0x10000] __attribute__((aligned(16)));  // the start-up pictures but one
uint32_t scene_pack_size;
}

namespace {

alignas(64) uint8_t area[0x400000];
constexpr int32_t kStartupIds[] = {31, 30, 32, 33, 1};
constexpr int32_t kLives[] = {1, 3, -1};
constexpr uint32_t kFrames = 3;

void draw_frame(Layout* layout) {
  SysFrameBegin();
  LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
  Draw2dFlushBack();
  Draw2dFlush();
  Draw2dFlushFront();
  SysFrameFlush();
  gu_sync();
  scene_frame_buffer = gu_draw_buffer_offset();
  Draw2dReset();
}

}  // namespace

extern "C" void test_main(void) {
  static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SysGuInit(kBlack);
  SysRenderInit(0);
  HeapInit(&MainHeap, area, sizeof area);
  SysLoadBegin();
  SysLoadEnd();
  TexSlotInit(kTexSlots);
  if (!Scene2dOpenPack("fpack/boot.fpk", scene_pack, scene_pack_size)) return;
  TaskInit();  // the 2D script manager is a task
  const uint32_t before = HeapUsedBlocks(&MainHeap);
  Draw2dInit(0x18000, 21, 0);
  result_put(GameDraw2d.startup_packs);
  for (const int32_t id : kStartupIds) {
    const TexSlot* slot = TexFindSlot(id, 0);
    result_put(slot != nullptr ? static_cast<uint32_t>(slot - GameTexPacks) : 0xFFFFFFFFu);
  }
  Layout* layout = LytCreate(sizeof kLives / sizeof kLives[0]);
  if (layout == nullptr) return;
  for (uint32_t i = 0; i < layout->count; ++i) {
    LayoutPart* part = LytGetPart(layout, static_cast<int32_t>(i));
    LytPartSetup(part, kTexNoImage, 0, static_cast<int32_t>(i), 0);
    LytPartSetPos(part, 0, 100.0f + 40.0f * static_cast<float>(i));
    LytPartSetPos(part, 1, 100.0f);
    LytPartSetSize(part, 20.0f, 20.0f);
    LytPartSetLife(part, kLives[i]);
    result_put(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(part)));
  }
  for (uint32_t frame = 0; frame < kFrames; ++frame) draw_frame(layout);
  LytFreeBlock(layout);
  Draw2dTerm();
  result_put(before);
  result_put(HeapUsedBlocks(&MainHeap));
}
