/*
 * Forwards window requests to a replaceable set of callbacks held in one static object. A callback
 * that is missing gives a neutral result: false for the questions, no action for the commands and
 * an empty layer for the overlay.
 */
#include "talvok/gpu/host_window.h"

#include <utility>

namespace talvok {
namespace {

HostWindow& installed() {
  static HostWindow window;
  return window;
}

}  // namespace

void set_host_window(HostWindow window) { installed() = std::move(window); }
void reset_host_window() { installed() = HostWindow{}; }

bool host_window_open() { return installed().window_open && installed().window_open(); }

void host_present(const PresentedPicture& picture) {
  if (installed().present) installed().present(picture);
}

void note_present_cost() {
  if (installed().note_present_cost) installed().note_present_cost();
}

bool match_return_screen() { return installed().match_return_screen && installed().match_return_screen(); }

OverlayLayer compose_overlay(int width, int height) {
  return installed().compose_overlay ? installed().compose_overlay(width, height) : OverlayLayer{};
}

void blend_overlay_layer(const OverlayLayer& layer, kelprun::u32* picture, int width, int height) {
  // A layer without pixels is dropped here, so the blend callback can count on a non-null pointer.
  if (layer.pixels != nullptr && installed().blend_overlay) installed().blend_overlay(layer, picture, width, height);
}

}  // namespace talvok
