#pragma once
#include <functional>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The points where other host services meet each sceDisplaySetFrameBuf call, in this
// order: the netplay frame hook before the checks (it may restore a snapshot, guest
// memory and registers included), then for an accepted call the graphics service's frame
// end and the determinism frame hook. Each is filled in by its service at start-up; an
// empty one is skipped.
using FrameHook = std::function<void(kelprun::Runtime&, kelprun::AllegrexContext&)>;
using FrameEnd = std::function<void(kelprun::Runtime&, kelprun::u32 address, kelprun::u32 stride,
                                    kelprun::u32 format)>;

struct FrameHooks {
  FrameHook netplay_frame_hook;
  FrameEnd frame_end;
  FrameHook determinism_frame_hook;
};

void set_netplay_frame_hook(FrameHook hook);
void set_frame_end(FrameEnd frame_end);
void set_determinism_frame_hook(FrameHook hook);
const FrameHooks& frame_hooks();
void reset_frame_hooks();

}  // namespace talvok
