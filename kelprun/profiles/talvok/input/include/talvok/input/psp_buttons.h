/*
 * One bit per button, so that a set of buttons fits in one mask. These are not XInput masks,
 * although values overlap: 0x1000 is triangle here but A on an XInput pad.
 */
#pragma once
#include "kelprun/types.h"

// The PSP's controller button bits, as the host uses them throughout.
namespace talvok {

inline constexpr kelprun::u32 kPspSelect = 0x0001;
inline constexpr kelprun::u32 kPspStart = 0x0008;
inline constexpr kelprun::u32 kPspUp = 0x0010;
inline constexpr kelprun::u32 kPspRight = 0x0020;
inline constexpr kelprun::u32 kPspDown = 0x0040;
inline constexpr kelprun::u32 kPspLeft = 0x0080;
inline constexpr kelprun::u32 kPspL = 0x0100;
inline constexpr kelprun::u32 kPspR = 0x0200;
inline constexpr kelprun::u32 kPspTriangle = 0x1000;
inline constexpr kelprun::u32 kPspCircle = 0x2000;
inline constexpr kelprun::u32 kPspCross = 0x4000;
inline constexpr kelprun::u32 kPspSquare = 0x8000;

}  // namespace talvok
