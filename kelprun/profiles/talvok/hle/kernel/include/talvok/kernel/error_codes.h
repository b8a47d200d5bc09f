#pragma once
// The error codes that several system services give, named once for all of them.
#include "kelprun/types.h"

namespace talvok {

// Codes shared by every library of the system.
inline constexpr kelprun::u32 kErrorInvalidId = 0x80000100;
inline constexpr kelprun::u32 kErrorInvalidPointer = 0x80000103;
inline constexpr kelprun::u32 kErrorInvalidSize = 0x80000104;
inline constexpr kelprun::u32 kErrorInvalidMode = 0x80000107;
inline constexpr kelprun::u32 kErrorInvalidValue = 0x800001FE;

// The file system's "no such file", which module loads give too.
inline constexpr kelprun::u32 kErrorNoSuchFile = 0x80010002;

// The kernel's codes that other services give too.
inline constexpr kelprun::u32 kErrorInInterrupt = 0x80020064;
inline constexpr kelprun::u32 kErrorIllegalAddress = 0x800200D3;
inline constexpr kelprun::u32 kErrorWaitTimeout = 0x800201A8;

}  // namespace talvok
