#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/host/frame_pacer.h"

namespace kelprun {
class Runtime;
}

// The window while an online match waits for a lagging peer: the guest stands still, the
// window's events go on, and an unstable connection is told over the last shown picture.
namespace talvok {

inline constexpr const char* kUnstableNotice = "Unstable connection - waiting for opponent...";

// A one-line banner centred near the top of a 480x272 picture over the background (none when
// null or narrower than 1 pixel): a menu panel and the text with its shadow. 0x00RRGGBB.
std::vector<kelprun::u32> draw_banner(const std::string& text, const kelprun::u32* pixels, int width, int height);

// True at once without a window; false when the window was closed. With `unstable` the notice
// is drawn and presented: the first call takes the last shown frame as its background and
// presents at once (and shoots a menu shot), later ones redraw when 50 ms have passed.
bool pump_while_waiting(kelprun::Runtime& runtime, bool unstable, bool first, PaceClock& clock);
bool pump_while_waiting(kelprun::Runtime& runtime, bool unstable, bool first);

}  // namespace talvok
