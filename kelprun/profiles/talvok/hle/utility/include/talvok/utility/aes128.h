#pragma once
#include <array>
#include <span>

#include "kelprun/types.h"

namespace talvok {

// AES-128 (FIPS 197) with table-driven rounds: the key schedule for both directions.
class Aes128 {
 public:
  explicit Aes128(std::span<const kelprun::u8, 16> key);
  void encrypt_block(const kelprun::u8* in, kelprun::u8* out) const;
  void decrypt_block(const kelprun::u8* in, kelprun::u8* out) const;

 private:
  std::array<kelprun::u32, 44> encrypt_keys_;
  std::array<kelprun::u32, 44> decrypt_keys_;
};

// CBC with a zero IV over whole blocks (the length is a multiple of 16), in place.
void aes_cbc_encrypt(const Aes128& aes, std::span<kelprun::u8> bytes);
void aes_cbc_decrypt(const Aes128& aes, std::span<kelprun::u8> bytes);

}  // namespace talvok
