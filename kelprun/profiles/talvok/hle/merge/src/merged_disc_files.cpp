#include "talvok/merge/merged_disc_files.h"

#include <algorithm>

#include "talvok/disc/disc_path.h"
#include "talvok/merge/merge_patches.h"
#include "talvok/merge/merged_reads.h"

namespace talvok {

void MergedDiscFiles::open(kelprun::Runtime& runtime, std::string_view guest_path) {
  apply_merge_memory_words(runtime);
  disc_->open(runtime, guest_path);
}

kelprun::u64 MergedDiscFiles::size(std::string_view guest_path, const IsoEntry& file) {
  const kelprun::u64 size = disc_->size(guest_path, file);
  return names_match_at_component(guest_path, "sector.lst") ? size + sector_list_growth() : size;
}

// sector.lst as the merge shows it: the disc file's own bytes, zeros where the merge grew it
// (never the image past the file), then the merge's rewrite when the read began at 0.
bool MergedDiscFiles::read(kelprun::Runtime& runtime, const DiscFile& file, kelprun::u64 position,
                           std::span<kelprun::u8> out) {
  if (!merge_rewrites_sector_list(file.path)) return disc_->read(runtime, file, position, out);
  const kelprun::u64 disc_size = file.size - std::min<kelprun::u64>(file.size, sector_list_growth());
  const kelprun::u64 from_disc = position >= disc_size ? 0 : std::min<kelprun::u64>(out.size(), disc_size - position);
  std::fill(out.begin() + from_disc, out.end(), 0);
  if (from_disc > 0 && !disc_->read(runtime, file, position, out.first(from_disc))) return false;
  if (position == 0) merge_sector_list(runtime, *disc_, out, static_cast<kelprun::u32>(disc_size));
  return true;
}

bool MergedDiscFiles::read_sectors(kelprun::Runtime& runtime, kelprun::u32 first, std::span<kelprun::u8> out) {
  return read_merged_sectors(first, static_cast<kelprun::u32>(out.size() / 2048), out) ||
         disc_->read_sectors(runtime, first, out);
}

}  // namespace talvok
