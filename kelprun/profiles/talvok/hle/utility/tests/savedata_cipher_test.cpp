/*
 * Checks the save data hash and cipher piece by piece, then whole-file decryption against the test
 * encoder. Hash and cipher are streams: init, any number of updates, and for the hash a final
 * step, with the same result however the data is cut. They work through the crypto engine, whose
 * key slots are global, so the fixture initialises the engine before each test and resets it
 * after. decrypt_save_data is tried in modes 1, 3 and 5, with and without the expected hash.
 */
#include "talvok/utility/savedata_cipher.h"

#include <gtest/gtest.h>

#include "support/savedata_encoder.h"
#include "talvok/utility/crypto_engine.h"
#include "test_bytes.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;
using test::encode_save;
using test::from_hex;
using test::random_bytes;

constexpr SaveKey kSeed = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr SaveKey kGameKey = {0xA5, 0x5A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0, 1, 2, 3, 4};

class SavedataCipherTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_crypto_engine(); crypto_engine_init(); }
  void TearDown() override { reset_crypto_engine(); }
};

// Hashes the message in pieces and returns its mode 1 MAC. The splits are end offsets in rising
// order, not lengths: {3, 16, 17, 33} on 40 bytes gives pieces of 3, 13, 1, 16 and 7.
SaveKey cmac_of(std::span<const u8> message, const std::vector<std::size_t>& splits) {
  SavedataHash hash;
  savedata_hash_init(hash, 1);
  std::size_t at = 0;
  for (std::size_t split : splits) {
    EXPECT_EQ(savedata_hash_update(hash, message.subspan(at, split - at)), 0);
    at = split;
  }
  // Takes whatever follows the last split: the whole message when there are no splits, and an
  // empty span for the zero-length example, which update must accept.
  EXPECT_EQ(savedata_hash_update(hash, message.subspan(at)), 0);
  SaveKey out;
  EXPECT_EQ(savedata_hash_final(hash, out, std::nullopt), 0);
  return out;
}

TEST_F(SavedataCipherTest, HashModeOneIsAesCmacOnThePublishedExamples) {
  const auto key = from_hex("2b7e151628aed2a6abf7158809cf4f3c");
  SaveKey slot_key;
  std::copy(key.begin(), key.end(), slot_key.begin());
  set_crypto_key_slot(3, slot_key);  // mode 1's hash slot
  const auto message = from_hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const struct {
    std::size_t length;
    const char* mac;
  } examples[] = {{0, "bb1d6929e95937287fa37d129b756746"},
                  {16, "070a16b46b4d4144f79bdd9dd04a287c"},
                  {40, "dfa66747de9ae63030ca32611497c827"},
                  {64, "51f0bebf7e3b9d92fc49741779363cfe"}};
  for (const auto& example : examples) {
    const std::span<const u8> part(message.data(), example.length);
    const SaveKey whole = cmac_of(part, {});
    EXPECT_EQ(std::vector<u8>(whole.begin(), whole.end()), from_hex(example.mac)) << example.length;
    // The splits reach offset 33, past the end of the 0 and 16 byte examples, where subspan would
    // be undefined.
    if (example.length >= 40) {
      const SaveKey pieces = cmac_of(part, {3, 16, 17, 33});
      EXPECT_EQ(pieces, whole) << example.length;
    }
  }
}

TEST_F(SavedataCipherTest, RandomSplitsOfOneStreamGiveTheSameBytes) {
  std::mt19937 rng(7);
  for (u32 mode : {1u, 3u, 5u}) {
    const std::vector<u8> data = random_bytes(rng, 16 * 400);  // several 2048-byte pieces
    // The update works in place, so whole starts as a copy and data stays unchanged for the other
    // rounds.
    std::vector<u8> whole = data;
    SavedataCipher cipher;
    ASSERT_EQ(savedata_cipher_init(cipher, mode, kSeed, kGameKey), 0);
    ASSERT_EQ(savedata_cipher_update(cipher, whole), 0);
    for (int round = 0; round < 4; ++round) {
      std::vector<u8> split = data;
      SavedataCipher pieces;
      ASSERT_EQ(savedata_cipher_init(pieces, mode, kSeed, kGameKey), 0);
      for (std::size_t at = 0; at < split.size();) {
        // 1 to 200 blocks, 16 to 3200 bytes. The total is 6400, a multiple of 16, so the shortened
        // last piece is whole blocks as well.
        const std::size_t n = std::min<std::size_t>(16 * (1 + rng() % 200), split.size() - at);
        ASSERT_EQ(savedata_cipher_update(pieces, std::span(split.data() + at, n)), 0);
        at += n;
      }
      EXPECT_EQ(split, whole) << "mode " << mode;
    }
    // A cipher that left its input alone would pass the comparisons above, so the bytes must also
    // have changed.
    EXPECT_NE(whole, data);
  }
}

TEST_F(SavedataCipherTest, CipherRefusesPartialBlocksAndUnknownModes) {
  SavedataCipher cipher;
  EXPECT_NE(savedata_cipher_init(cipher, 2, kSeed, std::nullopt), 0);
  ASSERT_EQ(savedata_cipher_init(cipher, 1, kSeed, std::nullopt), 0);
  std::vector<u8> bytes(20);
  // 20 bytes are one block and 4 more; the update refuses them, while the empty span below counts
  // as whole blocks.
  EXPECT_EQ(savedata_cipher_update(cipher, bytes), kCipherNotBlocks);
  EXPECT_EQ(savedata_cipher_update(cipher, std::span(bytes.data(), 0)), 0);
  SavedataHash hash;
  savedata_hash_init(hash, 1);
  // More than the 16 bytes of a block, which feeding data should never produce, so it is set by
  // hand. Both update and final must notice it.
  hash.pending_count = 17;
  EXPECT_EQ(savedata_hash_update(hash, bytes), kHashBadPending);
  SaveKey out;
  EXPECT_EQ(savedata_hash_final(hash, out, std::nullopt), kHashBadPending);
}

TEST_F(SavedataCipherTest, DecryptsWhatTheEncoderWroteInEachMode) {
  std::mt19937 rng(11);
  for (u32 mode : {1u, 3u, 5u}) {
    // Lengths on both sides of a block boundary, one of exactly two 2048-byte pieces, and 5000,
    // which ends in a partial block. The plain text must come back with its exact length.
    for (std::size_t length : {1u, 15u, 16u, 17u, 4096u, 5000u}) {
      const std::vector<u8> plain = random_bytes(rng, length);
      const test::EncodedSave save = encode_save(plain, mode, kSeed, kGameKey);
      std::vector<u8> out;
      ASSERT_EQ(decrypt_save_data(save.file, mode, kGameKey, save.hash, out), 0) << mode << " " << length;
      EXPECT_EQ(out, plain) << mode << " " << length;
      // Without an expected hash the comparison is skipped and the same bytes must come out.
      ASSERT_EQ(decrypt_save_data(save.file, mode, kGameKey, std::nullopt, out), 0);
      EXPECT_EQ(out, plain);

      std::vector<u8> flipped = save.file;
      // For a file of more than 16 bytes this index lies beyond the first block and inside the
      // file: 32 bytes give 24. One changed bit there must be enough to fail the hash.
      flipped[flipped.size() / 2 + 8] ^= 0x01;
      EXPECT_EQ(decrypt_save_data(flipped, mode, kGameKey, save.hash, out), kDecryptHashMismatch);
    }
  }
}

TEST_F(SavedataCipherTest, ModeOneIgnoresTheGameKeyAndTheOthersNeedIt) {
  const std::vector<u8> plain(100, 0x42);
  const test::EncodedSave one = encode_save(plain, 1, kSeed, kGameKey);
  std::vector<u8> out;
  // The encoder was given a game key and the decoder none; both succeed because mode 1 leaves it
  // out.
  EXPECT_EQ(decrypt_save_data(one.file, 1, std::nullopt, one.hash, out), 0);
  EXPECT_EQ(out, plain);
  SaveKey other_key = kGameKey;
  // A single different bit in the game key must already show as a hash mismatch.
  other_key[0] ^= 1;
  const test::EncodedSave three = encode_save(plain, 3, kSeed, kGameKey);
  EXPECT_EQ(decrypt_save_data(three.file, 3, other_key, three.hash, out), kDecryptHashMismatch);
  // The modes' keys and masks differ: a mode-3 file read as mode 5 fails its hash.
  EXPECT_EQ(decrypt_save_data(three.file, 5, kGameKey, three.hash, out), kDecryptHashMismatch);
}

TEST_F(SavedataCipherTest, FilesOfOneBlockOrLessAreTooShort) {
  std::vector<u8> out;
  // A file needs more than 16 bytes to hold any data. No hash is passed, so the answer can come
  // only from the length.
  for (std::size_t length : {0u, 1u, 16u}) {
    EXPECT_EQ(decrypt_save_data(std::vector<u8>(length, 1), 1, std::nullopt, std::nullopt, out), kDecryptTooShort)
        << length;
  }
}

}  // namespace
}  // namespace talvok
