// The platform glue's system side: the power flags and their callback, the exit callback,
// video memory handed out linearly per load phase, the clear colour and two clocks.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kVideoMemoryBase = 0x04000000,
  kVideoLinearStart = 0xCC000,
  kVideoLinearBytes = 0x134000,
  kVideoMemoryEnd = kVideoMemoryBase + 0x400000
};

// Draw buffers and clear colour, beside the matrix stack's buffer.
struct DrawWords {
  uint32_t current_draw;
  uint32_t previous_draw;
  uint32_t clear_colour;  // 0x00BBGGRR
};
static_assert(sizeof(DrawWords) == 12);

// Frame timing stamps and the video-memory total, beside the effect pass's frame buffer.
struct FrameWords {
  uint32_t wait_started;
  uint32_t wait_ended;
  uint32_t list_end_hcount;
  uint32_t video_total;
};
static_assert(sizeof(FrameWords) == 16);

extern DrawWords GameDrawWords;
extern FrameWords GameFrameWords;

// A helper thread one step more urgent than the caller (stack 0x800, attribute 0x200000),
// started without arguments.
void StartHelperThread(const char* name, int (*entry)(SceSize args, void* argp));
// Sleeps in 32 ms steps that run the thread's callbacks, for ever.
__attribute__((noreturn)) void SleepForCallbacks(void);

// Clears the flags and battery byte, takes the start-up power state, starts "PowerThread".
void PowerStart(void);
int PowerThreadMain(SceSize args, void* argp);
int PowerCallback(int count, int information, void* common);
// Starts "ExitThread" one step more urgent than the caller.
void ExitThreadStart(void);
int ExitThreadMain(SceSize args, void* argp);
int ExitCallback(int count, int argument, void* common);

// Video memory for a load phase; past the linear area's end, main-heap blocks.
void* SysVramAlloc(uint32_t size);
// Frees main-heap blocks only; video memory comes back with the next load phase.
void SysVramFree(void* address);
void SysVramReset(void);
void SysSetClearColor(uint32_t red, uint32_t green, uint32_t blue);
void SysSetClearColorRaw(uint32_t word);
uint32_t SysGetClearColor(void);
uint32_t SysGetTimeLow(void);
// (year << 16) | (month << 8) | day of the local date.
uint32_t SysGetDate(void);

SDK_EXTERN_C_END
