/*
 * Computes SHA-256 incrementally, with helpers for hex text and whole files. update() compresses
 * full 64-byte blocks as they arrive and keeps the remainder in buffer_; finish() feeds its
 * padding and length through the same update(), so the last block takes the ordinary path.
 * file_sha256() loads the file first and then hashes it in one go.
 */
#include "kelprun/sha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "kelprun/error.h"

namespace kelprun {
namespace {

constexpr u32 kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// `n` must lie in 1 to 31, as shifting a u32 by 32 is undefined.
constexpr u32 rotr(u32 x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab,
             0x5be0cd19} {}

// Reads exactly 64 bytes from `block` and folds them into state_; buffer_ and the counters are
// left to the caller.
void Sha256::compress(const u8* block) {
  u32 w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = (u32{block[4 * i]} << 24) | (u32{block[4 * i + 1]} << 16) |
           (u32{block[4 * i + 2]} << 8) | u32{block[4 * i + 3]};
  }
  for (int i = 16; i < 64; ++i) {
    const u32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const u32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  u32 a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  u32 e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int i = 0; i < 64; ++i) {
    const u32 s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
    const u32 choose = (e & f) ^ (~e & g);
    const u32 t1 = h + s1 + choose + kRoundConstants[i] + w[i];
    const u32 s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
    const u32 majority = (a & b) ^ (a & c) ^ (b & c);
    const u32 t2 = s0 + majority;
    // The order matters: each variable takes its neighbour's old value before that neighbour is
    // overwritten, and e needs d from before the shift.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  state_[5] += f;
  state_[6] += g;
  state_[7] += h;
}

// Between calls buffered_ stays below 64, so a split message hashes the same as one passed whole.
void Sha256::update(std::span<const u8> bytes) {
  total_bytes_ += bytes.size();
  std::size_t i = 0;
  if (buffered_ != 0) {
    const std::size_t take = std::min(bytes.size(), 64 - buffered_);
    std::memcpy(buffer_.data() + buffered_, bytes.data(), take);
    buffered_ += take;
    i = take;
    // The block is still incomplete; going on would reset buffered_ below and lose the earlier
    // bytes.
    if (buffered_ < 64) return;
    compress(buffer_.data());
    buffered_ = 0;
  }
  for (; i + 64 <= bytes.size(); i += 64) compress(bytes.data() + i);
  // With 10 bytes buffered and 100 arriving, 54 complete a block and the other 46 are kept here.
  buffered_ = bytes.size() - i;
  if (buffered_ != 0) std::memcpy(buffer_.data(), bytes.data() + i, buffered_);
}

// Padding goes into the running state, so an object gives one digest and cannot then continue its
// message.
std::array<u8, 32> Sha256::finish() {
  // Must be read before the padding, because update() adds that to total_bytes_ too.
  const u64 bit_length = total_bytes_ * 8;
  u8 padding[72] = {0x80};
  // Brings the length to 56 mod 64, leaving room for the eight length bytes: 3 buffered bytes take
  // 53 of padding and 60 take 60. At least one byte is always added, for the 0x80 marker.
  const std::size_t pad = (buffered_ < 56 ? 56 - buffered_ : 120 - buffered_);
  update(std::span<const u8>(padding, pad));
  u8 length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<u8>(bit_length >> (56 - 8 * i));
  // These eight bytes complete the last block, so update() compresses it and state_ is final.
  update(length);
  std::array<u8, 32> digest{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<u8>(state_[i] >> (24 - 8 * j));
  }
  return digest;
}

std::string to_hex(std::span<const u8> digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (u8 byte : digest) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

std::string sha256_hex(std::span<const u8> bytes) {
  Sha256 hash;
  hash.update(bytes);
  return to_hex(hash.finish());
}

// Holds the whole file in memory while hashing; failure to open or read it throws Error, as does a
// path that is not a regular file.
std::string file_sha256(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // Checks the opened descriptor rather than the path, so the file examined is the one read.
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw Error("Cannot open file for SHA-256: " + path.string());
  }
  std::vector<u8> bytes;
  // The size only sets the initial capacity; the loop reads to the end even if the file has grown.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  u8 chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw Error("Cannot read file for SHA-256: " + path.string());
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return sha256_hex(bytes);
}

}  // namespace kelprun
