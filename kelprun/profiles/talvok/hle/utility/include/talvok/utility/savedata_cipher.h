#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "kelprun/types.h"

// The cipher and hash of the handheld's protected saves, over the crypto engine. This host
// only deciphers: the saves it writes are plain.
namespace talvok {

using SaveKey = std::array<kelprun::u8, 16>;

inline constexpr int kDecryptTooShort = -1;
inline constexpr int kDecryptHashInit = -2;
inline constexpr int kDecryptCipherInit = -3;
inline constexpr int kDecryptHashHeader = -4;
inline constexpr int kDecryptHashData = -5;
inline constexpr int kDecryptCipherUpdate = -6;
inline constexpr int kDecryptFinal = -7;
inline constexpr int kDecryptHashMismatch = -8;

inline constexpr int kCipherEngineFailed = -257;
inline constexpr int kCipherNotBlocks = -1025;
inline constexpr int kHashBadPending = -1026;

struct SavedataCipher {
  kelprun::u32 mode = 0;
  kelprun::u32 counter = 1;
  SaveKey key{};
};

struct SavedataHash {
  kelprun::u32 mode = 0;
  SaveKey chain{};
  SaveKey pending{};
  kelprun::u32 pending_count = 0;
};

int savedata_cipher_init(SavedataCipher& context, kelprun::u32 mode, std::span<const kelprun::u8, 16> seed,
                         const std::optional<SaveKey>& game_key);
// Deciphers in place; the length must be a multiple of 16.
int savedata_cipher_update(SavedataCipher& context, std::span<kelprun::u8> bytes);
int savedata_cipher_final(SavedataCipher& context);

int savedata_hash_init(SavedataHash& context, kelprun::u32 mode);
int savedata_hash_update(SavedataHash& context, std::span<const kelprun::u8> bytes);
int savedata_hash_final(SavedataHash& context, SaveKey& out, const std::optional<SaveKey>& game_key);

// Deciphers a protected save file (a 16-byte seed, then the data) into `plain`, checking the
// file's hash when one is expected; 0 or one of the kDecrypt codes.
int decrypt_save_data(std::span<const kelprun::u8> data, kelprun::u32 mode, const std::optional<SaveKey>& game_key,
                      const std::optional<SaveKey>& expected_hash, std::vector<kelprun::u8>& plain);

}  // namespace talvok
