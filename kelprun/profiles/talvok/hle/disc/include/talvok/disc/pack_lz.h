#pragma once
#include <span>
#include <vector>

#include "kelprun/types.h"

// The LZ scheme of the game's .fpk pack members: literals, short copies (2 to 5 bytes, up to
// 256 back) and long copies (3 to 256 bytes, up to 8192 back), steered by control bits taken
// most significant first from control bytes that sit in the stream where their first bit is
// needed. A long copy of length byte 0 ends the stream.
namespace talvok {

using kelprun::u64;
using kelprun::u8;

using kelprun::u32;

// Earlier positions tried per match search.
inline constexpr u32 kPackLzCandidates = 48;

// The compressed stream of the bytes, end token included.
std::vector<u8> pack_lz(std::span<const u8> bytes);
// The same with another bound on the candidates (the benchmark's measure of the bound's cost).
std::vector<u8> pack_lz(std::span<const u8> bytes, u32 candidates);

// Decodes until `size` bytes are out (a copy past it is cut); false when the input ends, the
// end token comes early or a copy reaches before the output's start. Reserves no more than
// the input can yield.
bool unpack_lz(std::span<const u8> stored, u64 size, std::vector<u8>& out);

}  // namespace talvok
