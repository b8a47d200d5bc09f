/*
 * Checks hmac_sha256 against known answers first, then uses it to pin make_identity_token. The
 * token has to equal the HMAC of a fixed prefix and the uuid, keyed with the decoded secret, so
 * the second test can be relied on only while the first passes.
 */
#include "talvok/lobby_wire/identity_token.h"

#include <gtest/gtest.h>

#include <string>

namespace talvok {
namespace {

std::string bytes(int count, char value) { return std::string(static_cast<std::size_t>(count), value); }

TEST(HmacSha256, MatchesThePublishedVectors) {
  std::string counting;
  for (int i = 1; i <= 25; ++i) counting.push_back(static_cast<char>(i));
  struct Case {
    std::string key;
    std::string message;
    const char* expected;
  };
  // The keys of 131 bytes exceed SHA-256's 64-byte block, so HMAC hashes them before use; the
  // shorter ones are padded instead.
  const Case cases[] = {
      {bytes(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {bytes(20, '\xaa'), bytes(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {counting, bytes(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {bytes(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {bytes(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
       "be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Case& c : cases) EXPECT_EQ(hmac_sha256(c.key, c.message), c.expected) << c.message;
}

TEST(IdentityToken, FollowsTheUuidAndTheSecret) {
  const std::string uuid(32, 'a');
  // 64 hex digits decode to 32 bytes of 0x11, the key written out in the direct HMAC call below.
  const std::string secret(64, '1');
  const std::string token = make_identity_token(uuid, secret);
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token, make_identity_token(uuid, secret));
  // The secret is decoded before it keys the HMAC, while the uuid goes in as text.
  EXPECT_EQ(token, hmac_sha256(std::string(32, '\x11'), "TNLIDv01" + uuid));
  EXPECT_NE(token, make_identity_token(std::string(32, 'b'), secret));
  EXPECT_NE(token, make_identity_token(uuid, std::string(64, '2')));
  // A secret that is not hex gives an empty token instead of one keyed with the raw text.
  EXPECT_EQ(make_identity_token(uuid, "not hex"), "");
}

}  // namespace
}  // namespace talvok
