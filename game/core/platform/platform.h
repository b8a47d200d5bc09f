// The platform glue's system side: the power flags and their callback, the exit callback,
// video memory handed out linearly per load phase, the clear colour and two clocks.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kVideoMemoryBase = 0x04000000,
  kVideoLinearStart = 0xCC000,
  // The 2D queue's screen capture (256 lines of 512 32-bit pixels) ends video memory; the
  // linear blocks stop short of it.
  kVideoCaptureStart = 0x154000,
  kVideoCaptureBytes = 512 * 256 * 4,
  kVideoLinearBytes = kVideoCaptureStart - kVideoLinearStart,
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

enum : uint32_t {
  kDisplayListBytes = 0x100000,
  kMatrixStackEntries = 16,  // 4 projection, 4 view, 8 model, 0 texture
  kFrameBufferWidth = 512,
  kDisplayBufferOffset = 0x44000,
  kDepthBufferOffset = 0x88000
};

// A view's projection: the near-plane window, scaled by `scale`, and the screen it maps to.
struct ProjectionBlock {
  float near_z, far_z;
  float left, right, bottom, top;
  float scale;
  float depth_limit;
  float words_32[2];
  float screen_right;
  float word_44;
  float screen_bottom;
  float offset_x, offset_y;
  float window_factor_x, window_factor_y;
};
static_assert(sizeof(ProjectionBlock) == 68);

// How SysVblankPace paces a frame: 0, 1 (set by SysRenderInit) or 2.
extern int32_t GamePacingMode;
extern uint32_t GameDisplayList[kDisplayListBytes / 4];
extern SdkMat4 GameMatrixStack[kMatrixStackEntries];
// +1 per SysLoadBegin, -1 per SysLoadEnd.
extern int32_t GameLoadDepth;
extern ProjectionBlock GameDefaultProjection;
extern SdkMat4 GameDefaultView;

// The clear colour the graphics start with, at boot and again after a movie.
inline constexpr float kSysGuStartColour[4] = {0.2f, 0.2f, 0.2f, 1.0f};
// Graphics start-up: buffers, render state, matrix stacks, display on. `colour` is the
// start clear colour (red, green, blue, alpha from 0 to 1).
void SysGuInit(const float colour[4]);
// Ends the game's use of the graphics library (a movie takes the display over); SysGuInit
// starts it again.
void SysGuTerm(void);
// Checks the display-list buffer, sets the unit matrix and pacing mode 1, installs the
// graphics allocators.
void SysRenderInit(int unused);
// The image loader's and the model runtime's heap and video-memory allocators, installed
// again after a movie.
void SysGfxResume(void);
// The shown frame buffer put aside before a movie of mode 0 and shown again after it, with
// the draw buffers the frame swaps between.
void SysDisplaySuspend(void);
void SysDisplayResume(void);
// Clears the frame counters (SysWork +0x40, +0x44, +0x48) at the start of a movie.
void SysFrameCountersReset(void);
// A load phase: the default view, a fresh debug console and video memory, one vertical
// blank. SysLoadEnd frees the console.
void SysLoadBegin(void);
void SysLoadEnd(void);
// The frame: begin opens the display list with the frame's state, flush closes it, end
// waits for the drawing, draws the console, paces to the vertical blank and swaps buffers.
void SysFrameBegin(void);
void SysFrameFlush(void);
void SysFrameEnd(void);
void SysVblankPace(void);
// Waits for the GE with the time stamped before and after.
void SysGuWait(void);
// Reads the shown frame buffer into the effect pass's words.
void SysQueryFrameBuffer(void);
// 0: 222/222/111 MHz; other values: 333/333/166. At most 90 frames when the system refuses.
void SysSetClock(int high);
void SysMemCheck(int level);
// The allocators handed to the image loader, the model runtime and the texture slots.
void* SysAllocMain(uint32_t size);
void SysFreeMain(void* block);
void* SysAllocMainAligned(uint32_t size);
// Size rounded up to 64 bytes, aligned to 64.
void* SysAllocTexture(uint32_t size);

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
// Linear video-memory blocks not freed since the last reset.
uint32_t SysVramLiveBlocks(void);
void SysSetClearColor(uint32_t red, uint32_t green, uint32_t blue);
void SysSetClearColorRaw(uint32_t word);
uint32_t SysGetClearColor(void);
uint32_t SysGetTimeLow(void);
// (year << 16) | (month << 8) | day of the local date.
uint32_t SysGetDate(void);

SDK_EXTERN_C_END
