#pragma once
#include <optional>

#include "kelprun/types.h"
#include "talvok/gpu/texture_mods_hooks.h"

namespace talvok {

// The address part of a texture's pack key: its address, size word and (for palette formats)
// its palette.
kelprun::u64 pack_address_part(const TextureDescriptor& texture);
// The hash of the texture's bytes by a pack's hash kind; nothing for formats above 7 and for
// bytes outside guest memory.
std::optional<kelprun::u32> pack_texture_hash(const TextureDescriptor& texture, kelprun::i32 kind);
// The quick hash: a block form for aligned multiples of 64 bytes, else a plain one.
kelprun::u32 quick_hash(const kelprun::u8* bytes, kelprun::u32 count, bool aligned);
// The bytes of a guest range: from the texture's own when they cover it, else fetched.
const kelprun::u8* texture_bytes(const TextureDescriptor& texture, kelprun::u32 address, kelprun::u32 count);

}  // namespace talvok
