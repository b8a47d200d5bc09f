#include "savedata_encoder.h"

#include <algorithm>

#include "talvok/utility/crypto_engine.h"

namespace talvok::test {

using kelprun::u8;

EncodedSave encode_save(std::span<const u8> plain, kelprun::u32 mode, const SaveKey& seed,
                        const std::optional<SaveKey>& game_key) {
  if (!crypto_engine_initialised()) crypto_engine_init();
  const std::optional<SaveKey> key = mode == 1 ? std::nullopt : game_key;
  std::vector<u8> body(plain.begin(), plain.end());
  body.resize((body.size() + 15) & ~std::size_t{15}, 0);
  SavedataCipher cipher;
  savedata_cipher_init(cipher, mode, seed, key);
  savedata_cipher_update(cipher, body);
  savedata_cipher_final(cipher);

  EncodedSave save;
  save.file.assign(seed.begin(), seed.end());
  save.file.insert(save.file.end(), body.begin(), body.begin() + plain.size());
  std::vector<u8> padded = save.file;
  padded.resize((padded.size() + 15) & ~std::size_t{15}, 0);
  SavedataHash hash;
  savedata_hash_init(hash, mode);
  savedata_hash_update(hash, padded);
  savedata_hash_final(hash, save.hash, key);
  return save;
}

}  // namespace talvok::test
