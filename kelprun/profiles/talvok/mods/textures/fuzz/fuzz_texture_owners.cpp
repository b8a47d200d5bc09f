// Fuzzed textures against a small catalog: the input's first bytes choose the descriptor
// (format, size, stride, swizzle, address), the rest are the texture's bytes and pixels. Every
// owner is a catalog picture; no read leaves the bytes the descriptor gives.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "talvok/texture_mods/catalog_owners.h"
#include "talvok/texture_mods/texture_catalog.h"

namespace {

// Three pictures of two fighters, two of them of one key, under 4 and 8 bits.
void fill_catalog() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  for (int n = 0; n < 3; ++n) {
    talvok::CatalogPicture p;
    p.owner = n == 2 ? "xyz" : "abc";
    p.colour = n;
    p.region = 2;
    p.bits = n == 1 ? 4 : 8;
    p.width = n == 1 ? 7 : 16;
    p.height = n == 1 ? 5 : 8;
    p.indices.assign(static_cast<std::size_t>(p.width) * p.height, static_cast<kelprun::u8>(n == 1 ? 3 : 0));
    p.palette.assign(n == 0 ? 256 : 16, 0xFF102030u);
    p.full_palette = n == 0;
    auto& catalog = talvok::texture_catalog();
    catalog.pictures.push_back(std::move(p));
    const talvok::CatalogPicture& kept = catalog.pictures.back();
    const std::vector<kelprun::u8> rows = talvok::catalog_picture_bytes(kept, false);
    catalog.patch_index[talvok::catalog_patch_key(kept.bits, kept.width, kept.height, rows.data(), rows.size())]
        .push_back(&kept);
    auto& sizes = catalog.size_index[{kept.height <= 8 ? 8 : 16, kept.width <= 8 ? 8 : 16, kept.bits}];
    sizes.emplace_back(kept.width, kept.height);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fill_catalog();
  if (size < 8) return 0;
  talvok::TextureDescriptor d;
  d.format = data[0] & 7;
  d.width = 1 << (data[1] % 6);
  d.height = 1 << (data[2] % 6);
  d.stride = data[3];
  d.swizzled = (data[4] & 1) != 0;
  std::memcpy(&d.address, data + 4, 4);
  const std::vector<kelprun::u8> bytes(data + 8, data + size);
  d.bytes = bytes.data();
  d.byte_count = static_cast<kelprun::u32>(bytes.size());
  std::vector<kelprun::u32> pixels(static_cast<std::size_t>(d.width) * d.height, 0);
  if (!bytes.empty()) std::memcpy(pixels.data(), bytes.data(), std::min(bytes.size(), pixels.size() * 4));
  const auto& catalog = talvok::texture_catalog();
  for (const talvok::CatalogPicture& owner : talvok::texture_owners(d, pixels.data())) {
    bool found = false;
    for (const talvok::CatalogPicture& p : catalog.pictures) found = found || &p == &owner;
    if (!found) std::abort();
  }
  if (catalog.address_memory.size() > 4096) std::abort();
  return 0;
}
