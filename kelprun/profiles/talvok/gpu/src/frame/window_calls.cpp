/*
 * Lets the GPU code reach the window through callbacks kept in a shared registry, so it runs with
 * no window at all. Each function checks its callback before calling it, and a missing one usually
 * means false, no action or an empty overlay.
 */
#include "talvok/gpu/window_calls.h"

#include <utility>

#include "kelprun/hook_registry.h"

namespace talvok {
namespace {

using Installed = kelprun::HookRegistry<WindowCalls>;

WindowCalls& installed() { return Installed::calls(); }

}  // namespace

void set_window_calls(WindowCalls calls) { Installed::set(std::move(calls)); }
void reset_window_calls() { Installed::reset(); }

bool host_window_open() { return installed().window_open && installed().window_open(); }

void host_present(const PresentedPicture& picture) {
  if (installed().present) installed().present(picture);
}

void note_present_cost() {
  if (installed().note_present_cost) installed().note_present_cost();
}

bool match_return_screen() { return installed().match_return_screen && installed().match_return_screen(); }

OverlayLayer compose_overlay() {
  return installed().compose_overlay ? installed().compose_overlay() : OverlayLayer{};
}

void blend_overlay_layer(const OverlayLayer& layer, kelprun::u32* picture, int width, int height) {
  // The pixels are tested first, so the empty layer that compose_overlay returns without a
  // callback never reaches the blend.
  if (layer.pixels != nullptr && installed().blend_overlay) installed().blend_overlay(layer, picture, width, height);
}

bool start_window_vulkan_presenter() {
  return installed().start_vulkan_presenter && installed().start_vulkan_presenter();
}

// With no callback the answer is no, and the sixty fps decision receives that as its fallback_over
// condition.
bool window_sixty_fps_allowed() { return installed().sixty_fps_allowed && installed().sixty_fps_allowed(); }

bool host_screen_wanted() { return installed().host_screen_wanted && installed().host_screen_wanted(); }

bool window_pump_while_waiting(bool unstable, bool first) {
  // The default is reversed here: with no callback the result is true, where the other questions
  // answer false.
  return !installed().pump_while_waiting || installed().pump_while_waiting(unstable, first);
}

}  // namespace talvok
