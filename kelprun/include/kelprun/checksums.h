#pragma once
#include <cstddef>
#include <span>

#include "kelprun/types.h"

namespace kelprun {

// The standard reflected CRC-32 (polynomial 0xEDB88320, initial value all ones, final value
// inverted), as PNG chunks and zip files use it. Continue a running CRC by passing the previous
// result; the CRC of no bytes is 0.
u32 crc32(std::span<const u8> bytes, u32 previous = 0);

// Adler-32 (modulus 65521, sums starting at 1 and 0), as zlib streams end with it. Continue a
// running sum by passing the previous result; the sum of no bytes is 1.
u32 adler32(std::span<const u8> bytes, u32 previous = 1);

// XXH64 with seed 0: the one state hash of frame hashes, fingerprints and the hash log, so that
// every copy and every build that hashes the same bytes gets the same word.
u64 state_hash(const void* bytes, std::size_t length);

}  // namespace kelprun
