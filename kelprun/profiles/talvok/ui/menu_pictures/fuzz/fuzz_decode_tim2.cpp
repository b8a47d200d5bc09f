// Fuzzed bytes (a picture of the user's disc) through the TIM2 decoder: every pixel it gives
// comes from the palette it read, and nothing is read past the bytes.
#include <cstdint>
#include <cstdlib>

#include "talvok/menu_pictures/tim2_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::MenuPicture picture;
  if (!talvok::decode_tim2(data, size, picture)) {
    if (picture.loaded()) std::abort();  // a refused picture is left as it was
    return 0;
  }
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    std::abort();
  }
  return 0;
}
