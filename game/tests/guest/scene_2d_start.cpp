/*
 * Prepares enough of the engine to draw 2D scenes, and gives tests the steps to load a pack and
 * capture frames. Graphics start first, then the world, which can be built again for a later scene
 * over the same memory. A pack goes from disc into the caller's buffer, then into the file bank,
 * and is opened by name. Drawing flushes the queue into a frame, after which rows of that frame
 * can be copied elsewhere in video memory.
 */
#include "tests/guest/scene_2d_start.h"

#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "files/tex_slots.h"
#include "sdk/gu.h"
#include "sdk/io.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_vertex.h"

void Scene2dGraphics(void) {
  static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SysGuInit(kBlack);
  SysRenderInit(0);
}

void Scene2dStart(void) {
  Scene2dGraphics();
  Scene2dWorld();
}

void Scene2dWorld(void) {
  // Static because the heap lives on after the call. A second call starts a new heap over the same
  // bytes, so pointers from the previous scene must not be used any more.
  alignas(64) static uint8_t main_area[0x400000];
  HeapInit(&MainHeap, main_area, sizeof main_area);
  SysLoadBegin();  // the frame's default view
  SysLoadEnd();
  TexSlotInit(kTexSlots);
  TaskInit();  // the 2D script manager is a task
  Draw2dInit(0x18000, 21, 1);
}

void Scene2dMathTables(void) {
  alignas(64) static uint8_t sys_area[0x20000];
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
}

void Scene2dDrawFrame(void) {
  SysFrameBegin();
  Draw2dFlushBack();
  Draw2dFlush();
  Draw2dFlushFront();
  SysFrameFlush();
  // The GE works through its list asynchronously, so the queue is emptied only once it has
  // finished.
  gu_sync();
  Draw2dReset();
}

void Scene2dCopyRows(int from_y, int rows, uint32_t to_offset, int to_y) {
  // One static list serves every call; the gu_sync at the end means the GE is done with it before
  // it is rebuilt.
  alignas(16) static uint8_t list[0x1000];
  const uint32_t from = gu_draw_buffer_offset();
  if (gu_start(list, sizeof list) < 0) return;
  // The vertices live inside the list itself. When there is no room the copy is skipped, but the
  // list is still finished.
  auto* v = static_cast<Draw2dVertex*>(ge_list_data(gu_list(), 2 * sizeof(Draw2dVertex)));
  if (v != nullptr) {
    // Two opposite corners make the rectangle. With from_y 16, rows 32 and to_y 64, texture rows
    // 16 to 48 land on screen rows 64 to 96, unscaled.
    v[0] = {0, static_cast<uint16_t>(from_y), 0xFFFFFFFF, 0, static_cast<int16_t>(to_y), 0xFFFF, 0};
    v[1] = {GU_SCREEN_WIDTH, static_cast<uint16_t>(from_y + rows), 0xFFFFFFFF, GU_SCREEN_WIDTH,
            static_cast<int16_t>(to_y + rows), 0xFFFF, 0};
    gu_set_enabled_states(1u << GU_TEXTURE_2D | 1u << GU_SCISSOR_TEST);
    gu_tex_mode(GU_PSM_5551, 0, 0);
    gu_tex_image(reinterpret_cast<const void*>(kVideoMemoryBase + from), 512, 512, kFrameBufferWidth);
    gu_tex_func(GU_TFX_REPLACE, GU_TCC_RGBA);
    gu_tex_filter(GU_NEAREST, GU_NEAREST);
    // The texture is memory the GE has just drawn into, so cached texels could be stale.
    gu_tex_flush();
    gu_draw_buffer(GU_PSM_5551, to_offset, kFrameBufferWidth);
    gu_scissor(0, 0, GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT);
    gu_draw_array(GE_PRIM_RECTANGLES, kDraw2dVertexType, 2, nullptr, v);
    gu_draw_buffer(GU_PSM_5551, from, kFrameBufferWidth);
  }
  gu_finish();
  gu_sync();
}

bool Scene2dOpenPack(const char* name, uint8_t* pack, uint32_t size) {
  return Scene2dOpenPackIn(name, pack, size, 0x40000);
}

bool Scene2dOpenPackIn(const char* name, uint8_t* pack, uint32_t size, uint32_t bank_bytes) {
  FpackTableInit(kFpackSlots);
  FdbInit(8);
  FdbSetMemory(nullptr, bank_bytes);
  FileSetSource(kFileSourceDisc);
  ResInit(8);
  // The pack is opened only if banking it succeeded.
  return FdbAdd(name, pack, size, 1) != nullptr && FpackOpen(name, 0) >= 0;
}

int Scene2dReadDiscPack(uint8_t* pack, uint32_t capacity) {
  return Scene2dReadDiscFile("disc0:/PSP_GAME/USRDIR/data/scene.fpk", pack, capacity);
}

int Scene2dReadDiscFile(const char* path, uint8_t* buffer, uint32_t capacity) {
  const SceUID file = sceIoOpen(path, SCE_O_RDONLY, 0);
  if (file < 0) return -1;
  const int bytes = sceIoRead(file, buffer, capacity);
  sceIoClose(file);
  // A read that fills the buffer may have been cut short, so it counts as a failure: with capacity
  // 1000, 999 bytes pass and 1000 give -1. An empty file also gives -1.
  return bytes > 0 && static_cast<uint32_t>(bytes) < capacity ? bytes : -1;
}
