#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "sdk/rtc.h"
#include "sdk/thread.h"

GAME_PIN(DRAW_WORDS) DrawWords GameDrawWords;
GAME_PIN(FRAME_WORDS) FrameWords GameFrameWords;

namespace {

// Linear video-memory blocks handed out and not freed since the last reset: a reset while
// one lives would hand its memory out again.
uint32_t GameVramLiveBlocks;

bool in_linear_vram(const void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  return at >= kVideoMemoryBase + kVideoLinearStart && at < kVideoMemoryBase + kVideoLinearStart + kVideoLinearBytes;
}

}  // namespace

extern "C" {

void* SysVramAlloc(uint32_t size) {
  // Sizes from files and scripts: the sums in 64 bits.
  const uint64_t rounded = (uint64_t{size} + 15) / 16 * 16;
  const uint64_t total = GameFrameWords.video_total;
  void* block = nullptr;
  if (total + rounded < kVideoLinearBytes) {
    block = reinterpret_cast<void*>(kVideoMemoryBase + kVideoLinearStart + total);
    ++GameVramLiveBlocks;
  } else if (rounded <= 0xFFFFFFFFu) {
    block = HeapAlloc(&MainHeap, static_cast<uint32_t>(rounded));
  }
  // Past the end the total only says that later requests go to the heap too.
  const uint64_t grown = total + rounded;
  GameFrameWords.video_total = grown > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(grown);
  return block;
}

void SysVramFree(void* address) {
  if (in_linear_vram(address) && GameVramLiveBlocks > 0) --GameVramLiveBlocks;
  if (reinterpret_cast<uintptr_t>(address) > kVideoMemoryEnd) HeapFree(&MainHeap, address);
}

void SysVramReset(void) {
  GameFrameWords.video_total = 0;
  GameVramLiveBlocks = 0;
}

uint32_t SysVramLiveBlocks(void) { return GameVramLiveBlocks; }

void SysSetClearColor(uint32_t red, uint32_t green, uint32_t blue) {
  GameDrawWords.clear_colour = (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

void SysSetClearColorRaw(uint32_t word) { GameDrawWords.clear_colour = word; }

uint32_t SysGetClearColor(void) { return GameDrawWords.clear_colour; }

uint32_t SysGetTimeLow(void) { return sceKernelGetSystemTimeLow(); }

uint32_t SysGetDate(void) {
  ScePspDateTime now{};
  sceRtcGetCurrentClockLocalTime(&now);
  return uint32_t{now.year} << 16 | uint32_t{now.month} << 8 | now.day;
}

}  // extern "C"
