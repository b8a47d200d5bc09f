#pragma once
#include <optional>
#include <span>
#include <string>

#include "kelprun/types.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/mods/rgba_picture.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {

// The packs' picture for a texture, after the catalog learnt it: the character packs of its
// owners, then the general packs, in order, each by its hash kind and the
// wildcard forms of its keys; the first pack holding a key answers, picture or not.
const RgbaPicture* find_pack_replacement(const TextureDescriptor& texture, std::span<const kelprun::u32> pixels);
// The file of the first of the seven key forms the pack holds.
std::optional<std::string> find_in_pack(const TexturePack& pack, kelprun::u64 address_part, kelprun::u32 hash);
// The pack's picture of the file, fitted to the texture; made once per file and texture size.
const RgbaPicture* pack_picture(const TexturePack& pack, const std::string& file, kelprun::i32 width,
                                kelprun::i32 height);
// A picture made a whole multiple (1 to 32, else resampled at 1 to 8) of the texture.
void fit_pack_picture(RgbaPicture& picture, kelprun::i32 width, kelprun::i32 height);

}  // namespace talvok
