#pragma once
#include "kelprun/types.h"

namespace talvok {

// The vertical-blank clock is a pure function of the kernel's virtual time (µs): a frame
// lasts 1001000 / 60 µs (60000/1001 Hz). Integer arithmetic only, so every part of the
// host that derives a frame from the clock agrees to the microsecond.
inline constexpr kelprun::u64 kFrameMicrosecondsTimes60 = 1001000;
inline constexpr kelprun::u64 kVblankWindowMicroseconds = 770;
inline constexpr kelprun::u64 kLinesPerSecond = 17160;  // 286 lines a frame

// The first microsecond of vertical blank n (its exact start rounded up).
constexpr kelprun::u64 vblank_start_time(kelprun::u64 n) {
  return (n * kFrameMicrosecondsTimes60 + 59) / 60;
}

// The number of vertical blanks begun by time t.
constexpr kelprun::u64 vcount_at(kelprun::u64 t) { return t * 60 / kFrameMicrosecondsTimes60; }

}  // namespace talvok
