#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/texture_mods/texture_catalog.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The disc pictures a decoded palette texture was made from: the sizes the catalog knows for
// its size cut from its top-left corner and looked up by patch key; several are told apart by
// their colours, then by the owner of textures remembered at nearby addresses.
std::vector<CatalogPictureRef> texture_owners(const TextureDescriptor& texture, const kelprun::u32* pixels);

// A texture with owners enters the catalog once, under its pack key (address half zero); hash is
// its quick pack hash (pack_texture_hash of kind 0), nothing when its bytes cannot be read.
void learn_catalog_texture(const TextureDescriptor& texture, const kelprun::u32* pixels,
                           const std::vector<CatalogPictureRef>& owners, std::optional<kelprun::u32> hash);

// Entries with an owner of the code whose colour is -1 or the colour, and of the region
// unless it is 0.
int catalog_count_for(const std::string& code, kelprun::i32 colour, kelprun::i32 region);
// Entries with a "hud" owner of the category.
int catalog_region_count(kelprun::i32 category);

// One row of the character list.
struct CatalogCharacter {
  std::string code;
  std::string name;
  kelprun::i32 costumes = 4;  // 1 to 4
};
// The lobby's faces, then the fighters the catalog holds pictures of, each code once.
std::vector<CatalogCharacter> catalog_characters(kelprun::Runtime& runtime);

}  // namespace talvok
