#pragma once
#include <iosfwd>
#include <vector>

#include "kelprun/types.h"
#include "talvok/host/frame_pacer.h"

namespace kelprun {
class Runtime;
}

// The fades of the online screens: the game's picture faded to black before them, and the
// lobby faded in from black after.
namespace talvok {

inline constexpr int kScreenWidth = 480;
inline constexpr int kScreenHeight = 272;

// A picture shrunk (or grown) to 480x272: each output pixel the integer average of its block
// of source pixels, at least one, channel by channel.
std::vector<kelprun::u32> box_to_screen(const kelprun::u32* pixels, int width, int height);

// A 480x272 picture with every colour byte times level / 256 (level clamped to 0..256),
// shown as it is; also a menu shot when `shoot` and the folder is set.
void present_dimmed(const kelprun::u32* picture, int level, bool shoot);

// The shown picture (`width` x `height`, none when not positive) dimmed to black over 13
// frames of 16 ms. A window closed meanwhile stops the run with "The window was closed":
// false. True at once without a window.
bool curtain_fade_out(kelprun::Runtime& runtime, const std::vector<kelprun::u32>& shown, int width, int height,
                      PaceClock& clock, std::ostream& log);
// The same with the last displayed frame, the system clock and standard output.
bool curtain_fade_out(kelprun::Runtime& runtime);

// Black until the screen has been black for 7 frames of 16 ms since `since_ns`, then the
// 480x272 picture brought up over 13 frames. False when the window was closed meanwhile; true
// at once without a window.
bool curtain_fade_in(kelprun::i64 since_ns, const kelprun::u32* picture, PaceClock& clock, std::ostream& log);
bool curtain_fade_in(kelprun::i64 since_ns, const kelprun::u32* picture);

}  // namespace talvok
