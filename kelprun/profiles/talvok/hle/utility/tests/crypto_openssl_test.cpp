// The engine's primitives against OpenSSL on random keys and lengths.
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>

#include "kelprun/sha1.h"
#include "talvok/utility/crypto_engine.h"
#include "talvok/utility/savedata_cipher.h"
#include "test_bytes.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// Reference result for AES-128-CBC with a zero IV. The data must be whole 16-byte blocks, since
// padding is off; the result then has the data's length.
std::vector<u8> openssl_cbc(const std::vector<u8>& key, const std::vector<u8>& data, bool encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const u8 iv[16] = {};
  EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  // A cipher update may ask for up to a block more than its input, so there is room for one; the
  // resize below cuts the vector to the bytes written.
  std::vector<u8> out(data.size() + 16);
  int n = 0;
  int tail = 0;
  EVP_CipherUpdate(ctx, out.data(), &n, data.data(), static_cast<int>(data.size()));
  EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(n + tail);
  return out;
}

// Reference CMAC over AES-128 with a 16-byte result; empty data is allowed.
std::vector<u8> openssl_cmac(const std::vector<u8>& key, const std::vector<u8>& data) {
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "CMAC", nullptr);
  EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
  // The parameter constructor takes a non-const char pointer, so the name needs a writable array;
  // the length 0 passed with it makes OpenSSL measure the string.
  char cipher[] = "AES-128-CBC";
  OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_CIPHER, cipher, 0), OSSL_PARAM_construct_end()};
  EVP_MAC_init(ctx, key.data(), key.size(), params);
  EVP_MAC_update(ctx, data.data(), data.size());
  std::vector<u8> out(16);
  std::size_t length = 0;
  EVP_MAC_final(ctx, out.data(), &length, out.size());
  EVP_MAC_CTX_free(ctx);
  EVP_MAC_free(mac);
  return out;
}

class AgainstOpenssl : public ::testing::Test {
 protected:
  void SetUp() override { reset_crypto_engine(); crypto_engine_init(); }
  void TearDown() override { reset_crypto_engine(); }

  // The key must not be longer than a SaveKey, since the copy has no bound of its own.
  void use_key(u32 slot, const std::vector<u8>& key) {
    SaveKey k;
    std::copy(key.begin(), key.end(), k.begin());
    set_crypto_key_slot(slot, k);
  }
  // The fixed seed makes a failing round repeatable. GoogleTest builds the fixture anew for each
  // test, so one test's draws do not shift another's.
  std::mt19937 rng{2024};
};

TEST_F(AgainstOpenssl, CbcBothWays) {
  for (int round = 0; round < 40; ++round) {
    const auto key = test::random_bytes(rng, 16);
    // 1 to 300 blocks, so 16 to 4800 bytes and never a partial block.
    const u32 blocks = 1 + rng() % 300;
    const auto data = test::random_bytes(rng, 16 * blocks);
    use_key(40, key);
    for (bool encrypt : {true, false}) {
      std::vector<u8> in(20 + data.size());
      // Mode word 4 goes with the encrypt command and 5 with decrypt; 40 is the slot that use_key
      // filled.
      const u32 words[5] = {encrypt ? 4u : 5u, 0, 0, 40, static_cast<u32>(data.size())};
      std::memcpy(in.data(), words, sizeof words);
      std::memcpy(in.data() + 20, data.data(), data.size());
      std::vector<u8> out(20 + data.size());
      ASSERT_EQ(crypto_command(out, in, encrypt ? kCommandEncrypt : kCommandDecrypt), kCryptoOk);
      // Encrypted data starts after the 20 header bytes, decrypted data at 0. With 32 bytes of
      // data that is bytes 20 to 51, or 0 to 31, of the 52 in out.
      const std::vector<u8> ours(out.begin() + (encrypt ? 20 : 0), out.begin() + (encrypt ? 20 : 0) + data.size());
      EXPECT_EQ(ours, openssl_cbc(key, data, encrypt)) << round << (encrypt ? " encrypt" : " decrypt");
    }
  }
}

TEST_F(AgainstOpenssl, CmacOfHashModeOne) {
  for (int round = 0; round < 60; ++round) {
    const auto key = test::random_bytes(rng, 16);
    // 0 to 4999 bytes, so the empty message and messages with a partial last block are in range.
    const auto data = test::random_bytes(rng, rng() % 5000);
    // Hash mode 1 takes its key from slot 3, so the key must be there before hashing starts.
    use_key(3, key);
    SavedataHash hash;
    savedata_hash_init(hash, 1);
    ASSERT_EQ(savedata_hash_update(hash, data), 0);
    SaveKey ours;
    ASSERT_EQ(savedata_hash_final(hash, ours, std::nullopt), 0);
    EXPECT_EQ(std::vector<u8>(ours.begin(), ours.end()), openssl_cmac(key, data)) << data.size();
  }
}

TEST_F(AgainstOpenssl, Sha1) {
  for (int round = 0; round < 60; ++round) {
    // Starts at 1, because the command answers a zero length with kCryptoEmpty instead of a
    // digest.
    const auto data = test::random_bytes(rng, 1 + rng() % 3000);
    std::vector<u8> in(4 + data.size());
    const u32 length = static_cast<u32>(data.size());
    std::memcpy(in.data(), &length, 4);
    std::memcpy(in.data() + 4, data.data(), data.size());
    std::vector<u8> ours(20);
    ASSERT_EQ(crypto_command(ours, in, kCommandSha1), kCryptoOk);
    std::vector<u8> theirs(20);
    SHA1(data.data(), data.size(), theirs.data());
    EXPECT_EQ(ours, theirs) << data.size();
  }
}

}  // namespace
}  // namespace talvok
