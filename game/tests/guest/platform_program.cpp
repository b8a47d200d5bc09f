// The platform glue's system side on the booted kernel: the power flags at start-up and
// after power events given by a table of information words, video memory across a load
// phase, and the clear colour.
#include "core/base/heap.h"
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "guest_test.h"

namespace {

alignas(64) uint8_t area[0x140000];

void put_power() {
  result_put(GameSysWork.power_flags);
  result_put(GameSysWork.battery_percent);
}

uint32_t video_offset(const void* block) {
  const uint32_t address = reinterpret_cast<uintptr_t>(block);
  if (address >= kVideoMemoryBase && address < kVideoMemoryEnd) return address - kVideoMemoryBase;
  return block == nullptr ? 0xFFFFFFFFu : 0xEEEEEEEEu;  // a main-heap block
}

}  // namespace

extern "C" void test_main(void) {
  PowerStart();
  put_power();
  const uint32_t events[] = {0x1000 | 0x80 | 57, 0x10000 | 0x100 | 20, 0x40000 | 0x20000 | 100,
                             0x80000 | 0x1000 | 5, 0};
  for (uint32_t information : events) {
    GameSysWork.power_flags |= 0x103;  // the marks every event clears, and the resumed bit
    PowerCallback(1, static_cast<int>(information), nullptr);
    put_power();
  }

  HeapInit(&MainHeap, area, sizeof area);
  SysVramReset();
  void* first = SysVramAlloc(100);
  void* second = SysVramAlloc(0x200);
  result_put(video_offset(first));
  result_put(video_offset(second));
  result_put(GameFrameWords.video_total);
  // A request that would reach the end comes from the heap, and so do all after it.
  void* over = SysVramAlloc(0x134000 - 0x270);
  void* small = SysVramAlloc(16);
  result_put(video_offset(over));
  result_put(video_offset(small));
  result_put(HeapUsedBlocks(&MainHeap));
  SysVramFree(first);
  SysVramFree(small);
  result_put(HeapUsedBlocks(&MainHeap));
  result_put(video_offset(SysVramAlloc(0xFFFFFFF8u)));
  result_put(GameFrameWords.video_total);
  SysVramReset();
  result_put(video_offset(SysVramAlloc(16)));

  SysSetClearColor(0x12, 0x345, 0x56);
  result_put(SysGetClearColor());
  SysSetClearColorRaw(0x80FFFFFFu);
  result_put(SysGetClearColor());
  result_put(SysGetDate());

  // The allocators handed to the image loader, the model runtime and the texture slots:
  // blocks of the main heap, 64-byte aligned where asked, the texture's size in steps of
  // 64; every one given back.
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  void* plain = SysAllocMain(10);
  void* aligned = SysAllocMainAligned(10);
  void* texture = SysAllocTexture(65);
  void* next = SysAllocTexture(1);
  result_put(plain != nullptr && aligned != nullptr && texture != nullptr && next != nullptr);
  result_put(reinterpret_cast<uintptr_t>(aligned) % 64);
  result_put(reinterpret_cast<uintptr_t>(texture) % 64);
  result_put(reinterpret_cast<uintptr_t>(next) - reinterpret_cast<uintptr_t>(texture) >= 128);
  result_put(HeapUsedBlocks(&MainHeap) - used);
  SysFreeMain(plain);
  SysFreeMain(aligned);
  SysVramFree(texture);
  SysVramFree(next);
  result_put(HeapUsedBlocks(&MainHeap) - used);
}
