#pragma once
#include <string>

#include "talvok/texture_mods/texture_catalog.h"

namespace talvok::test {

// A catalog entry the tests export: a w x h texture of pixels running from the seed, owned by
// one disc picture of the owner, colour, region and name.
const CatalogEntry& add_export_entry(const std::string& owner, kelprun::i32 colour, kelprun::i32 region,
                                     const std::string& name, kelprun::u32 hash, kelprun::i32 width = 4,
                                     kelprun::i32 height = 2);

}  // namespace talvok::test
