#include "talvok/display/frame_hooks.h"

#include <utility>

namespace talvok {

namespace {

FrameHooks& hooks() {
  static FrameHooks instance;
  return instance;
}

}  // namespace

void set_netplay_frame_hook(FrameHook hook) { hooks().netplay_frame_hook = std::move(hook); }
void set_frame_end(FrameEnd frame_end) { hooks().frame_end = std::move(frame_end); }
void set_determinism_frame_hook(FrameHook hook) {
  hooks().determinism_frame_hook = std::move(hook);
}
const FrameHooks& frame_hooks() { return hooks(); }
void reset_frame_hooks() { hooks() = FrameHooks{}; }

}  // namespace talvok
