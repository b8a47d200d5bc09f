/*
 * Names the error words that the ad hoc and matching calls return. Each has its top bit set, so it
 * is negative when read as a signed 32-bit value and stands apart from ordinary ids and byte
 * counts.
 */
#pragma once
#include "kelprun/types.h"

namespace talvok {

// The air's result words, as the wireless platform reports them.
inline constexpr kelprun::u32 kAdhocInvalidArgument = 0x80410702;
inline constexpr kelprun::u32 kAdhocInvalidSocket = 0x80410708;
// Also what a receive returns when nothing is queued, so it does not mean the socket has failed.
inline constexpr kelprun::u32 kAdhocWouldBlock = 0x80410709;
inline constexpr kelprun::u32 kAdhocPortInUse = 0x8041070A;
inline constexpr kelprun::u32 kAdhocDisconnected = 0x8041070C;
inline constexpr kelprun::u32 kAdhocTimeout = 0x80410715;
inline constexpr kelprun::u32 kAdhocNoEvents = 0x80410717;
inline constexpr kelprun::u32 kAdhocNotConnected = 0x80410B04;
inline constexpr kelprun::u32 kMatchingInvalidId = 0x80410807;
inline constexpr kelprun::u32 kMatchingUnknownTarget = 0x80410812;

}  // namespace talvok
