/*
 * Locates face sheets in guest memory by comparing content. find_sheet_pixels records the
 * addresses that hold a sheet's exact pixels, and find_sheet_cluts then looks just behind each of
 * those for the sheet's first colours. The order matters, because the second pass makes palettes
 * parallel to addresses, with 0 where no palette was found.
 */
#include <cstring>

#include "kelprun/runtime.h"
#include "talvok/viewer/faces.h"

namespace talvok {

using kelprun::u8;

// Addresses are appended and never cleared here, so the sheets should come in with empty address
// lists. A window outside guest memory leaves them untouched. Only offsets that are multiples of
// 16 from start are tried.
void find_sheet_pixels(const kelprun::Runtime& runtime, u32 start, u32 length, std::vector<FaceSheet>& sheets) {
  const kelprun::GuestMemory& memory = runtime.memory;
  if (!memory.in_range(start, length)) return;
  const u8* base = memory.host_pointer(start, length);
  if (base == nullptr) return;
  for (FaceSheet& sheet : sheets) {
    const std::size_t size = sheet.pixels.size();
    // Skips an empty sheet before pixels[0] is read, and one larger than the window.
    if (size == 0 || size > length) continue;
    const u8 first = sheet.pixels[0];
    const u8* pixels = sheet.pixels.data();
    // One byte first, the whole block only on a match.
    for (std::size_t o = 0; o + size <= length; o += 16) {
      if (base[o] == first && std::memcmp(base + o, pixels, size) == 0) {
        sheet.addresses.push_back(start + static_cast<u32>(o));
      }
    }
  }
}

namespace {

// Guest colours take 4 bytes each and the fourth is not compared. The pointer is used unchecked,
// so the caller must have tested the whole span first.
bool palette_matches(const kelprun::GuestMemory& memory, u32 candidate, const std::vector<FaceColour>& colours) {
  const u8* bytes = memory.host_pointer(candidate, 4 * colours.size());
  for (std::size_t j = 0; j < colours.size(); ++j) {
    const FaceColour& c = colours[j];
    if (bytes[4 * j] != c.r || bytes[4 * j + 1] != c.g || bytes[4 * j + 2] != c.b) return false;
  }
  return true;
}

u32 palette_after(const kelprun::GuestMemory& memory, u32 address, const FaceSheet& sheet) {
  const std::uint64_t after = static_cast<std::uint64_t>(address) + sheet.pixels.size();
  const u32 span = static_cast<u32>(4 * sheet.first_colours.size());
  // Tries 64 places, 16 bytes apart, from the end of the pixels: for pixels ending at 0x3000 that
  // is 0x3000 to 0x33F0. The sum is kept in 64 bits so that an address near the top cannot wrap to
  // a low one, and the first unreadable place ends the search.
  for (std::uint64_t candidate = after; candidate < after + 1024; candidate += 16) {
    if (candidate > 0xFFFFFFFFu || !memory.in_range(static_cast<u32>(candidate), span) ||
        memory.host_pointer(static_cast<u32>(candidate), span) == nullptr) {
      return 0;
    }
    if (palette_matches(memory, static_cast<u32>(candidate), sheet.first_colours)) return static_cast<u32>(candidate);
  }
  return 0;
}

}  // namespace

void find_sheet_cluts(const kelprun::Runtime& runtime, std::vector<FaceSheet>& sheets) {
  for (FaceSheet& sheet : sheets) {
    sheet.palettes.assign(sheet.addresses.size(), 0);
    // A single colour would match too much memory by chance, so such a sheet keeps its zeros.
    if (sheet.first_colours.size() <= 1) continue;
    for (std::size_t i = 0; i < sheet.addresses.size(); ++i) {
      sheet.palettes[i] = palette_after(runtime.memory, sheet.addresses[i], sheet);
    }
  }
}

}  // namespace talvok
