// The RIFF walk of a music file's first bytes: it must stay inside them whatever the chunk
// lengths say.
#include <cstdint>
#include <span>

#include "talvok/disc/bgm_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::BgmTrackInfo info;
  talvok::read_bgm_header(std::span<const kelprun::u8>(data, size), info);
  return 0;
}
