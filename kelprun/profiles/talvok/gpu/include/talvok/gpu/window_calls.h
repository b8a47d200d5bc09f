#pragma once
#include <functional>

#include "kelprun/types.h"

namespace talvok {

// The picture handed to the window: 0x00RRGGBB pixels, width x height, rows width apart.
// Null with a size of 0 x 0 when there is no picture this frame.
struct PresentedPicture {
  const kelprun::u32* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// The host overlay's layer for one frame: premultiplied 0xAARRGGBB pixels over the picture,
// sized by the render scale (not by the picture), and the generation that changes whenever
// its content does, so that the Vulkan presenter uploads it only then.
struct OverlayLayer {
  const kelprun::u32* pixels = nullptr;
  int width = 0;
  int height = 0;
  kelprun::u64 generation = 0;
};

// How the GPU layer reaches the host window (the platform's HostWindow, behind the host) and
// the overlay. The program installs the calls at start-up; an empty call is headless: no
// window, no overlay, nothing shown.
struct WindowCalls {
  std::function<bool()> window_open;
  // Shows the picture (pumping the window's messages); the picture stays unchanged until it returns.
  std::function<void(const PresentedPicture&)> present;
  std::function<void()> note_present_cost;
  // True when the screen for the way back from a match took this frame.
  std::function<bool()> match_return_screen;
  // The overlay's layer for this frame; no pixels when it draws nothing.
  std::function<OverlayLayer()> compose_overlay;
  // Blends the layer into the picture (0x00RRGGBB, width x height).
  std::function<void(const OverlayLayer&, kelprun::u32* picture, int width, int height)> blend_overlay;
  // Starts the Vulkan presenter on the window; true when it presents.
  std::function<bool()> start_vulkan_presenter;
  // True once the 60 fps mode's 30 fps fall-back window is over; empty: it is not.
  std::function<bool()> sixty_fps_allowed;
  // True while a host screen (the local assignment, the online lobby) is asked for: the frame
  // end then presents even a frame it shows nowhere, so that the screen opens.
  std::function<bool()> host_screen_wanted;
  // While an online match waits for a peer: the window's events, and the unstable
  // connection's notice when asked (`first` at the wait's first such call). False once the
  // window was closed.
  std::function<bool(bool unstable, bool first)> pump_while_waiting;
};

void set_window_calls(WindowCalls calls);
void reset_window_calls();

bool host_window_open();
void host_present(const PresentedPicture& picture);
void note_present_cost();
bool match_return_screen();
OverlayLayer compose_overlay();
void blend_overlay_layer(const OverlayLayer& layer, kelprun::u32* picture, int width, int height);
// False without a window.
bool start_window_vulkan_presenter();
bool window_sixty_fps_allowed();
bool host_screen_wanted();
// True without a window.
bool window_pump_while_waiting(bool unstable, bool first);

}  // namespace talvok
