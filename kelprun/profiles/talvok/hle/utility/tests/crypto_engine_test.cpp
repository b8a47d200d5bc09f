/*
 * Checks the AES-128 block cipher against a published example, and the crypto engine's command
 * call for its results, its error codes and the order of its checks. The engine is shared global
 * state, so the fixture resets it around its tests, and a test calls crypto_engine_init before it
 * expects real work to be done. Command inputs carry a five-word header or a length word in front
 * of the data.
 */
#include "talvok/utility/crypto_engine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kelprun/sha1.h"
#include "talvok/utility/aes128.h"
#include "test_bytes.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;
using test::from_hex;

class CryptoEngine : public ::testing::Test {
 protected:
  void SetUp() override { reset_crypto_engine(); }
  void TearDown() override { reset_crypto_engine(); }
};

// Lays out five 32-bit words in host byte order: mode at byte 0, slot at 12, size at 16. The size
// word is independent of data_bytes, so a case can claim more data than it holds.
std::vector<u8> header(u32 mode, u32 slot, u32 size, std::size_t data_bytes) {
  std::vector<u8> in(kCryptoHeaderSize + data_bytes, 0);
  const u32 words[5] = {mode, 0, 0, slot, size};
  std::memcpy(in.data(), words, sizeof words);
  return in;
}

TEST(Aes128, EncryptsAndDecryptsTheFips197Example) {
  const auto key = from_hex("000102030405060708090a0b0c0d0e0f");
  const auto plain = from_hex("00112233445566778899aabbccddeeff");
  const Aes128 aes(std::span<const u8, 16>(key.data(), 16));
  u8 out[16];
  aes.encrypt_block(plain.data(), out);
  EXPECT_EQ(std::vector<u8>(out, out + 16), from_hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
  // Source and destination are the same buffer, so decrypting in place has to work too.
  aes.decrypt_block(out, out);
  EXPECT_EQ(std::vector<u8>(out, out + 16), plain);
}

TEST_F(CryptoEngine, CbcCommandsUnderAKeySlotRoundTrip) {
  crypto_engine_init();
  const auto key = from_hex("2b7e151628aed2a6abf7158809cf4f3c");
  set_crypto_key_slot(9, {key[0], key[1], key[2], key[3], key[4], key[5], key[6], key[7], key[8], key[9],
                          key[10], key[11], key[12], key[13], key[14], key[15]});
  // SP 800-38A F.2.1: CBC-AES128 with IV 0 differs from its example IV, so check the first
  // block as ECB of the plaintext (IV 0 makes them equal).
  std::vector<u8> in = header(4, 9, 16, 16);
  const auto plain = from_hex("6bc1bee22e409f96e93d7e117393172a");
  std::copy(plain.begin(), plain.end(), in.begin() + 20);
  // Encryption leaves room for the header in its output: 20 + 16 = 36 bytes, with the cipher text
  // from byte 20.
  std::vector<u8> out(36);
  ASSERT_EQ(crypto_command(out, in, kCommandEncrypt), kCryptoOk);
  EXPECT_EQ(std::vector<u8>(out.begin() + 20, out.end()), from_hex("3ad77bb40d7a3660a89ecaf32466ef97"));

  std::vector<u8> back_in = header(5, 9, 16, 16);
  std::copy(out.begin() + 20, out.end(), back_in.begin() + 20);
  // Decryption writes its result from byte 0, so 16 bytes are enough here.
  std::vector<u8> back(16);
  ASSERT_EQ(crypto_command(back, back_in, kCommandDecrypt), kCryptoOk);
  EXPECT_EQ(back, plain);
}

TEST_F(CryptoEngine, ChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    bool initialised;
    int command;
    std::vector<u8> in;
    std::size_t out_size;
    int expected;
  };
  // Where a case has two faults, the expected code shows which check comes first. Slot 200 with
  // size 0 answers kCryptoEmpty, so emptiness is tested before the slot range; 12 zero bytes
  // answer kCryptoBadSize although their mode word is wrong too. 0x10000000 is a multiple of 16,
  // so it passes the whole-block rule and fails on the input's length.
  const Case cases[] = {
      {"not_initialised", false, kCommandDecrypt, header(5, 0, 16, 16), 16, kCryptoNotInitialised},
      {"sha1_not_initialised", false, kCommandSha1, {3, 0, 0, 0, 'a', 'b', 'c'}, 20, kCryptoNotInitialised},
      {"mode_word_of_the_other_command", true, kCommandDecrypt, header(4, 0, 16, 16), 16, kCryptoBadMode},
      {"size_zero", true, kCommandEncrypt, header(4, 200, 0, 16), 36, kCryptoEmpty},
      {"slot_above_127", true, kCommandEncrypt, header(4, 128, 16, 16), 36, kCryptoBadSize},
      {"size_not_whole_blocks", true, kCommandDecrypt, header(5, 1, 20, 32), 32, kCryptoBadSize},
      {"size_past_the_input", true, kCommandDecrypt, header(5, 1, 0x10000000, 32), 32, kCryptoBadSize},
      {"size_past_the_output", true, kCommandEncrypt, header(4, 1, 32, 32), 40, kCryptoBadSize},
      {"input_shorter_than_its_header", true, kCommandEncrypt, std::vector<u8>(12, 0), 36, kCryptoBadSize},
      {"sha1_length_zero", true, kCommandSha1, {0, 0, 0, 0}, 20, kCryptoEmpty},
      {"sha1_length_past_the_input", true, kCommandSha1, {9, 0, 0, 0, 'a'}, 20, kCryptoBadSize},
      {"sha1_output_too_small", true, kCommandSha1, {1, 0, 0, 0, 'a'}, 19, kCryptoBadSize},
  };
  for (const Case& c : cases) {
    // Drops the initialisation made for the case before, which would otherwise carry over.
    reset_crypto_engine();
    if (c.initialised) crypto_engine_init();
    std::vector<u8> out(c.out_size);
    EXPECT_EQ(crypto_command(out, c.in, c.command), c.expected) << c.name;
  }
}

TEST_F(CryptoEngine, CommandsWithoutACallerAnswerMinusOne) {
  crypto_engine_init();
  // Both buffers are far larger than a header and a block, so the answer comes from the command
  // number and not from a short buffer.
  std::vector<u8> in(160, 0);
  std::vector<u8> out(160, 0);
  for (int command : {0, 1, 2, 10, 12, 13, 14, 16, 17, 99}) {
    EXPECT_EQ(crypto_command(out, in, command), kCryptoUnknownCommand) << command;
  }
}

TEST_F(CryptoEngine, Sha1CommandHashesTheGivenLength) {
  crypto_engine_init();
  const std::vector<u8> in = {3, 0, 0, 0, 'a', 'b', 'c', 'X'};  // the trailing byte is not hashed
  std::vector<u8> out(20);
  ASSERT_EQ(crypto_command(out, in, kCommandSha1), kCryptoOk);
  EXPECT_EQ(out, from_hex("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

}  // namespace
}  // namespace talvok
