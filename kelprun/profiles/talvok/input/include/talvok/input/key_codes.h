/*
 * Names for the key numbers that bindings, key names and the key table share. Because saved
 * bindings hold these numbers, changing a value would change what an existing settings file means.
 * Digits and capital letters have no constant here, since their codes equal their ASCII characters
 * and are written as '0' or 'A'.
 */
#pragma once
#include "kelprun/types.h"

// Key codes: the Windows virtual-key numbering, which the settings files keep.
namespace talvok::vk {

inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
// Shift, Control and Alt each have this side-neutral code as well as separate left and right codes
// from 0xA0 on.
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kPause = 0x13;
inline constexpr int kCapital = 0x14;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;
inline constexpr int kNext = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kSnapshot = 0x2C;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kLWin = 0x5B;
inline constexpr int kRWin = 0x5C;
inline constexpr int kApps = 0x5D;
// The ten numpad digits are consecutive, 0x60 to 0x69, so code may compute them as an offset from
// this one.
inline constexpr int kNumpad0 = 0x60;
inline constexpr int kMultiply = 0x6A;
inline constexpr int kAdd = 0x6B;
inline constexpr int kSubtract = 0x6D;
inline constexpr int kDecimal = 0x6E;
inline constexpr int kDivide = 0x6F;
inline constexpr int kF1 = 0x70;  // F1 to F24 follow in order
inline constexpr int kNumLock = 0x90;
inline constexpr int kScroll = 0x91;
inline constexpr int kLShift = 0xA0;
inline constexpr int kRShift = 0xA1;
inline constexpr int kLControl = 0xA2;
inline constexpr int kRControl = 0xA3;
inline constexpr int kLMenu = 0xA4;
inline constexpr int kRMenu = 0xA5;
// The characters noted for this group are those of a US layout.
inline constexpr int kOem1 = 0xBA;      // ;
inline constexpr int kOemPlus = 0xBB;   // =
inline constexpr int kOemComma = 0xBC;
inline constexpr int kOemMinus = 0xBD;
inline constexpr int kOemPeriod = 0xBE;
inline constexpr int kOem2 = 0xBF;  // /
inline constexpr int kOem3 = 0xC0;  // `
inline constexpr int kOem4 = 0xDB;  // [
inline constexpr int kOem5 = 0xDC;  // backslash
inline constexpr int kOem6 = 0xDD;  // ]
inline constexpr int kOem7 = 0xDE;  // '
inline constexpr int kOem102 = 0xE2;

}  // namespace talvok::vk
