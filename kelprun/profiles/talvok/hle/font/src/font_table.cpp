/*
 * Holds the fixed table of system fonts and writes a row of it as the guest's font style record.
 * Other code refers to a font by its row number, as InternalFont does, so the order of the rows
 * matters as much as their content. write_font_style combines a row's values with constants shared
 * by all fonts, and store_text fills the two fixed-size name fields.
 */
#include "font_table.h"

#include <algorithm>
#include <cstring>

#include "kelprun/guest_memory.h"

namespace talvok {

using kelprun::u32;

namespace {

constexpr u32 kResolution = 8192;  // 26.6, that is 128

// The handheld's system fonts; mode-1 sizes are the file's size plus 12.
constexpr SystemFontRow kRows[] = {
    {"zh_gb.pgf", "FTT-NewRodin Pro DB", 1, 103, 4, 1, 648, 1581700 + 12, 145844},
    {"jpn0.pgf", "FTT-NewRodin Pro DB", 1, 103, 1, 1, 648, 1581700 + 12, 145844},
    {"ltn0.pgf", "FTT-NewRodin Pro Latin", 1, 1, 2, 1, 648, 69108 + 12, 16680},
    {"ltn1.pgf", "FTT-Matisse Pro Latin", 2, 1, 2, 1, 648, 65124 + 12, 16920},
    {"ltn2.pgf", "FTT-NewRodin Pro Latin", 1, 2, 2, 1, 648, 72948 + 12, 16872},
    {"ltn3.pgf", "FTT-Matisse Pro Latin", 2, 2, 2, 1, 648, 67700 + 12, 17112},
    {"ltn4.pgf", "FTT-NewRodin Pro Latin", 1, 5, 2, 1, 648, 72828 + 12, 16648},
    {"ltn5.pgf", "FTT-Matisse Pro Latin", 2, 5, 2, 1, 648, 68220 + 12, 16928},
    {"ltn6.pgf", "FTT-NewRodin Pro Latin", 1, 6, 2, 1, 648, 77032 + 12, 16792},
    {"ltn7.pgf", "FTT-Matisse Pro Latin", 2, 6, 2, 1, 648, 71144 + 12, 17160},
    {"ltn8.pgf", "FTT-NewRodin Pro Latin", 1, 1, 2, 1, 448, 41000 + 12, 16192},
    {"ltn9.pgf", "FTT-Matisse Pro Latin", 2, 1, 2, 1, 448, 40164 + 12, 16476},
    {"ltn10.pgf", "FTT-NewRodin Pro Latin", 1, 2, 2, 1, 448, 42692 + 12, 16300},
    {"ltn11.pgf", "FTT-Matisse Pro Latin", 2, 2, 2, 1, 448, 41488 + 12, 16656},
    {"ltn12.pgf", "FTT-NewRodin Pro Latin", 1, 5, 2, 1, 448, 43136 + 12, 16176},
    {"ltn13.pgf", "FTT-Matisse Pro Latin", 2, 5, 2, 1, 448, 41772 + 12, 16436},
    {"ltn14.pgf", "FTT-NewRodin Pro Latin", 1, 6, 2, 1, 448, 45184 + 12, 16272},
    {"ltn15.pgf", "FTT-Matisse Pro Latin", 2, 6, 2, 1, 448, 43044 + 12, 16704},
    {"kr0.pgf", "AsiaNHH(512Johab)", 1, 1, 3, 3, 648, 394192 + 12, 51856},
};
// Stops the build if a row is added or lost by accident. Row 0 must also stay zh_gb.pgf, since
// kOptionalFontRow names it by position.
static_assert(std::size(kRows) == 19);

// Fills all 64 bytes, so no old guest data remains after the text. At most 63 characters are
// copied, which leaves room for the closing zero: "jpn0.pgf" gives 8 characters and 56 zeros.
void store_text(kelprun::GuestMemory& memory, u32 address, const char* text) {
  const std::size_t length = std::min<std::size_t>(std::strlen(text), 63);
  for (u32 i = 0; i < 64; ++i) memory.store8(address + i, i < length ? static_cast<kelprun::u8>(text[i]) : 0);
}

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it or references to
// its rows.
std::span<const SystemFontRow> system_font_rows() { return kRows; }

// Stores exactly kFontStyleBytes without a range check; the caller must have checked the address.
void write_font_style(kelprun::GuestMemory& memory, u32 address, const SystemFontRow& row) {
  // Horizontal and vertical size share one table value: 648 becomes 10.125 and 448 becomes 7.0.
  memory.store32(address + 0, float_bits(static_cast<float>(row.size_26_6) / 64.0f));
  memory.store32(address + 4, float_bits(static_cast<float>(row.size_26_6) / 64.0f));
  memory.store32(address + 8, float_bits(kResolution / 64.0f));
  memory.store32(address + 12, float_bits(kResolution / 64.0f));
  memory.store32(address + 16, float_bits(0.0f));  // weight
  memory.store16(address + 20, row.family);
  memory.store16(address + 22, row.style);
  memory.store16(address + 24, 0);  // style sub
  memory.store16(address + 26, row.language);
  memory.store16(address + 28, 0);  // region
  memory.store16(address + 30, row.country);
  // The two 64-byte texts cover offsets 32 to 159, so the closing words start at 160.
  store_text(memory, address + 32, row.font_name);
  store_text(memory, address + 96, row.file);
  memory.store32(address + 160, 0);  // attributes
  memory.store32(address + 164, 0);  // expiry
}

}  // namespace talvok
