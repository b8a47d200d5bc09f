// Feeds arbitrary bytes to the PSF reader under the keys the disc check asks for.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "talvok/psf/param_sfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const char* key : {"DISC_ID", "APP_VER", ""}) {
    const std::string value = talvok::read_psf_string(bytes, key);
    if (value.size() > size) std::abort();
  }
  return 0;
}
