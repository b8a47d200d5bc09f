/*
 * Compares SHA-1 digests in hex with known values, and checks the byte order in which the test
 * support code turns a name's digest into a 32-bit NID.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelprun/sha1.h"
#include "kelprun/sha256.h"
#include "support/sha1.h"

namespace {

// The 64-byte message fills its block exactly, so the padding needs a block of its own.
TEST(Sha1, PublishedVectorsAcrossBlockBoundaries) {
  struct Case {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: two blocks
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kelprun::to_hex(kelprun::sha1(c.message)), c.digest) << c.message.size();
  }
}

TEST(Sha1, NidIsTheFirstFourDigestBytesLittleEndian) {
  // SHA-1("abc") begins a9 99 3e 36.
  EXPECT_EQ(test_support::nid_of_name("abc"), 0x363E99A9u);
}

}  // namespace
