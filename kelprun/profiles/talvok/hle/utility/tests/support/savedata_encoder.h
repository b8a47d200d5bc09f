#pragma once
#include <optional>
#include <span>
#include <vector>

#include "talvok/utility/savedata_cipher.h"

namespace talvok::test {

struct EncodedSave {
  std::vector<kelprun::u8> file;  // the 16-byte seed, then the enciphered data
  SaveKey hash;                   // what PARAM.SFO's file list holds for it
};

// A protected save file as the handheld writes one: the cipher's keystream is only XORed
// onto the data, so running it over the plaintext enciphers; the hash covers the file
// padded with zero bytes to whole blocks.
EncodedSave encode_save(std::span<const kelprun::u8> plain, kelprun::u32 mode, const SaveKey& seed,
                        const std::optional<SaveKey>& game_key);

}  // namespace talvok::test
