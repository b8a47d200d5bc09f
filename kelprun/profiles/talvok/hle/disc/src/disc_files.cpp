/*
 * Serves file and sector reads straight from the image by turning sector numbers into byte
 * offsets. The sector is widened to 64 bits before multiplying, as sector 2097152 already lies at
 * 4 GiB, where 32 bits would wrap.
 */
#include "talvok/disc/disc_files.h"

#include "talvok/disc/disc_image.h"
#include "talvok/disc/iso9660.h"

namespace talvok {

kelprun::u64 ImageDiscFiles::size(std::string_view, const IsoEntry& file) { return file.size; }

bool ImageDiscFiles::read(kelprun::Runtime& runtime, const DiscFile& file, kelprun::u64 position,
                          std::span<kelprun::u8> out) {
  const kelprun::u64 start = static_cast<kelprun::u64>(file.start_sector) * iso9660::kSectorSize;
  return image_(runtime).read_image_bytes(start + position, out);
}

bool ImageDiscFiles::read_sectors(kelprun::Runtime& runtime, kelprun::u32 first, std::span<kelprun::u8> out) {
  return image_(runtime).read_image_bytes(static_cast<kelprun::u64>(first) * iso9660::kSectorSize, out);
}

}  // namespace talvok
