// Feeds arbitrary bytes to the protected-save decryption: the first byte picks the mode and
// whether a hash is expected, the next 16 are the game key, the next 16 the expected hash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "talvok/utility/savedata_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 33) return 0;
  constexpr unsigned kModes[] = {1, 3, 5, 2};
  const unsigned mode = kModes[data[0] & 3];
  talvok::SaveKey key;
  talvok::SaveKey hash;
  std::copy_n(data + 1, 16, key.begin());
  std::copy_n(data + 17, 16, hash.begin());
  const std::span<const std::uint8_t> file(data + 33, size - 33);
  std::vector<std::uint8_t> plain;
  const bool with_hash = (data[0] & 4) != 0;
  const int code = talvok::decrypt_save_data(file, mode, key, with_hash ? std::optional(hash) : std::nullopt, plain);
  if (code == 0 && plain.size() + 16 != file.size()) std::abort();
  if (code > 0) std::abort();
  return 0;
}
