#pragma once
#include <functional>
#include <iosfwd>

#include "kelprun/types.h"
#include "talvok/host/frame_pacer.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// What the frame end knows of the frame it hands over.
struct FrameFacts {
  kelprun::u64 virtual_us = 0;  // the guest's virtual time
  kelprun::u64 gpu_frame = 0;   // the renderer's frame number
  int speed = kNormalSpeed;     // in tenths
};

// The modal screens a present opens, given by the screens' library: `open` after the frame's
// input (without a window, all the present does), `close_prompt` when Escape asked for it before
// the picture is shown, `training_menu` when F1 was pressed. Each returns false when the window
// was closed meanwhile. `after_present`
// runs once the frame was handed on (the training tools); its last argument shows the frame
// again, given the count of periodic redraws.
struct PresentScreens {
  using Screen = std::function<bool(kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height,
                                    PaceClock& clock, std::ostream& log)>;
  using RePresent = std::function<void(int redraws)>;
  using AfterPresent = std::function<void(kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height,
                                          PaceClock& clock, std::ostream& log, const RePresent& re_present)>;
  Screen open;
  Screen close_prompt;
  Screen training_menu;
  AfterPresent after_present;
};
void set_present_screens(PresentScreens screens);

// Once a shown game frame: the window's events (a closed window stops the run), the saved
// full screen on the first call, the hot keys, the wait for the frame's time, the picture into
// the viewport, the present log and the timing counters. Pixels may be null (no picture).
void host_present(kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height,
                  const FrameFacts& facts, PaceClock& clock, std::ostream& log);

// A game frame into the viewport, black around it, linear scaling where the viewport is
// narrower than the picture: through the picture filters when the graphics setting or the
// alternate art is on, then the present shot.
void present_picture(const kelprun::u32* pixels, int width, int height);
// A host screen's picture inside the present's loops, a banner or a curtain: as it is.
void present_overlay_picture(const kelprun::u32* pixels, int width, int height);
// A host screen with a loop of its own: the window's events first (nothing once it was
// closed), the fullscreen keys unless the setup screen shows, then the picture as it is.
void present_menu_canvas(const kelprun::u32* pixels, int width, int height);

// With a window: the Vulkan renderer started on it, and from then on every picture goes to
// it; false without a window or when it cannot start.
bool start_vulkan_presenter();
// Forgets the Vulkan presenter's run of failed presents (with the rest of the host's state).
void reset_vulkan_present_failures();

// The presents of the last second, for the frames-per-second count.
void note_present_time(kelprun::i64 time_ns);
double frames_per_second();
bool sixty_fps_allowed();

// F11 or Alt+Enter through the host input: the fullscreen setting flipped, saved and applied.
void toggle_fullscreen(std::ostream& log);

}  // namespace talvok
