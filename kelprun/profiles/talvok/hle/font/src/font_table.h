#pragma once
#include <cstring>
#include <span>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// One row of the system font table: a font's style and its file.
struct SystemFontRow {
  const char* file;
  const char* font_name;
  kelprun::u16 family;
  kelprun::u16 style;
  kelprun::u16 language;
  kelprun::u16 country;
  kelprun::u32 size_26_6;       // h and v size
  kelprun::u32 mode_one_bytes;  // font memory when opened with mode 1
  kelprun::u32 other_bytes;     // font memory otherwise
};

std::span<const SystemFontRow> system_font_rows();
// Only the first row may be missing without a report.
inline constexpr kelprun::u32 kOptionalFontRow = 0;

// The bits of a float as the guest stores them.
inline kelprun::u32 float_bits(float value) {
  kelprun::u32 bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

inline constexpr kelprun::u32 kFontStyleBytes = 168;
// The 168-byte style record of a row.
void write_font_style(kelprun::GuestMemory& memory, kelprun::u32 address, const SystemFontRow& row);

}  // namespace talvok
