#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The frames a schedule covers: first to last on every step-th frame.
struct FrameSchedule {
  bool on = false;
  kelprun::u64 first = 0;
  kelprun::u64 last = 0;
  kelprun::u64 step = 1;
  bool contains(kelprun::u64 frame) const {
    return on && frame >= first && frame <= last && (frame - first) % step == 0;
  }
};

// "first", "first:last" or "first:last:step" in decimal (overflow saturates); last defaults to
// first, step to 1 and a step below 2 is 1. Nothing when a number is missing or malformed.
std::optional<FrameSchedule> parse_frame_schedule(std::string_view text);

// One fighter-object poke: a 32-bit value at an offset of a side's active object.
struct FighterPoke {
  kelprun::u32 side = 0;
  kelprun::u32 offset = 0;
  kelprun::u32 value = 0;
  bool operator==(const FighterPoke&) const = default;
};

// "side:offset=value" entries in hexadecimal, separated by commas; parsing stops at the first
// entry without the colon or the equals sign. Offsets at 8192 or more are dropped.
std::vector<FighterPoke> parse_fighter_pokes(std::string_view text);

// One memory dump: the frame (the counter before its increment) and the file.
struct MemoryDumpEntry {
  kelprun::u64 frame = 0;
  std::string path;
  bool operator==(const MemoryDumpEntry&) const = default;
};

// "frame=path" entries separated by commas; the frame is the entry's leading decimal number
// (saturating, none gives 0); an entry without an equals sign is skipped.
std::vector<MemoryDumpEntry> parse_memory_dumps(std::string_view text);

// A switch's number clamped into [low, high]; text that is not a whole number (or a NaN)
// leaves the default.
float switch_float(std::string_view text, float low, float high, float fallback);
int switch_integer(std::string_view text, int low, int high, int fallback);

}  // namespace talvok
