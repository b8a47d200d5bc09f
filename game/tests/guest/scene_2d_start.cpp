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
  gu_sync();
  Draw2dReset();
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
  return FdbAdd(name, pack, size, 1) != nullptr && FpackOpen(name, 0) >= 0;
}

int Scene2dReadDiscPack(uint8_t* pack, uint32_t capacity) {
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/scene.fpk", SCE_O_RDONLY, 0);
  if (file < 0) return -1;
  const int bytes = sceIoRead(file, pack, capacity);
  sceIoClose(file);
  return bytes > 0 && static_cast<uint32_t>(bytes) < capacity ? bytes : -1;
}
