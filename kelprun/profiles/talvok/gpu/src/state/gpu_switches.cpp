/*
 * Turns the text of switches into frame schedules, fighter pokes, memory dumps and clamped
 * numbers. The parsers report bad input by an empty optional, a fallback value or a shorter list.
 * Lists are split at commas by one shared helper, and each list's own callback decides whether a
 * bad entry ends the reading or is passed over.
 */
#include "talvok/gpu/gpu_switches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "kelprun/saturating_numbers.h"

namespace talvok {
namespace {

using kelprun::u64;

// Decimal digits only; a value past 64 bits saturates.
std::optional<u64> decimal_u64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  u64 value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const u64 digit = static_cast<u64>(c - '0');
    // The test comes before the multiplication, so nothing wraps. For the digit 5 the bound is
    // 1844674407370955161, and that value still gives the exact maximum; with the digit 6 the
    // bound is one lower and it saturates. Once at the maximum, further digits keep it there.
    value = value > (std::numeric_limits<u64>::max() - digit) / 10 ? std::numeric_limits<u64>::max()
                                                                    : value * 10 + digit;
  }
  return value;
}

// The leading decimal digits (none gives 0), saturating.
u64 leading_decimal(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  return digits == 0 ? 0 : *decimal_u64(text.substr(0, digits));
}

kelprun::u32 hex_word(std::string_view text) {
  return static_cast<kelprun::u32>(static_cast<unsigned long long>(kelprun::read_hexadecimal(text)));
}

template <typename Each>
void for_each_entry(std::string_view text, Each each) {
  // A callback returning false ends the walk. A trailing comma yields no further entry, but "a,,b"
  // passes an empty one between a and b.
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (!each(text.substr(0, comma))) return;
    if (comma == std::string_view::npos) return;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

// "10" gives frame 10 alone, "10:20" the range with step 1 and "10:20:5" the range with step 5. An
// empty or non-decimal part, or a fourth part, rejects the whole text; a step of 0 becomes 1.
std::optional<FrameSchedule> parse_frame_schedule(std::string_view text) {
  std::optional<u64> parts[3];
  int count = 0;
  for (;;) {
    const std::size_t colon = text.find(':');
    if (count == 3) return std::nullopt;
    parts[count] = decimal_u64(text.substr(0, colon));
    if (!parts[count++]) return std::nullopt;
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  FrameSchedule schedule;
  schedule.on = true;
  schedule.first = *parts[0];
  schedule.last = count >= 2 ? *parts[1] : schedule.first;
  schedule.step = count == 3 ? std::max<u64>(*parts[2], 1) : 1;
  return schedule;
}

std::vector<FighterPoke> parse_fighter_pokes(std::string_view text) {
  std::vector<FighterPoke> pokes;
  for_each_entry(text, [&](std::string_view entry) {
    const std::size_t colon = entry.find(':');
    // The search starts at the colon, so an equals sign before it is ignored and the length of the
    // middle part cannot go negative.
    const std::size_t equals = entry.find('=', colon == std::string_view::npos ? 0 : colon);
    // A malformed entry ends the list, but the pokes read before it are kept.
    if (colon == std::string_view::npos || equals == std::string_view::npos) return false;
    const FighterPoke poke{hex_word(entry.substr(0, colon)), hex_word(entry.substr(colon + 1, equals - colon - 1)),
                           hex_word(entry.substr(equals + 1))};
    // An offset of 8192 or more drops just this entry, and reading goes on.
    if (poke.offset < 8192) pokes.push_back(poke);
    return true;
  });
  return pokes;
}

std::vector<MemoryDumpEntry> parse_memory_dumps(std::string_view text) {
  std::vector<MemoryDumpEntry> entries;
  for_each_entry(text, [&](std::string_view entry) {
    // Splits at the first equals sign, so the path may contain more of them but no comma. An entry
    // without one is passed over.
    const std::size_t equals = entry.find('=');
    if (equals != std::string_view::npos) {
      entries.push_back({leading_decimal(entry.substr(0, equals)), std::string(entry.substr(equals + 1))});
    }
    return true;
  });
  return entries;
}

float switch_float(std::string_view text, float low, float high, float fallback) {
  const std::string copy(text);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  // The whole text must be consumed: "1.5x" gives the fallback. Infinity is accepted and clamped
  // to a bound.
  if (copy.empty() || end != copy.c_str() + copy.size() || std::isnan(value)) return fallback;
  return std::clamp(value, low, high);
}

int switch_integer(std::string_view text, int low, int high, int fallback) {
  if (text.empty()) return fallback;
  // The sign is skipped for the digit check only. A lone "+" or "-" gives the fallback, and "9"
  // with bounds 0 to 2 gives 2.
  std::size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (start == text.size() || !decimal_u64(text.substr(start))) return fallback;
  return std::clamp(kelprun::read_decimal(text), low, high);
}

}  // namespace talvok
