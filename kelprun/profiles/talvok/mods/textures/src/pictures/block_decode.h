#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

// The three block-compressed kinds of DDS pictures: 8-byte colour blocks (BC1) and 16-byte
// blocks of explicit (BC2) or interpolated (BC3) alpha before a colour block.
enum class BlockKind { bc1, bc2, bc3 };

inline constexpr int block_bytes(BlockKind kind) { return kind == BlockKind::bc1 ? 8 : 16; }

// One 4 x 4 block as 16 pixels, row-major, R in the low byte.
std::array<kelprun::u32, 16> decode_block(BlockKind kind, const kelprun::u8* block);

}  // namespace talvok
