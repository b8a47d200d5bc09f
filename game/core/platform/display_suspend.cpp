// The game's display put aside around a movie, and the frame counters a movie clears.
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "sdk/system.h"

namespace {

// The frame buffer shown when the display was put aside, and the draw buffers then.
struct SuspendedDisplay {
  void* address;
  int width;
  int format;
  DrawWords draw;
};

SuspendedDisplay suspended;

}  // namespace

extern "C" {

void SysDisplaySuspend(void) {
  sceDisplayGetFrameBuf(&suspended.address, &suspended.width, &suspended.format,
                        DISPLAY_SET_NOW);
  suspended.draw = GameDrawWords;
}

void SysDisplayResume(void) {
  sceDisplaySetFrameBuf(suspended.address, suspended.width, suspended.format, DISPLAY_SET_NOW);
  // The clear colour may have changed during the movie; only the buffers come back.
  GameDrawWords.current_draw = suspended.draw.current_draw;
  GameDrawWords.previous_draw = suspended.draw.previous_draw;
}

void SysFrameCountersReset(void) {
  GameSysWork.frame_counter_40 = 0;
  GameSysWork.frame_counter = 0;
  GameSysWork.frame_counter_48 = 0;
}

}  // extern "C"
