#pragma once
#include "kelprun/types.h"

// The host screens' own buttons, newly pressed this frame on the keyboard or pads 1-4.
namespace talvok {

inline constexpr kelprun::u32 kMenuUp = 0x1;
inline constexpr kelprun::u32 kMenuDown = 0x2;
inline constexpr kelprun::u32 kMenuLeft = 0x4;
inline constexpr kelprun::u32 kMenuRight = 0x8;
inline constexpr kelprun::u32 kMenuBack = 0x10;     // circle
inline constexpr kelprun::u32 kMenuConfirm = 0x20;  // cross
inline constexpr kelprun::u32 kMenuSquare = 0x40;
inline constexpr kelprun::u32 kMenuTriangle = 0x80;
inline constexpr kelprun::u32 kMenuL = 0x100;
inline constexpr kelprun::u32 kMenuR = 0x200;
inline constexpr kelprun::u32 kMenuStart = 0x400;
inline constexpr kelprun::u32 kMenuSelect = 0x800;

kelprun::u32 poll_menu_buttons();
void reset_menu_buttons();

}  // namespace talvok
