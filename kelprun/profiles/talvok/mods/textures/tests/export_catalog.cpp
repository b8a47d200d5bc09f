/*
 * Files one synthetic picture and one entry in the shared texture catalog, so that export tests
 * have something to write out. The entry is stored under its hash and returned by reference.
 */
#include "export_catalog.h"

namespace talvok::test {

const CatalogEntry& add_export_entry(const std::string& owner, kelprun::i32 colour, kelprun::i32 region,
                                     const std::string& name, kelprun::u32 hash, kelprun::i32 width,
                                     kelprun::i32 height) {
  TextureCatalogState& catalog = texture_catalog();
  CatalogPicture& picture = catalog.pictures.emplace_back();
  picture.owner = owner;
  picture.colour = colour;
  picture.region = region;
  picture.name = name;
  picture.entry_path = "chr/" + owner + "/0000.ttd";
  CatalogEntry entry{0, hash, width, height, {}, {picture}};
  // With hash 1 the pixel at i = 2 is 0x01010101 + 0x20406 = 0x01030507.
  for (kelprun::i32 i = 0; i < width * height; ++i) entry.pixels.push_back(hash * 0x01010101u + static_cast<kelprun::u32>(i) * 0x10203u);
  // A hash already present keeps its first entry, and that one is returned.
  return catalog.entries.emplace(hash, std::move(entry)).first->second;
}

}  // namespace talvok::test
