/*
 * Packs and unpacks a byte stream of literals and copies from earlier output. A 1 bit marks a
 * literal byte; 00 with two length bits and one byte is a short copy of 2 to 5 bytes from up to
 * 256 back; 01 with a 16-bit word is a copy from up to 8192 back. Writer and reader must take bits
 * and bytes in the same order, because control bytes are mixed in with the data.
 */
#include "talvok/disc/pack_lz.h"

#include <algorithm>

namespace talvok {
namespace {

constexpr std::size_t kMaxLength = 256;
constexpr std::size_t kWindow = 8192;
constexpr std::size_t kShortWindow = 256;
constexpr kelprun::u32 kNone = 0xFFFFFFFF;

// Control bits go into the control byte placed in the stream when its first bit was needed.
class TokenWriter {
 public:
  void bit(bool value) {
    // The position is kept as an index because growing the vector can move its storage. Bits fill
    // the byte from the top down.
    if (bits_left_ == 0) {
      control_at_ = out_.size();
      out_.push_back(0);
      bits_left_ = 8;
    }
    --bits_left_;
    if (value) out_[control_at_] |= static_cast<u8>(1u << bits_left_);
  }
  void byte(unsigned value) { out_.push_back(static_cast<u8>(value)); }
  std::vector<u8> take() { return std::move(out_); }

 private:
  std::vector<u8> out_;
  std::size_t control_at_ = 0;
  int bits_left_ = 0;
};

unsigned hash3(const u8* p) { return (((p[0] << 4) ^ p[1]) << 4 ^ p[2]) & 0xFFFF; }

}  // namespace

std::vector<u8> pack_lz(std::span<const u8> in) { return pack_lz(in, kPackLzCandidates); }

std::vector<u8> pack_lz(std::span<const u8> in, u32 candidates) {
  const std::size_t n = in.size();
  std::vector<kelprun::u32> heads(65536, kNone);
  std::vector<kelprun::u32> links(n, kNone);
  TokenWriter w;
  auto enter = [&](std::size_t p) {
    if (n - p < 3) return;
    const unsigned h = hash3(&in[p]);
    // Chains positions with equal hashes, the newest first.
    links[p] = heads[h];
    heads[h] = static_cast<kelprun::u32>(p);
  };
  std::size_t p = 0;
  while (p < n) {
    const std::size_t longest = std::min(kMaxLength, n - p);
    std::size_t best_length = 0, best_distance = 0;
    if (n - p >= 3) {
      u32 tried = 0;
      for (kelprun::u32 c = heads[hash3(&in[p])]; c != kNone && tried < candidates;
           c = links[c], ++tried) {
        // Positions further along the chain are older still, so none of them can be in reach.
        if (p - c > kWindow) break;
        // Different bytes can share a hash, so they are compared. The match may run past p: a run
        // of one repeated byte copies from distance 1.
        std::size_t length = 0;
        while (length < longest && in[c + length] == in[p + length]) ++length;
        if (length > best_length) {
          best_length = length;
          best_distance = p - c;
          if (length == longest) break;
        }
      }
    }
    // The hash needs three bytes, so pairs are searched directly, the nearest first.
    if (best_length < 3 && n - p >= 2) {
      best_length = 0;
      for (std::size_t d = 1; d <= std::min(p, kShortWindow); ++d) {
        if (in[p - d] == in[p] && in[p - d + 1] == in[p + 1]) {
          best_length = 2;
          best_distance = d;
          break;
        }
      }
    }
    std::size_t covered = 1;
    if (best_length >= 2 && best_length <= 5 && best_distance <= kShortWindow) {
      w.bit(false);
      w.bit(false);
      w.bit(((best_length - 2) & 2) != 0);
      w.bit(((best_length - 2) & 1) != 0);
      w.byte(static_cast<unsigned>(256 - best_distance));
      covered = best_length;
    } else if (best_length >= 3) {
      w.bit(false);
      w.bit(true);
      // The word holds 8192 minus the distance in 13 bits and the length minus 2 in 3. Length 7 at
      // distance 300 gives 7892 * 8 + 5 = 63141, bytes F6 A5. Zero in the low bits announces a
      // length byte.
      const unsigned word = static_cast<unsigned>((kWindow - best_distance) << 3) |
                            (best_length <= 9 ? static_cast<unsigned>(best_length - 2) : 0);
      w.byte(word >> 8);
      w.byte(word & 0xFF);
      if (best_length >= 10) w.byte(static_cast<unsigned>(best_length - 1));
      covered = best_length;
    } else {
      w.bit(true);
      w.byte(in[p]);
    }
    // Positions inside a copy are entered too, so later matches can start there.
    for (std::size_t i = 0; i < covered; ++i) enter(p + i);
    p += covered;
  }
  // The end mark is a long copy with word 0 and length byte 0. Real copies never look like it, as
  // their length byte is at least 9.
  w.bit(false);
  w.bit(true);
  w.byte(0);
  w.byte(0);
  w.byte(0);
  return w.take();
}

// Stops once `size` bytes are out, without needing the end mark. On failure `out` may hold part of
// the data.
bool unpack_lz(std::span<const u8> stored, u64 size, std::vector<u8>& out) {
  out.clear();
  if (size == 0) return true;
  // A token of 1 to 3 input bytes yields at most 256 bytes.
  out.reserve(static_cast<std::size_t>(std::min<u64>(size, static_cast<u64>(stored.size()) * 256)));
  std::size_t at = 0;
  unsigned control = 0;
  int bits_left = 0;
  bool ok = true;
  auto next_byte = [&]() -> unsigned {
    if (at >= stored.size()) {
      ok = false;
      return 0;
    }
    return stored[at++];
  };
  auto bit = [&]() -> bool {
    if (bits_left == 0) {
      control = next_byte();
      bits_left = 8;
    }
    --bits_left;
    return ((control >> bits_left) & 1) != 0;
  };
  while (out.size() < size) {
    const bool literal = bit();
    if (!ok) return false;
    std::size_t count = 0, distance = 0;
    if (literal) {
      const unsigned value = next_byte();
      if (!ok) return false;
      out.push_back(static_cast<u8>(value));
      continue;
    }
    if (!bit()) {
      const bool b1 = bit();
      const bool b2 = bit();
      count = 2 + 2 * b1 + b2;
      distance = 256 - next_byte();
    } else {
      const unsigned high = next_byte();
      const unsigned word = high << 8 | next_byte();
      distance = kWindow - (word >> 3);
      if ((word & 7) != 0) {
        count = (word & 7) + 2;
      } else {
        const unsigned length = next_byte();
        if (ok && word == 0 && length == 0) return false;  // the end before `size` bytes
        count = length + 1;
      }
    }
    // Input that ran out reads as zeros, so `ok` is tested before the values are used. The
    // distance must also lie within the output so far.
    if (!ok || distance > out.size()) return false;
    // Copies byte by byte because source and target may overlap; the newest bytes are read again
    // when the distance is shorter than the count.
    for (std::size_t i = 0; i < count && out.size() < size; ++i) out.push_back(out[out.size() - distance]);
  }
  return true;
}

}  // namespace talvok
