// The ranking fuzzers' entries on a few inputs of each kind, recompiled: a server information
// document with texts in every kind of element, responses (plain and enciphered, with a new
// password, broken) and password records; after each, every heap block the client took is back.
#include <gtest/gtest.h>
// The low-level Blowfish calls serve as the reference here only.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "network/fuzz/rank_fuzz_calls.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using Bytes = std::vector<u8>;

void encipher(Bytes& bytes, const char* key, int key_length) {
  BF_KEY schedule;
  BF_set_key(&schedule, key_length, reinterpret_cast<const unsigned char*>(key));
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) BF_ecb_encrypt(&bytes[at], &bytes[at], &schedule, BF_ENCRYPT);
}

void put_record(Bytes& out, u32 tag, const Bytes& value) {
  const std::size_t padded = (value.size() + 3) & ~std::size_t{3};
  const u32 words = static_cast<u32>(1 + padded / 4);
  out.insert(out.end(), {static_cast<u8>(tag), static_cast<u8>(tag >> 8), static_cast<u8>(words), static_cast<u8>(words >> 8)});
  out.insert(out.end(), value.begin(), value.end());
  out.insert(out.end(), padded - value.size(), static_cast<u8>(padded - value.size()));
}

Bytes text(const std::string& s) {
  Bytes out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// A score list with one entry and a new temporary password, as the server sends it.
Bytes score_list(bool ciphered) {
  Bytes password = text("abc_newpassword");
  password.resize(16, 0);
  encipher(password, "0123456789abcdef", 16);
  Bytes body;
  put_record(body, 0x8000, {});
  put_record(body, 0x0000, {0, 0, 0, 0});
  put_record(body, 0x4200, {1, 0, 0, 0});
  put_record(body, 0x0060, password);
  put_record(body, 0x4250, {});
  put_record(body, 0x0020, text("player"));
  put_record(body, 0x4260, {});
  put_record(body, 0x8010, {});
  body.resize((body.size() + 7) & ~std::size_t{7}, 4);
  if (ciphered) encipher(body, "abcdefghij0123456789", 20);
  return body;
}

TEST(RankCalls, EveryBlockComesBackAfterEachKindOfInput) {
  namespace symbols = rank_fuzz::symbols;
  const std::string document =
      "<ss>1</ss><msg3><lang1>hi</lang1></msg3><gameurl3><gameapi_login>https://r.test/l</gameapi_login>"
      "</gameurl3><browserurl1>b</browserurl1><fileurl2>f</fileurl2><fileenv3>Wlc1Mg==</fileenv3>";
  std::string encoded(4 * ((document.size() + 2) / 3) + 1, '\0');
  encoded.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                                          reinterpret_cast<const unsigned char*>(document.data()),
                                                          static_cast<int>(document.size()))));
  encoded += "\n";
  // Each call's answer is the count of blocks the client still holds.
  GuestCall& guest = rank_fuzz::guest();
  for (const std::string& input : {encoded, std::string("!!\n")}) {
    const Bytes bytes(input.begin(), input.end());
    EXPECT_EQ(rank_fuzz::call(guest, symbols::sym_rank_ssinfo_input, {guest.put(0, bytes), static_cast<u32>(bytes.size())}),
              0u);
  }
  for (const bool ciphered : {false, true}) {
    const Bytes body = score_list(ciphered);
    const u32 at = guest.put(0, body);
    EXPECT_EQ(rank_fuzz::call(guest, symbols::sym_rank_response_input,
                              {6, at, static_cast<u32>(body.size()), ciphered ? 1u : 0u}),
              0u);
  }
  const Bytes junk = {0x00, 0x80, 0x01, 0x00, 0x50, 0x42, 0x00, 0x00};
  EXPECT_EQ(rank_fuzz::call(guest, symbols::sym_rank_response_input, {6, guest.put(0, junk), 8, 0}), 0u);

  Bytes password = text("xy_secret");
  password.resize(16, 0);
  encipher(password, "0123456789abcdef", 16);
  EXPECT_EQ(rank_fuzz::call(guest, symbols::sym_rank_password_input, {guest.put(0, password), 16, 1000000, 0}), 0u);
  EXPECT_EQ(rank_fuzz::call(guest, symbols::sym_rank_password_input, {guest.put(0, Bytes(16, 'z')), 16, 0, 1}), 0u);
}

}  // namespace
