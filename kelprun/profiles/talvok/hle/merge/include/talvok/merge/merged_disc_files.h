#pragma once
#include <memory>

#include "talvok/disc/disc_files.h"

namespace talvok {

// The data merge as a layer over the disc the file calls read: the first open writes the
// merge's memory words, sector.lst grows by the added packs and is rewritten as it is read,
// and block reads in the merge's sector windows come from its packs. Everything else, and
// everything while the merge is off, is the disc below.
class MergedDiscFiles final : public DiscFiles {
 public:
  explicit MergedDiscFiles(std::unique_ptr<DiscFiles> disc) : disc_(std::move(disc)) {}

  void open(kelprun::Runtime& runtime, std::string_view guest_path) override;
  kelprun::u64 size(std::string_view guest_path, const IsoEntry& file) override;
  bool read(kelprun::Runtime& runtime, const DiscFile& file, kelprun::u64 position,
            std::span<kelprun::u8> out) override;
  bool read_sectors(kelprun::Runtime& runtime, kelprun::u32 first, std::span<kelprun::u8> out) override;

 private:
  std::unique_ptr<DiscFiles> disc_;
};

}  // namespace talvok
