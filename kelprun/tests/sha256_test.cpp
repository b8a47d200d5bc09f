/*
 * Checks SHA-256 over whole buffers, over data fed in pieces and over files, including the error
 * texts for files that cannot be opened or read. The incremental test takes digest_of as its
 * reference, and the known vectors pin that same one-shot path.
 */
#include "kelprun/sha256.h"

#include <gtest/gtest.h>

#include "kelprun/error.h"
#include "support/temp_dir.h"

namespace kelprun {
namespace {

std::string digest_of(const std::string& text) {
  return sha256_hex(std::span(reinterpret_cast<const u8*>(text.data()), text.size()));
}

TEST(Sha256, PublishedVectors) {
  struct Case {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Case& c : cases) EXPECT_EQ(digest_of(c.message), c.digest) << c.message.size();
}

TEST(Sha256, IncrementalUpdatesGiveTheSameDigest) {
  const std::string text(200, 'q');
  Sha256 hash;
  // Pieces of 7 do not divide the 64-byte block, so the tenth piece crosses a block boundary; the
  // last piece has 4 bytes.
  for (std::size_t i = 0; i < text.size(); i += 7) {
    const std::size_t n = std::min<std::size_t>(7, text.size() - i);
    hash.update(std::span(reinterpret_cast<const u8*>(text.data()) + i, n));
  }
  EXPECT_EQ(to_hex(hash.finish()), digest_of(text));
}

TEST(Sha256, FileDigestAndErrors) {
  test_support::TempDir dir;
  EXPECT_EQ(file_sha256(dir.write_file("abc.bin", "abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(file_sha256(dir.write_file("empty.bin", "")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  for (const auto& path : {dir.path() / "missing.bin", dir.path()}) {
    try {
      file_sha256(path);
      // ADD_FAILURE does not leave the test, so the directory is still tried if the missing file
      // raises no error.
      ADD_FAILURE() << path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file for SHA-256: " + path.string());
    }
  }
}

TEST(Sha256, ReadErrorAfterOpenIsAnError) {
  // A regular file whose first read fails (address 0 of this process is not mapped).
  try {
    file_sha256("/proc/self/mem");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Cannot read file for SHA-256: /proc/self/mem");
  }
}

}  // namespace
}  // namespace kelprun
