// Fuzzed .ttd picture sets into the catalog: every picture taken has its size within 1 to
// 1024, one index a pixel below its palette depth, and its colours as the palette count said;
// the catalog is emptied between runs so memory stays flat.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "talvok/texture_mods/texture_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::reset_texture_catalog();
  const std::vector<kelprun::u8> bytes(data, data + size);
  const std::size_t added = talvok::catalog_ttd_entries("chr/abc/0000.ttd", bytes, "abc", 0, 0, false);
  const auto& pictures = talvok::texture_catalog().pictures;
  if (pictures.size() != added) std::abort();
  for (const talvok::CatalogPicture& p : pictures) {
    if (p.width < 1 || p.width > 1024 || p.height < 1 || p.height > 1024) std::abort();
    if (p.indices.size() != static_cast<std::size_t>(p.width) * p.height) std::abort();
    for (const kelprun::u8 i : p.indices) {
      if (p.bits == 4 && i > 15) std::abort();
    }
    if (p.region < 1 || p.region > 4 || p.full_palette != (p.palette.size() == 256)) std::abort();
  }
  return 0;
}
