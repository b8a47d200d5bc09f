/*
 * Keeps the frame hooks in one FrameHooks record held by HookRegistry; setting a hook again
 * replaces the earlier one, and readers get a reference to the record, not a copy.
 */
#include "talvok/display/frame_hooks.h"

#include <utility>

#include "kelprun/hook_registry.h"

namespace talvok {
namespace {

FrameHooks& hooks() { return kelprun::HookRegistry<FrameHooks>::calls(); }

}  // namespace

void set_netplay_frame_hook(FrameHook hook) { hooks().netplay_frame_hook = std::move(hook); }
void set_frame_end(FrameEnd frame_end) { hooks().frame_end = std::move(frame_end); }
void set_determinism_frame_hook(FrameHook hook) {
  hooks().determinism_frame_hook = std::move(hook);
}
const FrameHooks& frame_hooks() { return hooks(); }
void reset_frame_hooks() { kelprun::HookRegistry<FrameHooks>::reset(); }

}  // namespace talvok
