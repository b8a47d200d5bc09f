// The .ttd sheet reader on any bytes: every sheet it takes holds at least 64 image bytes and
// at most 16 first colours, whatever sizes the records claim.
#include <cstddef>
#include <cstdint>

#include "talvok/viewer/faces.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* prefix : {"eye", "mouth", ""}) {
    for (const talvok::FaceSheet& sheet : talvok::read_face_sheets({data, size}, prefix)) {
      if (sheet.pixels.size() < 64 || sheet.pixels.size() > size || sheet.first_colours.size() > 16) __builtin_trap();
      if (sheet.name.size() > 16 || sheet.name.rfind(prefix, 0) != 0) __builtin_trap();
    }
  }
  return 0;
}
